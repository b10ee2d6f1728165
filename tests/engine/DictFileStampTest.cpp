/*
 * Checks that a dictionary's stamp joins its length with its file's time, and is zero and inactive
 * for a null dictionary.
 */
#include "engine/dict/DictFileStamp.h"

#include "support/TestSupport.h"

#include <sys/time.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/dict/ZDict.h"

TEST(DictFileStamp, AddsTheLowByteOfTheFileTimeToTheKnownLength)
{
    EXPECT_EQ(dictFileStamp(nullptr).value, 0);
    EXPECT_FALSE(dictFileStamp(nullptr).active);

    yomira::test::TempDir dir;
    const auto path = dir.file("edict");
    yomira::test::writeFile(path, "0123456789");
    const timeval times[2] = { { 0x12345, 0 }, { 0x12345, 0 } }; // low byte 0x45
    ASSERT_EQ(::utimes(path.c_str(), times), 0);

    CZDict dict(path.c_str());
    // Called for its effect: the length must be known before the stamp is taken.
    dict.GetSize();
    DictFileStamp stamp = dictFileStamp(&dict);
    // Of 0x12345 only 0x45 counts, placed above the low 32 bits.
    EXPECT_EQ(stamp.value, 10 + (int64_t { 0x45 } << 32));
    EXPECT_TRUE(stamp.active);

    dict.SetActive(false);
    std::filesystem::remove(path);
    stamp = dictFileStamp(&dict);
    EXPECT_EQ(stamp.value, 10); // the file is gone: its known length alone
    EXPECT_FALSE(stamp.active);
}
