#include "widgets/SplitView.h"

#include <algorithm>

#include <QMouseEvent>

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
        mOffset = along(event->position().toPoint());
        QSplitterHandle::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        const int divider = mSplitView->indexOf(this) - 1;
        double position
            = along(mSplitView->mapFromGlobal(event->globalPosition().toPoint())) - mOffset;
        position = mSplitView->constrainMinCoordinate(position, divider);
        position = mSplitView->constrainMaxCoordinate(position, divider);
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
    const int extent = orientation() == Qt::Horizontal ? width() : height();
    return std::min(proposed, double(extent) - mMinimumSize2 - handleWidth());
}

QSplitterHandle* SplitView::createHandle()
{
    return new SplitViewHandle(orientation(), this);
}
