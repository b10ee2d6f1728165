// The main window's frame: its least size, the flat look's setting, and the events it offers
// its document before, and after, the usual handling. Keys go in through the native window, as
// the system's do.

#include <gtest/gtest.h>

#include <vector>

#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include "documents/Document.h"
#include "gui/core/GuiTestSupport.h"
#include "gui/core/TableKeys.h"
#include "mainwindow/YomiraWindow.h"
#include "util/process/Defaults.h"

namespace {

// A document that answers the window's events as told, and notes them.
class HookedDocument : public Document, public YomiraWindowDelegate {
    Q_OBJECT
    Q_INTERFACES(YomiraWindowDelegate)

public:
    HookedDocument()
        : Document(QStringLiteral("TestType"))
    {
    }

    // The answer decides what happens to the key: with true the focused widget does not get the
    // Tab and keyRedirect is not called, with false both happen.
    bool handleTab(const QKeyEvent&) override
    {
        ++tabs;
        return takeTab;
    }
    // Notes the key and declines it, so the key still goes on its way: the PageDown of the key
    // test turns up here and in the redirected list.
    bool handleScroll(const QKeyEvent& event) override
    {
        scrolled.push_back(event.key());
        return false;
    }
    bool keyRedirect(const QKeyEvent& event) override
    {
        // Seen after the focused widget had the key.
        redirected.push_back({ event.key(), field ? field->toPlainText() : QString() });
        return true;
    }
    void mouseClick(const QMouseEvent&) override { ++clicks; }
    void performFindPanelAction(int tag) override { findTags.push_back(tag); }
    void windowWillResize(QSize size) override { willResize.push_back(size); }

    bool takeTab = false;
    int tabs = 0;
    int clicks = 0;
    // Borrowed: the window owns the widget as its central widget. It may stay null in tests that
    // do not look at the text.
    QTextEdit* field = nullptr;
    std::vector<int> scrolled;
    std::vector<std::pair<int, QString>> redirected;
    std::vector<int> findTags;
    // Keeps every size reported. Showing the window may add some as well, so a test should look at
    // the last entry and not at the count.
    std::vector<QSize> willResize;
};

// Counts the calls and removes nothing, so the row stays in the model and a second unwanted call
// would be counted just like the first.
class RowDeleter : public QStandardItemModel, public RowDeletingModel {
public:
    void deleteSelectedRows(QAbstractItemView&) override { ++deletes; }
    int deletes = 0;
};

class YomiraWindowTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so each one starts with settings of its own and
    // finds no value stored by another.
    PrivateSettings mSettings;
};

TEST_F(YomiraWindowTest, TheLeastSizeIsOneHundredFiftyEachWay)
{
    YomiraWindow window(0);
    EXPECT_EQ(window.minimumSize(), QSize(150, 150));
    const struct {
        QSize asked;
        QSize set;
    } cases[] = {
        { { 100, 400 }, { 150, 400 } },
        { { 400, 100 }, { 400, 150 } },
        { { 150, 150 }, { 150, 150 } },
        { { -5, 0 }, { 150, 150 } },
        { { 800, 600 }, { 800, 600 } },
    };
    // Each side is raised to 150 by itself: 100 x 400 becomes 150 x 400, and a negative or zero
    // side is raised too. One window goes through all the cases, so a larger minimum must also
    // give way to a smaller one, as from 400 x 150 back to 150 x 150.
    for (const auto& c : cases) {
        window.setMinSize(c.asked);
        EXPECT_EQ(window.minimumSize(), c.set) << c.asked.width() << "x" << c.asked.height();
    }
}

TEST_F(YomiraWindowTest, TheTexturedSettingIsKeptAsTheFlatValue)
{
    // With nothing stored the window made without an argument reports 0.
    EXPECT_EQ(YomiraWindow().flat(), 0);
    // The value is passed on as a number and not reduced to on or off: 2 and -1 come back
    // unchanged. A new window is made for each value, as the setting is looked at when a window is
    // constructed.
    for (const int stored : { 1, 2, -1 }) {
        defaultsSetIntegerForKey(stored, YomiraWindow::kTexturedWindowKey);
        EXPECT_EQ(YomiraWindow().flat(), stored);
    }
    YomiraWindow window(0);
    window.setFlat(3);
    EXPECT_EQ(window.flat(), 3);
}

