#pragma once

// What the word index tests share: a progress reporter that keeps the texts it was given, the
// guards of the search settings, and searches that read their results back.

#include <string>
#include <vector>

#include <QString>

#include "engine/DictIndex.h"
#include "engine/EngineGlobals.h"
#include "engine/Progress.h"
#include "engine/Results.h"
#include "formats/udict/UDict.h"

namespace yomira::test {

// Keeps the status of Start and every line of SetInfo.
class TextRecordingProgress : public CProgressT {
public:
    void Start(float maximum, const unsigned char* status, const unsigned char* title) override
    {
        CProgressT::Start(maximum, status, title);
        if (status)
            statuses.emplace_back(reinterpret_cast<const char*>(status + 1), status[0]);
        ++starts;
    }
    void SetInfo(const QString& info) override { infos.push_back(info); }
    void Stop() override { ++stops; }

    std::vector<std::string> statuses;
    std::vector<QString> infos;
    int starts = 0;
    int stops = 0;
};

// Sets the search mode and the whole-match flag for a test and puts both back.
class SearchSettingsGuard {
public:
    explicit SearchSettingsGuard(int16_t mode = 1)
        : mMode(gShowCompound.exchange(mode))
        , mWholeMatch(gWholeMatchFound.exchange(0))
    {
    }
    ~SearchSettingsGuard()
    {
        gShowCompound = mMode;
        gWholeMatchFound = mWholeMatch;
    }
    SearchSettingsGuard(const SearchSettingsGuard&) = delete;
    SearchSettingsGuard& operator=(const SearchSettingsGuard&) = delete;

private:
    int16_t mMode;
    int32_t mWholeMatch;
};

// The group row of a headword search, or a row with items -1 when there was none.
inline Result headwordRow(UDict& dict, const QString& query, int16_t* matched = nullptr)
{
    Result row {};
    row.items = -1;
    int16_t length = 0;
    const CResults* results = dict.FindEntries(query, nullptr, &length);
    if (results)
        results->GetRow(0, row);
    if (matched)
        *matched = length;
    return row;
}

// The record (line) of the dictionary file at each offset, up to its line end.
inline std::vector<std::string> linesAt(
    const std::string& text, const std::vector<int32_t>& offsets)
{
    std::vector<std::string> lines;
    for (const int32_t offset : offsets) {
        const size_t end = text.find_first_of("\r\n", static_cast<size_t>(offset));
        lines.push_back(
            text.substr(static_cast<size_t>(offset), end - static_cast<size_t>(offset)));
    }
    return lines;
}

} // namespace yomira::test
