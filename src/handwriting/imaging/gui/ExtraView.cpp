/*
 * A developer widget that shows either a kanji or the outcome of one analysis step on the bitmap
 * it holds. In kanji mode painting renders the character offscreen and refreshes mBitmap from it;
 * in the other modes painting runs the chosen step on a copy of mBitmap. exportBitmap hands bitmap
 * and kanji number to the peer views, which then analyse the same drawing. The analysis runs
 * inside paintEvent, so each repaint repeats it and picks up changed developer settings.
 */
#include "handwriting/imaging/gui/ExtraView.h"

#include "handwriting/imaging/BitmapDrawing.h"
#include "handwriting/imaging/BoundaryTrace.h"
#include "handwriting/imaging/ContourFollowing.h"
#include "handwriting/imaging/DeveloperSettings.h"
#include "handwriting/imaging/DiagnosticSteps.h"
#include "handwriting/imaging/DirectionFollower.h"
#include "handwriting/imaging/PolylineBends.h"
#include "handwriting/imaging/RowEndSampler.h"
#include "handwriting/imaging/RunLengthStrokes.h"
#include "handwriting/imaging/StrokeExtraction.h"
#include "handwriting/imaging/gui/BitmapView.h"
#include "handwriting/imaging/gui/ContourFinder.h"
#include "handwriting/imaging/gui/KanjiPicture.h"
#include "handwriting/imaging/gui/SegmentDrawing.h"
#include "kanji/KanjiLookups.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QMenu>
#include <QPainter>

namespace {

// Size of the contour buffer and the limit handed to the tracing and sampling steps.
constexpr int kMaxPoints = 20000;
const QColor kDarkGrey(85, 85, 85);

QFont labelFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(9);
    return font;
}

ThinningMethod thinningMethod()
{
    return gDeveloperSettings.zhangSuen ? ThinningMethod::BinaryImage : ThinningMethod::Skeleton;
}

// One segment set for every view's stroke extraction, as the listings compare against it.
KanjiSegments& sharedSegmentSet()
{
    static KanjiSegments set;
    return set;
}

} // namespace

