/*
 * Checks the formatting that rewrites a dictionary article inside its QTextDocument: bracketed
 * labels, furigana readings and muted example lines. Each test runs one function on a small
 * document and compares the plain text first. Formats are then read at positions in the rewritten
 * text, since the replacements shift the characters.
 */
#include "mainwindow/EijiroFormat.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "documents/ExtLayoutManager.h"
#include "support/QStringPrinters.h"

using namespace Qt::StringLiterals;

namespace {

QTextCharFormat formatAt(QTextDocument& document, qsizetype position)
{
    QTextCursor cursor(&document);
    // A cursor reports the format of the character before it, so reading character 2 needs the
    // cursor at 3.
    cursor.setPosition(static_cast<int>(position) + 1);
    return cursor.charFormat();
}

TEST(EijiroFormat, BracketedTextBecomesAWhiteLabelOnItsColour)
{
    QTextDocument document(u"a 【名】 b 【他動】 c 【自動詞】 d【"_s);
    EXPECT_EQ(EijiroFormat::colourBrackets(document, u"【】"_s, QColor(0xCC0099), QFont()), 3);
    const QString text = document.toPlainText();
    // The opening bracket becomes a space and the closing one an ideographic space; word joiners
    // between the label's characters keep it from breaking across lines. The unclosed bracket at
    // the end stays and is not counted.
    EXPECT_EQ(text, u"a  名\u3000 b  他\u2060動\u3000 c  自\u2060動\u2060詞\u3000 d【"_s);
    const QTextCharFormat label = formatAt(document, text.indexOf(u"名"_s));
    EXPECT_EQ(label.foreground().color(), QColor(Qt::white));
    EXPECT_EQ(label.property(HighlightAttributeName).value<QColor>(), QColor(0xCC0099));
    EXPECT_FALSE(formatAt(document, text.indexOf(u"\u3000"_s)).hasProperty(HighlightAttributeName))
        << "the ideographic space after it is no label";
}

TEST(EijiroFormat, ASingleMarkBecomesASupplementLabel)
{
    QTextDocument document(u"x◆y◆"_s);
    EXPECT_EQ(EijiroFormat::colourBrackets(document, u"◆"_s, QColor(0x808080), QFont()), 2);
    EXPECT_EQ(document.toPlainText(), u"x 補 y 補 "_s);
    // The mark turns into space, 補, space, so the first label sits at position 2, after x and the
    // space.
    EXPECT_EQ(
        formatAt(document, 2).property(HighlightAttributeName).value<QColor>(), QColor(0x808080));
}

TEST(EijiroFormat, ReadingsBecomeFuriganaOnlyWhileTheyAreDrawn)
{
    const QString entry = u"彼は本｛ほんや｝を読む｛よむ｝。"_s;
    QTextDocument hidden(entry);
    EijiroFormat::colourArticle(hidden, QFont(), false);
    EXPECT_EQ(hidden.toPlainText(), entry) << "readings stay as written";

    QTextDocument shown(entry);
    EijiroFormat::colourArticle(shown, QFont(), true);
    const QString text = shown.toPlainText();
    // A reading's braces give way to one ideographic space, or two when it is long: three kana
    // over one character get two, while よむ gets one.
    EXPECT_EQ(text, u"彼は本\u3000\u3000を読む\u3000。"_s) << "ほんや is more than twice 本";
    EXPECT_EQ(formatAt(shown, text.indexOf(u"本"_s)).property(HighlightAttributeName).toString(),
        u"ほんや"_s);
    EXPECT_EQ(formatAt(shown, text.indexOf(u"読"_s)).property(HighlightAttributeName).toString(),
        u"よむ"_s);
}

TEST(EijiroFormat, ExampleLinesAreMutedToTheirLineEnd)
{
    QFont font;
    font.setPointSize(14);
    QTextDocument document(u"gloss\n■・an example\nnext\n■・no end"_s);
    // The last line starts with the same mark but has no line end after it, so it is neither
    // changed nor counted.
    EXPECT_EQ(EijiroFormat::colourExampleLines(document, font), 1);
    const QString text = document.toPlainText();
    EXPECT_EQ(text, u"gloss\n ◉ an example\nnext\n■・no end"_s);
    const QTextCharFormat example = formatAt(document, text.indexOf(u"example"_s));
    EXPECT_EQ(example.foreground().color(), EijiroFormat::kExampleColor);
    EXPECT_TRUE(example.fontItalic());
    EXPECT_EQ(example.fontPointSize(), 12);
    EXPECT_NE(formatAt(document, text.indexOf(u"next"_s)).foreground().color(),
        EijiroFormat::kExampleColor);
}

} // namespace
