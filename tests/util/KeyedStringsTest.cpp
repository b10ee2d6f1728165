/*
 * Checks the sorted byte-string lists and the comparators that order them. Small helpers build a
 * list from strings and read it back as strings, so most tests are tables of inputs and expected
 * items. Positions start at 1, and 0 means not found. The comparator decides both the order and
 * what counts as equal, and it looks only at the shorter of two sizes, which is why a prefix can
 * match a longer item. Later tests cover counting, key and value lines, merged files and adopting
 * an order that is already sorted.
 */
#include "util/containers/KeyedStrings.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <QtGlobal>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace {

using yomira::test::readFile;
using yomira::test::TempDir;

enum class Order { Before, Same, After };

Order orderOf(int comparison)
{
    // Only the sign of a comparison is defined, so the tables hold an order and not a number.
    return comparison < 0 ? Order::Before : comparison == 0 ? Order::Same : Order::After;
}

std::unique_ptr<LComparator> makeComparator(const std::string& kind)
{
    if (kind == "str")
        return std::make_unique<StrComparator>();
    if (kind == "u16")
        return std::make_unique<U16Comparator>();
    if (kind == "partial")
        return std::make_unique<PartialComparator>();
    return nullptr; // the shared bytewise comparator
}

// Builds the text from the stored size, not up to a NUL, so items that contain zero bytes or
// UTF-16 units come back complete. Index 0 must be caught first, because it names no item.
std::string itemText(const LArray& array, int32_t index)
{
    if (index == 0)
        return "(none)";
    return std::string(
        reinterpret_cast<const char*>(array.ItemPtr(index)), array.GetItemSize(index));
}

std::vector<std::string> itemTexts(const LArray& array)
{
    std::vector<std::string> texts;
    for (int32_t i = 1; i <= array.GetCount(); ++i)
        texts.push_back(itemText(array, i));
    return texts;
}

// The list places items by its comparator as they are added, so the tables may give them in any
// order; "abcd\tx" followed by "ab" is stored the other way round.
std::unique_ptr<LExtArray> listOf(
    const std::string& comparator, const std::vector<std::string>& items)
{
    auto list = std::make_unique<LExtArray>(makeComparator(comparator));
    for (const auto& item : items)
        list->AddItem(item.data(), static_cast<uint32_t>(item.size()));
    return list;
}

// Gives the units as raw bytes in host order, two for each unit and without a NUL, which is how
// the dictionary lists hold their text.
std::string bytesOfUnits(std::u16string_view units)
{
    return std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2);
}

struct CompareCase {
    const char* comparator;
    std::string a;
    std::string b;
    Order expected;
};

TEST(KeyedStringComparators, CompareOnlyOverTheShorterSize)
{
    // The "A" and U+FF01 rows tell units from bytes: on a little-endian host their bytes are 41 00
    // and 01 FF, so a bytewise comparison would put "A" after, while 0x0041 is below 0xFF01 as
    // units.
    const std::vector<CompareCase> cases = {
        { "str", "ABC", "abcd", Order::Same },
        { "str", "abd", "ABC", Order::After },
        { "str", "[", "A", Order::Before }, // 'A' is lowered before comparing: 0x5B < 0x61
        { "str", std::string("ab\0x", 4), std::string("ab\0y", 4), Order::Same }, // stops at NUL
        { "str", "\xC1", "\xE1", Order::Before }, // bytes above ASCII are never folded
        { "str", "", "anything", Order::Same },
        { "u16", bytesOfUnits(u"A"), bytesOfUnits(u"\xFF01"), Order::Before }, // unsigned units
        { "u16", bytesOfUnits(u"ab"), bytesOfUnits(u"abc"), Order::Same },
        { "u16", bytesOfUnits(u"ab") + "c", bytesOfUnits(u"ab") + "d", Order::Same }, // odd byte
        { "u16", bytesOfUnits(u"\x3042"), bytesOfUnits(u"\x3041"), Order::After },
        { "partial", bytesOfUnits(u"A"), bytesOfUnits(u"\xFF01"), Order::Before },
        { "partial", bytesOfUnits(u"abc"), bytesOfUnits(u"ab"), Order::Same },
    };
    for (const auto& row : cases) {
        const auto comparator = makeComparator(row.comparator);
        // Sizes are in bytes for the 16-bit comparators too, so "ab" against "abc" is 4 against 6,
        // and only the first 4 bytes are compared.
        const int result = comparator->Compare(row.a.data(), row.b.data(),
            static_cast<uint32_t>(row.a.size()), static_cast<uint32_t>(row.b.size()));
        EXPECT_EQ(orderOf(result), row.expected)
            << row.comparator << " " << row.a << " / " << row.b;
        const std::unique_ptr<LComparator> clone = comparator->Clone();
        ASSERT_NE(clone, nullptr);
        const LComparator& cloned = *clone;
        const LComparator& original = *comparator;
        // typeid on a reference to a polymorphic object gives the type it really has, so this
        // fails if Clone returns some other comparator that merely shares the base class.
        EXPECT_EQ(typeid(cloned), typeid(original));
    }
}

