#pragma once

// The in-memory table of every JLPT data line: item i + 1 is the line of word i without its
// line end. One process-wide table, made on first use and kept until the process ends; the
// JLPT dictionary fills it (LoadWordInfo, LoadWordTable) and reads it before the data file.
// Main thread only.

#include "util/containers/LVariableArray.h"

class WordListData : public LVariableArray {
public:
    WordListData();
    ~WordListData() override;
};

// The shared table, created on first call.
WordListData& sharedWordListData();
// The shared table when it exists, else null.
WordListData* existingWordListData();
