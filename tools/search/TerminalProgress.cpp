/*
 * Draws a percentage on one terminal line by returning the cursor to its start, redrawing only
 * when the whole percent changes and ending the line on stop.
 */
#include "TerminalProgress.h"

#include <cstdio>

TerminalProgress::TerminalProgress(const QString& status)
    : mStatus(status.toStdString())
{
}

void TerminalProgress::Start(float maximum, const unsigned char* status, const unsigned char* title)
{
    CProgressT::Start(maximum, status, title);
    // The status is a length-prefixed string, its first byte the length; null keeps the earlier
    // text.
    if (status)
        mStatus.assign(reinterpret_cast<const char*>(status + 1), status[0]);
    mShown = -1;
}

int TerminalProgress::Update(int16_t kind, float value)
{
    CProgressT::Update(kind, value);
    const float maximum = GetMax();
    const int percent = maximum > 0 ? static_cast<int>(100 * value / maximum) : 0;
    if (percent != mShown && percent >= 0 && percent <= 100) {
        mShown = percent;
        std::fprintf(stderr, "\r%s %3d%%", mStatus.c_str(), percent);
        std::fflush(stderr);
    }
    return 0;
}

void TerminalProgress::Stop()
{
    // If no percentage was drawn, there is no line to end.
    if (mShown >= 0)
        std::fprintf(stderr, "\n");
    mShown = -1;
}

std::unique_ptr<CProgressT> TerminalProgressFactory::create(
    const QString& title, const QString& status) const
{
    return std::make_unique<TerminalProgress>(status.isEmpty() ? title : status);
}
