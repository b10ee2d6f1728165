/*
 * Drives a result view through real mouse, key and drop events or direct calls, and checks its
 * text, its selection, the window's modified mark and what it asks of the main window. Most tests
 * build a ViewFixture, which ties a shown view to a fake main window, act at a character's
 * position, and compare the fake's call log. Display switches live in globals and in defaults, so
 * tests set the globals they depend on through ScopedGlobal before acting. Linked files are tested
 * in a temporary folder, and copying and dragging through the mime data the view makes.
 */
#include "documents/MyTextView.h"

#include <QDropEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "DocumentsTestSupport.h"
#include "FakeMainWindowDocument.h"
#include "dictset/FakeDict.h"
#include "engine/prefs/EngineDisplayGlobals.h"
#include "engine/prefs/EngineGlobals.h"
#include "engine/prefs/PreferenceGlobals.h"
#include "gui/core/AttributedTextDocument.h"
#include "support/PlainTextCases.h"
#include "util/process/Defaults.h"
#include "widgets/TabDrop.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;

namespace {

// The arrow of a linked file whose text is not shown; the view turns it into U+25BC while the text
// is open.
const QChar kClosedArrow = QChar(0x25B6);
const QChar kOpenArrow = QChar(0x25BC);

// A shown view of the text with a fake main window attached.
struct ViewFixture {
    explicit ViewFixture(const QString& text = {})
    {
        view.attachDocument(&main);
        // Qt shows the modified mark in place of [*], and warns when setWindowModified(true) meets
        // a title without it.
        view.setWindowTitle(u"Result[*]"_s);
        view.resize(480, 200);
        view.setPlainText(text);
        // Clicks and caret rectangles need a view that is laid out, so it is shown before a test
        // uses pointOf.
        view.show();
    }
    // Where a click lands on the character.
    QPoint pointOf(int index)
    {
        // Takes the caret rectangles before and after the character and returns the point midway
        // between them, in viewport coordinates. Both positions must lie on the same visual line,
        // or the midpoint falls on some other character.
        QTextCursor cursor(view.document());
        cursor.setPosition(index);
        const QRect left = view.cursorRect(cursor);
        cursor.setPosition(index + 1);
        const QRect right = view.cursorRect(cursor);
        return { (left.left() + right.left()) / 2, left.center().y() };
    }
    // The anchor goes to start and the caret to end; equal values give a bare caret without a
    // selection.
    void select(int start, int end)
    {
        QTextCursor cursor(view.document());
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        view.setTextCursor(cursor);
    }
    QString selection() const { return view.textCursor().selectedText(); }

    // Members are built in this order and destroyed in reverse: the environment is ready before
    // the view exists, and main outlives the view that holds a pointer to it.
    TextViewTestEnvironment environment;
    FakeMainWindowDocument main;
    MyTextView view;
};

// Titles (separators as "-") and represented objects of a menu.
QStringList menuTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts.append(action->isSeparator() ? u"-"_s : action->text());
    return texts;
}