ExtraView::ExtraView(QWidget* parent)
    : QWidget(parent)
{
    // Qt then does not clear the background, so paintEvent must cover the whole widget itself,
    // which its fillRect does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// A mode without a name here yields an empty string, and paintEvent then shows no label.
QString ExtraView::modeName(int mode)
{
    switch (mode) {
    case kModeBitmap:
        return QStringLiteral("BITMAP");
    case kModeEndings:
        return QStringLiteral("Bbob-Endings");
    case kModeRunStrokes:
        return QStringLiteral("HV_segments");
    case kModeQuad:
        return QStringLiteral("Quad");
    case kModeFindStrokes:
        return QStringLiteral("FIND_STROKES");
    case kModeFindContour:
        return QStringLiteral("FIND_CONTOUR");
    case kModeMakeThin:
        return QStringLiteral("MAKE_THIN");
    case kModeContoursExternal:
        return QStringLiteral("CV_DRAW_e");
    case kModeContoursList:
        return QStringLiteral("CV_DRAW_i");
    case kModeContoursTwoLevels:
        return QStringLiteral("CV_DRAW");
    case kModeKanjiDraw:
        return QStringLiteral("KANJI_DRAW");
    default:
        return {};
    }
}

// Dropping the kanji leaves the view white until a new one is set; mBitmap itself is kept.
void ExtraView::setMode(int mode)
{
    mDrawMode = mode;
    mKanjiNum = -1;
    update();
}

// Schedules no repaint; the font shows at the next drawing.
void ExtraView::setFontNum(int fontNumber)
{
    mFontNum = fontNumber;
}

// Leaves mBitmap as it is. A view in an analysis mode goes on analysing its old bitmap until it is
// handed another one.
void ExtraView::setKanji(int kanji)
{
    mKanjiNum = kanji;
    update();
}

// The common frame for grabbing and drawing: bitmap pixel (0, 0) belongs to this rectangle's top
// left corner.
QRect ExtraView::kvgRect() const
{
    const int margin = gDeveloperSettings.kvgMargin;
    return rect().adjusted(margin, margin, -margin, -margin);
}

// Font -2 means keep the current one; any other number is stored, including the negative -1 for
// the handwritten form. The returned pointer refers to the member, whose content changes with the
// next grab or kanji repaint.
Bitmap* ExtraView::drawKanji(int kanji, int fontNumber)
{
    mKanjiNum = kanji;
    if (fontNumber != -2)
        mFontNum = fontNumber;
    grabKanji(mFontNum);
    update();
    return &mBitmap;
}

// Renders straight into an image instead of grabbing the widget, so frame, labels and grid stay
// out of the bitmap.
void ExtraView::grabKanji(int fontNumber)
{
    renderImageToBitmap(renderedKanji(fontNumber), &mBitmap, kvgRect());
    binarizeBitmap(mBitmap);
    mBitmap.kanji = mKanjiNum;
}

// Uses its fixed font without storing it in mFontNum. The other view receives only the bitmap, not
// the kanji number, so it shows something only if it already has a kanji set.
void ExtraView::drawAndExportKanji(int kanji, ExtraView& view)
{
    constexpr int kRoundedFont = 2;
    mKanjiNum = kanji;
    grabKanji(kRoundedFont);
    view.mBitmap = Bitmap(&mBitmap);
    view.update();
    update();
}

// Renews mBitmap, then gives each peer its own copy, so that no view shares pixels with another.
void ExtraView::exportBitmap()
{
    if (mDrawMode == kModeKanjiDraw && mKanjiNum >= 0) {
        // The kanji alone: a grab would take the font label into the kanji rectangle.
        drawKanji(mKanjiNum, -2);
    } else {
        // In the analysis modes the view is taken as it appears, so the peers continue from the
        // displayed result.
        renderViewToBitmap(*this, &mBitmap, kvgRect());
        binarizeBitmap(mBitmap);
    }
    for (ExtraView* peer : mPeers) {
        // update only schedules a repaint, so the bitmap assigned on the next line is in place
        // before the peer paints.
        peer->setKanji(mKanjiNum);
        peer->mBitmap = Bitmap(&mBitmap);
        peer->update();
    }
}

// The font is stored before drawKanji runs, because -2 makes that call read mFontNum. Without a
// kanji nothing is rendered anew and the view is exported as it stands.
void ExtraView::setFontName(int fontNumber)
{
    mFontNum = fontNumber;
    if (mKanjiNum >= 0)
        drawKanji(mKanjiNum, -2);
    exportBitmap();
}

// Start marks are drawn only in the normal view, not in the enlarged one.
int ExtraView::drawingStyle() const
{
    return mZoom == 0 && gDeveloperSettings.showEndings ? kStyleLinesAndStarts : kStyleLines;
}

void ExtraView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Emptied on each repaint, so a mode that writes no text does not show the previous one's.
    mText.clear();
    if (mKanjiNum < 0)
        return;
    if (mDrawMode == kModeKanjiDraw)
        paintKanji(painter);
    else
        paintAnalysis(painter);
    painter.setFont(labelFont());
    painter.setPen(Qt::black);
    painter.drawText(QPoint(width() - 90, 14), modeName(mDrawMode));
}

