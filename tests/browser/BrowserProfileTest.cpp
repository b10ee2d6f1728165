/*
 * Checks the browser's stored preferences and the choice of web profile for a new window. The
 * settings functions are free functions over process-wide defaults, so a test holds a
 * PrivateSettings object while it reads or writes them. The tests write through a setter or
 * straight into the defaults and read back through the public getter.
 */
#include "browser/BrowserProfile.h"

#include <QWebEngineProfile>

#include <gtest/gtest.h>

#include "BrowserTestSupport.h"

using namespace Qt::StringLiterals;

namespace {

TEST(BrowserProfileTest, CookiePoliciesAndTheirStoredChoice)
{
    const PrivateSettings settings;
    const struct {
        CookieAcceptPolicy policy;
        bool firstParty;
        bool thirdParty;
    } cases[] = {
        { CookieAcceptPolicy::Always, true, true },
        { CookieAcceptPolicy::Never, false, false },
        { CookieAcceptPolicy::OnlyFromMainDocumentDomain, true, false },
    };
    for (const auto& c : cases) {
        setCookieAcceptPolicy(c.policy);
        EXPECT_EQ(cookieAcceptPolicy(), c.policy);
        // The second argument says whether the cookie is a third party's.
        EXPECT_EQ(acceptsCookie(cookieAcceptPolicy(), false), c.firstParty);
        EXPECT_EQ(acceptsCookie(cookieAcceptPolicy(), true), c.thirdParty);
    }
    defaultsSetIntegerForKey(7, u"web:cookieAcceptPolicy"_s);
    EXPECT_EQ(cookieAcceptPolicy(), CookieAcceptPolicy::Always) << "an unknown value";
}

TEST(BrowserProfileTest, HomePageFallsBackToTheBuiltInOneAndStoresIt)
{
    const PrivateSettings settings;
    EXPECT_EQ(homePageURLString(), u"https://yomirax.com/"_s);
    // The getter above wrote the built-in address into the defaults, so this check must come after
    // it.
    EXPECT_EQ(defaultsObjectForKey(u"web:homePage"_s).toString(), u"https://yomirax.com/"_s);
    defaultsSetObjectForKey(u"https://example.org/"_s, u"web:homePage"_s);
    EXPECT_EQ(homePageURLString(), u"https://example.org/"_s);
}

TEST(BrowserProfileTest, PrivateBrowsingGivesNewWindowsAnOffTheRecordProfile)
{
    useTestBrowserProfile();
    const PrivateSettings settings;
    EXPECT_EQ(&profileForNewWindow(), &browserProfile());
    setPrivateBrowsingEnabled(true);
    QWebEngineProfile& privateProfile = profileForNewWindow();
    // The shared profile keeps nothing on disk here either, so comparing addresses is what tells
    // the two apart.
    EXPECT_NE(&privateProfile, &browserProfile());
    EXPECT_TRUE(privateProfile.isOffTheRecord());
    // One call reaches both the private and the shared profile.
    setBrowserAttribute(QWebEngineSettings::AutoLoadImages, false);
    EXPECT_FALSE(privateProfile.settings()->testAttribute(QWebEngineSettings::AutoLoadImages));
    EXPECT_FALSE(browserProfile().settings()->testAttribute(QWebEngineSettings::AutoLoadImages));
    // The shared profile outlives this test, so the attribute is put back.
    setBrowserAttribute(QWebEngineSettings::AutoLoadImages, true);
    setPrivateBrowsingEnabled(false);
    EXPECT_EQ(&profileForNewWindow(), &browserProfile());
}

} // namespace
