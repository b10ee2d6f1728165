#include <fstream>

#include <QTest>

#include "UserDictEditorSupport.h"
#include "japanese/EncodingConversion.h"
#include "study/gui/UserDictTransfer.h"
#include "support/UserTextCases.h"

using namespace Qt::StringLiterals;
using yomira::test::writeFile;

namespace {

QString pathOf(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// An empty user dictionary on a temporary folder, alerts answered by a script.
class UserDictImport : public UserDictFixture {
protected:
    // Imports the bytes as a file: the rows added.
    int import(const std::string& bytes)
    {
        writeFile(mFolder.file("import.utf8"), bytes);
        return importUserDictFile(rows, pathOf(mFolder.file("import.utf8"))).added;
    }
    QStringList words() const { return wordsOf(rows); }

    UserDictModel& rows = model();
};

} // namespace

TEST(UserDictImportHeadword, IsTheTextBeforeTheFirstTabBlankOrDelimiter)
{
    const struct {
        const char* line;
        std::optional<QString> headword;
    } cases[] = {
        { "日本\tにほん\t\tJapan\t", u"日本"_s },
        { " 日本 \tにほん", u"日本"_s },
        { "日本 [にほん] /(n) Japan/", u"日本"_s },
        // A Shift-JIS walk over these bytes would take ん's last byte and the blank as one
        // character.
        { "きん /(n) gold/", u"きん"_s },
        { "人々 [ひとびと] /(n) people/", u"人々"_s },
        { "〜 [にょろ] /(n) tilde/", u"〜"_s },
        { "＋α [プラスアルファ] /(n) a little more/", u"＋α"_s },
        { "日本:Japan", u"日本"_s },
        { "cat,dog", u"cat"_s },
        { "日本", std::nullopt },
        { "\tにほん", std::nullopt },
        { "　？？？ /EDICT/", u"？？？"_s },
        { "\xFF\xFE\x20x", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(importLineHeadword(c.line), c.headword) << c.line;
}

TEST_F(UserDictImport, AddsTheLinesWhoseHeadwordIsNotHeld)
{
    const struct {
        const char* name;
        std::vector<std::string> held; // file lines added first
        std::string file;
        QStringList added;
    } cases[] = {
        { "byte order mark and comments", {},
            "\xEF\xBB\xBF;;user dictionary\n;;word TAB\n;x\ty\n猫\tねこ\n\xEF\xBB\xBF犬\tいぬ\n",
            { "猫", "犬" } },
        { "saved rows and lines without TAB", {},
            "日本\tにほん\t\tJapan\t\n犬 [いぬ] /(n) dog/\n日本 [にほん] /(n) Japan/\n犬\tいぬ\n",
            { "日本", "犬 [いぬ] /(n) dog/" } },
        { "no TAB and no delimiter", {}, "日本\n猫 /cat/\n", { "猫 /cat/" } },
        { "a word that begins a held one", { "日本\tにほん" }, "日\tひ\n日本\tにっぽん\n",
            { "日" } },
        { "a held word that begins the line's", {}, "人 [ひと] /(n) person/\n人々 [ひとびと]\n",
            { "人 [ひと] /(n) person/", "人々 [ひとびと]" } },
        { "a full-width first character", {}, "＋α [プラスアルファ] /(n) plus/\n",
            { "＋α [プラスアルファ] /(n) plus/" } },
        { "CR LF and blank lines", {}, "a\tb\r\n\r\n\nc\td\r\n", { "a", "c" } },
        { "nothing new", { "猫\tねこ" }, "猫\tびょう\n;;\n\n", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rows.load(pathOf(mFolder.file("none.utf8")));
        for (const std::string& line : c.held)
            ASSERT_EQ(rows.addLine(line), 1);
        const int before = rows.count();
        EXPECT_EQ(import(c.file), static_cast<int>(c.added.size()));
        EXPECT_EQ(words().mid(before), c.added);
    }
}

// A list saved on Windows or in EUC-JP comes in as its text; a line that reads in no encoding
// the file is read in is left out and counted, not dropped without a word.
TEST_F(UserDictImport, JapaneseFilesComeInAsTheirTextAndUnreadableLinesAreCounted)
{
    const struct {
        const char* name;
        std::string file;
        QStringList added;
        int unreadable;
    } cases[] = {
        { "Windows Shift-JIS",
            "\xFB\xFC\x8B\xB4\t\x82\xBD\x82\xA9\x82\xCD\x82\xB5\r\n"
            "\x8E\x52\xFA\xB1\tyamasaki\r\n\x82\xFF\tbad\r\n"
                + yomira::test::sjis("猫\tねこ\r\n犬\tいぬ\r\n"),
            { "髙橋", "山﨑", "猫", "犬" }, 1 },
        { "EUC-JP", yomira::test::eucJp("猫\tねこ\n犬\tいぬ\n"), { "犬", "猫" }, 0 },
        { "UTF-8 with a bad line", "猫\tねこ\n犬\tいぬ\n\xE7\x8A\tbad\n", { "犬", "猫" }, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rows.load(pathOf(mFolder.file("none.utf8")));
        writeFile(mFolder.file("import.txt"), c.file);
        const UserDictImportResult result
            = importUserDictFile(rows, pathOf(mFolder.file("import.txt")));
        EXPECT_EQ(result.added, static_cast<int>(c.added.size()));
        EXPECT_EQ(result.unreadable, c.unreadable);
        QStringList sorted = words();
        sorted.sort();
        QStringList expected = c.added;
        expected.sort();
        EXPECT_EQ(sorted, expected);
    }
}

// A user's text comes in as documents and word lists read it: Japanese with a few bytes that
// read in no encoding in the encoding of the rest, each line holding such bytes counted as
// unreadable; Russian as its letters in the code page it was written in. The rows are those its
// lines give as UTF-8.
TEST_F(UserDictImport, UserTextsComeInAsTheyRead)
{
    for (const yomira::test::UserTextCase& c : yomira::test::userTextCases()) {
        SCOPED_TRACE(c.name);
        QString readWhole;
        int unreadable = 0;
        for (const QString& line : c.lines) {
            if (line.contains(QChar::ReplacementCharacter))
                ++unreadable;
            else
                readWhole += line + u'\n';
        }
        rows.load(pathOf(mFolder.file("none.utf8")));
        import(readWhole.toStdString());
        const QStringList expected = words();

        rows.load(pathOf(mFolder.file("none.utf8")));
        writeFile(mFolder.file(c.name), c.bytes.toStdString());
        const UserDictImportResult result = importUserDictFile(rows, pathOf(mFolder.file(c.name)));
        EXPECT_EQ(words(), expected);
        EXPECT_EQ(result.unreadable, unreadable);
    }
}

TEST_F(UserDictImport, AnUnreadableFileAddsNothing)
{
    EXPECT_EQ(importUserDictFile(rows, pathOf(mFolder.file("missing.utf8"))).added, 0);
    EXPECT_EQ(importUserDictFile(rows, QString()).added, 0);
    EXPECT_EQ(rows.count(), 0);
}

// A long row comes in whole, comment and all, and a save writes it as it came; a line longer
// than the file holds is left out and named, never cut.
TEST_F(UserDictImport, LongRowsComeInWholeOrAreNamed)
{
    const std::string gloss = u"a long gloss 長い説明 "_s.repeated(400).toStdString() + "end";
    const std::string longLine = "辞書\tじしょ\tn\t" + gloss + "\tthe comment";
    ASSERT_GT(longLine.size(), 9000U);
    const std::string tooLong = "長過ぎ\tながすぎ\t\t"
        + std::string(static_cast<size_t>(UserDictModel::kMaxLineBytes), 'x') + "\tlost";
    // The byte order mark of a line too long does not make it fit.
    writeFile(
        mFolder.file("import.utf8"), "\xEF\xBB\xBF" + tooLong + "\r\n" + longLine + "\n猫\tねこ\n");
    const UserDictImportResult result
        = importUserDictFile(rows, pathOf(mFolder.file("import.utf8")));
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(result.tooLong, QStringList { u"長過ぎ"_s });
    EXPECT_EQ(words(), (QStringList { u"辞書"_s, u"猫"_s }));
    const int row = words().indexOf(u"辞書"_s);
    EXPECT_EQ(rows.getEntryComponentAtIndex(row, 3), QString::fromStdString(gloss));
    EXPECT_EQ(rows.getEntryComponentAtIndex(row, 4), u"the comment"_s);

    ASSERT_EQ(rows.save(), 2);
    const std::string saved = yomira::test::readFile(file());
    EXPECT_NE(saved.find("\n" + longLine + "\n"), std::string::npos);
}

// Once the rows reach the limit, each line that would come in is left out and named, once,
// instead of the limit message; lines held already are no new words and go unnamed.
TEST_F(UserDictImport, LinesPastTheLimitAreLeftOutAndNamed)
{
    while (rows.count() < UserDictModel::kMaxRows - 1)
        ASSERT_TRUE(rows.addNewWord());
    writeFile(mFolder.file("import.utf8"), "a\tb\nc\td\nword 1\tx\ne\tf\nc\tg\n");
    const UserDictImportResult result
        = importUserDictFile(rows, pathOf(mFolder.file("import.utf8")));
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(result.pastLimit, (QStringList { u"c"_s, u"e"_s }));
    EXPECT_TRUE(result.tooLong.isEmpty());
    EXPECT_EQ(rows.count(), UserDictModel::kMaxRows);
    EXPECT_EQ(words().back(), u"a"_s);
    QTest::qWait(600);
    EXPECT_TRUE(mBridge->alerts.empty()) << mBridge->messages().join(u'\n').toStdString();
}

class UserDictEditorImport : public UserDictEditorFixture { };

TEST_F(UserDictEditorImport, ImportingASavedFileAsksToSaveAndASecondImportHasNothing)
{
    const QString saved = pathOf(mFolder.file("saved.utf8"));
    std::filesystem::copy_file(file(), mFolder.file("saved.utf8"));
    rows.load(pathOf(mFolder.file("empty.utf8")));
    view().tableModel().reload();

    bridge().answers = { kAlertSecondButton };
    EXPECT_EQ(view().importFile(saved), 12);
    ASSERT_EQ(bridge().alerts.size(), 1u);
    EXPECT_EQ(bridge().alerts[0].message, u"12 words are successfully imported"_s);
    EXPECT_EQ(bridge().alerts[0].buttons, (QStringList { "Save UserDict", "Save later" }));
    EXPECT_EQ(view().verticalHeader()->count(), 12);
    EXPECT_EQ(panel().wordCountField().text(), u"12 words"_s);
    EXPECT_FALSE(std::filesystem::exists(mFolder.file("empty.utf8")));

    EXPECT_EQ(view().importFile(saved), 0);
    EXPECT_EQ(bridge().alerts.back().message, u"Nothing to import"_s);
    EXPECT_EQ(bridge().alerts.back().buttons, QStringList { u"OK"_s });
    // A line that reads in no encoding is not left out without a word.
    writeFile(mFolder.file("bad.txt"), "\x82\xFF\tbad\n");
    EXPECT_EQ(view().importFile(pathOf(mFolder.file("bad.txt"))), 0);
    EXPECT_EQ(bridge().alerts.back().message,
        u"Nothing to import\nOne line reads neither as UTF-8 nor in the file's encoding and is "
        u"not imported."_s);

    // "Save UserDict" saves.
    writeFile(mFolder.file("one.utf8"), "空\tそら\n");
    bridge().answers = { kAlertFirstButton };
    EXPECT_EQ(view().importFile(pathOf(mFolder.file("one.utf8"))), 1);
    EXPECT_EQ(bridge().alerts.back().message, u"One word is successfully imported"_s);
    EXPECT_FALSE(rows.isDirty());
    EXPECT_TRUE(std::filesystem::exists(mFolder.file("empty.utf8")));
}

// Lines too long for the user dictionary are named, whether other words came in or none did.
TEST_F(UserDictEditorImport, LinesTooLongAreNamed)
{
    const std::string tooLong
        = "\t\t\t" + std::string(static_cast<size_t>(UserDictModel::kMaxLineBytes), 'x') + "\n";
    writeFile(mFolder.file("long.utf8"), "長過ぎ" + tooLong + "空\tそら\n");
    writeFile(mFolder.file("only.utf8"), "余りに" + tooLong);
    const QString refusal = u"Lines longer than the user dictionary holds (%1 bytes) are not "
                            "imported: "_s.arg(UserDictModel::kMaxLineBytes);
    bridge().answers = { kAlertSecondButton };
    EXPECT_EQ(view().importFile(pathOf(mFolder.file("long.utf8"))), 1);
    EXPECT_EQ(bridge().alerts.back().message,
        u"One word is successfully imported\n"_s + refusal + u"長過ぎ"_s);
    EXPECT_EQ(view().importFile(pathOf(mFolder.file("only.utf8"))), 0);
    EXPECT_EQ(bridge().alerts.back().message, u"Nothing to import\n"_s + refusal + u"余りに"_s);

    // Many are named up to a number a message box shows, and the rest counted.
    std::string many;
    for (int line = 0; line < 22; ++line)
        many += "長" + std::to_string(line) + tooLong;
    writeFile(mFolder.file("many.utf8"), many);
    EXPECT_EQ(view().importFile(pathOf(mFolder.file("many.utf8"))), 0);
    EXPECT_TRUE(bridge().alerts.back().message.endsWith(u"長18, 長19, and 2 more"_s))
        << bridge().alerts.back().message.toStdString();
}

// The lines left out at the limit are counted, and named up to a number a message box shows.
TEST_F(UserDictEditorImport, LinesPastTheLimitAreCountedAndNamed)
{
    while (rows.count() < UserDictModel::kMaxRows - 1)
        ASSERT_TRUE(rows.addNewWord());
    std::string lines;
    QStringList named;
    for (int n = 1; n <= 25; ++n) {
        lines += "new" + std::to_string(n) + "\tx\n";
        if (n >= 2 && n <= 21)
            named.append(u"new%1"_s.arg(n));
    }
    writeFile(mFolder.file("many.utf8"), lines);
    writeFile(mFolder.file("one.utf8"), "last\tx\n");
    const QString limit = u"The user dictionary takes new words up to 6000 entries; "_s;
    bridge().answers = { kAlertSecondButton };
    EXPECT_EQ(view().importFile(pathOf(mFolder.file("many.utf8"))), 1);
    EXPECT_EQ(bridge().alerts.back().message,
        u"One word is successfully imported\n"_s + limit + u"24 lines are not imported: "_s
            + named.join(u", "_s) + u", and 4 more"_s);
    EXPECT_EQ(view().importFile(pathOf(mFolder.file("one.utf8"))), 0);
    EXPECT_EQ(bridge().alerts.back().message,
        u"Nothing to import\n"_s + limit + u"one line is not imported: last"_s);
    EXPECT_EQ(panel().wordCountField().text(), u"6000 words"_s);
}

class UserDictImportRealData : public UserDictImport { };

TEST_F(UserDictImportRealData, EdictLinesGiveOneRowPerHeadword)
{
    YOMIRA_REQUIRE_REAL_DATA(edict, "edict");
    std::ifstream in(edict, std::ios::binary);
    std::string line;
    std::getline(in, line); // the title line
    std::string utf8;
    QStringList lines;
    while (lines.size() < 200 && std::getline(in, line)) {
        const std::optional<QString> text = createCFStringFromBytes(
            line.data(), static_cast<int64_t>(line.size()), Encoding::EUCJP);
        ASSERT_TRUE(text) << line;
        lines.append(*text);
        utf8 += text->toStdString() + "\n";
    }
    ASSERT_EQ(lines.size(), 200);

    // A line without TAB is stored whole as the word; the first line of each headword wins.
    QStringList expected;
    QStringList headwords;
    for (const QString& text : lines) {
        const QString headword = text.section(u' ', 0, 0);
        if (!headwords.contains(headword)) {
            headwords.append(headword);
            expected.append(text);
        }
    }
    ASSERT_LT(expected.size(), 200);
    EXPECT_EQ(import(utf8), static_cast<int>(expected.size()));
    EXPECT_EQ(words(), expected);
    EXPECT_EQ(import(utf8), 0);

    ASSERT_EQ(rows.save(), static_cast<int>(expected.size()));
    const auto before = rows.wordArray();
    ASSERT_EQ(rows.load(), static_cast<int>(expected.size()));
    EXPECT_EQ(rows.wordArray(), before);
}
