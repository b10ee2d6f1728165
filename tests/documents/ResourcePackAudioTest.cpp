/*
 * Checks that playResourcePackAudio takes a path inside a folder for a member of the pack of that
 * name, writes its bytes to the tmp folder and loads them as a sound. OneMemberPacks answers in
 * place of a real pack reader, so res.pck can hold any bytes: the test compares the written file
 * with silentWav() and finds in asked which packs were tried.
 */
#include "documents/ResourcePackAudio.h"

#include <QDataStream>
#include <QFile>

#include <gtest/gtest.h>

#include "DocumentsTestSupport.h"
#include "engine/prefs/ResPack.h"
#include "gui/core/WordSound.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;

namespace {

// A short silent WAV: the member of the pack.
QByteArray silentWav()
{
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    // QDataStream writes big-endian by default, while the numbers in a RIFF file are
    // little-endian.
    out.setByteOrder(QDataStream::LittleEndian);
    constexpr quint32 kDataBytes = 200;
    out.writeRawData("RIFF", 4);
    // The size counts what follows it: 36 bytes of header and 200 of data make 236, in a file of
    // 244 bytes.
    out << quint32(36 + kDataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << kDataBytes;
    wav.append(QByteArray(kDataBytes, '\0'));
    return wav;
}

// A pack reader that holds one member and records what it was asked for.
class OneMemberPacks : public ResPackReader {
public:
    std::unique_ptr<ResPackBuffer> readMember(
        const QString& packPath, const QByteArray& memberName) const override
    {
        // Recorded before the name is checked, so a request for a missing member is kept as well.
        asked.append(packPath + u':' + QString::fromUtf8(memberName));
        if (memberName != "a.mp3")
            return nullptr;
        return std::make_unique<ResPackBuffer>(ResPackBuffer { silentWav() });
    }
    mutable QStringList asked;
};

TEST(ResourcePackAudio, MembersOfAPackBesideTheResFolderArePlayedFromTheTmpFolder)
{
    const TextViewTestEnvironment environment;
    const TemporaryDataFolder data;
    const ScopedGlobal dicts(gDictsFolder, data.path().string() + "/Dicts/");
    const auto packs = std::make_shared<OneMemberPacks>();
    const ResPackReader::Installed installed(packs);
    data.write("Dicts/sounds/res.pck", "pack");
    data.write("Dicts/tmp/tempAudio.mp3", "old");
    const QString folder = QString::fromStdString(data.path().string());

    CSound sound;
    EXPECT_FALSE(playResourcePackAudio(folder + u"/Dicts/sounds/RES/a.mp3"_s, sound))
        << "the pack of RES is RES.pck, which is missing";
    EXPECT_TRUE(playResourcePackAudio(folder + u"/Dicts/sounds/res/a.mp3"_s, sound));
    QFile written(folder + u"/Dicts/tmp/tempAudio.mp3"_s);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), silentWav());
    EXPECT_TRUE(sound.IsLoaded());
    // The first request is for res.pck, so the call for RES failed without reaching the reader.
    EXPECT_EQ(packs->asked.value(0), folder + u"/Dicts/sounds/res.pck:a.mp3"_s);

    EXPECT_FALSE(playResourcePackAudio(folder + u"/Dicts/sounds/res/b.mp3"_s, sound));
    // Cleared so that the last check sees just the next call, for which no sounds.pck exists.
    packs->asked.clear();
    EXPECT_FALSE(playResourcePackAudio(folder + u"/Dicts/sounds/sounds/a.mp3"_s, sound));
    EXPECT_TRUE(packs->asked.isEmpty());
}

} // namespace
