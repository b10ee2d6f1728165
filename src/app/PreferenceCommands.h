#pragma once

// The menu commands of the preferences window, the update check and the browser's cache:
// Preferences..., Check for Updates..., Show Cache and Empty Cache... get their hooks, the
// running check shows in the menu and in the preferences window, and the cache manager
// starts. Called once at start-up, before the delegate's awakeFromNib (which runs the launch
// check through the hook). Main thread only.

class AppDelegate;

void connectPreferenceCommands(AppDelegate& delegate);
