#include "app/ZipExtractorService.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include "dictmanager/archive/UnzipThread.h"
#include "util/process/UiBridge.h"
#include "util/text/YomiraText.h"

Q_LOGGING_CATEGORY(lcZipExtractor, "yomira.app.zip")

namespace {

// The folder is one we made and named, so the status line tells the user where the files went.
void reportUnpacking(const QString& archive, const QString& destination, bool unpacked)
{
    const char* const text = unpacked
        ? QT_TRANSLATE_NOOP("Yomira", "\"%1\" unpacked into %2")
        : QT_TRANSLATE_NOOP("Yomira", "\"%1\" could not be unpacked into %2");
    toMainWindows(
        WindowMessage::SetStatus, yomiraText(text).arg(QFileInfo(archive).fileName(), destination));
}

} // namespace

void UnzipThreadExtractor::runUnzipThread(const QString& archive, const QString& destination) const
{
    // The archive's own messages went to the standard output; the log keeps the outcome.
    const bool started = ::runUnzipThread(archive, destination, [archive, destination](int result) {
        if (result != 0)
            qCWarning(lcZipExtractor) << "unpacking" << archive << "into" << destination
                                      << "failed with" << result;
        reportUnpacking(archive, destination, result == 0);
    });
    if (!started) {
        qCWarning(lcZipExtractor) << "no folder" << destination << "to unpack" << archive << "into";
        reportUnpacking(archive, destination, false);
    }
}
