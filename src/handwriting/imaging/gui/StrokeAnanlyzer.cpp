/*
 * Shows a database record beside the recogniser's last input and explains how the two compare.
 * Input and kanji selections arrive through two small installed adapters, which forward them to
 * the shared view; that view stores them and asks for a repaint. Painting then does the work: it
 * computes the distances and the stroke pairing, and the same drawing method serves both halves,
 * with the pairing passed only for the input. The layout, figure and list text come from free
 * functions that need no widget.
 */
#include "handwriting/imaging/gui/StrokeAnanlyzer.h"

#include "handwriting/HandwritingDatabase.h"
#include "handwriting/SampleDatabaseBuild.h"
#include "handwriting/gui/HandWriter.h"
#include "kanji/gui/UprightText.h"
#include "handwriting/imaging/RecordStatistics.h"
#include "handwriting/imaging/RelationText.h"
#include "handwriting/imaging/ShapeDetectors.h"
#include "handwriting/imaging/gui/HWView.h"
#include "handwriting/imaging/gui/SegmentDrawing.h"
#include "gui/core/AttributedTextDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTextDocument>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

KanjiData gAnalyserInput;

namespace {

// Passed to both Distance calls when painting, so the two directions are measured under the same
// limit.
constexpr int kMaxStrokeDifference = 3;
constexpr int kShownShapes = 10;
const QColor kGridColour = QColor::fromRgbF(0.9f, 0.9f, 0.9f);

// A QPointer turns null by itself when the widget is destroyed. The adapters below and showWindow
// rely on this, and the destructor needs no code to withdraw the view.
QPointer<StrokeAnanlyzer> gSharedAnalyser;

// The recogniser and the pad reach whichever view is the shared one; without one they reach
// nothing.
class InputToAnalyser : public StrokeAnalyser {
public:
    void setKanji(const KanjiData& input) const override
    {
        if (gSharedAnalyser)
            gSharedAnalyser->setKanji(input);
    }
};

class SelectionToAnalyser : public HandwritingAnalyserView {
public:
    void drawKanjiInRect(const QRectF& rect, const QString& kanji) const override
    {
        if (gSharedAnalyser)
            gSharedAnalyser->drawKanjiInRect(rect, kanji);
    }
};

// The developer edits the samples in the dev folder; the program's own file seeds it.
void seedSamplesFile()
{
    const QFileInfo samples(QString::fromStdString(samplesFilePath()));
    const QDir dev(developerFolder());
    // Nothing is copied when there is no samples file, or when it already lies in the dev folder
    // and source and target would be the same.
    if (!samples.isFile() || samples.absolutePath() == dev.absolutePath())
        return;
    dev.mkpath(QStringLiteral("."));
    // QFile::copy refuses to overwrite, so samples already edited in the dev folder survive the
    // creation of another view.
    QFile::copy(samples.filePath(), dev.filePath(samples.fileName()));
}

void drawGrid(QPainter& painter, int lines, const QRectF& box)
{
    painter.setPen(QPen(kGridColour, 1));
    for (int i = 0; i <= lines; ++i) {
        const double y = box.y() + 0.5 + i * box.height() / lines;
        painter.drawLine(QPointF(box.x() + 0.5, y), QPointF(box.x() + box.width() + 0.5, y));
        const double x = box.x() + 0.5 + i * box.width() / lines;
        painter.drawLine(QPointF(x, box.y() + 0.5), QPointF(x, box.y() + 0.5 + box.height()));
    }
}

// Code 0 becomes an empty string, so no NUL character gets into the displayed text.
QString character(uint16_t unit)
{
    return unit == 0 ? QString() : QString(QChar(unit));
}

} // namespace

// An 800 x 600 view gives a frame of 798 x 598 at (1, 1). Each half is then 399 wide, the input
// starts at x = 400, and the candidates are 562 high. An odd frame width leaves one unit unused at
// the right, because the half is truncated.
AnalyserLayout analyserLayout(const QSizeF& viewSize)
{
    AnalyserLayout layout;
    layout.frame = QRectF(QPointF(0, 0), viewSize).adjusted(1, 1, -1, -1);
    const double half = std::trunc(layout.frame.width() / 2);
    layout.record = layout.frame;
    layout.record.setWidth(half);
    layout.input = layout.record.translated(half, 0);
    layout.candidates = layout.input;
    layout.candidates.setHeight(layout.input.height() - 36);
    return layout;
}

