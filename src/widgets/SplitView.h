#pragma once

// A splitter that keeps the least size of its first and second pane along the split
// direction (0: no limit) while the user drags divider 0.
//
//   600 wide, handle 1, minimumSize2 150: divider 0 goes no further right than 449.

#include <QSplitter>

class SplitView : public QSplitter {
public:
    explicit SplitView(Qt::Orientation orientation, QWidget* parent = nullptr);

    float minimumSize1() const { return mMinimumSize1; }
    float minimumSize2() const { return mMinimumSize2; }
    void setMinimumSize1(float size) { mMinimumSize1 = size; }
    void setMinimumSize2(float size) { mMinimumSize2 = size; }

    // The proposed position of the divider, kept within the limits; other dividers than 0
    // pass unchanged.
    double constrainMinCoordinate(double proposed, int divider) const;
    double constrainMaxCoordinate(double proposed, int divider) const;

protected:
    QSplitterHandle* createHandle() override;

private:
    float mMinimumSize1 = 0;
    float mMinimumSize2 = 0;
};