// Gives the first action with exactly this title, or null. The action belongs to the menu, so it
// must not be used after the menu is gone.
QAction* actionTitled(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

// A read-only view leaves the window's mark as it was: the window's editable view set it.
TEST(MyTextView, SettersKeepTheEditableStateAndMarkTheWindowOnlyWhenEditable)
{
    for (const bool readOnly : { true, false }) {
        ViewFixture fixture;
        MyTextView& view = fixture.view;
        view.setReadOnly(readOnly);
        // The mark starts out set for the read-only view and clear for the editable one. Both must
        // end up set after the text is replaced: the first because the view left it alone, the
        // second because the view set it.
        view.setWindowModified(readOnly); // set by another view of the window, or not yet
        QTextDocument text(u"新しい本文"_s);
        EXPECT_TRUE(view.setAttributedString(text));
        EXPECT_EQ(view.toPlainText(), u"新しい本文"_s);
        EXPECT_EQ(view.isReadOnly(), readOnly);
        EXPECT_TRUE(view.isWindowModified()) << "read-only " << readOnly;

        view.setWindowModified(false);
        // Null is refused with false, and neither the text nor the mark changes.
        EXPECT_FALSE(view.appendAttributedString(nullptr));
        EXPECT_FALSE(view.isWindowModified());
        EXPECT_EQ(view.toPlainText(), u"新しい本文"_s);
        QTextDocument more(u"。"_s);
        EXPECT_TRUE(view.appendAttributedString(&more));
        EXPECT_EQ(view.toPlainText(), u"新しい本文。"_s);
        // Now both views start from a clear mark, so only the editable one may have set it.
        EXPECT_EQ(view.isWindowModified(), !readOnly);
    }
}

TEST(MyTextView, OnlyKeysThatChangeTheTextMarkTheWindowEdited)
{
    // Each row is one key press on a view with two characters selected, and whether it must mark
    // the window.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool edits;
    } cases[] = {
        { Qt::Key_Left, Qt::NoModifier, false }, { Qt::Key_Right, Qt::ShiftModifier, false },
        { Qt::Key_Down, Qt::NoModifier, false }, { Qt::Key_Home, Qt::NoModifier, false },
        { Qt::Key_End, Qt::ControlModifier, false }, { Qt::Key_PageDown, Qt::NoModifier, false },
        { Qt::Key_A, Qt::ControlModifier, false }, // select all
        { Qt::Key_C, Qt::ControlModifier, false }, // copy
        { Qt::Key_Shift, Qt::ShiftModifier, false }, { Qt::Key_A, Qt::NoModifier, true },
        { Qt::Key_Backspace, Qt::NoModifier, true }, { Qt::Key_Delete, Qt::NoModifier, true },
        { Qt::Key_Return, Qt::NoModifier, true },
        { Qt::Key_X, Qt::ControlModifier, true }, // cut of the selection below
    };
    for (const auto& [key, modifiers, edits] : cases) {
        // A new view for each key, so that neither text nor mark carries over from the row before.
        ViewFixture fixture(u"日本語の文 text"_s);
        // Selects 語の, which gives Backspace, Delete and cut something to remove and copy something
        // to take.
        fixture.select(2, 4);
        fixture.view.setWindowModified(false);
        QTest::keyClick(&fixture.view, key, modifiers);
        EXPECT_EQ(fixture.view.isWindowModified(), edits)
            << QKeySequence(key | modifiers).toString().toStdString();
    }
    // A read-only view takes no edit at all.
    ViewFixture fixture(u"読むだけ"_s);
    fixture.view.setReadOnly(true);
    fixture.view.setWindowModified(false);
    QTest::keyClick(&fixture.view, Qt::Key_A);
    EXPECT_FALSE(fixture.view.isWindowModified());
}

TEST(MyTextView, SetTextShowsDocumentsStringsAndNumbersAndNothingElse)
{
    QTextDocument document(u"文書"_s);
    // Lists and maps show as empty text, just like an invalid value; numbers are shown in their
    // usual written form.
    const struct {
        QVariant value;
        QString shown;
    } cases[] = {
        { QVariant(), u""_s },
        { QVariant::fromValue(&document), u"文書"_s },
        { u"ことば"_s, u"ことば"_s },
        { 42, u"42"_s },
        { 2.5, u"2.5"_s },
        { QStringList { u"a"_s }, u""_s },
        { QVariantMap { { u"k"_s, 1 } }, u""_s },
    };
    for (const auto& [value, shown] : cases) {
        ViewFixture fixture(u"前の文 before"_s);
        fixture.view.setWindowModified(false);
        // A caret away from the start and old text in the view show that setText clears the one
        // and resets the other to 0.
        fixture.select(1, 3);
        fixture.view.setText(value);
        EXPECT_EQ(fixture.view.toPlainText(), shown) << value.typeName();
        EXPECT_EQ(fixture.view.textCursor().position(), 0);
        // The view is editable here, yet text set by the program through setText does not count as
        // an edit.
        EXPECT_FALSE(fixture.view.isWindowModified());
    }
}

