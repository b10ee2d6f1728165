/*
 * Announces each request as it starts and estimates from the load percentage how many are done.
 */
#include "browser/RequestCounter.h"

#include <algorithm>

#include <QCoreApplication>

void RequestCounter::interceptRequest(QWebEngineUrlRequestInfo&)
{
    emit requestStarted();
}

void ResourceCounts::followProgress(int percent)
{
    // The maximum keeps done from falling when the progress drops; 7 started at 50 percent give 3.
    done = std::max(done, started * std::clamp(percent, 0, 100) / 100);
}

std::optional<QString> loadStatusText(int done, int total)
{
    if (total < done)
        return std::nullopt;
    return QCoreApplication::translate("Yomira", "Loaded %1 of %2").arg(done).arg(total);
}
