/*
 * Drives the preferences window and its neighbours (font dialog, cookie sheet, menu commands,
 * version check) and checks what reaches the settings, the globals and the widgets. Most tests
 * build a PreferencesPanel inside a fixture that isolates the settings, keeps the browser profile
 * off the record and answers alerts through a fake bridge. A recurring method is to take
 * storedSettings() before and after an action and compare the two maps. Waits on window exposure,
 * activation or a condition stand before checks that depend on the event loop.
 */
#include "app/PreferencesPanel.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkCookie>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

#include "PreferenceTestSupport.h"
#include "app/AppDelegate.h"
#include "app/PrefController.h"
#include "app/PreferenceCommands.h"
#include "app/VersionChecker.h"
#include "browser/BrowserProfile.h"
#include "browser/CacheManager.h"
#include "dictset/DictCenter.h"
#include "dictset/FakeUiBridge.h"
#include "documents/MyTextView.h"
#include "engine/styled/StyleTextHandler.h"
#include "gui/core/WindowGrab.h"
#include "support/LoopbackHttpServer.h"
#include "util/process/Defaults.h"

using namespace Qt::StringLiterals;

namespace {

// Members are built in the order written: the settings and globals are guarded first, then the
// bridge is made and installed. They go in reverse, so the bridge is uninstalled before the
// globals are put back.
class PreferencesPanelTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the fixture, so the in-memory profile is chosen before a
    // test asks for browserProfile().
    static void SetUpTestSuite() { useOffTheRecordBrowserProfile(); }

    PreferenceTestEnvironment environment;
    std::shared_ptr<FakeUiBridge> bridge = std::make_shared<FakeUiBridge>();
    UiBridge::Installed installed { bridge };
};

// Both helpers are plain functions on text and numbers, so this test needs neither the fixture nor
// a window.
TEST(PreferenceFields, MaximumEntriesAndStoredTab)
{
    // Commas and outer blanks are accepted, and the result is kept between 10 and 8000: "9000"
    // gives 8000 and "3" gives 10. Text that is no number, or empty, gives the lower limit.
    const struct {
        const char* typed;
        int stored;
    } entries[] = { { "1,500", 1500 }, { "9000", 8000 }, { "3", 10 }, { "abc", 10 }, { "", 10 },
        { "8,000", 8000 }, { " 250 ", 250 } };
    for (const auto& c : entries)
        EXPECT_EQ(maxReturnedEntriesFromText(QString::fromLatin1(c.typed)), c.stored) << c.typed;

    // With six tabs the valid indexes run from 0 to 5, so a stored 99 opens 5 and -1 opens 0.
    const struct {
        int64_t stored;
        int opened;
    } tabs[] = { { 99, 5 }, { -1, 0 }, { 0, 0 }, { 3, 3 }, { 5, 5 } };
    for (const auto& c : tabs)
        EXPECT_EQ(tabIndexForStored(c.stored, 6), c.opened) << c.stored;
}

// Speech part 1 shows neither form, 2 the mark, 3 the text and 4 both. The reading in capitals
// appears for romaji 1 and 2 but not for 0.
TEST_F(PreferencesPanelTest, TheSampleFollowsPartOfSpeechAndRomaji)
{
    const struct {
        int speechPart;
        int romaji;
        bool mark;
        bool text;
    } cases[] = { { 1, 1, false, false }, { 2, 0, true, false }, { 3, 0, false, true }, { 4, 2, true, true } };
    for (const auto& c : cases) {
        // A new handler for each row, so that text from the previous row cannot satisfy a check.
        CStyleTextHandler scrap(256, 10);
        fillPreferenceSample(scrap, c.speechPart, c.romaji);
        MyTextView view;
        view.setScrap(scrap);
        const QString shown = view.toPlainText();
        // The mark stands before the headword, so a sample that does not begin with the headword
        // has one.
        EXPECT_EQ(!shown.startsWith(u"例会"_s), c.mark) << c.speechPart << ": " << shown.toStdString();
        EXPECT_EQ(shown.contains(u"(n,vs)"_s), c.text) << c.speechPart;
        EXPECT_EQ(shown.contains(u":REIKAI"_s), c.romaji != 0);
        EXPECT_TRUE(shown.endsWith(u"illustration, example"_s)) << shown.toStdString();
    }
}

