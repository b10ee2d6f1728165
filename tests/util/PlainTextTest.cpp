#include "util/text/PlainText.h"

#include <gtest/gtest.h>

#include "support/PlainTextCases.h"

TEST(PlainText, DropsControlsAndReadsTheSeparatorAsItsBullet)
{
    for (const auto& c : yomira::test::plainTextCases()) {
        SCOPED_TRACE(c.what);
        std::string utf8 = c.made;
        makePlainText(utf8);
        EXPECT_EQ(utf8, c.plain);
        EXPECT_EQ(plainText(QString::fromStdString(c.made)).toStdString(), c.plain);
    }
    // The engine's line break is a line feed; a separator cut at the text's end just goes.
    std::string lines = "a\rb\n\xC2\x82";
    makePlainText(lines);
    EXPECT_EQ(lines, "a\nb\n");
}
