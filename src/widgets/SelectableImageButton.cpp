/*
 * Draws a pixmap fitted into a checkable button, with an outline while it is checked. A click
 * arrives in nextCheckState(), which passes on to setState(true), so clicking never switches the
 * button off; only code does. switchedOn is emitted by setState() alone: a direct setChecked(true)
 * changes the look without reporting it.
 */
#include "widgets/SelectableImageButton.h"

#include <QPainter>

SelectableImageButton::SelectableImageButton(const QPixmap& image, QWidget* parent)
    : QAbstractButton(parent)
    , mImage(image)
{
    setCheckable(true);
}

void SelectableImageButton::setImage(const QPixmap& image)
{
    mImage = image;
    // The size hint comes from the image, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void SelectableImageButton::setState(bool on)
{
    setChecked(on);
    if (on)
        emit switchedOn(this);
}

void SelectableImageButton::nextCheckState()
{
    setState(true);
}

QSize SelectableImageButton::sizeHint() const
{
    return mImage.deviceIndependentSize().toSize() + QSize(4, 4);
}

void SelectableImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!mImage.isNull()) {
        // Leaves 2 on every side for the outline. A 40 x 20 image in a 24 x 24 button is drawn at
        // 20 x 10; small images are enlarged too.
        const QSize size = mImage.deviceIndependentSize().toSize().scaled(
            rect().size() - QSize(4, 4), Qt::KeepAspectRatio);
        QRect target(QPoint(), size);
        target.moveCenter(rect().center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(target, mImage);
    }
    if (isChecked()) {
        static const QColor outline = QColor::fromRgbF(0.48f, 0.63f, 0.77f);
        constexpr double width = 1.7;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(outline, width));
        painter.setBrush(Qt::NoBrush);
        // The pen straddles its line, so moving in by half its width, 0.85, keeps the whole stroke
        // inside the widget.
        painter.drawRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2));
    }
}
