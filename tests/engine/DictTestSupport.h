#pragma once

// Small dictionaries and a recording progress reporter for the tests of the dictionary bases.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "util/process/Progress.h"
#include "engine/TextDict.h"
#include "support/TestSupport.h"

namespace yomira::test {

// A text dictionary with nothing to index.
class PlainTextDict : public TDict {
public:
    using TDict::TDict;
    int MakeIndex(CProgressT*) override { return 1; }
};

// Records the calls a view would turn into a display.
class RecordingProgress : public CProgressT {
public:
    void Start(float maximum, const unsigned char* status, const unsigned char* title) override
    {
        CProgressT::Start(maximum, status, title);
        events.push_back("start");
    }
    int Update(int16_t kind, float value) override
    {
        events.push_back("update");
        values.push_back(value);
        return CProgressT::Update(kind, value);
    }
    void Stop() override { events.push_back("stop"); }

    std::vector<std::string> events;
    std::vector<float> values;
};

// The host-order 32-bit entries of a ".idxl" file.
inline std::vector<int32_t> lineIndexEntries(const std::filesystem::path& path)
{
    const std::string bytes = readFile(path);
    std::vector<int32_t> entries(bytes.size() / sizeof(int32_t));
    bytes.copy(reinterpret_cast<char*>(entries.data()), entries.size() * sizeof(int32_t));
    return entries;
}

} // namespace yomira::test