// Follows one window through its tab, its number field and its text font, and checks the stored
// value together with the global or widget that shows it.
TEST_F(PreferencesPanelTest, FieldsTabsAndFontsWriteTheirSettings)
{
    // These two fix the sample expected further down: no part of speech, but the reading in
    // capitals.
    gSpeechPart = 1;
    gRomaji = 1;
    // Stored before the panel is built, since the panel picks its first tab on construction. 99 is
    // beyond the last tab on purpose.
    defaultsSetIntegerForKey(99, u"preferences:selectedTab"_s);
    PrefController().applyStoredDefaults(); // the colours and fonts a launch stores
    PreferencesPanel panel;
    EXPECT_EQ(panel.tabWidget()->currentIndex(), panel.tabWidget()->count() - 1) << "the last tab";
    panel.tabWidget()->setCurrentIndex(0);
    // The setting is read after the save, so the old 99 must not have survived it or been written
    // again.
    PrefController::sharedController().saveGlobals();
    EXPECT_EQ(defaultsIntegerForKey(u"preferences:selectedTab"_s), 0);

    defaultsSetIntegerForKey(-1, u"preferences:selectedTab"_s);
    EXPECT_EQ(PreferencesPanel().tabWidget()->currentIndex(), 0) << "the first tab";

    panel.maxEntriesField()->setText(u"1,500"_s);
    // Setting the text from code does not emit editingFinished, so the handler is called directly.
    panel.doHistLen();
    EXPECT_EQ(defaultsIntegerForKey(u"search:maxReturnedEntries"_s), 1500);
    EXPECT_EQ(gMaxReturnedEntries, 1500);

    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(panel.textSample()->toPlainText(), u"例会 [れいかい :REIKAI] illustration, example"_s);
    grabWhenAsked(panel, u"preferences-text"_s);

    QFont font(u"DejaVu Serif"_s);
    font.setPointSize(19);
    // One call must update the label, the stored font, gTextSize and the sample already on screen.
    // The checks below take these one by one.
    panel.changeTextFont(font);
    EXPECT_EQ(panel.textFontLabel()->text(), u"Text font: DejaVu Serif 19 Book"_s);
    EXPECT_EQ(gTextSize, 19);
    EXPECT_EQ(textFont().family(), u"DejaVu Serif"_s);
    QTextCursor cursor(panel.textSample()->document());
    // charFormat() describes the character before the cursor, so position 2 reads the second
    // character of the headword.
    cursor.setPosition(2);
    EXPECT_EQ(cursor.charFormat().font().family(), u"DejaVu Serif"_s) << "the sample at once";
}

// Every stored value as text, for comparing the settings before and after an action.
std::map<std::string, std::string> storedSettings()
{
    QSettings settings = userSettings();
    // Standard strings in an ordered map compare directly, and the test framework can print them
    // when a check fails.
    std::map<std::string, std::string> all;
    for (const QString& key : settings.allKeys()) {
        const QVariant value = settings.value(key);
        // Binary values are turned into hex, because bytes that are not valid text could be lost
        // in toString() and hide a difference.
        all[key.toStdString()] = value.typeId() == QMetaType::QByteArray
            ? value.toByteArray().toHex().toStdString()
            : value.toString().toStdString();
    }
    return all;
}

