/*
 * Checks preferences that tie a key to a caller's variable: the typed Add calls register the
 * pairs, SaveItems writes the variables to the defaults and LoadItems fills them from there. Both
 * return how many items they handled, which is how the tests tell a skipped item from a stored
 * one. Each test first creates its LogTestEnvironment and then reads or plants values through the
 * defaults functions, behind the back of CPrefs.
 */
#include "engine/prefs/Prefs.h"

#include "util/LogTestEnvironment.h"
#include "util/process/Defaults.h"

#include <cstring>
#include <span>
#include <string>

#include <QSettings>

#include <gtest/gtest.h>

// A variable registered with a type or size of another would be written past by the loaders:
// only the typed calls register.
template <typename Prefs>
concept RegistersUntypedVariables = requires(Prefs prefs, void* value)
{
    // Access is checked as part of the constraint, so this is false when Add cannot be called from
    // outside the class, instead of stopping the build.
    prefs.Add("k", PrefType::Long, value, int64_t { 8 });
};
static_assert(!RegistersUntypedVariables<CPrefs>);

TEST(CPrefs, NumbersStringsAndBlocksRoundTrip)
{
    LogTestEnvironment environment(false);
    int8_t tiny = -5;
    int16_t mode = 5;
    int32_t count = 123456;
    float ratio = 0.25f;
    double precise = 3.0625;
    // Does not fit 32 bits, so a long cut short on the way would show.
    long big = 5000000000L;
    std::string word = "日本語の辞書";
    unsigned char block[4] = { 1, 2, 3, 4 };
    {
        // This object is gone before the second one loads, so the values can come only from what
        // was stored.
        CPrefs prefs;
        prefs.AddSInt8("t:tiny", &tiny);
        prefs.AddSInt16("search:showCompound", &mode);
        prefs.AddSInt32("t:count", &count);
        prefs.AddFloat32("t:ratio", &ratio);
        prefs.AddFloat64("t:precise", &precise);
        prefs.AddLong("t:big", &big);
        prefs.AddString("t:word", &word);
        prefs.AddData("t:block", std::as_writable_bytes(std::span(block)));
        EXPECT_EQ(prefs.SaveItems(), 8);
    }

    // The second set starts at zero or empty, and no expected value is, so a variable that was not
    // loaded fails.
    int8_t tiny2 = 0;
    int16_t mode2 = 0;
    int32_t count2 = 0;
    float ratio2 = 0;
    double precise2 = 0;
    long big2 = 0;
    std::string word2;
    unsigned char block2[4] = {};
    CPrefs prefs;
    prefs.AddSInt8("t:tiny", &tiny2);
    prefs.AddSInt16("search:showCompound", &mode2);
    prefs.AddSInt32("t:count", &count2);
    prefs.AddFloat32("t:ratio", &ratio2);
    prefs.AddFloat64("t:precise", &precise2);
    prefs.AddLong("t:big", &big2);
    prefs.AddString("t:word", &word2);
    prefs.AddData("t:block", std::as_writable_bytes(std::span(block2)));
    EXPECT_EQ(prefs.LoadItems(), 8);
    EXPECT_EQ(tiny2, -5);
    EXPECT_EQ(mode2, 5);
    EXPECT_EQ(count2, 123456);
    // 0.25 and 3.0625 are exact in binary, so they can be compared without a tolerance.
    EXPECT_EQ(ratio2, 0.25f);
    EXPECT_EQ(precise2, 3.0625);
    EXPECT_EQ(big2, 5000000000L);
    EXPECT_EQ(word2, "日本語の辞書");
    EXPECT_EQ(std::memcmp(block2, block, sizeof block), 0);
    EXPECT_EQ(defaultsIntegerForKey("search:showCompound"), 5); // the defaults' file
    const QSettings file(
        QString::fromStdString(
            (environment.folder() / "config" / "com.yomirax" / "Yomira.ini").string()),
        QSettings::IniFormat);
    // Names the ini file by its path, which pins where the values are kept and under which key.
    EXPECT_EQ(file.value("t:count").toInt(), 123456);
}

TEST(CPrefs, LongKeysAreCutTo63Bytes)
{
    LogTestEnvironment environment(false);
    // Cut to 63 bytes this is "k:" and 61 of the 68 x's.
    const std::string key = "k:" + std::string(68, 'x'); // 70 characters
    int32_t value = 42;
    CPrefs prefs;
    prefs.AddSInt32(key.c_str(), &value);
    PrefItem item;
    // Items are numbered from 1, in the order they were added.
    ASSERT_TRUE(prefs.GetPrefItem(1, item));
    EXPECT_EQ(std::string(item.key), key.substr(0, 63));
    EXPECT_EQ(prefs.SaveItems(), 1);
    EXPECT_EQ(defaultsIntegerForKey(QString::fromStdString(key.substr(0, 63))), 42);

    // Another long key with the same first 63 bytes finds the same value.
    int32_t other = 0;
    CPrefs reader;
    // The keys differ only after byte 63, so long keys have to differ earlier to be kept apart.
    reader.AddSInt32((key.substr(0, 63) + "yyyyyyy").c_str(), &other);
    EXPECT_EQ(reader.LoadItems(), 1);
    EXPECT_EQ(other, 42);

    // A cut never splits a UTF-8 character.
    const std::string japanese = "k:" + std::string(60, 'x') + "辞";
    CPrefs wide;
    wide.AddSInt32(japanese.c_str(), &value);
    ASSERT_TRUE(wide.GetPrefItem(1, item));
    EXPECT_EQ(std::string(item.key), "k:" + std::string(60, 'x'));
}

