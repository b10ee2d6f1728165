#pragma once

// A fake dictionary without an index whose index build waits until it is let through: the
// indexer stays busy meanwhile.
//
//   HeldIndexDict::open = false;
//   center.owner().AddDict(std::make_unique<HeldIndexDict>(description));
//   center.indexer().run();    // busy until open becomes true

#include <atomic>
#include <chrono>
#include <thread>

#include "FakeDict.h"
#include "util/process/Progress.h"

class HeldIndexDict : public FakeDict {
public:
    using FakeDict::FakeDict;
    int MakeIndex(CProgressT* progress) override
    {
        // As a real build does: the windows hear that it started.
        if (progress)
            progress->Start(100, nullptr, nullptr);
        while (!open)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        SetIndexed(true);
        return 1;
    }
    static inline std::atomic<bool> open { false };
};