struct FindCase {
    const char* name;
    const char* comparator;
    std::vector<std::string> items;
    std::string query;
    // A value below 1 stands for the whole query.
    int32_t length;
    std::string expected; // the item found, or "(none)"
};

TEST(LExtArray, FindStringComparesTheQueryLengthOfEachItem)
{
    // A match needs an item at least as long as the query, although the comparator alone would
    // call "ab" and "abc" equal. In the explicit length row only "WORD" of "WORDS" is compared, so
    // it finds "word\tmeaning".
    const std::vector<FindCase> cases = {
        { "prefix ignoring case", "str", { "ABCD", "abd", "xyz" }, "abc", 0, "ABCD" },
        { "bytewise: case counts", "", { "ABCD", "abcd" }, "abc", 0, "abcd" },
        { "bytewise: no item with those bytes", "", { "ABCD" }, "abc", 0, "(none)" },
        { "shorter items sort before the query", "", { "a", "ab", "abc", "abd" }, "abc", 0, "abc" },
        { "a shorter item never matches", "str", { "ab" }, "abc", 0, "(none)" },
        { "explicit length", "str", { "word\tmeaning" }, "WORDS", 4, "word\tmeaning" },
        { "empty array", "str", {}, "abc", 0, "(none)" },
    };
    for (const auto& row : cases) {
        auto list = listOf(row.comparator, row.items);
        const int32_t found = list->FindString(row.query.c_str(), row.length);
        EXPECT_EQ(itemText(*list, found), row.expected) << row.name;
        // FindPrefixReadOnly is given the real length, so the default that FindString applies for
        // 0 is worked out here. Both searches must land on the same item.
        const auto length = static_cast<uint32_t>(row.length < 1 ? row.query.size() : row.length);
        EXPECT_EQ(list->FindPrefixReadOnly(row.query.data(), length), found) << row.name;
    }
}

TEST(LExtArray, FindStringLeavesTheFoundIndexAlone)
{
    auto list = listOf("str", { "alpha", "beta", "gamma", "delta" });
    // This search sets the found index that the two lookups below must not disturb, even though
    // they succeed at other items.
    list->FindIndex("zzz", 3);
    const int32_t foundBefore = list->GetFoundIndex();
    EXPECT_NE(list->FindString("gam", 0), 0);
    EXPECT_NE(list->FindKey("be", 0), 0);
    EXPECT_EQ(list->GetFoundIndex(), foundBefore);
}

TEST(LExtArray, FindKeyComparesThroughTheFirstTab)
{
    // The tab is part of the compared key: "word\tother text" is cut to "word\t", which matches
    // "word\tmeaning" but not "words\tmeaning". Without the tab, "word" would fit all three items
    // as a prefix.
    auto list = listOf("str", { "word\tmeaning", "words\tmeaning", "wordy\tx" });
    const std::vector<FindCase> cases = {
        { "key with tab", "", {}, "word\tother text", 0, "word\tmeaning" },
        { "other key with tab", "", {}, "WORDS\t", 0, "words\tmeaning" },
        { "no such key", "", {}, "wore\tx", 0, "(none)" },
        // The tab lies beyond the given length, so the compared key is "words".
        { "tab beyond the length", "", {}, "words\t", 5, "words\tmeaning" },
    };
    for (const auto& row : cases)
        EXPECT_EQ(itemText(*list, list->FindKey(row.query.c_str(), row.length)), row.expected)
            << row.name;
}

