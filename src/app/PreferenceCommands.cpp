#include "app/PreferenceCommands.h"

#include "app/AppDelegate.h"
#include "app/PreferencesPanel.h"
#include "app/VersionChecker.h"
#include "browser/CacheManager.h"

void connectPreferenceCommands(AppDelegate& delegate)
{
    delegate.hooks().checkForUpdate = [](bool userAsked) { VersionChecker::checkForUpdate(userAsked); };
    VersionChecker::setCheckingObserver([&delegate](bool checking) {
        delegate.setChecking(checking);
        if (PreferencesPanel::hasSharedPanel())
            PreferencesPanel::sharedPanel().setUpdateState(checking);
    });
    MainMenu& menu = delegate.mainMenu();
    menu.setHook(QStringLiteral("showPreferences"), [](QAction*) { PreferencesPanel::showPanel(); });
    menu.setHook(QStringLiteral("checkForUpdate"),
        [](QAction*) { VersionChecker::checkForUpdate(true); });
    menu.setHook(QStringLiteral("showCacheAction"), [](QAction*) {
        CacheController& window = CacheController::sharedController();
        window.show();
        window.raise();
        window.activateWindow();
    });
    delegate.setCacheRemover([] { CacheController::removeAllCache(); });
    CacheManager::startCacheManager();
}
