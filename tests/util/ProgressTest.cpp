/*
 * Checks progress reporting from the plain reporter's stored state up to the factory that hands
 * out reporters. The percentage tests cover the rounding and limits of wholePercent and the filter
 * in PercentSteps, which answers only when the whole percentage changes. The last test installs a
 * recording factory for one scope and runs a job on another thread to see both the reports and the
 * cancellation.
 */
#include "util/process/Progress.h"

#include "support/EngineTestSupport.h"

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using yomira::test::RecordingProgress;

// The text must have at most 255 bytes: its size goes into one byte and the copy is not cut. The
// returned pointer is the caller's buffer, so reusing that buffer replaces the earlier text.
unsigned char* pascal(const std::string& text, unsigned char (&buffer)[256])
{
    buffer[0] = static_cast<unsigned char>(text.size());
    text.copy(reinterpret_cast<char*>(buffer + 1), text.size());
    return buffer;
}

class RecordingFactory : public ProgressFactory {
public:
    std::unique_ptr<CProgressT> create(const QString&, const QString&) const override
    {
        auto progress = std::make_unique<RecordingProgress>();
        progress->cancelAt = 50; // as if the user clicked Cancel at half way
        return progress;
    }
};

} // namespace

TEST(Progress, BaseKeepsTheStateItIsGiven)
{
    CProgressT progress;
    EXPECT_FALSE(progress.IsCancelled());
    unsigned char status[256];
    unsigned char title[256];
    progress.Start(100, pascal("file.txt", status), pascal("Converting", title));
    EXPECT_EQ(progress.GetMax(), 100);
    EXPECT_EQ(progress.Message(), "Converting"); // the second text
    // A null second text keeps the earlier message, while the maximum is still replaced.
    progress.Start(5, pascal("other", status), nullptr);
    EXPECT_EQ(progress.GetMax(), 5);
    EXPECT_EQ(progress.Message(), "Converting");

    EXPECT_EQ(progress.Update(0, 42.5f), 0);
    EXPECT_EQ(progress.GetValue(), 42.5f);
    EXPECT_EQ(static_cast<int>(progress.GetValue()), 42);

    progress.SetStatusCString("Indexing");
    EXPECT_EQ(progress.Message(), "Indexing");
    progress.SetStatusText(std::string(300, 'x').c_str());
    EXPECT_EQ(progress.Message(), std::string(255, 'x'));
    progress.SetStatusPascal(pascal("Writing", status));
    EXPECT_EQ(progress.Message(), "Writing");
    // The base reporter takes neither of these two calls as a new message, so "Writing" has to
    // stay.
    progress.SetMessage(pascal("ignored", status), pascal("ignored", title));
    progress.SetInfo("ignored");
    EXPECT_EQ(progress.Message(), "Writing");

    progress.SetCallback(7, 9);
    EXPECT_EQ(progress.GetCallback().callback, 7);
    EXPECT_EQ(progress.GetCallback().data, 9);
    progress.ClearCallback();
    EXPECT_EQ(progress.GetCallback().callback, 0);
}

TEST(Progress, WholePercentagesStayWithinTheBar)
{
    // Fractions are dropped, not rounded: 9.9 of 1000 is 0.99 percent and gives 0. Results are
    // held between 0 and 100, and a maximum that is zero, negative or NaN gives 0 instead of a
    // division result.
    const struct {
        double value, maximum;
        int percent;
    } cases[] = {
        { 9.9, 1000, 0 },
        { 10, 1000, 1 },
        { 0.5, 1, 50 },
        { 1000, 1000, 100 },
        { 2000, 1000, 100 },
        { -5, 1000, 0 },
        { 5, 0, 0 },
        { 5, -1, 0 },
        { NAN, 100, 0 },
        { 5, NAN, 0 },
        { INFINITY, 100, 100 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(wholePercent(c.value, c.maximum), c.percent) << c.value << " of " << c.maximum;
}

TEST(Progress, StepsAnswerOnlyANewWholePercentage)
{
    PercentSteps steps;
    // One percent of 1000 is 10, so 9.9 is still at 0. That 0 counts as already answered after
    // start().
    steps.start(1000);
    for (float value : { 0.0f, 1.0f, 5.0f, 9.9f })
        EXPECT_EQ(steps.step(value), std::nullopt) << value;
    EXPECT_EQ(steps.step(10), 1);
    EXPECT_EQ(steps.step(19), std::nullopt);
    EXPECT_EQ(steps.step(500), 50);
    EXPECT_EQ(steps.step(0), 0); // going back counts too
    // Marks 100 as already answered, so the full value of 1000 brings nothing new.
    steps.reach(100);
    EXPECT_EQ(steps.step(1000), std::nullopt);
    steps.start(0); // a new job of 100
    EXPECT_EQ(steps.step(0.5f), std::nullopt);
    EXPECT_EQ(steps.step(1), 1);
}

TEST(Progress, FactoryMakesPlainReportersUntilViewsInstallTheirs)
{
    auto plain = ProgressFactory::current()->create("Title", "Loading");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Message(), "Loading");

    {
        // The factory stays installed only while this guard lives, so the check after the block
        // sees the plain one again.
        const ProgressFactory::Installed views(std::make_shared<RecordingFactory>());
        auto recording = ProgressFactory::current()->create("Title", "Loading");
        auto* recorder = dynamic_cast<RecordingProgress*>(recording.get());
        ASSERT_NE(recorder, nullptr);
        // Jobs report from worker threads.
        std::thread job([&] {
            recording->Start(100, nullptr, nullptr);
            for (int value = 0; value <= 100 && !recording->IsCancelled(); value += 25)
                recording->Update(0, static_cast<float>(value));
        });
        // The recorder's lists are read only after the join, when the worker can no longer write
        // to them.
        job.join();
        EXPECT_EQ(
            recorder->events, (std::vector<std::string> { "start", "update", "update", "update" }));
        // The report of 50 cancels, and the loop tests for that before sending 75.
        EXPECT_EQ(recorder->values, (std::vector<float> { 0, 25, 50 }));
        EXPECT_TRUE(recording->IsCancelled());
    }
    // The guard put the plain factory back.
    EXPECT_EQ(dynamic_cast<RecordingProgress*>(ProgressFactory::current()->create("", "").get()),
        nullptr);
}
