/*
 * Paints a kanji from its stroke outlines and runs the stroke order animation through one field,
 * mDrawingStage. Starting sets the stage to kStarted and arms the timer; each tick moves the stage
 * on and requests a repaint, and paintEvent picks the colours from it. The stage returns to kIdle
 * when the ticks pass the colour count, when painting finds no stroke left, or when the button is
 * hidden.
 */
#include "kanji/gui/KanjiButton.h"

#include "kanji/KvgLog.h"
#include "kanji/gui/KanjiTextAttributes.h"
#include "kanji/gui/StrokePages.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

QColor zoomColor()
{
    // A missing or unsuitable stored value converts to an invalid QColor, which selects the dark
    // red.
    const QColor stored
        = unarchivedDefaultsObject(QStringLiteral("kanji:zoomColor")).value<QColor>();
    return stored.isValid() ? stored : QColor::fromRgbF(0.6f, 0, 0);
}

} // namespace

std::shared_ptr<const StrokeOutlineData> sharedStrokeData()
{
    // The static's initialiser runs on the first call, and concurrent first callers wait for it. A
    // missing file passes silently; a failed read is logged.
    static const std::shared_ptr<const StrokeOutlineData> data = [] {
        const std::string path = strokesFileToRead();
        QString error;
        auto read = path.empty() ? std::nullopt : readStrokesFile(path, &error);
        if (!path.empty() && !read)
            qCWarning(lcStrokeOrder).noquote()
                << "cannot read" << QString::fromStdString(path) << ':' << error;
        return std::make_shared<const StrokeOutlineData>(read.value_or(StrokeOutlineData {}));
    }();
    return data;
}

KanjiButton::KanjiButton(QWidget* parent)
    : QAbstractButton(parent)
    , mStrokeData(sharedStrokeData())
{
    mUpdateTimer.setSingleShot(false);
    connect(&mUpdateTimer, &QTimer::timeout, this, &KanjiButton::updateTimerExpired);
    connect(this, &QAbstractButton::clicked, this, &KanjiButton::startAnimate);
}

void KanjiButton::setStrokeData(std::shared_ptr<const StrokeOutlineData> data)
{
    // Null becomes empty data, so the other methods can use mStrokeData without a check.
    mStrokeData = data ? std::move(data) : std::make_shared<const StrokeOutlineData>();
    update();
}

int KanjiButton::colorCount() const
{
    return static_cast<int>(mStrokeData->colorList.size());
}

bool KanjiButton::hasOutlines() const
{
    // A kanji that is not in the dictionary yields an empty value and so has no outlines.
    return mStrokeData->strokeDict.value(text()).size() > 2;
}

void KanjiButton::startAnimate()
{
    if (colorCount() == 0 || mDrawingStage != kIdle)
        return;
    mDrawingStage = kStarted;
    mUpdatePeriod = 1.0;
    update();
    scheduleUpdateTimer();
}

void KanjiButton::animate(double period)
{
    if (!hasOutlines() || colorCount() == 0)
        return;
    mDrawingStage = kStarted;
    mUpdatePeriod = period;
    update();
    scheduleUpdateTimer();
}

void KanjiButton::scheduleUpdateTimer()
{
    // One timer: starting it again drops the running animation's ticks.
    mUpdateTimer.start(static_cast<int>(mUpdatePeriod * 1000));
}

void KanjiButton::updateTimerExpired()
{
    if (colorCount() == 0)
        return;
    // The timer repeats, so it is stopped here and started again below while stages remain. With 3
    // colours the stages run -2, 0, 1, 2, 3, -1: the colour count limits the length of the
    // animation, not the colours painted.
    mUpdateTimer.stop();
    if (mDrawingStage == kStarted)
        mDrawingStage = 0;
    else if (mDrawingStage != kIdle)
        mDrawingStage = mDrawingStage < colorCount() ? mDrawingStage + 1 : kIdle;
    if (mDrawingStage != kIdle)
        scheduleUpdateTimer();
    update();
}

void KanjiButton::hideEvent(QHideEvent* event)
{
    // A closed window stops the animation.
    mDrawingStage = kIdle;
    mUpdateTimer.stop();
    QAbstractButton::hideEvent(event);
}

void KanjiButton::leaveEvent(QEvent* event)
{
    setToolTip({});
    QAbstractButton::leaveEvent(event);
}

// Returns the kanji's total number of strokes, however few were filled; paintEvent relies on that
// to find the end. A last of -1 fills nothing.
int KanjiButton::drawStrokesFrom(QPainter& painter, int first, int last, const QColor& color) const
{
    const std::vector<QPolygonF> strokes = strokeOutlines(mStrokeData->strokeDict.value(text()));
    // Centres the glyph box in the button: a width of 120 gives (120 - 96) / 2 + 0.5 = 12.5.
    const QPointF offset((width() - kGlyphBox) / 2.0 + 0.5, (height() - kGlyphBox) / 2.0 + 0.5);
    for (int i = std::max(first, 0); i <= last && i < static_cast<int>(strokes.size()); ++i) {
        QPainterPath path;
        path.addPolygon(strokes[static_cast<size_t>(i)].translated(offset));
        path.closeSubpath();
        painter.fillPath(path, color);
    }
    return static_cast<int>(strokes.size());
}

void KanjiButton::paintEvent(QPaintEvent*)
{
    if (text().isEmpty())
        return;
    QStylePainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    const bool outlines = hasOutlines();
    // The style draws the title when there are no outlines; otherwise it stays empty so the text
    // does not lie under the strokes.
    if (!outlines)
        option.text = text();
    painter.drawControl(QStyle::CE_PushButton, option);
    if (!outlines)
        return;

    painter.setRenderHint(QPainter::Antialiasing);
    static const QColor grey = QColor::fromRgbF(0.8f, 0.8f, 0.8f);
    static const QColor red = QColor::fromRgbF(0.9f, 0, 0);
    const QColor main = zoomColor();
    constexpr int kLastStroke = 30;
    const int stage = mDrawingStage;
    if (stage == kStarted || stage == kIdle) {
        drawStrokesFrom(painter, 0, kLastStroke, stage == kStarted ? grey : main);
        return;
    }
    drawStrokesFrom(painter, stage + 1, kLastStroke, grey);
    drawStrokesFrom(painter, 0, stage - 1, main);
    const int strokes = drawStrokesFrom(painter, stage, stage, red);
    // For 5 strokes, stage 5 has filled strokes 0 to 4 in the main colour and found none to paint
    // red. Going idle here makes the pending tick stop the timer for good.
    if (strokes == stage)
        mDrawingStage = kIdle;
}
