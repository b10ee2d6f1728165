// The two reverse-translation files of the data folder, their building from their sources, and
// the centre's translation and transliteration through them.

#include "dictset/ReverseFinders.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DictCenterSupport.h"
#include "FakeDict.h"
#include "support/QStringPrinters.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

namespace {

std::string sjisLines(const std::vector<std::string>& lines, char end)
{
    std::string text;
    for (const std::string& line : lines)
        text += sjis(line) + end;
    return text;
}

// Main.r and edict.r as the builder leaves them (sorted by their Shift-JIS bytes).
const std::vector<std::string> kMainLines = {
    "日本\tにほん\tJapan",
    "日本語\tにほんご\tJapanese language",
    "勉強\tべんきょう\tstudy",
    "美しい\tうつくしい\tbeautiful",
};
const std::vector<std::string> kEdictLines = {
    "日本語学\tにほんごがく\tJapanese linguistics",
    "勉強する\tべんきょうする\tto study",
    "を\tを\tobject marker",
    "ふりがな\tふりがな\tkana over kanji",
};

std::string sortedReverseFile(const std::vector<std::string>& lines)
{
    std::vector<std::string> bytes;
    for (const std::string& line : lines)
        bytes.push_back(sjis(line));
    std::sort(bytes.begin(), bytes.end());
    std::string text;
    for (const std::string& line : bytes)
        text += line + '\r';
    return text;
}

// Sources long enough to give usable files (100 bytes at least).
const std::vector<std::string> kSampleLines
    = { "猫 [ねこ] /cat/", "犬 [いぬ] /dog/", "鳥 [とり] /bird/", "魚 [さかな] /fish/",
          "馬 [うま] /horse/", "牛 [うし] /cow/", "羊 [ひつじ] /sheep/", "虎 [とら] /tiger/" };
const std::vector<std::string> kEdictSourceLines = { "辞書 [じしょ] /(n) dictionary/(P)/",
    "辞典 [じてん] /(n) dictionary/", "字引 [じびき] /(n) dictionary/",
    "言葉 [ことば] /(n) word/(P)/", "単語 [たんご] /(n) word/vocabulary/(P)/",
    "日本 [にほん] /(n) Japan/", "本 [ほん] /(n) book/(P)/" };

// The centre over a data folder holding both reverse files, and a resources folder of its own
// whose kanjiSamples.txt is older than them.
class ReverseTranslation : public CenterTest {
protected:
    ReverseTranslation()
    {
        writeFile(mResources.file("kanjiSamples.txt"), sjisLines(kSampleLines, '\n'));
        setOlder(mResources.file("kanjiSamples.txt"));
        writeFile(mData.file("Main.r"), sortedReverseFile(kMainLines));
        writeFile(mData.file("edict.r"), sortedReverseFile(kEdictLines));
    }
    static void setOlder(const fs::path& path)
    {
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }

    struct Translation {
        QString line;
        int fit = 0;
        bool found = false;
    };
    Translation translateWord(const QString& word)
    {
        Translation translation;
        const std::optional<QString> line
            = translateWordByReverseFiles(center().reverseFinders(), word, &translation.fit);
        translation.found = line.has_value();
        translation.line = line.value_or(QString());
        return translation;
    }

