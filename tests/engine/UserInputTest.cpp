/*
 * Drives the search flags and the cancel-key check through their free functions, with a fake key
 * source in place of a keyboard. The flags and the installed source outlive a single test, so the
 * fixture resets them around each one. A key check that finds a cancel combination sets a flag
 * that later queries still see after the keys are released.
 */
#include "engine/UserInput.h"

#include <set>

#include <gtest/gtest.h>

namespace {

class HeldKeys : public UserInput {
public:
    explicit HeldKeys(std::set<int> keys)
        : mKeys(std::move(keys))
    {
    }
    bool isKeyDown(int keyCode) const override { return mKeys.count(keyCode) > 0; }

private:
    std::set<int> mKeys;
};

// Installs held keys for one test and starts and ends it without a cancel request.
class UserInputTest : public ::testing::Test {
protected:
    // Ending a search clears both the running and the cancel flag, whatever an earlier test left
    // behind.
    void SetUp() override { searchControl(kSearchEnd); }
    void TearDown() override
    {
        // Without this the next test would still see these keys, and the nothing-installed checks
        // need an empty slot.
        UserInput::install(nullptr);
        searchControl(kSearchEnd);
    }
    static void hold(std::set<int> keys) { UserInput::install(std::make_shared<HeldKeys>(keys)); }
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
        // Clears the request left by the row before; otherwise the lone Command row would still
        // report the Escape or Command-period cancel.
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
