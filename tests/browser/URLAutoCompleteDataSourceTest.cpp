/*
 * Checks how typed text is completed from the web history and turned into an address. The history
 * list is static: it is built from an installed source and then kept up to date by the calls for
 * added and removed items. A data source object holds the result of its last completion, so
 * completedString() has to run before candidates() or before a shown text can be traced back to
 * its address.
 */
#include "browser/URLAutoCompleteDataSource.h"

#include <gtest/gtest.h>

#include "support/QStringPrinters.h"

namespace {

using SRURLComparisonMethods::urlStringCompare;

// The history list is the process's: each test installs its own history and drops it after.
class URLAutoCompleteDataSourceTest : public ::testing::Test {
protected:
    void TearDown() override { URLAutoCompleteDataSource::setHistorySource({}); }

    static void useHistory(const QStringList& addresses)
    {
        // The list is captured by value because the source is called after this function has
        // returned.
        URLAutoCompleteDataSource::setHistorySource([addresses] { return addresses; });
    }
};

TEST_F(URLAutoCompleteDataSourceTest, AddressesCompareWithoutTheirWebPrefix)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        { "http://www.Jisho.org/x", "http://jisho.org/X", 0 },
        { "https://www.jisho.org", "http://jisho.org", 0 },
        { "http://www.apple.com", "http://banana.org", -1 },
        { "http://zebra.org", "http://www.apple.com", 1 },
        // Only a leading prefix goes.
        { "ftp://www.a.org", "http://b.org", 1 },
    };
    for (const Case& c : cases) {
        const int order = urlStringCompare(QString::fromLatin1(c.a), QString::fromLatin1(c.b));
        // Reduces the result to -1, 0 or 1, so just its sign matters.
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " / " << c.b;
    }
}

TEST_F(URLAutoCompleteDataSourceTest, TheHistoryListHoldsEachAddressAndItsHostOnce)
{
    useHistory({ QStringLiteral("http://www.jisho.org/search/a"),
        QStringLiteral("http://www.jisho.org/search/b"), QStringLiteral("http://tangorin.com"),
        QStringLiteral("https://secure.org/page"), QStringLiteral("file:///tmp/a.html") });
    EXPECT_EQ(URLAutoCompleteDataSource::historyList(),
        QStringList({ "http://www.jisho.org", "http://www.jisho.org/search/a",
            "http://www.jisho.org/search/b", "http://tangorin.com", "https://secure.org",
            "https://secure.org/page", "file:///tmp/a.html" }));

    URLAutoCompleteDataSource::webHistoryItemsAdded({ QStringLiteral("http://new.org/x") });
    // Removing /search/a leaves the host entry in place, with /search/b still under it. The new
    // address was appended with its host in front.
    URLAutoCompleteDataSource::webHistoryItemsRemoved(
        { QStringLiteral("http://www.jisho.org/search/a"), QStringLiteral("http://tangorin.com") });
    EXPECT_EQ(URLAutoCompleteDataSource::historyList(),
        QStringList({ "http://www.jisho.org", "http://www.jisho.org/search/b", "https://secure.org",
            "https://secure.org/page", "file:///tmp/a.html", "http://new.org",
            "http://new.org/x" }));
    URLAutoCompleteDataSource::webHistoryAllItemsRemoved();
    EXPECT_TRUE(URLAutoCompleteDataSource::historyList().isEmpty());
}

TEST_F(URLAutoCompleteDataSourceTest, TypedTextCompletesFromTheHistory)
{
    // jisho stands before jim here, yet "ji" completes to jim.org: candidates are sorted, not
    // taken in history order.
    useHistory({ QStringLiteral("http://www.jisho.org/search"), QStringLiteral("http://jim.org/"),
        QStringLiteral("https://www.kotobank.jp/word"), QStringLiteral("http://www.zz.org") });
    struct Case {
        const char* typed;
        const char* completed;
        QStringList candidates;
    };
    const Case cases[] = {
        // Compared without "http://", then without "http://www."; the first in address order.
        { "ji", "jim.org",
            { "http://jim.org", "http://jim.org/", "http://www.jisho.org",
                "http://www.jisho.org/search" } },
        { "www.ji", "www.jisho.org", { "http://www.jisho.org", "http://www.jisho.org/search" } },
        { "kotobank.jp/w", "kotobank.jp/word", { "https://www.kotobank.jp/word" } },
        // Typed with the scheme: whole addresses match, and the text stays as typed.
        { "http://jim", "http://jim", { "http://jim.org", "http://jim.org/" } },
        { "nothing", "nothing", {} },
        { "", "", {} },
    };
    for (const Case& c : cases) {
        // A new object for each row keeps one row's candidates out of the next.
        URLAutoCompleteDataSource source;
        EXPECT_EQ(
            source.completedString(QString::fromUtf8(c.typed)), QString::fromUtf8(c.completed))
            << c.typed;
        if (*c.typed) {
            EXPECT_EQ(source.candidates(), c.candidates) << c.typed;
        }
    }
}

TEST_F(URLAutoCompleteDataSourceTest, CompletedTextTurnsIntoAnAddress)
{
    useHistory({ QStringLiteral("http://www.jisho.org/search") });
    URLAutoCompleteDataSource source;
    source.completedString(QStringLiteral("jis"));
    struct Case {
        const char* text;
        std::optional<QString> address;
    };
    const Case cases[] = {
        { "foo", QStringLiteral("http://www.foo.com") },
        { "foo/bar/baz.html", QStringLiteral("http://www.foo.com/bar/baz.html") },
        { "example.org/x", QStringLiteral("http://example.org/x") },
        { "https://a.b/c", QStringLiteral("https://a.b/c") },
        { "about:blank", QStringLiteral("about:blank") },
        // What a completion showed stands for its address.
        { "jisho.org/search", QStringLiteral("http://www.jisho.org/search") },
        { "\nfoo\r\n", QStringLiteral("http://www.foo.com") },
        { "foo \t", QStringLiteral("http://www.foo.com") },
        { "", std::nullopt },
        { " \t", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(source.absoluteURLStringOfCompletedString(QString::fromUtf8(c.text)), c.address)
            << c.text;
}

} // namespace
