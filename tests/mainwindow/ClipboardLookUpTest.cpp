// What the main window does with a copied word, by the monitoring mode and by what its
// word-search field holds; the search fields' menus and the monitoring check marks.

#include <functional>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include "browser/SearchField.h"
#include "mainwindow/ClipboardTestWindow.h"
#include "mainwindow/WordSearchPage.h"
#include "util/LogTestEnvironment.h"

using namespace Qt::StringLiterals;

namespace {

// One copy handed to a window. A refused copy is written as fieldAfter equal to inField, since the
// test derives "taken" from the two being different. A row whose accepted word equals the text
// already in the field would therefore be checked as refused.
struct CopyCase {
    const char* name;
    int mode; // -1: the preference absent
    QString inField; // selected whole when not empty
    QString copied;
    QString fieldAfter; // the kanji search field holds the same when the copy was taken
    bool searched;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CopyCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const CopyCase& copy, std::ostream* out)
{
    *out << copy.name;
}

class ClipboardLookUpTest : public ::testing::TestWithParam<CopyCase> { };

// A row's name with blanks as underscores.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    QString name = QString::fromLatin1(info.param.name);
    // googletest takes only letters, digits and underscores in a parameter name and wants each one
    // unique in its suite. "mode 1 fills the field" becomes mode_1_fills_the_field; a comma or
    // hyphen in a row's name would not be replaced here and would be rejected.
    name.replace(u' ', u'_');
    return name.toStdString();
}

// The texts of the menu's items, "-" for a separator.
QStringList itemTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* item : menu.actions())
        texts << (item->isSeparator() ? u"-"_s : item->text());
    return texts;
}

} // namespace

TEST_P(ClipboardLookUpTest, TheWordSearchFieldTakesTheWordAndTheModeSaysWhetherItIsSearched)
{
    const CopyCase& copy = GetParam();
    // The constructor stores the mode before it builds the window, and leaves the preference
    // absent for -1.
    ClipboardTestWindow window(copy.mode);
    SearchField* field = window.main->wordSearchPage().searchField();
    SearchField* kanjiField = window.main->kanjiPage().kanjiSearchField();
    ASSERT_NE(kanjiField, nullptr);
    field->setText(copy.inField);
    // The selection matters for the last row, where the copied word is the very text selected in
    // the field. On an empty field this selects nothing.
    field->selectAll();

    window.main->clipboardDidChanged(copy.copied);
    EXPECT_EQ(field->text(), copy.fieldAfter);
    // From "猫" to "食" counts as taken; mode 0 leaves "猫" as it was and does not.
    const bool taken = copy.fieldAfter != copy.inField;
    // Nothing has been put in the kanji field before the copy, so after a refusal it must still be
    // empty.
    EXPECT_EQ(kanjiField->text(), taken ? copy.fieldAfter : QString());
    if (taken) {
        EXPECT_EQ(kanjiField->selectedText(), copy.fieldAfter);
    }
    // A search then goes on with the field and the speaker as it does for a typed word.
    if (taken && !copy.searched) {
        EXPECT_EQ(field->selectedText(), copy.fieldAfter);
        EXPECT_TRUE(window.main->wordSearchPage().speakerButton()->isHidden());
    }
    // A search start is counted before clipboardDidChanged returns, so no waiting is needed here.
    // The assertion ends the test at once when no search began, instead of letting the wait below
    // run to its limit.
    ASSERT_EQ(window.started->size(), copy.searched ? 1 : 0);
    if (copy.searched) {
        // The search finishes later, through the event loop. The 20 seconds are only an upper
        // limit; the wait ends with the first searchDone.
        ASSERT_TRUE(QTest::qWaitFor([&window] { return !window.searches->isEmpty(); }, 20000));
        EXPECT_EQ(window.searches->first().at(1).toInt(), 1);
        EXPECT_EQ(window.main->page(), YomiraDocument::kWordPage);
    }
}

