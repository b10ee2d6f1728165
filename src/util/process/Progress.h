#pragma once

// The progress interface of long engine jobs (index builds, conversions, installation).
// The base keeps the state and shows nothing; views derive from it and carry each report
// to the main thread. Every operation may be called from any thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <QString>

#include "util/process/Service.h"

// Two values a job hands through its reporter, e.g. a sub-range of a longer job.
struct ProgressCallback {
    int64_t callback = 0;
    int64_t data = 0;
};

class CProgressT {
public:
    CProgressT();
    virtual ~CProgressT();
    CProgressT(const CProgressT&) = delete;
    CProgressT& operator=(const CProgressT&) = delete;

    virtual float GetMax() const;
    virtual void SetMax(float maximum);
    // Callers that want a whole number truncate it.
    virtual float GetValue() const;
    virtual void SetValue(float value);
    // Texts are length-prefixed. The base shows nothing.
    virtual void SetMessage(const unsigned char* text, const unsigned char* title);
    // Sets the maximum; the message becomes a copy of the title when one is given.
    virtual void Start(float maximum, const unsigned char* status, const unsigned char* title);
    virtual void Stop();
    // Sets the value; 0.
    virtual int Update(int16_t kind, float value);
    virtual void SetCallback(int64_t callback, int64_t data);
    virtual ProgressCallback GetCallback() const;
    virtual void ClearCallback();
    // The message becomes the C string, cut to 255 bytes.
    virtual void SetStatusText(const char* text);
    // A line of detail; the base shows nothing. A null string means none.
    virtual void SetInfo(const QString& info);
    // The message becomes a copy of the length-prefixed text.
    virtual void SetStatusPascal(const unsigned char* text);
    virtual void SetStatusCString(const char* text);
    virtual bool IsCancelled() const;

    // The message bytes (without the length byte).
    std::string Message() const;

protected:
    // Views copy the user's cancel request here; the job reads it through IsCancelled.
    void SetCancelled(bool cancelled);

private:
    void setMessageBytes(const unsigned char* bytes, size_t length);

    mutable std::mutex mMutex; // guards the message and the callback
    unsigned char mMessage[256] = {};
    ProgressCallback mCallback;
    std::atomic<float> mValue { 0 };
    std::atomic<float> mMax { 0 };
    std::atomic<bool> mCancelled { false };
};

// The whole percentage 100 * value / maximum, kept within 0 to 100; 0 when the maximum is not
// above 0 or either is not a number: wholePercent(9.9, 1000) -> 0, wholePercent(10, 1000) -> 1.
int wholePercent(double value, double maximum);

// What keeps a reporter to one report per whole percentage: a job may report after every
// record, and the view still hears of at most 101 values. Calls may come from any thread.
//
//   steps.start(1000);   // 0 percent
//   steps.step(5);       // -> nothing: still 0 percent
//   steps.step(10);      // -> 1
class PercentSteps {
public:
    // A new job of that maximum (100 when it is not above 0), at 0 percent.
    void start(float maximum);
    // The whole percentage of the value when it differs from the last one; nothing otherwise.
    std::optional<int> step(float value);
    // Takes the percentage as the last one (a view that filled its bar says so).
    void reach(int percent);

private:
    std::atomic<float> mMaximum { 100 };
    std::atomic<int> mPercent { 0 };
};

// Makes the reporters of engine jobs. The views install theirs at start-up; until then, and
// in tests that install none, jobs get a plain CProgressT.
//
//   auto progress = ProgressFactory::current()->create(title, status);
class ProgressFactory : public Service<ProgressFactory> {
public:
    ~ProgressFactory() override;

    // A reporter for a job with a title and a first status line; the base makes a plain
    // CProgressT whose message is the status.
    virtual std::unique_ptr<CProgressT> create(const QString& title, const QString& status) const;
};
