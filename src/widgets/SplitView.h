#pragma once

// A splitter that keeps the least size of its first and second pane along the split
// direction (0: no limit) while the user drags divider 0. With a row height, divider 0 stops
// only at whole rows of the first pane (plus an offset), as over a grid of cells.
//
//   600 wide, handle 1, minimumSize2 150: divider 0 goes no further right than 449.
//   rows of 30, offset 2: a drag to 100 stops at 92 (three rows).

#include <functional>

#include <QSizeF>
#include <QSplitter>

class SplitView : public QSplitter {
public:
    // The height of one row for the first pane at the size it would get; 0 or less snaps
    // nothing.
    using RowHeight = std::function<double(const QSizeF& firstPane)>;

    explicit SplitView(Qt::Orientation orientation, QWidget* parent = nullptr);

    float minimumSize1() const { return mMinimumSize1; }
    float minimumSize2() const { return mMinimumSize2; }
    void setMinimumSize1(float size) { mMinimumSize1 = size; }
    void setMinimumSize2(float size) { mMinimumSize2 = size; }
    void setRowSnapping(RowHeight rowHeight, float offset)
    {
        mRowHeight = std::move(rowHeight);
        mRowOffset = offset;
    }

    // The proposed position of the divider, kept within the limits; other dividers than 0
    // pass unchanged.
    double constrainMinCoordinate(double proposed, int divider) const;
    double constrainMaxCoordinate(double proposed, int divider) const;
    // Within the limits and, with a row height, at the nearest whole row.
    double constrainSplitPosition(double proposed, int divider) const;
    // False for the second pane while it is smaller than its least size: a resize of the view
    // then goes to the first pane alone.
    bool shouldAdjustSizeOfSubview(int index) const;

protected:
    QSplitterHandle* createHandle() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int extent() const { return orientation() == Qt::Horizontal ? width() : height(); }

    float mMinimumSize1 = 0;
    float mMinimumSize2 = 0;
    RowHeight mRowHeight;
    float mRowOffset = 0;
};
