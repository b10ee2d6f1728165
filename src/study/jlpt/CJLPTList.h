#pragma once

// The JLPT study lists: up to 15 numbered lists, one on show with its entries, a position that
// walks them in plain or shuffled order, learned marks per list kept in the preferences, a mode
// that skips learned entries, the display text of the entry on show, translations looked up in
// EDICT, and whether downloaded JLPT recordings are present.
//
// Lists 1-4 are the JLPT levels (list n shows level index n - 1, JLPT n); lists 5-15 are text
// files: the data folder's "list" file, the user dictionary (5 rows or more), then the files of
// the data folder's "list/" and "jlpt/" folders.
//
//   CJLPTList& list = sharedJLPTList();
//   list.SelectList(4);                      // JLPT 4, the position on the saved line
//   QByteArray word, text;
//   list.FormatEntry(word, text);            // 1576: both in Shift_JIS X0213
//   list.Move(1);                            // the next entry (an unlearned one when hiding)
//
// A line is a number of the list's own order of lines; a position indexes the walking order,
// which is the lines themselves unless "jlpt:mRandom" shuffles them.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>

#include "japanese/EncodingTable.h"
#include "study/jlpt/JLPT.h"

class CJLPTList : public JLPT {
public:
    static constexpr int kMaxLists = 15;
    static constexpr int kLevelLists = 4;
    static constexpr int64_t kMaxLines = 6000;
    static constexpr int64_t kLineBytes = 4096;
    static constexpr CFStringEncoding kUTF8 = Encoding::UTF8;

    // Over the files jlptFilesFolder() names: the lists collected, the audio folders checked.
    CJLPTList();
    // Over "jlpt_dtc" and "jlpt_je" in the folder (ending with '/').
    explicit CJLPTList(const std::string& folder);
    // SaveState, then WriteList when the list is editable.
    ~CJLPTList() override;

    // --- The list table ---
    // Rebuilds the table (the four levels, the "list" file, the user dictionary, the files of
    // "list/" and "jlpt/"), makes "list/" when missing: the list count.
    int CollectLists();
    int ListCount() const { return static_cast<int>(mListPaths.size()); }
    // The path of the table index; empty outside the table.
    std::string ListPath(int index) const;
    // The path's part after its last '/'; nothing outside the table.
    std::optional<std::string> ListFileName(int index) const;
    // The data folder's "list/wordList.txt": a list once it is in the table.
    const std::string& WordListPath() const { return mWordListPath; }
    // Selects the word list again when on show, appends it to the table when missing (and
    // there is room); nothing when it is listed but not on show.
    void AddOrSelectList();

    // --- Selection and order ---
    // Saves the marks of the list left, reads list n (below 1 or past the table: the current
    // one), orders it, places the position on the line it held and loads the marks.
    void SelectList(int list);
    int CurrentListNumber() const { return mListNumber; }
    // The identity order, shuffled with the fixed seed 1 when "jlpt:mRandom" is set: the line
    // count.
    int64_t BuildOrder();
    // The line count as the 16-bit value the views take.
    int16_t LineCount() const { return static_cast<int16_t>(mLineCount); }
    // The walking order: entry p is the line shown at position p.
    const std::vector<int64_t>& Order() const { return mOrder; }
    // The text encoding of the list's lines (1576 for the levels).
    CFStringEncoding ListEncoding() const { return mListEncoding; }
    // The stored bytes of the line of a file list; empty for the levels and outside.
    QByteArray LineText(int64_t line) const;

    // --- The position ---
    int64_t Position() const { return mPosition; }
    // The views' slider and find actions place the position directly.
    void SetPosition(int64_t position) { mPosition = position; }
    // The position last shown; -1 before any.
    int64_t CurrentLine() const { return mCurrentLine; }
    // The line at the position, or the position itself outside the list.
    int64_t CurrentWord() const;
    // The position wrapped into the list (0 for an empty list, nothing else changed), which
    // becomes the current line; the list number through list (may be null).
    int64_t CurrentPosition(int* list = nullptr);
    // CurrentPosition one entry further.
    int64_t Advance(int* list = nullptr);
    // Moves by step, wrapping at both ends; while hiding, on past learned entries (a step of 0
    // as 1) for at most line count + 1 tests: the position.
    int64_t Move(int64_t step);
    // The list number "jlpt:mLevel" (1-4, else 4) and the line "jlpt:mWordNum" (0 when
    // negative); SelectList brings the line within the list.
    void RestorePosition();
    // The line at the position and the marks into the preferences ("jlpt:mLevel",
    // "jlpt:mWordNum"); the position becomes that line.
    void SaveState();

