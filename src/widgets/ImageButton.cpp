#include "widgets/ImageButton.h"

#include <QEvent>
#include <QMouseEvent>

ImageButton::ImageButton(QWidget* parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
}

ImageButton::ImageButton(const QIcon& normalImage, const QIcon& disabledImage, QWidget* parent)
    : ImageButton(parent)
{
    mNormalImage = normalImage;
    mDisabledImage = disabledImage;
    showImageForState();
}

void ImageButton::setDisabledImage(const QIcon& image)
{
    mDisabledImage = image;
    if (!isEnabled())
        showImageForState();
}

void ImageButton::showImageForState()
{
    // The style's greyed rendering would dim the disabled image once more: both states
    // carry the image as drawn.
    const QIcon& shown = isEnabled() ? mNormalImage : mDisabledImage;
    QIcon icon;
    QList<QSize> sizes = shown.availableSizes();
    if (sizes.isEmpty() && !shown.isNull())
        sizes.append(iconSize());
    for (const QSize& size : sizes) {
        const QPixmap pixmap = shown.pixmap(size);
        icon.addPixmap(pixmap, QIcon::Normal);
        icon.addPixmap(pixmap, QIcon::Disabled);
    }
    setIcon(icon);
}

void ImageButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        if (mNormalImage.isNull())
            mNormalImage = icon();
        showImageForState();
    }
    QToolButton::changeEvent(event);
}

void ImageButton::mousePressEvent(QMouseEvent* event)
{
    mClickPoint = event->position().toPoint();
    // A press outside the button's own area (a masked or overlapped edge) is not a click.
    if (!rect().contains(mClickPoint)) {
        event->ignore();
        return;
    }
    QToolButton::mousePressEvent(event);
}
