#pragma once

// The hits of a headword search: one Result row per headword, in the order the search found
// them. A root row heads a group; the non-root rows after it, up to the next root, are its
// children. Every dictionary owns one CResults; the dictionary set merges the lists of its
// dictionaries into one that keeps only the rows of the best fit seen.
//
//   merged.Clear();
//   merged.Merge(&edictHits);     // level 3: takes the rows, level becomes 3
//   merged.Merge(&namesHits);     // level 2: -> 1, nothing taken
//   merged.Merge(&compdicHits);   // level 4: -> 2, rows of fit 3 dropped, new rows appended

#include "util/containers/LArray.h"

#include <QString>

#include <cstdint>
#include <string_view>
#include <type_traits>

struct Result {
    static constexpr int kUHeadwordUnits = 65; // 64 units and a 0
    static constexpr int kCHeadwordBytes = 129; // 128 bytes and a 0
    static constexpr int16_t kWholeKeyFit = 255; // kanji found by themselves, a book's hit

    int32_t dictID;
    int32_t offset; // position of the entry as its format defines it
    int32_t page; // e-book page of the entry; 0 in formats without pages
    // Query characters matched, 0-255 (255: kanji found by themselves, the whole key); -1 when
    // the row carries no fit. Wider than a byte so that 255 does not read back as -1; it fills
    // the byte that padded the byte-wide field, so the record keeps its size.
    int16_t fitLen;
    int16_t items; // entries the row stands for; 0 or less: it addresses one entry
    bool root; // a headword (group) row; false for a child of the root before it
    // The producer decides which form it writes.
    union {
        char16_t uHeadword[kUHeadwordUnits];
        char cHeadword[kCHeadwordBytes];
    };

    // Writes the text into uHeadword, cut to 64 units (never between the halves of a pair).
    void setUHeadword(const QString& text);
    // Writes the bytes into cHeadword, cut to 128.
    void setCHeadword(std::string_view bytes);
};

static_assert(std::is_trivially_copyable_v<Result>, "rows are stored as raw bytes");
static_assert(sizeof(Result) == 148, "the record's size is part of its contract");

// The characters of a query that count towards a row's fit: all but ASCII controls, the blank
// and punctuation, at most limit. "cat." and "cat" give 3.
int16_t countFitCharacters(const QString& text, int limit);

// Row indexes count from 0 (row i is array item i + 1). Rows are never sorted.
class CResults : public LArray {
public:
    static constexpr int16_t kNoLevel = -1;

    CResults();
    ~CResults() override;
    CResults(const CResults&) = delete;
    CResults& operator=(const CResults&) = delete;

    // Takes the other list's rows by fit level: a lower level takes nothing (1); a higher one
    // first drops this list's rows below it (2); an equal level, or none (-1) on the other
    // side, just appends (0). Rows without a fit (-1) always stay. Null gives 1.
    virtual int Merge(const CResults* other);
    // Rows after row i up to the next root row or the end.
    virtual int32_t CountChildren(int32_t row) const;
    // Recomputes total (the sum of items, 16-bit) and the root count; returns the total.
    virtual int16_t Recount();
    virtual int16_t GetRootCount(); // recounts first
    virtual int16_t GetTotal(); // recounts first
    virtual int16_t GetCachedTotal() const { return mTotal; }
    // Row index of the n-th root row (from 0); 0 when there are not that many roots.
    virtual int32_t IndexOfRoot(int32_t n) const;
    // True when row i is a root row or does not exist, and row i + 1 is a child row.
    virtual bool HasChildren(int32_t row) const;
    // Drops every row whose fit is set (not -1) and below the level; the others keep order.
    virtual void RemoveBelowFit(int16_t level);
    // Removes all rows; level -1, total 0.
    virtual void Clear();
    // Clear, then Merge(other). Copying a list onto itself leaves it as it is.
    virtual void CopyFrom(const CResults* other);
    virtual void SetLevel(int16_t level) { mLevel = level; }
    int16_t GetLevel() const { return mLevel; }

    // Appends a row; false when the array refuses it (locked).
    bool AddRow(const Result& row);
    // Overwrites the first row, or appends the row when there is none: the list of a format
    // whose search leaves one summary row.
    void SetFirstRow(const Result& row);
    // Copies row i out; false when there is no such row.
    bool GetRow(int32_t row, Result& out) const;
    int32_t RowCount() const { return GetCount(); }

private:
    bool HasRow(int32_t row) const { return row >= 0 && row < GetCount(); }
    bool IsRootRow(int32_t row) const;

    int16_t mLevel = kNoLevel;
    int16_t mTotal = 0;
    int16_t mRootCount = 0;
};
