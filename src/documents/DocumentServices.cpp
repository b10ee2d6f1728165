/*
 * Default behaviour of three replaceable services: addresses go to Qt's desktop services, a
 * conversion goes to the document controller, and unpacking just logs a warning.
 */
#include "documents/DocumentServices.h"

#include <QDesktopServices>
#include <QLoggingCategory>

#include "documents/DocumentController.h"

Q_LOGGING_CATEGORY(lcDocumentServices, "yomira.documents.services")

SystemOpener::~SystemOpener() = default;

bool SystemOpener::openUrl(const QUrl& url) const
{
    return QDesktopServices::openUrl(url);
}

ZipExtractor::~ZipExtractor() = default;

void ZipExtractor::runUnzipThread(const QString& archive, const QString& destination) const
{
    qCWarning(lcDocumentServices) << "no zip extractor to unpack" << archive << "into"
                                  << destination;
}

DslConversionStarter::~DslConversionStarter() = default;

void DslConversionStarter::start(const QString& path) const
{
    // The returned conversion is dropped, so callers of this service get no handle to wait on.
    DocumentController::convertDSL(path);
}
