/*
 * Checks how pasted or dropped data turns into lookup words, escaped URL strings and download
 * URLs. Most tests run a table of inputs against expected results, with textData building
 * text-only mime data and urls building the expected lists. One test goes through the real
 * clipboard and is skipped where there is none; the others hand in strings or mime data directly.
 * Optional results matter throughout: an empty optional and an empty list are different answers.
 */
#include "gui/core/Pasteboard.h"
#include "gui/core/TypedUrls.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "gui/core/GuiTestSupport.h"
#include "gui/core/Images.h"

namespace {

std::unique_ptr<QMimeData> textData(const QString& text)
{
    // The caller owns the data. In the tests the temporary lives until the end of the full
    // expression, so the pointer from get() stays valid during the call under test.
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

QList<QUrl> urls(std::initializer_list<const char*> addresses)
{
    QList<QUrl> list;
    // Read as Latin-1, so the expected addresses must be plain ASCII; a space is written already
    // escaped, as in x%20y.zip.
    for (const char* address : addresses)
        list.append(QUrl(QString::fromLatin1(address)));
    return list;
}

} // namespace

TEST(Pasteboard, LookupWordsAreTrimmedLowerCasedWords)
{
    struct Case {
        QString text;
        std::optional<QString> word;
    };
    const std::optional<QString> none;
    for (const Case& c : {
             // Punctuation, brackets and spaces go from both ends only, so the space in "New York"
             // stays, while an inner dot, at sign, colon or line break refuses the whole text. The
             // longest accepted word has 63 characters; 64 give nothing.
             Case { QStringLiteral("Hello,"), QStringLiteral("hello") },
             Case { QStringLiteral(" (Cat) "), QStringLiteral("cat") },
             Case { QStringLiteral("『本』"), QStringLiteral("本") },
             Case { QStringLiteral("「見る」。"), QStringLiteral("見る") },
             Case { QStringLiteral("New York"), QStringLiteral("new york") },
             Case { QStringLiteral("a.b"), none },
             Case { QStringLiteral("me@example"), none },
             Case { QStringLiteral("http://x"), none },
             Case { QStringLiteral("FILE:/tmp"), none },
             Case { QStringLiteral("!!!"), none },
             Case { QStringLiteral("two\nlines"), none },
             Case { QString(64, u'a'), none },
             Case { QString(63, u'a'), QString(63, u'a') },
             Case { QString(), none },
             Case { QStringLiteral(""), none },
         }) {
        EXPECT_EQ(lookupWordFromText(c.text), c.word) << c.text.toStdString();
    }
}

TEST(Pasteboard, LookupWordFromTheClipboard)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("  Tokyo! "));
    // Reading the text back shows whether the platform kept it; without this check the lookup
    // would fail for want of a clipboard.
    if (QGuiApplication::clipboard()->text().isEmpty())
        GTEST_SKIP() << "this platform has no clipboard";
    EXPECT_EQ(lookupWordFromPasteboard(), QStringLiteral("tokyo"));
}

TEST(Pasteboard, TypedAddressesBecomeEscapedUrlStrings)
{
    struct Case {
        const char* text;
        std::optional<QString> url;
    };
    for (const Case& c : {
             Case { "a.b", QStringLiteral("http://www.a.b") },
             Case { "www.a.b", QStringLiteral("http://www.a.b") },
             Case { " ftp://x \n", QStringLiteral("ftp://x") },
             Case { "WWW.a.b", QStringLiteral("http://www.WWW.a.b") }, // case-sensitive prefix
             Case { "a b.c", QStringLiteral("http://www.a%20b.c") },
             Case { "http://x/a%20b?q=1&r=%", QStringLiteral("http://x/a%20b?q=1&r=%25") },
             Case { "http://x/見", QStringLiteral("http://x/%E8%A6%8B") },
             Case { "nodots", std::nullopt },
         }) {
        EXPECT_EQ(urlStringFromUserText(QString::fromUtf8(c.text)), c.url) << c.text;
    }
}