// Has two halves: looking through the window must leave the settings alone, and a chosen font must
// come back with the same family, weight, slant and size.
TEST_F(PreferencesPanelTest, OpeningTheWindowChangesNoSettingAndAFontReadsBackAsChosen)
{
    PrefController().applyStoredDefaults();
    MyTextView results; // the word page's article, whose font the sample must not take over
    CStyleTextHandler scrap(256, 10);
    fillPreferenceSample(scrap, 4, 1);
    results.setScrap(scrap);
    // Taken after the defaults are stored and the article is filled, so what those steps write is
    // not blamed on the window.
    std::map<std::string, std::string> before = storedSettings();
    {
        // The inner block destroys the panel before the second snapshot, so anything written on
        // closing is counted too.
        PreferencesPanel panel;
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        // Visits each tab, because a page could store something when it is first shown.
        for (int tab = 0; tab < panel.tabWidget()->count(); ++tab)
            panel.tabWidget()->setCurrentIndex(tab);
    }
    std::map<std::string, std::string> after = storedSettings();
    // Which tab was last on show is what the window keeps.
    before.erase("preferences:selectedTab");
    after.erase("preferences:selectedTab");
    // A missing choice may be stored with the value it stood for; nothing stored changes, and
    // no view takes a font of its own.
    std::vector<std::string> changed;
    for (const auto& [key, value] : after) {
        // A key present before must have the same value. A new key is tolerated unless it starts
        // with text_font_, which would mean that a view had stored a font of its own.
        if (before.contains(key) ? before.at(key) != value : key.starts_with("text_font_"))
            changed.push_back(key + " = " + value);
    }
    // The loop above walks the later map and cannot see a key that has gone, so this one looks
    // from the other side.
    for (const auto& [key, value] : before) {
        if (!after.contains(key))
            changed.push_back(key + " removed");
    }
    // Comparing the whole list prints every changed key at once when the check fails.
    EXPECT_EQ(changed, std::vector<std::string> {});

    // Bold and italic rows alternate with plain ones, and the last row returns to a plain face, so
    // a weight or slant left over from an earlier choice would show.
    const struct {
        const char* family;
        const char* style;
        int points;
        QFont::Weight weight;
        bool italic;
    } fonts[] = { { "DejaVu Sans", "Book", 12, QFont::Normal, false },
        { "DejaVu Serif", "Bold", 19, QFont::Bold, false },
        { "DejaVu Sans", "Oblique", 14, QFont::Normal, true },
        { "DejaVu Sans Mono", "Bold Oblique", 10, QFont::Bold, true },
        { "DejaVu Sans", "Book", 13, QFont::Normal, false } };
    PreferencesPanel panel;
    for (const auto& c : fonts) {
        // The font dialog names the face by its style.
        QFont chosen = QFontDatabase::font(QString::fromLatin1(c.family), QString::fromLatin1(c.style), c.points);
        panel.changeTextFont(chosen);
        QFont kanji = chosen;
        // Twenty points more than the text font keeps the two settings distinguishable: 12 gives
        // 32. The results, 30 to 39, also lie within the kanji font's limits of 20 and 96.
        kanji.setPointSize(c.points + 20);
        panel.changeKanjiFont(kanji);
        for (const QFont& stored : { textFont(), kanjiFont() }) {
            EXPECT_EQ(stored.family(), chosen.family()) << c.family;
            // QFontInfo reports the face that was matched, not the one asked for, so a bold font
            // that falls back to a regular face fails here.
            EXPECT_EQ(QFontInfo(stored).weight(), c.weight) << c.family << c.points;
            EXPECT_EQ(QFontInfo(stored).italic(), c.italic) << c.family << c.points;
        }
        EXPECT_EQ(textFont().pointSize(), c.points);
        EXPECT_EQ(kanjiFont().pointSize(), c.points + 20);
        const std::map<std::string, std::string> stored = storedSettings();
        // Opening a second window on the chosen fonts must not store them again in another form.
        PreferencesPanel reopened;
        EXPECT_EQ(storedSettings(), stored) << "reopened on " << c.family << c.points;
        EXPECT_EQ(QFontInfo(textFont()).italic(), c.italic) << c.family << c.points;
    }
}

