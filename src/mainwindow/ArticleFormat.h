#pragma once

// The pieces of a main-window article that do not depend on the window: the reading header
// over a query with kanji, the dictionary's title line, the search key in the dictionary's
// encoding, and the colouring per dictionary kind (EDICT sense numbers and common-word marks,
// StarDict hits of the query). Main thread only.
//
//   QTextCursor end(&document);
//   end.movePosition(QTextCursor::End);
//   ArticleFormat::insertText(end, ArticleFormat::titleLine(*dict, 2, 5), titleFormat);
//   ArticleFormat::colourEdictMarks(document, font);

#include <array>
#include <cstdint>
#include <optional>

#include <QChar>
#include <QColor>
#include <QFont>
#include <QString>
#include <QTextCharFormat>

#include "engine/names/DictKinds.h"
#include "japanese/EncodingTable.h"

class CDict;
class QTextCursor;
class QTextDocument;

namespace ArticleFormat {

// A length byte and at most 255 bytes.
using SearchKey = std::array<unsigned char, 256>;

inline const QColor kSenseColor = QColor::fromRgbF(0.6f, 0.0f, 0.4f);
inline const QColor kHeaderColor = QColor(Qt::blue);

// The character stored as the common-word mark (code 8) of the engine's mark table; none when
// the table holds no such mark.
QChar commonWordMark();

// The header from the query, its hiragana H and its alternative readings R (R begins with the
// query): R when R holds H; "R ◼︎ H" when it does not; "query  H" when R is empty; R when H is
// empty. Each ends in two line ends; empty when both are empty.
QString readingHeader(const QString& query, const QString& hiragana, const QString& readings);
// The header of the query while "word:kana" is on and the query holds a kanji; else empty.
QString readingHeaderFor(const QString& query);

// The query in the encoding as a length-prefixed key, cut at a character boundary to fit the
// length byte; none when fewer than 2 bytes remain (nothing to search).
std::optional<SearchKey> searchKey(const QString& query, CFStringEncoding encoding);

// The dictionary's name in capitals with its entry count; ending in twenty blanks for JMdict,
// in three blanks instead of the last character and line end for 'mjrd', else in a line end.
QString titleLine(const CDict& dict, int64_t count, int64_t total);

// Inserts the text in the format; a carriage return starts a new paragraph.
void insertText(QTextCursor& cursor, const QString& text, const QTextCharFormat& format);

// Colours every sense number ① to ⑳ and every common-word mark of the document, in bold: the
// number of characters coloured.
int colourEdictMarks(QTextDocument& document, const QFont& font);

// Colours every occurrence of the query, ignoring case, from the position on: the count.
int colourHits(QTextDocument& document, int from, const QString& query, const QColor& color);

} // namespace ArticleFormat
