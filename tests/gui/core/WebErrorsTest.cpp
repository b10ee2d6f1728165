/*
 * Checks the texts for a failed page load and the codes they are looked up by. webErrorTexts takes
 * a domain, a code and an address and gives a title, a message and a status, each of them
 * optional. webErrorCodeOfNetworkError and webErrorCodeOfSslError turn Qt's errors into such
 * codes.
 */
#include "gui/core/WebErrors.h"

#include <QUrl>

#include <gtest/gtest.h>

#include "gui/core/GuiTestSupport.h"

TEST(WebErrors, TimeoutTextsNameTheAddressAndLeaveTheStatusAlone)
{
    const WebErrorTexts texts = webErrorTexts(
        { WebErrorDomain::UrlLoading, WebErrorCode::TimedOut, QStringLiteral("x") });
    EXPECT_EQ(texts.title, QStringLiteral("Request is timed out."));
    EXPECT_EQ(texts.message, QStringLiteral("Yomira can’t open the page “x” because of timeout."));
    // Unset is not the same as empty: a caller can tell that there is no status text to show.
    EXPECT_EQ(texts.status, std::nullopt);
}

TEST(WebErrors, CancelledLoadsOnlyGetAStatus)
{
    const WebErrorTexts texts
        = webErrorTexts({ WebErrorDomain::UrlLoading, WebErrorCode::Cancelled, {} });
    EXPECT_EQ(texts.title, std::nullopt);
    EXPECT_EQ(texts.message, std::nullopt);
    EXPECT_EQ(texts.status, QStringLiteral("Request is cancelled."));
}

TEST(WebErrors, HostMessagesNameTheHostOrTheAddressAgain)
{
    const WebErrorTexts withHost = webErrorTexts({ WebErrorDomain::UrlLoading,
        WebErrorCode::CannotFindHost, QStringLiteral("http://example.org/a") });
    EXPECT_EQ(withHost.title, QStringLiteral("Can’t find the host."));
    EXPECT_EQ(withHost.message,
        QStringLiteral(
            "Yomira can’t open the page “http://example.org/a” because it can’t find the "
            "host “example.org”."));
    // With an empty address there is no host to take out, so the placeholder stands in both
    // places.
    const WebErrorTexts unknown
        = webErrorTexts({ WebErrorDomain::UrlLoading, WebErrorCode::CannotConnectToHost, {} });
    EXPECT_EQ(unknown.message,
        QStringLiteral(
            "Yomira can’t connect to the page “(Unknown URL)” becuase it can’t connect to "
            "the host “(Unknown URL)”."));
}

TEST(WebErrors, OtherCodesUseTheirRowsOrGiveNothing)
{
    // Takes the code as a plain int, so numbers that belong to no row can be tried too. The
    // address stays empty.
    const auto texts = [](WebErrorDomain domain, int code) {
        return webErrorTexts({ domain, code, {} });
    };
    EXPECT_EQ(
        texts(WebErrorDomain::UrlLoading, -1100).title, QStringLiteral("File does not exist."));
    EXPECT_EQ(
        texts(WebErrorDomain::UrlLoading, -1100).message, QStringLiteral("File does not exist."));
    EXPECT_EQ(texts(WebErrorDomain::UrlLoading, -1200).message,
        QStringLiteral("ErrorUnsupportedURLInfo"));
    EXPECT_EQ(texts(WebErrorDomain::UrlLoading, -1203).title,
        QStringLiteral(
            "The certificate for this server was signed by an unknown certifying authority."));
    // For these two codes all three texts are unset, and the failing code is printed with the
    // check.
    for (int code : { -1014, -4242 }) {
        const WebErrorTexts none = texts(WebErrorDomain::UrlLoading, code);
        EXPECT_FALSE(none.title || none.message || none.status) << code;
    }
    EXPECT_EQ(texts(WebErrorDomain::WebView, 101).title, QStringLiteral("Can’t show URL."));
    EXPECT_FALSE(texts(WebErrorDomain::WebView, 102).title);
    // The domain counts as well as the code: -1001 is what a network timeout maps to, yet under
    // Other it gives no title.
    EXPECT_FALSE(texts(WebErrorDomain::Other, -1001).title);
}

TEST(WebErrors, NetworkAndCertificateFailuresMapToTheirCodes)
{
    // The scheme of the address decides between codes: ContentNotFoundError gives -1008 for the
    // web address but -1100 for the file.
    const QUrl web(QStringLiteral("https://example.org/"));
    const QUrl file(QStringLiteral("file:///tmp/x"));
    EXPECT_EQ(webErrorCodeOfNetworkError(QNetworkReply::NoError, web), 0);
    EXPECT_EQ(webErrorCodeOfNetworkError(QNetworkReply::OperationCanceledError, web), -999);
    EXPECT_EQ(webErrorCodeOfNetworkError(QNetworkReply::TimeoutError, web), -1001);
    EXPECT_EQ(webErrorCodeOfNetworkError(QNetworkReply::HostNotFoundError, web), -1003);
    EXPECT_EQ(webErrorCodeOfNetworkError(QNetworkReply::ContentNotFoundError, web), -1008);
    EXPECT_EQ(webErrorCodeOfNetworkError(QNetworkReply::ContentNotFoundError, file), -1100);
    EXPECT_EQ(webErrorCodeOfNetworkError(QNetworkReply::ContentAccessDenied, file), -1102);
    // An error without a code of its own falls back to -1, which stays apart from the 0 for no
    // error.
    EXPECT_EQ(webErrorCodeOfNetworkError(QNetworkReply::BackgroundRequestNotAllowedError, web), -1);

    // Certificate errors have their own function because they arrive as QSslError values, not as
    // network errors.
    EXPECT_EQ(webErrorCodeOfSslError(QSslError::CertificateExpired), -1201);
    EXPECT_EQ(webErrorCodeOfSslError(QSslError::UnableToGetLocalIssuerCertificate), -1203);
    EXPECT_EQ(webErrorCodeOfSslError(QSslError::HostNameMismatch), -1202);
}
