/*
 * Keeps the state of a job's reporter and turns its values into whole percentages. The numbers and
 * the cancel flag are atomics, while the message and the callback pair share a mutex. Each status
 * setter ends in setMessageBytes, which stores a length byte followed by the text.
 */
#include "util/process/Progress.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr size_t kMaxMessageLength = 255;

} // namespace

CProgressT::CProgressT() = default;

CProgressT::~CProgressT() = default;

float CProgressT::GetMax() const
{
    return mMax.load();
}

void CProgressT::SetMax(float maximum)
{
    mMax.store(maximum);
}

float CProgressT::GetValue() const
{
    return mValue.load();
}

void CProgressT::SetValue(float value)
{
    mValue.store(value);
}

void CProgressT::SetMessage(const unsigned char*, const unsigned char*) { }

void CProgressT::Start(float maximum, const unsigned char*, const unsigned char* title)
{
    // Only the maximum changes: the value keeps what the last report left.
    mMax.store(maximum);
    if (title)
        setMessageBytes(title + 1, title[0]);
}

void CProgressT::Stop() { }

int CProgressT::Update(int16_t, float value)
{
    mValue.store(value);
    return 0;
}

void CProgressT::SetCallback(int64_t callback, int64_t data)
{
    // The lock keeps the two numbers together, so a reader never gets one from an older pair.
    std::lock_guard lock(mMutex);
    mCallback = { callback, data };
}

ProgressCallback CProgressT::GetCallback() const
{
    std::lock_guard lock(mMutex);
    return mCallback;
}

void CProgressT::ClearCallback()
{
    std::lock_guard lock(mMutex);
    mCallback = {};
}

void CProgressT::SetStatusText(const char* text)
{
    if (text)
        setMessageBytes(reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

void CProgressT::SetInfo(const QString&) { }

void CProgressT::SetStatusPascal(const unsigned char* text)
{
    if (text)
        setMessageBytes(text + 1, text[0]);
}

void CProgressT::SetStatusCString(const char* text)
{
    // The qualified call goes to the base version even when a view overrides SetStatusText.
    CProgressT::SetStatusText(text);
}

bool CProgressT::IsCancelled() const
{
    return mCancelled.load();
}

std::string CProgressT::Message() const
{
    std::lock_guard lock(mMutex);
    return std::string(reinterpret_cast<const char*>(mMessage + 1), mMessage[0]);
}

void CProgressT::SetCancelled(bool cancelled)
{
    mCancelled.store(cancelled);
}

void CProgressT::setMessageBytes(const unsigned char* bytes, size_t length)
{
    // The length must fit the one byte in front of the text: of 300 bytes, the first 255 are kept.
    length = std::min(length, kMaxMessageLength);
    std::lock_guard lock(mMutex);
    std::memmove(mMessage + 1, bytes, length);
    mMessage[0] = static_cast<unsigned char>(length);
}

int wholePercent(double value, double maximum)
{
    // Written as a negation so that a maximum that is not a number also gives 0. Past this check,
    // 250 of 200 makes 125 and is cut to 100, and -5 of 200 gives 0.
    if (!(maximum > 0) || std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(100.0 * value / maximum, 0.0, 100.0));
}

void PercentSteps::start(float maximum)
{
    mMaximum.store(maximum > 0 ? maximum : 100);
    mPercent.store(0);
}

std::optional<int> PercentSteps::step(float value)
{
    const int percent = wholePercent(value, mMaximum.load());
    // Storing and comparing in one exchange lets only one of two threads that reach the same new
    // percentage report it. A lower percentage counts as a change too: 30 after 40 is returned.
    if (mPercent.exchange(percent) == percent)
        return std::nullopt;
    return percent;
}

void PercentSteps::reach(int percent)
{
    mPercent.store(percent);
}

ProgressFactory::~ProgressFactory() = default;

std::unique_ptr<CProgressT> ProgressFactory::create(const QString&, const QString& status) const
{
    auto progress = std::make_unique<CProgressT>();
    progress->CProgressT::SetStatusText(status.toUtf8().constData());
    return progress;
}
