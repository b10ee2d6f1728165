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