TEST(Pasteboard, UrlsComeFromUrlDataOrPlainHttpText)
{
    // For a single URL, plain text counts only with http; the list function tested further down
    // takes https from text as well.
    EXPECT_EQ(urlFromPasteboard(textData(QStringLiteral("https://x")).get()), std::nullopt);
    EXPECT_EQ(urlFromPasteboard(textData(QStringLiteral(" http://x/a b\n")).get()),
        QUrl(QStringLiteral("http://x/a%20b")));
    // A host cannot hold a space, escaped or not.
    EXPECT_EQ(urlFromPasteboard(textData(QStringLiteral("http://x y")).get()), std::nullopt);
    // The scheme in plain text is matched case-sensitively.
    EXPECT_EQ(urlFromPasteboard(textData(QStringLiteral("HTTP://x")).get()), std::nullopt);
    EXPECT_EQ(urlFromPasteboard(nullptr), std::nullopt);

    // URL data wins over text, and its https address is accepted although the same scheme in plain
    // text is not.
    QMimeData withUrl;
    withUrl.setUrls({ QUrl(QStringLiteral("https://example.org/a")) });
    withUrl.setText(QStringLiteral("ignored"));
    EXPECT_EQ(urlFromPasteboard(&withUrl), QUrl(QStringLiteral("https://example.org/a")));

    EXPECT_EQ(
        urlFromPasteboardString(QStringLiteral("http://a")), QUrl(QStringLiteral("http://a")));
}

TEST(Pasteboard, SeveralUrlsAreSplitAtLineEndsOrBreaks)
{
    // The middle line is no address and is dropped; the others keep their order.
    EXPECT_EQ(urlsFromPasteboard(textData(QStringLiteral("http://a\nx\nhttp://b")).get()),
        urls({ "http://a", "http://b" }));
    EXPECT_EQ(urlsFromPasteboard(textData(QStringLiteral("http://a\r\nhttp://b")).get()),
        urls({ "http://a", "http://b" })); // split at CR, the LF trimmed away
    EXPECT_EQ(urlsFromPasteboard(textData(QStringLiteral("http://a<br>http://b")).get()),
        urls({ "http://a", "http://b" }));
    EXPECT_EQ(urlsFromPasteboard(textData(QStringLiteral("http://a")).get()), urls({ "http://a" }));
    // A single piece that is no address gives no list at all, but text that was split gives a list
    // even when nothing in it qualifies.
    EXPECT_EQ(urlsFromPasteboard(textData(QStringLiteral("x")).get()), std::nullopt);
    EXPECT_EQ(urlsFromPasteboard(textData(QStringLiteral("x\ny")).get()), QList<QUrl> {});
}

TEST(Pasteboard, PastedDownloadsTakeSecureAddressesAndRefuseOtherSchemes)
{
    const std::optional<QList<QUrl>> none;
    // The "httpsx" case makes sure that a scheme is not accepted merely because it begins with
    // https. The last case has two refused lines and so gives an empty list, where one refused
    // address gives none.
    const struct {
        const char* text;
        std::optional<QList<QUrl>> urls;
    } cases[] = {
        { "https://a/x.zip", urls({ "https://a/x.zip" }) },
        { " https://a/x y.zip \n", urls({ "https://a/x%20y.zip" }) },
        { "http://a\nftp://b\nhttps://c\nfile:///etc/passwd", urls({ "http://a", "https://c" }) },
        { "ftp://a/x.zip", none },
        { "file:///tmp/x", none },
        { "javascript:alert(1)", none },
        { "httpsx://a", none },
        { "ftp://a\nfile:///b", QList<QUrl> {} },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(urlsFromPasteboard(textData(QString::fromUtf8(c.text)).get()), c.urls) << c.text;
    }

    QMimeData dropped;
    dropped.setUrls({ QUrl(QStringLiteral("file:///tmp/a")), QUrl(QStringLiteral("https://b/c")),
        QUrl(QStringLiteral("http://d/e")) });
    EXPECT_EQ(urlsFromPasteboard(&dropped), urls({ "https://b/c", "http://d/e" }));
    QMimeData local;
    local.setUrls({ QUrl(QStringLiteral("file:///tmp/a")) });
    // With URL data, nothing left after filtering gives no list, unlike split text.
    EXPECT_EQ(urlsFromPasteboard(&local), none);
}

TEST(Pasteboard, JpegPathsByExtension)
{
    EXPECT_TRUE(isJpegPath(QStringLiteral("/a/b.JPG")));
    EXPECT_TRUE(isJpegPath(QStringLiteral("b.jpeg")));
    EXPECT_FALSE(isJpegPath(QStringLiteral("b.png")));
    // Without a dot the name has no extension, even if it reads like one.
    EXPECT_FALSE(isJpegPath(QStringLiteral("jpg")));
}