TEST(LExtArray, AddUniqueStringStoresEachStringOnce)
{
    LDictionary dictionary;
    // The result is 1 when the string was added and 0 when it counts as stored already.
    EXPECT_EQ(dictionary.AddUniqueString(QStringLiteral(u"かな")), 1);
    EXPECT_EQ(dictionary.AddUniqueString(QStringLiteral(u"かな")), 0);
    // With a comparator over the shorter size, a prefix of a stored string counts as stored.
    EXPECT_EQ(dictionary.AddUniqueString(QStringLiteral(u"か")), 0);
    EXPECT_EQ(dictionary.AddUniqueString(QStringLiteral(u"あい")), 1);
    ASSERT_EQ(dictionary.GetCount(), 2);
    // The string added last comes first, as its first unit U+3042 is below U+304B, so the older
    // one has moved to place 2.
    EXPECT_EQ(itemText(dictionary, 2), bytesOfUnits(u"かな"));
}

// Collects Qt log messages while it lives and puts the previous handler back afterwards. The
// handler is a plain function without an object, so it reaches the messages through a static
// pointer; two captures alive at once would therefore share that pointer, and only one may exist
// at a time.
class MessageCapture {
public:
    MessageCapture()
        : mPrevious(qInstallMessageHandler(&record))
    {
        sMessages = &mMessages;
    }
    ~MessageCapture()
    {
        // The old handler goes back before the pointer is cleared, so later messages no longer
        // come to record.
        qInstallMessageHandler(mPrevious);
        sMessages = nullptr;
    }
    // Hands over the messages so far and leaves an empty list, so each step of a test sees only
    // its own.
    std::vector<std::string> Take() { return std::exchange(mMessages, {}); }

private:
    static void record(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        // A message can arrive after the handler is installed but before the constructor sets the
        // pointer; it is dropped.
        if (sMessages)
            sMessages->push_back(message.toStdString());
    }
    static inline std::vector<std::string>* sMessages = nullptr;
    std::vector<std::string> mMessages;
    QtMessageHandler mPrevious = nullptr;
};

TEST(LExtArray, AddTemplateAddsTemplatesThenMissingItems)
{
    struct Step {
        std::u16string item;
        std::u16string templ;
        int32_t expected;
        std::string message;
    };
    // The steps build on one another. The first stores only the template "ab__", the second finds
    // it and adds nothing, and the third finds a template that fits but no item, so it stores
    // "abcd". The nonzero results match the places in the final list: "ab__" 1, "abcd" 2, "xy--"
    // 3.
    const std::vector<Step> steps = {
        { u"abcd", u"ab__", 1, "add new template abcd" },
        { u"abcd", u"ab__", 0, "has Template ab__" },
        { u"abcd", u"abzz", 2, "has template but has no item.  add item abcd" },
        { u"abcd", u"abzz", 0, "has item abzz" },
        { u"xyzw", u"xy--", 3, "add new template xyzw" },
    };
    LDictionary dictionary;
    MessageCapture capture;
    for (const auto& step : steps) {
        // The one size, in bytes, covers both texts, so item and template must have the same
        // length: four units give 8.
        const int32_t added = dictionary.AddTemplate(
            step.item.data(), step.templ.data(), static_cast<uint32_t>(step.item.size() * 2), true);
        EXPECT_EQ(added, step.expected) << step.message;
        EXPECT_EQ(capture.Take(), std::vector<std::string> { step.message });
    }
    EXPECT_EQ(itemTexts(dictionary),
        (std::vector<std::string> {
            bytesOfUnits(u"ab__"), bytesOfUnits(u"abcd"), bytesOfUnits(u"xy--") }));

    // With false as the last argument the call logs nothing.
    dictionary.AddTemplate(u"qrst", u"qr__", 8, false);
    EXPECT_TRUE(capture.Take().empty());
}

