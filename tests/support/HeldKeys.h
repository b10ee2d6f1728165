#pragma once

// A UserInput that reports a fixed set of keys held and counts how often it is asked, and the
// guard that installs one for a test and puts the one before back when the test ends.

#include <atomic>
#include <memory>
#include <set>

#include "util/process/UserInput.h"

class HeldKeys : public UserInput {
public:
    explicit HeldKeys(std::set<int> keys = {})
        : mKeys(std::move(keys))
    {
    }
    bool isKeyDown(int keyCode) const override
    {
        ++mQuestions;
        return mKeys.count(keyCode) > 0;
    }
    KeyMap keyMap() const override
    {
        KeyMap map {};
        for (const int key : mKeys)
            setKeyInMap(map, key, true);
        return map;
    }
    int questions() const { return mQuestions.load(); }

private:
    std::set<int> mKeys;
    mutable std::atomic<int> mQuestions { 0 };
};

// Installs held keys while it lives.
class InstalledKeys {
public:
    explicit InstalledKeys(std::set<int> keys = {})
        : mKeys(std::make_shared<HeldKeys>(std::move(keys)))
        , mInstalled(mKeys)
    {
    }

    const HeldKeys& keys() const { return *mKeys; }

private:
    std::shared_ptr<HeldKeys> mKeys;
    UserInput::Installed mInstalled;
};