// A linked-text folder with one Shift_JIS file, and a view showing "see ▶ here" with the
// arrow linked to a file.
struct LinkedFileFixture : ViewFixture {
    LinkedFileFixture()
    {
        // dir and folder are members of this class and so are ready before the body runs; the view
        // comes from the base and was built earlier still.
        folder.emplace(QString::fromStdString((dir.path() / "TEXT").string()));
        std::filesystem::create_directories(dir.path() / "TEXT");
        // Two lines with a CRLF between them, which the view must turn into a single line break.
        writeFile(dir.path() / "TEXT" / "notes.txt", sjis("一行目\r\n二行目"));
        // A lone lead byte of a two-byte Shift_JIS character, so the file can't be decoded.
        writeFile(dir.path() / "TEXT" / "broken.txt", "\x82");
        // Lies next to TEXT, not in it, and must therefore not be opened.
        writeFile(dir.path() / "outside.txt", sjis("外"));
        view.setLinkedTextFolder(folder);
        view.setReadOnly(true);
    }
    void showLinkTo(const std::filesystem::path& file)
    {
        // Starts afresh, so that the arrow is at index 4, after the four characters of "see ",
        // however often this is called.
        view.clear();
        QTextCursor cursor(view.document());
        cursor.insertText(u"see "_s);
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(QUrl::fromLocalFile(QString::fromStdString(file.string())).toString());
        cursor.insertText(QString(kClosedArrow), link);
        // The empty format ends the link; without it the text after the arrow would be inserted as
        // part of the link too.
        cursor.insertText(u" here"_s, QTextCharFormat());
    }
    int blockLength(int index)
    {
        // QTextCursor::charFormat describes the character before the cursor, hence index + 1. A
        // character without the property gives 0, which is how a closed arrow reads.
        QTextCursor cursor(view.document());
        cursor.setPosition(index + 1);
        return cursor.charFormat().property(MyTextView::kBlockLengthProperty).toInt();
    }
    QString linkAt(int index)
    {
        // Uses index + 1 for the same reason as blockLength.
        QTextCursor cursor(view.document());
        cursor.setPosition(index + 1);
        return cursor.charFormat().anchorHref();
    }

    TempDir dir;
    std::optional<QString> folder;
};

TEST(MyTextView, ArrowOfALinkedFileOpensTheFileAndTheOpenArrowClosesExactlyThatText)
{
    LinkedFileFixture fixture;
    fixture.showLinkTo(fixture.dir.path() / "TEXT" / "notes.txt");
    const QString link = fixture.linkAt(4);
    {
        // Also when a click selects whole words.
        const ScopedGlobal oneClick(gOneClickSelect, int16_t(1));
        // The click goes through the viewport like a user's, and must open the file rather than
        // select a word.
        QTest::mouseClick(fixture.view.viewport(), Qt::LeftButton, {}, fixture.pointOf(4));
    }
    EXPECT_EQ(fixture.view.toPlainText(), u"see \u25BC\n一行目\n二行目 here"_s);
    EXPECT_EQ(fixture.blockLength(4), 8); // the line break and seven characters
    // The open arrow carries the same link, which is what lets a second click close it.
    EXPECT_EQ(fixture.linkAt(4), link);

    // Closing removes the 8 characters recorded on the arrow, so " here", which follows the file's
    // text directly, stays.
    fixture.view.clickedOnLink(link, 4);
    EXPECT_EQ(fixture.view.toPlainText(), u"see \u25B6 here"_s);
    EXPECT_EQ(fixture.linkAt(4), link);
    EXPECT_EQ(fixture.blockLength(4), 0);
    // Opened again after closing.
    fixture.view.clickedOnLink(link, 4);
    EXPECT_TRUE(fixture.view.toPlainText().startsWith(u"see \u25BC\n一行目"_s));
    // Links to files in the folder are handled by the view alone.
    EXPECT_TRUE(fixture.main.calls.isEmpty());
}

