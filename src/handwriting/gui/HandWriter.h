#pragma once

// The handwriting pad: the user writes a kanji with the mouse or a pen tablet; the strokes
// go through the capture pipeline into a StrokeContext and are drawn over a light 3 x 3 grid.
// The recogniser runs when the find button is pressed or, once three strokes exist, 2.0 s
// after the pen is lifted or a stored drawing is restored. Its candidates (at most 8) appear as one
// string in the result field, and their kanji numbers, best first, go to the main window's kanji
// list. The last recognised drawing is kept under "lastHWKanji" and drawn again by the next pad.
//
// Pen points are y-up view units: a mouse event at Qt's (x, y) is the point
// (trunc x, trunc(height - y)), so stored drawings, the drawing area (1, 21, w - 2, h - 22) and
// the fixed lift square keep their meaning on any pad. Main thread only.
//
//   auto* pad = new HandWriter(page);
//   pad->setResultTextField(candidates);   // a read-only QLineEdit

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include <QElapsedTimer>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "handwriting/HwPoint.h"
#include "handwriting/StrokeContext.h"
#include "util/process/Service.h"

class GMatrix;
class MainWindowDocument;
class QLabel;
class QLineEdit;
class QToolButton;

// The developer's stroke analyser view, told the best candidate of every recognition of a
// pad; the developer views install it. The default does nothing.
class HandwritingAnalyserView : public Service<HandwritingAnalyserView> {
public:
    virtual void drawKanjiInRect(const QRectF& /*rect*/, const QString& /*kanji*/) const { }
};

class HandWriter : public QWidget {
    Q_OBJECT

public:
    // Seconds from a pen-up to the automatic recognition.
    static constexpr int kRecognitionDelayMs = 2000;
    static constexpr int kShownCandidates = 8;
    // The candidates are kanji to tell apart at a glance: drawn this many pixels high.
    static constexpr int kCandidatePixelSize = 24;
    static constexpr int kSearchListSize = 10;
    inline static const QString kLastDrawingKey = QStringLiteral("lastHWKanji");
    // The object name of the stroke-count label in the top-right corner.
    inline static const QString kStrokeCountLabelName = QStringLiteral("strokeCount");

    explicit HandWriter(QWidget* parent = nullptr);
    ~HandWriter() override;

    // Wraps the pad in a sunken frame that takes its place when it is less than 200 high;
    // the frame, or null when the pad stays as it is.
    QWidget* addDock();
    // Stand-alone pads do not remember their drawings.
    void setStandAlone(bool standAlone);
    bool isStandAlone() const { return mStandAlone; }
    // The field showing the candidates, in kanji of kCandidatePixelSize; not owned.
    void setResultTextField(QLineEdit* field);
    // The main window a pad that sits in none (a stand-alone one) hands its candidates to,
    // asked at each recognition; a pad in a main window talks to that one.
    void setMainWindowSource(std::function<MainWindowDocument*()> source);

    // --- Actions ---
    // Recognises the drawing, shows the candidates and hands them to the main window; cancels
    // a pending automatic run.
    void search();
    // Erases the drawing and the candidates it gave.
    void clear();
    void eraseLastStroke();
    // Appends the best candidate of the last search to the result field.
    void addKanji();
    // Reads a drawing stored under "Strokes <kanji>".
    void loadHWForKanji(const QString& kanji);

    // --- Recognition ---
    // The Shift-JIS codes of the candidates, best first, at most 8; 0 when nothing is drawn,
    // the drawing has 32 strokes or nothing was found. Remembers the drawing unless
    // stand-alone.
    int recognize(std::span<int32_t> list);
    // A recognition into a two-entry list that shows nothing.
    void runRecognizer();
    bool recognitionPending() const { return mTimer.isActive(); }

    // --- State ---
    int strokeNum() const;
    // The stroke count as last shown; follows the drawing at every change.
    int shownStrokeCount() const { return mStrokeCount; }
    void updateStrokeInfo();
    const StrokeContext& drawing() const { return *mHandDrawing; }
    const QString& currentKanji() const { return mCurrentKanji; }
    // The drawing area in pen units: (1, 21, w - 2, h - 22).
    QRectF drawingRect() const;
    // The pen point of a position in Qt's coordinates.
    HwPoint penPoint(const QPointF& position) const;

    // --- Grapheme insertion (the pad's machinery to insert a kanji component) ---
    QRectF targetRectForArea(int area);
    // The area code of a position (Qt coordinates): 1 left, 2 right, 4 top, 8 bottom third of
    // the middle column, 255 its centre; the target rectangle follows.
    int clickArea(const QPointF& position);
    QRectF rectForGrapheme(int grapheme, const QPointF& point) const;
    void insertGrapheme(int grapheme, const QPointF& point);
    // A grapheme picked in the matrix (its current cell's number) or in a menu (the tag).
    void selectGraphemeAction();
    void graphemeIsSelected(int tag);
    void menuClosed();
    const QRectF& targetRect() const { return mTargetRect; }
    GMatrix& graphemeMatrix() { return *mGraphMatrix; }
    // Removes the grapheme matrix from view.
    void closeGraphemeMatrix();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setUp();
    QToolButton* addButton(int x, const QIcon& icon, const QString& toolTip);
    void placeChildren();
    void refresh() { update(); }

    void penDown(const QPointF& position);
    void penDragged(const QPointF& position, bool shiftHeld);
    void penUp(HwPoint point, bool scheduleRecognition);
    // From the third stroke on, recognition runs kRecognitionDelayMs after the last change.
    void restartRecognitionTimer();
    void updateTimerExpired();
    void handKanjiToMainWindow(std::span<const int32_t> kanjiNumbers) const;
    MainWindowDocument* mainWindow() const;

    void drawGuides(QPainter& painter) const;
    void drawInk(QPainter& painter) const;
    void drawStrokes(QPainter& painter, double width, double alpha) const;

    QRectF mTargetRect;
    HwPoint mLastPoint;
    QElapsedTimer mStrokeHeld; // since the current stroke's pen-down
    int mStrokeCount = 0;
    std::unique_ptr<StrokeContext> mHandDrawing;
    bool mStandAlone = false;
    std::unique_ptr<GMatrix> mGraphMatrix;
    QPointF mGrInsertPoint;
    QPointer<QLineEdit> mResultTextField;
    QTimer mTimer;
    QString mCurrentKanji;
    QLabel* mStrokeCountLabel = nullptr;
    std::array<QToolButton*, 3> mButtons {};
    std::function<MainWindowDocument*()> mMainWindowSource;
};
