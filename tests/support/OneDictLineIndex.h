#pragma once

// The line index's dictionary service for one dictionary, answered through the dictionary
// interface as the file viewer answers it: a block built with it holds the dictionary's
// records (dictd-form offsets, an EPWING headword list) instead of its file's lines.
//
//   OneDictLineIndex dictionaries(dict);
//   CFileBlock block;
//   block.setPath(dict.GetPath(), dict.GetEncoding());
//   block.calcOffsets(nullptr, &dictionaries);

#include <cstdint>
#include <optional>
#include <string>

#include "engine/dict/CFileBlock.h"
#include "engine/dict/Dict.h"

namespace yomira::test {

class OneDictLineIndex : public LineIndexDictionaries {
public:
    explicit OneDictLineIndex(CDict& dict)
        : mDict(dict)
    {
    }
    std::optional<LineIndexDict> dictAtPath(const std::string& path) const override
    {
        if (path != mDict.GetPath())
            return std::nullopt;
        LineIndexDict about = mDict.LineIndexFacts();
        if (about.firstRecordOffset)
            about.lineCount = mStoredCount;
        return about;
    }
    void setDictLineCount(const std::string&, int64_t count) override { mStoredCount = count; }

private:
    CDict& mDict;
    int64_t mStoredCount = 0;
};

} // namespace yomira::test
