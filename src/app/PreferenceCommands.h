#pragma once

// The menu commands of the preferences window, the update check and the browser's cache:
// Preferences..., Show Cache and Empty Cache... are bound, Check for Updates... runs the checker
// through the delegate's hook, the running check shows in the menu and in the preferences window,
// and the cache manager starts. Edit > Edit Mode pauses the clipboard monitor while its check mark
// is on (not stored: it starts off); Edit > Headword Mode switches gHeadwordMode and stores it
// under "headwordMode". Called once at start-up, before the delegate's awakeFromNib (which runs the
// launch check through the hook). Main thread only.

#include <QObject>

class AppDelegate;
class MainMenu;
class QAction;

class PreferenceCommands : public QObject {
    Q_OBJECT

public:
    explicit PreferenceCommands(MainMenu& menu);

    void showPreferences();
    void showCache();
    // Each flips its flag and puts the sender's check mark on the new state.
    void toggleEditMode(QAction* sender);
    void toggleHeadwordMode(QAction* sender);
};

void connectPreferenceCommands(AppDelegate& delegate);