// For the 399 x 598 half at (1, 1) both sides are capped at 300, so the scale is 0.3 and the box
// is 300 square. The relations then get 399 - 250 = 149 of width and start at x = 251, and the
// header starts at y = 529.
RecordLayout recordLayout(const QRectF& rect)
{
    RecordLayout layout;
    const auto w = static_cast<float>(std::min(rect.width(), 300.0));
    const auto h = static_cast<float>(std::min(rect.height(), 300.0));
    layout.scale = std::min(w / 1000, h / 1000);
    const double side = std::trunc(1000 * layout.scale);
    layout.box = QRectF(rect.x(), rect.y(), side, side);
    const double relationsWidth = std::trunc(rect.width() - 250);
    layout.relations
        = QRectF(rect.x() + rect.width() - relationsWidth, rect.y(), relationsWidth, rect.height());
    layout.header = QRectF(rect.x() + 10, rect.y() + rect.height() - 70, rect.width(), 65);
    layout.shapes = QRectF(rect.x(), rect.y(), rect.width(), 20);
    return layout;
}

// Walks neighbouring pairs of points and draws a line only when both are real; a negative x marks
// a separator. With separator, A, B, separator, C, D the result is line AB labelled 1 and line CD
// labelled 2. A lone point between separators forms no pair, so it yields no line and uses up no
// number.
RecordFigure recordFigure(const KanjiData& record, const QRectF& rect, float scale)
{
    RecordFigure figure;
    const auto at = [&](const HwPoint& point) {
        return QPointF(rect.x() + scale * point.x, rect.y() + scale * (1000 - point.y));
    };
    const std::span<const HwPoint> points = record.Entries();
    int number = 1;
    bool atStart = true;
    for (size_t i = 1; i < points.size(); ++i) {
        const HwPoint& a = points[i - 1];
        const HwPoint& b = points[i];
        if (a.x < 0 || b.x < 0) {
            // Both pairs that touch a separator come through here. Only the first one after a
            // drawn line counts up; the flag keeps the second from counting the same break again.
            if (!atStart)
                ++number;
            atStart = true;
            continue;
        }
        const QPointF p = at(a);
        const QPointF q = at(b);
        figure.lines.emplace_back(p, q);
        if (atStart) {
            // The direction of the first line decides the label's place: a mostly horizontal start
            // moves it along y, a steep one moves it to the left, which keeps the number off the
            // line.
            const bool flat = std::abs(p.x() - q.x()) > std::abs(p.y() - q.y());
            const QPointF corner
                = flat ? QPointF(p.x() + 4, p.y() + 12) : QPointF(p.x() - 16, p.y() - 8);
            figure.labels.push_back({ number, QRectF(corner, QSizeF(20, 14)) });
            atStart = false;
        }
    }
    return figure;
}

QString candidateListText(const CandidateList& list, int64_t d1, int64_t d2, int64_t dF)
{
    QString text;
    // The count is clamped because it indexes a fixed array of entries.
    for (int i = 0; i < std::clamp(list.count, 0, kMaxCandidates); ++i) {
        const Candidate& candidate = list.entries[static_cast<size_t>(i)];
        text += QStringLiteral("%1 %2-%3 ")
                    .arg(character(candidate.character))
                    .arg(static_cast<int64_t>(candidate.distance))
                    .arg(static_cast<int64_t>(candidate.secondary));
        // The break follows the fourth entry of each row, so five candidates give a row of four
        // and a row of one.
        if (i % 4 == 3)
            text += QLatin1Char('\n');
    }
    return text + QStringLiteral("\ndist = %1 (%2) dF=%3").arg(d2).arg(d1).arg(dF);
}

StrokeAnanlyzer::StrokeAnanlyzer(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A later view takes over the shared role from an earlier one. The adapters installed next
    // hold no pointer of their own and look the shared view up at each call, so they can stay
    // installed after it is gone.
    gSharedAnalyser = this;
    StrokeAnalyser::install(std::make_shared<const InputToAnalyser>());
    HandwritingAnalyserView::install(std::make_shared<const SelectionToAnalyser>());

    // Seeding comes before the database is loaded or built, and both statistics calls come after
    // it because they read the full database.
    seedSamplesFile();
    SampleStatistics stats;
    loadOrBuildFullDatabase(stats);
    // Without point entries, painting stops after the record half until setKanji supplies an
    // input.
    gAnalyserInput.Clear();
    featureStatistics(gFullKanjiDB);
    gHandwritingDB.load();
    shapeStatistics(gFullKanjiDB);
}

StrokeAnanlyzer::~StrokeAnanlyzer() = default;

StrokeAnanlyzer* StrokeAnanlyzer::sharedInstance()
{
    return gSharedAnalyser;
}

