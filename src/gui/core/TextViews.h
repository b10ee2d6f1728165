#pragma once

// Small helpers of the text views, tables and lists: appending to a text view as if typed,
// the shared text shadow and the default line height of a font. Main thread only.

#include <optional>

#include <QFont>
#include <QPointF>
#include <QString>

class QTextEdit;

namespace Extensions {
// Puts the insertion point at the end of the text and inserts the string there, as if typed
// (one undo step, the current character format).
void appendText(QTextEdit* textView, const QString& string);
} // namespace Extensions

// The shadow of shadowed result text and of the main window's dictionary marks: blur radius
// 1.0, offset 2 right and 2 down.
struct TextShadow {
    double blurRadius = 1.0;
    QPointF offset { 2.0, 2.0 };
};
const TextShadow& sharedTextShadow();

// Height of one line of text in the font (the application font when none is given); with
// compatibility set, rounded up to whole pixels as older layouts did. Rows of tables and
// lists are sized with it.
double defaultLineHeight(const std::optional<QFont>& font, bool compatibility);
