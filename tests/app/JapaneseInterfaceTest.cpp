// The Japanese interface as a user meets it: every menu and the preferences window, walked for
// texts left in English and for texts cut short.

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include "PreferenceTestSupport.h"
#include "app/MainMenu.h"
#include "app/NibStringsExtractor.h"
#include "app/PrefController.h"
#include "app/PreferencesPanel.h"
#include "browser/BrowserProfile.h"
#include "mainwindow/YomiraDocument.h"
#include "dictset/FakeUiBridge.h"
#include "engine/index/EdictWordLists.h"
#include "gui/core/WindowGrab.h"
#include "support/EngineTestSupport.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"

namespace {

// Texts that stay English on purpose: two Display items the launch adds untranslated, the EDICT
// word lists' items (the command reads their titles), and names that no language translates.
bool keptInEnglish(const QString& text)
{
    static const QStringList kept = [] {
        QStringList titles { QStringLiteral("EDICT Markings"), QStringLiteral("Show Word List"),
            QString::fromLatin1(kEdictSubListsTitle), QStringLiteral("SKIP"),
            QStringLiteral("Yomira"), QStringLiteral("EPWING") };
        for (const char* title : edictWordListTitles())
            titles << QString::fromLatin1(title);
        return titles;
    }();
    return kept.contains(text);
}

// A text a user reads that holds an English word: two Latin letters in a row outside names (a
// font's with its size and style, as the font dialog names them: "DejaVu Serif 14 Bold").
bool looksEnglish(QString text)
{
    text.remove(QLatin1Char('&'));
    if (text.trimmed().isEmpty() || keptInEnglish(text))
        return false;
    static const QRegularExpression names(QStringLiteral(
        "Yomira|EDICT|JLPT|SKIP|EPWING|StarDict|Web|JavaScript|Cookie|Unicode|Gakken|Halpern|Heisig|Haig|Nelson|O'Neill|"
        "(DejaVu|Noto)( [A-Za-z]+)+( \\d+( [A-Za-z]+)+)?|https?://\\S+|[A-Z]{2,}"));
    text.remove(names);
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    return text.contains(word);
}

void walkMenu(const QMenu& menu, QStringList& english)
{
    if (looksEnglish(menu.title()))
        english << menu.title();
    for (const QAction* item : menu.actions()) {
        if (item->isSeparator())
            continue;
        if (item->menu() && item->menu() != &menu)
            walkMenu(*item->menu(), english);
        else if (looksEnglish(item->text()))
            english << menu.title() + QStringLiteral(" > ") + item->text();
    }
}

// The texts of the window's visible controls in English, and those drawn narrower than they need.
void walkWindow(const QWidget& window, QStringList& english, QStringList& clipped)
{
    const auto check = [&](const QWidget& widget, const QString& text, int needed) {
        if (!widget.isVisible() || text.isEmpty())
            return;
        if (looksEnglish(text))
            english << text;
        if (widget.width() < needed)
            clipped << QStringLiteral("%1 (%2 < %3)").arg(text).arg(widget.width()).arg(needed);
    };
    // A flat tool button draws no frame around its text, so the text alone has to fit.
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        const auto* tool = qobject_cast<const QToolButton*>(button);
        check(*button, button->text(),
            tool && tool->autoRaise() ? button->fontMetrics().horizontalAdvance(button->text())
                                      : button->minimumSizeHint().width());
    }
    for (const QLabel* label : window.findChildren<QLabel*>())
        check(*label, label->text(), label->wordWrap() ? 0 : label->minimumSizeHint().width());
    for (const QGroupBox* group : window.findChildren<QGroupBox*>())
        check(*group, group->title(), 0);
    for (const QComboBox* popUp : window.findChildren<QComboBox*>()) {
        for (int index = 0; index < popUp->count(); ++index)
            check(*popUp, popUp->itemText(index), 0);
    }
    for (const QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        for (int index = 0; index < tabs->count(); ++index)
            check(*tabs, tabs->tabText(index), 0);
    }
}

class JapaneseInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!mJapanese.load(resourcesPath() + QStringLiteral("translations/yomira_ja.qm")))
            GTEST_SKIP() << "yomira_ja.qm is not built";
        QCoreApplication::installTranslator(&mJapanese);
    }
    void TearDown() override { QCoreApplication::removeTranslator(&mJapanese); }

    PreferenceTestEnvironment environment;
    std::shared_ptr<FakeUiBridge> bridge = std::make_shared<FakeUiBridge>();
    UiBridge::Installed installed { bridge };
    QTranslator mJapanese;
};

TEST_F(JapaneseInterfaceTest, EveryMenuAndThePreferencesWindowAreTranslatedAndWhole)
{
    MainMenu menu;
    for (const std::unique_ptr<QMenu>& top : menu.menus())
        NibStringsExtractor::localizeMenu(top.get());
    menu.addMissingItems();
    QStringList english;
    for (const std::unique_ptr<QMenu>& top : menu.menus())
        walkMenu(*top, english);
    EXPECT_EQ(english, QStringList()) << "menus";

    PrefController().applyStoredDefaults();
    PreferencesPanel panel;
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    english.clear();
    QStringList clipped;
    for (int tab = 0; tab < panel.tabWidget()->count(); ++tab) {
        panel.tabWidget()->setCurrentIndex(tab);
        QTest::qWait(50);
        walkWindow(panel, english, clipped);
        grabWhenAsked(panel, QStringLiteral("preferences-ja-%1").arg(tab));
    }
    english.removeDuplicates();
    clipped.removeDuplicates();
    EXPECT_EQ(english, QStringList()) << "preferences";
    EXPECT_EQ(clipped, QStringList()) << "preferences";
}

// The main window in Japanese: no button of any page is drawn narrower than its text.
TEST_F(JapaneseInterfaceTest, TheMainWindowsButtonsHoldTheirTranslatedTexts)
{
    const TemporaryDataFolder data;
    PrefController().applyStoredDefaults();
    useOffTheRecordBrowserProfile();
    const auto main = std::make_unique<YomiraDocument>();
    main->makeWindowControllers();
    main->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main->window()));
    QStringList clipped;
    for (int page = 0; page < YomiraDocument::kPageCount; ++page) {
        main->setPage(page);
        QTest::qWait(50);
        QStringList english;
        walkWindow(*main->window(), english, clipped);
        grabWhenAsked(*main->window(), QStringLiteral("main-ja-%1").arg(page));
    }
    clipped.removeDuplicates();
    EXPECT_EQ(clipped, QStringList());
    main->close();
}

} // namespace
