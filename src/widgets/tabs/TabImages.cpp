/*
 * Reads an image from disk when its name is first asked for and answers later requests from a
 * static hash.
 */
#include "widgets/tabs/TabImages.h"

#include <QHash>
#include <QLoggingCategory>

#include "util/files/FileManagerUtils.h"

Q_LOGGING_CATEGORY(lcTabImages, "yomira.widgets.tabs")

namespace TabImages {

const QPixmap& named(const QString& name)
{
    static QHash<QString, QPixmap> images;
    auto found = images.find(name);
    if (found == images.end()) {
        const QString path
            = resourcesPath() + QStringLiteral("tabs/") + name + QStringLiteral(".png");
        QPixmap image(path);
        if (image.isNull())
            qCWarning(lcTabImages) << "missing tab image" << path;
        // A null pixmap is stored too, so a missing file is tried and warned about once.
        found = images.insert(name, image);
    }
    return *found;
}

} // namespace TabImages
