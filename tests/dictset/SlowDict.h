#pragma once

// A dictionary whose search takes a while (ending early when its job is cancelled) and answers
// one row: the query itself, at the dictionary's fit. It can fail instead, keep searching until
// it is cancelled, or hold on, deaf to its job's token, until it is released. Its styled search
// writes one line "<name> <n>" for each match length n from its fit down to the shortest that
// counts, so a longer shortest match writes fewer lines.
//
//   SlowDict dict("slow", 3, 40ms);
//   SlowDict stuck("stuck", 3, 0ms, SlowDict::Behaviour::WaitForRelease);
//   ... stuck.release = true;

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "dictset/FakeDict.h"
#include "engine/styled/StyleTextHandler.h"
#include "util/process/CancelToken.h"

class SlowDict : public FakeDict {
public:
    enum class Behaviour { Answer, Throw, RunUntilCancelled, WaitForRelease };

    SlowDict(const std::string& name, int16_t fit, std::chrono::milliseconds delay,
        Behaviour behaviour = Behaviour::Answer)
        : FakeDict(Description { "/dicts/" + name, name })
        , mFit(fit)
        , mDelay(delay)
        , mBehaviour(behaviour)
    {
        SetEncoding(Encoding::UTF8);
    }
    ~SlowDict() override
    {
        if (destroyed)
            ++*destroyed;
    }

    SearchResult FindEntries(const QString& query, CProgressT*, int16_t* matched,
        const SearchSettings& = currentSearchSettings()) override
    {
        if (!takeTime())
            return {};
        if (matched)
            *matched = mFit;
        return oneRowResult(query, mFit);
    }

    int32_t Search(const unsigned char*, CStyleTextHandler& output, CProgressT*, int16_t* fit,
        int64_t* total, const SearchSettings& = currentSearchSettings(),
        bool* = nullptr) override
    {
        if (!takeTime() || mFit < *fit)
            return 0;
        int32_t written = 0;
        for (int16_t length = mFit; length >= *fit; --length, ++written) {
            const std::string line = std::string(GetName()) + " " + std::to_string(length) + "\r";
            output.AddText(line.c_str(), -1, output.GetStyle(1));
        }
        *fit = mFit;
        if (total)
            *total = written;
        return written;
    }

    std::atomic<int> started = 0;
    std::atomic<int> cancelled = 0;
    std::atomic<int> answered = 0;
    std::atomic<bool> release = false;
    // Counts the dictionary's destruction when set.
    std::atomic<int>* destroyed = nullptr;

private:
    // Counts the search and spends its time: false when it was cancelled meanwhile.
    bool takeTime()
    {
        ++started;
        if (mBehaviour == Behaviour::Throw)
            throw std::runtime_error("the index is damaged");
        while (mBehaviour == Behaviour::WaitForRelease && !release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto until = std::chrono::steady_clock::now() + mDelay;
        while (mBehaviour == Behaviour::RunUntilCancelled
            || std::chrono::steady_clock::now() < until) {
            if (isJobCancelled()) {
                ++cancelled;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ++answered;
        return true;
    }

    int16_t mFit;
    std::chrono::milliseconds mDelay;
    Behaviour mBehaviour;
};