TEST(CPrefs, DataBlocksLoadOnlyWhenTheyFit)
{
    LogTestEnvironment environment(false);
    // 20 bytes do not fit the block of 16, which stays as it was; 12 bytes do, and the last 4
    // bytes of that block keep their dashes.
    defaultsSetObjectForKey(QByteArray(20, 'L'), "t:long");
    defaultsSetObjectForKey(QByteArray(12, 'S'), "t:short");
    char longBlock[16];
    std::memset(longBlock, '-', sizeof longBlock);
    char shortBlock[16];
    std::memset(shortBlock, '-', sizeof shortBlock);
    CPrefs prefs;
    prefs.AddData("t:long", std::as_writable_bytes(std::span(longBlock)));
    prefs.AddData("t:short", std::as_writable_bytes(std::span(shortBlock)));
    EXPECT_EQ(prefs.LoadItems(), 1);
    EXPECT_EQ(std::string(longBlock, 16), std::string(16, '-'));
    EXPECT_EQ(std::string(shortBlock, 16), std::string(12, 'S') + "----");
}

TEST(CPrefs, AbsentValuesAndBadNumbersAreNotLoaded)
{
    LogTestEnvironment environment(false);
    // An int8_t ends at 127. The value is refused, not cut to its low byte, which would give 44.
    defaultsSetObjectForKey(300, "t:tiny");
    defaultsSetObjectForKey("seven", "t:word");
    defaultsSetObjectForKey(QByteArray("xy"), "t:empty");
    int8_t tiny = 1;
    int16_t word = 1;
    int16_t absent = 9;
    std::string nothing;
    CPrefs prefs;
    prefs.AddSInt8("t:tiny", &tiny); // out of range for 8 bits
    prefs.AddSInt16("t:word", &word); // not a number
    prefs.AddSInt16("t:absent", &absent);
    prefs.AddString("t:nothing", &nothing);
    prefs.AddData("t:empty", {}); // no room: registered without a variable
    // An item that cannot be loaded leaves its variable alone, so the value set before the call
    // serves as the default.
    EXPECT_EQ(prefs.LoadItems(), 0);
    EXPECT_EQ(tiny, 1);
    EXPECT_EQ(word, 1);
    EXPECT_EQ(absent, 9);
    PrefItem item;
    ASSERT_TRUE(prefs.GetPrefItem(4, item));
    EXPECT_EQ(item.size, 8); // registered with 0
    ASSERT_TRUE(prefs.GetPrefItem(5, item));
    EXPECT_EQ(item.value, nullptr);
    // The other four are saved from their variables, including the two whose stored values were
    // refused and the empty string.
    EXPECT_EQ(prefs.SaveItems(), 4); // the block without a variable is never saved
}

TEST(CPrefs, ObjectItemsHoldAVariant)
{
    LogTestEnvironment environment(false);
    QVariant list = QStringList { "edict", "enamdict" };
    QVariant none;
    CPrefs prefs;
    prefs.AddObject("t:list", &list);
    prefs.AddObject("t:none", &none);
    prefs.AddObject("t:nowhere", nullptr);
    // Something must be stored under the key first, or its removal by SaveItems could not be seen.
    defaultsSetObjectForKey("old", "t:none");
    // Removing a value counts as saving the item: one for the list and one for the removal.
    EXPECT_EQ(prefs.SaveItems(), 2); // a variant-less item writes nothing
    EXPECT_FALSE(defaultsObjectForKey("t:none").isValid()); // an empty variant removes it

    QVariant loaded;
    CPrefs reader;
    reader.AddObject("t:list", &loaded);
    EXPECT_EQ(reader.LoadItems(), 1);
    EXPECT_EQ(loaded.toStringList(), (QStringList { "edict", "enamdict" }));
}

TEST(CPrefs, SetStringStoresAtOnce)
{
    LogTestEnvironment environment(false);
    CPrefs prefs;
    // Needs neither a registered item nor SaveItems. The tab in the value must survive.
    EXPECT_TRUE(prefs.SetString("dictSet:日本", "edict\tkanjidic"));
    EXPECT_EQ(defaultsObjectForKey(QString::fromUtf8("dictSet:日本")).toString(),
        QString::fromUtf8("edict\tkanjidic"));
    // An empty key is refused, and so is one that is not UTF-8: the byte 0xFF never occurs there.
    EXPECT_FALSE(prefs.SetString("", "x"));
    EXPECT_FALSE(prefs.SetString("bad\xFF", "x"));
}
