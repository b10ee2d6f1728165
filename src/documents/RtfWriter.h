#pragma once

// A text document as rich text (RTF) that word processors and readRtf take back: a font
// table of the families used (the document's default font first), a colour table of the
// colours used, one group per formatted run with \b \i \ul \strike \fs \cf \f, \par between
// paragraphs and every character outside ASCII as \uN? (UTF-16 units, above 32767 as
// negative numbers).
//
//   "日本" in bold 14 pt gives {\b\fs28 \u26085?\u26412?}

#include <QByteArray>

class QTextDocument;

// The document as RTF.
QByteArray writeRtf(const QTextDocument& document);
