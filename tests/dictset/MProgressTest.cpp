/*
 * Exercises MProgress, which carries a job's reports to a ProgressTarget on the main thread. The
 * job calls Start, Update, SetInfo and Finish; the target is called later and reads message and
 * percentage from the reporter at that moment. RecordingTarget keeps what it saw, and the tests
 * compare that with what the job sent.
 */
#include "dictset/MProgress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QThread>

#include "gui/core/GuiTestSupport.h"

namespace {

// Makes a length-prefixed string without a closing zero. The text may have at most 255 bytes: the
// length is cast to one byte and that much room follows it. The result points into the caller's
// buffer.
unsigned char* pascal(const std::string& text, unsigned char (&buffer)[256])
{
    buffer[0] = static_cast<unsigned char>(text.size());
    text.copy(reinterpret_cast<char*>(buffer + 1), text.size());
    return buffer;
}

// Records the calls it receives, what the reporter held then, and on which thread.
class RecordingTarget : public ProgressTarget {
public:
    // To be set before the first start or update, which read through it. The reporter takes the
    // target in its constructor, so the link back can only follow afterwards.
    const MProgress* progress = nullptr;
    std::vector<std::string> calls;
    std::vector<int> percentages;
    QStringList infos;
    std::atomic<int> offMainThread { 0 };
    // Atomic because the main thread sets it while the worker reads it.
    std::atomic<bool> finishedHandled { false };

    void start() override { record("start " + progress->Message()); }
    void update() override
    {
        record("update");
        // The percentage when the call arrives, which may be later than the one that caused the
        // post.
        percentages.push_back(static_cast<int>(progress->GetValue()));
    }
    void setInfo(const QString& info) override
    {
        record("info");
        infos << info;
    }
    void finished() override
    {
        record("finished");
        finishedHandled = true;
    }

private:
    void record(const std::string& call)
    {
        calls.push_back(call);
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++offMainThread;
    }
};

} // namespace

TEST(MProgress, AJobOnAWorkerReportsOnTheMainThreadAndFinishWaitsForTheTarget)
{
    RecordingTarget target;
    MProgress progress(&target);
    target.progress = &progress;
    bool handledWhenFinishReturned = false;
    // The main thread has to handle events while the job runs, since Finish waits there for the
    // target.
    runOnWorker([&] {
        unsigned char title[256];
        progress.Start(1000, nullptr, pascal("Indexing edict", title));
        for (int value = 1; value <= 1000; ++value)
            progress.Update(0, static_cast<float>(value));
        progress.SetInfo(QStringLiteral("edict: 180,000 entries"));
        progress.Finish();
        // Read on the worker right after Finish; it would often still be false if Finish merely
        // posted its call.
        handledWhenFinishReturned = target.finishedHandled;
    });
    EXPECT_TRUE(handledWhenFinishReturned);
    EXPECT_EQ(target.offMainThread, 0);
    // One start, 100 updates, then info and finished. The updates take places 1 to 100, which puts
    // info at 101.
    ASSERT_EQ(target.calls.size(), 1u + 100u + 2u);
    EXPECT_EQ(target.calls.front(), "start Indexing edict");
    EXPECT_EQ(target.calls[101], "info");
    EXPECT_EQ(target.calls.back(), "finished");
    EXPECT_EQ(target.infos, QStringList { QStringLiteral("edict: 180,000 entries") });
    // Each call reads the reporter later than it was posted: the values only grow.
    EXPECT_TRUE(std::is_sorted(target.percentages.begin(), target.percentages.end()));
    EXPECT_EQ(target.percentages.back(), 100);
}

TEST(MProgress, PostsAnUpdateOnlyWhenTheWholePercentageChanges)
{
    RecordingTarget target;
    MProgress progress(&target);
    target.progress = &progress;
    EXPECT_EQ(progress.GetValue(), 0);
    EXPECT_EQ(progress.GetMax(), 0);
    EXPECT_EQ(progress.Message(), "");
    EXPECT_FALSE(progress.IsCancelled());
    EXPECT_EQ(progress.GetCallback().callback, 0);

    progress.Start(1000, nullptr, nullptr);
    // Update returns 1 when it posts and 0 otherwise, so the sum counts the posts. Ten steps of
    // 1000 make one percent: 1000 calls give 100 posts.
    int posted = 0;
    for (int value = 1; value <= 1000; ++value)
        posted += progress.Update(0, static_cast<float>(value));
    EXPECT_EQ(posted, 100); // 1 to 100 percent
    EXPECT_EQ(progress.Update(0, 1000), 0);
    EXPECT_EQ(progress.GetValue(), 100);

    // A maximum of 0 or below counts as 100; values past it stay at 100 percent.
    progress.Start(0, nullptr, nullptr);
    EXPECT_EQ(progress.Update(0, 50), 1);
    EXPECT_EQ(progress.GetValue(), 50);
    progress.Start(-5, nullptr, nullptr);
    // 500 against a maximum of 100 would be 500 percent; it is held at 100.
    EXPECT_EQ(progress.Update(0, 500), 1);
    EXPECT_EQ(progress.GetValue(), 100);
    progress.PostUpdate(); // whatever the percentage
    // Lets the posted updates reach the target before they are counted: 100 from the first run,
    // one from each restart and the forced one.
    QCoreApplication::processEvents();
    EXPECT_EQ(target.percentages.size(), 100u + 2u + 1u);
}

TEST(MProgress, StartKeepsTheSecondTextWhenBothAreGiven)
{
    MProgress progress(nullptr); // reports to nobody
    unsigned char first[256];
    unsigned char second[256];
    progress.Start(10, pascal("edict", first), pascal("Indexing", second));
    EXPECT_EQ(progress.Message(), "Indexing");
    progress.Start(10, pascal("kanjidic", first), nullptr);
    EXPECT_EQ(progress.Message(), "kanjidic");
    progress.SetStatusText("not shown");
    EXPECT_EQ(progress.Message(), "kanjidic");
    // Returns at once, as there is no target to wait for.
    progress.Finish();
}

TEST(MProgress, FinishOnTheTargetsThreadCallsItDirectly)
{
    RecordingTarget target;
    MProgress progress(&target);
    target.progress = &progress;
    // Waiting here for a posted call would block the very thread that has to handle it. The target
    // is therefore called before Finish returns, with no events processed.
    progress.Finish();
    EXPECT_TRUE(target.finishedHandled);
    EXPECT_EQ(target.calls, std::vector<std::string> { "finished" });
}

