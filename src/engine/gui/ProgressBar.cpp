#include "engine/gui/ProgressBar.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <QLabel>
#include <QProgressBar>

#include "engine/UserInput.h"
#include "util/PascalStrings.h"
#include "util/SystemInfo.h"
#include "util/gui/MainThread.h"

namespace {

constexpr double kStartYieldSeconds = 0.000001;
constexpr double kRedrawYieldSeconds = 0.0001;

int barUnits(double value)
{
    return static_cast<int>(
        std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

} // namespace

CProgressBar::CProgressBar() = default;

void CProgressBar::SetViews(QProgressBar* indicator, QLabel* statusField)
{
    mIndicator = indicator;
    mStatusField = statusField;
}

float CProgressBar::GetValue() const
{
    float value = CProgressT::GetValue();
    runOnMainThread([&] {
        if (mIndicator)
            value = static_cast<float>(mIndicator->value());
    });
    return value;
}

void CProgressBar::SetValue(float value)
{
    Update(0, value);
}

void CProgressBar::setStatus(const QString& status)
{
    runOnMainThread([&] {
        if (mStatusField)
            mStatusField->setText(status);
    });
}

void CProgressBar::SetMessage(const unsigned char* text, const unsigned char*)
{
    const QString status = stringFromPascal(text);
    if (!status.isNull())
        setStatus(status);
}

void CProgressBar::Start(float maximum, const unsigned char* message, const unsigned char*)
{
    const float used = maximum > 0 ? maximum : 100;
    SetMax(used);
    CProgressT::SetValue(0);
    mStarted.start();
    const QString status = stringFromPascal(message);
    runOnMainThread([&] {
        if (mStatusField) {
            mStatusField->show();
            if (!status.isNull())
                mStatusField->setText(status);
        }
        if (mIndicator) {
            mIndicator->show();
            mIndicator->setRange(0, std::max(1, barUnits(std::ceil(used))));
            mIndicator->setValue(0);
            mIndicator->repaint();
        }
    });
    sleepSeconds(kStartYieldSeconds);
}

void CProgressBar::Stop()
{
    runOnMainThread([&] {
        if (mIndicator)
            mIndicator->hide();
        if (mStatusField)
            mStatusField->clear();
    });
    sleepSeconds(kStartYieldSeconds);
}

int CProgressBar::Update(int16_t kind, float value)
{
    checkUserCancel();
    CProgressT::Update(kind, value);
    bool redrawn = false;
    runOnMainThread([&] {
        if (!mIndicator)
            return;
        const double maximum = std::max(1, mIndicator->maximum());
        const int before = static_cast<int>(100.0 * mIndicator->value() / maximum);
        const int after = static_cast<int>(100.0 * value / maximum);
        if (before == after)
            return;
        mIndicator->setValue(barUnits(value));
        mIndicator->repaint();
        redrawn = true;
    });
    if (redrawn)
        sleepSeconds(kRedrawYieldSeconds);
    return 0;
}

void CProgressBar::SetStatusPascal(const unsigned char* text)
{
    CProgressT::SetStatusPascal(text);
    const QString status = stringFromPascal(text);
    if (!status.isNull())
        setStatus(status);
}

void CProgressBar::SetStatusCString(const char* text)
{
    CProgressT::SetStatusCString(text);
    if (text)
        setStatus(QString::fromUtf8(text));
}

double CProgressBar::SecondsSinceStart() const
{
    return mStarted.isValid() ? mStarted.elapsed() / 1000.0 : 0.0;
}
