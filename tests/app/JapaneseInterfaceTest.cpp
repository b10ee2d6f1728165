// The Japanese interface as a user meets it: every menu, the preferences window and every page
// of the main window, walked for texts left in English and for texts cut short.

#include <filesystem>
#include <memory>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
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
#include "app/InterfaceTranslation.h"
#include "app/MainMenu.h"
#include "app/NibStringsExtractor.h"
#include "app/PrefController.h"
#include "app/PreferencesPanel.h"
#include "browser/BrowserProfile.h"
#include "dictset/FakeUiBridge.h"
#include "documents/MyTextView.h"
#include "documents/viewer/FileController.h"
#include "engine/index/EdictWordLists.h"
#include "gui/core/WindowGrab.h"
#include "mainwindow/FocusedTransliteration.h"
#include "mainwindow/YomiraDocument.h"
#include "support/EngineTestSupport.h"
#include "support/LoadedDictionarySet.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"

namespace {

// Texts that stay English on purpose: two Display items the launch adds untranslated, the EDICT
// word lists' items (the command reads their titles), the dictionary sets of other languages,
// and names that no language translates.
bool keptInEnglish(const QString& text)
{
    static const QStringList kept = [] {
        QStringList titles { QStringLiteral("EDICT Markings"), QStringLiteral("Show Word List"),
            QString::fromLatin1(kEdictSubListsTitle), QStringLiteral("SKIP"),
            QStringLiteral("Yomira"), QStringLiteral("EPWING"), QStringLiteral("Russian"),
            QStringLiteral("Russian Explanatory"), QStringLiteral("Chinese") };
        for (const char* title : edictWordListTitles())
            titles << QString::fromLatin1(title);
        return titles;
    }();
    return kept.contains(text);
}

// A text a user reads that holds an English word: two Latin letters in a row outside names (a
// font's with its size and style, as the font dialog names them: "DejaVu Serif 14 Bold"),
// paths and a menu item's keys.
bool looksEnglish(QString text)
{
    text = text.section(QLatin1Char('\t'), 0, 0);
    text.remove(QLatin1Char('&'));
    if (text.trimmed().isEmpty() || keptInEnglish(text))
        return false;
    static const QRegularExpression names(QStringLiteral(
        "Yomira|EDICT|JLPT|SKIP|EPWING|StarDict|Web|JavaScript|Cookie|Unicode|Gakken|Halpern|"
        "Heisig|Haig|Nelson|O'Neill|(DejaVu|Noto)( [A-Za-z]+)+( \\d+( [A-Za-z]+)+)?|"
        "https?://\\S+|/\\S*|jlptaudio|zip|kanjidic|[A-Z]{2,}"));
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

// The main window in Japanese with something on each page (a kanji shown, a file in the viewer,
// the set loaded): no text a user reads left in English, no button narrower than its text. The
// pages, Edit's transliteration item and the results' context menu were walked by nobody.
TEST_F(JapaneseInterfaceTest, EveryPageOfTheMainWindowIsTranslatedAndWhole)
{
    const std::string kanjidic = resourcesPath().toStdString() + "Dicts/kanjidic";
    if (!std::filesystem::is_regular_file(kanjidic))
        GTEST_SKIP() << "the generated kanji resources are missing: build first";
    const yomira::test::LoadedDictionarySet set([](const std::filesystem::path&) {});
    const TemporaryDataFolder data;
    const std::filesystem::path file = data.write("notes.txt", "a\nb\nc\n");
    PrefController().applyStoredDefaults();
    const auto main = std::make_unique<YomiraDocument>();
    main->makeWindowControllers();
    main->window()->resize(1100, 800);
    main->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main->window()));
    const int32_t food = KanjiPage::kanjiOfTitle(QStringLiteral("食"));
    ASSERT_GE(food, 0);
    main->kanjiPage().showKanji(food);
    main->dictViewerPage().dictViewer()->loadFile(
        QString::fromStdString(file.string()), Encoding::UTF8);

    QStringList english;
    QStringList clipped;
    for (int page = 0; page < YomiraDocument::kPageCount; ++page) {
        main->setPage(page);
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->pageWidget(page)->isVisible(); }));
        walkWindow(*main->window(), english, clipped);
        grabWhenAsked(*main->window(), QStringLiteral("main-ja-%1").arg(page));
    }

    // The kanji's entry: its labels and headings, not its English meanings.
    main->setPage(YomiraDocument::kKanjiPage);
    const QString entry = main->kanjiPage().radicalInfoView()->toPlainText()
        + main->kanjiPage().kanjiInfoView()->toPlainText();
    static const QRegularExpression labels(
        QStringLiteral("\\b(kanji|strokes|grade|radical|on|kun|nanori|meaning):|\\bExamples\\b"));
    for (const QRegularExpressionMatch& label : labels.globalMatch(entry))
        english << label.captured();

    main->setPage(YomiraDocument::kWordPage);
    MyTextView& article = *main->wordSearchPage().articleView();
    article.setPlainText(QStringLiteral("toukyou"));
    article.selectAll();
    article.setFocus();
    QAction transliteration;
    validateTransliteration(transliteration, main->window());
    if (looksEnglish(transliteration.text()))
        english << transliteration.text();
    // The selection's own word is no English.
    article.setPlainText(QStringLiteral("東京"));
    article.selectAll();
    const std::unique_ptr<QMenu> resultsMenu = article.menuForEvent(QPoint(2, 2));
    walkMenu(*resultsMenu, english);

    english.removeDuplicates();
    clipped.removeDuplicates();
    EXPECT_EQ(english, QStringList());
    EXPECT_EQ(clipped, QStringList());
    main->close();
}

// Qt's own texts (a message box's standard buttons, as in the quit questions) follow the
// interface into Japanese; a language we do not translate leaves Qt's English too.
TEST(InterfaceTranslation, QtsOwnTextsFollowOursAndOnlyOurs)
{
    QTranslator own;
    QTranslator qt;
    if (!loadInterfaceTranslations(QLocale(QLocale::Japanese, QLocale::Japan), own, qt))
        GTEST_SKIP() << "yomira_ja.qm is not built";
    ASSERT_FALSE(qt.isEmpty()) << "Qt's Japanese catalogue is missing: run scripts/setup.sh";
    QCoreApplication::installTranslator(&qt);
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
    QCoreApplication::removeTranslator(&qt);

    QTranslator german;
    QTranslator germanQt;
    EXPECT_FALSE(loadInterfaceTranslations(QLocale(QLocale::German), german, germanQt));
    EXPECT_TRUE(germanQt.isEmpty());
}

} // namespace
