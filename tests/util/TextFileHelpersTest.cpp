/*
 * Checks the helpers that read, create and convert text files, the text cleanups, and the EDICT
 * word lists built on them. File tests work in a temporary folder and compare bytes, permissions
 * and messages with what the helpers left there. The word-list tests run on a fixture that points
 * the global data folder at a small dictionary and installs fake finder and loader services. A
 * request then goes from the mark to the list file, through the finder if the list must be built,
 * and on to the loader, which records what it was asked to show.
 */
#include "util/TextFileHelpers.h"

#include "MessageCapture.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "engine/DictIndex.h"
#include "engine/EngineGlobals.h"
#include "engine/WordListServices.h"
#include "engine/ZDict.h"

using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

namespace {

QString qpath(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// A file that cannot be opened gives an empty string, just as an empty file does, so comparing
// with "" does not prove that the file exists.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Only the nine permission bits are kept, so the result compares directly with modes such as 0644.
// A path that cannot be examined gives 0.
mode_t permissionsOf(const fs::path& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

mode_t afterUmask(mode_t mode)
{
    // umask() can only be read by setting it, so the old value is put back at once. With a mask of
    // 022 a mode of 0644 stays as it is; with 077 it becomes 0600. The mask belongs to the whole
    // process, so a file made by another thread between the two calls would miss it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mode & ~mask;
}

} // namespace

TEST(TextFileHelpers, StripDelimiterChars)
{
    const std::pair<QString, std::optional<QString>> cases[] = {
        { u"...word!?"_s, u"word"_s },
        { u" (a-b) "_s, u"a-b"_s },
        { u"漢字。"_s, u"漢字。"_s }, // only ASCII delimiters go
        { u"?!"_s, std::nullopt },
        { u""_s, std::nullopt },
    };
    for (const auto& [text, stripped] : cases)
        EXPECT_EQ(stripDelimiterChars(text), stripped) << text.toStdString();

    const QString word = u"word"_s;
    const auto same = stripDelimiterChars(word);
    ASSERT_TRUE(same);
    // Equal data pointers show that an unchanged text comes back sharing its buffer, since
    // constData() never detaches.
    EXPECT_EQ(same->constData(), word.constData()); // the text itself, not a copy
}

TEST(TextFileHelpers, ReadLinesSplitsAtTheDominantLineEnd)
{
    yomira::test::TempDir dir;
    std::string manyCR, manyLF;
    for (int i = 0; i < 101; ++i)
        manyCR += "x\r";
    for (int i = 0; i < 200; ++i)
        manyLF += "y\n";
    // One line end is chosen for the whole file, and the others stay in the text as ordinary
    // characters. A tie between CRLF and LF goes to LF, which leaves a CR at the end of two lines.
    // A line end at the very end adds an empty last line, and an empty file gives one empty line.
    const std::pair<std::string, QStringList> cases[] = {
        { "a\r\nb\r\nc\r\nd\ne", { u"a"_s, u"b"_s, u"c"_s, u"d\ne"_s } }, // 3 CRLF > 2 LF
        { "a\r\nb\r\nc\nd\n", { u"a\r"_s, u"b\r"_s, u"c"_s, u"d"_s, u""_s } }, // 2 CRLF, 2 LF
        { "x\ny\n", { u"x"_s, u"y"_s, u""_s } },
        { "a\rb\rc\n", { u"a"_s, u"b"_s, u"c\n"_s } },
        { "a\n\rb\n\rc", { u"a"_s, u"b"_s, u"c"_s } },
        { "one line", { u"one line"_s } },
        { "", { u""_s } },
    };
    for (const auto& [bytes, lines] : cases) {
        yomira::test::writeFile(dir.file("t.txt"), bytes);
        EXPECT_EQ(readLinesOfTextFile(dir.file("t.txt").c_str()), lines) << bytes;
    }

    // Counting stops after a hundred line ends, before the LF lines are seen.
    yomira::test::writeFile(dir.file("t.txt"), manyCR + manyLF);
    const auto lines = readLinesOfTextFile(dir.file("t.txt").c_str());
    ASSERT_TRUE(lines);
    // Splitting at CR gives 101 lines of "x" and one last piece that holds all the LF lines.
    // Splitting at LF would have given 201.
    EXPECT_EQ(lines->size(), 102);
}

TEST(TextFileHelpers, ReadLinesTriesUtf8ThenShiftJisThenEucJp)
{
    yomira::test::TempDir dir;
    // The order decides the result because some bytes are valid in several encodings. B4 C1 BB
    // alone would pass as half-width katakana in Shift-JIS, so EUC-JP gets its turn only when the
    // text breaks the Shift-JIS rules, as the FA before the LF does here.
    const std::pair<std::string, std::optional<QStringList>> cases[] = {
        { "\xE6\xBC\xA2\xE5\xAD\x97\n\xE3\x81\x8B", QStringList { u"漢字"_s, u"か"_s } },
        { yomira::test::sjis("漢字\nかな"), QStringList { u"漢字"_s, u"かな"_s } },
        // EUC-JP 漢字: its last byte leads a Shift-JIS character that the LF cannot end.
        { "\xB4\xC1\xBB\xFA\n\xB4\xC1\xBB\xFA", QStringList { u"漢字"_s, u"漢字"_s } },
        { "\xFF\xFF\xFF", std::nullopt },
    };
    for (const auto& [bytes, lines] : cases) {
        yomira::test::writeFile(dir.file("t.txt"), bytes);
        EXPECT_EQ(readLinesOfTextFile(dir.file("t.txt").c_str()), lines);
    }
    // A missing file, a folder and a null path give no list at all, unlike an empty file, which
    // gives a list with one empty line.
    EXPECT_EQ(readLinesOfTextFile(dir.file("missing.txt").c_str()), std::nullopt);
    EXPECT_EQ(readLinesOfTextFile(dir.path().c_str()), std::nullopt);
    EXPECT_EQ(readLinesOfTextFile(nullptr), std::nullopt);
}

TEST(TextFileHelpersRealData, ReadsTheEucJpKanjiDictionary)
{
    YOMIRA_REQUIRE_REAL_DATA(kanjidic, "kanjidic");
    const auto lines = readLinesOfTextFile(kanjidic.c_str());
    ASSERT_TRUE(lines);
    const std::string bytes = readFile(kanjidic);
    // Raw bytes can be counted here because every byte of a multibyte EUC-JP character has its
    // high bit set, so 0x0A is always a real line end. The added one is the piece after the last
    // LF.
    EXPECT_EQ(lines->size(), std::count(bytes.begin(), bytes.end(), '\n') + 1);
    EXPECT_TRUE(lines->front().startsWith(u"#"_s));
    // The line count would also match if the file were read in a wrong encoding. Finding a kanji
    // next to its code shows that the characters came out right.
    EXPECT_TRUE(std::any_of(lines->begin(), lines->end(),
        [](const QString& line) { return line.startsWith(u"亜 3021 "_s); }));
}

TEST(TextFileHelpers, RemoveBracketedText)
{
    struct Case {
        QString text;
        char16_t open;
        QString result;
    };
    // With an open of 0 the first bracket met picks the pair, and brackets of the other kind then
    // stay. Nested brackets go with the outer one, so "a (b (c) d) e" keeps the two spaces around
    // it.
    const Case cases[] = {
        { u"kanji (かんじ)"_s, 0, u"kanji "_s },
        { u"[note] text"_s, 0, u" text"_s },
        { u"a (b (c) d) e"_s, 0, u"a  e"_s },
        { u"a [b] (c)"_s, 0, u"a  (c)"_s }, // the first bracket fixes the pair
        { u"~する"_s, 0, u"する"_s },
        { u"〜する"_s, 0, u"する"_s },
        { u"～(n) する"_s, 0, u" する"_s }, // the tilde goes after the brackets
        { u"(all)"_s, 0, u"(all)"_s }, // nothing would be left
        { u"a) b"_s, u'(', u"a"_s }, // text after an unmatched ')' goes
        { u"a) b"_s, 0, u"a) b"_s }, // no pair chosen yet
        { u"x [y] (z)"_s, u'(', u"x [y] "_s },
        { u"plain"_s, 0, u"plain"_s },
    };
    for (const Case& c : cases)
        EXPECT_EQ(removeBracketedText(c.text, c.open), c.result) << c.text.toStdString();
}

TEST(TextFileHelpers, JoinDistinctItems)
{
    struct Case {
        QString text;
        QString separator;
        QString cut;
        QString result;
    };
    // Items are trimmed, cut at the cut text and then compared with what is already joined. In the
    // "//" case "kiru-切る" stays whole, "*bad" goes, and "miru//見る" shrinks to "miru". A later item
    // contained in an earlier one is dropped, but not the other way round.
    const Case cases[] = {
        { u"dog、cat、dog"_s, u"、"_s, u"-"_s, u"dog / cat"_s },
        { u"cat、category"_s, u"、"_s, u"-"_s, u"cat / category"_s },
        { u"category、cat"_s, u"、"_s, u"-"_s, u"category"_s },
        { u"Dog、dog"_s, u"、"_s, u"-"_s, u"Dog"_s }, // ignoring case
        { u" a , b ,c\t"_s, u""_s, u"-"_s, u"a / b / c"_s }, // "," by default
        { u"kiru-切る、*bad、miru//見る"_s, u"、"_s, u"//"_s, u"kiru-切る / miru"_s },
        { u"kiru-切る、miru"_s, u"、"_s, u"-"_s, u"kiru / miru"_s },
        { u"dog、、cat、-x"_s, u"、"_s, u"-"_s, u"dog / cat"_s }, // empty items dropped
        { u" \t "_s, u"、"_s, u"-"_s, u""_s },
    };
    for (const Case& c : cases)
        EXPECT_EQ(joinDistinctItems(c.text, c.separator, c.cut), c.result) << c.text.toStdString();
}

TEST(TextFileHelpers, ShortenAtBreak)
{
    // Builds 100 units of 'x' with the given marks set by index, so that a case has no breaks but
    // the ones it names.
    const auto text = [](std::initializer_list<std::pair<int, char16_t>> marks) {
        QString result(100, u'x');
        for (const auto& [index, unit] : marks)
            result[index] = QChar(unit);
        return result;
    };
    struct Case {
        QString text;
        qsizetype n;
        qsizetype kept;
    };
    // The window lies strictly between n/2 and n-1, which is 21 to 38 for n = 40. Without a break
    // in it the text is cut at n itself. A '.' is kept, giving 25 + 1 = 26, while a space, comma,
    // semicolon or line end is left out. A negative n gives an empty text.
    const Case cases[] = {
        { text({ { 30, u' ' } }), 40, 30 },
        { text({ { 25, u'.' }, { 35, u';' } }), 40, 26 },
        { text({ { 25, u'.' }, { 30, u'.' } }), 40, 26 }, // the earliest '.'
        { text({ { 25, u' ' }, { 30, u' ' } }), 40, 30 }, // the rightmost of equals
        { text({ { 25, u',' }, { 35, u' ' } }), 40, 25 }, // the stronger break
        { text({ { 35, u'/' }, { 30, u';' } }), 40, 30 },
        { text({ { 25, u'\n' }, { 35, u'.' } }), 40, 25 }, // a line end ends the scan
        { text({ { 30, u'\r' }, { 25, u'.' } }), 40, 30 },
        { text({ { 20, u' ' } }), 40, 40 }, // at n/2: outside the window
        { text({ { 39, u' ' } }), 40, 40 }, // at n-1: outside the window
        { text({}), 40, 40 },
        { text({ { 60, u' ' } }), 100, 60 }, // length n is shortened too
        { text({}), 0, 0 },
        { text({}), -5, 0 },
    };
    // Subtracting the table start from the address of c gives the case index for the message,
    // which works only while c is a reference.
    for (const Case& c : cases)
        EXPECT_EQ(shortenAtBreak(c.text, c.n), c.text.left(c.kept)) << (&c - cases);
    EXPECT_EQ(shortenAtBreak(u"short"_s, 40), u"short"_s);
}

TEST(TextFileHelpers, CreatePathWithFileMakesFoldersAndAnEmptyFile)
{
    yomira::test::TempDir dir;
    EXPECT_TRUE(createPathWithFile(qpath(dir.file("a.txt")))); // folders all exist
    EXPECT_TRUE(fs::is_regular_file(dir.file("a.txt")));
    EXPECT_EQ(fs::file_size(dir.file("a.txt")), 0u);
    // The expected mode goes through the current umask, so the test does not depend on the
    // settings of the user who runs it.
    EXPECT_EQ(permissionsOf(dir.file("a.txt")), afterUmask(0644));

    EXPECT_TRUE(createPathWithFile(qpath(dir.file("x/y/z.plist"))));
    EXPECT_TRUE(fs::is_regular_file(dir.file("x/y/z.plist")));
    EXPECT_EQ(permissionsOf(dir.file("x/y")), afterUmask(0755));

    yomira::test::writeFile(dir.file("kept.txt"), "content");
    EXPECT_TRUE(createPathWithFile(qpath(dir.file("kept.txt"))));
    // An existing file counts as success and must keep its content, so creating it must not
    // truncate it.
    EXPECT_EQ(readFile(dir.file("kept.txt")), "content");

    EXPECT_TRUE(createPathWithFile(qpath(dir.file("folder/")))); // a trailing '/' names a folder
    EXPECT_TRUE(fs::is_directory(dir.file("folder")));
    EXPECT_TRUE(createPathWithFile(qpath(dir.path()) + u"//double//b.txt"_s));
    EXPECT_TRUE(fs::is_regular_file(dir.file("double/b.txt")));
    EXPECT_FALSE(createPathWithFile(QString()));
}

TEST(TextFileHelpers, CreatePathWithFileReportsWhatItCannotMake)
{
    yomira::test::TempDir dir;
    yomira::test::writeFile(dir.file("file.txt"), "x");
    // The link points to a file that does not exist. Opening it for creation in the ordinary way
    // would make target.txt, which the test checks for afterwards.
    fs::create_symlink(dir.file("target.txt"), dir.file("dangling"));
    MessageCapture messages;

    EXPECT_FALSE(createPathWithFile(qpath(dir.file("file.txt/sub/z.txt"))));
    // A dangling link is not written through.
    EXPECT_FALSE(createPathWithFile(qpath(dir.file("dangling"))));
    EXPECT_FALSE(fs::exists(dir.file("target.txt")));

    // The messages come in the order of the calls. The first names the folder and not z.txt,
    // because that call already fails at the folder step: file.txt is a regular file and cannot
    // hold "sub".
    EXPECT_EQ(messages.lines(),
        (QStringList { u"Could not create directory at "_s + qpath(dir.file("file.txt/sub")),
            u"Could not create file at "_s + qpath(dir.file("dangling")) }));
}

TEST(TextFileHelpers, StringsFromBytes)
{
    const std::string kanji = yomira::test::sjis("漢字");
    // The length is signed, so that zero and negative lengths can both be tried. The kanji take
    // four bytes, two for each character.
    const auto length = static_cast<int64_t>(kanji.size());
    EXPECT_EQ(stringFromBytes(kanji.data(), length, Encoding::ShiftJISX0213), u"漢字"_s);
    EXPECT_EQ(stringFromBytes(kanji.data(), 0, Encoding::ShiftJISX0213), std::nullopt);
    EXPECT_EQ(stringFromBytes(kanji.data(), -1, Encoding::ShiftJISX0213), std::nullopt);
    EXPECT_EQ(stringFromBytes(nullptr, 4, Encoding::ShiftJISX0213), std::nullopt);
    // Bytes that do not convert whole give what converts before the fault.
    const std::string cut = kanji + "\x88";
    // The added 0x88 is a lead byte without its second byte. The four bytes before it still give
    // both characters.
    EXPECT_EQ(
        stringFromBytes(cut.data(), static_cast<int64_t>(cut.size()), Encoding::ShiftJISX0213),
        u"漢字"_s);
    // When the very first byte is at fault nothing has been converted, and the answer is no string
    // instead of an empty one.
    EXPECT_EQ(stringFromBytes("\xFF\xFF", 2, Encoding::UTF8), std::nullopt);

    EXPECT_EQ(nsStringFromCString(kanji.c_str(), Encoding::ShiftJISX0213), u"漢字"_s);
    // An empty C string gives an empty string, whereas stringFromBytes() gives none for a length
    // of 0. Callers cannot treat the two alike.
    EXPECT_EQ(nsStringFromCString("", Encoding::UTF8), u""_s);
    EXPECT_EQ(nsStringFromCString("\xFF", Encoding::UTF8), std::nullopt);
    EXPECT_EQ(nsStringFromCString(nullptr, Encoding::UTF8), std::nullopt);
}

namespace {

// An EDICT dictionary in a temporary data folder, and fakes of the two services that answer
// from the fixture's fields while it lives.
class EdictWordListTest : public testing::Test {
protected:
    class Finder : public DictByShortNameFinder {
    public:
        explicit Finder(EdictWordListTest& test)
            : mTest(test)
        {
        }
        // Reads the dictionary field at each call, so a test can swap or clear it after the
        // service is installed. The count can change in a const method because the fixture is held
        // by reference.
        CDict* find(const char* name) const override
        {
            ++mTest.finderCalls;
            return std::string(name) == "edict" ? mTest.dictionary : nullptr;
        }

    private:
        EdictWordListTest& mTest;
    };
    class Loader : public WordListFileLoader {
    public:
        explicit Loader(EdictWordListTest& test)
            : mTest(test)
        {
        }
        // Shows nothing and always succeeds. The recorded pairs tell a test whether the loader was
        // reached, and with which path and encoding.
        bool load(const QString& path, CFStringEncoding encoding) const override
        {
            mTest.shown.emplace_back(path, encoding);
            return true;
        }

    private:
        EdictWordListTest& mTest;
    };

    // The old data folder is kept first, because the global outlives the fixture. The new one ends
    // in "/", and the dictionary file lies directly in it. The entries differ in how they carry
    // their marks: alone as (n), side by side as (vs) (n), or together as (n,vs).
    void SetUp() override
    {
        mOldDataFolder = gDataFolder;
        gDataFolder = dir.path().string() + "/";
        yomira::test::writeFile(dir.file("edict"),
            yomira::test::sjis("勉強 [べんきょう] /(vs) (n) study/(P)/\n"
                               "猫 [ねこ] /(n) cat/(P)/\n"
                               "する /(exp) to do/\n"
                               "テスト /(n,vs) test/\n"));
        dict = std::make_unique<CDictIndex>(dir.file("edict").c_str());
        dictionary = dict.get();
    }
    void TearDown() override { gDataFolder = mOldDataFolder; }
    fs::path listFile(const char* mark) const { return dir.file("list/edict") / mark; }

    // The order of the fields matters. They are destroyed from the last to the first, so the two
    // services go before the fields they refer to, and the folder outlives the dictionary opened
    // from it.
    yomira::test::TempDir dir;
    std::unique_ptr<CDictIndex> dict;
    CDict* dictionary = nullptr;
    int finderCalls = 0;
    std::vector<std::pair<QString, CFStringEncoding>> shown;
    // Built before SetUp() runs, when the dictionary is still null. The fake stores only a
    // reference to the fixture, so it sees the later value.
    const DictByShortNameFinder::Installed finder { std::make_shared<const Finder>(*this) };
    const WordListFileLoader::Installed loader { std::make_shared<const Loader>(*this) };

private:
    std::string mOldDataFolder;
};

} // namespace

TEST_F(EdictWordListTest, BuildsTheMissingListAndShowsIt)
{
    EXPECT_TRUE(showEdictWordList(u"vs extra words"_s)); // the mark is its first word
    // Only 勉強 is listed, with its (vs) removed and the space after it kept. テスト has the mark only
    // inside (n,vs), which does not match.
    const std::string expected = yomira::test::sjis("勉強\tべんきょう\t/ (n) study/(P)/\n");
    EXPECT_EQ(readFile(listFile("vs")), expected);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, qpath(listFile("vs")));
    EXPECT_EQ(shown[0].second, Encoding::MacJapanese);

    // An existing list is shown as it is.
    finderCalls = 0;
    yomira::test::writeFile(listFile("vs"), "kept\n");
    EXPECT_TRUE(showEdictWordList(u"vs"_s));
    // With the list already there, the dictionary is not even looked up.
    EXPECT_EQ(finderCalls, 0);
    EXPECT_EQ(readFile(listFile("vs")), "kept\n");
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(EdictWordListTest, ReportsFailureWhenNothingCanBeShown)
{
    EXPECT_FALSE(showEdictWordList(QString()));
    EXPECT_FALSE(showEdictWordList(u" vs"_s)); // an empty first word
    EXPECT_FALSE(showEdictWordList(u"../vs"_s)); // never a path outside the list folder

    // Each failing call from here on uses a mark whose list does not exist yet, so none can
    // succeed by showing an older file.
    dictionary = nullptr; // no EDICT installed
    EXPECT_FALSE(showEdictWordList(u"n"_s));
    EXPECT_FALSE(fs::exists(listFile("n")));

    // The dictionary file is gone: the build fails and its leftover is not shown.
    dictionary = dict.get();
    // The dictionary object is still found, so this failure comes from the build and not from the
    // lookup.
    fs::remove(dir.file("edict"));
    EXPECT_FALSE(showEdictWordList(u"adj"_s));
    // None of the failed calls above may have reached the loader.
    EXPECT_TRUE(shown.empty());

    // Without the word-list window nothing shows, though the list exists.
    yomira::test::writeFile(listFile("n"), "x\n");
    WordListFileLoader::install(nullptr);
    EXPECT_FALSE(showEdictWordList(u"n"_s));
}

TEST_F(EdictWordListTest, ExportAnswersTheDictionarysCountOrZero)
{
    // The two are 勉強 and 猫, which carry a plain (n).
    EXPECT_EQ(exportEdictWordList("n"), 2);
    EXPECT_EQ(exportEdictWordList(""), 0);

    // This dictionary is found by name but is not a CDictIndex, so there is nothing to export from
    // and the count is 0. It is a local object, and the finder that hands it out is removed before
    // the test ends.
    CZDict notAnIndex(dir.file("edict").c_str());
    dictionary = &notAnIndex;
    EXPECT_EQ(exportEdictWordList("n"), 0);
    DictByShortNameFinder::install(nullptr);
    EXPECT_EQ(exportEdictWordList("n"), 0);
    EXPECT_EQ(getDictByShortName("edict"), nullptr);
    WordListFileLoader::install(nullptr);
    EXPECT_FALSE(loadWordListFile(qpath(listFile("n")), Encoding::MacJapanese));
}