TEST(LExtArray, CounterBytesCountUpAndStopAt255)
{
    LExtArray list(std::make_unique<StrComparator>());
    EXPECT_EQ(list.AddOrCount("cat\x01", 4), 1);
    // The last byte of an item is its counter and takes no part in the match. A repeat adds one to
    // the stored counter whatever counter it brings: 1 becomes 2 here, and "CAT\x07" makes it 3,
    // not 9. The stored spelling stays "cat".
    EXPECT_EQ(list.AddOrCount("cat\x01", 4), 0);
    EXPECT_EQ(list.AddOrCount("CAT\x07", 4), 0); // the comparator decides what is the same
    EXPECT_EQ(list.AddOrCount("dog\xFE", 4), 2);
    EXPECT_EQ(itemTexts(list), (std::vector<std::string> { "cat\x03", "dog\xFE" }));

    list.IncrementCount(2);
    // The first call took 254 to 255; this one must leave it there, since wrapping to 0 would lose
    // the count.
    list.IncrementCount(2);
    EXPECT_EQ(itemText(list, 2), "dog\xFF");
    // Places 0 and 3 lie outside the two items and are ignored, and an empty item has no counter
    // byte, so it is not added.
    list.IncrementCount(0);
    list.IncrementCount(3);
    EXPECT_EQ(list.AddOrCount("", 0), 0);
    EXPECT_EQ(itemTexts(list), (std::vector<std::string> { "cat\x03", "dog\xFF" }));
}

TEST(LExtArray, SetKeyValueKeepsOneLinePerKeyAndValue)
{
    LExtArray list(std::make_unique<StrComparator>());
    list.SetKeyLength(2);
    // A last argument of 0 means the key length set on the list. The result is 0 for a new key and
    // nonzero when the key is already there, whether or not a line is added.
    EXPECT_EQ(list.SetKeyValue("ab", "x", 0), 0);
    EXPECT_EQ(list.SetKeyValue("ab", "y", 0), 1); // another value: a further line
    EXPECT_EQ(list.SetKeyValue("cd", "z", 0), 0);
    EXPECT_NE(list.SetKeyValue("ab", "x", 0), 0);
    EXPECT_NE(list.SetKeyValue("ab", "y", 0), 0); // stored, even when the search hits "ab\tx"
    EXPECT_EQ(itemTexts(list), (std::vector<std::string> { "ab\tx", "ab\ty", "cd\tz" }));

    // An explicit key length overrides the list's; a shorter key reads as NUL-padded.
    EXPECT_EQ(list.SetKeyValue("abc", "w", 3), 0);
    // Two key bytes are taken from "a": the letter and its NUL. That key differs from "ab", so a
    // new line is stored.
    EXPECT_EQ(list.SetKeyValue("a", "v", 2), 0);
    EXPECT_EQ(list.GetCount(), 5);
}

TEST(LExtArray, WriteMergedFileJoinsTheValuesOfEqualKeys)
{
    struct MergeCase {
        const char* name;
        int32_t keyLength;
        std::vector<std::string> items;
        std::string expected;
        // Counts the items whose value was joined to a line already open.
        int32_t merged;
        // Lines opened less items merged, so it can go below zero: three values under one key open
        // 1 line and merge 2, which gives -1.
        int32_t unique;
    };
    // A new key writes a newline and the whole item; an equal key writes "; " and what follows the
    // key and one separator byte. With key length 0 all keys are equal, so "cd" loses only its
    // first byte and adds "; d".
    const std::vector<MergeCase> cases = {
        { "equal keys", 2, { "ab\tx", "ab\ty", "cd\tz" }, "\nab\tx; y\ncd\tz", 1, 1 },
        { "three values", 2, { "ab\tx", "ab\ty", "ab\tz" }, "\nab\tx; y; z", 2, -1 },
        { "item shorter than the key", 4, { "abcd\tx", "ab" }, "\nab\nabcd\tx", 0, 2 },
        { "item that is only the key", 2, { "ab\tx", "ab" }, "\nab; x", 1, 0 },
        { "no key length: the first item opens a line", 0, { "ab", "cd" }, "\nab; d", 1, 0 },
        { "empty items are skipped", 2, { "", "ab\tx" }, "\nab\tx", 0, 1 },
        { "no items", 2, {}, "", 0, 0 },
    };
    TempDir dir;
    for (const auto& row : cases) {
        auto list = listOf("str", row.items);
        list->SetKeyLength(row.keyLength);
        const auto path = dir.file("merged.list");
        // The result counts the items in the list, including empty ones that write nothing. Each
        // row reuses the same path, so a write must also replace the previous row's file.
        EXPECT_EQ(list->WriteMergedFile(path.c_str()), static_cast<int32_t>(row.items.size()))
            << row.name;
        EXPECT_EQ(readFile(path), row.expected) << row.name;
        EXPECT_EQ(list->GetMergedCount(), row.merged) << row.name;
        EXPECT_EQ(list->GetUniqueCount(), row.unique) << row.name;
    }
}