// Runs the font dialog that the button opens: look sees it, then its OK is pressed.
void answerFontDialog(QAbstractButton& button, const std::function<void(QFontDialog&)>& look)
{
    // The click below does not return while the dialog is open, so a timer has to answer it from
    // inside the dialog's own event loop.
    bool answered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        // The timer may fire before the dialog is visible, or again while it is being answered.
        // Both are ignored.
        if (!dialog || answered || !dialog->isVisible())
            return;
        // Set before look runs, because look may process events and let the timer fire again.
        answered = true;
        look(*dialog);
        dialog->accept();
    });
    // Must start before the click; after it, the dialog would already be waiting with nobody to
    // answer.
    poll.start(10);
    button.click();
    // Fails when the button opened no font dialog, in which case look never ran and its checks
    // proved nothing.
    EXPECT_TRUE(answered);
}

// Finds a pop-up by one of its items, as the panel offers no accessor for it. The first match in
// the widget tree is returned, so the item has to be distinctive; null means none has it.
QComboBox* popUpOffering(const QWidget& window, const QString& item)
{
    for (QComboBox* popUp : window.findChildren<QComboBox*>()) {
        if (popUp->findText(item) >= 0)
            return popUp;
    }
    return nullptr;
}

QAbstractButton* buttonTitled(const QWidget& window, const QString& title)
{
    // The whole caption must match, including the dots of "Text Font...". Buttons on tabs not on
    // show are found as well.
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

// The font dialog opens on the font as stored, the label names its face, and OK with no
// change stores nothing: a font stored without a style name (as a launch stores the system
// font) once opened on the dialog's first style, "Oblique".
TEST_F(PreferencesPanelTest, TheFontDialogOpensOnTheStoredFontAndOkAloneChangesNothing)
{
    // The first row has no style name and must still be shown and opened as "Book"; the second
    // checks that a named style is kept.
    const struct {
        const char* family;
        const char* style; // null: stored without a style name
        int points;
        const char* shownStyle;
        QFont::Weight weight;
    } cases[] = { { "DejaVu Sans", nullptr, 12, "Book", QFont::Normal },
        { "DejaVu Serif", "Bold", 14, "Bold", QFont::Bold } };
    PreferencesPanel panel;
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        const QString family = QString::fromLatin1(c.family);
        // The plain constructor leaves the style name empty, which is the case the null stands
        // for.
        QFont font = c.style ? QFontDatabase::font(family, QString::fromLatin1(c.style), c.points)
                             : QFont(family, c.points);
        panel.changeTextFont(font);
        font.setPointSize(c.points + 20);
        panel.changeKanjiFont(font);
        EXPECT_EQ(panel.textFontLabel()->text(),
            u"Text font: %1 %2 %3"_s.arg(family).arg(c.points).arg(
                QString::fromLatin1(c.shownStyle)));
        // Taken once both fonts are stored. Each dialog is later compared with this same snapshot,
        // so a change made by the first would also fail the second.
        const std::map<std::string, std::string> stored = storedSettings();
        for (const QString& title : { u"Text Font..."_s, u"Kanji Font..."_s }) {
            SCOPED_TRACE(title.toStdString());
            QAbstractButton* button = buttonTitled(panel, title);
            // Leaves the test on a missing button, since the next statement dereferences it.
            ASSERT_NE(button, nullptr);
            answerFontDialog(*button, [&](QFontDialog& dialog) {
                // Read before the dialog is accepted, so this is the font it opened on and not a
                // later choice.
                const QFont opened = dialog.currentFont();
                EXPECT_EQ(opened.family(), family);
                EXPECT_EQ(opened.styleName(), QString::fromLatin1(c.shownStyle));
                EXPECT_FALSE(QFontInfo(opened).italic());
                EXPECT_EQ(QFontInfo(opened).weight(), c.weight);
                grabWhenAsked(dialog, u"preferences-font-dialog"_s);
            });
            EXPECT_EQ(storedSettings(), stored);
        }
        EXPECT_FALSE(QFontInfo(textFont()).italic());
    }
}

