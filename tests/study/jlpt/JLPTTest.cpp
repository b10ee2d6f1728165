#include "study/jlpt/JLPT.h"

#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "dictmanager/archive/ZipTestFiles.h"
#include "engine/dict/Results.h"
#include "engine/styled/StyleTextHandler.h"
#include "study/jlpt/JLPTResources.h"
#include "support/EngineTestSupport.h"
#include "support/MessageCapture.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"
#include "util/process/Defaults.h"
#include "util/text/PascalStrings.h"

#include "JLPTTestData.h"

using namespace Qt::StringLiterals;
using yomira::test::jlptFolderOf;
using yomira::test::jlptTestLine;
using yomira::test::kJLPTTestCounts;
using yomira::test::readFile;
using yomira::test::sjis;
using yomira::test::TempDir;
using yomira::test::TemporaryDataFolder;
using yomira::test::utf8FromSjis;
using yomira::test::writeFile;
using yomira::test::writeJLPTDataFile;
using yomira::test::writeJLPTTestFiles;

namespace {

constexpr JLPTFilter kEveryWord { 1, 1, 1, 0, 0, 0, 1, 1, 1, 1 };

// The stored attribute bytes stay out of the tests unless a test writes them.
class JLPTTest : public ::testing::Test {
protected:
    JLPTTest() { defaultsSetObjectForKey(QVariant(), JLPT::kWordInfoKey); }
    ~JLPTTest() override { defaultsSetObjectForKey(QVariant(), JLPT::kWordInfoKey); }

    std::unique_ptr<JLPT> makeJLPT()
    {
        writeJLPTTestFiles(mDir.path());
        return std::make_unique<JLPT>(jlptFolderOf(mDir.path()));
    }

    TempDir mDir;
};

// The word number of a test line's meaning ("meaning 12" -> 12).
int wordOfMeaning(const QString& meaning)
{
    return meaning.section(u' ', 1).toInt();
}

QString styledText(const CStyleTextHandler& output)
{
    return QString::fromStdString(
        utf8FromSjis(std::string(output.GetText(), static_cast<size_t>(output.GetLength()))));
}

} // namespace

TEST_F(JLPTTest, LinesByLevelAndNumber)
{
    const std::unique_ptr<JLPT> jlpt = makeJLPT();
    ASSERT_EQ(jlpt->WordCount(), 300);
    EXPECT_EQ(jlpt->GetName(), std::string("JLPT"));
    EXPECT_EQ(jlpt->GetKind(), DictKind::Jlpt);
    EXPECT_EQ(jlpt->GetEncoding(), 0x628u);
    EXPECT_EQ(jlpt->GetEntryCount(), 300);
    EXPECT_TRUE(jlpt->IsIndexed());

    struct Case {
        int level;
        int32_t number;
        int word; // -1: no such word
    };
    const Case cases[] = {
        { 3, 0, 0 }, // JLPT 4 begins the data
        { 3, 89, 89 },
        { 2, 0, 90 },
        { 0, 59, 299 }, // the last word of level index 0 is the last line
        { 0, 60, -1 }, // one past it
        { 1, -1, -1 },
        { 4, 0, -1 },
        { -1, 0, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " number " << c.number);
        const std::optional<QString> line = jlpt->getJLPTWordString(c.level, c.number);
        QByteArray word = "untouched", rest = "untouched";
        const int encoding = jlpt->getJLPTWord(c.level, c.number, word, rest);
        if (c.word < 0) {
            EXPECT_FALSE(line);
            EXPECT_EQ(encoding, -1);
            EXPECT_EQ(word, "untouched");
            continue;
        }
        EXPECT_EQ(line, jlptTestLine(c.word));
        EXPECT_EQ(encoding, 0x628);
        EXPECT_EQ(jlpt->WordString(c.word), jlptTestLine(c.word));
        EXPECT_EQ(jlpt->LevelOfWord(c.word), c.level);
        EXPECT_EQ(jlpt->IndexWithinLevel(c.word), c.number);
    }
    EXPECT_EQ(jlpt->LevelOfWord(300), -1);
    EXPECT_EQ(jlpt->IndexWithinLevel(-1), -1);

    // Word and rest, the first ';' of each widened to three blanks.
    QByteArray word, rest;
    ASSERT_EQ(jlpt->getJLPTWord(3, 0, word, rest), 0x628);
    EXPECT_EQ(word.toStdString(), sjis("食べる"));
    EXPECT_EQ(rest.toStdString(), sjis("たべる\ta   b"));

    // Counts come from the data; a level index is taken modulo 4.
    EXPECT_EQ(jlpt->WordCountOfLevel(0), 60);
    EXPECT_EQ(jlpt->WordCountOfLevel(3), 90);
    EXPECT_EQ(jlpt->WordCountOfLevel(4), 60);
    EXPECT_EQ(jlpt->LevelStart(1), 170);
    EXPECT_EQ(jlpt->RecordingNumber(5), 1005);
}