// The picture has the size of the widget, so kvgRect means the same place in both. It is at least
// 1 by 1, since a painter cannot draw on an empty image. Negative font numbers draw from the
// kanji's KVG line, the others get an empty string in its place.
QImage ExtraView::renderedKanji(int fontNumber) const
{
    QImage picture(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    paintKanjiPicture(painter, kvgRect(), mKanjiNum, fontNumber,
        fontNumber < 0 ? kanjiKvgLine(mKanjiNum) : std::string());
    return picture;
}

void ExtraView::paintKanji(QPainter& painter)
{
    // Drawn offscreen first: the bitmap follows what is shown, so the row's other views
    // analyse this drawing.
    const QImage picture = renderedKanji(mFontNum);
    painter.drawImage(QPoint(0, 0), picture);
    renderImageToBitmap(picture, &mBitmap, kvgRect());
    binarizeBitmap(mBitmap);
    // From here on the drawing goes to the widget alone, after the bitmap has been taken from the
    // picture.
    painter.setPen(kDarkGrey);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // The mean of the two directions, so halves occur: 5 and 6 show as 5.5.
    const double lineWidth
        = (dominantRunWidth(mBitmap, true) + dominantRunWidth(mBitmap, false)) / 2.0;
    painter.setFont(labelFont());
    painter.drawText(QPoint(width() - 60, height() - 5), QString::asprintf("L_Wd=%.1f", lineWidth));
    if (mFontNum >= 0) {
        painter.drawText(QPoint(5, 14),
            QStringLiteral("%1 %2")
                .arg(developerFont(mFontNum).family)
                .arg(static_cast<int>(0.8 * kvgRect().height())));
    }
}

// A step of 0.25 bitmap pixels per view pixel enlarges four times. mCentre matters only here, in
// the zoomed case.
void ExtraView::showBitmap(QPainter& painter, const Bitmap& bitmap)
{
    if (mZoom == 0)
        drawBitmapInView(painter, &bitmap, kvgRect());
    else
        drawBitmapZoomed(painter, &bitmap, mCentre, 0.25f, kvgRect());
}

// The steps change the bitmap they work on, so they get a copy and mBitmap stays ready for the
// next repaint. Steps that return points or labels are drawn into result, which starts as blank
// paper.
void ExtraView::paintAnalysis(QPainter& painter)
{
    Bitmap working(&mBitmap);
    Bitmap result(mBitmap.width(), mBitmap.height(), kPaper);
    std::vector<CvPoint> points;
    switch (mDrawMode) {
    case kModeEndings: {
        thinBitmap(working, thinningMethod());
        NodeStatsBitmap stats(working.width(), working.height());
        std::vector<CvPoint> ends(100, CvPoint(0, 0));
        const int endCount = findEndPoints(working, ends.data(), 100, &stats);
        const auto& h = stats.countHist;
        // The last number gathers the points with five, six and seven neighbours.
        mText = QString::asprintf("pts=%d ne=%d nBlobs=%d\n   %d(1)   %d(2)  %d(3)  %d(4)  %d(5)",
            countMarked(working), endCount, stats.itemCount, h[1], h[2], h[3], h[4],
            h[5] + h[6] + h[7]);
        // The marks are added only in the normal view. In labelColour's palette, the ends with 25
        // come out bright red ((25 - 11) % 7 = 0) and the branches with 27 bright blue.
        if (mZoom == 0) {
            const int radius = gDeveloperSettings.showEndings ? 1 : 0;
            // Keeps a negative result from being passed on as a count.
            plotPointRuns(working, ends.data(), std::max(endCount, 0), 25, radius);
            std::vector<CvPoint> branches;
            for (const NeighbourInfo& item : stats.items) {
                if (item.count == 3)
                    branches.push_back(item.position);
            }
            plotPointRuns(working, branches.data(), int(branches.size()), 27, radius);
        }
        showBitmap(painter, working);
        break;
    }
    case kModeContourLayers: {
        std::vector<PackedPoint> contour(kMaxPoints);
        Bitmap layer(working.width(), working.height(), kPaper);
        // Takes the ink apart from the outside, one contour per round, until no contour is found.
        // The peeling has to come before the next trace, as both use the same bitmap and the trace
        // is the loop's only way out.
        for (int number = 0;; ++number) {
            const int n = traceOuterContour(working, contour.data(), kMaxPoints, 1);
            if (n <= 0)
                break;
            peelContour(working, contour.data(), n);
            plotPackedPoints(layer, contour.data(), n, 1);
            if (const auto segments = boundarySegments(&layer)) {
                for (const BoundarySegment& s : *segments)
                    drawLine(layer, s.startColumn, s.startRow, s.endColumn, s.endRow, 11);
            }
            // Numbers from 32 on lie in the palette's colour cube, so the layers can be told
            // apart.
            copyInk(result, &layer, 32 + number);
        }
        showBitmap(painter, result);
        break;
    }
    case kModeNodes: {
        thinBitmap(working, thinningMethod());
        mText = QString::fromStdString(censusPatterns(working, result));
        showBitmap(painter, result);
        break;
    }
    // Both modes share one path and differ only in whether collinear pieces are merged.
    case kModeStrokesUnmerged:
    case kModeFindStrokes:
        thinBitmap(working, thinningMethod());
        findStrokes(painter, working, mDrawMode == kModeFindStrokes);
        break;
    case kModeRunStrokes: {
        centreLineStrokes(working, points);
        const int strokes
            = drawPolylines(result, points.data(), int(points.size()), 12, drawingStyle());
        mText = QString::asprintf("Strokes=%d points =%d", strokes, int(points.size()));
        showBitmap(painter, result);
        break;
    }
    case kModeQuad: {
        Bitmap labelled;
        if (classifyRuns(working, labelled, 31, 11))
            showBitmap(painter, labelled);
        break;
    }
    case kModeMakeThin:
        thinByPeeling(working);
        showBitmap(painter, working);
        break;
    case kModeContoursExternal:
    case kModeContoursList:
    case kModeContoursTwoLevels: {
        thinBitmap(working, thinningMethod());
        // Relies on the three contour modes being numbered consecutively in the order external,
        // list, two levels, since the difference must be a ContourRetrieval value.
        const int retrieval = mDrawMode - kModeContoursExternal;
        const std::optional<ContourList> contours = findBitmapContours(working, retrieval);
        // Leaves only the switch: the area stays white and the grid is still painted.
        if (!contours)
            break;
        if (mDrawMode == kModeContoursExternal) {
            const int blocks = drawContourBlocks(*contours, result);
            mText = QString::asprintf("Strokes=%d n =%d E", blocks, int(contours->size()));
        } else if (!contours->empty()) {
            contoursToPolylines(*contours, points);
            drawPolylines(result, points.data(), int(points.size()), -1, kStylePoints);
            mText = QString::asprintf("Strokes=%d pts =%d %c", int(contours->size()),
                int(points.size()), mDrawMode == kModeContoursList ? 'I' : 'A');
        }
        showBitmap(painter, result);
        break;
    }
    case kModeContourBends: {
        thinBitmap(working, thinningMethod());
        const CvPointStorage storage = extractContours(working);
        const int written = splitAtBends(storage.data.data(), 0, storage.count(), points);
        drawPolylines(result, points.data(), int(points.size()), -1, drawingStyle());
        mText = QString::asprintf(
            "Strokes=%d points =%d poly=%d", storage.polylineCount, storage.count(), written);
        showBitmap(painter, result);
        break;
    }
    case kModeFindContour: {
        thinBitmap(working, thinningMethod());
        const BmPointStorage storage = traceAllStrokes(working);
        // Drawing needs only the positions, so the tags are left behind.
        for (const TaggedPoint& record : storage.data)
            points.push_back(record.point);
        drawPolylines(result, points.data(), int(points.size()), -1, kStylePoints);
        showBitmap(painter, result);
        mText = QString::asprintf("Strokes=%d pts=%d", storage.polylineCount, storage.count());
        break;
    }
    case kModeRowEnds:
        thinBitmap(working, thinningMethod());
        sampleRowEnds(working, points, kMaxPoints);
        drawPolylines(result, points.data(), int(points.size()), -1, kStylePoints);
        showBitmap(painter, result);
        break;
    default:
        showBitmap(painter, mBitmap);
        break;
    }
    // The stroke modes have already painted their own short summary, and their full listing is too
    // long for this box. The text of the three excluded modes is therefore only kept in mText.
    if (!mText.isEmpty() && mDrawMode != kModeStrokesUnmerged && mDrawMode != kModeFindStrokes
        && mDrawMode != kModeNodes) {
        painter.setFont(labelFont());
        painter.setPen(Qt::black);
        painter.drawText(QRect(10, 10, width() - 20, 40), Qt::TextWordWrap, mText);
    }
    // Painted last, so the lines lie over the bitmap.
    paintGrid(painter);
}

// Extracts the strokes, draws them with a short summary and builds the long listing for the info
// output. With merging on and a kanji that the database holds, it also ranks the database against
// the extracted set, so that one can see whether the right character comes out near the top.
void ExtraView::findStrokes(QPainter& painter, Bitmap& working, bool merge)
{
    KanjiSegments& set = sharedSegmentSet();
    std::vector<CvPoint> points;
    extractStrokes(working, points, &set, merge);
    Bitmap result(working.width(), working.height(), kPaper);
    drawPolylines(result, points.data(), int(points.size()), -1, drawingStyle());
    showBitmap(painter, result);
    painter.setFont(labelFont());
    painter.setPen(Qt::black);
    painter.drawText(QRect(10, 10, 280, 28), Qt::TextWordWrap,
        QString::fromStdString(describeSegmentSetShort(set)));
    if (mZoom == 0 && gDeveloperSettings.showEndings)
        drawSegmentNumbers(painter, set, kvgRect().x(), kvgRect().y());
    std::string text = describeSegmentSet(set);
    QString candidates;
    KDL& db = kanjiSegmentDB();
    // The kanji number doubles as the index into the database, hence the check against its size.
    if (merge && mKanjiNum >= 0 && mKanjiNum < static_cast<int>(db.sets.size())) {
        const KanjiSegments& own = db.sets[static_cast<size_t>(mKanjiNum)];
        text += '\n';
        text += describeSegmentSet(own);
        std::vector<NearestSet> nearest(10);
        const int found = findNearestSets(db.sets, set, nearest);
        QString shortLine;
        for (int i = 0; i < found; ++i) {
            const NearestSet& entry = nearest[static_cast<size_t>(i)];
            const QString kanji = kanjiStringForIndex(entry.header.kanjiNumber);
            text += QString::asprintf("%s [#%4d Score=%3ld] %s \n ", qPrintable(kanji),
                entry.header.kanjiNumber, static_cast<long>(entry.distance),
                describeSegmentSetShort(set).c_str())
                        .toStdString();
            candidates += QStringLiteral(" %1 ").arg(kanji);
            // The line in the view names at most five, while the candidates and the listing take
            // all entries returned.
            if (i < 5)
                shortLine += QStringLiteral("%1 (%2), ").arg(kanji).arg(entry.distance);
        }
        // Uses the same limit of 8 as findNearestSets, so both scores are comparable. If the
        // counts differ by more, the score shown is kFarApart.
        const int64_t distance = kanjiSegmentsDistance(set, own, 8);
        const QString ownKanji = kanjiStringForIndex(mKanjiNum);
        text += QString::asprintf("%s [#%4d Score=%3d] %s \n ", qPrintable(ownKanji), mKanjiNum,
            static_cast<int>(distance), describeSegmentSetShort(own).c_str())
                    .toStdString();
        shortLine += QStringLiteral("\n%1 (%2)").arg(ownKanji).arg(distance, 3);
        painter.drawText(QRect(10, height() - 40, width() - 20, 36), shortLine);
        // Adds a heading and the full table of segment distances, with the extracted segments as
        // rows and the reference's as columns.
        const auto compare = [&](const KanjiSegments& reference, int referenceKanji) {
            text += QString::asprintf("%s (%d) R:%s (%d) \n ", qPrintable(ownKanji), set.nSegms,
                qPrintable(kanjiStringForIndex(referenceKanji)), reference.nSegms)
                        .toStdString();
            std::string distances;
            printSegmentDistances(set, reference, &distances);
            text += distances;
            text += "\n ";
        };
        compare(own, mKanjiNum);
        if (found > 0) {
            // If the kanji itself came first, its table has just been written, so the runner-up is
            // compared instead. When it is the only result, it is compared a second time.
            int best = nearest[0].header.kanjiNumber;
            if (best == mKanjiNum && found > 1)
                best = nearest[1].header.kanjiNumber;
            if (best >= 0 && best < static_cast<int>(db.sets.size()))
                compare(db.sets[static_cast<size_t>(best)], best);
        }
        writeDeveloperOutput(gDeveloperOutputs.result, candidates);
    }
    mText = QString::fromStdString(text);
    writeDeveloperOutput(gDeveloperOutputs.info, mText);
}

// Spans the bitmap's size, not the widget's, with a line every 20 pixels. The numbers start at 20
// and step by 40, so a width of 200 is labelled 20, 60, 100, 140 and 180. The spacing is not
// scaled in the zoomed view.
void ExtraView::paintGrid(QPainter& painter)
{
    const QRect area = kvgRect();
    const int x0 = area.x();
    const int y0 = area.y();
    const int w = mBitmap.width();
    const int h = mBitmap.height();
    painter.setPen(QPen(QColor(211, 211, 211), 0.5));
    for (int x = 0; x <= w; x += 20)
        painter.drawLine(x0 + x, y0, x0 + x, y0 + h);
    for (int y = 0; y <= h; y += 20)
        painter.drawLine(x0, y0 + y, x0 + w, y0 + y);
    painter.setFont(labelFont());
    painter.setPen(Qt::gray);
    for (int g = 20; g <= w - 20; g += 40) {
        painter.drawText(QPoint(x0 + g - 5, y0 + h + 12), QString::number(g));
        painter.drawText(QPoint(x0 - 20, y0 + g + 4), QString::number(g));
    }
    painter.setPen(kDarkGrey);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Each press switches between the normal and the enlarged view, centred on the point pressed. In a
// view 200 by 200, a press at (150, 50) gives the centre (50, 50), to the right of and above the
// middle. The position is kept as the start of a drag.
void ExtraView::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    mLastPos = event->position();
    mZoom = mZoom ? 0 : 1;
    // The view's y grows downward, so the centre's y is measured upward from the middle.
    mCentre = CvPoint(static_cast<int>(mLastPos.x() - width() / 2.0),
        static_cast<int>(height() / 2.0 - mLastPos.y()));
    update();
}

void ExtraView::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (!mZoom)
        return;
    // Four view pixels cover one bitmap pixel in the enlarged view, hence the division. Dragging 8
    // pixels to the right lowers centre.x by 2, so the picture follows the pointer; y has the
    // opposite sign because the centre is measured upward.
    const QPointF moved = event->position() - mLastPos;
    mCentre.x -= static_cast<int>(moved.x() / 4);
    mCentre.y += static_cast<int>(moved.y() / 4);
    mLastPos = event->position();
    update();
}

// Offers the handwritten form as font -1 and the developer fonts 0 to 3.
void ExtraView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(tr("Handwriting"), this, [this] { setFontName(-1); });
    for (int font = 0; font < 4; ++font) {
        const DeveloperFont& developer = developerFont(font);
        // font is captured by value, because the action runs only from exec, after the loop has
        // ended. exec waits for the choice, so the menu can live on the stack.
        menu.addAction(QStringLiteral("%1 (%2)").arg(
                           developer.family, QString::fromLatin1(developer.databaseSuffix)),
            this, [this, font] { setFontName(font); });
    }
    menu.exec(event->globalPos());
}