// The main window keeps its tab bar for 0 and shows the toolbar of pages for any other value.
TEST_F(PreferencesPanelTest, ThePagesChoiceNamedTabsKeepsTheTabBar)
{
    PreferencesPanel panel;
    QComboBox* pages = popUpOffering(panel, u"Tabs"_s);
    ASSERT_NE(pages, nullptr);
    // The numbers are not compared with each other: the tab bar is 0, and the toolbar may be any
    // other value.
    for (const auto& [label, toolbar] :
        { std::pair(u"Tabs"_s, false), std::pair(u"Toolbar"_s, true) }) {
        const int index = pages->findText(label);
        ASSERT_GE(index, 0) << label.toStdString();
        pages->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated, which is sent when a user picks an item, so
        // the test sends it.
        emit pages->activated(index);
        // The trailing space belongs to the key. Without it a different, missing setting would be
        // read.
        EXPECT_EQ(defaultsIntegerForKey(u"common:useTabView "_s) != 0, toolbar)
            << label.toStdString();
    }
}

// The main window opens on the kanji page, the word page or the page shown when it closed:
// the third choice says so rather than naming the text page.
TEST_F(PreferencesPanelTest, TheStartPageChoicesNameThePageOpened)
{
    PreferencesPanel panel;
    QComboBox* startPage = popUpOffering(panel, u"Words"_s);
    ASSERT_NE(startPage, nullptr);
    QStringList items;
    for (int index = 0; index < startPage->count(); ++index)
        items.append(startPage->itemText(index));
    // The order matters as well as the wording, because the index of the choice is what gets
    // stored, as the check of 2 below shows.
    EXPECT_EQ(items, (QStringList { u"Kanji"_s, u"Words"_s, u"Last page shown"_s }));
    emit startPage->activated(2);
    EXPECT_EQ(defaultsIntegerForKey(u"common:startPage"_s), 2);
}

TEST_F(PreferencesPanelTest, CtrlWAndEscapeCloseTheWindow)
{
    PreferencesPanel panel;
    // The window is shown again in each pass, since the key before has closed it.
    for (const QKeySequence& key :
        { QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape) }) {
        SCOPED_TRACE(key.toString().toStdString());
        panel.show();
        panel.activateWindow();
        // Key presses reach the shortcuts of the active window, so the test waits for that and not
        // merely for the window to appear.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
        // With the cursor in a text field the keys must still close the window rather than be
        // taken by the field.
        panel.maxEntriesField()->setFocus();
        QTest::keySequence(panel.windowHandle(), key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.isVisible(); }, 2000));
    }
}

// Puts one cookie in the browser's store, waits for the sheet to list it, then answers the removal
// alert first with Cancel and then with Remove All.
TEST_F(PreferencesPanelTest, CookieSheetListsAndRemovesTheBrowsersCookies)
{
    PreferencesPanel panel;
    panel.tabWidget()->setCurrentIndex(3);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // The store answers once the profile's network side runs, which a page starts.
    QWebEnginePage page(&browserProfile());
    page.setHtml(u"<p>cookies</p>"_s);
    QWebEngineCookieStore* store = browserProfile().cookieStore();
    QNetworkCookie cookie("session", "42");
    cookie.setDomain(u"example.org"_s);
    cookie.setPath(u"/"_s);
    // The store works asynchronously, so the cookie may not be there yet when this returns. That
    // is why the row count is waited for below, for up to ten seconds.
    store->setCookie(cookie, QUrl(u"https://example.org/"_s));
    panel.showCookiePanel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.cookieTable()->rowCount() == 1; }, 10000));
    EXPECT_EQ(panel.cookieTable()->item(0, 1)->text(), u"session"_s);
    QTest::qWait(100);
    grabWhenAsked(panel, u"preferences-web-cookies"_s);
    grabWhenAsked(*panel.cookiePanel(), u"preferences-cookie-sheet"_s);

    // The fake bridge hands out this answer when the alert is raised, so it has to be set before
    // the call.
    bridge->answers = { kAlertSecondButton }; // Cancel
    panel.removeAllCookies();
    EXPECT_EQ(panel.cookieTable()->rowCount(), 1);
    // Stops here if no alert was raised, as the next check reads the first message.
    ASSERT_EQ(bridge->messages().size(), 1);
    EXPECT_TRUE(bridge->messages()[0].endsWith(
        u"It removes all cookies stored by Yomira's web browser. You cannot undo this action."_s));
    bridge->answers = { kAlertFirstButton }; // Remove All
    panel.removeAllCookies();
    EXPECT_EQ(panel.cookieTable()->rowCount(), 0);
    panel.cookiePanel()->close();
}

