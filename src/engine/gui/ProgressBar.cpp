/*
 * Turns a job's reports into changes of widgets that it does not own and that live on the main
 * thread. The setters and Update pack a change into a closure, and post() runs it there on the
 * shared Views. Clicks come back through a shared atomic flag, which Update turns into a
 * cancellation on the job's own thread. SetViews should come before Start and Start before Update:
 * without a bar Update posts nothing, and Start gives the step filter its maximum.
 */
#include "engine/gui/ProgressBar.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include "gui/core/MainThread.h"
#include "util/process/CancelToken.h"
#include "util/process/UserInput.h"
#include "util/text/PascalStrings.h"

namespace {

// Whole units for the bar, cut towards zero: 41.7 gives 41. Converting a double outside int's
// range is undefined, hence the clamp first; NaN would pass through the clamp, so it becomes 0
// beforehand.
int barUnits(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(
        std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

} // namespace

CProgressBar::CProgressBar()
    : mViews(std::make_shared<Views>())
{
}

void CProgressBar::post(std::function<void(Views&)> change) const
{
    postToMainThread(QCoreApplication::instance(),
        [views = mViews, change = std::move(change)] { change(*views); });
}

void CProgressBar::SetViews(
    QProgressBar* indicator, QLabel* statusField, QAbstractButton* cancelButton)
{
    mHasIndicator = indicator != nullptr;
    post([indicator, statusField, cancelButton, clicked = mCancelClicked](Views& views) {
        views.indicator = indicator;
        views.statusField = statusField;
        if (views.cancelButton == cancelButton)
            return;
        QObject::disconnect(views.cancelClicked);
        views.cancelButton = cancelButton;
        if (cancelButton)
            views.cancelClicked = QObject::connect(
                cancelButton, &QAbstractButton::clicked, [clicked] { *clicked = true; });
    });
}

QProgressBar* CProgressBar::Indicator() const
{
    return mViews->indicator;
}

QLabel* CProgressBar::StatusField() const
{
    return mViews->statusField;
}

QAbstractButton* CProgressBar::CancelButton() const
{
    return mViews->cancelButton;
}

float CProgressBar::GetValue() const
{
    return mHasIndicator ? mShownValue.load() : CProgressT::GetValue();
}

void CProgressBar::SetValue(float value)
{
    Update(0, value);
}

void CProgressBar::setStatus(const QString& status)
{
    post([status](Views& views) {
        if (views.statusField)
            views.statusField->setText(status);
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
    // The base setter, because this class's SetValue goes through Update, which polls for cancel
    // and feeds the step filter.
    CProgressT::SetValue(0);
    mStarted = std::chrono::steady_clock::now().time_since_epoch().count();
    // Rounding up keeps a small maximum such as 0.4 from being cut to 0, since QProgressBar shows
    // a range of 0 to 0 as a busy indicator. 12.3 becomes 13, and the step filter counts against
    // the same 13.
    const int barMaximum = std::max(1, barUnits(std::ceil(used)));
    mSteps.start(static_cast<float>(barMaximum));
    mShownValue = 0;
    // A click meant for an earlier job does not stop this one.
    *mCancelClicked = false;
    SetCancelled(false);
    post([barMaximum, status = stringFromPascal(message)](Views& views) {
        if (views.cancelButton)
            views.cancelButton->show();
        if (views.statusField) {
            views.statusField->show();
            if (!status.isNull())
                views.statusField->setText(status);
        }
        if (views.indicator) {
            views.indicator->show();
            views.indicator->setRange(0, barMaximum);
            views.indicator->setValue(0);
        }
    });
}

void CProgressBar::Stop()
{
    post([](Views& views) {
        if (views.cancelButton)
            views.cancelButton->hide();
        if (views.indicator)
            views.indicator->hide();
        if (views.statusField)
            views.statusField->clear();
    });
}

int CProgressBar::Update(int16_t kind, float value)
{
    checkUserCancel();
    // The base's state is asked because the override is already true once the flag is set, which
    // would keep this branch from ever running.
    if (*mCancelClicked && !CProgressT::IsCancelled()) {
        // Heard on the job's own thread: its loops that poll instead of reporting stop too.
        SetCancelled(true);
        cancelCurrentJob();
    }
    CProgressT::Update(kind, value);
    // With a maximum of 200, 50 and 51 are both 25 percent, so 51 stops here after the base has
    // been given it; 52 goes on, and the bar gets 52, not 26.
    if (!mHasIndicator || !mSteps.step(value))
        return 0;
    const int units = barUnits(value);
    mShownValue = static_cast<float>(units);
    post([units](Views& views) {
        if (views.indicator)
            views.indicator->setValue(units);
    });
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

bool CProgressBar::IsCancelled() const
{
    return CProgressT::IsCancelled() || mCancelClicked->load();
}

double CProgressBar::SecondsSinceStart() const
{
    using Clock = std::chrono::steady_clock;
    // Read once, so that the test and the subtraction use the same start even if Start runs in
    // between.
    const Clock::rep started = mStarted.load();
    if (started == kNotStarted)
        return 0.0;
    return std::chrono::duration<double>(Clock::now() - Clock::time_point(Clock::duration(started)))
        .count();
}