// A range past the last word answered with the word count as if that many bytes were written.
TEST_F(JLPTTest, ReadWordLinesWritesWholeLinesAndNothingPastTheData)
{
    const std::unique_ptr<JLPT> jlpt = makeJLPT();
    char buffer[4096];
    const int64_t written = jlpt->ReadWordLines(0, 2, buffer, sizeof buffer);
    const std::string expected
        = sjis((jlptTestLine(0) + u'\r' + jlptTestLine(1) + u'\r' + jlptTestLine(2) + u'\r')
                   .toStdString());
    EXPECT_EQ(written, static_cast<int64_t>(expected.size()));
    EXPECT_EQ(std::string(buffer), expected);

    struct Case {
        int32_t first;
        int32_t count;
        int64_t size;
        int64_t written;
    };
    const int64_t lastLine = static_cast<int64_t>(sjis(jlptTestLine(299).toStdString()).size()) + 1;
    const Case cases[] = {
        { 299, 0, 4096, lastLine }, { 299, 1, 4096, 0 }, // runs past the last word
        { 300, 0, 4096, 0 }, { 5000, 3, 4096, 0 },
        { -5, 0, 4096, static_cast<int64_t>(sjis(jlptTestLine(0).toStdString()).size()) + 1 },
        { 299, 0, lastLine, 0 }, // the line would fill the buffer to its end
    };
    for (const Case& c : cases)
        EXPECT_EQ(jlpt->ReadWordLines(c.first, c.count, buffer, c.size), c.written)
            << c.first << " + " << c.count;
}

TEST_F(JLPTTest, FindWordAndSearchFindTheWordsLine)
{
    const std::unique_ptr<JLPT> jlpt = makeJLPT();
    int level = -1;
    EXPECT_EQ(jlpt->FindWord(u"食べる"_s, &level), 0);
    EXPECT_EQ(level, 3);
    EXPECT_EQ(jlpt->FindWord(u"ほ123"_s, &level), 123 - 90);
    EXPECT_EQ(level, 2);
    // A word in no line, or whose bytes occur only from inside a character (テ's second byte
    // reads as "e"), is not found: a line that merely shares its beginning is no answer.
    for (const QString& missing : { u"本7はない"_s, u"e2"_s, u"zzzqqq"_s })
        EXPECT_EQ(jlpt->FindWord(missing), -1) << missing.toStdString();
    EXPECT_EQ(jlpt->FindWord(u"本7"_s, &level), 7);
    EXPECT_EQ(level, 3);
    EXPECT_EQ(jlpt->FindWord(u"ぽ"_s), -1);
    EXPECT_EQ(jlpt->FindWord(QString()), -1);

    // Search: every line holding the key at its start or after a separator, styled.
    CStyleTextHandler output(65536, 400);
    unsigned char key[256];
    cToPascalString(sjis("meaning 29").c_str(), key);
    int64_t total = 0;
    EXPECT_EQ(jlpt->Search(key, output, nullptr, nullptr, &total), 11); // 29, 290 .. 299
    EXPECT_EQ(total, 11);
    EXPECT_TRUE(styledText(output).startsWith(jlptTestLine(29) + u'\r'));

    const SearchResult found = jlpt->FindEntries(u"食べる"_s, nullptr, nullptr);
    ASSERT_TRUE(found.hasRows());
    Result row;
    ASSERT_TRUE(found.rows->GetRow(0, row));
    EXPECT_EQ(row.dictID, 500);
    EXPECT_EQ(row.items, 1);
    EXPECT_EQ(row.fitLen, 3);
    EXPECT_EQ(row.offset, 0);
    EXPECT_EQ(row.page, 0);
    EXPECT_FALSE(jlpt->FindEntries(u"ぽ"_s, nullptr, nullptr).hasRows());

    const AttributedText levels = jlpt->FormatWordLevels(found.rows.get());
    EXPECT_EQ(levels.text(), QStringLiteral("JLPT\n%1 (JLPT=1)").arg(jlptTestLine(240)));
    EXPECT_TRUE(jlpt->FormatWordLevels(nullptr).isEmpty());
}

