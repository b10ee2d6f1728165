// The study lists read from files: which files become lists, how their lines show, marks and
// hiding on a small list, and the editing that only an editable list allows.

#include "JLPTListSupport.h"
#include "support/MessageCapture.h"
#include "support/QStringPrinters.h"

using namespace Qt::StringLiterals;
using namespace yomira::test;
namespace fs = std::filesystem;

namespace {

using JLPTListFiles = JLPTListFixture;

// List numbers start at 1 and the four levels take 1 to 4. Functions taking an index start at 0,
// so this same list has index 4 there.
constexpr int kFirstFileList = 5;

// The word and the text of the first entry of a list file holding the one line.
std::pair<QString, QString> firstEntryOf(CJLPTList& list, const std::string& name)
{
    // The index counts from 0 but selection takes a number from 1, hence the added 1 below. A
    // missing list or undecodable bytes give a placeholder text, so the caller's comparison fails
    // readably.
    for (int index = 0; index < list.ListCount(); ++index) {
        if (list.ListFileName(index) == name) {
            list.SelectList(index + 1);
            QByteArray word;
            QByteArray text;
            const auto encoding = static_cast<CFStringEncoding>(list.FormatEntry(word, text));
            return { createCFStringWithFallback(word.constData(), word.size(), encoding)
                         .value_or(u"?"_s),
                createCFStringWithFallback(text.constData(), text.size(), encoding)
                    .value_or(u"?"_s) };
        }
    }
    return { u"no list"_s, u"no list"_s };
}

TEST_F(JLPTListFiles, AListTxtBesideTheListFolderAndATextListAreListsFiveAndSix)
{
    // Six lists are expected: four levels, list.txt and animals.txt. The hidden file and the
    // subfolder must not be counted.
    fs::create_directories(dataFolder() / "list");
    // "Lesson_1" is a heading, so two entries remain of the three lines, which end in a bare CR.
    mData.write("list.txt", "Lesson_1\r猫,neko,ねこ,cat;kitty\r犬,inu,inu,dog\r");
    writeList("animals.txt", "鳥\tbird\n魚\tfish\n");
    writeList(".hidden.txt", "猿\tmonkey\n");
    fs::create_directories(dataFolder() / "list" / "sub");
    auto list = makeList();
    ASSERT_EQ(list->ListCount(), 6);
    EXPECT_EQ(list->ListPath(4), (dataFolder() / "list.txt").string());
    EXPECT_EQ(list->ListFileName(5), "animals.txt");
    // Index 6 is one past the last list: the name is then empty as an optional, the path an empty
    // string.
    EXPECT_EQ(list->ListFileName(6), std::nullopt);
    EXPECT_EQ(list->ListPath(6), "");
    EXPECT_EQ(list->ListFileName(0), "JLPT1.txt");

    list->SelectList(5);
    EXPECT_EQ(list->LineCount(), 2);
    EXPECT_EQ(shownWord(*list), u"ねこ"_s);
    list->SelectList(6);
    EXPECT_EQ(list->LineCount(), 2);
    EXPECT_EQ(list->ListEncoding(), CJLPTList::kUTF8);
    EXPECT_EQ(shownWord(*list), u"鳥"_s);
    list->Move(1);
    EXPECT_EQ(shownWord(*list), u"魚"_s);
}

// The user dictionary comes before the text lists, as number 5. Six rows are written, and the two
// lines starting with ";;" are not counted among them.
TEST_F(JLPTListFiles, TheUserDictionaryIsAListFromFiveRowsOnWithTheModelsRows)
{
    std::string rows = "\xEF\xBB\xBF;;user dictionary: utf8-encoded tab-delimited text.\n"
                       ";;word TAB transcription TAB speach_part TAB translation TAB comment "
                       "END_OF_LINE\n";
    for (const char* row : { "猫\tねこ\t\tcat\t", "犬\tいぬ\t\tdog\t", "鳥\tとり\t\tbird\t",
             "魚\tさかな\t\tfish\t", "馬\tうま\t\thorse\t", "牛\t\t\tcow\t" })
        rows += std::string(row) + "\n";
    writeFile(mUserDict.file("UserDict.utf8"), rows);
    writeList("animals.txt", "鳥\tbird\n");
    // The file has to be written before this point, since the count checked next comes from its
    // rows.
    const std::shared_ptr<UserDictModel> model = UserDictModel::sharedInstance();
    ASSERT_EQ(model->count(), 6);

    auto list = makeList();
    ASSERT_EQ(list->ListCount(), 6);
    EXPECT_EQ(list->ListFileName(4), "UserDict.utf8");
    list->SelectList(5);
    EXPECT_EQ(list->LineCount(), 6);
    QByteArray word;
    QByteArray text;
    EXPECT_EQ(list->FormatEntry(word, text), static_cast<int>(CJLPTList::kUTF8));
    // Expected values are taken from the model by index, so the test does not depend on the order
    // in which the model holds its rows.
    EXPECT_EQ(QString::fromUtf8(word), model->getEntryComponentAtIndex(0, 0));
    EXPECT_EQ(text, model->getLineAtIndex(0));
    // With readings as words; a row without one shows its word.
    defaultsSetIntegerForKey(1, u"jlpt:kana"_s);
    // The setting takes effect on the next formatting, without selecting the list again.
    list->FormatEntry(word, text);
    EXPECT_EQ(QString::fromUtf8(word), model->getEntryComponentAtIndex(0, 1));
    list->SetPosition(5);
    list->FormatEntry(word, text);
    EXPECT_EQ(QString::fromUtf8(word), model->getEntryComponentAtIndex(5, 0));
}

// In a "list" file the fields f0,f1,f2,f3 show as "f2 [f1: f0] f3", with f2 as the word. With f2
// empty the word is f1 and the text "f1: f0 f3"; with both empty nothing shows. Semicolons in the
// meaning become ", ". Other files show the whole line as text, and a TAB ends the word even when
// a blank comes earlier, as in "猫 cat" before "dog".
TEST_F(JLPTListFiles, ListAndTextLinesShowAsTheirFormatsSay)
{
    struct Case {
        std::string file;
        std::string line;
        QString word;
        QString text;
    };
    const Case cases[] = {
        // f0, f1, f2, f3 of a "list" file: f2 equal to f1 counts as empty.
        { "list.txt", "猫,neko,neko,cat;kitty", u"neko"_s, u"neko: 猫 cat, kitty"_s },
        { "list.txt", "猫,neko,ねこ,cat", u"ねこ"_s, u"ねこ [neko: 猫] cat"_s },
        { "List2.txt", "猫,,ねこ,cat", u"ねこ"_s, u"ねこ [猫] cat"_s },
        { "list.txt", "猫,,,cat", u""_s, u""_s },
        // Any other file: the word ends at a TAB, else an ideographic space, else a blank.
        { "words.txt", "猫cat", u"猫cat"_s, u"猫cat"_s },
        { "words.txt", "\t\t猫\tcat dog", u"猫"_s, u"\t\t猫\tcat dog"_s },
        { "words.txt", "猫　cat dog", u"猫"_s, u"猫　cat dog"_s },
        { "words.txt", "猫 cat\tdog", u"猫 cat"_s, u"猫 cat\tdog"_s },
    };
    for (const Case& c : cases) {
        // The file must exist before the list object is made, because the lists are collected
        // then, and it is removed so that the next case starts with an empty folder.
        const fs::path path = writeList(c.file, c.line + "\n");
        auto list = makeList();
        const auto [word, text] = firstEntryOf(*list, c.file);
        EXPECT_EQ(word, c.word) << c.line;
        EXPECT_EQ(text, c.text) << c.line;
        fs::remove(path);
    }
}

// The same list.txt line appears once in Shift-JIS and once in UTF-8, so only the bytes, not the
// name, can decide the encoding.
TEST_F(JLPTListFiles, AnEntryComesInTheEncodingItsFileWasWrittenIn)
{
    struct Case {
        std::string file;
        std::string bytes;
        QString word;
    };
    const Case cases[] = {
        { "words.txt", sjis("猫\tcat\r\n犬\tdog\r\n"), u"猫"_s },
        { "list.txt", sjis("猫,neko,ねこ,cat\r\n"), u"ねこ"_s },
        { "list.txt", "猫,neko,ねこ,cat\n", u"ねこ"_s },
    };
    for (const Case& c : cases) {
        const fs::path path = writeList(c.file, c.bytes);
        auto list = makeList();
        list->SelectList(kFirstFileList);
        QByteArray word;
        QByteArray text;
        const auto encoding = static_cast<CFStringEncoding>(list->FormatEntry(word, text));
        EXPECT_EQ(encoding, list->ListEncoding()) << c.file;
        // Read strictly: no second guess.
        EXPECT_EQ(createCFStringFromBytes(word.constData(), word.size(), encoding), c.word)
            << c.file;
        fs::remove(path);
    }
}

TEST_F(JLPTListFiles, HeadingsEmptyLinesAndLongLinesAreReadAsTheFormatSays)
{
    // The leading "a" has two uses: it mixes scripts, so the line is no heading, and it shifts the
    // three-byte characters so that none ends exactly at byte 4095.
    std::string kanji = "a";
    for (int n = 0; n < 2000; ++n)
        kanji += "猫";
    // "LESSON_2 動物" mixes two scripts and is still a heading because of how it begins; the others
    // are headings because they keep to one script. LF, CR LF and a bare CR all end lines here.
    writeList("words.txt",
        "LESSON_2 動物\n\nLesson one\n第一課\nУрок\n猫\tcat\r\n\r\n犬\tdog\r" + kanji + " cats\n");
    auto list = makeList();
    list->SelectList(kFirstFileList);
    ASSERT_EQ(list->LineCount(), 3);
    EXPECT_EQ(list->LineText(0), "猫\tcat");
    EXPECT_EQ(list->LineText(1), "犬\tdog");
    // Cut within 4095 bytes where a character ends.
    const QByteArray cut = list->LineText(2);
    // One byte and 1364 characters make 4093; one more character would end at 4096, past the
    // limit.
    EXPECT_EQ(cut.size(), 1 + 3 * 1364);
    EXPECT_TRUE(createCFStringFromBytes(cut.constData(), cut.size(), CJLPTList::kUTF8));
}

TEST_F(JLPTListFiles, AListWithoutEntriesIsEmptyAndNamedOnceInTheLog)
{
    struct Case {
        std::string name;
        std::string bytes;
    };
    const Case cases[] = {
        { "empty.txt", "" },
        { "headings.txt", "Lesson one\nLesson two\n" },
        { "tiny.txt", "a" },
    };
    for (const Case& c : cases) {
        const fs::path path = writeList(c.name, c.bytes);
        auto list = makeList();
        // Capturing starts after the lists are collected, so the single message expected below
        // comes from selecting or reading the empty list.
        MessageCapture log;
        list->SelectList(kFirstFileList);
        EXPECT_EQ(list->LineCount(), 0) << c.name;
        QByteArray word;
        QByteArray text;
        EXPECT_EQ(list->FormatEntry(word, text), 0) << c.name;
        EXPECT_EQ(list->CurrentPosition(), 0);
        ASSERT_EQ(log.lines().size(), 1) << c.name;
        EXPECT_TRUE(log.lines()[0].contains(QString::fromStdString(c.name))) << log.lines()[0].toStdString();
        fs::remove(path);
    }
    // A file gone since the lists were collected.
    const fs::path path = writeList("gone.txt", "猫\tcat\n");
    auto list = makeList();
    // The list stays in the table with its number and merely has no lines when selected.
    fs::remove(path);
    list->SelectList(kFirstFileList);
    EXPECT_EQ(list->LineCount(), 0);
}

// Five lines with the marks 1, 0, 0, 1, 0.
class JLPTListMarks : public JLPTListFixture {
protected:
    void SetUp() override
    {
        writeList("five.txt", "猫\tcat\n犬\tdog\n鳥\tbird\n魚\tfish\n馬\thorse\n");
        mList = makeList();
        mList->SelectList(kFirstFileList);
        // A fatal failure here keeps the test bodies from running on a list of the wrong size.
        ASSERT_EQ(mList->LineCount(), 5);
        mark({ 1, 0, 0, 1, 0 });
    }
    void mark(const std::vector<int>& marks)
    {
        // Hiding is switched off and stays off, so a test that wants learned entries hidden must
        // turn that on after calling this.
        mList->SetHideLearned(false);
        for (size_t line = 0; line < marks.size(); ++line) {
            mList->SetPosition(static_cast<int64_t>(line));
            mList->MarkCurrentLearned(marks[line] != 0);
        }
    }
    std::unique_ptr<CJLPTList> mList;
};

TEST_F(JLPTListMarks, CountsAndHiddenWalksFollowTheMarks)
{
    int64_t total = 0;
    EXPECT_EQ(mList->CountUnlearned(3, &total), 2);
    EXPECT_EQ(total, 3);
    EXPECT_EQ(mList->CountUnlearned(5, &total), 0) << "a line outside the list";
    EXPECT_EQ(total, 3);

    struct Case {
        int64_t from;
        int64_t step;
        int64_t to;
    };
    const Case hidden[] = {
        { 0, 0, 1 }, // a learned entry moves on
        { 2, 0, 2 }, // a visible one stays
        { 2, 1, 4 },
        { 4, 1, 1 }, // wraps to 0, learned
        { 1, -1, 4 }, // back past 0 to the last line
        { 3, 0, 4 },
    };
    mList->SetHideLearned(true);
    for (const Case& c : hidden) {
        mList->SetPosition(c.from);
        EXPECT_EQ(mList->Move(c.step), c.to) << c.from << " by " << c.step;
    }
    mList->SetHideLearned(false);
    mList->SetPosition(0);
    EXPECT_EQ(mList->Move(1), 1);
    EXPECT_EQ(mList->Move(0), 1) << "nothing hidden: learned entries show";
}

// With nothing visible, skipping needs a bound or it would never end: it is the line count plus
// one, here 6 steps, and the walk then rests on a learned entry.
TEST_F(JLPTListMarks, WithEveryLineLearnedTheWalkStopsAfterOneRoundAndAStep)
{
    mark({ 1, 1, 1, 1, 1 });
    mList->SetHideLearned(true);
    struct Case {
        int64_t from;
        int64_t step;
        int64_t to;
    };
    // Six steps each: 2 + 6 wraps to 3; 0 then five steps of 1 back to 2; six back to 1.
    const Case cases[] = { { 2, 1, 3 }, { 2, 0, 2 }, { 2, -1, 1 } };
    for (const Case& c : cases) {
        mList->SetPosition(c.from);
        EXPECT_EQ(mList->Move(c.step), c.to) << c.from << " by " << c.step;
        EXPECT_TRUE(mList->LearnedMark(mList->CurrentWord()));
    }
}

TEST_F(JLPTListMarks, MarksOfAFileListAreStoredUnderItsFileName)
{
    // Leaving a list is what stores its marks, so the defaults can be read only after another one
    // is selected.
    mList->SelectList(4);
    // One byte per line. The size is given explicitly because the bytes include zeros, at which a
    // plain C string would end.
    EXPECT_EQ(defaultsObjectForKey(u"jlpt:learned:five.txt"_s).toByteArray(),
        QByteArray("\1\0\0\1\0", 5));
    EXPECT_TRUE(defaultsBoolForKey(u"jlpt:hideLearned"_s) == false);
    mList->SelectList(kFirstFileList);
    EXPECT_TRUE(mList->LearnedMark(3));
    EXPECT_FALSE(mList->LearnedMark(2));
}

TEST_F(JLPTListFiles, NothingIsWrittenUnlessTheListIsEditableAndThenAtomically)
{
    const fs::path path = writeList("words.txt", "Lesson one\n猫\tcat\n犬\tdog\n");
    auto list = makeList();
    list->SelectList(kFirstFileList);
    list->CurrentPosition();
    list->InsertNewLine();
    list->DeleteLine(1);
    list->WriteList();
    EXPECT_EQ(list->LineCount(), 2);
    EXPECT_EQ(readFile(path), "Lesson one\n猫\tcat\n犬\tdog\n");

    list->SetEditable(true);
    list->InsertNewLine(0);
    EXPECT_EQ(list->LineCount(), 3);
    EXPECT_EQ(list->LineText(1), "new word here\t?");
    list->DeleteLine(2);
    // After a deletion no line is current until a position is set again.
    EXPECT_EQ(list->CurrentLine(), -1);
    list->InsertNewLine(7); // outside the list
    EXPECT_EQ(list->LineCount(), 2);
    list->WriteList();
    // Saving writes only the entries, each ended by a CR, so the heading and the LF line ends of
    // the original file are gone.
    EXPECT_EQ(readFile(path), "猫\tcat\rnew word here\t?\r");
    // Nothing but the list is left in its folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()),
        1);