TEST_F(YomiraWindowTest, AWidgetOfAnotherWindowCannotTakeTheFocus)
{
    YomiraWindow window(0);
    auto* mine = new QLineEdit;
    window.setCentralWidget(mine);
    QWidget other;
    auto* theirs = new QLineEdit(&other);
    // Both windows are shown, so the refusal below cannot be put down to a hidden widget; the only
    // difference left is the window it belongs to.
    window.show();
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_FALSE(window.makeFirstResponder(theirs));
    EXPECT_NE(window.focusWidget(), theirs);
    EXPECT_TRUE(window.makeFirstResponder(mine));
    EXPECT_EQ(window.focusWidget(), mine);
    // A null widget is a valid request: it clears the focus and counts as success.
    EXPECT_TRUE(window.makeFirstResponder(nullptr));
    EXPECT_EQ(window.focusWidget(), nullptr);
}

// Tab is offered to the document first; the focused widget sees it only when the document
// declines. Every key with a character reaches the document again after the widget had it.
TEST_F(YomiraWindowTest, KeysAreOfferedToTheDocumentBeforeAndAfterTheFocusedWidget)
{
    // Declared before the window so that it outlives it, since the window is given only its
    // address.
    HookedDocument document;
    YomiraWindow window(0);
    window.setDocument(&document);
    auto* text = new QTextEdit;
    document.field = text;
    window.setCentralWidget(text);
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    text->setFocus();
    // The native window exists once the widget has been shown. Keys sent to it pass through the
    // window's own event handling, whereas keys sent straight to the text widget would skip the
    // step in which the document is asked first.
    QWindow* handle = window.windowHandle();

    document.takeTab = true;
    QTest::keyClick(handle, Qt::Key_Tab);
    EXPECT_EQ(document.tabs, 1);
    EXPECT_EQ(text->toPlainText(), QString()) << "a Tab the document took";
    // A Tab the document takes ends there, so it is not offered a second time.
    EXPECT_TRUE(document.redirected.empty());

    document.takeTab = false;
    QTest::keyClick(handle, Qt::Key_Tab);
    EXPECT_EQ(document.tabs, 2);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("\t")) << "a Tab the document declined";

    // Only the letter changes the text, from a tab to a tab and an a. PageDown and Right move
    // without inserting, and Shift has no character at all.
    QTest::keyClick(handle, Qt::Key_A);
    QTest::keyClick(handle, Qt::Key_PageDown);
    QTest::keyClick(handle, Qt::Key_Right);
    QTest::keyClick(handle, Qt::Key_Shift);
    // Of these four keys only PageDown is offered as a scroll key; Right is not, though it is
    // redirected later.
    EXPECT_EQ(document.scrolled, std::vector<int>({ Qt::Key_PageDown }));
    const std::vector<std::pair<int, QString>> redirected {
        { Qt::Key_Tab, QStringLiteral("\t") },
        { Qt::Key_A, QStringLiteral("\ta") },
        { Qt::Key_PageDown, QStringLiteral("\ta") },
        { Qt::Key_Right, QStringLiteral("\ta") },
    };
    EXPECT_EQ(document.redirected, redirected) << "a modifier alone has no character";

    QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(handle, Qt::RightButton, {}, QPoint(20, 20));
    // Two clicks with different buttons reach the document as one.
    EXPECT_EQ(document.clicks, 1);

    window.performFindPanelAction(2);
    EXPECT_EQ(document.findTags, std::vector<int>({ 2 }));

    window.resize(320, 210);
    // The resize may arrive after resize() has returned, so the event loop runs until the last
    // size noted is the one asked for.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return !document.willResize.empty() && document.willResize.back() == QSize(320, 210);
    }));
    window.setDocument(nullptr);
}

TEST_F(YomiraWindowTest, AFocusedTableGetsTheKeysAllTablesShare)
{
    YomiraWindow window(0);
    RowDeleter rows;
    rows.appendRow(new QStandardItem(QStringLiteral("row")));
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* table = new QTableView;
    // The view does not own its model; the test keeps it on the stack.
    table->setModel(&rows);
    auto* field = new QLineEdit;
    layout->addWidget(table);
    layout->addWidget(field);
    window.setCentralWidget(content);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    table->setFocus();

    // Sent to the window, not to the table, so the key has to find the focused table and its model
    // by itself. The count shows that the model was asked to delete once, not that a row went
    // away.
    QTest::keyClick(window.windowHandle(), Qt::Key_Backspace);
    EXPECT_EQ(rows.deletes, 1);
    // Nothing but the focus changes between the two key presses, so a count that stays at 1 shows
    // that the focus decides.
    field->setFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_Backspace);
    EXPECT_EQ(rows.deletes, 1) << "not while the table has no focus";
}

} // namespace

#include "YomiraWindowTest.moc"
