/*
 * Finds a recording by word, file name or path, reads it whole into memory and plays it from
 * there. Each Set method first lets go of the held sound. Those that look in the data folder build
 * a file name, refuse one that fails isSafeSoundFileName, and go through load to adopt, the one
 * place where a player is built; SetData hands its bytes straight to adopt. Playing and the
 * getters work on that single held sound, and do nothing or return empty values without it.
 */
#include "gui/core/WordSound.h"

#include <cstring>

#include <QAudioOutput>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

#include "japanese/EncodingConversion.h"
#include "japanese/ReadingCompare.h"
#include "util/files/DataFolder.h"

namespace {

constexpr qsizetype kMaxKeyBytes = 255;

const QString& englishKeyEdgeCharacters()
{
    static const QString set = QStringLiteral(" \n\r\t,\"'!+-*/.;:#$%^&(){}[]=");
    return set;
}

QString japaneseSoundPath(const QString& fileName)
{
    return dataFolderPath() + QStringLiteral("audio/jpn/") + fileName;
}

// The key cut to whole characters of at most 255 UTF-8 bytes.
QString cutToUtf8Bytes(QString key)
{
    // A kana takes three bytes, so 100 kana (300 bytes) are cut to 85 (255 bytes). A surrogate
    // pair goes as one, since half of it would not encode.
    while (key.toUtf8().size() > kMaxKeyBytes)
        key.chop(key.size() >= 2 && key[key.size() - 1].isLowSurrogate() ? 2 : 1);
    return key;
}

// UTF-8 first: it is strict, so a Shift-JIS name seldom passes for it, while almost any
// UTF-8 name passes for Shift-JIS (勉強 would read as 蜍牙ｼｷ).
std::optional<QString> decodeSoundName(const char* name)
{
    const auto length = static_cast<int64_t>(std::strlen(name));
    if (auto utf8 = createCFStringFromBytes(name, length, Encoding::UTF8))
        return utf8;
    return createCFStringFromBytes(name, length, Encoding::ShiftJISX0213);
}

} // namespace

// Members are destroyed last to first, so the player goes before the output and the buffer it
// points at. Keep it declared after them.
struct CSound::LoadedSound {
    QByteArray data;
    QBuffer buffer;
    QAudioOutput output;
    QMediaPlayer player;
    QString name;
};

QString englishSoundKey(const QString& word)
{
    const QString lowered = word.toLower().trimmed();
    qsizetype first = 0;
    qsizetype end = lowered.size();
    while (first < end && englishKeyEdgeCharacters().contains(lowered[first]))
        ++first;
    while (end > first && englishKeyEdgeCharacters().contains(lowered[end - 1]))
        --end;
    return lowered.mid(first, end - first);
}

bool isSafeSoundFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(QChar(0))
        && name != QLatin1String(".") && name != QLatin1String("..");
}

CSound::CSound() = default;

// Defined here, where LoadedSound is complete: unique_ptr needs the full type to delete it, and
// the header only declares it.
CSound::~CSound() = default;

void CSound::release()
{
    mSound.reset();
}

bool CSound::load(const QString& path, const QString& name)
{
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return adopt(file.readAll(), path, name);
}

bool CSound::SetData(const QByteArray& data, const QString& fileName)
{
    release();
    return adopt(data, fileName, QString());
}

bool CSound::adopt(QByteArray data, const QString& path, const QString& name)
{
    if (data.isEmpty())
        return false;
    auto sound = std::make_unique<LoadedSound>();
    sound->data = std::move(data);
    sound->name = name;
    sound->buffer.setData(sound->data);
    sound->buffer.open(QIODevice::ReadOnly);
    sound->player.setAudioOutput(&sound->output);
    // The file name tells the player the format; the bytes come from memory.
    sound->player.setSourceDevice(&sound->buffer, QUrl::fromLocalFile(path));
    // The player keeps pointers to the output and the buffer. They stay good because only the
    // owning pointer moves, not the sound on the heap.
    mSound = std::move(sound);
    return true;
}

bool CSound::SetWord(const QString& word, const QString& reading)
{
    release();
    const QString headword = word.isNull() ? reading : word;
    if (headword.isNull())
        return false;
    // Both places are filled in one arg call, so a "%1" inside the reading is not itself replaced.
    const QString fileName = reading.isNull() || reading == headword
        ? QStringLiteral("%1.mp3").arg(headword)
        : QStringLiteral("%1 %2.mp3").arg(reading, headword);
    if (!isSafeSoundFileName(fileName))
        return false;
    return load(japaneseSoundPath(fileName), fileName);
}

bool CSound::SetWordFile(const char* name)
{
    release();
    if (!name)
        return false;
    const std::optional<QString> decoded = decodeSoundName(name);
    if (!decoded || !isSafeSoundFileName(*decoded))
        return false;
    // "taberu" tries "taberu", "taberu.wav" and "taberu.mp3"; a missing or empty file passes on to
    // the next.
    for (const char* extension : { "", ".wav", ".mp3" }) {
        const QString fileName = *decoded + QLatin1String(extension);
        if (load(japaneseSoundPath(fileName), fileName))
            return true;
    }
    return false;
}

void CSound::SetFile(const QString& path)
{
    release();
    load(path, QString());
}

bool CSound::SetEnglishWord(const QString& word)
{
    release();
    const QString key = cutToUtf8Bytes(englishSoundKey(word));
    // Also stops an empty key, as from "!!!", before key[0] is read.
    if (!isSafeSoundFileName(key))
        return false;
    // One folder per first letter.
    const QString folder = key.left(key[0].isHighSurrogate() ? 2 : 1);
    const QString path = dataFolderPath() + QStringLiteral("audio/eng/%1/%2.wav").arg(folder, key);
    return load(path, key);
}

void CSound::Play()
{
    if (!mSound)
        return;
    // Rewinds first, so a call in the middle of a recording starts it again from the beginning.
    mSound->player.setPosition(0);
    mSound->player.play();
}

QString CSound::Name() const
{
    return mSound ? mSound->name : QString();
}

QByteArray CSound::Data() const
{
    return mSound ? mSound->data : QByteArray();
}

QMediaPlayer* CSound::Player() const
{
    // The sound owns the player, so the pointer is dead after the next Set call.
    return mSound ? &mSound->player : nullptr;
}