    // The levels are never edited.
    list->SelectList(4);
    const int16_t count = list->LineCount();
    list->InsertNewLine(0);
    EXPECT_EQ(list->LineCount(), count);
}

TEST_F(JLPTListFiles, TheWordListJoinsTheListsAndIsReadAgainWhileOnShow)
{
    auto list = makeList();
    EXPECT_EQ(list->WordListPath(), (dataFolder() / "list" / "wordList.txt").string());
    EXPECT_TRUE(fs::is_directory(dataFolder() / "list"));
    const int before = list->ListCount();
    writeFile(list->WordListPath(), "猫 cat\n");
    // The first call adds the file to the table, and a repeated call finds it there and adds
    // nothing.
    list->AddOrSelectList();
    ASSERT_EQ(list->ListCount(), before + 1);
    list->AddOrSelectList();
    EXPECT_EQ(list->ListCount(), before + 1) << "listed once";

    // The count doubles as the number of the last list, which is where the word list was added.
    list->SelectList(list->ListCount());
    EXPECT_EQ(list->LineCount(), 1);
    writeFile(list->WordListPath(), "猫 cat\n犬 dog\n");
    // The list is already on show, so its new second line must appear without another selection.
    list->AddOrSelectList();
    EXPECT_EQ(list->LineCount(), 2);
}

