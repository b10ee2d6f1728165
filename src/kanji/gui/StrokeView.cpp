/*
 * Paints a kanji's stroke order as a grid of small direction pictograms. On each paint the letters
 * of the current kanji are fetched and their capitals counted to size the grid, then the text is
 * cut at the capitals and each piece is added to one shared path, drawn at the end. The stroke
 * text is set up on the first paint that needs it, so setting a kanji only stores the number and
 * asks for a repaint.
 */
#include "kanji/gui/StrokeView.h"

#include "engine/prefs/PreferenceGlobals.h"
#include "kanji/StrokeInfo.h"
#include "kanji/StrokeLetters.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

#include <QPainter>

namespace {

constexpr int kInset = 3;
constexpr int kCell = 16;
constexpr int kNotAvailableBand = 18;

void strokeMoveTo(QPainterPath& path, float x, float y)
{
    // The half pixel moves whole coordinates to pixel centres, where a one-pixel pen covers
    // exactly one row or column.
    path.moveTo(x + 0.5, y + 0.5);
}

void strokeLineTo(QPainterPath& path, float x, float y)
{
    path.lineTo(x + 0.5, y + 0.5);
}

void segment(QPainterPath& path, int x1, int y1, int x2, int y2)
{
    strokeMoveTo(path, static_cast<float>(x1), static_cast<float>(y1));
    strokeLineTo(path, static_cast<float>(x2), static_cast<float>(y2));
}

// The arrow head of a stroke ending at (x, y) whose last step was (dx, dy), y down.
void drawStrokeArrowHead(int x, int y, QPainterPath& path, float dx, float dy)
{
    // Straight strokes get two bars behind the tip, 3 and then 5 pixels wide: a stroke down to (x,
    // y) has them at y - 1 and y - 2. A step of (0, 0) matches no branch and gets no head.
    if (dx == 0 && dy != 0) {
        const int back = dy > 0 ? -1 : 1;
        segment(path, x - 1, y + back, x + 1, y + back);
        segment(path, x - 2, y + 2 * back, x + 2, y + 2 * back);
    } else if (dy == 0 && dx != 0) {
        const int back = dx > 0 ? -1 : 1;
        segment(path, x + back, y - 1, x + back, y + 1);
        segment(path, x + 2 * back, y - 2, x + 2 * back, y + 2);
    } else if (dy > 0) {
        // Slanting strokes get a filled right triangle with its right angle at the tip. Going down
        // and left, the rows y - 3 to y reach 0, 1, 2 and 3 pixels to the right of x, back towards
        // where the stroke came from.
        for (int i = 0; i <= 3; ++i)
            segment(path, x, y - 3 + i, dx < 0 ? x + i : x - i, y - 3 + i);
    } else if (dy < 0) {
        for (int i = 0; i <= 3; ++i)
            segment(path, x, y + i, dx > 0 ? x - 3 + i : x + 3 - i, y + i);
    }
}

} // namespace

StrokeCellLayout strokeCellLayout(int strokes, int width, int height)
{
    StrokeCellLayout layout;
    layout.columns = width / layout.cell;
    // Narrower than one cell: one column, the cells overrun the view.
    layout.columns = std::max(layout.columns, 1);
    layout.rows = (strokes + layout.columns - 1) / layout.columns;
    // Smaller cells also fit more columns, so the rows are counted again: 40 strokes in 94 x 94
    // start as 5 columns and 8 rows of 16, then become cell 94 / 8 + 1 = 12, 7 columns and 6 rows.
    // With no strokes there are no rows, and the test keeps the division from running.
    if (layout.rows > 0 && layout.rows * layout.cell > height) {
        layout.cell = height / layout.rows + 1;
        layout.columns = std::max(width / layout.cell, 1);
        layout.rows = (strokes + layout.columns - 1) / layout.columns;
    }
    // An offset is negative when the grid overruns: 30 strokes in 94 x 94 keep cell 16 and 6 rows,
    // 96 high, which gives offsetY -1.
    layout.offsetY = (height - layout.rows * layout.cell) / 2;
    layout.offsetX = (width - layout.columns * layout.cell) / 2;
    return layout;
}

