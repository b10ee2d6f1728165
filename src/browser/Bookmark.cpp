#include "browser/Bookmark.h"

#include <QUuid>

std::unique_ptr<Bookmark> Bookmark::bookmarkWithTitle(
    const QString& title, const QString& urlString, int browser)
{
    return std::unique_ptr<Bookmark>(new Bookmark({
        { QStringLiteral("Type"), kLeafType },
        { QStringLiteral("Title"), title },
        { QStringLiteral("URLString"), urlString },
        { QStringLiteral("UUID"), QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() },
        { QStringLiteral("Browser"), browser },
        { QStringLiteral("Mutable"), true },
    }));
}

std::unique_ptr<Bookmark> bookmarkFromDownload(const DownloadDescription* item)
{
    if (!item || item->fileName.isEmpty() || item->urlString.isEmpty())
        return nullptr;
    return Bookmark::bookmarkWithTitle(item->fileName, item->urlString, Bookmark::kOwnBrowser);
}
