/*
 * Rewrites bracket notation inside a QTextDocument in place, one pass per kind of mark.
 * colourArticle runs colourBrackets over the kinds in a fixed order and then colourExampleLines,
 * so later passes see text that earlier ones have changed. A pass finds a mark in the raw text,
 * replaces characters, merges a format over them and goes on behind it. Replacements change the
 * length, so the text is read again for each mark.
 */
#include "mainwindow/EijiroFormat.h"

#include <QLoggingCategory>
#include <QTextCursor>
#include <QTextDocument>

#include "documents/ExtLayoutManager.h"
#include "japanese/KanjiKana.h"

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcEijiroFormat, "yomira.mainwindow.eijiro")

namespace EijiroFormat {

namespace {

constexpr char16_t kIdeographicSpace = 0x3000;
constexpr char16_t kWordJoiner = 0x2060;
const QString kReadingMarks = u"｛｝"_s;

QTextCursor range(QTextDocument& document, qsizetype start, qsizetype end)
{
    QTextCursor cursor(&document);
    cursor.setPosition(static_cast<int>(start));
    cursor.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
    return cursor;
}

// Replaces the characters, keeping the format of the first of them.
void replace(QTextDocument& document, qsizetype start, qsizetype end, const QString& text)
{
    QTextCursor cursor = range(document, start, end);
    QTextCursor first = range(document, start, start + 1);
    cursor.insertText(text, first.charFormat());
}

// Takes over just the properties set explicitly in the font, so merging a label leaves the others
// alone. The colour travels in HighlightAttributeName, where placeReading puts a string instead.
QTextCharFormat labelFormat(const QColor& color, const QFont& font)
{
    QTextCharFormat format;
    format.setForeground(QColor(Qt::white));
    format.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    format.setProperty(HighlightAttributeName, color);
    return format;
}

// The reading in braces at open..close becomes furigana over the word before it: the position
// to go on from.
qsizetype placeReading(QTextDocument& document, const QString& text, qsizetype open,
    qsizetype close, const QFont& font)
{
    const QString reading = text.mid(open + 1, close - open - 1);
    // A reading at the very start has no character before it, so there is no word to search for.
    const TextRange word
        = open > 0 ? findJapaneseWordStart(text, static_cast<int32_t>(open - 1)) : TextRange {};
    if (!word.found()) {
        qCInfo(lcEijiroFormat) << "no kanji for" << reading;
        return close + 1;
    }
    // Long readings get more room: over a one-character word, two kana leave one space and three
    // leave two.
    const int spaces = reading.size() > 2 * word.length ? 2 : 1;
    replace(document, open, close + 1, QString(spaces, QChar(kIdeographicSpace)));
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    format.setProperty(HighlightAttributeName, reading);
    // The word lies before the braces, so its positions still hold after the replacement.
    range(document, word.location, word.end()).mergeCharFormat(format);
    return open + spaces;
}

} // namespace

int colourBrackets(
    QTextDocument& document, const QString& marks, const QColor& color, const QFont& font)
{
    if (marks.isEmpty())
        return 0;
    const QTextCharFormat label = labelFormat(color, font);
    const bool single = marks.size() == 1;
    int drawn = 0;
    qsizetype position = 0;
    for (;;) {
        const QString text = document.toRawText();
        const qsizetype open = text.indexOf(marks.front(), position);
        if (open < 0)
            break;
        if (single) {
            replace(document, open, open + 1, u" 補 "_s);
            range(document, open + 1, open + 2).mergeCharFormat(label);
            // A mark at 5 becomes the characters 5 to 7 with the label on 6, and the search goes
            // on at 8.
            position = open + 3;
            ++drawn;
            continue;
        }
        const qsizetype close = text.indexOf(marks.back(), open + 1);
        if (close < 0)
            break;
        ++drawn;
        if (marks == kReadingMarks) {
            position = placeReading(document, text, open, close, font);
            continue;
        }
        QString inner = text.mid(open + 1, close - open - 1);
        // Short labels must not break between their characters.
        if (inner.size() == 2 || inner.size() == 3) {
            // Runs from the back so that the indices still to come do not shift; three characters
            // become five.
            for (qsizetype at = inner.size() - 1; at > 0; --at)
                inner.insert(at, QChar(kWordJoiner));
        }
        // The closing mark goes first and the opening one last, so that open and close stay valid.
        // With open 4, close 7 and two characters between, the joiner makes three: the label
        // covers 5 to 7 and the search resumes at 9.
        replace(document, close, close + 1, QString(QChar(kIdeographicSpace)));
        replace(document, open + 1, close, inner);
        replace(document, open, open + 1, u" "_s);
        range(document, open + 1, open + 1 + inner.size()).mergeCharFormat(label);
        position = open + inner.size() + 2;
    }
    return drawn;
}

int colourExampleLines(QTextDocument& document, const QFont& font)
{
    QFont italic = font;
    italic.setItalic(true);
    // A font sized in pixels reports -1 and keeps its size; 12 points become 10.
    if (italic.pointSizeF() > 10)
        italic.setPointSizeF(italic.pointSizeF() - 2);
    QTextCharFormat format;
    format.setForeground(kExampleColor);
    format.setFont(italic, QTextCharFormat::FontPropertiesSpecifiedOnly);
    int coloured = 0;
    qsizetype position = 0;
    for (;;) {
        const QString text = document.toRawText();
        const qsizetype start = text.indexOf(u"■・"_s, position);
        if (start < 0)
            break;
        qsizetype end = text.indexOf(QChar::ParagraphSeparator, start);
        if (end < 0)
            end = text.indexOf(QChar::LineSeparator, start);
        if (end < 0)
            break;
        // Formatted while start and end still fit; replace then gives the new mark the same
        // format.
        range(document, start, end).mergeCharFormat(format);
        replace(document, start, start + 2, u" ◉ "_s);
        // The new mark is one character longer, so end + 1 is where the line's separator now
        // stands.
        position = end + 1;
        ++coloured;
    }
    return coloured;
}

void colourArticle(QTextDocument& document, const QFont& font, bool withFurigana)
{
    struct Marks {
        QString marks;
        QColor color;
        bool furiganaOnly = false;
    };
    const Marks order[] = {
        { u"{}"_s, QColor(0x00, 0x99, 0xFF) },
        { u"【】"_s, QColor(0xCC, 0x00, 0x99) },
        { u"《》"_s, QColor(0x33, 0x99, 0x33) },
        { u"◆"_s, QColor(0x80, 0x80, 0x80) },
        { kReadingMarks, QColor(0x00, 0x55, 0xAA), true },
        { u"〈〉"_s, QColor(0x00, 0xAA, 0x55) },
    };
    // Without furigana the readings stay in the text as written, braces included.
    for (const Marks& marks : order) {
        if (!marks.furiganaOnly || withFurigana)
            colourBrackets(document, marks.marks, marks.color, font);
    }
    colourExampleLines(document, font);
}

} // namespace EijiroFormat