StrokeAnanlyzer* StrokeAnanlyzer::showWindow()
{
    // Closing a window made here deletes the view, which clears the shared pointer, so the next
    // call builds a new one. A shared view that already exists is only shown and raised; its
    // attributes, title and size are left alone.
    StrokeAnanlyzer* view = gSharedAnalyser;
    if (!view) {
        view = new StrokeAnanlyzer;
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->setObjectName(QStringLiteral("StrokeAnalyserWindow"));
        view->setWindowTitle(tr("Stroke Analyser (developer)"));
        view->resize(800, 600);
    }
    view->show();
    view->raise();
    return view;
}

int StrokeAnanlyzer::nextRecord(int kanjiNum)
{
    // A negative number also leads to record 0, so the result is a valid index for any argument
    // below the record count as well as for the last record.
    return kanjiNum + 1 >= kFullDatabaseRecords || kanjiNum < 0 ? 0 : kanjiNum + 1;
}

void StrokeAnanlyzer::drawKanjiInRect(const QRectF& /*rect*/, const QString& kanjiString)
{
    if (kanjiString.isEmpty())
        return;
    const char16_t unit = kanjiString.at(0).unicode();
    // The loaded count is limited to the array's capacity before it bounds the search.
    const int count = std::clamp<int>(gFullKanjiDB.recordCount, 0, kFullDatabaseRecords);
    for (int i = 0; i < count; ++i) {
        if (gFullKanjiDB.records[static_cast<size_t>(i)].compact.character == unit) {
            // Stopping at the first hit matters when a character has several records. Without a
            // hit the number stays as it was, and the repaint below shows the same record again.
            mKanjiNum = i;
            break;
        }
    }
    update();
}

void StrokeAnanlyzer::setKanji(const KanjiData& record)
{
    gAnalyserInput = record;
    update();
}

void StrokeAnanlyzer::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // Maps y to height - y, so y = 0 lies on the bottom edge of the view. Plain drawText would
    // come out mirrored under this transform, which is why text goes through the upright helpers.
    const QTransform yUp(1, 0, 0, -1, 0, height());
    painter.setTransform(yUp);
    const AnalyserLayout layout = analyserLayout(size());
    painter.fillRect(layout.frame, Qt::white);

    const KanjiData& record = gFullKanjiDB.records[static_cast<size_t>(mKanjiNum)];
    drawKanjiInRect(painter, layout.record, record, nullptr);
    drawRecordSegments(painter, record, layout.record);
    if (gAnalyserInput.compact.pointEntries == 0)
        return;

    MatchMap match {};
    const int64_t d1
        = KanjiData::Distance(gAnalyserInput.compact, record.compact, kMaxStrokeDifference);
    // The record comes first here, and this call fills the match. The pairing is therefore looked
    // up by the record's stroke and yields the input's stroke, as the relation lines expect. It
    // has to run before the input half is drawn.
    const int64_t d2
        = KanjiData::Distance(record.compact, gAnalyserInput.compact, kMaxStrokeDifference, &match);
    drawKanjiInRect(painter, layout.input, gAnalyserInput, &match);
    // Shown as dF in the text, next to the two distances.
    const int64_t dF = KanjiData::SecondaryDistance(record.compact, gAnalyserInput.compact);
    drawUprightText(
        painter, layout.candidates, candidateListText(gCandidateList, d1, d2, dF), 10, Qt::black);
}

void StrokeAnanlyzer::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    mKanjiNum = nextRecord(mKanjiNum);
    update();
}