TEST(MyTextView, UnreadableLinkedFileOpensEmptyAndFilesOutsideTheFolderStayShut)
{
    LinkedFileFixture fixture;
    fixture.showLinkTo(fixture.dir.path() / "TEXT" / "broken.txt");
    // The file gives no text, but the arrow still opens with its line break, so the recorded
    // length is 1 and closing has something to remove.
    fixture.view.clickedOnLink(fixture.linkAt(4), 4);
    EXPECT_EQ(fixture.view.toPlainText(), u"see \u25BC\n here"_s);
    EXPECT_EQ(fixture.blockLength(4), 1);
    fixture.view.clickedOnLink(fixture.linkAt(4), 4);
    EXPECT_EQ(fixture.view.toPlainText(), u"see \u25B6 here"_s);

    // The second path begins with the folder's own path and leaves it again through "..", so
    // comparing the beginnings of the paths would not be enough to keep it shut.
    for (const auto& file : { fixture.dir.path() / "outside.txt",
             fixture.dir.path() / "TEXT" / ".." / "outside.txt" }) {
        fixture.showLinkTo(file);
        fixture.view.clickedOnLink(fixture.linkAt(4), 4);
        EXPECT_EQ(fixture.view.toPlainText(), u"see \u25B6 here"_s) << file;
    }
    EXPECT_TRUE(fixture.main.calls.isEmpty());
}

TEST(MyTextView, LinksGoToSwitchesHeadwordSearchOrTheMainWindow)
{
    ViewFixture fixture(u"link"_s);
    const MainWindowDocument::Registration registration([&] { return &fixture.main; });
    // Starts the switch at 0, so that the link below has to turn it to 1.
    const ScopedGlobal mjrd(gShowMJRDSamples, 0);

    // Three parts joined by "&" are not the view's business: the link goes on to the main window
    // whole, with its index.
    fixture.view.clickedOnLink(u"x-dict:/a&b&c"_s, 2);
    // Flips the switch, stores the new value in the defaults and has the text reloaded.
    fixture.view.clickedOnLink(u"x-dict:/MJRD/samples"_s, 0);
    EXPECT_EQ(gShowMJRDSamples, 1);
    EXPECT_EQ(defaultsIntegerForKey(u"showMJRDSamples"_s), 1);
    int chooser = 0;
    // The chooser is static and captures a local by reference, so it is cleared right after the
    // click, before that local goes out of scope.
    MyTextView::setJMdictChooser([&chooser] { ++chooser; });
    fixture.view.clickedOnLink(u"x-dict:/jmdict"_s, 0);
    MyTextView::setJMdictChooser({});
    EXPECT_EQ(chooser, 1);
    // The headword searched is the part before "・", here 食べる.
    fixture.view.clickedOnLink(u"x-dict:/jmdict&食べる・たべる"_s, 0);
    // Two parts naming no file and no JMdict: nothing at all.
    fixture.view.clickedOnLink(u"x-dict:/nowhere/dict&word"_s, 0);
    fixture.view.clickedOnLink(u"https://example.org/page"_s, 1);
    // The two reloads come from the samples switch and from the JMdict chooser, in that order; the
    // /nowhere link left no entry between the headword and the web page.
    EXPECT_EQ(fixture.main.calls,
        QStringList({ u"clickedOnLink:x-dict:/a&b&c@2"_s, u"reloadText"_s, u"reloadText"_s,
            u"searchHeadword:食べる"_s, u"clickedOnLink:https://example.org/page@1"_s }));
}

TEST(MyTextView, DoubleClickSelectsTheKanaRunFromTheClickOrWholeAndLooksItUp)
{
    // Whatever its name says, the setting also governs double clicks: with 1 the selection runs
    // from the clicked character to the end of the kana run, with 0 it takes in the whole run.
    const struct {
        int16_t rightClickSelect;
        QString selected;
    } cases[] = { { 1, u"んじ"_s }, { 0, u"かんじ"_s } };
    for (const auto& [rightClickSelect, selected] : cases) {
        ViewFixture fixture(u"漢字はカンジ、かんじ。"_s);
        const ScopedGlobal right(gRightClickSelect, rightClickSelect);
        const ScopedGlobal find(gDoubleClickToFind, int16_t(1));
        // Index 8 is the ん of かんじ, which spans 7 to 9; the punctuation at 6 and 10 bounds the run.
        QTest::mouseDClick(fixture.view.viewport(), Qt::LeftButton, {}, fixture.pointOf(8));
        EXPECT_EQ(fixture.selection(), selected) << "rightClickSelect " << rightClickSelect;
        EXPECT_EQ(fixture.main.calls, QStringList({ u"searchWord:"_s + selected }));
    }
}

