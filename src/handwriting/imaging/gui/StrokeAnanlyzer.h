#pragma once

// The developer's view of the full handwriting database. The left half shows one record: its
// points with the stroke numbers, its fitted segments, a relation line per stroke and its
// feature counts. Once the recogniser has run, the right half shows the last input, its
// strokes paired with the record's, the two distances between them and the candidate list.
// Creating the view loads kaniData.db from the developer folder, or builds it (and
// kanjiData.cdb in the data folder) from the handwriting samples. A double click shows the
// next record; the pad's best candidate selects its record.
//
// The view draws with y growing upwards, as the pad does: the rectangles below are measured
// from its bottom-left corner. Main thread only.
//
//   StrokeAnanlyzer::showWindow();                    // Window > Developer > Stroke Analyser
//   StrokeAnanlyzer::sharedInstance()->kanjiNum()     // -> 207 at first

#include "handwriting/CostMatrix.h"
#include "handwriting/KanjiData.h"
#include "handwriting/Recognition.h"

#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <span>
#include <vector>

class QPainter;

// The recogniser's last input, as the analyser compares it; no point entries until the first
// recognition after the view's creation.
extern KanjiData gAnalyserInput;

inline constexpr int kFirstAnalysedRecord = 207;

// Where the view's parts go in a view of the given size.
struct AnalyserLayout {
    QRectF frame; // the view inset by 1
    QRectF record; // the left half of the frame
    QRectF input; // the right half
    QRectF candidates; // the right half less 36 at the top
};
AnalyserLayout analyserLayout(const QSizeF& viewSize);

// Where one record goes in its rectangle: the figure in a square of at most 300 at the
// bottom left, the relation lines 250 in from the left, the feature counts at the top.
struct RecordLayout {
    float scale = 0; // view units per frame unit
    QRectF box;
    QRectF relations;
    QRectF header;
    QRectF shapes;
};
RecordLayout recordLayout(const QRectF& rect);

// The number of a stroke, shown in a 20 x 14 box beside its first point.
struct StrokeNumberLabel {
    int number = 0;
    QRectF box;
};
// A record's strokes in view units and their numbers. A separator ends a stroke; one at the
// start of the list, or two in a row, advance no number.
struct RecordFigure {
    std::vector<QLineF> lines;
    std::vector<StrokeNumberLabel> labels;
};
RecordFigure recordFigure(const KanjiData& record, const QRectF& rect, float scale);

// "<kanji> <distance>-<secondary> " per candidate, four to a line, then
// "dist = <d2> (<d1>) dF=<dF>" on a line of its own.
QString candidateListText(const CandidateList& list, int64_t d1, int64_t d2, int64_t dF);

class StrokeAnanlyzer : public QWidget {
    Q_OBJECT

public:
    // Becomes the shared instance and loads or builds the full database.
    explicit StrokeAnanlyzer(QWidget* parent = nullptr);
    ~StrokeAnanlyzer() override;

    // The view created last while it exists, else null.
    static StrokeAnanlyzer* sharedInstance();
    // Shows the shared instance in a window of its own, creating it when there is none.
    static StrokeAnanlyzer* showWindow();

    // The full-database record shown, 0..7199.
    int kanjiNum() const { return mKanjiNum; }
    // The record after n; the last is followed by the first.
    static int nextRecord(int kanjiNum);

    // Selects the first record of the kanji (the rectangle is not used; nothing is drawn);
    // an empty string or a kanji without a record changes nothing.
    void drawKanjiInRect(const QRectF& rect, const QString& kanjiString);
    // The recogniser's input record, compared with the record shown from the next paint on.
    void setKanji(const KanjiData& record);

    // Draws the record (its features recomputed on this copy) into rect. Drawn into another
    // device than this view, only the grid and the strokes with their numbers appear. order
    // pairs the record's strokes with those of the shown record (input drawings only).
    void drawKanjiInRect(
        QPainter& painter, const QRectF& rect, KanjiData record, const MatchMap* order) const;
    // A relation line per stroke, from the top of rect down; with order, line i is the
    // stroke paired with stroke i of the record shown, and its cost against that stroke.
    void drawStrokeInfoInRect(QPainter& painter, const QRectF& rect, const KanjiData& record,
        const MatchMap* order) const;
    // Grey bars of the values scaled to the largest, every fourth numbered, the largest
    // value (rounded down to hundreds) and dir printed beside them; nothing without values.
    static void histoInRect(
        QPainter& painter, const QRectF& rect, std::span<const int32_t> values, int dir);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int mKanjiNum = kFirstAnalysedRecord;
};