// A word is a line's word or reading, or one of the forms either lists as the word list writes
// them ("足; 脚", "~円", "けっこん (する)"); a part of one, a word of its meaning or of a note,
// and a character Shift_JIS lacks are none. The words are gathered by the first question: the
// later ones get the same answers.
TEST_F(JLPTTest, AWordIsALinesWordOrReading)
{
    const std::unique_ptr<JLPT> fixture = makeJLPT();
    const std::vector<QByteArray> listed = [] {
        std::vector<QByteArray> lines;
        for (const char* line :
            { "足; 脚\tあし\tfoot;leg", "行く\tいく; ゆく\tto go", "~円\t~えん\tyen",
                "結婚\tけっこん (する)\tmarriage", "回る、回す\tまわる、まわす\tto turn",
                "(花を〜) 生ける, 活ける\t(はなを~) いける\tto arrange (flowers)" })
            lines.push_back(QByteArray::fromStdString(sjis(line)));
        return lines;
    }();
    writeJLPTDataFile(mDir.file("listed"), listed, { 0, 0, 0, 6 });
    JLPT asListed(jlptFolderOf(mDir.file("listed")));
    ASSERT_EQ(asListed.WordCount(), 6);

    struct Case {
        QString word;
        bool isWord;
    };
    const struct {
        JLPT& jlpt;
        std::vector<Case> cases;
    } lists[] = {
        { *fixture,
            { { u"食べる"_s, true }, { u"たべる"_s, true }, { u"高5い"_s, true },
                { u"た5い"_s, true }, { u"テ6ト"_s, true }, { u"本299"_s, true }, // the last line
                { u"食べ"_s, false }, { u"べる"_s, false }, { u"本"_s, false },
                { u"本29"_s, false }, { u"食べるもの"_s, false }, { u"a"_s, false },
                { u"meaning 5"_s, false }, { u"食べる\tたべる"_s, false }, { u"食べる한"_s, false },
                { u"食べる\U0001F600"_s, false }, { u"한"_s, false }, { QString(), false } } },
        { asListed,
            { { u"足"_s, true }, { u"脚"_s, true }, { u"あし"_s, true }, { u"いく"_s, true },
                { u"ゆく"_s, true }, { u"円"_s, true }, { u"えん"_s, true }, { u"結婚"_s, true },
                { u"けっこん"_s, true }, { u"回す"_s, true }, { u"まわる"_s, true },
                { u"生ける"_s, true }, { u"活ける"_s, true }, { u"いける"_s, true },
                { u"足; 脚"_s, false }, { u"けっこん (する)"_s, false }, { u"する"_s, false },
                { u"花"_s, false }, { u"はなを"_s, false }, { u"yen"_s, false } } },
    };
    for (int round = 1; round <= 2; ++round) {
        for (const auto& [jlpt, cases] : lists) {
            for (const Case& c : cases)
                EXPECT_EQ(jlpt.HasWord(c.word), c.isWord)
                    << "round " << round << ": " << c.word.toStdString();
        }
    }
    // The list's search finds each of its words, a form after 、 too.
    for (const Case& c : lists[1].cases) {
        if (c.isWord) {
            EXPECT_TRUE(asListed.FindEntries(c.word, nullptr, nullptr).hasRows())
                << c.word.toStdString();
        }
    }
}

