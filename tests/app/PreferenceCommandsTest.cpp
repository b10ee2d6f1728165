// Edit > Edit Mode and Edit > Headword Mode as the menu triggers them: their check marks, the
// stored headword mode at the next start, and the clipboard monitor held back while editing.

#include "app/PreferenceCommands.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include "PreferenceTestSupport.h"
#include "app/ClipboardController.h"
#include "app/MainMenu.h"
#include "app/PrefController.h"
#include "documents/DocumentsTestSupport.h"
#include "gui/core/ClipboardWordReceiver.h"
#include "util/process/Defaults.h"

using namespace Qt::StringLiterals;

namespace {

class PreferenceCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { menu.own(std::make_unique<PreferenceCommands>(menu)); }

    QAction& item(MenuCommand command) { return *menu.item(command); }
    // The Edit menu as it opens: the check mark of the item.
    bool checkedWhenShown(MenuCommand command)
    {
        emit menu.menus()[1]->aboutToShow();
        return item(command).isChecked();
    }

    const PreferenceTestEnvironment environment {};
    MainMenu menu;
};

QStringList storedKeys()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, u"com.yomirax"_s, u"Yomira"_s)
        .allKeys();
}

class WordReceiver : public QObject, public ClipboardWordReceiver {
public:
    QStringList words;
    void clipboardDidChanged(const QString& word) override { words.push_back(word); }
};

} // namespace

TEST_F(PreferenceCommandsTest, HeadwordModeIsStoredAndComesBackAtTheNextStart)
{
    PrefController().applyStoredDefaults();
    EXPECT_FALSE(gHeadwordMode); // nothing stored: off
    EXPECT_FALSE(checkedWhenShown(MenuCommand::ToggleHeadwordMode));
    for (const bool on : { true, false, true }) {
        item(MenuCommand::ToggleHeadwordMode).trigger();
        EXPECT_EQ(gHeadwordMode, on);
        EXPECT_EQ(item(MenuCommand::ToggleHeadwordMode).isChecked(), on);
        EXPECT_EQ(defaultsObjectForKey(u"headwordMode"_s).toBool(), on);
        // The next start reads it, and the menu shows it.
        gHeadwordMode = !on;
        PrefController().applyStoredDefaults();
        EXPECT_EQ(gHeadwordMode, on);
        EXPECT_EQ(checkedWhenShown(MenuCommand::ToggleHeadwordMode), on);
    }
    QMenu& edit = *menu.menus()[1];
    edit.popup(QPoint(20, 20));
    if (QTest::qWaitForWindowExposed(&edit))
        keepGrab(edit.grab().toImage(), u"edit-menu-headword-mode.png"_s);
    edit.hide();
}

// While editing, copies wait; when editing ends, the first poll delivers the word the
// clipboard holds then, once. Edit mode starts off and is not stored.
TEST_F(PreferenceCommandsTest, EditModeHoldsTheClipboardBackUntilItIsTurnedOff)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    WordReceiver document;
    ClipboardController monitor(clipboard);
    monitor.setDocuments([&document] { return QList<QObject*> { &document }; });
    const auto copy = [&](const QString& text) {
        clipboard->setText(text);
        QCoreApplication::processEvents();
        monitor.checkPasteboard();
    };
    const QStringList storedBefore = storedKeys();
    EXPECT_FALSE(gEditMode);
    EXPECT_FALSE(checkedWhenShown(MenuCommand::ToggleEditMode));

    copy(u"apple"_s);
    item(MenuCommand::ToggleEditMode).trigger();
    EXPECT_TRUE(gEditMode);
    EXPECT_TRUE(checkedWhenShown(MenuCommand::ToggleEditMode));
    copy(u"banana"_s);
    copy(u"cherry"_s);
    EXPECT_EQ(document.words, QStringList { u"apple"_s });

    item(MenuCommand::ToggleEditMode).trigger();
    EXPECT_FALSE(gEditMode);
    EXPECT_FALSE(item(MenuCommand::ToggleEditMode).isChecked());
    monitor.checkPasteboard();
    monitor.checkPasteboard();
    EXPECT_EQ(document.words, (QStringList { u"apple"_s, u"cherry"_s }));
    EXPECT_EQ(storedKeys(), storedBefore);
    clipboard->clear();
}
