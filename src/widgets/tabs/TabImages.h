#pragma once

// The tab bar's images, read once from the resources' "tabs" folder by name ("TabClose_Front"
// is tabs/TabClose_Front.png). A missing image is a null pixmap; its users fall back to text
// or draw nothing. Main thread only.

#include <QPixmap>
#include <QString>

namespace TabImages {

const QPixmap& named(const QString& name);

inline const QString kClose = QStringLiteral("TabClose_Front");
inline const QString kClosePressed = QStringLiteral("TabClose_Front_Pressed");
inline const QString kCloseRollover = QStringLiteral("TabClose_Front_Rollover");
inline const QString kNewTab = QStringLiteral("TabNew");
inline const QString kClipIndicator = QStringLiteral("ClipIndicator");

} // namespace TabImages
