/*
 * Stores search hits as fixed-size raw records in a growable array and merges such lists by how
 * well their rows fit the query. A merge compares the two levels first, drops weaker rows if the
 * other list is better, then appends and recounts. Groups exist only through row order: a root
 * flag starts one, and the walks below run until the next flag. Row lookups go through GetRow,
 * which turns the 0-based row into the array's 1-based item.
 */
#include "engine/dict/Results.h"

#include "util/text/CStrings.h"

#include <algorithm>
#include <cstring>
#include <vector>

void Result::setUHeadword(const QString& text)
{
    // With 70 units of text whose 64th is the first half of a pair, the length goes from 64 to 63,
    // so no lone half is stored.
    qsizetype length = std::min<qsizetype>(text.size(), kUHeadwordUnits - 1);
    if (length > 0 && length < text.size() && text.at(length - 1).isHighSurrogate())
        --length;
    std::memcpy(uHeadword, text.utf16(), static_cast<size_t>(length) * sizeof(char16_t));
    uHeadword[length] = 0;
}

void Result::setCHeadword(std::string_view bytes)
{
    const size_t length = std::min<size_t>(bytes.size(), kCHeadwordBytes - 1);
    std::memcpy(cHeadword, bytes.data(), length);
    cHeadword[length] = '\0';
}

CResults::CResults()
    : LArray(sizeof(Result), nullptr, false)
{
    Clear();
}

CResults::~CResults() = default;

int CResults::Merge(const CResults* other)
{
    if (!other)
        return 1;
    int code = 0;
    if (other->mLevel != kNoLevel) {
        if (other->mLevel < mLevel)
            return 1;
        // A cleared list has level -1, so its first merge with a levelled list returns 2 even
        // though there is nothing to drop.
        if (other->mLevel > mLevel) {
            RemoveBelowFit(other->mLevel);
            code = 2;
        }
        mLevel = other->mLevel;
    }
    // Rows are copied out first: adding may move the block they live in, which is also the
    // other list's block when a list merges itself.
    const int32_t count = other->RowCount();
    Reserve(count);
    Result row;
    for (int32_t i = 0; i < count; ++i) {
        if (other->GetRow(i, row))
            AddRow(row);
    }
    Recount();
    return code;
}

int32_t CResults::CountChildren(int32_t row) const
{
    int32_t children = 0;
    // Row -1 or lower starts the count at row 0, which gives the children standing before the
    // first root.
    for (int32_t i = std::max(row + 1, 0); HasRow(i) && !IsRootRow(i); ++i)
        ++children;
    return children;
}

int16_t CResults::Recount()
{
    int16_t total = 0;
    int16_t roots = 0;
    Result row;
    for (int32_t i = 0; GetRow(i, row); ++i) {
        // Items of 0 or less are added as they are: rows with 3 and -1 give a total of 2.
        total = static_cast<int16_t>(total + row.items);
        if (row.root)
            roots = static_cast<int16_t>(roots + 1);
    }
    mTotal = total;
    mRootCount = roots;
    return mTotal;
}

int16_t CResults::GetRootCount()
{
    Recount();
    return mRootCount;
}

int16_t CResults::GetTotal()
{
    return Recount();
}

int32_t CResults::IndexOfRoot(int32_t n) const
{
    if (n < 0)
        return 0;
    int32_t seen = 0;
    for (int32_t i = 0; HasRow(i); ++i) {
        // The counter moves on root rows only: with roots at rows 0, 3 and 7, n = 1 gives 3. A
        // result of 0 can mean row 0 or no such root.
        if (IsRootRow(i) && seen++ == n)
            return i;
    }
    return 0;
}

bool CResults::HasChildren(int32_t row) const
{
    return (!HasRow(row) || IsRootRow(row)) && HasRow(row + 1) && !IsRootRow(row + 1);
}

void CResults::RemoveBelowFit(int16_t level)
{
    std::vector<Result> kept;
    kept.reserve(static_cast<size_t>(RowCount()));
    Result row;
    for (int32_t i = 0; GetRow(i, row); ++i) {
        // Each row is judged by its own fit, not its group's, so a child can stay when its root
        // goes.
        if (row.fitLen == -1 || row.fitLen >= level)
            kept.push_back(row);
    }
    if (static_cast<int32_t>(kept.size()) == RowCount())
        return;
    // Rebuilt in one pass rather than removed row by row, which shifts the tail each time.
    // A locked list refuses the removal and so stays whole.
    RemoveItemsAfter(0);
    if (RowCount() != 0)
        return;
    Reserve(static_cast<int32_t>(kept.size()));
    for (const Result& keptRow : kept)
        AddRow(keptRow);
}

void CResults::Clear()
{
    RemoveItemsAfter(0);
    mLevel = kNoLevel;
    mTotal = 0;
}

void CResults::CopyFrom(const CResults* other)
{
    // Without this test Clear would empty the very rows that Merge is about to read. A null list
    // passes it and leaves this one empty.
    if (other == this)
        return;
    Clear();
    Merge(other);
}

bool CResults::AddRow(const Result& row)
{
    return AddItem(&row, sizeof(Result)) != 0;
}

void CResults::SetFirstRow(const Result& row)
{
    if (RowCount() == 0)
        AddRow(row);
    else
        SetItems(1, 1, &row, sizeof row);
}

bool CResults::GetRow(int32_t row, Result& out) const
{
    return HasRow(row) && GetItem(row + 1, &out);
}

bool CResults::IsRootRow(int32_t row) const
{
    Result result;
    // A missing row also answers false, so the callers check HasRow to tell it from a child.
    return GetRow(row, result) && result.root;
}

int16_t countFitCharacters(const QString& text, int limit)
{
    int16_t count = 0;
    for (const QChar unit : text) {
        if (count >= limit)
            break;
        // Only units below 0x80 are tested as separators, so Japanese punctuation counts, and a
        // surrogate pair counts as two.
        if (unit.unicode() >= 0x80 || !isSeparatorChar(static_cast<uint8_t>(unit.unicode())))
            ++count;
    }
    return count;
}