TEST_F(JLPTListFiles, TheTableHoldsFifteenListsAtMost)
{
    // Two-digit names keep alphabetical and numeric order the same. Four levels leave room for 11
    // files, w10 to w20, so the last index, 14, is w20.
    for (int n = 0; n < 20; ++n)
        writeList("w" + std::to_string(10 + n) + ".txt", "猫\tcat\n");
    auto list = makeList();
    EXPECT_EQ(list->ListCount(), CJLPTList::kMaxLists);
    EXPECT_EQ(list->ListFileName(14), "w20.txt");
    writeFile(list->WordListPath(), "猫 cat\n");
    // A full table refuses the word list as well, rather than dropping another list for it.
    list->AddOrSelectList();
    EXPECT_EQ(list->ListCount(), CJLPTList::kMaxLists);
}

// Digits, blanks and punctuation belong to no script, so a line of them, or an empty one, passes.
// An entry such as "猫 cat" fails because it joins two scripts, which is what sets words apart from
// headings.
TEST(JLPTListScripts, ALineOfOneScriptIsAHeading)
{
    struct Case {
        const char* line;
        bool single;
    };
    const Case cases[] = {
        { "Lesson one", true },
        { "第一課", true },
        { "Урок первый", true },
        { "Dvořák", true },
        { "猫 cat", false },
        { "猫\tкошка", false },
        { "ž", false }, // an extended letter only after plain ones
        { "12 ,.;", true },
        { "", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSingleScriptText(c.line, static_cast<int64_t>(std::strlen(c.line)),
                      CJLPTList::kUTF8),
            c.single)
            << c.line;
}

} // namespace
