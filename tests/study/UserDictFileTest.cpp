#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <QFile>

#include "FullDisk.h"
#include "UserDictSupport.h"

using namespace Qt::StringLiterals;
using yomira::test::readFile;
using yomira::test::writeFile;

TEST_F(UserDictFixture, AnEmptyListSavesTheHeaderOnly)
{
    EXPECT_EQ(model().save(), 0);
    EXPECT_EQ(readFile(file()), kUserDictHeader);
    // The header's lines have the lengths other programs expect.
    EXPECT_EQ(kUserDictHeader.find('\n'), 3u + 51u);
    EXPECT_EQ(kUserDictHeader.size(), 3u + 51u + 1u + 80u + 1u);
    EXPECT_EQ(model().UTF8Data(), QByteArray("\xEF\xBB\xBF"));
}

TEST_F(UserDictFixture, FileLinesBecomeRows)
{
    const std::string longLine = std::string(3000, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::vector<QString>> rows;
    };
    const std::vector<Case> cases = {
        { "CRLF line ends", "a\tb\r\nc\td\r\n",
            { { u"a"_s, u"b"_s, {}, {}, {} }, { u"c"_s, u"d"_s, {}, {}, {} } } },
        { "blank lines between rows", "\n\na\n\n\nb\n\n",
            { { u"a"_s, {}, {}, {}, {} }, { u"b"_s, {}, {}, {}, {} } } },
        { "six fields keep five", "1\t2\t3\t4\t5\t6\n",
            { { u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s } } },
        { "the header and comments give nothing",
            kUserDictHeader + ";;note\n日本\tにほん\t\tJapan\t\n",
            { { u"日本"_s, u"にほん"_s, {}, u"Japan"_s, {} } } },
        { "a byte order mark on the first row", "\xEF\xBB\xBF猫\tねこ\n",
            { { u"猫"_s, u"ねこ"_s, {}, {}, {} } } },
        { "fields are trimmed, empty rows dropped", "  cat \t kyatto\n\t \t\t\t\n",
            { { u"cat"_s, u"kyatto"_s, {}, {}, {} } } },
        { "an invalid UTF-8 field is empty", "ok\t\xFF\xFEx\tn\n",
            { { u"ok"_s, {}, u"n"_s, {}, {} } } },
        { "a NUL byte inside a row is a blank", std::string("a\0b\tc\n", 6),
            { { u"a b"_s, u"c"_s, {}, {}, {} } } },
        { "a \";;\" line after a row is a row", "a\n;;b\tc\n",
            { { u"a"_s, {}, {}, {}, {} }, { u";;b"_s, u"c"_s, {}, {}, {} } } },
        { "a CR alone ends a line", "a\rb",
            { { u"a"_s, {}, {}, {}, {} }, { u"b"_s, {}, {}, {}, {} } } },
        { "a long line is read whole", longLine + "\tgloss\nnext\n",
            { { QString(3000, u'x'), u"gloss"_s, {}, {}, {} }, { u"next"_s, {}, {}, {}, {} } } },
        // Past the longest line a row can make, cut at a character, so that the field still
        // decodes.
        { "a line past the bound is cut between characters",
            std::string(UserDictModel::kMaxLineBytes - 1, 'y') + "日本\n",
            { { QString(UserDictModel::kMaxLineBytes - 1, u'y'), {}, {}, {}, {} } } },
        { "the line after a cut line is read from its start",
            std::string(UserDictModel::kMaxLineBytes + 5000, 'z') + "\nnext\n",
            { { QString(UserDictModel::kMaxLineBytes, u'z'), {}, {}, {}, {} },
                { u"next"_s, {}, {}, {}, {} } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(loadFile(c.bytes), static_cast<int>(c.rows.size()));
        EXPECT_EQ(rowsOf(model()), c.rows);
        EXPECT_FALSE(model().isDirty());
    }
}

// The load reads into a buffer that grows with the lines: a line that fills it is read again
// from its start, so each length around a doubling must come back whole, and so must the
// lines after it.
TEST_F(UserDictFixture, LinesOfEveryLengthAroundTheReadBuffersStepsLoadWhole)
{
    std::string bytes;
    std::vector<std::vector<QString>> rows;
    char letter = 'a';
    for (const int length : { 1, 4094, 4095, 4096, 4097, 8191, 8192, 8193, 100000, 2, 4096 }) {
        // A multi-byte character at the end meets each step in its middle as well.
        bytes += std::string(size_t(length), letter) + "語\tg\n";
        rows.push_back({ QString(length, QChar(letter)) + u"語"_s, u"g"_s, {}, {}, {} });
        ++letter;
    }
    EXPECT_EQ(loadFile(bytes), static_cast<int>(rows.size()));
    EXPECT_EQ(rowsOf(model()), rows);
    EXPECT_FALSE(model().isDirty());
}

TEST_F(UserDictFixture, SavedRowsLoadAgainAndSaveTheSameBytes)
{
    ASSERT_TRUE(model().insertObject({ u"日本"_s, u"にほん"_s, u"n"_s, u"Japan"_s, u"国"_s }, 0));
    ASSERT_TRUE(model().insertObject({ u"<new_word>"_s, u"ignored"_s, {}, {}, {} }, 1));
    ASSERT_TRUE(model().insertObject({ u"cat"_s, {}, {}, {}, u"pet"_s }, 2));
    // Separators inside a field would split the row in the file.
    ASSERT_TRUE(model().insertObject({ u"a\tb"_s, u"x\ny"_s, {}, u"c\r\nd"_s, {} }, 3));
    EXPECT_TRUE(model().isDirty());
    EXPECT_EQ(model().save(), 4);
    EXPECT_FALSE(model().isDirty());
    const std::string first = readFile(file());
    EXPECT_EQ(first,
        kUserDictHeader + "日本\tにほん\tn\tJapan\t国\n\ncat\t\t\t\tpet\na b\tx y\t\tc  d\t\n");

    UserDictModel reloaded;
    EXPECT_EQ(reloaded.load(), 3); // the placeholder's empty line is skipped
    EXPECT_EQ(rowsOf(reloaded),
        (std::vector<std::vector<QString>> {
            { u"日本"_s, u"にほん"_s, u"n"_s, u"Japan"_s, u"国"_s },
            { u"cat"_s, {}, {}, {}, u"pet"_s }, { u"a b"_s, u"x y"_s, {}, u"c  d"_s, {} } }));
    EXPECT_EQ(reloaded.save(), 3);
    EXPECT_EQ(reloaded.load(), 3);
    const std::string second = readFile(file());
    EXPECT_EQ(reloaded.save(), 3);
    EXPECT_EQ(readFile(file()), second);
    EXPECT_EQ(
        reloaded.UTF8Data().toStdString(), "\xEF\xBB\xBF" + second.substr(kUserDictHeader.size()));
}

// The limit is on adding rows, not on reading them: a file of more rows loads every one, with
// no limit message, and a save writes it back as it was.
TEST_F(UserDictFixture, AFileOfMoreRowsThanTheLimitLoadsAndSavesWhole)
{
    const int rows = UserDictModel::kMaxRows + 1500;
    const std::string bytes = savedFileOfRows(rows);
    ASSERT_EQ(loadFile(bytes), rows);
    EXPECT_EQ(rowsOf(model()).back(),
        (std::vector<QString> {
            u"w7500"_s, u"よみ7500"_s, u"n"_s, u"gloss 7500"_s, u"note 7500"_s }));
    EXPECT_FALSE(model().isDirty());

    // Every row is shown, in each order, and found.
    EXPECT_EQ(model().sortedItemAtRow(rows - 1), rows - 1);
    model().doSort(1, 0);
    EXPECT_EQ(model().sortedItemAtRow(0), 998); // "w999" is the greatest word
    std::vector<int> shown;
    for (int row = 0; row < rows; ++row)
        shown.push_back(model().sortedItemAtRow(row));
    std::sort(shown.begin(), shown.end());
    for (int index = 0; index < rows; ++index)
        ASSERT_EQ(shown[static_cast<size_t>(index)], index);
    EXPECT_EQ(model().sortedItemAtRow(model().sortedIndexOfRow(rows - 1)), rows - 1);
    EXPECT_EQ(model().findHeadword(u"w7123"_s), 7122);
    EXPECT_EQ(model().findWord(u"gloss 7499"_s, nullptr, SearchMode::WholeWord), 1);

    EXPECT_EQ(model().save(), rows);
    EXPECT_EQ(readFile(file()), bytes);
    EXPECT_EQ(
        model().UTF8Data().toStdString(), "\xEF\xBB\xBF" + bytes.substr(kUserDictHeader.size()));
    EXPECT_FALSE(std::filesystem::exists(mFolder.file("UserDict.utf8.bak")))
        << "nothing was dropped, so nothing is kept aside";
    settle(std::chrono::milliseconds(700));
    EXPECT_TRUE(mBridge->alerts.empty()) << mBridge->messages().join(u'\n').toStdString();
}

// Whatever a save writes reads back whole at the next start: a gloss far longer than a line
// of the old reader, and the comment after it.
TEST_F(UserDictFixture, ALongGlossAndItsCommentSurviveASaveAndLoad)
{
    const QString gloss = QString(u"長い説明、"_s).repeated(400); // 6000 bytes
    ASSERT_TRUE(model().insertObject({ u"語"_s, u"ご"_s, {}, gloss, u"comment"_s }, 0));
    ASSERT_EQ(model().save(), 1);
    UserDictModel reloaded;
    ASSERT_EQ(reloaded.load(), 1);
    EXPECT_EQ(rowsOf(reloaded),
        (std::vector<std::vector<QString>> { { u"語"_s, u"ご"_s, {}, gloss, u"comment"_s } }));
    EXPECT_EQ(reloaded.save(), 1);
    EXPECT_FALSE(std::filesystem::exists(mFolder.file("UserDict.utf8.bak")))
        << "nothing was dropped, so nothing is kept aside";
}

// A row whose line the file could not hold whole is refused where it comes in, and said.
TEST_F(UserDictFixture, ARowTooLongForALineOfTheFileIsRefusedAloud)
{
    ASSERT_TRUE(model().insertObject({ u"語"_s, {}, {}, u"short"_s, {} }, 0));
    // 語 is three bytes, and four TABs part the fields.
    const qsizetype room = UserDictModel::kMaxLineBytes - 3 - 4;
    const QString tooLong(room + 1, u'x');
    EXPECT_FALSE(model().editEntryAtRow(0, 4, tooLong));
    EXPECT_EQ(model().getEntryComponentAtIndex(0, 3), u"short"_s);
    EXPECT_FALSE(model().insertObject({ u"語"_s, {}, {}, tooLong, {} }, 1));
    EXPECT_EQ(model().count(), 1);
    ASSERT_EQ(mBridge->alerts.size(), 2u);
    EXPECT_TRUE(mBridge->messages()[0].contains(u"too long"_s));

    const QString longest(room, u'x');
    ASSERT_TRUE(model().editEntryAtRow(0, 4, longest));
    ASSERT_EQ(model().save(), 1);
    UserDictModel reloaded;
    ASSERT_EQ(reloaded.load(), 1);
    EXPECT_EQ(reloaded.getEntryComponentAtIndex(0, 3), longest);
}

// Only the lines before the first row are header lines; a word that begins with ";;" is saved
// so that it reads back as a row, also as the first row and through the exported bytes.
TEST_F(UserDictFixture, WordsBeginningWithTwoSemicolonsSurviveASaveAndLoad)
{
    const std::vector<std::vector<QString>> rows = {
        { u";;first"_s, u"a"_s, {}, {}, {} },
        { u"plain"_s, {}, {}, {}, {} },
        { u";;"_s, {}, {}, u";;gloss"_s, {} },
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::vector<QString>& row = rows[i];
        ASSERT_TRUE(
            model().insertObject({ row[0], row[1], row[2], row[3], row[4] }, static_cast<int>(i)));
    }
    ASSERT_EQ(model().save(), 3);
    UserDictModel reloaded;
    EXPECT_EQ(reloaded.load(), 3);
    EXPECT_EQ(rowsOf(reloaded), rows);
    EXPECT_EQ(reloaded.save(), 3);
    EXPECT_EQ(reloaded.load(), 3);
    EXPECT_EQ(rowsOf(reloaded), rows);

    loadFile(model().UTF8Data().toStdString());
    EXPECT_EQ(rowsOf(model()), rows);
}

TEST_F(UserDictFixture, WithoutAFileTheLegacyOneIsReadAndSavedAnew)
{
    EXPECT_EQ(model().load(), -43);
    EXPECT_EQ(model().count(), 0);

    writeFile(mFolder.file("UserDict"), "古い\tふるい\n");
    EXPECT_EQ(model().load(), 1);
    EXPECT_EQ(readFile(file()), kUserDictHeader + "古い\tふるい\t\t\t\n");
    EXPECT_EQ(readFile(mFolder.file("UserDict")), "古い\tふるい\n");
    EXPECT_FALSE(model().isDirty());

    // A path given to load becomes the model's file.
    const std::string other = mFolder.file("other.utf8").string();
    writeFile(other, "x\n");
    EXPECT_EQ(model().load(QString::fromStdString(other)), 1);
    EXPECT_EQ(model().pathToDict(), QString::fromStdString(other));
}

TEST_F(UserDictFixture, WithoutAFolderThereIsNoFile)
{
    const yomira::test::ScopedGlobal noFolder(gUserDictFolder, std::string());
    UserDictModel model;
    EXPECT_TRUE(model.pathToDict().isEmpty());
    EXPECT_EQ(model.load(), -43);
    model.addNewWord();
    EXPECT_EQ(model.save(), -3);
    EXPECT_TRUE(model.isDirty());
}

TEST_F(UserDictFixture, AFailedSaveKeepsTheFileAndTheChanges)
{
    ASSERT_EQ(loadFile("old\n"), 1);
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(model().addNewWord());

    // The disk fills while the file is written.
    int written = 0;
    withFileSizeLimit(200, [&] { written = model().save(); });

    EXPECT_EQ(written, -3);
    EXPECT_TRUE(model().isDirty());
    EXPECT_EQ(readFile(file()), "old\n");
    EXPECT_EQ(yomira::test::folderEntryNames(mFolder.path()),
        std::vector<std::string> { "UserDict.utf8" });
}

TEST_F(UserDictFixture, ASaveIntoAReadOnlyFolderKeepsTheFileAndTheChanges)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    ASSERT_EQ(loadFile("old\n"), 1);
    ASSERT_TRUE(model().addNewWord());
    QFile::setPermissions(
        QString::fromStdString(mFolder.path().string()), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(model().save(), -3);
    QFile::setPermissions(QString::fromStdString(mFolder.path().string()),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(model().isDirty());
    EXPECT_EQ(readFile(file()), "old\n");
}

TEST_F(UserDictFixture, ShouldCloseAsksOnlyForUnsavedRows)
{
    ASSERT_EQ(loadFile("old\n"), 1);
    EXPECT_TRUE(model().shouldClose());
    EXPECT_TRUE(mBridge->alerts.empty());

    struct Case {
        int answer;
        bool closes;
        bool saved;
    };
    for (const Case c : { Case { kAlertThirdButton, true, false },
             Case { kAlertSecondButton, false, false }, Case { kAlertFirstButton, true, true } }) {
        SCOPED_TRACE(c.answer);
        writeFile(file(), "old\n");
        ASSERT_TRUE(model().addNewWord());
        mBridge->answers = { c.answer };
        mBridge->alerts.clear();
        EXPECT_EQ(model().shouldClose(), c.closes);
        ASSERT_EQ(mBridge->alerts.size(), 1u);
        EXPECT_EQ(
            mBridge->alerts[0].message, u"User dictionary was modified. Do you want to save it?"_s);
        EXPECT_EQ(
            mBridge->alerts[0].buttons, (QStringList { u"Save"_s, u"Cancel"_s, u"Don't Save"_s }));
        EXPECT_EQ(model().isDirty(), !c.closes);
        EXPECT_EQ(readFile(file()) != "old\n", c.saved);
    }

    // "Save" that fails keeps the window open and the rows unsaved.
    const yomira::test::ScopedGlobal noFolder(gUserDictFolder, std::string());
    UserDictModel nowhere;
    nowhere.addNewWord();
    mBridge->answers = { kAlertFirstButton };
    mBridge->alerts.clear();
    EXPECT_FALSE(nowhere.shouldClose());
    EXPECT_TRUE(nowhere.isDirty());
    EXPECT_EQ(mBridge->alerts.size(), 2u);
}

// Deleting every row is a change: closing asks, and "Save" leaves a file without rows.
TEST_F(UserDictFixture, AnEmptiedListAsksAndSavesNoRows)
{
    ASSERT_EQ(loadFile("old\n"), 1);
    ASSERT_TRUE(model().deleteRow(0));
    ASSERT_EQ(model().count(), 0);
    mBridge->answers = { kAlertFirstButton };
    EXPECT_TRUE(model().shouldClose());
    EXPECT_EQ(mBridge->alerts.size(), 1u);
    EXPECT_FALSE(model().isDirty());
    EXPECT_EQ(readFile(file()), kUserDictHeader);
    EXPECT_EQ(model().load(), 0);
}

TEST_F(UserDictFixture, TextTheLoadDroppedIsKeptBesideTheFile)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        { "a field that is not UTF-8", "ok\t\xFF\n" },
        { "a sixth field", "1\t2\t3\t4\t5\t6\n" },
        { "a cut line", std::string(UserDictModel::kMaxLineBytes + 100, 'x') + "\n" },
        { "a NUL byte inside a row", std::string("a\0b\tc\n", 6) },
    };
    const QString backup = QString::fromStdString(mFolder.file("UserDict.utf8.bak").string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(mFolder.file("UserDict.utf8.bak"));
        mBridge->alerts.clear();
        ASSERT_GE(loadFile(c.bytes), 1);
        EXPECT_GE(model().save(), 1);
        EXPECT_EQ(readFile(mFolder.file("UserDict.utf8.bak")), c.bytes);
        // The user learns where the text the save left out went.
        ASSERT_EQ(mBridge->alerts.size(), 1u);
        EXPECT_TRUE(mBridge->alerts[0].message.endsWith(u"kept as "_s + backup + u'.'))
            << mBridge->alerts[0].message.toStdString();
        // Only the first save keeps the old file.
        std::filesystem::remove(mFolder.file("UserDict.utf8.bak"));
        EXPECT_GE(model().save(), 1);
        EXPECT_FALSE(std::filesystem::exists(mFolder.file("UserDict.utf8.bak")));
        EXPECT_EQ(mBridge->alerts.size(), 1u);
    }

    // A backup of an earlier load is not overwritten.
    writeFile(mFolder.file("UserDict.utf8.bak"), "earlier");
    ASSERT_EQ(loadFile("ok\t\xFF\n"), 1);
    EXPECT_EQ(model().save(), 1);
    EXPECT_EQ(readFile(mFolder.file("UserDict.utf8.bak")), "earlier");
    EXPECT_EQ(readFile(mFolder.file("UserDict.utf8.bak1")), "ok\t\xFF\n");

    // A file read whole makes no backup.
    ASSERT_EQ(loadFile("a\tb\r\n"), 1);
    EXPECT_EQ(model().save(), 1);
    EXPECT_FALSE(std::filesystem::exists(mFolder.file("UserDict.utf8.bak2")));
}
