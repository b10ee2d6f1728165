#pragma once

// A text document as rich text (RTF) that word processors and readRtf take back: a font
// table of the families used (the document's default font first), a colour table of the
// colours used, one group per formatted run with \b \i \ul \strike \fs \cf \chcbpat \f, every
// paragraph's alignment, indents, spacing, tab stops and shading after \pard, tables as rows
// (\trowd, cell edges, borders and shading, \cell, \row), pictures as PNG or JPEG \pict data
// (or, in a package, as \NeXTGraphic references to its files), \par between paragraphs and
// every character outside ASCII as \uN? (UTF-16 units, above 32767 as negative numbers).
//
//   "日本" in bold 14 pt gives {\b\fs28 \u26085?\u26412?}

#include <vector>

#include <QByteArray>

#include "documents/TextAttachments.h"

class QTextDocument;

// The document as RTF, its pictures in it.
QByteArray writeRtf(const QTextDocument& document);

// The document as an .rtfd package: the text (TXT.rtf) naming its pictures and attachments,
// which are the package's other files.
struct RtfPackage {
    QByteArray text;
    std::vector<TextAttachment> attachments; // names unique, safe as file names
};
RtfPackage writeRtfPackage(const QTextDocument& document);
