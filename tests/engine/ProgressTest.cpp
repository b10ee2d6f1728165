/*
 * Checks progress reporters and the factory that hands them out. A job calls Start once, then
 * Update for each step, and looks at IsCancelled between steps; the base class only keeps the
 * state it is given. Views show progress by installing a factory whose reporters override these
 * calls, which the recording classes here imitate, with the job on a thread of its own.
 */
#include "engine/Progress.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Writes a length byte and then the text, without a terminator. The text may have at most 255
// bytes, as the buffer holds no more after the length. The result points into the caller's buffer
// and lives as long as that does.
unsigned char* pascal(const std::string& text, unsigned char (&buffer)[256])
{
    buffer[0] = static_cast<unsigned char>(text.size());
    text.copy(reinterpret_cast<char*>(buffer + 1), text.size());
    return buffer;
}

// Records what a view would show.
class RecordingProgress : public CProgressT {
public:
    void Start(float maximum, const unsigned char* status, const unsigned char* title) override
    {
        // The base must run too, since it keeps the maximum and the message.
        CProgressT::Start(maximum, status, title);
        events.push_back("start");
    }
    int Update(int16_t kind, float value) override
    {
        // Recorded before cancelling, so the update that cancels is still in the list.
        events.push_back("update " + std::to_string(static_cast<int>(value)));
        if (value >= 50)
            SetCancelled(true); // as if the user had clicked Cancel
        return CProgressT::Update(kind, value);
    }
    std::vector<std::string> events;
};

class RecordingFactory : public ProgressFactory {
public:
    std::unique_ptr<CProgressT> create(const QString&, const QString&) const override
    {
        return std::make_unique<RecordingProgress>();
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
    // A null title keeps the message of the earlier Start, while the maximum is replaced.
    progress.Start(5, pascal("other", status), nullptr);
    EXPECT_EQ(progress.GetMax(), 5);
    EXPECT_EQ(progress.Message(), "Converting");

    EXPECT_EQ(progress.Update(0, 42.5f), 0);
    EXPECT_EQ(progress.GetValue(), 42.5f);
    EXPECT_EQ(static_cast<int>(progress.GetValue()), 42);

    progress.SetStatusCString("Indexing");
    EXPECT_EQ(progress.Message(), "Indexing");
    progress.SetStatusText(std::string(300, 'x').c_str());
    // 300 characters are cut to 255, the most a length byte can count.
    EXPECT_EQ(progress.Message(), std::string(255, 'x'));
    progress.SetStatusPascal(pascal("Writing", status));
    EXPECT_EQ(progress.Message(), "Writing");
    // The base class ignores both calls; the message stays.
    progress.SetMessage(pascal("ignored", status), pascal("ignored", title));
    progress.SetInfo("ignored");
    EXPECT_EQ(progress.Message(), "Writing");

    progress.SetCallback(7, 9);
    EXPECT_EQ(progress.GetCallback().callback, 7);
    EXPECT_EQ(progress.GetCallback().data, 9);
    progress.ClearCallback();
    EXPECT_EQ(progress.GetCallback().callback, 0);
}

TEST(Progress, FactoryMakesPlainReportersUntilViewsInstallTheirs)
{
    // Expects that no test before has left a factory installed.
    auto plain = ProgressFactory::current()->create("Title", "Loading");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Message(), "Loading");

    ProgressFactory::install(std::make_shared<RecordingFactory>());
    auto recording = ProgressFactory::current()->create("Title", "Loading");
    auto* recorder = dynamic_cast<RecordingProgress*>(recording.get());
    ASSERT_NE(recorder, nullptr);
    // Jobs report from worker threads.
    std::thread job([&] {
        recording->Start(100, nullptr, nullptr);
        for (int value = 0; value <= 100 && !recording->IsCancelled(); value += 25)
            recording->Update(0, static_cast<float>(value));
    });
    // The events are read only after the join, so the two threads never use the list at the same
    // time.
    job.join();
    // The update to 50 cancels, so the loop ends before it reports 75.
    EXPECT_EQ(recorder->events,
        (std::vector<std::string> { "start", "update 0", "update 25", "update 50" }));
    EXPECT_TRUE(recording->IsCancelled());

    // The installed factory outlives the test, so it is taken out again; with null, plain
    // reporters come back.
    ProgressFactory::install(nullptr);
    EXPECT_EQ(dynamic_cast<RecordingProgress*>(ProgressFactory::current()->create("", "").get()),
        nullptr);
}