TEST_F(JLPTTest, AttributeBytesAndTheStoredWordInfo)
{
    {
        const std::unique_ptr<JLPT> jlpt = makeJLPT();
        using namespace JLPTAttribute;
        EXPECT_EQ(jlpt->AttributeByte(0), MultiByte | Hiragana | VerbEnding); // 食べる
        EXPECT_EQ(jlpt->AttributeByte(4), MultiByte | Hiragana | VerbEnding);
        EXPECT_EQ(jlpt->AttributeByte(5), MultiByte | Hiragana | IEnding);
        EXPECT_EQ(jlpt->AttributeByte(6), MultiByte | Katakana);
        EXPECT_EQ(jlpt->AttributeByte(7), MultiByte | Hiragana);
        // What was computed is stored for the next start.
        EXPECT_EQ(defaultsObjectForKey(JLPT::kWordInfoKey).toByteArray().size(), 300);
    }
    // Stored bytes of the right size bring the exclusion mark, which no line gives; bytes of
    // another size belong to other data and are ignored.
    for (const qsizetype size : { 300, 299 }) {
        defaultsSetObjectForKey(QByteArray(size, char(0x80)), JLPT::kWordInfoKey);
        const std::unique_ptr<JLPT> jlpt = makeJLPT();
        const bool taken = size == 300;
        EXPECT_EQ((jlpt->AttributeByte(7) & JLPTAttribute::Excluded) != 0, taken) << size;
        EXPECT_EQ(jlpt->FilterWords(kEveryWord), taken ? 0 : 300) << size;
        defaultsSetObjectForKey(QVariant(), JLPT::kWordInfoKey);
    }
}

TEST_F(JLPTTest, FilterWordsTakesTheKindsAndLevelsAsked)
{
    const std::unique_ptr<JLPT> jlpt = makeJLPT();
    struct Case {
        const char* what;
        JLPTFilter filter;
        int32_t count;
    };
    const Case cases[] = {
        { "every word", kEveryWord, 300 },
        { "every level flag off", { 1, 1, 1, 0, 0, 0, 0, 0, 0, 0 }, 0 },
        { "JLPT 4 only", { 1, 1, 1, 0, 0, 0, 0, 0, 0, 1 }, 90 },
        { "katakana readings of JLPT 1", { 0, 0, 1, 0, 0, 0, 1, 0, 0, 0 }, 15 },
        { "no kind accepted", { 0, 0, 0, 0, 0, 0, 1, 1, 1, 1 }, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jlpt->FilterWords(c.filter), c.count) << c.what;
        EXPECT_EQ(jlpt->Candidates().size(), static_cast<size_t>(c.count)) << c.what;
        for (const int32_t word : jlpt->Candidates())
            ASSERT_TRUE(jlpt->WordPassesFilter(word, c.filter)) << c.what << " " << word;
        EXPECT_EQ(jlpt->CandidateCursor(), 0);
        EXPECT_EQ(jlpt->CurrentFilter(), c.filter);
    }
    const MessageCapture messages;
    EXPECT_FALSE(jlpt->WordPassesFilter(-3, kEveryWord));
    EXPECT_EQ(messages.lines(), QStringList { u"Wrong levelOfWord -3"_s });
    EXPECT_FALSE(jlpt->WordPassesFilter(300, kEveryWord));
}

TEST_F(JLPTTest, FetchWordsGivesTheQuestionAndChoicesOfItsKind)
{
    const std::unique_ptr<JLPT> jlpt = makeJLPT();
    // Same kind: verb-like with verb-like, i-ending with i-ending, neither with neither. A filter
    // that accepts katakana readings lets katakana words fit every question, so this one does
    // not: the katakana words (kind 2) then count as neither, like kind 3.
    constexpr JLPTFilter kNoKatakana { 1, 1, 0, 0, 0, 0, 1, 1, 1, 1 };
    const auto kindOf = [](int word) { return word == 0 ? 0 : word % 4 == 2 ? 3 : word % 4; };
    for (int question = 0; question < 40; ++question) {
        int32_t word = -1;
        const std::optional<QStringList> words = jlpt->FetchWords(kNoKatakana, 3, &word);
        ASSERT_TRUE(words);
        ASSERT_GE(word, 0);
        EXPECT_EQ(words->front(), jlptTestLine(word));
        EXPECT_LE(words->size(), 4);
        EXPECT_GE(words->size(), 2);
        for (qsizetype i = 1; i < words->size(); ++i) {
            const int choice = wordOfMeaning(words->at(i));
            EXPECT_EQ(kindOf(choice), kindOf(word)) << words->at(i).toStdString();
            EXPECT_NE(choice, word);
        }
    }

    // Bytes 3-5 describe the question word: changing them keeps the list and its cursor.
    jlpt->FilterWords(kEveryWord);
    ASSERT_TRUE(jlpt->FetchWords(kEveryWord, 3));
    const std::vector<int32_t> candidates = jlpt->Candidates();
    JLPTFilter other = kEveryWord;
    other[3] = 1;
    other[4] = 1;
    other[5] = 1;
    ASSERT_TRUE(jlpt->FetchWords(other, 3));
    EXPECT_EQ(jlpt->Candidates(), candidates);
    EXPECT_EQ(jlpt->CandidateCursor(), 2);
    // A level flag changes the choice: the list is made again.
    other[6] = 0;
    ASSERT_TRUE(jlpt->FetchWords(other, 3));
    EXPECT_EQ(jlpt->Candidates().size(), 240u);
    EXPECT_EQ(jlpt->CandidateCursor(), 1);

    EXPECT_FALSE(jlpt->FetchWords({ 1, 1, 1, 0, 0, 0, 0, 0, 0, 0 }, 3));
}

