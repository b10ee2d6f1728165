#pragma once

// A button titled with one kanji. When strokes.plist holds the kanji's outlines it draws the
// kanji from them, and a click animates the stroke order: all strokes grey, then one after
// another red, each finished one in the zoom colour ("kanji:zoomColor").

#include "kanji/StrokesFile.h"

#include <memory>

#include <QAbstractButton>
#include <QTimer>

class QPainter;

class KanjiButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kGlyphBox = 96;
    static constexpr int kIdle = -1;
    static constexpr int kStarted = -2;

    explicit KanjiButton(QWidget* parent = nullptr);

    // The outlines and colours to draw from; strokes.plist as read once per process otherwise.
    void setStrokeData(std::shared_ptr<const StrokeOutlineData> data);

    bool hasOutlines() const;
    int drawingStage() const { return mDrawingStage; }
    double updatePeriod() const { return mUpdatePeriod; }
    bool isAnimating() const { return mUpdateTimer.isActive(); }

    // A click's animation: it does not restart a running one.
    void startAnimate();
    // Starts over at the period, also during a running animation.
    void animate(double period);

    QSize sizeHint() const override { return { kGlyphBox, kGlyphBox }; }

public slots:
    void updateTimerExpired();

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int colorCount() const;
    void scheduleUpdateTimer();
    // Fills strokes first to last (from 0) in the colour; the kanji's number of strokes.
    int drawStrokesFrom(QPainter& painter, int first, int last, const QColor& color) const;

    std::shared_ptr<const StrokeOutlineData> mStrokeData;
    int mDrawingStage = kIdle;
    double mUpdatePeriod = 1.0;
    QTimer mUpdateTimer;
};

// strokes.plist as first read in this process (the data folder's copy before the resource);
// empty data when there is none or it cannot be read.
std::shared_ptr<const StrokeOutlineData> sharedStrokeData();
