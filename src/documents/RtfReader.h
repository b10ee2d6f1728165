#pragma once

// Rich text (RTF) as a text document: text given as Unicode (\uN) or as bytes in the
// document's code page (\ansicpg, or a font's \fcharset or \cpg), bold, italic, underline,
// strike-out, size, colour and font family, paragraphs and line breaks. Pictures, style sheets,
// document information and other destinations are passed over.
//
//   {\rtf1\ansi\ansicpg1251 {\b \'cf\'f0\'e8\'e2\'e5\'f2}\par \u26085?}
//     gives a bold "Привет" and a second paragraph "日".

#include <QByteArray>
#include <QString>

class QTextDocument;

// Reads RTF into the document; false with a message when the data cannot be read.
// The document's text is replaced only when the data can be read; it is left unmodified.
// Damaged data (a missing closing brace, an escape cut off at the end) gives what it holds.
bool readRtf(const QByteArray& data, QTextDocument& document, QString* error = nullptr);
