/*
 * Stores a job's progress in the reporter, then queues a call without arguments to the target's
 * thread, where the target reads the stored state. The order matters: a call posted before the
 * store could show the old value. Info text travels inside its call instead.
 */
#include "dictset/MProgress.h"

#include "util/process/ThreadHandOff.h"

MProgress::MProgress(ProgressTarget* target)
    : mTarget(target)
{
}

void MProgress::Start(float maximum, const unsigned char* status, const unsigned char* title)
{
    SetMax(maximum);
    if (status)
        CProgressT::SetStatusPascal(status);
    if (title)
        CProgressT::SetStatusPascal(title);
    post(&ProgressTarget::start);
}

int MProgress::Update(int16_t, float value)
{
    const float maximum = GetMax();
    const int percent = wholePercent(value, maximum > 0 ? maximum : 100);
    // The stored value is the last percentage sent, not the raw value, so like is compared with
    // like.
    if (static_cast<float>(percent) == GetValue())
        return 0;
    CProgressT::SetValue(static_cast<float>(percent));
    post(&ProgressTarget::update);
    return 1;
}

void MProgress::SetStatusText(const char*) { }

void MProgress::SetInfo(const QString& info)
{
    // The text is captured by value, as the call may run after the caller's string is gone.
    if (mTarget)
        postToThreadOf(mTarget, [target = mTarget, info] { target->setInfo(info); });
}

void MProgress::PostUpdate()
{
    post(&ProgressTarget::update);
}

void MProgress::Finish()
{
    if (mTarget)
        runOnThreadOfBlocking(mTarget, [target = mTarget] { target->finished(); });
}

void MProgress::post(void (ProgressTarget::*report)()) const
{
    if (mTarget)
        postToThreadOf(mTarget, [target = mTarget, report] { (target->*report)(); });
}
