#pragma once

// Rich text (RTF) as a text document: text given as Unicode (\uN) or as bytes in the
// document's code page (\ansicpg, or a font's \fcharset or \cpg), bold, italic, underline,
// strike-out, size, font family, colour and background (\chcbpat, \highlight), paragraphs with
// their alignment, indents, spacing, tab stops and shading (\cbpat), tables (\trowd ... \cell
// ... \row, with cell widths, borders, shading and cells merged down a column), PNG and JPEG
// pictures (\pict, sized by \picwgoal \pichgoal \picscalex \picscaley) and the attachments of
// an .rtfd package (\NeXTGraphic). What a text document cannot show (other picture kinds,
// style sheets, document information, other destinations) is passed over; the rest still reads.
//
//   {\rtf1\ansi\ansicpg1251 {\b \'cf\'f0\'e8\'e2\'e5\'f2}\par \u26085?}
//     gives a bold "Привет" and a second paragraph "日".

#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>

class QTextDocument;

// The bytes of a file that an .rtfd package holds beside its text; nothing when it has none
// of that name.
using RtfAttachmentSource = std::function<std::optional<QByteArray>(const QString& name)>;

// Reads RTF into the document; false with a message when the data cannot be read.
// The document's text is replaced only when the data can be read; it is left unmodified.
// Damaged data (a missing closing brace, an escape cut off at the end) gives what it holds.
// Attachments named by \NeXTGraphic come from the source; without one they are passed over.
bool readRtf(const QByteArray& data, QTextDocument& document, QString* error = nullptr,
    const RtfAttachmentSource& attachments = {});
