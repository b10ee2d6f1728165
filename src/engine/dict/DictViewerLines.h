#pragma once

// A dictionary's source as the file viewer shows it, line by line. The kinds that read a page of
// entries at once (StarDict, dictd form, EPWING, the JLPT vocabulary: ReadsViewerRanges) give
// their lines through ReadViewerRange; the others read the record at each line start of the
// line index (ReadTextAt), decoded in the dictionary's encoding. The viewer's page and its
// search both read lines here, so that a search finds what the page shows: EDICT lines as the
// dictionary formats them, not as stored; StarDict entries, not the compressed file's bytes.
//
//   DictViewerLines lines(dict, block, true);
//   lines.read(0, 2)             // -> { "w00000: text of w00000", "w00001: text of w00001" }
//   lines.find(u"of w00001"_s, 0, block.lineCount())   // -> { 1, 13 }

#include <cstdint>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>

#include "engine/dict/CFileBlock.h"

class CZDict;

// Line ends as the viewer shows them: a CR LF pair or a lone CR as LF.
QString withViewerLineFeeds(QString text);

struct DictViewerLine {
    // The line's plain text (plainText), its line breaks as LF and none at its end; nothing
    // when the record does not read in the dictionary's encoding (its index has it out of
    // place).
    std::optional<QString> text;
    // The characters at the start that are the headword; nothing when the dictionary does not
    // tell.
    std::optional<qsizetype> headwordLength;
};

class DictViewerLines {
public:
    // The block is the dictionary's file as the viewer indexed it. formatted: the entries as
    // the dictionary shows them (the viewer's entries mode) rather than as stored, for the kinds
    // that read a page at once.
    DictViewerLines(CZDict& dict, const CFileBlock& block, bool formatted);

    // The lines first to first + count - 1: fewer past the last line, and fewer when a page of
    // entries fills the dictionary's buffer (the rest come with the next call).
    std::vector<DictViewerLine> read(int64_t first, int64_t count) const;
    // For the kinds that read a page at once: the bytes of that page as the dictionary writes
    // them (lines ended by CR, in ViewerRangeEncoding), at most a block; nothing for the others.
    std::optional<QByteArray> rangeBytes(int64_t first, int64_t count) const;

    // The first line from firstLine to firstLine + lineCount (inclusive) whose text holds the
    // pattern, case counting, and where in that text (ViewerLineMatcher; as
    // CFileBlock::findString). For a worker: holds the dictionary for searching a few hundred
    // lines at a time, so that a rebuild or a removal waits only for those; stops, finding
    // nothing, once the dictionary is withdrawn or the job running it is cancelled.
    CFileBlock::Match find(const QString& pattern, int64_t firstLine, int64_t lineCount) const;

private:
    std::vector<DictViewerLine> readRange(int64_t first, int64_t count) const;
    std::vector<DictViewerLine> readRecords(int64_t first, int64_t count) const;

    CZDict& mDict;
    const CFileBlock& mBlock;
    bool mFormatted;
};
