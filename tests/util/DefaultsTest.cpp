/*
 * Tests the functions that keep settings under string keys, normally in an ini file read through
 * QSettings. Values go in as variants or through typed setters and come out as booleans, integers
 * or variants, where a missing key gives false, 0 or an invalid variant. keepDefaultsInMemory
 * swaps the file for a store that starts empty, and swapping back brings the file's values into
 * view again. The engine's CPrefs items follow the same switch.
 */
#include "util/process/Defaults.h"

#include "LogTestEnvironment.h"
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

TEST(Defaults, AbsentKeysAnswerFalseZeroAndInvalid)
{
    LogTestEnvironment environment(false);
    EXPECT_FALSE(defaultsBoolForKey("common:sEnableLog"));
    EXPECT_EQ(defaultsIntegerForKey("search:maxReturnedEntries"), 0);
    EXPECT_FALSE(defaultsObjectForKey("defaultEncoding").isValid());
}

TEST(Defaults, StoredValuesReadBackThroughEveryAccessorAndPersistInTheIniFile)
{
    LogTestEnvironment environment(false);
    defaultsSetObjectForKey(true, "common:sEnableLog");
    // Too large for 32 bits, so a narrower step on the way in or out would change it.
    defaultsSetObjectForKey(qint64(5000000000), "search:maxReturnedEntries");
    defaultsSetObjectForKey(QStringLiteral("EUC-JP"), "defaultEncoding");

    EXPECT_TRUE(defaultsBoolForKey("common:sEnableLog"));
    EXPECT_EQ(defaultsIntegerForKey("search:maxReturnedEntries"), 5000000000);
    EXPECT_EQ(defaultsObjectForKey("defaultEncoding").toString(), QStringLiteral("EUC-JP"));
    EXPECT_EQ(defaultsIntegerForKey("defaultEncoding"), 0); // not a number

    // The key keeps its colon, in the per-user file of the organisation and application.
    QSettings file(QString::fromStdString(
                       (environment.folder() / "config" / "com.yomirax" / "Yomira.ini").string()),
        QSettings::IniFormat);
    // Read through a separate QSettings object, which shows that the value went to this file under
    // the unchanged key.
    EXPECT_TRUE(file.value("common:sEnableLog").toBool());
}

TEST(Defaults, StoringAnInvalidValueRemovesTheKey)
{
    LogTestEnvironment environment(false);
    defaultsSetObjectForKey(true, "common:sEnableLog");
    defaultsSetObjectForKey(QVariant(), "common:sEnableLog");
    EXPECT_FALSE(defaultsObjectForKey("common:sEnableLog").isValid());
}

TEST(Defaults, TypedSettersStoreBooleansByTheLowestBitAndIntegersWithTheirSign)
{
    LogTestEnvironment environment(false);
    struct BoolCase {
        int flag;
        bool stored;
    };
    // Only the lowest bit counts: 2 is binary 10 and stores false, 3 is 11 and stores true, and -1
    // has its lowest bit set.
    for (const BoolCase c :
        { BoolCase { 1, true }, { 0, false }, { 2, false }, { 3, true }, { -1, true } }) {
        defaultsSetBoolForKey(c.flag, "kanji:flag");
        EXPECT_EQ(defaultsBoolForKey("kanji:flag"), c.stored) << c.flag;
    }
    // Both limits are included, so a lost sign or a narrowed type would show.
    for (const int32_t value : { -1, 0, 7, INT32_MIN, INT32_MAX }) {
        defaultsSetIntegerForKey(value, "kanji:count");
        EXPECT_EQ(defaultsIntegerForKey("kanji:count"), value);
    }
}

TEST(Defaults, KeptInMemoryTheyRoundTripAndTheFileIsNeitherReadNorWritten)
{
    LogTestEnvironment environment(false);
    defaultsSetObjectForKey(QStringLiteral("from the file"), "defaultEncoding");
    const auto file = environment.folder() / "config" / "com.yomirax" / "Yomira.ini";
    // Taken before the switch to memory; comparing the file with these bytes later shows that
    // nothing was written in between.
    const std::string before = yomira::test::readFile(file);

    keepDefaultsInMemory(true);
    EXPECT_FALSE(defaultsObjectForKey("defaultEncoding").isValid()); // starts empty
    defaultsSetObjectForKey(true, "common:sEnableLog");
    EXPECT_TRUE(defaultsBoolForKey("common:sEnableLog"));
    // When the key is missing, the given default is returned and also stored, so the plain read
    // that follows finds 300 too.
    EXPECT_EQ(storedOrDefaultInteger("search:maxReturnedEntries", 300), 300);
    EXPECT_EQ(defaultsIntegerForKey("search:maxReturnedEntries"), 300);
    defaultsSetObjectForKey(QVariant(), "common:sEnableLog");
    EXPECT_FALSE(defaultsObjectForKey("common:sEnableLog").isValid());
    // The engine's preference items go to the same store.
    {
        CPrefs prefs;
        int16_t mode = 4;
        prefs.AddSInt16("search:mode", &mode);
        prefs.SaveItems();
        // Cleared between saving and loading, so the 4 can only have come back from the store.
        mode = 0;
        prefs.LoadItems();
        EXPECT_EQ(mode, 4);
    }
    EXPECT_EQ(yomira::test::readFile(file), before);

    // Back on the file, whose old value is visible again, while the keys set in memory are gone.
    keepDefaultsInMemory(false);
    EXPECT_EQ(defaultsObjectForKey("defaultEncoding").toString(), QStringLiteral("from the file"));
    EXPECT_FALSE(defaultsObjectForKey("search:maxReturnedEntries").isValid());
    EXPECT_FALSE(defaultsObjectForKey("search:mode").isValid());
}