    TempDir mResources;
    ResourcesFolderGuard mResourcesGuard { mResources.path() };
};

TEST_F(ReverseTranslation, TheLongestEntryOfEitherFileBeginsTheWord)
{
    struct Case {
        QString word;
        QString line;
        int fit;
    };
    const Case cases[] = {
        { u"日本語を勉強する"_s, u"日本語\tにほんご\tJapanese language"_s, 3 },
        { u"日本語学校"_s, u"日本語学\tにほんごがく\tJapanese linguistics"_s, 4 }, // edict.r longer
        { u"勉強する"_s, u"勉強する\tべんきょうする\tto study"_s, 4 },
        { u"を"_s, u"を\tを\tobject marker"_s, 1 }, // a word of one kana is looked up
        { u"ふりがなを"_s, u"ふりがな\tふりがな\tkana over kanji"_s, 4 },
        { u"猫"_s, QString(), 0 }, // Main.r is not rebuilt: it is newer than its source
        { QString(), QString(), 0 }, { u"a"_s, QString(), 0 }, // fewer than two bytes
        { u"한국"_s, QString(), 0 }, // converts to nothing found
    };
    for (const Case& c : cases) {
        const Translation translation = translateWord(c.word);
        EXPECT_EQ(translation.found, !c.line.isEmpty()) << c.word.toStdString();
        EXPECT_EQ(translation.line, c.line) << c.word.toStdString();
        EXPECT_EQ(translation.fit, c.fit) << c.word.toStdString();
    }
    EXPECT_TRUE(center().canTranslate());
}

TEST_F(ReverseTranslation, ClosingEdictRFreesItUntilItsNextUse)
{
    EXPECT_EQ(translateWord(u"勉強する"_s).fit, 4);
    ReverseFinders& finders = center().reverseFinders();
    EXPECT_TRUE(finders.edict.IsLoaded());
    closeEdictReverseFile(finders);
    EXPECT_FALSE(finders.edict.IsLoaded());
    EXPECT_TRUE(finders.main.IsLoaded());
    EXPECT_EQ(translateWord(u"勉強する"_s).fit, 4);
}

TEST_F(ReverseTranslation, MissingFilesAreBuiltFromTheirSourcesAndStaleOnesRebuilt)
{
    fs::remove(mData.file("Main.r"));
    // edict.r is older than the dictionary named edict: rebuilt from it.
    setOlder(mData.file("edict.r"));
    const TempDir sources; // outside Dicts, which the centre watches
    writeFile(sources.file("edict"), sjisLines(kEdictSourceLines, '\n'));
    center().owner().AddDict(makeFakeDict(sources.file("edict").string(), "edict"));

    EXPECT_EQ(translateWord(u"猫"_s).line, u"猫\tねこ\tcat"_s);
    EXPECT_EQ(translateWord(u"辞書"_s).line, u"辞書\tじしょ\tdictionary"_s);
    EXPECT_EQ(translateWord(u"勉強する"_s).line, QString()) << "the old edict.r is gone";
    EXPECT_EQ(readFile(mData.file("Main.r")).substr(0, 12), sjis("牛\tうし\tcow\r"));
}

TEST_F(ReverseTranslation, WithNeitherFileUsableTranslationStaysOffUntilRestart)
{
    writeFile(mData.file("Main.r"), "short\r");
    writeFile(mData.file("edict.r"), "");
    EXPECT_FALSE(translateWord(u"日本"_s).found);
    EXPECT_FALSE(center().reverseFinders().enabled);
    // Usable files do not turn it on again in this run.
    writeFile(mData.file("Main.r"), sortedReverseFile(kMainLines));
    EXPECT_FALSE(translateWord(u"日本"_s).found);
}

TEST_F(ReverseTranslation, TwoKanjiThatNeitherFileCoversAreTriedAsAName)
{
    const TempDir names;
    const std::string path = names.file("enamdict").string();
    writeFile(path,
        sjisLines({ "田中 [たなか] /Tanaka (surname)/", "山田 [やまだ] /Yamada (surname)/",
                      "鈴木 [すずき] /Suzuki (surname)/" },
            '\n'));
    auto dict = std::make_unique<CDictIndex>(path.c_str());
    RecordingProgress progress;
    ASSERT_TRUE(dict->LoadIndex(&progress));
    center().owner().AddDict(std::move(dict));
    ASSERT_NE(center().getDictByShortName("enamdict"), nullptr);

    const Translation name = translateWord(u"田中さん"_s);
    EXPECT_EQ(name.line, u"田中\tたなか\tTanaka \t"_s);
    EXPECT_EQ(name.fit, 2);
    // A word the files cover by two characters is not looked up as a name.
    EXPECT_EQ(translateWord(u"日本人"_s).line, u"日本\tにほん\tJapan"_s);
    // One kanji is no name.
    EXPECT_FALSE(translateWord(u"田さん"_s).found);
}

TEST_F(ReverseTranslation, TranslateLaysTheTextOutInColumns)
{
    EXPECT_FALSE(center().translate(QString(), 600).has_value());
    const std::optional<AttributedText> result = center().translate(u"日本語を勉強する"_s, 600);
    ASSERT_TRUE(result.has_value());
    const QStringList rows = result->text().split(u'\r');
    ASSERT_EQ(rows.size(), 5); // the first CR, three rows each ended by CR
    EXPECT_EQ(rows[1].simplified(), u"にほんご を べんきょうする"_s);
    EXPECT_EQ(rows[2].simplified(), u"日本語 を 勉強する"_s);
    EXPECT_EQ(rows[3].simplified(), u"Japanese language to study"_s);
    // Done, the larger file is freed.
    EXPECT_FALSE(center().reverseFinders().edict.IsLoaded());
}

TEST_F(ReverseTranslation, TransliterateGivesTheFirstReading)
{
    EXPECT_EQ(center().transliterate(u"本"_s), u"ほん"_s);
    EXPECT_EQ(center().transliterate(u"ねこ"_s), u"ねこ"_s);
    EXPECT_EQ(center().transliterate(QString()), std::nullopt);
}

} // namespace
