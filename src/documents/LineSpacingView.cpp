/*
 * Builds the spacing field and passes values between it and the served view: setTextView loads the
 * view's limits and stored spacing, and the end of an edit sends the value back, where it is
 * stored and applied.
 */
#include "documents/LineSpacingView.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>

LineSpacingView& LineSpacingView::sharedView()
{
    // The font panel takes it into its window; until then it is a window of its own that
    // nobody shows.
    static QPointer<LineSpacingView> shared;
    // Null again once a parent window has deleted the shared view, so a new one is made then.
    if (!shared)
        shared = new LineSpacingView;
    return *shared;
}

LineSpacingView::LineSpacingView(QWidget* parent)
    : QWidget(parent)
    , mSpacingField(new QDoubleSpinBox(this))
{
    auto* label = new QLabel(tr("Extra Line Spacing :"), this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mSpacingField->setDecimals(1);
    mSpacingField->setKeyboardTracking(false);
    mSpacingField->setRange(-ExtTextView::kLargestLineSpacing, ExtTextView::kLargestLineSpacing);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(label);
    layout->addWidget(mSpacingField);
    layout->addStretch();
    connect(
        mSpacingField, &QDoubleSpinBox::editingFinished, this, &LineSpacingView::spacingDidChange);
}

void LineSpacingView::setTextView(ExtTextView* view)
{
    mTextView = view;
    if (!view)
        return;
    const QSignalBlocker blocker(mSpacingField);
    // Set before the value, which the field would otherwise clamp to the limits of the view served
    // before.
    mSpacingField->setRange(view->smallestLineSpacing(), ExtTextView::kLargestLineSpacing);
    mSpacingField->setValue(view->defaultLineSpacing());
}

void LineSpacingView::spacingDidChange()
{
    if (mTextView)
        mTextView->spacingDidChange(mSpacingField->value());
    mSpacingField->clearFocus();
}
