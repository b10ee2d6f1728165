/*
 * Sets up a flat button that opens its menu at once when pressed, and paints it from a named
 * image. While that image exists QToolButton's own painting is skipped, so hovering and pressing
 * do not change its look.
 */
#include "widgets/tabs/TabBarClippedPopUpButton.h"

#include <QCoreApplication>
#include <QPainter>

#include "widgets/tabs/TabImages.h"

TabBarClippedPopUpButton::TabBarClippedPopUpButton(QWidget* parent)
    : QToolButton(parent)
{
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // No Q_OBJECT here: tr() would look the text up in QToolButton's context.
    setAccessibleName(QCoreApplication::translate("TabBarClippedPopUpButton", "More tabs"));
}

void TabBarClippedPopUpButton::paintEvent(QPaintEvent* event)
{
    const QPixmap& image = TabImages::named(TabImages::kClipIndicator);
    if (image.isNull()) {
        QToolButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawPixmap(QPointF(4, 7), image);
}
