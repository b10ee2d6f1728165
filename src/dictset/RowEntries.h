#pragma once

// The entries of one row of a word page's results, written whole (the row's article): the
// row's record searched again in its dictionary for the string found, while the dictionary is
// held (nothing while it is withdrawn). Any thread; the search stops at the calling job's
// cancel.
//
//   CStyleTextHandler output(kArticleBytes, kArticleStyleRuns);
//   const RowEntries found = searchRowEntries(dict, key.data(), record, output);
//   // found.entries < 1: nothing written

#include <cstdint>

#include "engine/dict/Results.h"

class CStyleTextHandler;
class CZDict;

// Sizes of the styled-text buffers of articles, each with this many style runs.
inline constexpr int64_t kArticleStyleRuns = 10000;
inline constexpr int64_t kArticleBytes = 128000;
inline constexpr int64_t kWholeEntryBytes = 0x20000;

// The entries written (0 or less: none) and the total found.
struct RowEntries {
    int entries = 0;
    int64_t total = 0;
};

// The key is the string found in the dictionary's encoding, length-prefixed.
RowEntries searchRowEntries(
    CZDict& dict, const unsigned char* key, const Result& record, CStyleTextHandler& output);
