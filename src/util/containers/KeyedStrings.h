#pragma once

// Keep-sorted arrays of byte or UTF-16 strings: the engine's word lists, sub-lists and
// translation tables. On top of LVariableArray they add prefix and key searches, unique and
// counted insertion, and a writer that joins the values of lines with equal keys.
//
// The three comparators here compare only over the shorter of the two sizes, so an item and
// its prefix compare equal; the prefix and key searches rely on that.
//
//     LExtArray list(std::make_unique<StrComparator>());
//     list.AddItem("ABCD", 4);
//     list.FindString("abc", 0);     // -> 1: the item begins with "abc", case ignored

#include <cstdint>
#include <memory>
#include <string>

#include <QString>

#include "util/containers/LVariableArray.h"

// Case-insensitive bytes over min(size1, size2), ASCII letters folded only, stopping at a NUL
// as strncasecmp does: "ABC" and "abcd" compare 0, "abd" sorts after "abc".
class StrComparator : public LComparator {
public:
    int Compare(
        const void* item1, const void* item2, uint32_t size1, uint32_t size2) const override;
    std::unique_ptr<LComparator> Clone() const override;
};

// UTF-16 units in host order over min(size1, size2) / 2 units: the first differing pair gives
// unit1 - unit2 as unsigned values (u"\xFF01" sorts after u"A"); 0 when they all agree.
class U16Comparator : public LComparator {
public:
    int Compare(
        const void* item1, const void* item2, uint32_t size1, uint32_t size2) const override;
    std::unique_ptr<LComparator> Clone() const override;
};

// The same rule as U16Comparator; the default order of ExtSorter's buckets.
class PartialComparator : public LComparator {
public:
    int Compare(
        const void* item1, const void* item2, uint32_t size1, uint32_t size2) const override;
    std::unique_ptr<LComparator> Clone() const override;
};

// A variable-size array that is always keep-sorted. Sizes are in bytes; string arguments with
// a length below 1 are NUL-terminated.
class LExtArray : public LVariableArray {
public:
    // A given comparator is owned; without one the shared bytewise LComparator is used.
    explicit LExtArray(std::unique_ptr<LComparator> comparator = nullptr);
    ~LExtArray() override;

    // Index of an item whose first length bytes compare equal to the string, 0 when none;
    // with a prefix comparator, an item that begins with the string. An item shorter than
    // length never matches and sorts before the string when it agrees as far as it goes.
    // GetFoundIndex is left as it was.
    virtual int32_t FindString(const char* string, int32_t length);
    // FindString over the key up to and including its first tab, or over length bytes when
    // the tab is not among them: "word\tx" finds "word\tmeaning", not "words\tmeaning".
    virtual int32_t FindKey(const char* key, int32_t length);
    // FindString over length bytes, writing nothing to the array (no lock count): the lookup
    // for a list that several threads read at once while none of them changes it.
    int32_t FindPrefixReadOnly(const void* bytes, uint32_t length) const;
    // Adds the string's UTF-16 units unless an equal item is stored: its index, else 0.
    virtual int32_t AddUniqueString(const QString& string);
    // item and templ are UTF-16 strings of size bytes each. Adds the template when no item
    // shares its first two units, else the item when neither is stored: the new index, or 0
    // when nothing was added. verbose logs which case applied.
    virtual int32_t AddTemplate(
        const char16_t* item, const char16_t* templ, uint32_t size, bool verbose);
    // The last byte of item index counts up to 255 and stays there; bad indexes are ignored.
    virtual void IncrementCount(int32_t index);
    // item ends with a counter byte. When an item equal to it without that byte is stored,
    // that item's counter goes up and the result is 0; otherwise item is added: its index.
    // An item of size 0 has no counter and is refused (0).
    virtual int32_t AddOrCount(const void* item, uint32_t size);

    // Stores the line "key\tvalue". It looks for an item equal to the key over keyLength bytes
    // (below 1: GetKeyLength()); when none, the line is added and the result is 0. Otherwise
    // the line is added unless an item with that key already is the same line, and the found
    // index is returned. WriteMergedFile later joins the values of one key.
    int32_t SetKeyValue(const char* key, const char* value, int32_t keyLength);

    // Writes the items in order, one line per distinct key (the first GetKeyLength() bytes):
    // a line feed before each line, and the values of later items with the same key appended
    // as "; " and the bytes after the key and its separator. Items ab\tx, ab\ty, cd\tz with key
    // length 2 give "\nab\tx; y\ncd\tz". Replaces the file only once it is fully written.
    // Returns the item count, 0 when the file cannot be written.
    int32_t WriteMergedFile(const char* path);

    // After WriteMergedFile: lines written minus items merged, and items merged.
    int32_t GetUniqueCount() const { return mUniqueCount; }
    int32_t GetMergedCount() const { return mMergedCount; }
    // Bytes of key at the start of each item, set by the owner.
    int32_t GetKeyLength() const { return mKeyLength; }
    void SetKeyLength(int32_t keyLength) { mKeyLength = keyLength; }

private:
    int32_t FindPrefix(const void* bytes, uint32_t length);
    bool HoldsLineNear(int32_t found, const std::string& line, const std::string& key);

    int32_t mUniqueCount = 0;
    int32_t mMergedCount = 0;
    int32_t mKeyLength = 0;
};

// An LExtArray of UTF-16 strings in U16Comparator order (a comparator it owns).
class LDictionary : public LExtArray {
public:
    LDictionary();
    ~LDictionary() override;

    // The longest piece, in UTF-16 units, that reading lookups try; 0 in a new dictionary.
    int32_t GetMaxKeyLength() const { return mMaxKeyLength; }
    void SetMaxKeyLength(int32_t units) { mMaxKeyLength = units; }

    // Marks the items sorted and the array keep-sorted without sorting, for loaders that
    // add a file already in comparator order. Items out of order are then missed by searches.
    void MarkSortedWithoutSorting();

private:
    int32_t mMaxKeyLength = 0;
};

// The translation table of the text translator: an LDictionary that remembers the file it was
// loaded from.
class JETranslationDict : public LDictionary {
public:
    JETranslationDict();
    ~JETranslationDict() override;

    const std::string& GetPath() const { return mPath; }
    void SetPath(std::string path) { mPath = std::move(path); }
    // Loaded means holding at least one item.
    bool IsLoaded() const { return GetCount() > 0; }

private:
    std::string mPath; // empty until loaded from a file
};