TEST(LExtArray, WriteMergedFileReplacesTheListWhole)
{
    TempDir dir;
    const auto path = dir.file("edict-kanji1.list");
    yomira::test::writeFile(path, "old contents that are longer than the new ones");
    // Permissions unlike the usual defaults, so that a replaced file which took new ones would
    // show.
    std::filesystem::permissions(path,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
            | std::filesystem::perms::group_read);

    auto list = listOf("str", { "ab\tx" });
    list->SetKeyLength(2);
    EXPECT_EQ(list->WriteMergedFile(path.c_str()), 1);
    EXPECT_EQ(readFile(path), "\nab\tx");
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
            | std::filesystem::perms::group_read);
    // The list is the only entry, so no helper file remains beside it after the write.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    // A folder that does not exist and a null path both give 0, and the count below shows that
    // neither leaves anything behind.
    EXPECT_EQ(list->WriteMergedFile(dir.file("missing/edict-kanji1.list").c_str()), 0);
    EXPECT_EQ(list->WriteMergedFile(nullptr), 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(LDictionary, OrdersByUTF16UnitsAndCanAdoptALoadedOrder)
{
    LDictionary dictionary;
    EXPECT_EQ(dictionary.GetMaxKeyLength(), 0);
    for (const auto* text : { u"\xFF21", u"z", u"\x3042" })
        dictionary.AddUniqueString(QString::fromUtf16(text));
    // The order goes by unit value: 0x007A, 0x3042, 0xFF21. Bytes on a little-endian host would
    // put U+3042 first, as 0x42 is below 0x7A.
    EXPECT_EQ(itemTexts(dictionary),
        (std::vector<std::string> {
            bytesOfUnits(u"z"), bytesOfUnits(u"\x3042"), bytesOfUnits(u"\xFF21") }));

    // A loader appends lines already in order, then adopts that order without sorting.
    LDictionary loaded;
    // With sorting off, items stay in the order they are added, and the list reports itself
    // unsorted until told otherwise.
    loaded.SetKeepSorted(false);
    for (const auto* text : { u"a", u"b", u"c" })
        loaded.AddItem(text, 2);
    EXPECT_FALSE(loaded.IsSorted());
    // The caller vouches for the order here, as nothing is sorted. It holds because "a", "b", "c"
    // were added in rising order; FindIndex and later sorted inserts depend on that.
    loaded.MarkSortedWithoutSorting();
    loaded.SetMaxKeyLength(20);
    EXPECT_TRUE(loaded.IsSorted());
    EXPECT_EQ(loaded.FindIndex(u"c", 2), 3);
    EXPECT_EQ(loaded.AddItem(u"bb", 4), 2); // after "a", before the equal prefix "b"
    // The longest key length stays at the value the loader set; adding an item does not recompute
    // it.
    EXPECT_EQ(loaded.GetMaxKeyLength(), 20);
}

TEST(JETranslationDict, IsLoadedOnceItHoldsAnItem)
{
    JETranslationDict memory;
    EXPECT_FALSE(memory.IsLoaded());
    EXPECT_TRUE(memory.GetPath().empty());
    memory.SetPath("/home/user/translations.txt");
    // The item is added by hand and no load is called, so being loaded depends on holding an item,
    // not on having read the path.
    memory.AddUniqueString(QStringLiteral(u"猫 cat\tねこ"));
    EXPECT_TRUE(memory.IsLoaded());
    EXPECT_EQ(memory.GetPath(), "/home/user/translations.txt");
}

} // namespace
