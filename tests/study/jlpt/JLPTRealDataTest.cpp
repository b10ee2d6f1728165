// The JLPT dictionary over the data files the build made of the shipped word list and Debian's
// EDICT (share/yomira: jlpt_dtc, jlpt_je).

#include "study/jlpt/JLPT.h"

#include <filesystem>
#include <map>
#include <string>

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include "engine/dict/Results.h"
#include "engine/styled/StyleTextHandler.h"
#include "study/jlpt/JLPTResources.h"
#include "support/EngineTestSupport.h"
#include "support/ProgramRun.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"
#include "util/files/FileManagerUtils.h"
#include "util/process/Defaults.h"
#include "util/text/PascalStrings.h"

using namespace Qt::StringLiterals;
using namespace yomira::test;

namespace {

// The shipped data files, read as they are; the stored attribute bytes stay out of the way.
class JLPTRealData : public ::testing::Test {
protected:
    JLPTRealData() { defaultsSetObjectForKey(QVariant(), JLPT::kWordInfoKey); }
    ~JLPTRealData() override { defaultsSetObjectForKey(QVariant(), JLPT::kWordInfoKey); }

    static std::string shippedFolder() { return resourcesPath().toStdString(); }
    void SetUp() override
    {
        if (!std::filesystem::exists(shippedFolder() + kJLPTDataFileName))
            GTEST_SKIP() << "the build made no " << kJLPTDataFileName;
    }
};

QString meaningOf(const QString& line)
{
    return line.section(u'\t', 2);
}

// A wrong answer is of the test word's kind: a katakana word when the filter takes katakana,
// else both with the i-ending, both with the verb-like ending, or neither of the two.
bool sameKind(uint8_t candidate, uint8_t tested, const JLPTFilter& filter)
{
    using namespace JLPTAttribute;
    const auto has = [](uint8_t attributes, uint8_t bit) { return (attributes & bit) != 0; };
    return (has(candidate, Katakana) && filter[JLPTFilterFlag::Katakana])
        || (has(candidate, IEnding) && has(tested, IEnding))
        || (has(candidate, VerbEnding) && has(tested, VerbEnding))
        || (!has(candidate, VerbEnding) && !has(tested, VerbEnding) && !has(candidate, IEnding)
            && !has(tested, IEnding));
}

TEST_F(JLPTRealData, TheLevelsOfTheShippedListFromJLPT4ToJLPT1)
{
    JLPT jlpt(shippedFolder());
    ASSERT_EQ(jlpt.WordCount(), 7972);
    EXPECT_EQ(jlpt.WordCountOfLevel(3), 718);
    EXPECT_EQ(jlpt.WordCountOfLevel(2), 668);
    EXPECT_EQ(jlpt.WordCountOfLevel(1), 3887);
    EXPECT_EQ(jlpt.WordCountOfLevel(0), 2699);
    EXPECT_EQ(jlpt.RecordingNumber(7971), 7971);

    // Level index 3 begins at word 0; the last word of level index 0 is the last line.
    EXPECT_EQ(jlpt.getJLPTWordString(3, 0), jlpt.WordString(0));
    EXPECT_TRUE(jlpt.getJLPTWordString(3, 0)->startsWith(u"ああ\tああ\t"));
    EXPECT_EQ(jlpt.getJLPTWordString(0, 2698), jlpt.WordString(7971));
    EXPECT_FALSE(jlpt.getJLPTWordString(0, 2699));
    QByteArray word;
    QByteArray rest;
    EXPECT_EQ(jlpt.getJLPTWord(0, 2699, word, rest), -1);

    // 食べる is a word of JLPT 4 (N5) read たべる, "to eat" first among its meanings.
    int level = -1;
    const int32_t number = jlpt.FindWord(u"食べる"_s, &level);
    ASSERT_GE(number, 0);
    EXPECT_EQ(level, 3);
    ASSERT_EQ(jlpt.getJLPTWord(level, number, word, rest), JLPT::kEncoding);
    EXPECT_EQ(word.toStdString(), sjis("食べる"));
    const std::string readingAndMeaning = sjis("たべる\tto eat   ");
    EXPECT_EQ(rest.toStdString().substr(0, readingAndMeaning.size()), readingAndMeaning);

    // At least 95 % of the words have a meaning from EDICT.
    int withMeaning = 0;
    for (int32_t n = 0; n < jlpt.WordCount(); ++n)
        withMeaning += meaningOf(jlpt.WordString(n).value_or(QString())).isEmpty() ? 0 : 1;
    EXPECT_GE(withMeaning * 100, jlpt.WordCount() * 95) << withMeaning << " words have a meaning";
}

TEST_F(JLPTRealData, ListedWordsAreFoundAndSearched)
{
    JLPT jlpt(shippedFolder());
    int level = -1;
    const int32_t number = jlpt.FindWord(u"勉強"_s, &level);
    ASSERT_GE(number, 0);
    const QString line = jlpt.getJLPTWordString(level, number).value_or(QString());
    EXPECT_TRUE(line.startsWith(u"勉強\tべんきょう")) << line.toStdString();

    CStyleTextHandler output(65536, 400);
    unsigned char key[256];
    cToPascalString(sjis("勉強").c_str(), key);
    int64_t total = 0;
    const int32_t hits = jlpt.Search(key, output, nullptr, nullptr, &total);
    ASSERT_GE(hits, 1);
    const QString text = QString::fromStdString(
        utf8FromSjis(std::string(output.GetText(), static_cast<size_t>(output.GetLength()))));
    EXPECT_TRUE(text.contains(line + u'\r')) << text.toStdString();

    const SearchResult found = jlpt.FindEntries(u"勉強"_s, nullptr, nullptr);
    ASSERT_TRUE(found.hasRows());
    Result row;
    ASSERT_TRUE(found.rows->GetRow(0, row));
    EXPECT_EQ(row.dictID, 500);
    EXPECT_EQ(row.items, hits);

    // Each form of a field is a word: "べんきょう (する)", "足; 脚", "いく; ゆく", "~円".
    for (const QString& word : { u"勉強"_s, u"べんきょう"_s, u"足"_s, u"脚"_s, u"ゆく"_s, u"円"_s })
        EXPECT_TRUE(jlpt.HasWord(word)) << word.toStdString();
    for (const QString& part : { u"勉"_s, u"勉強する"_s, u"足; 脚"_s })
        EXPECT_FALSE(jlpt.HasWord(part)) << part.toStdString();
}

TEST_F(JLPTRealData, TestChoicesAreMeaningsOfWordsOfTheTestWordsKind)
{
    JLPT jlpt(shippedFolder());
    std::multimap<QString, int32_t> wordsByMeaning;
    for (int32_t n = 0; n < jlpt.WordCount(); ++n)
        wordsByMeaning.emplace(meaningOf(jlpt.WordString(n).value_or(QString())), n);
    // Words of every level with a hiragana reading; katakana words are no answer of every kind.
    const JLPTFilter hiragana { 0, 1, 0, 0, 0, 0, 1, 1, 1, 1 };
    for (int question = 0; question < 20; ++question) {
        int32_t tested = -1;
        const std::optional<QStringList> choices = jlpt.FetchWords(hiragana, 3, &tested);
        ASSERT_TRUE(choices);
        ASSERT_GE(tested, 0);
        EXPECT_LE(choices->size(), 4);
        EXPECT_EQ(choices->front(), jlpt.WordString(tested));
        for (qsizetype i = 1; i < choices->size(); ++i) {
            const auto [first, last] = wordsByMeaning.equal_range(choices->at(i));
            EXPECT_TRUE(std::any_of(first, last,
                [&](const auto& entry) {
                    return sameKind(
                        jlpt.AttributeByte(entry.second), jlpt.AttributeByte(tested), hiragana);
                }))
                << choices->at(i).toStdString() << " for " << choices->front().toStdString();
        }
    }
}

// A thousand reads leave the shipped file as it was: its head is put back in memory only.
TEST_F(JLPTRealData, ReadsLeaveTheDataFileAsItWas)
{
    const std::string path = shippedFolder() + kJLPTDataFileName;
    const QByteArray before = QCryptographicHash::hash(
        QByteArray::fromStdString(readFile(path)), QCryptographicHash::Sha256);
    JLPT jlpt(shippedFolder());
    for (int32_t n = 0; n < 1000; ++n)
        ASSERT_TRUE(jlpt.getJLPTWordString(jlpt.LevelOfWord(n * 7), jlpt.IndexWithinLevel(n * 7)));
    EXPECT_EQ(QCryptographicHash::hash(
                  QByteArray::fromStdString(readFile(path)), QCryptographicHash::Sha256),
        before);
}

// A list of one's own, built into the data folder, is read before the shipped one.
TEST_F(JLPTRealData, AListBuiltIntoTheDataFolderIsReadFirst)
{
    YOMIRA_REQUIRE_REAL_DATA(edict, "edict");
    const TemporaryDataFolder data;
    data.write("mine.tsv", "level\tword\treading\nN5\t食べる\tたべる\nN1\t勉強\tべんきょう\n");
    const ProgramRun run = runProgram(QStringLiteral(YOMIRA_JLPT_BUILD_PROGRAM),
        { QString::fromStdString(data.file("mine.tsv").string()),
            QString::fromStdString(gDataFolder), QStringLiteral("--edict"),
            QString::fromStdString(edict.string()) },
        120000);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("2 (100.0 %) with a meaning from EDICT"), std::string::npos) << run.out;
    {
        const JLPT mine;
        EXPECT_EQ(mine.DataFilePath(), gDataFolder + kJLPTDataFileName);
        EXPECT_EQ(mine.WordCount(), 2);
    }
    std::filesystem::remove(data.file(kJLPTDataFileName));
    const JLPT shipped;
    EXPECT_EQ(shipped.WordCount(), 7972);
}

// The developer's merged word file: the list's kanji words, then EDICT's kanji entries that the
// list lacks.
TEST_F(JLPTRealData, TheEdictWordFileMergesTheListWithEdict)
{
    const TempDir folder;
    writeFile(folder.file("edict"),
        eucJp("食べる [たべる] /(v1,vt) to eat (edict)/(P)/\n"
              "檸檬 [れもん] /(n) lemon/\n"));
    JLPT jlpt(shippedFolder());
    ASSERT_TRUE(
        jlpt.BuildEdictWordFiles(folder.file("edict").c_str(), folder.file("words").c_str()));
    const std::string merged = utf8FromSjis(readFile(folder.file("words")));
    EXPECT_NE(merged.find("\r食べる [たべる] to eat;"), std::string::npos);
    EXPECT_EQ(merged.find("(edict)"), std::string::npos);
    EXPECT_NE(merged.find("\r檸檬 [れもん] "), std::string::npos);
    EXPECT_EQ(merged.find("\rああ "), std::string::npos) << "kana words stay out";
}

} // namespace
