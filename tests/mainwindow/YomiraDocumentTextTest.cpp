// What the main window saves by page, the transliteration of a selection and lines sent to the
// word list.

#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "RecordedWordListSteps.h"
#include "browser/BrowserProfile.h"
#include "browser/SearchField.h"
#include "dictset/FakeUiBridge.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "documents/ExtTextView.h"
#include "documents/MyTextView.h"
#include "gui/core/GuiTestSupport.h"
#include "mainwindow/FocusedTransliteration.h"
#include "mainwindow/YomiraDocument.h"
#include "study/WordListTestSupport.h"
#include "study/gui/WordList.h"
#include "support/EngineTestSupport.h"
#include "support/QStringPrinters.h"
#include "util/files/DataFolder.h"

using namespace Qt::StringLiterals;
using namespace yomira::test;
namespace fs = std::filesystem;

namespace {

// The window as it looks, kept in $YOMIRA_GRAB_DIR when that names a folder.
void keepLook(QWidget& window, const char* name)
{
    if (const QString folder = qEnvironmentVariable("YOMIRA_GRAB_DIR"); !folder.isEmpty())
        window.grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
}

class YomiraDocumentTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { useOffTheRecordBrowserProfile(); }
    void SetUp() override
    {
        main.makeWindowControllers();
        main.showWindows();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.window()));
    }
    void TearDown() override { main.close(); }

    std::optional<bool> validate(const char* action)
    {
        QAction item;
        item.setObjectName(QString::fromLatin1(action));
        return main.validateUserInterfaceItem(&item);
    }

    // The view shows the text, all of it selected, and has the window's focus.
    static void selectAllIn(QTextEdit& view, const QString& text)
    {
        view.setPlainText(text);
        view.selectAll();
        view.setFocus();
    }

    QString status() const { return main.browserPane().statusField()->text(); }

    PrivateSettings mSettings;
    // What the window's word-list page was asked.
    RecordedWordListSteps wordListSteps;
    YomiraDocument main { wordListSteps.collaborators() };
};

TEST_F(YomiraDocumentTextTest, SaveAndSaveAsFollowWhatThePageShowsAndHolds)
{
    main.wordTextView()->setPlainText(u"猫 cat"_s);
    main.textEditorPage().textView()->setPlainText(u"text"_s);
    struct Case {
        int page;
        std::optional<bool> save, saveAs;
    };
    using Y = YomiraDocument;
    const Case cases[] = {
        { Y::kKanjiPage, false, false },
        // The article is saved as a new file only.
        { Y::kWordPage, false, true },
        { Y::kTextPage, true, true },
        { Y::kWordListPage, false, false },
        { Y::kDictionariesPage, false, false },
        { Y::kViewerPage, false, false },
    };
    for (const Case& c : cases) {
        main.setPage(c.page);
        EXPECT_EQ(validate("saveDocument"), c.save) << "page " << c.page;
        EXPECT_EQ(validate("saveDocumentAs"), c.saveAs) << "page " << c.page;
        // Nor do the pages without anything to save print.
        if (c.saveAs == false) {
            EXPECT_FALSE(main.print(false)) << "page " << c.page;
        }
    }

    // With the word-search page showing the dictionary viewer, Save As is disabled.
    main.setPage(Y::kWordPage);
    main.dictViewerPage().showDictViewer();
    EXPECT_EQ(validate("saveDocumentAs"), false);

    // An empty article or editor has nothing to save.
    main.wordTextView()->clear();
    main.textEditorPage().textView()->clear();
    main.setPage(Y::kWordPage);
    EXPECT_EQ(validate("saveDocumentAs"), false);
    main.setPage(Y::kTextPage);
    EXPECT_EQ(validate("saveDocumentAs"), false);
}