TEST_F(PreferencesPanelTest, SearchTillSuccessFollowsTheStoredSettingAtStartUp)
{
    DictCenter center;
    // Both values are tried, so the centre's initial state cannot make the test pass by itself.
    for (const bool stored : { true, false }) {
        defaultsSetBoolForKey(stored, u"search:sSearchDisabled"_s);
        // The stored value is passed on as it is, in spite of the word Disabled in the key: true
        // turns searching till success on.
        PrefController().applySearchSettings(center);
        EXPECT_EQ(center.searchTillSuccess(), stored);
    }
}

// Checks that the commands are enabled after the delegate has woken up, then triggers two of them
// and looks for the windows they open.
TEST_F(PreferencesPanelTest, MenuCommandsAreEnabledAfterLaunch)
{
    DictCenter center;
    AppDelegate delegate(center);
    connectPreferenceCommands(delegate);
    delegate.awakeFromNib();
    for (const MenuCommand name : { MenuCommand::ShowPreferences, MenuCommand::CheckForUpdate,
             MenuCommand::ShowCache, MenuCommand::EmptyCache }) {
        QAction* command = delegate.mainMenu().item(name);
        ASSERT_NE(command, nullptr) << menuCommandName(name).data();
        EXPECT_TRUE(command->isEnabled()) << menuCommandName(name).data();
    }
    // While a check is running its menu command is disabled, so a second one cannot be started
    // from the menu.
    delegate.setChecking(true);
    EXPECT_FALSE(delegate.mainMenu().item(MenuCommand::CheckForUpdate)->isEnabled());
    delegate.setChecking(false);

    delegate.mainMenu().item(MenuCommand::ShowPreferences)->trigger();
    // The command must open the shared panel. Both shared windows outlive this test, so they are
    // closed again here.
    EXPECT_TRUE(PreferencesPanel::hasSharedPanel());
    EXPECT_TRUE(PreferencesPanel::sharedPanel().isVisible());
    PreferencesPanel::sharedPanel().close();
    delegate.mainMenu().item(MenuCommand::ShowCache)->trigger();
    EXPECT_TRUE(CacheController::sharedController().isVisible());
    CacheController::sharedController().close();
    VersionChecker::setCheckingObserver({}); // it holds this test's delegate
}

TEST_F(PreferencesPanelTest, ACheckThatEndsAfterTheDelegateIsGoneLeavesItAlone)
{
    DictCenter center;
    // Held by pointer so that it can be destroyed in the middle of the test, before the check
    // starts.
    auto delegate = std::make_unique<AppDelegate>(center);
    connectPreferenceCommands(*delegate);
    delegate.reset(); // as when the application quits while a check runs

    VersionChecker checker;
    bool done = false;
    QObject::connect(&checker, &VersionChecker::finished, [&done] { done = true; });
    // The port refuses the connection, so the check ends in a network error without leaving this
    // machine.
    checker.checkVersion(
        QUrl(u"http://127.0.0.1:%1/version"_s.arg(LoopbackHttpServer::refusedPort())), false);
    // Waiting for the finished signal makes sure the end of the check, where the observer could
    // reach the destroyed delegate, has really run.
    EXPECT_TRUE(QTest::qWaitFor([&done] { return done; }, 20000));
    // The observer is shared by all checkers, so it is cleared before the next test.
    VersionChecker::setCheckingObserver({});
}

} // namespace
