/*
 * Creates the web engine profiles on first request and keeps the page settings, cookie policy,
 * private-browsing flag and home page in the stored defaults. The first browserProfile() call
 * builds the shared profile, installs the cookie filter, applies the stored attributes and then
 * runs the queued steps. A separate private profile gets the same filter and attributes when it is
 * first needed. Both live in plain globals without locking, and the off-the-record switch has to
 * be set before the shared profile exists.
 */
#include "browser/BrowserProfile.h"

#include <utility>
#include <vector>

#include <QDir>
#include <QStandardPaths>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

#include "util/process/Defaults.h"

namespace {

constexpr char kProfileName[] = "YomiraWebPreferences";
constexpr char kBuiltInHomePage[] = "https://yomirax.com/";
const QString kPrivateBrowsingKey = QStringLiteral("web:privateBrowsing");
const QString kCookiePolicyKey = QStringLiteral("web:cookieAcceptPolicy");
const QString kHomePageKey = QStringLiteral("web:homePage");

struct StoredAttribute {
    QWebEngineSettings::WebAttribute attribute;
    const char* key;
    bool defaultValue;
};

// Attributes in this table are kept in the defaults, with the last column used while nothing is
// stored. For other attributes browserAttribute() asks the live shared profile instead.
const StoredAttribute kStoredAttributes[] = {
    { QWebEngineSettings::PluginsEnabled, "web:pluginsEnabled", true },
    { QWebEngineSettings::JavascriptEnabled, "web:javaScriptEnabled", true },
    { QWebEngineSettings::JavascriptCanOpenWindows, "web:javaScriptCanOpenWindows", false },
    { QWebEngineSettings::AutoLoadImages, "web:loadsImagesAutomatically", true },
};

bool gOffTheRecord = false;
QWebEngineProfile* gPrivateProfile = nullptr;
// The shared profile once made, and what waits for it.
QWebEngineProfile* gProfile = nullptr;
std::vector<std::function<void(QWebEngineProfile&)>> gProfileSteps;

void applyStoredAttributes(QWebEngineProfile& profile)
{
    // This runs inside makeProfile(), while gProfile is still null. It is sound because table
    // attributes are answered from the defaults: the fallback in browserAttribute() would call
    // browserProfile() and start a second construction.
    for (const StoredAttribute& stored : kStoredAttributes)
        profile.settings()->setAttribute(stored.attribute, browserAttribute(stored.attribute));
}

// Every profile asks the stored policy for each cookie a page sets.
void installCookiePolicy(QWebEngineProfile& profile)
{
    // The policy is read inside the filter, not captured, so a change through
    // setCookieAcceptPolicy() counts from the next cookie without installing the filter again.
    profile.cookieStore()->setCookieFilter([](const QWebEngineCookieStore::FilterRequest& request) {
        return acceptsCookie(cookieAcceptPolicy(), request.thirdParty);
    });
}

QWebEngineProfile* makeProfile()
{
    QWebEngineProfile* profile = nullptr;
    if (gOffTheRecord) {
        // A profile constructed without a storage name is off the record in Qt WebEngine, so it
        // needs no paths.
        profile = new QWebEngineProfile;
    } else {
        profile = new QWebEngineProfile(QString::fromLatin1(kProfileName));
        const QString folder
            = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                  .filePath(QString::fromLatin1(kProfileName));
        profile->setPersistentStoragePath(folder);
        profile->setCachePath(QDir(folder).filePath(QStringLiteral("Cache")));
    }
    installCookiePolicy(*profile);
    applyStoredAttributes(*profile);
    return profile;
}

} // namespace

QWebEngineProfile& browserProfile()
{
    // Never deleted: documents, and so their pages, live until the process ends.
    if (!gProfile) {
        // gProfile is set before the steps run, so a step may itself call browserProfile(). The
        // queue is emptied first as well: a step that registers another one has it run at once,
        // and the list being walked never grows.
        gProfile = makeProfile();
        for (const auto& step : std::exchange(gProfileSteps, {}))
            step(*gProfile);
    }
    return *gProfile;
}

void whenBrowserProfileIsMade(std::function<void(QWebEngineProfile&)> step)
{
    if (gProfile)
        step(*gProfile);
    else
        gProfileSteps.push_back(std::move(step));
}

void useOffTheRecordBrowserProfile()
{
    gOffTheRecord = true;
}

bool privateBrowsingEnabled()
{
    return defaultsBoolForKey(kPrivateBrowsingKey);
}

void setPrivateBrowsingEnabled(bool enabled)
{
    defaultsSetBoolForKey(enabled, kPrivateBrowsingKey);
}

QWebEngineProfile& privateBrowsingProfile()
{
    if (!gPrivateProfile) {
        gPrivateProfile = new QWebEngineProfile; // off the record; kept like the shared one
        installCookiePolicy(*gPrivateProfile);
        applyStoredAttributes(*gPrivateProfile);
    }
    return *gPrivateProfile;
}

QWebEngineProfile& profileForNewWindow()
{
    // The flag is read at each call, so switching it affects later windows and leaves open ones on
    // their profile.
    return privateBrowsingEnabled() ? privateBrowsingProfile() : browserProfile();
}

bool browserAttribute(QWebEngineSettings::WebAttribute attribute)
{
    for (const StoredAttribute& stored : kStoredAttributes)
        if (stored.attribute == attribute)
            return storedOrDefaultBool(QString::fromLatin1(stored.key), stored.defaultValue);
    return browserProfile().settings()->testAttribute(attribute);
}

void setBrowserAttribute(QWebEngineSettings::WebAttribute attribute, bool on)
{
    for (const StoredAttribute& stored : kStoredAttributes)
        if (stored.attribute == attribute)
            defaultsSetBoolForKey(on, QString::fromLatin1(stored.key));
    browserProfile().settings()->setAttribute(attribute, on);
    // A private profile not yet made needs nothing here, since it reads the stored attributes when
    // it is created.
    if (gPrivateProfile)
        gPrivateProfile->settings()->setAttribute(attribute, on);
}

CookieAcceptPolicy cookieAcceptPolicy()
{
    const int64_t stored = defaultsIntegerForKey(kCookiePolicyKey);
    // A stored number outside 0 to 2, such as 7, must not be cast to the enum and counts as
    // Always.
    return stored >= 0 && stored <= 2 ? static_cast<CookieAcceptPolicy>(stored)
                                      : CookieAcceptPolicy::Always;
}

void setCookieAcceptPolicy(CookieAcceptPolicy policy)
{
    defaultsSetIntegerForKey(static_cast<int32_t>(policy), kCookiePolicyKey);
}

bool acceptsCookie(CookieAcceptPolicy policy, bool thirdParty)
{
    switch (policy) {
    case CookieAcceptPolicy::Always:
        return true;
    case CookieAcceptPolicy::Never:
        return false;
    case CookieAcceptPolicy::OnlyFromMainDocumentDomain:
        return !thirdParty;
    }
    return true;
}

QString homePageURLString()
{
    const QString stored = defaultsObjectForKey(kHomePageKey).toString().trimmed();
    // The value was trimmed, so one made of blanks counts as unset and is replaced by the built-in
    // page.
    if (!stored.isEmpty())
        return stored;
    defaultsSetObjectForKey(QString::fromLatin1(kBuiltInHomePage), kHomePageKey);
    return QString::fromLatin1(kBuiltInHomePage);
}
