#pragma once

// The one web profile of every browser view, "YomiraWebPreferences": cookies, cache and
// settings stored under the application's data location. Tests switch to an off-the-record
// profile before the first view is made. The profile lives as long as the process (pages must
// not outlive it). While private browsing is on, browser windows opened get a second,
// off-the-record profile that keeps nothing after the process ends. Main thread only.

#include <functional>

#include <QString>
#include <QWebEngineSettings>

class QWebEngineProfile;

QWebEngineProfile& browserProfile();
// Runs the step on the shared profile: at once when it exists, else when it is made (the web
// engine starts with the first page, not with the program).
void whenBrowserProfileIsMade(std::function<void(QWebEngineProfile&)> step);
// From now on the shared profile keeps nothing on disk; only before the first browserProfile().
void useOffTheRecordBrowserProfile();

// "web:privateBrowsing": windows opened from now on keep no cookies, cache or history on disk.
bool privateBrowsingEnabled();
void setPrivateBrowsingEnabled(bool enabled);
// The off-the-record profile of private browsing (made on first use, with the shared
// profile's settings), and the profile a browser window opened now uses.
QWebEngineProfile& privateBrowsingProfile();
QWebEngineProfile& profileForNewWindow();

// The page settings the preferences offer (plug-ins, JavaScript, JavaScript opening windows,
// images), as stored; unset ones have their defaults (on, but windows opened by JavaScript).
bool browserAttribute(QWebEngineSettings::WebAttribute attribute);
// Stores the setting and applies it to every browser profile.
void setBrowserAttribute(QWebEngineSettings::WebAttribute attribute, bool on);

// Which cookies the browser accepts ("web:cookieAcceptPolicy"): all, none, or only those of
// the page's own site.
enum class CookieAcceptPolicy { Always = 0, Never = 1, OnlyFromMainDocumentDomain = 2 };
CookieAcceptPolicy cookieAcceptPolicy();
void setCookieAcceptPolicy(CookieAcceptPolicy policy);
// Whether a cookie of that kind is taken under the policy.
bool acceptsCookie(CookieAcceptPolicy policy, bool thirdParty);

// The home page ("web:homePage"); with none stored, the built-in home page is stored and
// returned.
QString homePageURLString();
