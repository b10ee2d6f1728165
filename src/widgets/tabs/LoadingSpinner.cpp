/*
 * Draws a wheel whose darkest spoke moves on by one at each timer tick. The tick advances mStep
 * within 0 to 11 and asks for a repaint, where paintEvent works out every spoke's opacity from its
 * distance to that step. Stopping the timer leaves the wheel standing at its last step.
 */
#include "widgets/tabs/LoadingSpinner.h"

#include <QPainter>

namespace {
constexpr int kSpokes = 12;
constexpr int kStepMilliseconds = 80;
} // namespace

LoadingSpinner::LoadingSpinner(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    mTimer.setInterval(kStepMilliseconds);
    connect(&mTimer, &QTimer::timeout, this, [this] {
        mStep = (mStep + 1) % kSpokes;
        if (isVisible())
            update();
    });
}

void LoadingSpinner::startAnimation()
{
    mTimer.start();
}

void LoadingSpinner::stopAnimation()
{
    mTimer.stop();
}

void LoadingSpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    QColor color = palette().color(QPalette::WindowText);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the current step is darkest; the ones behind it fade.
        const int age = (mStep - i + kSpokes) % kSpokes;
        // Ages run from 0 to 11, so opacity falls from 1.0 to 0.23.
        color.setAlphaF(float(1.0 - age * 0.07));
        painter.setPen(QPen(color, side / 10, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.45));
        painter.rotate(360.0 / kSpokes);
    }
}
