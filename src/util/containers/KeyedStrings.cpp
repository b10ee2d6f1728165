/*
 * Searches, counted insertion and merged output for sorted arrays of byte or UTF-16 strings. The
 * comparators look only at the length both items share, so a stored item equals any string it
 * begins with, and the lookups that go through FindIndex follow that rule too. SetKeyValue stores
 * lines of key, tab and value in sorted order, which puts equal keys side by side; WriteMergedFile
 * depends on this to join their values in one pass. The key length must be set before the file is
 * written.
 */
#include "util/containers/KeyedStrings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <QLoggingCategory>

#include "util/files/ReplacementFile.h"
#include "util/text/CharClasses.h"

namespace {

Q_LOGGING_CATEGORY(lcKeyedStrings, "yomira.util.keyedstrings")

constexpr uint8_t kMaxCount = 0xFF;

// Units are read with memcpy: items of a variable-size array start at any byte offset.
int compareUnitPrefix(const void* item1, const void* item2, uint32_t size1, uint32_t size2)
{
    const auto* bytes1 = static_cast<const unsigned char*>(item1);
    const auto* bytes2 = static_cast<const unsigned char*>(item2);
    // An odd last byte is left out: sizes 5 and 8 compare two units.
    const uint32_t units = std::min(size1, size2) / 2;
    for (uint32_t i = 0; i < units; ++i) {
        char16_t unit1;
        char16_t unit2;
        std::memcpy(&unit1, bytes1 + 2 * i, 2);
        std::memcpy(&unit2, bytes2 + 2 * i, 2);
        // Widened to int first, so the difference keeps its sign for units above 0x7FFF.
        if (unit1 != unit2)
            return int { unit1 } - int { unit2 };
    }
    return 0;
}

QString textOfUnits(const char16_t* units, uint32_t size)
{
    // Size is in bytes, while fromUtf16 takes a number of units.
    return QString::fromUtf16(units, static_cast<qsizetype>(size / 2));
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

int StrComparator::Compare(
    const void* item1, const void* item2, uint32_t size1, uint32_t size2) const
{
    // The C library's strncasecmp would fold Latin-1 bytes in some locales and so break the
    // second byte of Shift-JIS characters.
    const auto* bytes1 = static_cast<const unsigned char*>(item1);
    const auto* bytes2 = static_cast<const unsigned char*>(item2);
    const uint32_t n = std::min(size1, size2);
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t a = asciiToLower(bytes1[i]);
        const uint8_t b = asciiToLower(bytes2[i]);
        if (a != b)
            return a - b;
        // Both bytes are NUL here, since they compared equal; whatever follows the terminator is
        // not looked at.
        if (a == 0)
            return 0;
    }
    return 0;
}

std::unique_ptr<LComparator> StrComparator::Clone() const
{
    return std::make_unique<StrComparator>();
}

int U16Comparator::Compare(
    const void* item1, const void* item2, uint32_t size1, uint32_t size2) const
{
    return compareUnitPrefix(item1, item2, size1, size2);
}

std::unique_ptr<LComparator> U16Comparator::Clone() const
{
    return std::make_unique<U16Comparator>();
}

int PartialComparator::Compare(
    const void* item1, const void* item2, uint32_t size1, uint32_t size2) const
{
    return compareUnitPrefix(item1, item2, size1, size2);
}

std::unique_ptr<LComparator> PartialComparator::Clone() const
{
    return std::make_unique<PartialComparator>();
}

LExtArray::LExtArray(std::unique_ptr<LComparator> comparator)
    : LVariableArray(std::move(comparator), true)
{
}

LExtArray::~LExtArray() = default;

int32_t LExtArray::FindPrefix(const void* bytes, uint32_t length)
{
    // The lock makes the array refuse insertions and removals while the comparator runs.
    LArrayLocker lock(*this);
    return FindPrefixReadOnly(bytes, length);
}

int32_t LExtArray::FindPrefixReadOnly(const void* bytes, uint32_t length) const
{
    // The bisection takes the order for granted and does not look at mIsSorted, so the items must
    // already be sorted by this comparator. When several items match, the result is whichever is
    // probed first, not the lowest index.
    const LComparator& comparator = GetComparator();
    int32_t lo = 1;
    int32_t hi = GetCount();
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const uint32_t itemSize = ItemSizeAt(mid);
        int order;
        if (itemSize < length) {
            // Reading length bytes would run into the next item or off the block.
            order = comparator.Compare(ItemPtr(mid), bytes, itemSize, itemSize);
            // An item that runs out before the searched bytes sorts ahead of them. With items "ab"
            // and "abcd", a search for "abc" probes "ab", moves right and returns 2.
            if (order == 0)
                order = -1;
        } else {
            order = comparator.Compare(ItemPtr(mid), bytes, length, length);
        }
        if (order == 0)
            return mid;
        if (order < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return 0;
}

int32_t LExtArray::FindString(const char* string, int32_t length)
{
    if (!string)
        return 0;
    const size_t size = length < 1 ? std::strlen(string) : static_cast<size_t>(length);
    return FindPrefix(string, static_cast<uint32_t>(size));
}

int32_t LExtArray::FindKey(const char* key, int32_t length)
{
    if (!key)
        return 0;
    const size_t size = length < 1 ? std::strlen(key) : static_cast<size_t>(length);
    const void* tab = std::memchr(key, '\t', size);
    // The tab is part of the compared bytes, so a key cannot match a longer word: "word\tx"
    // compares five bytes.
    const size_t compared = tab ? static_cast<const char*>(tab) - key + 1 : size;
    return FindPrefix(key, static_cast<uint32_t>(compared));
}

int32_t LExtArray::AddUniqueString(const QString& string)
{
    const auto size = static_cast<uint32_t>(string.size() * 2);
    // Equality is the comparator's: under U16Comparator, a string that is the beginning of a
    // stored item counts as stored and is not added.
    if (FindIndex(string.utf16(), size) != 0)
        return 0;
    return AddItem(string.utf16(), size);
}

int32_t LExtArray::AddTemplate(
    const char16_t* item, const char16_t* templ, uint32_t size, bool verbose)
{
    // Four bytes are the first two UTF-16 units. The tests run from loose to strict: no item with
    // this beginning adds the template, and only when the beginning is known are the full template
    // and then the item looked up.
    if (FindIndex(templ, std::min<uint32_t>(4, size)) == 0) {
        if (verbose)
            qCInfo(lcKeyedStrings, "add new template %s", qUtf8Printable(textOfUnits(item, size)));
        return AddItem(templ, size);
    }
    if (FindIndex(templ, size) != 0) {
        if (verbose)
            qCInfo(lcKeyedStrings, "has Template %s", qUtf8Printable(textOfUnits(templ, size)));
        return 0;
    }
    if (FindIndex(item, size) != 0) {
        if (verbose)
            qCInfo(lcKeyedStrings, "has item %s", qUtf8Printable(textOfUnits(templ, size)));
        return 0;
    }
    if (verbose) {
        qCInfo(lcKeyedStrings, "has template but has no item.  add item %s",
            qUtf8Printable(textOfUnits(item, size)));
    }
    return AddItem(item, size);
}

void LExtArray::IncrementCount(int32_t index)
{
    if (!ValidIndex(index) || ItemSizeAt(index) == 0)
        return;
    // The counter is changed in place, without sorting again; this keeps the order only while the
    // comparator's answers do not depend on that byte.
    uint8_t& counter = ItemPtr(index)[ItemSizeAt(index) - 1];
    // Stopping at 255 keeps a frequent item from wrapping round to 0.
    if (counter != kMaxCount)
        ++counter;
}

int32_t LExtArray::AddOrCount(const void* item, uint32_t size)
{
    if (size == 0)
        return 0;
    // The search leaves out the new item's counter byte. With a comparator that stops at the
    // shorter size, the stored item's counter takes no part either.
    if (const int32_t found = FindIndex(item, size - 1)) {
        IncrementCount(found);
        return 0;
    }
    return AddItem(item, size);
}

bool LExtArray::HoldsLineNear(int32_t found, const std::string& line, const std::string& key)
{
    // Items equal to the key over its length are neighbours of the one the search hit.
    const LComparator& comparator = GetComparator();
    const auto sameKey = [&](int32_t i) {
        return comparator.Compare(ItemPtr(i), key.data(), ItemSizeAt(i), key.size()) == 0;
    };
    // The whole line is compared byte by byte, so lines that differ only in letter case are
    // different lines even under StrComparator.
    const auto sameLine = [&](int32_t i) {
        return ItemSizeAt(i) == line.size()
            && std::memcmp(ItemPtr(i), line.data(), line.size()) == 0;
    };
    // The search may hit anywhere in a run of equal keys, so the run is walked both ways from
    // there, at a cost that grows with its length.
    for (int32_t i = found; i >= 1 && sameKey(i); --i) {
        if (sameLine(i))
            return true;
    }
    for (int32_t i = found + 1; i <= GetCount() && sameKey(i); ++i) {
        if (sameLine(i))
            return true;
    }
    return false;
}

int32_t LExtArray::SetKeyValue(const char* key, const char* value, int32_t keyLength)
{
    key = key ? key : "";
    value = value ? value : "";
    std::string line = key;
    line += '\t';
    line += value;
    // A key shorter than the compared length reads as followed by NULs, as a C string would.
    const int32_t compared = std::max(keyLength >= 1 ? keyLength : mKeyLength, 0);
    // Cut to the compared length, then padded to it: "ab" over 4 bytes becomes "ab" and two NULs.
    std::string keyBytes(key, std::min<size_t>(std::strlen(key), compared));
    keyBytes.resize(compared, '\0');

    const int32_t found = FindIndex(keyBytes.data(), static_cast<uint32_t>(keyBytes.size()));
    if (found == 0) {
        AddItem(line.data(), static_cast<uint32_t>(line.size()));
        return 0;
    }
    // The same key and value stored twice would be written twice by WriteMergedFile.
    if (!HoldsLineNear(found, line, keyBytes))
        AddItem(line.data(), static_cast<uint32_t>(line.size()));
    // The index is the one found before the line was inserted.
    return found;
}

int32_t LExtArray::WriteMergedFile(const char* path)
{
    if (!path)
        return 0;
    ReplacementFile target(path);
    if (!target.IsValid())
        return 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(target.TemporaryPath().c_str(), "w"));
    if (!file)
        return 0;

    // A negative key length counts as 0, which gives every item the same empty key and so a single
    // line.
    const uint32_t keyLength = static_cast<uint32_t>(std::max(mKeyLength, 0));
    bool written = true;
    // A short write is only remembered here; the loop runs on, and the result is checked once the
    // file is closed.
    const auto put = [&](const void* bytes, size_t size) {
        if (size > 0 && std::fwrite(bytes, 1, size, file.get()) != size)
            written = false;
    };
    // Reset so that a second call does not add to the first one's count.
    mMergedCount = 0;
    int32_t lines = 0;
    std::string previousKey;
    for (int32_t i = 1; i <= GetCount(); ++i) {
        const uint32_t size = ItemSizeAt(i);
        if (size == 0)
            continue;
        const auto* item = reinterpret_cast<const char*>(ItemPtr(i));
        // The first item always opens a line, whatever its key bytes are.
        const std::string_view key(item, std::min(size, keyLength));
        // Only the previous key is compared, so equal keys must be neighbours. The bytes must
        // match exactly: under a comparator that ignores case, "AB" and "ab" still open separate
        // lines.
        if (lines == 0 || key != previousKey) {
            previousKey = key;
            put("\n", 1);
            put(item, size);
            ++lines;
        } else {
            ++mMergedCount;
            put("; ", 2);
            // Skips the key and the one separator byte; an item with nothing after them adds just
            // "; ".
            if (size > keyLength + 1)
                put(item + keyLength + 1, size - keyLength - 1);
        }
    }
    mUniqueCount = lines - mMergedCount;
    // Closing flushes the buffered bytes, so its failure means the file is incomplete. release()
    // keeps the deleter from closing the file a second time.
    if (std::fclose(file.release()) != 0)
        written = false;
    // Commit comes after the close, when all bytes have been handed over, and is not reached after
    // a failed write.
    if (!written || !target.Commit())
        return 0;
    return GetCount();
}

LDictionary::LDictionary()
    : LExtArray(std::make_unique<U16Comparator>())
{
}

LDictionary::~LDictionary() = default;

void LDictionary::MarkSortedWithoutSorting()
{
    // The flags are set directly because SetKeepSorted would sort an array not yet marked sorted.
    mIsSorted = true;
    mKeepSorted = true;
}

JETranslationDict::JETranslationDict() = default;

JETranslationDict::~JETranslationDict() = default;