void StrokeAnanlyzer::drawKanjiInRect(
    QPainter& painter, const QRectF& rect, KanjiData record, const MatchMap* order) const
{
    const RecordLayout layout = recordLayout(rect);
    painter.save();
    drawGrid(painter, 10, layout.box);

    // The record was passed by value, so recomputing leaves the database and the stored input
    // untouched. It must precede the feature line and the shape detection below, which read this
    // copy.
    record.ComputeFeatures();
    const RecordFigure figure = recordFigure(record, rect, layout.scale);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLines(figure.lines.data(), static_cast<int>(figure.lines.size()));
    for (const StrokeNumberLabel& label : figure.labels)
        drawUprightText(painter, label.box, QString::number(label.number), 12, Qt::black);
    // Gives back the caller's pen before the method may return early.
    painter.restore();
    // Drawn into another view, the record shows its figure alone.
    if (painter.device() != this)
        return;

    drawStrokeInfoInRect(painter, layout.relations, record, order);

    const CompactKanjiData& c = record.compact;
    const QString features = QStringLiteral("F: %1 %2 %3 %4 %5 %6")
                                 .arg(c.longSegments[0])
                                 .arg(c.longSegments[1])
                                 .arg(c.longSegments[2])
                                 .arg(c.longSegments[3])
                                 .arg(c.crossings)
                                 .arg(c.singleSegmentStrokes);
    const QString header = QStringLiteral("%1  #%2: S=%3 (%4)  \n%5\n")
                               .arg(character(c.character))
                               .arg(record.kanjiNumber)
                               .arg(c.strokeCount)
                               .arg(c.segmentTotal)
                               .arg(features);
    drawUprightText(painter, layout.header, header, 10, Qt::black);

    ShapeGraph graph;
    std::array<ShapeMatch, kShownShapes> matches;
    const int found = detectAllShapes(graph, record, matches);
    // Called before the early return, so the report is produced even when no shape was found.
    const int unconfirmed = printShapeReport(record);
    if (found < 1)
        return;
    QString shapes = QStringLiteral("Features = %1 del = %2 Content: ").arg(found).arg(unconfirmed);
    // The text above states the full number found, while the list stops at ten, the size of the
    // match array.
    for (int i = 0; i < std::min(found, kShownShapes); ++i) {
        const ShapeMatch& match = matches[static_cast<size_t>(i)];
        shapes += QStringLiteral("[%1 segments = %2]  ")
                      .arg(QString::fromUtf8(shapeNameOfCode(match.code)))
                      .arg(match.pieceCount);
    }
    drawUprightText(painter, layout.shapes, shapes, 12, Qt::black);
}

void StrokeAnanlyzer::drawStrokeInfoInRect(
    QPainter& painter, const QRectF& rect, const KanjiData& record, const MatchMap* order) const
{
    // Because y grows upwards, the first line sits 20 below the top edge and each further one
    // moves by -20. In relations of height 598 at y = 1 the lines start at 579, then 559.
    QRectF line(
        std::trunc(rect.x() + 10), std::trunc(rect.y() + rect.height() - 20), rect.width(), 18);
    // With a pairing, costs are taken against the record currently selected; without one there is
    // nothing to compare with, and each stroke stands for itself.
    const KanjiData* shown
        = order ? &gFullKanjiDB.records[static_cast<size_t>(mKanjiNum)] : nullptr;
    // The cap covers the pairing too, since i also indexes that map.
    for (int i = 0; i < std::min<int>(record.compact.strokeCount, kMaxStrokes); ++i) {
        // Line i: the input stroke paired with stroke i of the record shown.
        const int stroke = order ? static_cast<int8_t>((*order)[static_cast<size_t>(i)]) : i;
        const auto document = documentFromAttributedText(relationText(record, stroke, shown, i));
        drawUprightDocument(painter, line, *document);
        line.translate(0, -20);
    }
}

void StrokeAnanlyzer::histoInRect(
    QPainter& painter, const QRectF& rect, std::span<const int32_t> values, int dir)
{
    const auto bins = static_cast<int>(values.size());
    if (bins < 1)
        return;
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);

    // Inset by 5 and 10, moved 20 right and up, 40 less high: room for the labels.
    const QRectF inner(rect.x() + 25, rect.y() + 30, rect.width() - 10, rect.height() - 60);
    // Bars are 20 wide when they fit. In a rectangle 300 wide the inner width is 290: ten bins
    // need 200 and keep 20, while twenty would need 400 and shrink to 14.
    const double barWidth = inner.width() < bins * 20.0 ? std::trunc(inner.width() / bins) : 20.0;
    // The floor of 1 avoids a division by zero when no value is positive.
    const int32_t largest = std::max(1, *std::max_element(values.begin(), values.end()));
    painter.setBrush(Qt::gray);
    for (int j = 0; j < bins; ++j) {
        const double x = inner.x() + j * barWidth;
        // The product is a double before the division, so small values keep a fractional height
        // instead of being rounded to nothing.
        const double height = inner.height() * values[static_cast<size_t>(j)] / largest;
        painter.drawRect(QRectF(x, inner.y(), barWidth, height));
        // Labels count from 1: bars 0, 4 and 8 are marked 1, 5 and 9. Each label may spread over
        // two bars.
        if (j % 4 == 0) {
            drawUprightText(painter, QRectF(x, inner.y() - 20, 2 * barWidth, 20),
                QString::number(j + 1), 10, Qt::black);
        }
    }
    const double top = rect.y() + rect.height() - 20;
    // Integer division drops the last two digits, so 1234 is printed as 1200 and anything under
    // 100 as 0.
    drawUprightText(painter, QRectF(rect.x() + 10, top, 60, 20),
        QString::number(largest / 100 * 100), 10, Qt::black);
    drawUprightText(painter, QRectF(inner.x() + inner.width() - 40, top, 40, 20),
        QString::number(dir), 10, Qt::black);
    painter.restore();
}
