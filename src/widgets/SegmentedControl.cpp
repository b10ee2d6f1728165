/*
 * Builds a row of checkable tool buttons in which a button's position is also its id in the button
 * group. The group keeps one button checked at a time and reports clicks, the layout places the
 * buttons, and mTags holds one number per segment beside them. Ids run from 0 without gaps because
 * segments are added and removed only at the end; the index checks and tag lookups rely on that.
 */
#include "widgets/SegmentedControl.h"

#include <algorithm>

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

SegmentedControl::SegmentedControl(QWidget* parent)
    : QWidget(parent)
    , mLayout(new QHBoxLayout(this))
    , mGroup(new QButtonGroup(this))
{
    mLayout->setContentsMargins(0, 0, 0, 0);
    mLayout->setSpacing(0);
    setFixedHeight(kHeight);
    // idClicked follows clicks, not setChecked(), so setSelectedSegment() does not emit
    // segmentSelected.
    connect(mGroup, &QButtonGroup::idClicked, this, &SegmentedControl::segmentSelected);
}

int SegmentedControl::addSegment(const QString& label, const QIcon& icon)
{
    auto* button = new QToolButton(this);
    button->setText(label);
    button->setIcon(icon);
    button->setToolButtonStyle(
        icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    button->setCheckable(true);
    // Lets the segments share the row's width and fill its fixed height.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Read before the button joins the group: with two segments present the new one gets id 2.
    const int index = segmentCount();
    mGroup->addButton(button, index);
    mLayout->addWidget(button);
    // The added element is zero, the tag of a segment not yet given one.
    mTags.resize(size_t(index) + 1);
    return index;
}

void SegmentedControl::removeSegmentsFrom(int index)
{
    // Goes from the last one down so the remaining ids stay gapless; a negative index removes all
    // segments.
    for (int last = segmentCount() - 1; last >= std::max(index, 0); --last) {
        QToolButton* button = segment(last);
        mGroup->removeButton(button);
        mLayout->removeWidget(button);
        delete button;
    }
    mTags.resize(size_t(segmentCount()));
}

void SegmentedControl::setSegmentTag(int index, int tag)
{
    if (index >= 0 && index < segmentCount())
        mTags[size_t(index)] = tag;
}

int SegmentedControl::segmentTag(int index) const
{
    return index >= 0 && index < segmentCount() ? mTags[size_t(index)] : 0;
}

int SegmentedControl::segmentCount() const
{
    return static_cast<int>(mGroup->buttons().size());
}

QToolButton* SegmentedControl::segment(int index) const
{
    return qobject_cast<QToolButton*>(mGroup->button(index));
}

int SegmentedControl::selectedSegment() const
{
    return mGroup->checkedId();
}

void SegmentedControl::setSelectedSegment(int index)
{
    // An index without a button changes nothing, so -1 does not clear the selection.
    if (QToolButton* button = segment(index))
        button->setChecked(true);
}