TEST_F(YomiraDocumentTextTest, EachPageSavesWhatItShowsAndOnlyTheTextPageKeepsTheFile)
{
    main.wordTextView()->setPlainText(u"猫 cat"_s);
    main.textEditorPage().textView()->setPlainText(u"my notes"_s);
    const struct {
        int page;
        std::optional<QByteArray> utf8;
    } pages[] = {
        { YomiraDocument::kKanjiPage, std::nullopt },
        { YomiraDocument::kWordPage, u"猫 cat"_s.toUtf8() },
        { YomiraDocument::kTextPage, "my notes" },
        { YomiraDocument::kWordListPage, std::nullopt },
        { YomiraDocument::kDictionariesPage, std::nullopt },
        { YomiraDocument::kViewerPage, std::nullopt },
    };
    for (const auto& shown : pages) {
        main.setPage(shown.page);
        EXPECT_EQ(main.dataOfType(DocumentTypes::kUtf8), shown.utf8) << "page " << shown.page;
    }
    main.setPage(YomiraDocument::kWordPage);
    EXPECT_TRUE(main.dataOfType(DocumentTypes::kRtf).has_value());

    const TempDir folder;
    const QString article = QString::fromStdString(folder.file("article.txt").string());
    const QString notes = QString::fromStdString(folder.file("notes.txt").string());
    main.saveToFile(article, DocumentTypes::kUtf8, Document::SaveOperation::SaveAs);
    EXPECT_EQ(readFile(folder.file("article.txt")), "猫 cat");
    // The article's copy is no file of the window: the text page's Save would write over it.
    EXPECT_EQ(main.filePath(), QString());

    main.setPage(YomiraDocument::kTextPage);
    main.saveToFile(notes, DocumentTypes::kUtf8, Document::SaveOperation::SaveAs);
    EXPECT_EQ(readFile(folder.file("notes.txt")), "my notes");
    EXPECT_EQ(main.fileURL(), QUrl::fromLocalFile(notes));
    main.setPage(YomiraDocument::kWordPage);
    EXPECT_EQ(main.fileURL(), QUrl()) << "no other page saves into the text's file";
    EXPECT_EQ(main.filePath(), notes);
}

// Text the chosen encoding cannot hold is written in UTF-8 only when the user agrees, on the
// text page (the window's own file) and the word page (a copy) alike: Cancel writes nothing and
// keeps the encoding the user chose.
TEST_F(YomiraDocumentTextTest, TextTheEncodingCannotHoldIsWrittenInUtf8OnlyWhenTheUserAgrees)
{
    const auto bridge = std::make_shared<FakeUiBridge>();
    const UiBridge::Installed installed(bridge);
    const QString text = u"猫 😺 ї"_s;
    main.textEditorPage().textView()->setPlainText(text);
    main.wordTextView()->setPlainText(text);
    const TempDir folder;
    for (const int page : { YomiraDocument::kTextPage, YomiraDocument::kWordPage }) {
        SCOPED_TRACE(page);
        main.setPage(page);
        const std::string name = "page" + std::to_string(page) + ".txt";
        const QString path = QString::fromStdString(folder.file(name).string());
        main.setWriteEncoding(Encoding::ShiftJIS);
        bridge->answers = { kAlertSecondButton }; // Cancel
        main.saveToFile(path, DocumentTypes::kUtf8, Document::SaveOperation::SaveAs);
        ASSERT_EQ(bridge->messages().size(), 1);
        EXPECT_TRUE(bridge->messages()[0].contains(u"cannot hold: 😺 ї"_s))
            << bridge->messages()[0].toStdString();
        EXPECT_FALSE(fs::exists(folder.file(name)));
        EXPECT_EQ(main.writeEncoding(), Encoding::ShiftJIS);

        bridge->answers = { kAlertFirstButton }; // Save in UTF-8
        main.saveToFile(path, DocumentTypes::kUtf8, Document::SaveOperation::SaveAs);
        EXPECT_EQ(readFile(folder.file(name)), text.toStdString());
        EXPECT_EQ(main.writeEncoding(), Encoding::UTF8);
        bridge->alerts.clear();
    }
}

// The window's edited mark is the text's: closing while another page shows asks about the
// text by its name, and Save writes the text, not what that page shows.
TEST_F(YomiraDocumentTextTest, ClosingAsksAboutTheTextWhateverPageShows)
{
    const auto bridge = std::make_shared<FakeUiBridge>();
    const UiBridge::Installed installed(bridge);
    MyTextView& editor = *main.textEditorPage().textView();
    main.setPage(YomiraDocument::kTextPage);
    QTest::keyClicks(&editor, u"memo"_s);
    ASSERT_TRUE(main.isDocumentEdited());

    main.setPage(YomiraDocument::kUserDictPage);
    bridge->answers = { kAlertSecondButton }; // Cancel
    EXPECT_FALSE(main.window()->close());
    ASSERT_EQ(bridge->messages().size(), 1);
    EXPECT_TRUE(bridge->messages()[0].contains(u"\"Untitled\""))
        << bridge->messages()[0].toStdString();
    EXPECT_EQ(main.page(), YomiraDocument::kUserDictPage);
    EXPECT_TRUE(main.isDocumentEdited());

    const TempDir folder;
    const QString notes = QString::fromStdString(folder.file("notes.txt").string());
    main.setPage(YomiraDocument::kTextPage);
    main.saveToFile(notes, DocumentTypes::kUtf8, Document::SaveOperation::SaveAs);
    editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor, u" more"_s);
    main.setPage(YomiraDocument::kWordPage);
    bridge->answers = { kAlertFirstButton }; // Save
    EXPECT_TRUE(main.window()->close());
    ASSERT_EQ(bridge->messages().size(), 2);
    EXPECT_TRUE(bridge->messages()[1].contains(u"\"notes.txt\""))
        << bridge->messages()[1].toStdString();
    EXPECT_EQ(readFile(folder.file("notes.txt")), "memo more");
    EXPECT_FALSE(main.isDocumentEdited());
}

