#pragma once

// Reading the records of a universal dictionary as its kind lays them out, from a file given to
// the reader: the dictionary's own file when the index build reads it from start to end, or a
// file of one call's own (UEntryFile), so that searches of one dictionary on several threads
// never share a file position, a read buffer or a flag.
//
//   UEntryFile file(dict, 32000);
//   if (file.IsOpen() && file.Records().SeekEntry(offset))
//       file.Records().ReadEntry(text, sizeof text, dict.RecordSeparator());

#include <cstdint>
#include <optional>
#include <vector>

#include <QString>

#include "util/files/CZFile.h"

class UDict;

class URecordReader {
public:
    // Reads through file (not owned) in the layout of dict (not owned); neither may go first.
    URecordReader(const UDict& dict, CZFile& file);
    URecordReader(const URecordReader&) = delete;
    URecordReader& operator=(const URecordReader&) = delete;

    // Readers read at the current position, store at most size - 1 bytes and a NUL, and note
    // where the record began (RecordStart). The length, or -1 at the end of the file.
    //
    // The next non-empty record: up to the record separator, or a line when there is none.
    int64_t ReadEntryLine(char* text, int64_t size);
    // ReadEntryLine, as plain text for HTML records (tags dropped, line breaks as tabs).
    int64_t ReadTextRecord(char* text, int64_t size);
    // The next non-empty line of Shift-JIS EIJIRO text (size - 2 bytes at most): a leading
    // black square (81 A1) dropped, each black circle (81 9C) written as ", ".
    int64_t ReadEijiroLine(char* text, int64_t size);
    // ReadEntryLine for keys shown as "[key] article": "] " becomes "]:", parentheses around
    // the article ("] (text)" to the line's end or to ") =") become blanks and the first "..."
    // becomes "～". The line's length, which does not change; below 1 as ReadEntryLine gives.
    int64_t ReadBracketEntryLine(char* text, int64_t capacity);
    // The record at the current position as the dictionary reads its entries: UTF-16 lines
    // two bytes at a time; names beginning "tuf" without their first "[...]" group and "[+対格]";
    // with the key separator '|' the bars as blanks ("a|b|1c" gives "a b1:c"); HTML records under
    // the end mark "text" as plain text; keys shown as "[key]" (ReadBracketEntryLine); EIJIRO text;
    // plain records as they stand; and markup records byte by byte up to the end mark (or the
    // line end without one), entities other than "&lt;"/"&gt;" decoded, a blank before each
    // number in the first 63 bytes, "<br clear="all">" and "<hr...>" dropped from HTML text.
    // A markup record that fills the buffer is cut at its last blank (EntryWasCut). The
    // length, or -1 at the end of the file.
    int64_t ReadEntry(char* text, int64_t size, const char* endMark);
    // Moves to an entry's offset through the read buffer; false when that fails.
    bool SeekEntry(int64_t offset);
    // The entry at the offset as a string in the dictionary's encoding, read with ReadEntry
    // into the buffer; nothing when it cannot be read or converted. The file must be open.
    std::optional<QString> EntryStringAt(int64_t offset, std::vector<char>& buffer);

    // Whether the last markup record read was cut to fit its buffer.
    bool EntryWasCut() const { return mEntryCut; }
    // Where the last record read began.
    int64_t RecordStart() const { return mRecordStart.value_or(mFile.lineStart()); }

private:
    int64_t ReadMarkupRecord(char* text, int64_t size, const char* endMark);
    int64_t ReadBarSeparatedLine(char* text, int64_t size);
    int64_t ReadTufLine(char* text, int64_t size);
    // The byte-by-byte readers note their record's start here; the file's own line readers
    // note it in the file.
    void NoteRecordStart() { mRecordStart = mFile.position(); }

    const UDict& mDict;
    CZFile& mFile;
    std::optional<int64_t> mRecordStart;
    bool mEntryCut = false;
};

// A reader of the dictionary's data file of one call's own, open for reading while it lives.
class UEntryFile {
public:
    // Opens the dictionary's data file with a read buffer of that size (at most
    // CFileOpener::kMaxBufferSize).
    UEntryFile(const UDict& dict, int64_t bufferSize);
    UEntryFile(const UEntryFile&) = delete;
    UEntryFile& operator=(const UEntryFile&) = delete;

    bool IsOpen() const { return mOpen; }
    URecordReader& Records() { return mRecords; }

private:
    CZFile mFile;
    URecordReader mRecords;
    bool mOpen;
};
