/*
 * Checks small helpers around text views: hex colours, appending to a QTextEdit, a shared shadow,
 * pixmap size and line height. The tests share no state, but widgets, pixmaps and font metrics
 * need a running GUI application.
 */
#include "util/gui/TextViewCategories.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPixmap>
#include <QTextEdit>

#include "util/gui/GuiTestSupport.h"

TEST(TextViewCategories, HexColoursScanLikeAScanner)
{
    struct Case {
        const char* text;
        QColor expected;
    };
    const QColor black = QColor::fromRgbF(0, 0, 0);
    // Leading spaces and 0x are skipped but # is not, so it ends the scan at once and gives black.
    // Short input fills the low digits: 12 is 0x000012, a blue of 18.
    for (const Case& c : {
             Case { "FF8000", QColor::fromRgbF(1.0, 128 / 255.0, 0) },
             Case { "0xff8000", QColor::fromRgbF(1.0, 128 / 255.0, 0) },
             Case { "  00FF00zz", QColor::fromRgbF(0, 1.0, 0) }, // stops at the first non-hex
             Case { "#FF8000", black }, Case { "", black },
             Case { "12", QColor::fromRgbF(0, 0, 0x12 / 255.0) },
             Case { "1FFFFFFFFFF", QColor::fromRgbF(1.0, 1.0, 1.0) }, // saturates
         }) {
        const QColor color = HexColor::colorWithHexColorString(QString::fromLatin1(c.text));
        EXPECT_EQ(color, c.expected) << c.text;
        EXPECT_EQ(color.alpha(), 255) << c.text;
    }
    EXPECT_EQ(HexColor::colorWithHexColorString(QString()), black);
    const QColor orange = HexColor::colorWithHexColorString(QStringLiteral("FF8000"));
    EXPECT_DOUBLE_EQ(orange.redF(), 1.0);
    // 128/255 has no exact binary form, hence the float tolerance; 1 and 0 are exact.
    EXPECT_FLOAT_EQ(orange.greenF(), 128 / 255.0f);
    EXPECT_DOUBLE_EQ(orange.blueF(), 0.0);
}

TEST(TextViewCategories, AppendTextGoesToTheEndAsTyped)
{
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("abc"));
    QTextCursor cursor = edit.textCursor();
    // With the cursor at 1, inserting there would give adefbc.
    cursor.setPosition(1);
    edit.setTextCursor(cursor);
    Extensions::appendText(&edit, QStringLiteral("def"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("abcdef"));
    EXPECT_EQ(edit.textCursor().position(), 6);
    // One undo takes back the whole addition.
    edit.undo();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("abc"));
    Extensions::appendText(nullptr, QStringLiteral("x"));
}

TEST(TextViewCategories, ShadowPixelSizeAndLineHeight)
{
    EXPECT_EQ(sharedTextShadow().blurRadius, 1.0);
    EXPECT_EQ(sharedTextShadow().offset, QPointF(2.0, 2.0));
    EXPECT_EQ(&sharedTextShadow(), &sharedTextShadow());

    QPixmap pixmap(40, 20);
    // The ratio makes the logical size 20 by 10; pixelSize must still count device pixels.
    pixmap.setDevicePixelRatio(2.0);
    EXPECT_EQ(PixelSize::pixelSize(pixmap), QSize(40, 20));

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(30);
    const double height = defaultLineHeight(font, false);
    EXPECT_GT(height, defaultLineHeight(std::nullopt, false) * 1.5);
    EXPECT_EQ(defaultLineHeight(font, true), QFontMetrics(font).lineSpacing());
    EXPECT_GE(defaultLineHeight(font, true), height - 1);
}
