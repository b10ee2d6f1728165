#pragma once

// The article of a word-page row built off the window's thread: the row's entries searched in
// its dictionary and written as one document (the reading header, the title line, the entries
// with the colouring of the dictionary's kind and the view's line spacing), or, for kanjidic,
// the entry of each kanji of the found string. What it reads from the window is taken into an
// ArticleOrder on the main thread; buildArticle runs on any thread, and the search in it stops
// at the calling job's cancel.
//
//   ArticleOrder order = ...;                     // on the main thread
//   BuiltArticle article = buildArticle(order);   // on a worker
//   view.appendInSlices(std::move(article.text)); // back on the main thread

#include <cstdint>
#include <memory>

#include <QColor>
#include <QFont>
#include <QString>

#include "dictset/RowEntries.h"
#include "documents/StyleConverter.h"
#include "engine/dict/Results.h"
#include "gui/core/TextFonts.h"

class CStyleTextHandler;
class CZDict;
class TKanjiDict;
class QTextDocument;

struct ArticleOrder {
    std::shared_ptr<CZDict> dict;
    // The string the entries are searched for, and the row's record.
    QString found;
    Result record {};
    // The reading header over the entries; empty for none.
    QString header;
    // The view's font and line spacing, and whether its furigana show.
    QFont font;
    double lineSpacing = 0;
    bool furigana = false;
    // The colour of the query's hits in StarDict entries.
    QColor hitColor;
    StyleConverter::Context conversion;
    // The shared text fonts the styles fall back on, pinned on the builder's thread.
    TextFontsSnapshot fonts;
    // kanjidic: the entry of each kanji of the found string instead of the row's entries.
    bool kanjiEntries = false;
};

struct BuiltArticle {
    std::unique_ptr<QTextDocument> text;
    // The entries written; 0 or less when the search found none (the text holds the header).
    int entries = 0;
    // The view's text takes word wrapping, as the line spacing of the entries does.
    bool wordWrap = false;
};
BuiltArticle buildArticle(const ArticleOrder& order);

// The row's entries for the found string searched in the dictionary into output (the found
// string's key in the dictionary's encoding, see dictset/RowEntries.h); none when it has no key.
RowEntries searchRowEntries(
    CZDict& dict, const QString& found, const Result& record, CStyleTextHandler& output);

// The entries of the kanji in the text, each under the kanji in large type; null when none was
// found. Any thread, while the kanji dictionary is held.
std::unique_ptr<QTextDocument> kanjiEntriesDocument(
    TKanjiDict& kanjiDict, const QString& text, const StyleConverter::Context& conversion);
