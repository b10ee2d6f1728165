#include "util/files/DataFolder.h"

#include "support/QStringPrinters.h"

#include <string>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(DataFolderPath, ReadsTheGlobalAsUtf8)
{
    const std::string saved = gDataFolder;
    gDataFolder = "/home/ユーザー/.local/share/Yomira/";
    EXPECT_EQ(dataFolderPath(), u"/home/ユーザー/.local/share/Yomira/"_s);
    gDataFolder.clear();
    EXPECT_TRUE(dataFolderPath().isEmpty());
    gDataFolder = saved;
}