// The length limit is tested from both sides, with 63 and 64 characters. The rows from 64
// characters on are all refusals and use mode 2, so that a copy wrongly let through would show up
// as a started search as well as a changed field.
INSTANTIATE_TEST_SUITE_P(Copies, ClipboardLookUpTest,
    ::testing::Values(
        CopyCase { "unset mode fills the field", -1, u"猫"_s, u" 食 "_s, u"食"_s, false },
        CopyCase { "mode 1 fills the field", 1, {}, u"\t食\n"_s, u"食"_s, false },
        CopyCase { "mode 1 takes a kanji from between wide blanks", 1, u"猫"_s, u"　食　"_s,
            u"食"_s, false },
        CopyCase { "mode 0 does nothing", 0, u"猫"_s, u"食"_s, u"猫"_s, false },
        CopyCase { "mode 2 searches", 2, u"猫"_s, u"食べる"_s, u"食べる"_s, true },
        CopyCase { "mode 3 searches", 3, {}, u"食べる "_s, u"食べる"_s, true },
        CopyCase { "a mode past 3 searches", 7, {}, u"食べる"_s, u"食べる"_s, true },
        CopyCase { "63 characters are taken", 1, {}, QString(63, u'x'), QString(63, u'x'), false },
        CopyCase { "64 characters are not", 2, u"猫"_s, QString(64, u'x'), u"猫"_s, false },
        CopyCase { "delimiters alone are not", 2, u"猫"_s, u" 、 "_s, u"猫"_s, false },
        CopyCase {
            "a lone surrogate is not", 2, u"猫"_s, QString(1, QChar(0xD800)), u"猫"_s, false },
        CopyCase {
            "the selected text is not again", 2, u"食べる"_s, u"食べる"_s, u"食べる"_s, false }),
    caseName<CopyCase>);