TEST(MyTextView, DoubleClickSearchesInTheDrawerWhenAskedAndOnlyWhenEnabled)
{
    ViewFixture fixture(u"ねこ 猫"_s);
    const ScopedGlobal find(gDoubleClickToFind, int16_t(1));
    // Sends the double-clicked word to the drawer instead of the main search.
    defaultsSetBoolForKey(1, u"search:doubleClickSearchInDrawer"_s);
    QTest::mouseDClick(fixture.view.viewport(), Qt::LeftButton, {}, fixture.pointOf(3));
    EXPECT_EQ(fixture.main.calls, QStringList({ u"searchWordInDrawer:猫"_s }));

    // Both guards last until the end of the test and are undone in reverse order, so this one
    // hands back the 1 set above before the first restores its own old value.
    const ScopedGlobal off(gDoubleClickToFind, int16_t(0));
    QTest::mouseDClick(fixture.view.viewport(), Qt::LeftButton, {}, fixture.pointOf(0));
    // With the search switched off a double click still selects the word; only the call is left
    // out, so the count stays at 1.
    EXPECT_EQ(fixture.selection(), u"ねこ"_s);
    EXPECT_EQ(fixture.main.calls.size(), 1);
}

TEST(MyTextView, OneClickSelectsTheWordAndOptionClickSendsTheLine)
{
    ViewFixture fixture(u"first line\nカタカナ語 second"_s);
    {
        const ScopedGlobal oneClick(gOneClickSelect, int16_t(1));
        const ScopedGlobal whole(gRightClickSelect, int16_t(0));
        // カタカナ spans 11 to 14 on the second line, so 13 is its third character; the kanji 語 at 15
        // ends the run.
        QTest::mouseClick(fixture.view.viewport(), Qt::LeftButton, {}, fixture.pointOf(13));
        EXPECT_EQ(fixture.selection(), u"カタカナ"_s);
    }
    QTest::mouseClick(fixture.view.viewport(), Qt::LeftButton, Qt::AltModifier, fixture.pointOf(2));
    // The only entry: the single click before it selected a word without looking it up.
    EXPECT_EQ(fixture.main.calls, QStringList({ u"userDictSilently:first line"_s }));
}

TEST(MyTextView, LongSelectionsOfferTheWordUnderThemInstead)
{
    // Three kanji followed by 40 Latin letters, so that the word under the menu, 日本語, ends where
    // the script changes.
    ViewFixture fixture(u"日本語"_s + QString(40, u'x'));
    // At 35 characters the selection is too long to be offered as a search term itself.
    fixture.select(0, 35);
    const std::unique_ptr<QMenu> menu = fixture.view.menuForEvent({ 1, 1 });
    const QStringList texts = menuTexts(*menu);
    EXPECT_TRUE(texts.contains(u"Search in Yomira: 日本語"_s)) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(u"Kanji info for '日本語'"_s));
    // Neither the right click nor the menu moves the selection.
    // Sent straight to the viewport: through the window it would open the menu and wait.
    const QPointF point = fixture.pointOf(40);
    QMouseEvent press(QEvent::MouseButtonPress, point, fixture.view.viewport()->mapToGlobal(point),
        Qt::RightButton, Qt::RightButton, {});
    QCoreApplication::sendEvent(fixture.view.viewport(), &press);
    EXPECT_EQ(fixture.selection().size(), 35);

    // A selection this short is used as it is.
    fixture.select(0, 3);
    const std::unique_ptr<QMenu> shortMenu = fixture.view.menuForEvent({ 1, 1 });
    EXPECT_TRUE(menuTexts(*shortMenu).contains(u"Search in Yomira: 日本語"_s));
}

