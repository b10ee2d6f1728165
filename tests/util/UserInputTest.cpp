#include "util/process/UserInput.h"

#include <optional>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "support/HeldKeys.h"

namespace {

// Installs held keys for one test.
class UserInputTest : public ::testing::Test {
protected:
    void TearDown() override { mKeys.reset(); }
    void hold(std::set<int> keys)
    {
        mKeys.reset();
        mKeys.emplace(std::move(keys));
    }
    std::optional<InstalledKeys> mKeys;
};

} // namespace

TEST_F(UserInputTest, EachJobHasItsOwnToken)
{
    EXPECT_FALSE(isJobCancelled()) << "no job on this thread";
    cancelCurrentJob(); // nothing to cancel, and nothing left behind
    EXPECT_FALSE(isJobCancelled());

    const CancelToken outer;
    {
        const CancelScope outerJob(outer);
        {
            const CancelScope innerJob { CancelToken() };
            cancelCurrentJob();
            EXPECT_TRUE(isJobCancelled());
        }
        EXPECT_FALSE(isJobCancelled()) << "the inner job's cancel stays with it";
        EXPECT_FALSE(outer.isCancelled());

        // Another thread's job is not this one.
        std::thread([] {
            const CancelScope other { CancelToken() };
            cancelCurrentJob();
        }).join();
        EXPECT_FALSE(isJobCancelled());

        outer.cancel(); // through a copy kept by whoever may stop the job
        EXPECT_TRUE(isJobCancelled());
    }
    EXPECT_FALSE(isJobCancelled()) << "the next job starts afresh";
}

TEST_F(UserInputTest, APartOfAJobStopsAloneOrWithTheWholeJob)
{
    const CancelToken job;
    const CancelToken first = job.child();
    const CancelToken second = job.child();
    const CancelToken part = first.child();
    first.cancel();
    EXPECT_TRUE(first.isCancelled());
    EXPECT_TRUE(part.isCancelled()) << "a part of the cancelled part";
    EXPECT_FALSE(second.isCancelled());
    EXPECT_FALSE(job.isCancelled()) << "the job goes on without the part";
    job.cancel();
    EXPECT_TRUE(second.isCancelled());
}

TEST_F(UserInputTest, CancelKeysReachOnlyTheForegroundJob)
{
    EXPECT_FALSE(isKeyDown(kKeyCodeEscape)); // nothing installed: no key held
    EXPECT_FALSE(isUserAbort());

    const struct {
        std::set<int> keys;
        bool cancels;
    } cases[] = {
        { { kKeyCodeEscape }, true },
        { { kKeyCodeCommand, kKeyCodePeriod }, true },
        { { kKeyCodeCommand }, false },
        { { kKeyCodePeriod }, false },
    };
    for (const auto& c : cases) {
        const CancelToken background;
        const ForegroundJob search;
        hold(c.keys);
        EXPECT_EQ(checkUserCancel(), c.cancels);
        hold({});
        // Released keys leave the cancel in place until the job ends.
        EXPECT_EQ(isUserAbort(), c.cancels);
        EXPECT_EQ(search.isCancelled(), c.cancels);
        EXPECT_FALSE(background.isCancelled());
    }

    // With no foreground job the keys cancel nothing, not even the job polling them.
    hold({ kKeyCodeEscape });
    const CancelScope indexBuild { CancelToken() };
    EXPECT_FALSE(isUserAbort());
    {
        const ForegroundJob search;
        {
            const ForegroundJob nested;
            cancelForegroundJob();
            EXPECT_TRUE(nested.isCancelled());
            EXPECT_FALSE(search.isCancelled());
        }
        cancelForegroundJob();
        EXPECT_TRUE(search.isCancelled()) << "the outer job is in front again";
    }
    EXPECT_FALSE(isUserAbort());
}

TEST_F(UserInputTest, CancelPollAsksForKeysOnlyEveryInterval)
{
    hold({});
    const ForegroundJob search;
    CancelPoll cancelled(100);
    for (int call = 0; call < 1000; ++call)
        EXPECT_FALSE(cancelled());
    // Each look at the keys asks for Escape, then for Command.
    EXPECT_EQ(mKeys->keys().questions(), 10 * 2);

    // A cancel through the token is seen at the very next call.
    {
        const ForegroundJob next;
        CancelPoll nextCancelled(100);
        EXPECT_FALSE(nextCancelled());
        next.token().cancel();
        EXPECT_TRUE(nextCancelled());
    }

    // Held keys are seen within one interval.
    hold({ kKeyCodeEscape });
    int calls = 1;
    while (!cancelled() && calls <= 1000)
        ++calls;
    EXPECT_LE(calls, 100);
}

TEST_F(UserInputTest, FirstPressedKeyCodeIsTheOnlyKeyOfTheFirstGroupHoldingOne)
{
    EXPECT_EQ(firstPressedKeyCode(), 0); // nothing installed

    const struct {
        std::set<int> keys;
        int16_t code;
    } cases[] = {
        { {}, 0 },
        { { 0 }, 255 }, // code 0 alone: 0 would mean no key
        { { kKeyCodeShift, kKeyCodeOption }, 0 }, // one group, two keys: passed over
        { { kKeyCodeShift }, kKeyCodeShift },
        { { kKeyCodeShift, kKeyCodeOption, kKeyCodeHome }, kKeyCodeHome },
        { { 0, 1, 20 }, 20 },
        { { 9, 20 }, 9 }, // the first group holding one key wins
        { { 9, 12, 20 }, 20 },
        { { 127 }, 127 },
    };
    for (const auto& c : cases) {
        hold(c.keys);
        EXPECT_EQ(firstPressedKeyCode(), c.code) << c.keys.size() << " keys";
    }
}

TEST_F(UserInputTest, KeyMapKeepsOneBitPerCodeAndIgnoresCodesOutsideIt)
{
    KeyMap keys {};
    for (const int code : { 0, 7, 8, 58, 127, 128, -1, 4000 })
        setKeyInMap(keys, code, true);
    EXPECT_EQ(keys[0], 0x81);
    EXPECT_EQ(keys[1], 0x01);
    EXPECT_EQ(keys[7], 0x04);
    EXPECT_EQ(keys[15], 0x80);
    setKeyInMap(keys, 7, false);
    EXPECT_EQ(keys[0], 0x01);
    for (const int code : { 128, -1, 4000, 7 })
        EXPECT_FALSE(keyMapHolds(keys, code)) << code;
    EXPECT_TRUE(keyMapHolds(keys, 58));

    // The default input answers isKeyDown from its map.
    hold({ 58, 115 });
    EXPECT_TRUE(UserInput::current()->UserInput::isKeyDown(115));
    EXPECT_FALSE(UserInput::current()->UserInput::isKeyDown(56));
}
