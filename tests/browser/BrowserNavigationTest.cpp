/*
 * Tests the browser's address handling with tables of input and expected result. Typed text
 * becomes a URL or a page of the kvg index, search and translation addresses come from templates
 * with "%@" as the place for the text, and only public web pages may be passed to the translator.
 * The rest covers the list of recent addresses in a combo box and the modifier keys that choose
 * how a link opens. Tests that touch stored settings hold a PrivateSettings object while they run.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QUrlQuery>

#include "browser/BrowserNavigation.h"
#include "support/QStringPrinters.h"
#include "gui/core/GuiTestSupport.h"
#include "util/process/Defaults.h"

using namespace BrowserNavigation;

namespace {

TEST(BrowserNavigationTest, TypedTextBecomesAnAddressOrNothing)
{
    const QString longAddress = QStringLiteral("a.jp/") + QString(300, u'x');
    const struct {
        QString text;
        QString url; // empty: no address
    } cases[] = {
        { QStringLiteral("example.com"), QStringLiteral("http://www.example.com") },
        { QStringLiteral("www.x.org"), QStringLiteral("http://www.x.org") },
        { QStringLiteral("foo"), {} },
        { QStringLiteral("ftp://a.b"), QStringLiteral("ftp://a.b") },
        { QStringLiteral("http://127.0.0.1:8080/jp.html"),
            QStringLiteral("http://127.0.0.1:8080/jp.html") },
        // Escapes are read first, then what a URL cannot hold is escaped again.
        { QStringLiteral("http://a.jp/b%20c"), QStringLiteral("http://a.jp/b%20c") },
        { QStringLiteral("http://a.jp/辞書"), QStringLiteral("http://a.jp/%E8%BE%9E%E6%9B%B8") },
        // Long text is no reason to give up.
        { longAddress, QStringLiteral("http://www.") + longAddress },
        { QString(), {} },
    };
    for (const auto& [text, url] : cases) {
        const QUrl answer = stringToURL(text);
        // An empty QUrl prints as an empty string, which is how the rows without an address are
        // compared.
        EXPECT_EQ(answer.toString(QUrl::FullyEncoded), url) << text.left(40).toStdString();
    }
    // The second argument receives the address in readable form: the "%20" shows as a space there,
    // although the URL itself keeps it escaped.
    QString shown;
    stringToURL(QStringLiteral("a.jp/b%20c"), &shown);
    EXPECT_EQ(shown, QStringLiteral("http://www.a.jp/b c"));
}

// One character after "kvg" is skipped, whatever it is, and the rest is read as a number. So
// "kvg12" loses its 1 and gives page 2. A missing or overflowing number gives page 0, while no
// value at all means the text is not a kvg address.
TEST(BrowserNavigationTest, KvgAddressesNameAPageOfTheIndex)
{
    const struct {
        const char* text;
        std::optional<int> page;
    } cases[] = {
        { "kvg 12", 12 },
        { "kvg12", 2 }, // the "1" is the separator
        { "kvg:3", 3 },
        { "kvgx3", 3 },
        { "kvg", 0 },
        { "kvg ", 0 },
        { "kvg  7", 7 },
        { "KVG 12", 0 }, // recognised, but the number is read after lower case only
        { "Kvg 12", 0 },
        { "kvg 99999999999999999999", 0 },
        { "kanji", std::nullopt },
        { "http://kvg.jp", std::nullopt },
    };
    for (const auto& [text, page] : cases)
        EXPECT_EQ(kvgPageOfText(QString::fromUtf8(text)), page) << text;
}

// The value is escaped completely before it replaces "%@". Left as it is, "&" would start a new
// parameter, "#" would cut the query off and "+" could be read as a space.
TEST(BrowserNavigationTest, TemplatesCarryTheWholeValue)
{
    const QString search = QStringLiteral("https://search.example/search?q=%@");
    const struct {
        QString value;
        QString expected;
    } cases[] = {
        { QStringLiteral("a&b#c"), QStringLiteral("https://search.example/search?q=a%26b%23c") },
        { QStringLiteral("1+1 = 2"),
            QStringLiteral("https://search.example/search?q=1%2B1%20%3D%202") },
        { QStringLiteral("食べる"),
            QStringLiteral("https://search.example/search?q=%E9%A3%9F%E3%81%B9%E3%82%8B") },
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(addressFromTemplate(search, value).toString(QUrl::FullyEncoded), expected);

    // The value is itself an address with a query and a fragment. All of it has to come back as
    // the one parameter u, and "#top" must not become the fragment of the outer address.
    const QUrl translation
        = addressFromTemplate(QStringLiteral("https://tr.example/translate?hl=en&u=%@"),
            QStringLiteral("http://a.jp/?x=1&y=2#top"));
    const QUrlQuery query(translation);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("u"), QUrl::FullyDecoded),
        QStringLiteral("http://a.jp/?x=1&y=2#top"));
    EXPECT_EQ(translation.fragment(), QString());
}

// The translator is a web service: what it is told leaves the machine.
TEST(BrowserNavigationTest, OnlyPublicWebPagesGoToTheTranslator)
{
    // webTranslationOf builds on the translator template, which is a setting that gets written
    // back when used.
    PrivateSettings settings;
    const struct {
        const char* address;
        bool translated;
    } cases[] = {
        { "https://www.example.com/a?b=1", true },
        { "http://example.co.jp/", true },
        { "http://8.8.8.8/", true },
        { "http://[2001:4860::8888]/", true },
        { "file:///home/me/notes.html", false },
        { "/home/me/notes.html", false },
        { "http://localhost:8080/", false },
        { "http://LOCALHOST./", false },
        { "http://app.localhost/", false },
        { "http://127.0.0.1:5000/x", false },
        { "http://[::1]/", false },
        { "http://10.1.2.3/", false },
        { "http://172.20.0.1/", false },
        { "http://192.168.1.2/router", false },
        { "http://169.254.0.1/", false },
        { "http://100.64.1.1/", false },
        { "http://[fd00::1]/", false },
        { "http://[fe80::1]/", false },
        { "http://printer.local/", false },
        { "http://nas/", false },
        { "http://box.home.arpa/", false },
        { "ftp://example.com/a", false },
        { "data:text/html,hi", false },
        { "about:blank", false },
        { "", false },
    };
    for (const auto& [address, translated] : cases) {
        const QString text = QString::fromUtf8(address);
        EXPECT_EQ(isPublicWebAddress(QUrl(text)), translated) << address;
        // The translation must follow the same rule as isPublicWebAddress: no value for a refused
        // page, and otherwise the whole address in the parameter u.
        const std::optional<QUrl> translation = webTranslationOf(text);
        EXPECT_EQ(translation.has_value(), translated) << address;
        if (translation) {
            const QUrlQuery query(*translation);
            EXPECT_EQ(query.queryItemValue(QStringLiteral("u"), QUrl::FullyDecoded), text)
                << address;
        }
    }
}

TEST(BrowserNavigationTest, TemplatesAreSettingsWithAFallback)
{
    PrivateSettings settings;
    // With nothing stored the built-in templates apply.
    EXPECT_TRUE(searchTemplate().startsWith(QLatin1String("https://")));
    EXPECT_TRUE(searchTemplate().contains(QLatin1String("/search?q=%@")));
    EXPECT_TRUE(
        translatorTemplate().contains(QLatin1String("/translate?hl=en&sl=auto&tl=en&u=%@")));
    // The template in use is written back.
    EXPECT_EQ(
        defaultsObjectForKey(QStringLiteral("TranslatorPrefix")).toString(), translatorTemplate());

    defaultsSetObjectForKey(
        QStringLiteral("https://mine.example/s?q=%@"), QStringLiteral("web:searchTemplate"));
    EXPECT_EQ(searchTemplate(), QStringLiteral("https://mine.example/s?q=%@"));
    // A template without a place for the text is no template.
    defaultsSetObjectForKey(
        QStringLiteral("https://mine.example/"), QStringLiteral("web:searchTemplate"));
    // The stored address has no "%@", so the fallback is used instead of a search that would lose
    // the text.
    EXPECT_TRUE(searchTemplate().contains(QLatin1String("%@")));
}

// Lists the entries from top to bottom, the order in which saveRecentURLs has to store them.
QStringList itemsOf(const QComboBox& combo)
{
    QStringList items;
    for (int index = 0; index < combo.count(); ++index)
        items << combo.itemText(index);
    return items;
}

// Twenty insertions fill the list with the last one on top. One more pushes out the address ending
// in /1, the first inserted.
TEST(BrowserNavigationTest, RecentAddressesKeepTwentyNewestFirst)
{
    PrivateSettings settings;
    QComboBox combo;
    combo.setEditable(true);
    for (int n = 1; n <= kMaxRecentURLs; ++n)
        insertRecentURL(combo, QStringLiteral("http://a.jp/%1").arg(n));
    // The number is written out here, so a changed kMaxRecentURLs makes this test fail.
    ASSERT_EQ(combo.count(), 20);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("http://a.jp/20"));

    // A new address drops the oldest.
    insertRecentURL(combo, QStringLiteral("http://a.jp/new"));
    EXPECT_EQ(combo.count(), 20);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("http://a.jp/new"));
    EXPECT_FALSE(itemsOf(combo).contains(QStringLiteral("http://a.jp/1")));

    // One already there moves to the top, trimmed, without growing the list.
    insertRecentURL(combo, QStringLiteral("  http://a.jp/5 "));
    EXPECT_EQ(combo.count(), 20);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("http://a.jp/5"));
    EXPECT_EQ(itemsOf(combo).count(QStringLiteral("http://a.jp/5")), 1);
    EXPECT_EQ(combo.currentText(), QStringLiteral("http://a.jp/5"));

    saveRecentURLs(combo, QStringLiteral("web:recentURLs"));
    EXPECT_EQ(
        defaultsObjectForKey(QStringLiteral("web:recentURLs")).toStringList(), itemsOf(combo));
}

// Control decides first: it opens a new window even with Alt held, and Shift added gives the other
// kind of new window. Alt downloads only without Shift, and the remaining combinations stay in
// this window.
TEST(BrowserNavigationTest, ModifiersChooseTheOpenAction)
{
    const struct {
        Qt::KeyboardModifiers modifiers;
        OpenAction action;
    } cases[] = {
        { Qt::NoModifier, OpenAction::ThisWindow },
        { Qt::ControlModifier, OpenAction::NewWindow },
        { Qt::ControlModifier | Qt::AltModifier, OpenAction::NewWindow },
        { Qt::ControlModifier | Qt::ShiftModifier, OpenAction::NewWindowShift },
        { Qt::AltModifier, OpenAction::Download },
        { Qt::AltModifier | Qt::ShiftModifier, OpenAction::ThisWindow },
        { Qt::ShiftModifier, OpenAction::ThisWindow },
        { Qt::MetaModifier, OpenAction::ThisWindow },
    };
    for (const auto& [modifiers, action] : cases)
        EXPECT_EQ(openActionForModifiers(modifiers), action) << modifiers.toInt();
}

} // namespace
