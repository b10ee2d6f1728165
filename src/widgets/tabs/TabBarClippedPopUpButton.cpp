#include "widgets/tabs/TabBarClippedPopUpButton.h"

#include <QPainter>

#include "widgets/tabs/TabImages.h"

TabBarClippedPopUpButton::TabBarClippedPopUpButton(QWidget* parent)
    : QToolButton(parent)
{
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setAccessibleName(tr("More tabs"));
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