// The line commands take the line the user right-clicked, unless the click fell on the
// selection or the caret; the caret and the selection stay where they were.
TEST(MyTextView, LineCommandsTakeTheClickedLine)
{
    const QString text = u"食べる 1\n飲む 2\n見る 3"_s;
    // The three lines start at 0, 6 and 11, so 1 and 4 are on the first, 7 to 9 on the second and
    // 13 on the third.
    const struct {
        const char* what;
        int start, end; // the selection, or the caret when equal
        int clicked; // the character clicked
        QString line;
    } cases[] = {
        { "caret on the first line, click on the third", 0, 0, 13, u"見る 3"_s },
        { "selection on the second line, click on the first", 7, 9, 1, u"食べる 1"_s },
        { "click on the selection", 7, 9, 8, u"飲む 2"_s },
        { "selection over two lines, click inside", 2, 9, 4, u"食べる 1\n飲む 2"_s },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ViewFixture fixture(text);
        fixture.select(c.start, c.end);
        const std::unique_ptr<QMenu> menu = fixture.view.menuForEvent(fixture.pointOf(c.clicked));
        const QAction* add = actionTitled(*menu, u"Add line to word list"_s);
        ASSERT_NE(add, nullptr);
        // The line is stored in the action when the menu is built, so it does not depend on moving
        // the caret to the clicked line.
        EXPECT_EQ(add->data().toString(), c.line);
        EXPECT_EQ(fixture.view.textCursor().selectionStart(), c.start);
        EXPECT_EQ(fixture.view.textCursor().selectionEnd(), c.end);
    }
}

TEST(MyTextView, MenuItemsGoLastOrFirstWithTheirObjects)
{
    const QStringList items { u"Add line to UserDict"_s, u"Add line and go to UserDict page"_s,
        u"Add line to word list"_s, u"Search in Yomira: 猫"_s, u"Kanji info for '猫'"_s,
        u"Transliterate to Hiragana"_s };
    for (const bool first : { false, true }) {
        ViewFixture fixture(u"黒い猫がいる"_s);
        // The trailing space is part of the key.
        defaultsSetBoolForKey(first, u"plugin:firstCommand "_s);
        // Selects 猫 alone, so that the line commands and the word commands get different objects.
        fixture.select(2, 3);
        const std::unique_ptr<QMenu> menu = fixture.view.menuForEvent({ 1, 1 });
        const QStringList texts = menuTexts(*menu);
        // Stops here if the menu is too short, since the checks below index into it around the six
        // items and their separator.
        ASSERT_GT(texts.size(), items.size() + 2);
        if (first) {
            // With six items, 0 to 5 are the view's own and the separator is at 6. Otherwise the
            // separator is seventh from the end and the items follow it.
            EXPECT_EQ(texts.mid(0, items.size()), items);
            EXPECT_EQ(texts[items.size()], u"-"_s);
        } else {
            EXPECT_EQ(texts[texts.size() - items.size() - 1], u"-"_s);
            EXPECT_EQ(texts.mid(texts.size() - items.size()), items);
        }
        EXPECT_EQ(actionTitled(*menu, items[0])->data().toString(), u"黒い猫がいる"_s);
        EXPECT_EQ(actionTitled(*menu, items[3])->data().toString(), u"猫"_s);
        actionTitled(*menu, items[0])->trigger();
        actionTitled(*menu, items[2])->trigger();
        actionTitled(*menu, items[3])->trigger();
        actionTitled(*menu, items[4])->trigger();
        // Four items were triggered and four calls are expected, in the same order; adding a line
        // this way is silent.
        EXPECT_EQ(fixture.main.calls,
            QStringList({ u"userDictSilently:黒い猫がいる"_s, u"wordList:黒い猫がいる"_s,
                u"searchSelection:猫"_s, u"doKanjiSearch:猫"_s }));
    }
}

// Stands in for the handwriting pad, which the view knows by its class name only.
class HandWriter : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
};

TEST(MyTextView, HandwritingPadDrawsWithACrossAboveItsButtonStrip)
{
    ViewFixture fixture(u"text"_s);
    // Both widgets are children of the viewport, which owns and deletes them.
    auto* pad = new HandWriter(fixture.view.viewport());
    pad->setGeometry(100, 40, 200, 100);
    // The same kind of child with another class name, so it must keep the arrow.
    auto* other = new QWidget(fixture.view.viewport());
    other->setGeometry(320, 40, 60, 60);
    pad->show();
    other->show();
    // The pad is 100 pixels high and the cross ends between 77 and 78, which leaves the bottom 22
    // pixels to the buttons.
    const struct {
        QWidget* child;
        QPoint point; // in the child
        Qt::CursorShape shape;
    } cases[] = {
        { pad, { 10, 10 }, Qt::CrossCursor },
        { pad, { 10, 77 }, Qt::CrossCursor },
        { pad, { 10, 78 }, Qt::ArrowCursor },
        { other, { 10, 10 }, Qt::ArrowCursor },
    };
    for (const auto& [child, point, shape] : cases) {
        QTest::mouseMove(child, point);
        EXPECT_EQ(child->cursor().shape(), shape) << point.y();
    }
}