void addStrokePictogram(QPainterPath& path, const char* first, int count, const Rect& cell)
{
    // A capital opens the stroke, small letters go on with it.
    std::vector<int> steps = std::isupper(static_cast<unsigned char>(*first)) != 0
        ? stepsOfStrokeLetter(*first)
        : std::vector<int>();
    if (steps.empty())
        return;
    for (int i = 1; i < count; ++i) {
        if (std::islower(static_cast<unsigned char>(first[i])) != 0) {
            const std::vector<int> more = stepsOfStrokeLetter(first[i]);
            steps.insert(steps.end(), more.begin(), more.end());
        }
    }
    // A dry run from the origin finds the bounding box of the stroke. It starts at 0 on all sides,
    // so the starting point itself is inside the box.
    float x = 0;
    float y = 0;
    float minX = 0;
    float maxX = 0;
    float minY = 0;
    float maxY = 0;
    for (const int step : steps) {
        x += kStrokeSteps[static_cast<size_t>(step)].dx;
        y += kStrokeSteps[static_cast<size_t>(step)].dy;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    const auto sideX = static_cast<float>(static_cast<int>(0.75 * (cell.right - cell.left)));
    const auto sideY = static_cast<float>(static_cast<int>(0.75 * (cell.bottom - cell.top)));
    // A straight stroke has no extent on one axis. Half a unit on either side moves it in from the
    // edge: steps adding up to (0, 1) in a cell of 16 scale by 12 and run at x = 0.5 * 12 + 2 = 8,
    // the middle.
    if (minX == maxX) {
        minX = -0.5f;
        maxX = 0.5f;
    }
    if (minY == maxY) {
        minY = -0.5f;
        maxY = 0.5f;
    }
    // Both axes are divided by the longer extent, which keeps the proportions in a square cell.
    // The minimum of 1 stops tiny strokes from being blown up.
    float extent = std::abs(maxX - minX) > std::abs(maxY - minY) ? maxX - minX : maxY - minY;
    extent = std::max(extent, 1.0f);
    const float scaleX = sideX / extent;
    const float scaleY = sideY / extent;
    x = static_cast<float>(cell.left) + (0 - minX) * scaleX + 2;
    y = static_cast<float>(cell.top) + (0 - minY) * scaleY + 2;
    strokeMoveTo(
        path, static_cast<float>(static_cast<int>(x)), static_cast<float>(static_cast<int>(y)));
    // The running position stays fractional and only the plotted points are truncated, so rounding
    // errors do not add up along the stroke.
    for (const int step : steps) {
        x += kStrokeSteps[static_cast<size_t>(step)].dx * scaleX;
        y += kStrokeSteps[static_cast<size_t>(step)].dy * scaleY;
        strokeLineTo(
            path, static_cast<float>(static_cast<int>(x)), static_cast<float>(static_cast<int>(y)));
    }
    const StrokeStep last = kStrokeSteps[static_cast<size_t>(steps.back())];
    drawStrokeArrowHead(static_cast<int>(x), static_cast<int>(y), path, last.dx, last.dy);
}

StrokeView::StrokeView(QWidget* parent)
    : QFrame(parent)
{
    // The grey bezel around the view.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}

StrokeInfo& StrokeView::strokeInfo() const
{
    // A text that was set is borrowed: the view does not delete it, so it must outlive the
    // painting.
    return mStrokeInfo != nullptr ? *mStrokeInfo : StrokeData::sharedInstance().strokeInfo();
}

void StrokeView::setKanji(short kanjiNumber)
{
    mKanjiNum = kanjiNumber;
    update();
}

void StrokeView::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (gShowStrokeOrder == 0)
        return;
    StrokeInfo& info = strokeInfo();
    // This has to come before the gHasStrokeOrder lookup and GetStrokes below; if the text is
    // still not loaded afterwards, only the frame is shown.
    if (info.kanjiCount() == 0)
        info.MarkKanji();
    if (!info.IsLoaded())
        return;

    Rect r;
    const QRect inner = contentsRect();
    // Right and bottom are left plus width and top plus height, one past the last pixel, whereas
    // QRect::right() would lose one.
    rectSet(
        r, inner.left(), inner.top(), inner.left() + inner.width(), inner.top() + inner.height());
    rectInset(r, kInset, kInset);
    const int height = r.bottom - r.top;
    const int width = r.right - r.left;
    QPainter painter(this);

    // The order matters: the number must be known to be in range before it indexes
    // gHasStrokeOrder.
    if (mKanjiNum < 0 || !isKanjiTableIndex(mKanjiNum)
        || gHasStrokeOrder[static_cast<size_t>(mKanjiNum)] == 0) {
        // Shrinks the area to a centred band for the text: a height of 94 loses 38 at each end and
        // leaves 18. A lower view keeps its full height.
        const int band = (height - kNotAvailableBand) / 2;
        if (band > 0)
            rectInset(r, 0, band);
        QFont font = painter.font();
        font.setPointSize(12);
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect text(r.left, r.top, r.right - r.left, r.bottom - r.top);
        painter.drawText(text, Qt::AlignCenter,
            painter.fontMetrics().elidedText(tr("Stroke order N/A"), Qt::ElideRight, text.width()));
        return;
    }

    char letters[kStrokeLettersSize];
    if (!info.GetStrokes(mKanjiNum, letters))
        return;
    const int n = static_cast<int>(std::strlen(letters));
    const int strokes = static_cast<int>(std::count_if(letters, letters + n,
        [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }));
    const StrokeCellLayout layout = strokeCellLayout(strokes, width, height);

    QPainterPath path;
    int j = 0;
    for (int k = 0; k < layout.rows && j < n; ++k) {
        for (int c = 0; c < layout.columns && j < n; ++c) {
            Rect cell;
            rectSet(cell, c * layout.cell, k * layout.cell, c * layout.cell + layout.cell,
                k * layout.cell + layout.cell);
            rectOffset(cell, r.left + layout.offsetX, r.top + layout.offsetY);
            const int start = j;
            int count = 1;
            // Takes everything up to the next capital: "AbcDe" is cut into "Abc" and "De",
            // matching the two strokes counted above. A piece that opens no stroke still uses up
            // its cell.
            for (++j; j < n && std::tolower(static_cast<unsigned char>(letters[j])) == letters[j];
                 ++j)
                ++count;
            addStrokePictogram(path, letters + start, count, cell);
        }
    }
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}
