/*
 * Adds pane limits and row snapping to QSplitter for its first divider. During a drag the handle
 * turns the mouse position into a proposed one, constrainSplitPosition() limits and snaps it, and
 * moveSplitter() applies the result. Resizing takes another path: resizeEvent() lets QSplitter
 * share out the space, then restores the second pane if it was already below its minimum.
 */
#include "widgets/SplitView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QMouseEvent>
#include <QResizeEvent>

// Drags the divider itself so that each proposed position passes through the limits first.
class SplitViewHandle : public QSplitterHandle {
public:
    SplitViewHandle(Qt::Orientation orientation, SplitView* parent)
        : QSplitterHandle(orientation, parent)
        , mSplitView(parent)
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Remembers where in the handle it was grabbed; without this the handle would jump to put
        // its edge under the pointer.
        mOffset = along(event->position().toPoint());
        QSplitterHandle::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        // QSplitter keeps a hidden handle before its first widget, so the handle at index 1 is
        // divider 0.
        const int divider = mSplitView->indexOf(this) - 1;
        const double position = mSplitView->constrainSplitPosition(
            along(mSplitView->mapFromGlobal(event->globalPosition().toPoint())) - mOffset, divider);
        moveSplitter(static_cast<int>(position));
    }

private:
    int along(QPoint point) const
    {
        return orientation() == Qt::Horizontal ? point.x() : point.y();
    }

    SplitView* mSplitView;
    int mOffset = 0;
};

SplitView::SplitView(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent)
{
    setOpaqueResize(true);
}

double SplitView::constrainMinCoordinate(double proposed, int divider) const
{
    return divider == 0 ? std::max(proposed, double(mMinimumSize1)) : proposed;
}

double SplitView::constrainMaxCoordinate(double proposed, int divider) const
{
    if (divider != 0 || mMinimumSize2 <= 0)
        return proposed;
    // With an extent of 300, a second minimum of 100 and a handle of 5, the divider stops at 195.
    return std::min(proposed, std::floor(double(extent()) - mMinimumSize2 - handleWidth()));
}

double SplitView::constrainSplitPosition(double proposed, int divider) const
{
    if (divider != 0)
        return proposed;
    const double least = mMinimumSize1;
    // Passing in the largest double yields the bare limit; with no second minimum it comes back
    // unchanged and nothing exceeds it.
    const double most = constrainMaxCoordinate(std::numeric_limits<double>::max(), divider);
    if (proposed < least)
        return least;
    if (proposed > most)
        return most;
    if (!mRowHeight)
        return proposed;
    // The row height is asked for the pane as it would be at the proposed position, not as it is
    // now.
    const QSizeF pane
        = orientation() == Qt::Horizontal ? QSizeF(proposed, height()) : QSizeF(width(), proposed);
    const float row = float(mRowHeight(pane));
    // Written as a negation so that NaN is turned away along with zero and negative heights.
    if (!(row > 0))
        return proposed;
    // Rounds to the nearest whole row: with rows of 20, 105 gives 5 rows and 110 gives 6. The row
    // offset is added afterwards, and the limits apply once more because snapping can cross them.
    const float rows = std::trunc(float(proposed) / row + 0.5f);
    // A snap past the lower pane's limit is not applied.
    return std::max(std::min(double(mRowOffset + rows * row), most), least);
}

bool SplitView::shouldAdjustSizeOfSubview(int index) const
{
    if (index != 1 || count() < 2)
        return true;
    const QWidget* second = widget(1);
    const int size = orientation() == Qt::Horizontal ? second->width() : second->height();
    // False only for a second pane already smaller than its minimum; resizeEvent() then keeps its
    // size.
    return size >= mMinimumSize2;
}

void SplitView::resizeEvent(QResizeEvent* event)
{
    // Sizes and the decision are taken first, because the base class redistributes the panes.
    const QList<int> before = sizes();
    const bool keepSecond = count() == 2 && isVisible() && !shouldAdjustSizeOfSubview(1);
    QSplitter::resizeEvent(event);
    if (!keepSecond)
        return;
    // The old pane sizes plus the change in extent, which leaves the handle out. Panes of 200 and
    // 80 in a splitter growing from 285 to 335 make 330, so the first gets 250 and the second
    // keeps 80.
    const int total = before[0] + before[1] + extent()
        - (orientation() == Qt::Horizontal ? event->oldSize().width() : event->oldSize().height());
    setSizes({ std::max(0, total - before[1]), before[1] });
}

QSplitterHandle* SplitView::createHandle()
{
    // QSplitter calls this for each widget it takes in, which is how every divider gets the
    // limiting handle.
    return new SplitViewHandle(orientation(), this);
}