// With two main windows, a view's links and menu reach the window it belongs to, not the one
// the program has in front.
TEST(MyTextView, AViewTalksToItsOwnMainWindowNotTheOneInFront)
{
    const ScopedGlobal bLine(gShowBLine, 0);
    ViewFixture fixture(u"text"_s);
    FakeMainWindowDocument front;
    // Makes front the current main window, while the fixture's view stays attached to its own.
    const MainWindowDocument::Registration registration([&] { return &front; });
    FakeDict dict({ .path = "/dicts/d", .name = "D", .kind = DictKind::Examples });
    // Given to the view's own window only; front selects no dictionary, so the B-Line item can't
    // come from there.
    fixture.main.dict = &dict;

    fixture.view.clickedOnLink(u"x-dict:/jmdict&食べる・たべる"_s, 0);
    const std::unique_ptr<QMenu> menu = fixture.view.menuForEvent({ 1, 1 });
    QAction* switchItem = actionTitled(*menu, u"Show B-Line"_s);
    ASSERT_NE(switchItem, nullptr) << "the own window's selected dictionary";
    switchItem->trigger();
    EXPECT_EQ(fixture.main.calls, QStringList({ u"searchHeadword:食べる"_s, u"reloadText"_s }));
    EXPECT_TRUE(front.calls.isEmpty());
}

TEST(MyTextView, TheSelectedDictionaryOffersItsDisplaySwitch)
{
    const ScopedGlobal bLine(gShowBLine, 0);
    const ScopedGlobal gaiji(gGaijiReplaceImage, 0);
    // Each kind brings one switch: its title before and after the click, and the defaults key that
    // must hold 1 afterwards.
    const struct {
        DictKindCode kind;
        QString item;
        QString after; // the item's title once switched
        QString key;
    } cases[] = {
        { DictKind::Examples, u"Show B-Line"_s, u"Hide B-Line"_s, u"ShowBLine"_s },
        { DictKind::Eiji, u"Hide furigana"_s, u"Show furigana"_s, u"HideFurigana"_s },
        { DictKind::Epwing, u"Gaiji as Text"_s, u"Gaiji as Image"_s, u"gaijiReplaceImage"_s },
    };
    for (const auto& [kind, item, after, key] : cases) {
        ViewFixture fixture(u"text"_s);
        const MainWindowDocument::Registration registration([&] { return &fixture.main; });
        FakeDict dict({ .path = "/dicts/d", .name = "D", .kind = kind });
        fixture.main.dict = &dict;
        const std::unique_ptr<QMenu> menu = fixture.view.menuForEvent({ 1, 1 });
        QAction* action = actionTitled(*menu, item);
        ASSERT_NE(action, nullptr) << item.toStdString();
        action->trigger();
        EXPECT_EQ(fixture.main.calls, QStringList({ u"reloadText"_s }));
        EXPECT_EQ(defaultsIntegerForKey(key), 1);
        // The title is chosen when a menu is built, so the new one is read from a fresh menu; menu
        // itself still lists the old titles.
        EXPECT_TRUE(menuTexts(*fixture.view.menuForEvent({ 1, 1 })).contains(after));
        // Only the selected dictionary's switch is offered.
        EXPECT_EQ(menuTexts(*menu).filter(u"B-Line"_s).size()
                + menuTexts(*menu).filter(u"uriga"_s).size()
                + menuTexts(*menu).filter(u"Gaiji"_s).size(),
            1);
    }
}

TEST(MyTextView, MenuActionsWithoutAnObjectDoNothing)
{
    ViewFixture fixture(u"text"_s);
    // Empty and invalid variants stand for an action that carries no data.
    fixture.view.searchSelection({});
    fixture.view.sendToUserDict({});
    fixture.view.sendToWordList(QVariant());
    EXPECT_TRUE(fixture.main.calls.isEmpty());
}

