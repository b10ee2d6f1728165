#pragma once

// The one web profile of every browser view, "YomiraWebPreferences": cookies, cache and
// settings stored under the application's data location. Tests switch to an off-the-record
// profile before the first view is made. The profile lives as long as the process (pages must
// not outlive it). Main thread only.

class QWebEngineProfile;

QWebEngineProfile& browserProfile();
// From now on the shared profile keeps nothing on disk; only before the first browserProfile().
void useOffTheRecordBrowserProfile();
