#include "app/ZipExtractorService.h"

#include <QLoggingCategory>

#include "dictmanager/archive/UnzipThread.h"

Q_LOGGING_CATEGORY(lcZipExtractor, "yomira.app.zip")

void UnzipThreadExtractor::runUnzipThread(const QString& archive, const QString& destination) const
{
    // The archive's own messages went to the standard output; the log keeps the outcome.
    const bool started = ::runUnzipThread(archive, destination, [archive, destination](int result) {
        if (result != 0)
            qCWarning(lcZipExtractor) << "unpacking" << archive << "into" << destination
                                      << "failed with" << result;
    });
    if (!started)
        qCWarning(lcZipExtractor) << "no folder" << destination << "to unpack" << archive << "into";
}
