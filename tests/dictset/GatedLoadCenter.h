#pragma once

// A dictionary centre whose background load waits at a gate on its worker (until the gate
// opens or the load is cancelled), then adds the dictionaries a test makes for it ahead of what
// the folders hold, as the load would have found them.
//
//   GatedLoadCenter center;
//   center.addToLoad = [](CDictOwner& staging) { staging.AddDict(std::make_unique<...>()); };
//   center.startLoadingDicts();   // the kanji dictionary is listed; the rest waits
//   center.open = true;           // the worker loads; the list changes on the main thread

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "dictset/DictCenter.h"

class GatedLoadCenter : public DictCenter {
public:
    // The worker calls back into this class: it ends before the class does.
    ~GatedLoadCenter() override { stopBackgroundWork(); }

    std::atomic<bool> open = false;
    // The worker reached the gate; it finished its part of the load.
    std::atomic<bool> waiting = false;
    std::atomic<bool> finished = false;
    // Runs on the worker once the gate is passed.
    std::function<void(CDictOwner& staging)> addToLoad;

protected:
    int loadOnWorker(
        CDictOwner& staging, CDictOwner::LoadStart start, const CancelToken& cancel) override
    {
        waiting = true;
        while (!open && !cancel.isCancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (addToLoad)
            addToLoad(staging);
        const int loaded = DictCenter::loadOnWorker(staging, std::move(start), cancel);
        finished = true;
        return loaded;
    }
};
