/*
 * Translates load failures into numeric codes and codes into texts for the user. The two mapping
 * functions at the end turn Qt's network and TLS errors into URL-loading codes; webErrorTexts
 * takes such a code in a WebError and picks the texts by domain. Texts that name the page or host
 * are built in urlLoadingTexts, and fixed ones come from the constant tables. A code found in
 * neither place gives a result with all three texts absent. There is no shared mutable state.
 */
#include "gui/core/WebErrors.h"

#include <QCoreApplication>
#include <QUrl>

namespace {

// Looks the key up at each call, so a translator installed later applies to the next error. The
// context has to equal the one in the QT_TRANSLATE_NOOP marks, or the lookup misses; a key without
// translation comes back as it is.
QString text(const char* key)
{
    return QCoreApplication::translate("WebErrors", key);
}

// A table row holding untranslated keys, which lets the tables be constexpr; textsOfRow translates
// them when a row is used.
struct ErrorRow {
    int code;
    const char* title;
    const char* message; // null: the same as the title
};

// Texts of URL-loading errors whose message names nothing.
constexpr ErrorRow kUrlLoadingRows[] = {
    { WebErrorCode::Unknown, QT_TRANSLATE_NOOP("WebErrors", "An unknown error occurred."),
        nullptr },
    { WebErrorCode::BadURL, QT_TRANSLATE_NOOP("WebErrors", "URL is not valid."), nullptr },
    { WebErrorCode::UnsupportedURL, QT_TRANSLATE_NOOP("WebErrors", "ErrorUnsupportedURL"),
        QT_TRANSLATE_NOOP("WebErrors", "ErrorUnsupportedURLInfo") },
    { WebErrorCode::SecureConnectionFailed, QT_TRANSLATE_NOOP("WebErrors", "ErrorUnsupportedURL"),
        QT_TRANSLATE_NOOP("WebErrors", "ErrorUnsupportedURLInfo") },
    { WebErrorCode::NetworkConnectionLost,
        QT_TRANSLATE_NOOP("WebErrors", "Network connection is lost"), nullptr },
    { WebErrorCode::DNSLookupFailed, QT_TRANSLATE_NOOP("WebErrors", "DNS lookup failed"), nullptr },
    { WebErrorCode::TooManyRedirects, QT_TRANSLATE_NOOP("WebErrors", "Too many HTTP redirects."),
        nullptr },
    { WebErrorCode::ResourceUnavailable, QT_TRANSLATE_NOOP("WebErrors", "Resource is unavailable."),
        nullptr },
    { WebErrorCode::NotConnectedToInternet,
        QT_TRANSLATE_NOOP("WebErrors", "Not connected to Internet."), nullptr },
    { WebErrorCode::RedirectToNonExistentLocation,
        QT_TRANSLATE_NOOP("WebErrors", "Redirect to non existent location."), nullptr },
    { WebErrorCode::BadServerResponse, QT_TRANSLATE_NOOP("WebErrors", "Server response is bad."),
        nullptr },
    { WebErrorCode::UserCancelledAuthentication,
        QT_TRANSLATE_NOOP("WebErrors", "Authentication cancelled."), nullptr },
    { WebErrorCode::UserAuthenticationRequired,
        QT_TRANSLATE_NOOP("WebErrors", "Authentication is required."), nullptr },
    { WebErrorCode::FileDoesNotExist, QT_TRANSLATE_NOOP("WebErrors", "File does not exist."),
        nullptr },
    { WebErrorCode::FileIsDirectory, QT_TRANSLATE_NOOP("WebErrors", "File is a directory."),
        nullptr },
    { WebErrorCode::NoPermissionsToReadFile,
        QT_TRANSLATE_NOOP("WebErrors", "No permissions to read file."), nullptr },
    { WebErrorCode::CertificateHasBadDate,
        QT_TRANSLATE_NOOP(
            "WebErrors", "The certificate for this server has expired or is not yet valid."),
        QT_TRANSLATE_NOOP("WebErrors",
            "The certificate for this server has expired or is not yet valid. You might be "
            "connecting to a server that is pretending which could put your confidential "
            "information at risk. Would you like to connect to the server anyway?") },
    { WebErrorCode::CertificateUntrusted,
        QT_TRANSLATE_NOOP("WebErrors", "The certificate for this server is invalid."),
        QT_TRANSLATE_NOOP("WebErrors",
            "The certificate for this server is invalid. You might be connecting to a server "
            "that is pretending which could put your confidential information at risk. Would "
            "you like to connect to the server anyway?") },
    { WebErrorCode::CertificateHasUnknownRoot,
        QT_TRANSLATE_NOOP("WebErrors",
            "The certificate for this server was signed by an unknown certifying authority."),
        QT_TRANSLATE_NOOP("WebErrors",
            "The certificate for this server was signed by an unknown certifying authority. You "
            "might be connecting to a server that is pretending which could put your "
            "confidential information at risk. Would you like to connect to the server "
            "anyway?") },
    { WebErrorCode::CannotLoadFromNetwork,
        QT_TRANSLATE_NOOP("WebErrors", "Could not load from network."), nullptr },
};

// Codes of the WebView domain, numbered apart from the URL-loading ones, so a code means something
// only together with its domain.
constexpr ErrorRow kWebViewRows[] = {
    { 100, QT_TRANSLATE_NOOP("WebErrors", "Can’t show MIME type."), nullptr },
    { 101, QT_TRANSLATE_NOOP("WebErrors", "Can’t show URL."), nullptr },
    { 202, QT_TRANSLATE_NOOP("WebErrors", "Java is unavailable."), nullptr },
};

// A row supplies a title and a message but no status. DNSLookupFailed has a null message, so both
// become the translation of "DNS lookup failed".
WebErrorTexts textsOfRow(const ErrorRow& row)
{
    return { text(row.title), text(row.message ? row.message : row.title), std::nullopt };
}

// The array is taken by reference so that its length is deduced and the tables need no end marker.
// The first row with the code wins, so a code should stand only once in a table.
template <size_t N> std::optional<WebErrorTexts> findRow(const ErrorRow (&rows)[N], int code)
{
    for (const ErrorRow& row : rows) {
        if (row.code == code)
            return textsOfRow(row);
    }
    return std::nullopt;
}

// Handles the codes that need the address, the host or a status, and leaves the others to the
// table. A code with a case here never reaches kUrlLoadingRows, so a row added for it there would
// have no effect.
WebErrorTexts urlLoadingTexts(const WebError& error)
{
    const QString address = error.failingURL.isEmpty()
        ? text(QT_TRANSLATE_NOOP("WebErrors", "(Unknown URL)"))
        : error.failingURL;
    const QString host = QUrl(address).host();
    // An address without a host, the placeholder among them, stands in for the host too, so the
    // message never shows empty quotes.
    const QString hostOrAddress = host.isEmpty() ? address : host;
    switch (error.code) {
    // The one case that fills status: title and message stay absent, so a caller can tell a
    // cancelled load from a failure to report.
    case WebErrorCode::Cancelled:
        return { std::nullopt, std::nullopt,
            text(QT_TRANSLATE_NOOP("WebErrors", "Request is cancelled.")) };
    case WebErrorCode::TimedOut:
        return { text(QT_TRANSLATE_NOOP("WebErrors", "Request is timed out.")),
            text(QT_TRANSLATE_NOOP(
                     "WebErrors", "Yomira can’t open the page “%1” because of timeout."))
                .arg(address),
            std::nullopt };
    case WebErrorCode::CannotFindHost:
        // Both values go into one arg call, which fills the markers in a single pass. With two
        // chained calls, an address containing "%2F" would have its "%2" replaced by the host.
        return { text(QT_TRANSLATE_NOOP("WebErrors", "Can’t find the host.")),
            text(QT_TRANSLATE_NOOP("WebErrors",
                     "Yomira can’t open the page “%1” because it can’t find the host “%2”."))
                .arg(address, hostOrAddress),
            std::nullopt };
    case WebErrorCode::CannotConnectToHost:
        return { text(QT_TRANSLATE_NOOP("WebErrors", "Can’t connect to host.")),
            text(QT_TRANSLATE_NOOP("WebErrors",
                     "Yomira can’t connect to the page “%1” becuase it can’t connect to the host "
                     "“%2”."))
                .arg(address, hostOrAddress),
            std::nullopt };
    // An unlisted code such as ZeroByteResource, or the 0 that stands for no error, ends with all
    // texts absent.
    default:
        return findRow(kUrlLoadingRows, error.code).value_or(WebErrorTexts {});
    }
}

// Tests the scheme alone; an empty URL has none and so counts as not local.
bool isLocalFile(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The domain is decided first, because the same number may be used in each. Domain Other has no
// texts at all.
WebErrorTexts webErrorTexts(const WebError& error)
{
    switch (error.domain) {
    case WebErrorDomain::UrlLoading:
        return urlLoadingTexts(error);
    case WebErrorDomain::WebView:
        return findRow(kWebViewRows, error.code).value_or(WebErrorTexts {});
    case WebErrorDomain::Other:
        break;
    }
    return {};
}

// Many Qt errors fold into one code, so the result cannot be mapped back. The URL matters only for
// the two content errors that files and servers share.
int webErrorCodeOfNetworkError(QNetworkReply::NetworkError error, const QUrl& url)
{
    using E = QNetworkReply::NetworkError;
    switch (error) {
    // 0 is not one of the WebErrorCode constants and has no texts, so callers can test for it.
    case E::NoError:
        return 0;
    case E::OperationCanceledError:
        return WebErrorCode::Cancelled;
    case E::TimeoutError:
    // Proxy failures take the code of the matching server failure, so the texts then name the
    // page's host, not the proxy.
    case E::ProxyTimeoutError:
        return WebErrorCode::TimedOut;
    case E::HostNotFoundError:
    case E::ProxyNotFoundError:
        return WebErrorCode::CannotFindHost;
    case E::ConnectionRefusedError:
    case E::ProxyConnectionRefusedError:
    case E::ProxyConnectionClosedError:
    case E::UnknownProxyError:
        return WebErrorCode::CannotConnectToHost;
    case E::RemoteHostClosedError:
        return WebErrorCode::NetworkConnectionLost;
    case E::TooManyRedirectsError:
    case E::InsecureRedirectError:
        return WebErrorCode::TooManyRedirects;
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
        return WebErrorCode::NotConnectedToInternet;
    // The general handshake failure; webErrorCodeOfSslError gives the finer certificate codes. Its
    // table row has the same texts as UnsupportedURL.
    case E::SslHandshakeFailedError:
        return WebErrorCode::SecureConnectionFailed;
    case E::ProtocolUnknownError:
        return WebErrorCode::UnsupportedURL;
    case E::ProtocolInvalidOperationError:
        return WebErrorCode::BadURL;
    case E::AuthenticationRequiredError:
    case E::ProxyAuthenticationRequiredError:
        return WebErrorCode::UserAuthenticationRequired;
    // Qt reports a missing file and a missing page alike: with the file scheme this gives -1100,
    // with any other -1008.
    case E::ContentNotFoundError:
        return isLocalFile(url) ? WebErrorCode::FileDoesNotExist
                                : WebErrorCode::ResourceUnavailable;
    case E::ContentAccessDenied:
        return isLocalFile(url) ? WebErrorCode::NoPermissionsToReadFile
                                : WebErrorCode::ResourceUnavailable;
    case E::ContentGoneError:
    case E::ServiceUnavailableError:
        return WebErrorCode::ResourceUnavailable;
    // The server answered, but with a failure that has no closer code; these share the text
    // "Server response is bad."
    case E::ContentOperationNotPermittedError:
    case E::ContentConflictError:
    case E::InternalServerError:
    case E::OperationNotImplementedError:
    case E::ProtocolFailure:
    case E::UnknownContentError:
    case E::UnknownServerError:
        return WebErrorCode::BadServerResponse;
    // Takes the errors not listed above, UnknownNetworkError among them, and values a later Qt may
    // add.
    default:
        return WebErrorCode::Unknown;
    }
}

// Call it only for a real error: QSslError::NoError falls to the default and gives -1202, whereas
// the network mapping gives 0 for its NoError.
int webErrorCodeOfSslError(QSslError::SslError error)
{
    switch (error) {
    case QSslError::CertificateNotYetValid:
    case QSslError::CertificateExpired:
    // A date field that cannot be read counts like a date out of range.
    case QSslError::InvalidNotBeforeField:
    case QSslError::InvalidNotAfterField:
        return WebErrorCode::CertificateHasBadDate;
    // The chain does not lead to a known issuer. A lone SelfSignedCertificate is not in this group
    // and gets -1202 from the default, as does a host name mismatch.
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::UnableToVerifyFirstCertificate:
        return WebErrorCode::CertificateHasUnknownRoot;
    default:
        return WebErrorCode::CertificateUntrusted;
    }
}
