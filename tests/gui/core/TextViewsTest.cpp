/*
 * Checks the text view helpers: appending to a QTextEdit, the shared text shadow, the pixel size
 * of a scaled pixmap and the line height of a font.
 */
#include "gui/core/TextViews.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPixmap>
#include <QTextEdit>

#include "gui/core/GuiTestSupport.h"
#include "gui/core/Images.h"

TEST(TextViews, AppendTextGoesToTheEndAsTyped)
{
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("abc"));
    QTextCursor cursor = edit.textCursor();
    // The cursor stands after the first letter, so text inserted at it would give "adefbc"; the
    // append has to move it to the end.
    cursor.setPosition(1);
    edit.setTextCursor(cursor);
    Extensions::appendText(&edit, QStringLiteral("def"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("abcdef"));
    EXPECT_EQ(edit.textCursor().position(), 6);
    // One undo takes back the whole append.
    edit.undo();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("abc"));
    Extensions::appendText(nullptr, QStringLiteral("x"));
}

TEST(TextViews, ShadowPixelSizeAndLineHeight)
{
    EXPECT_EQ(sharedTextShadow().blurRadius, 1.0);
    EXPECT_EQ(sharedTextShadow().offset, QPointF(2.0, 2.0));
    EXPECT_EQ(&sharedTextShadow(), &sharedTextShadow());

    QPixmap pixmap(40, 20);
    pixmap.setDevicePixelRatio(2.0);
    // Device pixels are counted: at ratio 2 the logical size is 20 by 10.
    EXPECT_EQ(PixelSize::pixelSize(pixmap), QSize(40, 20));

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(30);
    const double height = defaultLineHeight(font, false);
    EXPECT_GT(height, defaultLineHeight(std::nullopt, false) * 1.5);
    EXPECT_EQ(defaultLineHeight(font, true), QFontMetrics(font).lineSpacing());
    EXPECT_GE(defaultLineHeight(font, true), height - 1);
}
