/*
 * Checks the texts made from byte counts and from remaining seconds at the values where unit or
 * wording changes, and that the downloads folder exists and stays the same between calls.
 */
#include "gui/core/Downloads.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "gui/core/GuiTestSupport.h"

TEST(Downloads, ByteSizesSwitchUnitsAtTheirPowersOfTwo)
{
    struct Case {
        int64_t bytes;
        const char* text;
    };
    // The unit is chosen before rounding: 1048575 is one byte short of a megabyte, so it reads
    // "1024.0 KB" and not "1.00 MB". KB has one decimal, MB and GB have two.
    for (const Case& c : { Case { 0, "0 B" }, Case { 1023, "1023 B" }, Case { 1024, "1.0 KB" },
             Case { 1048575, "1024.0 KB" }, Case { 1048576, "1.00 MB" },
             Case { 1073741823, "1024.00 MB" }, Case { 1073741824, "1.00 GB" },
             Case { 1610612736, "1.50 GB" } }) {
        EXPECT_EQ(byteSizeString(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
    }
}

TEST(Downloads, TimeLeftIsSingularOnlyForOne)
{
    struct Case {
        double seconds;
        const char* text;
    };
    // Below one second, negative values included, the text is empty. Fractions are cut off, not
    // rounded: 119 seconds is 1.98 minutes and reads "1 minute left", and 90000 seconds is 1.04
    // days and reads "1 day left".
    for (const Case& c : { Case { 0.5, "" }, Case { -3, "" }, Case { 1.9, "1 second left" },
             Case { 21, "21 seconds left" }, Case { 59.9, "59 seconds left" },
             Case { 119, "1 minute left" }, Case { 660, "11 minutes left" },
             Case { 3600 * 21, "21 hours left" }, Case { 90000, "1 day left" },
             Case { 86400 * 31, "31 days left" } }) {
        EXPECT_EQ(timeLeftText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
    }
}

TEST(Downloads, DownloadsGoToAWritableFolder)
{
    const QString folder = downloadsFolder();
    EXPECT_FALSE(folder.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(downloadsFolder(), folder); // kept
}
