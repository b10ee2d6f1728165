// The reverse-translation files built from Debian's edict (converted to Shift-JIS as at
// start-up) and the build's kanjiSamples.txt, and the interlinear translation through them.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include "DictCenterSupport.h"
#include "dictset/ReverseFinders.h"
#include "dictset/TranslationText.h"
#include "engine/names/DictKinds.h"
#include "formats/udict/UDict.h"
#include "formats/udict/UDictCreator.h"
#include "japanese/FileEncodingConversion.h"
#include "kanji/KanjiResources.h"
#include "util/text/TextMeasure.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

namespace {

// Kana and the kanji of U+4E00-U+9FA5: what a headword is made of.
bool isHeadwordChar(QChar c)
{
    const char16_t unit = c.unicode();
    return (unit >= 0x3040 && unit <= 0x30FF) || (unit >= 0x31F0 && unit <= 0x31FF)
        || (unit >= 0x4E00 && unit <= 0x9FA5);
}

std::vector<std::string> crLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find('\r', start)) != std::string::npos; start = end + 1)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << "every line ends with CR";
    return lines;
}

// The data folder with Dicts/edict and the centre over it; the reverse files are built by the
// suite's first translation.
struct TranslationSet {
    std::string skipReason;
    std::unique_ptr<TemporaryDataFolder> data;
    std::unique_ptr<PrivateSettings> settings;
    std::unique_ptr<DictCenter> center;
    std::optional<AttributedText> firstTranslation;
};

class ReverseTranslationRealData : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sSet = std::make_unique<TranslationSet>();
        TranslationSet& set = *sSet;
        const auto edict = realDataFile("edict");
        std::error_code error;
        if (!edict || !fs::is_regular_file(kanjiSamplesFilePath(), error)) {
            set.skipReason = "edict or the generated kanjiSamples.txt is missing: run "
                             "scripts/setup.sh, then build";
            return;
        }
        set.data = std::make_unique<TemporaryDataFolder>();
        const fs::path dicts = set.data->path() / "Dicts";
        fs::create_directories(dicts);
        fs::copy_file(*edict, dicts / "edict");
        ASSERT_EQ(convertFileToShiftJIS((dicts / "edict").c_str(), Encoding::EUCJP,
                      (dicts / "edict").c_str(), nullptr, "Converting to SJIS"),
            0);
        set.settings = std::make_unique<PrivateSettings>();
        set.center = std::make_unique<DictCenter>();
        // Indexed, as the application lists it: a word's own entry is looked up there.
        std::unique_ptr<CZDict> listed = set.center->owner().OpenDict((dicts / "edict").c_str());
        ASSERT_TRUE(listed && listed->IsIndexed());
        set.center->owner().AddDict(std::move(listed));
        set.firstTranslation = set.center->translate(u"日本語を勉強する"_s, 600);
    }
    static void TearDownTestSuite() { sSet.reset(); }
    void SetUp() override
    {
        if (!sSet->skipReason.empty())
            GTEST_SKIP() << sSet->skipReason;
    }

    static DictCenter& center() { return *sSet->center; }
    static fs::path dataFile(const char* name) { return sSet->data->file(name); }

    static inline std::unique_ptr<TranslationSet> sSet;
};

} // namespace

TEST_F(ReverseTranslationRealData, TheFirstTranslationBuildsBothFilesSortedWithThreeFields)
{
    ASSERT_TRUE(fs::is_regular_file(dataFile("edict.r")));
    ASSERT_TRUE(fs::is_regular_file(dataFile("Main.r")));
    EXPECT_TRUE(center().canTranslate());

    const std::vector<std::string> lines = crLines(readFile(dataFile("edict.r")));
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const auto tabs = std::count(line.begin(), line.end(), '\t');
        // A line without a gloss ends TAB TAB: its third field is a TAB.
        const bool threeFields = tabs == 2
            || (tabs == 3 && line.size() >= 2 && line.substr(line.size() - 2) == "\t\t");
        ASSERT_TRUE(threeFields) << utf8FromSjis(line);
        if (i > 0) {
            ASSERT_LT(lines[i - 1], line) << "sorted by bytes, each line once";
        }
    }

    // One line for each distinct source line that begins with a headword, but for the few
    // whose reverse lines coincide: headwords cut at their first character that is not kana
    // or kanji (パック１０進表記法 and パック１十進表記法 both give パック), entries that differ
    // only after the first gloss.
    QFile source(QString::fromStdString((sSet->data->path() / "Dicts" / "edict").string()));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    std::set<QByteArray> headwordLines;
    // The conversion may have ended the lines with CR.
    for (const QByteArray& bytes : source.readAll().replace('\r', '\n').split('\n')) {
        const QString text = QString::fromStdString(utf8FromSjis(bytes.toStdString()));
        if (!text.isEmpty() && isHeadwordChar(text[0]))
            headwordLines.insert(bytes);
    }
    std::printf("%zu distinct source lines with a headword, %zu reverse lines\n",
        headwordLines.size(), lines.size());
    EXPECT_LE(lines.size(), headwordLines.size());
    EXPECT_GE(lines.size(), headwordLines.size() - headwordLines.size() / 1000);
}

TEST_F(ReverseTranslationRealData, NihongoOfAPhraseWithItsReading)
{
    int fit = 0;
    const std::optional<QString> line
        = translateWordByReverseFiles(center().reverseFinders(), u"日本語を勉強する"_s, &fit);
    ASSERT_TRUE(line.has_value());
    const QStringList fields = line->split(u'\t');
    ASSERT_GE(fields.size(), 3);
    EXPECT_EQ(fields[0], u"日本語"_s);
    EXPECT_EQ(fields[1], u"にほんご"_s);
    EXPECT_EQ(fit, 3);
}

