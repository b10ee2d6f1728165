#include "util/process/UserInput.h"

#include <optional>
#include <set>

#include <gtest/gtest.h>

#include "support/HeldKeys.h"

namespace {

// Installs held keys for one test and starts and ends it without a cancel request.
class UserInputTest : public ::testing::Test {
protected:
    void SetUp() override { searchControl(kSearchEnd); }
    void TearDown() override
    {
        mKeys.reset();
        searchControl(kSearchEnd);
    }
    void hold(std::set<int> keys)
    {
        mKeys.reset();
        mKeys.emplace(std::move(keys));
    }
    std::optional<InstalledKeys> mKeys;
};

} // namespace

TEST_F(UserInputTest, SearchControlKeepsTwoFlags)
{
    EXPECT_EQ(searchControl(kSearchStart), 0);
    EXPECT_EQ(searchControl(kSearchIsRunning), 1);
    EXPECT_EQ(searchControl(kSearchIsCancelRequested), 0);
    EXPECT_EQ(searchControl(kSearchRequestCancel), 0);
    EXPECT_EQ(searchControl(kSearchIsCancelRequested), 1);
    EXPECT_EQ(searchControl(kSearchStart), 0); // a new job clears the cancel
    EXPECT_EQ(searchControl(kSearchIsCancelRequested), 0);
    searchControl(kSearchRequestCancel);
    EXPECT_EQ(searchControl(kSearchEnd), 0);
    EXPECT_EQ(searchControl(kSearchIsRunning), 0);
    EXPECT_EQ(searchControl(kSearchIsCancelRequested), 0);
    EXPECT_EQ(searchControl(99), 0);
}

TEST_F(UserInputTest, CancelKeysSetTheStickyFlag)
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
        searchControl(kSearchStart);
        hold(c.keys);
        EXPECT_EQ(checkUserCancel(), c.cancels);
        hold({});
        // Released keys leave the request in place until the next job starts.
        EXPECT_EQ(isUserAbort(), c.cancels);
        EXPECT_EQ(isSearchCancelRequested(), c.cancels);
    }
    searchControl(kSearchStart);
    EXPECT_FALSE(isUserAbort());
    EXPECT_EQ(pollEvents(), 0);
}

TEST_F(UserInputTest, CancelPollAsksForKeysOnlyEveryInterval)
{
    hold({});
    CancelPoll cancelled(100);
    for (int call = 0; call < 1000; ++call)
        EXPECT_FALSE(cancelled());
    // Each look at the keys asks for Escape, then for Command.
    EXPECT_EQ(mKeys->keys().questions(), 10 * 2);

    // A request through the flag is seen at the very next call.
    searchControl(kSearchRequestCancel);
    EXPECT_TRUE(cancelled());
    searchControl(kSearchStart);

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
