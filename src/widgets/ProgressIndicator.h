#pragma once

// The pie-shaped progress view of the tab bar: a wedge that grows clockwise from twelve
// o'clock. The setters keep minimum <= value <= maximum and do not repaint; the owner calls
// update() after changing the value.
//
//   indicator.setMaxValue(100); indicator.setDoubleValue(25);  // quarter: twelve to three

#include <QWidget>

class QPainterPath;

class ProgressIndicator : public QWidget {
public:
    explicit ProgressIndicator(QWidget* parent = nullptr);

    double doubleValue() const { return mValue; }
    double minValue() const { return mMinValue; }
    double maxValue() const { return mMaxValue; }

    // Stores the value limited to [minimum, maximum].
    void setDoubleValue(double value);
    // A minimum above the maximum is lowered to it; then the value is raised to the minimum.
    void setMinValue(double minimum);
    // A maximum below the minimum is raised to it; then the value is lowered to the maximum.
    void setMaxValue(double maximum);

    // Where the wedge ends, in degrees counter-clockwise from three o'clock: value 50 of 100
    // gives 270, 25 gives 360, 10 gives 54; minimum = maximum gives 0.
    double endAngle() const;
    // The wedge filling the rectangle inset by 1.5 on every side.
    QPainterPath wedgePath(const QRectF& rect) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double mValue = 0;
    double mMinValue = 0;
    double mMaxValue = 1;
};