TEST_F(ReverseTranslationRealData, TheColumnsOfAPhrase)
{
    ASSERT_TRUE(sSet->firstTranslation.has_value());
    const QStringList rows = sSet->firstTranslation->text().split(u'\r');
    ASSERT_EQ(rows.size(), 5);
    for (const QString& row : rows.mid(1, 3))
        std::printf("%s\n", row.toStdString().c_str());
    // No entry of edict is 勉強する or する: 勉強 and the kana after it come apart. The word
    // row is padded only where it is narrower than the others, so words may touch.
    EXPECT_EQ(rows[1].simplified(), u"にほんご を べんきょう す る"_s);
    EXPECT_EQ(QString(rows[2]).remove(u' '), u"日本語を勉強する"_s);
    EXPECT_TRUE(rows[2].startsWith(u"日本語 "_s)) << rows[2].toStdString();
    EXPECT_EQ(rows[3].simplified(), u"Japanese study"_s);
}

TEST_F(ReverseTranslationRealData, ProseStaysWithinTheFrame)
{
    QFile prose(QString::fromStdString(testSourceFile("dictset/data/reading-prose.txt").string()));
    ASSERT_TRUE(prose.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(prose.readAll());
    ASSERT_GE(text.size(), 2000);
    constexpr int kFrameWidth = 600;
    const std::optional<AttributedText> result = center().translate(text, kFrameWidth);
    ASSERT_TRUE(result.has_value());

    // Every row is measured run by run, as the layout measures it.
    const QString& all = result->text();
    int rowsWider = 0;
    int rows = 0;
    for (qsizetype start = 1; start < all.size();) {
        const qsizetype end = all.indexOf(u'\r', start);
        const AttributedText row = result->mid(start, end - start);
        double width = 0;
        for (const AttributedText::Run& run : row.runs()) {
            width += measureText(
                row.text().mid(run.start, run.length), FontRole::Text, run.attributes.pointSize)
                         .width;
        }
        if (width > kFrameWidth) {
            ++rowsWider;
            ADD_FAILURE() << "a row wider than the frame: " << row.text().toStdString();
        }
        ++rows;
        start = end + 1;
    }
    EXPECT_GT(rows, 30);
    EXPECT_EQ(rowsWider, 0);
}

TEST_F(ReverseTranslationRealData, TwoKanjiNoFileCoversAreFoundInEnamdict)
{
    const auto enamdict = realDataFile("enamdict");
    if (!enamdict)
        GTEST_SKIP() << "enamdict is missing: run scripts/setup.sh";
    // A slice: its header, and the entries of 田中 among others.
    QFile whole(QString::fromStdString(enamdict->string()));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QByteArray slice;
    const QByteArray eucTanaka("\xC5\xC4\xC3\xE6"); // 田中 in EUC-JP, the file's encoding
    int lines = 0;
    for (const QByteArray& line : whole.readAll().split('\n')) {
        if (lines++ < 3000 || line.startsWith(eucTanaka))
            slice += line + '\n';
    }
    const fs::path path = sSet->data->path() / "enamdict";
    writeFile(path, slice.toStdString());
    std::unique_ptr<UDict> names = createUDict(path.c_str(), DictKind::Enamdic, UDictRoad::Factory);
    ASSERT_NE(names, nullptr);
    RecordingProgress indexing;
    ASSERT_GT(names->MakeIndex(&indexing), 0);
    center().owner().AddDict(std::move(names));
    ASSERT_NE(center().getDictByShortName("enamdict"), nullptr);

    int fit = 0;
    const std::optional<QString> line
        = translateWordByReverseFiles(center().reverseFinders(), u"田中さんは"_s, &fit);
    ASSERT_TRUE(line.has_value());
    EXPECT_TRUE(line->startsWith(u"田中\t"_s)) << line->toStdString();
    EXPECT_EQ(fit, 2);
}

// A word of a sentence is glossed by the entry whose headword is the word itself, before
// longer compounds that begin with it and before rarer readings (水 [すい] Wednesday): the
// gloss the interlinear translation shows under each word.
TEST_F(ReverseTranslationRealData, AWordIsGlossedByItsOwnEntry)
{
    struct Case {
        QString from; // the sentence from the word on
        QString word;
        QString gloss;
    };
    const Case cases[] = {
        { u"目が痛い"_s, u"目"_s, u"eye"_s },
        { u"私は毎朝"_s, u"私"_s, u"I"_s },
        { u"毎朝コーヒーを"_s, u"毎朝"_s, u"every morning"_s },
        { u"水を飲む"_s, u"水"_s, u"water"_s },
        { u"本を読む"_s, u"本"_s, u"book"_s },
        { u"猫が好きです"_s, u"猫"_s, u"cat"_s },
        { u"学校へ行く"_s, u"学校"_s, u"school"_s },
        { u"テレビを見る"_s, u"テレビ"_s, u"television"_s },
        { u"友達と話す"_s, u"友達"_s, u"friend"_s },
        { u"電車で帰る"_s, u"電車"_s, u"train"_s },
        // Written in kana, its entry is 珈琲 [コーヒー]; コーヒー・カップ only begins with it.
        { u"コーヒーを飲みます"_s, u"コーヒー"_s, u"coffee"_s },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        int fit = 0;
        const std::optional<QString> line
            = translateWordByReverseFiles(center().reverseFinders(), c.from, &fit);
        ASSERT_TRUE(line.has_value());
        const QStringList fields = line->split(u'\t');
        ASSERT_GE(fields.size(), 3) << line->toStdString();
        EXPECT_EQ(fit, c.word.size()) << line->toStdString();
        EXPECT_EQ(cutAtFirstDelimiter(fields[2]).trimmed(), c.gloss) << line->toStdString();
    }
}
