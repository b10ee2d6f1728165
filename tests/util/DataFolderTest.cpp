#include "util/files/DataFolder.h"

#include "support/EngineTestSupport.h"
#include "support/QStringPrinters.h"

#include <string>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(DataFolderPath, ReadsTheGlobalAsUtf8)
{
    {
        const yomira::test::ScopedGlobal folder(gDataFolder, "/home/ユーザー/.local/share/Yomira/");
        EXPECT_EQ(dataFolderPath(), u"/home/ユーザー/.local/share/Yomira/"_s);
    }
    const yomira::test::ScopedGlobal unset(gDataFolder, std::string());
    EXPECT_TRUE(dataFolderPath().isEmpty());
}

TEST(DataFolderPath, JoinsANameWithOneSlash)
{
    {
        const yomira::test::ScopedGlobal folder(gDataFolder, "/data/Yomira/");
        EXPECT_EQ(dataFolderPath("dev/kaniData.db"), "/data/Yomira/dev/kaniData.db");
        EXPECT_EQ(dataFolderPath("/a"), "/data/Yomira/a");
        // Long paths are whole: no fixed buffer cuts them.
        const std::string name(5000, 'n');
        EXPECT_EQ(dataFolderPath(name).size(), 13 + name.size());
    }
    {
        const yomira::test::ScopedGlobal folder(gDataFolder, "/data/Yomira");
        EXPECT_EQ(dataFolderPath("a"), "/data/Yomira/a");
    }
    const yomira::test::ScopedGlobal unset(gDataFolder, std::string());
    EXPECT_EQ(dataFolderPath("a"), ""); // never a path relative to the working folder
}