// The data a drag out of the view would carry.
class DraggingTextView : public MyTextView {
public:
    // createMimeDataFromSelection is protected in QTextEdit, so reaching it takes a subclass. The
    // caller owns the result.
    std::unique_ptr<QMimeData> dragData() const
    {
        return std::unique_ptr<QMimeData>(createMimeDataFromSelection());
    }
};

// Copying the program's text (a read-only view) gives its plain text; the user's own text is
// copied as it stands.
TEST(MyTextView, CopiesResultsAsPlainText)
{
    const TextViewTestEnvironment environment;
    for (const auto& c : yomira::test::plainTextCases()) {
        SCOPED_TRACE(c.what);
        DraggingTextView view;
        const QString made = QString::fromStdString(c.made);
        view.setPlainText(made);
        view.setReadOnly(true);
        view.selectAll();
        const std::unique_ptr<QMimeData> copied = view.dragData();
        EXPECT_EQ(copied->text().toStdString(), c.plain);
        // The HTML flavour must have been reduced as well, or a program that prefers HTML when
        // pasting would get the unreduced text.
        QTextDocument html;
        html.setHtml(copied->html());
        EXPECT_EQ(html.toPlainText().toStdString(), c.plain);

        // The same text and selection, now as the user's own: only the read-only state decides
        // whether the copy is reduced.
        view.setReadOnly(false);
        EXPECT_EQ(view.dragData()->text(), made);
    }
}

TEST(MyTextView, DragsItRefusesGoToTheTabsButNeverBackOntoItself)
{
    const TextViewTestEnvironment environment;
    QTabWidget tabs;
    // A plain pointer, as addTab hands the view over to the tab widget, which deletes it.
    auto* view = new DraggingTextView;
    tabs.addTab(view, u"Word"_s);
    tabs.addTab(new QWidget, u"Kanji"_s);
    // The view's own tab is the one that takes text, so a drop wrongly handed on to it would show
    // up in the spy.
    tabs.tabBar()->setTabData(0, TabDrop::kAcceptsText | TabDrop::kSelectsOnDrag);
    TabDrop::install(tabs);
    tabs.resize(480, 300);
    tabs.show();
    view->setPlainText(u"猫がいる"_s);
    view->setReadOnly(true);
    view->selectAll();
    // Made from the view's own selection, as a drag started in it would carry; other stands for a
    // drag from elsewhere.
    const std::unique_ptr<QMimeData> own = view->dragData();
    QMimeData other;
    other.setText(u"犬"_s);
    // Listens before the first event is sent, so that no drop can be missed.
    const QSignalSpy dropped(&TabDropNotifier::instance(), &TabDropNotifier::textDroppedOnTabItem);
    const QPoint overView = view->viewport()->rect().center();

    for (const QMimeData* data :
        { static_cast<const QMimeData*>(own.get()), &static_cast<const QMimeData&>(other) }) {
        QDragEnterEvent enter(overView, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted()); // so that the moves come and can be handed on
        QDragMoveEvent move(overView, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view->viewport(), &move);
        EXPECT_FALSE(move.isAccepted()); // over the page, not over a tab
        // Sent although the move was refused, to show that the drop by itself is refused too.
        QDropEvent drop(overView, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view->viewport(), &drop);
        EXPECT_FALSE(drop.isAccepted());
    }
    // Neither drag reached a tab, and the view's text is untouched.
    EXPECT_EQ(dropped.size(), 0);
    EXPECT_EQ(view->toPlainText(), u"猫がいる"_s);

    // An editable view takes text itself, as a copy.
    view->setReadOnly(false);
    QDragEnterEvent enter(overView, Qt::CopyAction | Qt::MoveAction, &other, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view->viewport(), &enter);
    QDragMoveEvent move(overView, Qt::CopyAction | Qt::MoveAction, &other, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view->viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    // The drag offers a move as well; choosing copy leaves the text in place where the drag began.
    EXPECT_EQ(move.dropAction(), Qt::CopyAction);
}

} // namespace

#include "MyTextViewTest.moc"