TEST_F(JLPTTest, AudioFilesInEitherNameForm)
{
    const TemporaryDataFolder data;
    const std::unique_ptr<JLPT> jlpt = makeJLPT();
    // Word 1 (JLPT 4, number 1) has recording 1001; word 2 recording 1002.
    const std::filesystem::path first = data.write("jlpt/JLPT 4/JLPT 4JE (1001).mp3", "a");
    const std::filesystem::path second = data.write("jlpt/JLPT 4/JE (1002).mp3", "b");
    data.write("jlpt/JLPT 4/JE (1001).mp3", "c"); // the first form wins
    EXPECT_EQ(jlpt->AudioFileName(3, 1), QString::fromStdString(first.string()));
    EXPECT_EQ(jlpt->AudioFileName(3, 2), QString::fromStdString(second.string()));
    EXPECT_FALSE(jlpt->AudioFileName(3, 3));
    EXPECT_FALSE(jlpt->AudioFileName(0, 60));
    EXPECT_EQ(jlpt->AudioFileForWord(jlptTestLine(2).section(u'\t', 0, 0)),
        QString::fromStdString(second.string()));
    EXPECT_FALSE(jlpt->AudioFileForWord(u"ぽ"_s));
}

// The member was written to the data folder's "jlpt" path itself, where the audio folder
// belongs; it now goes into that folder under its own plain name.
TEST_F(JLPTTest, ExtractToJLPTFolderPutsTheFirstMemberIntoTheAudioFolder)
{
    const TemporaryDataFolder data;
    const std::unique_ptr<JLPT> jlpt = makeJLPT();
    const std::filesystem::path archive = mDir.file("audio.zip");
    ASSERT_TRUE(yomira::test::writeZip(
        archive, { { "../../JLPT 4JE (1).mp3", "sound" }, { "second.mp3", "other" } }));
    EXPECT_TRUE(jlpt->ExtractToJLPTFolder(archive.c_str()));
    EXPECT_EQ(readFile(data.path() / "jlpt" / "JLPT 4JE (1).mp3"), "sound");
    EXPECT_FALSE(std::filesystem::exists(data.path() / "jlpt" / "second.mp3"));
    EXPECT_FALSE(std::filesystem::exists(data.path().parent_path() / "JLPT 4JE (1).mp3"));

    const std::filesystem::path folderOnly = mDir.file("folder.zip");
    ASSERT_TRUE(yomira::test::writeZip(folderOnly, { { "dir/", "" } }));
    EXPECT_FALSE(jlpt->ExtractToJLPTFolder(folderOnly.c_str()));
    EXPECT_FALSE(jlpt->ExtractToJLPTFolder(mDir.file("missing.zip").c_str()));
}

TEST_F(JLPTTest, TheDataFoldersOwnFilesAreReadBeforeTheResources)
{
    const TemporaryDataFolder data;
    EXPECT_NE(jlptFilesFolder(), gDataFolder); // nothing built yet
    writeJLPTTestFiles(data.path());
    EXPECT_EQ(jlptFilesFolder(), gDataFolder);
    const JLPT jlpt;
    EXPECT_EQ(jlpt.DataFilePath(), gDataFolder + "jlpt_dtc");
    EXPECT_EQ(jlpt.WordCount(), 300);
}
