#pragma once

// The texts of a failed web load, and the mapping from network and TLS failures to the error
// codes those texts are keyed by.

#include <optional>

#include <QNetworkReply>
#include <QSslError>
#include <QString>

class QUrl;

// Where an error code comes from: loading a URL, or showing it in the web view.
enum class WebErrorDomain { UrlLoading, WebView, Other };

// URL-loading error codes with texts of their own.
namespace WebErrorCode {
inline constexpr int Unknown = -1;
inline constexpr int Cancelled = -999;
inline constexpr int BadURL = -1000;
inline constexpr int TimedOut = -1001;
inline constexpr int UnsupportedURL = -1002;
inline constexpr int CannotFindHost = -1003;
inline constexpr int CannotConnectToHost = -1004;
inline constexpr int NetworkConnectionLost = -1005;
inline constexpr int DNSLookupFailed = -1006;
inline constexpr int TooManyRedirects = -1007;
inline constexpr int ResourceUnavailable = -1008;
inline constexpr int NotConnectedToInternet = -1009;
inline constexpr int RedirectToNonExistentLocation = -1010;
inline constexpr int BadServerResponse = -1011;
inline constexpr int UserCancelledAuthentication = -1012;
inline constexpr int UserAuthenticationRequired = -1013;
inline constexpr int ZeroByteResource = -1014;
inline constexpr int FileDoesNotExist = -1100;
inline constexpr int FileIsDirectory = -1101;
inline constexpr int NoPermissionsToReadFile = -1102;
inline constexpr int SecureConnectionFailed = -1200;
inline constexpr int CertificateHasBadDate = -1201;
inline constexpr int CertificateUntrusted = -1202;
inline constexpr int CertificateHasUnknownRoot = -1203;
inline constexpr int CannotLoadFromNetwork = -2000;
} // namespace WebErrorCode

struct WebError {
    WebErrorDomain domain = WebErrorDomain::UrlLoading;
    int code = WebErrorCode::Unknown;
    QString failingURL; // empty when unknown
};

// Absent texts are "nil": a cancelled load has only a status, unknown codes have nothing.
struct WebErrorTexts {
    std::optional<QString> title;
    std::optional<QString> message;
    std::optional<QString> status;
};

// The translated title and message of a failed load (the status only for a cancelled one).
// Messages name the failing address ("(Unknown URL)" when there is none) and its host (the
// address again when it has none). Certificate errors only describe the failure: whether to
// go on is CertificateExceptions' decision.
WebErrorTexts webErrorTexts(const WebError& error);

// The URL-loading code of a network failure; local files (the url's scheme "file") get the
// file codes. NoError gives 0.
int webErrorCodeOfNetworkError(QNetworkReply::NetworkError error, const QUrl& url);
// The URL-loading code of a certificate failure: -1201 for dates, -1203 for an unknown issuer,
// -1202 for any other.
int webErrorCodeOfSslError(QSslError::SslError error);
