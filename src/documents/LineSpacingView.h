#pragma once

// The extra-line-spacing field under the font chooser: it shows the spacing of the text view
// it serves and hands an edited value to that view. One shared instance serves one view at a
// time, the last one given to setTextView.

#include <QPointer>
#include <QWidget>

#include "documents/ExtTextView.h"

class QDoubleSpinBox;

class LineSpacingView : public QWidget {
    Q_OBJECT

public:
    // Made on first request, kept for the life of the application.
    static LineSpacingView& sharedView();

    explicit LineSpacingView(QWidget* parent = nullptr);

    // Shows the view's stored spacing, within the limits its font allows, and serves it.
    void setTextView(ExtTextView* view);
    ExtTextView* textView() const { return mTextView; }
    QDoubleSpinBox& spacingField() const { return *mSpacingField; }

public slots:
    // Forwards the field's value to the view served.
    void spacingDidChange();

private:
    QDoubleSpinBox* mSpacingField;
    QPointer<ExtTextView> mTextView;
};