// The read-only views of the other pages show what the program made: an article shown after
// the text was typed leaves the text's edited mark, or quitting would drop the text unasked.
TEST_F(YomiraDocumentTextTest, AnArticleShownAfterTypingKeepsTheTextEdited)
{
    main.setPage(YomiraDocument::kTextPage);
    QTest::keyClicks(main.textEditorPage().textView(), u"memo"_s);
    main.setPage(YomiraDocument::kWordPage);
    const QTextDocument article(u"猫 [ねこ] /cat/"_s);
    main.wordSearchPage().articleView()->setAttributedString(article);
    EXPECT_TRUE(main.isDocumentEdited());
}

TEST_F(YomiraDocumentTextTest, ASelectionIsTransliteratedInPlaceWhenItIsKanaOrLatin)
{
    main.setPage(YomiraDocument::kWordPage);
    auto* article = main.wordTextView();
    MyTextView* editor = main.textEditorPage().textView();
    const QString hundred(100, u'a');
    struct Case {
        const char* what;
        QTextEdit* view;
        QString selected;
        QString after; // null: left alone
    };
    const Case cases[] = {
        { "Latin letters give hiragana", article, u"toukyou"_s, u"とうきょう"_s },
        { "upper case is lowered first", article, u"Neko"_s, u"ねこ"_s },
        { "kana give romaji", editor, u"とうきょう"_s, u"toukyou"_s },
        { "katakana too", editor, u"ネコ"_s, u"neko"_s },
        { "99 characters are converted", article, QString(99, u'a'), QString(99, u'あ') },
        { "100 characters are left alone", article, hundred, QString() },
        { "neither kana nor Latin", editor, u"123 abc"_s, QString() },
        { "Cyrillic", editor, u"кошка"_s, QString() },
        { "only blanks", editor, u"   "_s, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main.setPage(c.view == editor ? YomiraDocument::kTextPage : YomiraDocument::kWordPage);
        const bool readOnly = c.view->isReadOnly();
        selectAllIn(*c.view, c.selected);
        ASSERT_EQ(main.window()->focusWidget(), c.view);
        transliterateFocusedSelection(main.window());
        const QString expected = c.after.isNull() ? c.selected : c.after;
        EXPECT_EQ(c.view->toPlainText(), expected);
        if (!c.after.isNull()) {
            EXPECT_EQ(c.view->textCursor().selectedText(), expected) << "the result is selected";
        }
        EXPECT_EQ(c.view->isReadOnly(), readOnly);
    }

    // Only the selection is replaced.
    main.setPage(YomiraDocument::kTextPage);
    editor->setPlainText(u"I said neko."_s);
    QTextCursor word(editor->document());
    word.setPosition(7);
    word.setPosition(11, QTextCursor::KeepAnchor);
    editor->setTextCursor(word);
    editor->setFocus();
    transliterateFocusedSelection(main.window());
    EXPECT_EQ(editor->toPlainText(), u"I said ねこ."_s);
    keepLook(*main.window(), "main-text-transliterated.png");

    // The search field's selection is transliterated too, and stays selected.
    main.setPage(YomiraDocument::kWordPage);
    main.wordSearchPage().searchField()->setText(u"neko"_s);
    main.wordSearchPage().searchField()->selectAll();
    main.wordSearchPage().searchField()->setFocus();
    EXPECT_EQ(transliteratedSelection(main.window()), u"ねこ"_s);
    transliterateFocusedSelection(main.window());
    EXPECT_EQ(main.wordSearchPage().searchField()->text(), u"ねこ"_s);
    EXPECT_EQ(main.wordSearchPage().searchField()->selectedText(), u"ねこ"_s);
}

TEST_F(YomiraDocumentTextTest, TheMenuItemNamesTheTransliterationItWouldInsert)
{
    main.setPage(YomiraDocument::kWordPage);
    ExtTextView* article = main.wordTextView();
    QAction item(u"Romaji To Hiragana"_s);
    selectAllIn(*article, u"toukyou"_s);
    EXPECT_TRUE(validateTransliteration(item, main.window()));
    EXPECT_EQ(item.text(), u"Convert To: とうきょう"_s);

    selectAllIn(*article, QString(100, u'a'));
    EXPECT_FALSE(validateTransliteration(item, main.window()));
    EXPECT_EQ(item.text(), u"Romaji <=> Hiragana"_s);

    article->setPlainText(u"toukyou"_s); // no selection
    EXPECT_FALSE(validateTransliteration(item, main.window()));
}

class WordListLines : public YomiraDocumentTextTest {
protected:
    // The word-list files the JLPT page was told of.
    QStringList shownLists() const
    {
        QStringList paths;
        for (const QString& call : wordListSteps.calls) {
            if (call.startsWith(u"list "_s))
                paths << call.mid(5);
        }
        return paths;
    }

    const TempDir folder;
    const ScopedGlobal<std::string> data { gDataFolder, folder.path().string() + "/" };
    const fs::path list = folder.path() / "list" / "wordList.txt";
};

TEST_F(WordListLines, ALineJoinsTheListOnItsOwnLineAndTheJlptPageShowsIt)
{
    EXPECT_TRUE(main.stringToWordList(u" \t猫\n"_s));
    EXPECT_EQ(readFile(list), "猫\n") << "the line and its line end";
    EXPECT_EQ(status(), u"Line is successfully added to wordList <猫>"_s);
    keepLook(*main.window(), "main-word-list-line-added.png");
    EXPECT_TRUE(main.stringToWordList(u"犬"_s));
    EXPECT_EQ(readFile(list), "猫\n犬\n") << "each line ends in LF, as the word-list editor reads";
    const QString path = QString::fromStdString(list.string());
    EXPECT_EQ(shownLists(), QStringList({ path, path }));

    // Nothing to add: no change, no message.
    main.browserPane().setStatus(QString());
    EXPECT_FALSE(main.stringToWordList(u" \r\n"_s));
    EXPECT_EQ(readFile(list), "猫\n犬\n");
    EXPECT_EQ(status(), QString());
    EXPECT_EQ(shownLists().size(), 2);
}

// The Word List window showing the list takes each line added, edited or not, so that its Save
// writes the lines with the edits instead of over them.
TEST_F(WordListLines, AWordListWindowShowingTheListTakesTheLineAndItsSaveKeepsIt)
{
    ASSERT_TRUE(main.stringToWordList(u"猫\tcat"_s));
    WordList window;
    ASSERT_EQ(
        window.loadFile(QString::fromStdString(list.string()), Encoding::DetectAutomatically), 1);
    ASSERT_TRUE(main.stringToWordList(u"犬\tdog"_s));
    EXPECT_EQ(window.model().rowCount(), 2);
    EXPECT_FALSE(window.model().isDirty()) << "the window shows the file as it is";

    window.deleteRow(0);
    ASSERT_TRUE(main.stringToWordList(u"鳥 bird"_s));
    EXPECT_TRUE(window.model().isDirty());
    EXPECT_EQ(cellsOf(window.model().wordArray()),
        (std::vector<QStringList> { { u"犬"_s, u"dog"_s }, { u"鳥"_s, u"bird"_s } }));
    ASSERT_TRUE(window.saveDocument());
    EXPECT_EQ(readFile(list), "犬\tdog\n鳥\tbird\n");
}

// A list kept in Shift-JIS stays so: a line its encoding cannot hold is refused and said so.
TEST_F(WordListLines, AShiftJisListTakesLinesInShiftJisAndRefusesOthers)
{
    fs::create_directories(list.parent_path());
    writeFile(list, sjis("犬\tdog\r\n"));
    EXPECT_TRUE(main.stringToWordList(u"猫\tcat"_s));
    EXPECT_EQ(readFile(list), sjis("犬\tdog\r\n猫\tcat\r\n"));
    EXPECT_FALSE(main.stringToWordList(u"새\tbird"_s));
    EXPECT_EQ(readFile(list), sjis("犬\tdog\r\n猫\tcat\r\n"));
    EXPECT_EQ(status(), u"The word list's encoding cannot hold the line, so it was not added."_s);
    EXPECT_EQ(shownLists().size(), 1);
}

TEST_F(WordListLines, AListThatCannotBeWrittenIsReported)
{
    // The word list's folder is a file (in place of the one the word-list page made).
    fs::remove_all(folder.file("list"));
    writeFile(folder.file("list"), "x");
    EXPECT_FALSE(main.stringToWordList(u"猫"_s));
    EXPECT_EQ(status(), u"The line could not be added to the word list."_s);
    EXPECT_EQ(readFile(folder.file("list")), "x");
    EXPECT_TRUE(shownLists().isEmpty());
}

TEST_F(WordListLines, AListInAReadOnlyFolderKeepsItsContent)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    fs::create_directories(list.parent_path());
    writeFile(list, "猫");
    fs::permissions(list.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(main.stringToWordList(u"犬"_s));
    fs::permissions(list.parent_path(), fs::perms::owner_all);
    EXPECT_EQ(status(), u"The line could not be added to the word list."_s);
    EXPECT_EQ(readFile(list), "猫");
    EXPECT_TRUE(shownLists().isEmpty());
}

} // namespace
