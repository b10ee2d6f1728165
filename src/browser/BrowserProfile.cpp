#include "browser/BrowserProfile.h"

#include <QDir>
#include <QStandardPaths>
#include <QWebEngineProfile>

namespace {

constexpr char kProfileName[] = "YomiraWebPreferences";

bool gOffTheRecord = false;

QWebEngineProfile* makeProfile()
{
    if (gOffTheRecord)
        return new QWebEngineProfile;
    auto* profile = new QWebEngineProfile(QString::fromLatin1(kProfileName));
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                               .filePath(QString::fromLatin1(kProfileName));
    profile->setPersistentStoragePath(folder);
    profile->setCachePath(QDir(folder).filePath(QStringLiteral("Cache")));
    return profile;
}

} // namespace

QWebEngineProfile& browserProfile()
{
    // Never deleted: documents, and so their pages, live until the process ends.
    static QWebEngineProfile* const profile = makeProfile();
    return *profile;
}

void useOffTheRecordBrowserProfile()
{
    gOffTheRecord = true;
}
