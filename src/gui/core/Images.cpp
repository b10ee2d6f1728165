/*
 * Tells JPEG files by the last suffix of the path alone, without opening them, and reports a
 * pixmap's own size unscaled.
 */
#include "gui/core/Images.h"

#include <QFileInfo>
#include <QPixmap>

bool isJpegPath(const QString& path)
{
    const QString extension = QFileInfo(path).suffix();
    return extension.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0
        || extension.compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0;
}

namespace PixelSize {

QSize pixelSize(const QPixmap& image)
{
    return image.size();
}

} // namespace PixelSize