    // --- Learned marks ---
    // Stored under "jlpt:learned:<n>" for a level list, "jlpt:learned:<file name>" for a file.
    // Reads the list's marks and "jlpt:hideLearned", then Move(0): the position.
    int64_t LoadLearnedMarks();
    void SaveLearnedMarks();
    // Marks the line at the position (true: learned), then Move(0): the position.
    int64_t MarkCurrentLearned(bool learned);
    // The unlearned lines among 0 .. line - 1 (0 for a line outside the list); the unlearned
    // lines of the whole list through total (may be null).
    int64_t CountUnlearned(int64_t line, int64_t* total = nullptr) const;
    // Hides learned entries or shows them again ("jlpt:hideLearned"), then Move(0).
    int64_t SetHideLearned(bool hide);
    bool HideLearned() const { return mHideLearned; }
    // Clears every mark; the stored marks change at the next save.
    void ClearMarks();
    bool LearnedMark(int64_t line) const;

    // --- Entries ---
    // The entry at the position as its word and its text (the position wrapped and made the
    // current line): their encoding, 0 for an empty list, -1 when a level word is unreadable.
    int FormatEntry(QByteArray& word, QByteArray& text);
    // The entry at a table row: the row is taken as a position (negative: the last, past the
    // end: the first) and read at its line. As JLPT::getJLPTWord for the levels; -1 for file
    // lists.
    int GetWord(int64_t row, QByteArray& word, QByteArray& rest);
    // The first EDICT entry (the dictionary named "edict") of the word, given in the list's
    // encoding and answered in it; a leading '〜' is skipped. Null without "edict" or without
    // an entry. The text stays valid until the next call.
    const char* TranslationOf(const char* word);
    // The recording of the entry at the position; nothing for file lists or without one.
    std::optional<QString> CurrentAudioFile();

    // --- Recordings ---
    // True when the data folder's "jlpt" holds one of "JLPT 1" .. "JLPT 4".
    bool CheckAudioFolders();
    bool AudioAvailable() const { return mAudioAvailable; }

    // --- Editing (only while editable; nothing sets it but tests) ---
    void SetEditable(bool editable) { mEditable = editable; }
    // Inserts "new word here\t?" after the line (-1: the current one).
    void InsertNewLine(int64_t line = -1);
    // Removes the line (-1: the current one); the current line becomes -1.
    void DeleteLine(int64_t line = -1);
    // Places the position on the line and looks it up in EDICT.
    void GoToLine(int64_t line);
    // Writes the lines back to the list's file, atomically, each ending in CR.
    void WriteList();
    // Drops the stored line texts (the line count is the caller's).
    void FreeLines();
    void NoOp(int64_t line);

private:
    void InitList();
    bool IsFileList() const { return mListNumber > kLevelLists; }
    // The key of the list's marks; empty for a list outside the table.
    QString MarksKey() const;
    // The position wrapped into 0 .. line count - 1.
    int64_t WrappedPosition() const;
    void ReadListFile(const std::string& path);
    void FormatFileLine(const QByteArray& line, QByteArray& word, QByteArray& text) const;
    void FormatEdictLine(const QByteArray& line, bool kana, QByteArray& word, QByteArray& text);

    int64_t mLineCount = 0;
    QByteArray mTranslation;
    std::vector<QByteArray> mLines;
    std::vector<int64_t> mOrder;
    std::vector<uint8_t> mMarks;
    std::vector<std::string> mListPaths;
    std::string mWordListPath;
    std::string mListPath; // the file of the list on show
    CFStringEncoding mListEncoding = kEncoding;
    int64_t mPosition = 0;
    int64_t mCurrentLine = -1;
    bool mEditable = false;
    bool mAudioAvailable = false;
    int mListNumber = kLevelLists;
    bool mHideLearned = false;
};

// The process-wide list, made on first use with its saved place restored; lives on to the end
// of the process.
CJLPTList& sharedJLPTList();
// Hands the shared list over, null when none was made: the next use makes it afresh from the
// settings and files in effect then. For tests, once no window holds the list.
std::unique_ptr<CJLPTList> takeSharedJLPTList();

// A "jlptaudio….zip" (name any case, extension exactly "zip") unpacked into the data folder's
// "jlpt" (made when missing) by the installed zip extractor, which checks the audio folders
// when done: true when handed over; false for any other file or without the folder.
bool installJLPTAudioArchive(const QString& path);

// The line's characters all belong to one script (Latin, extended Latin after Latin,
// Cyrillic, Japanese or CJK compatibility; others ignored): such a line is a heading, not an
// entry. "Lesson one" and "第一課" are single-script; "猫 cat" is not.
bool isSingleScriptText(const char* bytes, int64_t length, CFStringEncoding encoding);
