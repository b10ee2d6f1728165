#pragma once

// The engine's attributed text in Qt rich text: TextAttributes as QTextCharFormat and back,
// insertion at a QTextCursor, whole documents; appending plain and encoded strings to a
// document and setting its line spacing; cutting attributed text to a width with an ellipsis.
// Main thread only.

#include <memory>

#include <QFont>
#include <QString>
#include <QTextCharFormat>

#include "japanese/EncodingTable.h"
#include "util/text/AttributedText.h"
#include "util/text/TextRange.h"

class QTextCursor;
class QTextDocument;

// Character-format property holding TextAttributes::custom (a QVariantMap). Its "shadow" key
// also sets kTextShadowProperty (StyleAttributes.h), "underline" (a style above 0) the
// underline and "baselineOffset" (points, up positive) the baseline offset.
inline constexpr int kCustomAttributesProperty = QTextFormat::UserProperty + 2;

// Only the attributes that are set: an empty family, a zero size and unset colours inherit.
QTextCharFormat charFormatFromAttributes(const TextAttributes& attributes);
// The reverse; a format made by charFormatFromAttributes gives back the same attributes.
TextAttributes attributesFromCharFormat(const QTextCharFormat& format);

// Inserts the text run by run at the cursor, each run's format merged over base. A lone
// carriage return starts a new paragraph, as a line feed does. An object character (U+FFFC)
// whose custom attributes carry "imageData" becomes that picture (a gaiji glyph at the
// height of the text); one whose picture cannot be read becomes a note.
void insertAttributedText(
    QTextCursor& cursor, const AttributedText& text, const QTextCharFormat& base = {});
std::unique_ptr<QTextDocument> documentFromAttributedText(const AttributedText& text);
// Blocks joined by "\n", fragments as runs.
AttributedText attributedTextFromDocument(const QTextDocument& document);

namespace Strings {
// Appends at the end of the document; nothing for a null string.
void appendString(QTextDocument& document, const QString& string, const QTextCharFormat& format);
// Appends the NUL-terminated bytes in the encoding; nothing when they do not convert whole.
void appendCString(QTextDocument& document, const char* bytes, CFStringEncoding encoding,
    const QTextCharFormat& format);
// The same in UTF-8: nothing for bytes that are not valid UTF-8.
void appendUTF8String(QTextDocument& document, const char* bytes, const QTextCharFormat& format);
// The extra spacing between lines of the paragraph at range.location, in points; 1.0 when it
// is below 1 (no spacing set).
double lineSpacingInRange(const QTextDocument& document, TextRange range);
// Every paragraph gets a fresh format with that spacing between lines; lines wrap at words.
void setLineSpacing(QTextDocument& document, double spacing);
// The document's lines wrap at word boundaries (setLineSpacing does this too).
void setWordWrap(QTextDocument& document);
} // namespace Strings

namespace Truncate {
// The text when its width in the base font (with each run's family, size, bold and italic)
// is not above width; otherwise the longest start of it followed by "…" that fits, down to
// "…" alone. The ellipsis takes the attributes of the first character it replaces:
// "abcdef" gives "abcd…", then "abc…", and so on.
AttributedText truncateForWidth(const AttributedText& text, int width, const QFont& baseFont);
// The drawn width of the text on one line.
double widthOfAttributedText(const AttributedText& text, const QFont& baseFont);
} // namespace Truncate
