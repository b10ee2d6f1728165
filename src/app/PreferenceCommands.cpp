#include "app/PreferenceCommands.h"

#include <QAction>
#include <QPointer>

#include "app/AppDelegate.h"
#include "app/PreferencesPanel.h"
#include "app/VersionChecker.h"
#include "browser/CacheManager.h"
#include "engine/prefs/PreferenceGlobals.h"
#include "util/process/Defaults.h"

namespace {

const QString kHeadwordModeKey = QStringLiteral("headwordMode");

// Flips the flag; the item's check mark shows the new state.
void toggle(bool& flag, QAction* sender)
{
    flag = !flag;
    if (sender) {
        sender->setCheckable(true);
        sender->setChecked(flag);
    }
}

} // namespace

PreferenceCommands::PreferenceCommands(MainMenu& menu)
{
    menu.bind(MenuCommand::ShowPreferences, this, &PreferenceCommands::showPreferences);
    menu.bind(MenuCommand::ShowCache, this, &PreferenceCommands::showCache);
    menu.bind(MenuCommand::ToggleEditMode, this, &PreferenceCommands::toggleEditMode);
    menu.bind(MenuCommand::ToggleHeadwordMode, this, &PreferenceCommands::toggleHeadwordMode);
    // The check marks show the flags as they are when the menu opens: the stored headword mode
    // is read after the menus are made.
    const auto checkedBy = [](const bool& flag) {
        return [&flag](QAction& item) {
            item.setCheckable(true);
            item.setChecked(flag);
            return true;
        };
    };
    menu.validateWith(MenuCommand::ToggleEditMode, checkedBy(gEditMode));
    menu.validateWith(MenuCommand::ToggleHeadwordMode, checkedBy(gHeadwordMode));
}

void PreferenceCommands::showPreferences()
{
    PreferencesPanel::showPanel();
}

void PreferenceCommands::showCache()
{
    CacheController& window = CacheController::sharedController();
    window.show();
    window.raise();
    window.activateWindow();
}

void PreferenceCommands::toggleEditMode(QAction* sender)
{
    toggle(gEditMode, sender);
}

void PreferenceCommands::toggleHeadwordMode(QAction* sender)
{
    toggle(gHeadwordMode, sender);
    defaultsSetBoolForKey(gHeadwordMode ? 1 : 2, kHeadwordModeKey);
}

void connectPreferenceCommands(AppDelegate& delegate)
{
    delegate.hooks().checkForUpdate
        = [](bool userAsked) { VersionChecker::checkForUpdate(userAsked); };
    // The checker outlives the delegate (a check can end while the application quits): the
    // observer must not call into a delegate that is gone.
    VersionChecker::setCheckingObserver(
        [delegate = QPointer<AppDelegate>(&delegate)](bool checking) {
            if (!delegate)
                return;
            delegate->setChecking(checking);
            if (PreferencesPanel::hasSharedPanel())
                PreferencesPanel::sharedPanel().setUpdateState(checking);
        });
    MainMenu& menu = delegate.mainMenu();
    menu.own(std::make_unique<PreferenceCommands>(menu));
    delegate.setCacheRemover([] { CacheController::removeAllCache(); });
    CacheManager::startCacheManager();
}