// A word on the clipboard when the window opens enters the field; the modes that search
// copied words look it up too.
TEST(ClipboardLookUp, AWordCopiedBeforeTheWindowOpensIsSearchedWhereTheModeSays)
{
    // Mode 1 separates the two effects: the word enters the field but is not looked up. Mode 0
    // must do neither, modes 2 and 3 both.
    const struct {
        int mode;
        bool filled;
        bool searched;
    } cases[] = { { 0, false, false }, { 1, true, false }, { 2, true, true }, { 3, true, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The text has to be on the clipboard before the window is built, because no
        // clipboardDidChanged call follows in this test.
        QGuiApplication::clipboard()->setText(u"食べる"_s);
        ClipboardTestWindow window(c.mode);
        const WordSearchPage& page = window.main->wordSearchPage();
        EXPECT_EQ(page.searchField()->text() == u"食べる"_s, c.filled);
        // The recents are asked instead of the window's spies, because the spies are attached at
        // the end of the ClipboardTestWindow constructor and could miss a search that began while
        // the window was being made.
        const auto searched = [&page] { return page.wordSearch()->recents().contains(u"食べる"_s); };
        if (c.searched) {
            EXPECT_TRUE(QTest::qWaitFor(searched, 20000));
        } else {
            // There is no signal for a search that does not happen, so the event loop gets 100 ms
            // in which an unwanted one could appear.
            QTest::qWait(100);
            EXPECT_FALSE(searched());
        }
    }
    // The clipboard is shared by the whole process, and a word left on it would enter the field of
    // the next window opened in a monitoring mode.
    QGuiApplication::clipboard()->clear();
}

TEST(ClipboardLookUp, Mode3BringsTheWindowForwardOnlyWhenTheSearchFoundSomething)
{
    // With a fit of 3 the fake dictionary finds the word; with 0 it finds nothing, and the window
    // has to stay hidden.
    for (const auto& [fit, shown] : { std::pair { 3, true }, std::pair { 0, false } }) {
        SCOPED_TRACE(fit);
        ClipboardTestWindow window(3, static_cast<int16_t>(fit));
        // ClipboardTestWindow does not show its window, so visibility afterwards can only come
        // from the copy.
        ASSERT_FALSE(window.main->window()->isVisible());
        window.main->clipboardDidChanged(u"食べる"_s);
        // Whether the window comes forward depends on the result, so visibility can be judged only
        // after searchDone.
        ASSERT_TRUE(QTest::qWaitFor([&window] { return !window.searches->isEmpty(); }, 20000));
        EXPECT_EQ(window.main->wordSearchPage().searchField()->text(), u"食べる"_s);
        EXPECT_EQ(window.main->window()->isVisible(), shown);
    }
}

TEST(ClipboardLookUp, ACopyWhileTheUserTypesInTheFieldIsIgnoredUnlessPartOfItIsSelected)
{
    ClipboardTestWindow window(1);
    SearchField* field = window.activeWordField();
    ASSERT_NE(field, nullptr);
    // Real key events are sent because setText would not count as the user typing.
    QTest::keyClicks(field, u"neko"_s);

    window.main->clipboardDidChanged(u"食"_s);
    EXPECT_EQ(field->text(), u"neko"_s);
    EXPECT_TRUE(window.main->kanjiPage().kanjiSearchField()->text().isEmpty());

    // This selects "ne" of "neko". The copy then replaces the whole text, not just the selection:
    // the field ends as "食", not "食ko".
    field->setSelection(0, 2);
    window.main->clipboardDidChanged(u"食"_s);
    EXPECT_EQ(field->text(), u"食"_s);
    EXPECT_EQ(window.main->kanjiPage().kanjiSearchField()->text(), u"食"_s);
}

// The guard is for keys being pressed: a field that only keeps the focus after its search or
// after a pause in typing takes the copy like any other.
TEST(ClipboardLookUp, AFocusedFieldTheUserIsNoLongerTypingInTakesTheCopy)
{
    // Each row brings the field from being typed in to merely having the focus. An ASSERT inside
    // the function leaves only that function, so the test body goes on and checks the field's
    // state itself.
    struct Row {
        const char* name;
        std::function<void(ClipboardTestWindow&, SearchField&)> after;
    };
    const Row rows[] = {
        { "a search that found nothing",
            [](ClipboardTestWindow& window, SearchField& field) {
                QTest::keyClick(&field, Qt::Key_Return);
                ASSERT_TRUE(QTest::qWaitFor([&window] { return !window.searches->isEmpty(); }));
            } },
        { "a pause in typing",
            [](ClipboardTestWindow&, SearchField&) {
                // The extra 300 ms let the typing pause run out with some margin on a slow
                // machine.
                QTest::qWait(WordSearchPage::kTypingPauseMs + 300);
            } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Mode 1 keeps the copy itself from starting a search, and a fit of 0 makes the Return
        // key's search find nothing.
        ClipboardTestWindow window(1, 0);
        SearchField* field = window.activeWordField();
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field, u"qqqqzzz"_s);
        row.after(window, *field);
        // Both conditions are needed for the case to mean anything: without focus there would be
        // no typing to guard, and with a selection the copy would be taken for that reason
        // instead.
        ASSERT_TRUE(field->hasFocus());
        ASSERT_FALSE(field->hasSelectedText());

        window.main->clipboardDidChanged(u"猫"_s);
        EXPECT_EQ(field->text(), u"猫"_s);
        EXPECT_EQ(window.main->kanjiPage().kanjiSearchField()->text(), u"猫"_s);
    }
}

TEST(ClipboardLookUp, OnTheWebPageTheAddressIsSelectedForTheWordToBePasted)
{
    ClipboardTestWindow window(1);
    window.main->setPage(YomiraDocument::kWebPage);
    QLineEdit* address = window.main->browserPane().urlField()->lineEdit();
    address->setText(u"https://example.org/"_s);
    // The address starts unselected, so the selection checked below can only come from handling
    // the copy.
    address->deselect();

    window.main->clipboardDidChanged(u"食"_s);
    EXPECT_EQ(window.main->wordSearchPage().searchField()->text(), u"食"_s);
    EXPECT_EQ(address->selectedText(), u"https://example.org/"_s);
    EXPECT_EQ(window.main->page(), YomiraDocument::kWebPage);
}

TEST(ClipboardLookUp, TheLogHoldsTheCopiedTextsLengthNotTheText)
{
    LogTestEnvironment log(false);
    ClipboardTestWindow window(1);
    log.setLogging(true);
    resetLogFileStateForTesting();

    // The text counts 7 + 1 + 6 = 14 characters, while in UTF-8 it takes 20 bytes, so the expected
    // 14 also shows that characters are counted.
    window.main->clipboardDidChanged(u"hunter2 секрет"_s);
    const std::string text = log.logText();
    EXPECT_NE(text.find("clipboardDidChanged: new clipboard content is detected <14 characters>\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("clipboardDidChanged: clipboard is handled\n "), std::string::npos) << text;
    // The Latin and the Cyrillic part are looked for separately, so a log that held only one of
    // them would still fail.
    EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
    EXPECT_EQ(text.find("секрет"), std::string::npos) << text;
}

TEST(ClipboardLookUp, EverySearchFieldGetsTheRecentsMenuAt12PointsLeftAligned)
{
    ClipboardTestWindow window(1);
    for (SearchField* field : { window.main->wordSearchPage().searchField(), window.main->kanjiPage().kanjiSearchField() }) {
        SCOPED_TRACE(field->objectName().toStdString());
        ASSERT_NE(field->searchMenuTemplate(), nullptr);
        EXPECT_EQ(field->searchMenuTemplate()->title(), u"Search Menu"_s);
        // The template holds placeholders; makeSearchMenu puts the actual searches where "Recents"
        // stands and keeps the separator and "Clear" after them.
        EXPECT_EQ(itemTexts(*field->searchMenuTemplate()),
            (QStringList { u"Recents"_s, u"-"_s, u"Clear"_s }));
        EXPECT_EQ(field->font().pointSizeF(), 12.0);
        // The mask drops the vertical bits, which a line edit's alignment also carries and which
        // would make a plain comparison with AlignLeft fail.
        EXPECT_EQ(field->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

        // Without recent searches the result is an empty menu, not a null one, so it can be
        // dereferenced here.
        EXPECT_TRUE(field->makeSearchMenu()->actions().isEmpty()) << "no recents, no menu";
        field->setRecentSearches({ u"食べる"_s, u"飲む"_s });
        EXPECT_EQ(itemTexts(*field->makeSearchMenu()),
            (QStringList { u"食べる"_s, u"飲む"_s, u"-"_s, u"Clear"_s }));
    }
}

namespace {

// The first two values both lead to setMonitoring and differ only in the data of the item passed
// in.
enum class Switch { MonitoringTagged, MonitoringUntagged, ForText, ForKanji };

struct SwitchCase {
    const char* name;
    Switch action;
    bool itemWasOn;
    bool wordField; // whose menu follows: the word-search field's, else the kanji field's
};

void PrintTo(const SwitchCase& row, std::ostream* out)
{
    *out << row.name;
}

class MonitoringSwitchTest : public ::testing::TestWithParam<SwitchCase> { };

} // namespace

TEST_P(MonitoringSwitchTest, TheItemSwitchesAndTheFieldsFirstMenuItemFollowsEnabled)
{
    const SwitchCase& row = GetParam();
    ClipboardTestWindow window(1);
    YomiraDocument& main = *window.main;
    // Both first items start disabled, so an enabled one afterwards proves that the call reached
    // it. For an item going from on to off this is the only sign, since the unchecked state looks
    // the same before and after.
    for (SearchField* field : { main.wordSearchPage().searchField(), main.kanjiPage().kanjiSearchField() })
        field->searchMenuTemplate()->actions().first()->setEnabled(false);
    QAction item(u"Monitor Clipboard"_s);
    item.setCheckable(true);
    item.setChecked(row.itemWasOn);
    // setMonitoring goes by this number: 1 leads to the word-search field, 0 to the kanji field.
    // The text row also carries 0 and yet expects the word field, so setMonitorForText must not
    // depend on it.
    item.setData(row.action == Switch::MonitoringTagged ? 1 : 0);

    switch (row.action) {
    case Switch::MonitoringTagged:
    case Switch::MonitoringUntagged:
        setMonitoring(main, item);
        break;
    case Switch::ForText:
        setMonitorForText(main, item);
        break;
    case Switch::ForKanji:
        setMonitorForKanji(main, item);
        break;
    }
    EXPECT_EQ(item.isChecked(), !row.itemWasOn);
    const auto firstItem
        = [](const SearchField* field) { return field->searchMenuTemplate()->actions().first(); };
    const QAction* followed
        = firstItem(row.wordField ? main.wordSearchPage().searchField() : main.kanjiPage().kanjiSearchField());
    const QAction* other = firstItem(row.wordField ? main.kanjiPage().kanjiSearchField() : main.wordSearchPage().searchField());
    EXPECT_EQ(followed->isChecked(), !row.itemWasOn);
    EXPECT_TRUE(followed->isEnabled());
    // The other field's item must be left exactly as it was set up, unchecked and disabled.
    EXPECT_FALSE(other->isChecked());
    EXPECT_FALSE(other->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Items, MonitoringSwitchTest,
    ::testing::Values(SwitchCase { "tagged item off to on", Switch::MonitoringTagged, false, true },
        SwitchCase { "tagged item on to off", Switch::MonitoringTagged, true, true },
        SwitchCase { "untagged item off to on", Switch::MonitoringUntagged, false, false },
        SwitchCase { "text item off to on", Switch::ForText, false, true },
        SwitchCase { "kanji item on to off", Switch::ForKanji, true, false }),
    caseName<SwitchCase>);

TEST(ClipboardLookUp, AMonitoringItemFirstInTheWordFieldsMenuDecidesWhetherCopiesAreTaken)
{
    ClipboardTestWindow window(2);
    YomiraDocument& main = *window.main;
    SearchField* field = main.wordSearchPage().searchField();
    EXPECT_TRUE(wordFieldMonitored(main.wordSearchPage()))
        << "the recents item first: the mode decides";

    auto menu = SearchField::makeRecentsMenuTemplate(false);
    // The menu is the action's parent and owns it. The raw pointer stays usable below because the
    // menu moves into the field, which keeps it as its template.
    QAction* monitor = new QAction(u"search:monitorClipboard"_s, menu.get());
    menu->insertAction(menu->actions().first(), monitor);
    field->setSearchMenuTemplate(std::move(menu));
    // Mode 2 alone would allow the copy, but the unchecked monitoring item now standing first
    // overrules it.
    EXPECT_FALSE(wordFieldMonitored(main.wordSearchPage()));
    main.clipboardDidChanged(u"食べる"_s);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(window.started->size(), 0);

    QAction textItem;
    setMonitorForText(main, textItem);
    EXPECT_TRUE(monitor->isChecked());
    EXPECT_TRUE(wordFieldMonitored(main.wordSearchPage()));
    // The same word can be copied again because the first copy was ignored and left the field
    // empty.
    main.clipboardDidChanged(u"食べる"_s);
    EXPECT_EQ(field->text(), u"食べる"_s);
    EXPECT_EQ(window.started->size(), 1);
    // The search is allowed to finish before the window and its dictionary are torn down.
    EXPECT_TRUE(QTest::qWaitFor([&window] { return !window.searches->isEmpty(); }, 20000));
}
