#pragma once

// A fake dictionary for the word page's searches.

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include <QString>

#include "FakeDict.h"
#include "support/PoolThreadRecord.h"
#include "util/process/CancelToken.h"

// A dictionary whose headword search takes at least delayMs and waits while its gate is shut
// (ending early when its request is cancelled), then answers the query itself as its one
// headword at its fit (with headword rows under it, when asked), or fails. Its article shows
// the entry text, when one is given.
class GatedDict : public FakeDict {
public:
    // Without a path it lies nowhere (a scan of the watched folder drops it).
    explicit GatedDict(const std::string& name, bool fails = false, const std::string& path = {})
        : FakeDict(Description { path.empty() ? "/nowhere/" + name : path, name })
        , mFails(fails)
    {
        SetEncoding(Encoding::UTF8);
    }

    SearchResult FindEntries(const QString& query, CProgressT*, int16_t* matched,
        const SearchSettings& = currentSearchSettings()) override
    {
        searches.note();
        ++started;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
        while (!open || std::chrono::steady_clock::now() < until) {
            if (isJobCancelled()) {
                ++cancelled;
                return {};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (mFails)
            throw std::runtime_error("the index is damaged");
        if (matched)
            *matched = fit;
        SearchResult found = oneRowResult(query, fit);
        for (int more = 1; more <= headwords; ++more) {
            Result row {};
            row.setUHeadword(query + QString::number(more));
            found.rows->AddRow(row);
        }
        return found;
    }

    int32_t Search(const unsigned char*, CStyleTextHandler& output, CProgressT*, int16_t* matched,
        int64_t* total, const SearchSettings& = currentSearchSettings(), bool* = nullptr) override
    {
        if (entry.empty())
            return 0;
        *matched = fit;
        if (total)
            *total = 1;
        output.AddText(entry.c_str(), -1, output.GetStyle(1));
        return 1;
    }

    // What its rows' article shows; set before the dictionary is searched.
    std::string entry;
    // Headword rows below its own, named the query and a number.
    std::atomic<int> headwords = 0;
    std::atomic<bool> open = true;
    std::atomic<int> delayMs = 0;
    std::atomic<int16_t> fit = 3;
    std::atomic<int> started = 0;
    std::atomic<int> cancelled = 0;
    yomira::test::PoolThreadRecord searches;

private:
    bool mFails;
};
