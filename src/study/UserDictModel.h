#pragma once

// The learner's own dictionary: rows of five texts (word, reading, part of speech, translation,
// comment) held by one shared model and saved in "UserDict.utf8" in the user dictionary folder.
// It answers the user dictionary's searches for the engine (installed as its UserDictList),
// keeps the display order of the editor table, and asks through the UI bridge whether unsaved
// changes are to be saved.
//
//   auto model = UserDictModel::sharedInstance();   // made, loaded and installed on first use
//   model->addString(u"食べる [たべる] /(vt) to eat/"_s);
//   model->findWord(u"食べる"_s, &handler, SearchMode::AnyMatch);   // 1, the row written
//   model->save();                                  // the rows written, or -3
//
// The model belongs to the thread that made it (the main thread): its rows are changed there
// only, and read there except by the engine's searches (findWord, pathToDict), which may run on
// any thread at once. A change holds the rows alone from its first write to its last, so a search
// sees them before or after it, never half-written. Rows are addressed by storage index, except
// where a name says "row": a display row, mapped through the display order.

#include <cstdint>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>

#include "engine/prefs/UserDictList.h"
#include "study/UserDictTextParsers.h"

class UserDictModel : public QObject, public UserDictList {
    Q_OBJECT

public:
    // Rows are added up to this many; a file of more rows loads and saves whole all the same.
    static constexpr int kMaxRows = 6000;
    // The word of a row standing for an empty entry: saved and formatted as an empty line.
    static constexpr QStringView kPlaceholderWord = u"<new_word>";
    // Longest line of the file, its LF left out: far beyond any text typed or pasted, yet a
    // bound on what a damaged file makes the load hold. Typing and inserting refuse a text that
    // would make a longer line, so that every line a save writes of them reads back whole.
    static constexpr qsizetype kMaxLineBytes = 1 << 20;
    // Whether the row's line in the file stays within kMaxLineBytes.
    static bool fitsFileLine(const UserDictRow& row);

    // Sort column 0 (storage order), ascending, no rows, the file at userDictPath().
    UserDictModel();
    ~UserDictModel() override;

    // The process's model: the first call makes it, loads its file and installs it as the
    // engine's user dictionary. Main thread.
    static std::shared_ptr<UserDictModel> sharedInstance();
    // Drops the process's model, unsaved rows and all, and its place as the engine's user
    // dictionary: the next sharedInstance() loads the file at userDictPath() then. For tests,
    // once no window shows the model.
    static void discardSharedInstance();
    // gUserDictFolder + "UserDict.utf8"; empty while the folder is not known.
    static QString userDictPath();

    // --- The file ---
    // Replaces all rows by those of the file, every one of them, past kMaxRows too (a non-empty
    // path becomes the model's file first); when it cannot be opened, the legacy "UserDict"
    // beside it is read and saved at once as "UserDict.utf8". Only ";;" lines before the first
    // row are header lines; a NUL byte reads as a blank. Storage order, clean. The row count,
    // or -43 (no rows) when neither opens.
    int load(const QString& path = {});
    // Writes every row, atomically: the rows written (placeholders too), or -3 with the file as
    // it was and the rows still dirty. When the load had to drop text of the file (a field that
    // is not UTF-8, a NUL byte, a cut line, a sixth field), the first save keeps the old file as
    // "UserDict.utf8.bak" (or .bak1, .bak2 ...) beside it and says so.
    int save();
    // The byte order mark and the rows as the file holds them, without its two header lines.
    QByteArray UTF8Data() const;
    bool isDirty() const override { return mDirty; }
    // Whether the window or application may close: a dirty list (an emptied one too) asks
    // "Save", "Cancel" or "Don't Save"; false for Cancel (Escape, too) and for a save that
    // failed.
    bool shouldClose();
    QString pathToDict() const override;

    // --- Rows ---
    int32_t count() const override { return static_cast<int32_t>(mRows.size()); }
    const QList<UserDictRow>& wordArray() const { return mRows; }
    // One file line (UTF-8, a leading byte order mark stepped over): 1 added, 0 skipped (";;"
    // header or comment while headerAllowed, or empty), -1 the list is full (the limit
    // message follows). Without headerAllowed a ";;" line is a row like any other.
    int16_t addLine(std::string_view line, bool headerAllowed = true);
    // A line of free text sent from a view, parsed and trimmed: false for a text too short,
    // one that gives no field, or a full list.
    bool addString(const QString& text);
    // Appends "word <n>" with four empty fields: false when the list is full.
    bool addNewWord();
    // Replaces field column - 1 (column 1-5) of the row shown at the display row; every main
    // window but the sender's reloads its table. False when there is no such row or column, or
    // the row would pass kMaxLineBytes (said, and the field left as it was).
    bool editEntryAtRow(int row, int column, const QString& text, const QObject* sender = nullptr);
    // Removes the row shown at the display row and rebuilds the order: the dirty flag.
    bool deleteRow(int row);
    // Inserts the row before the storage index (clamped to the rows), rebuilds the order and
    // has every main window but the sender's reload: false when the list is full or the row too
    // long (said).
    bool insertObject(const UserDictRow& row, int index, const QObject* sender = nullptr);

    // Moves the rows at the storage indexes (invalid ones ignored), in their storage order, to
    // stand before the row now at the storage index before (count() or more: to the end);
    // rebuilds the order and marks the list dirty. The rows' new storage indexes.
    QList<int> moveRows(QList<int> indexes, int before);

    // Field 0-4 of the row at the storage index; empty outside.
    QString getEntryComponentAtIndex(int index, int component) const;
    // The five fields joined by TABs.
    QString tabbedStringAtIndex(int index) const;
    // The formatted line of the search, the editor's copy and the study lists: the word padded
    // to more than five characters, the reading in brackets when word and reading begin with
    // Japanese, each field followed by a TAB, then LF. "日本","にほん","","Japan","" gives
    // "日本    \t[にほん]\t\tJapan\t\t\n"; a placeholder gives "\n".
    QByteArray getLineAtIndex(int index) const;

    // True while a row can be added; with showMessage, a full list shows "Maximal size of
    // userDict is 6000 entries." half a second later.
    bool checkSize(bool showMessage);
    // A warning with the message and "OK": true when it was pressed.
    static bool runAlert(const QString& message);

    // --- Display order ---
    // Column 0 storage order, 1-5 a field; direction 1 ascending, 0 descending; -1 keeps the
    // current one. Fields sort by their first 16 lower-case UTF-8 bytes, empty ones after all
    // texts, ties in storage order.
    void doSort(int column, int direction);
    void resort() { doSort(mSortColumn, mSortDirection); }
    void setDefaultOrder();
    int sortColumn() const { return mSortColumn; }
    int sortDirection() const { return mSortDirection; }
    // The storage index shown at the display row; -1 outside the rows.
    int sortedItemAtRow(int row) const;
    // The display row showing the storage index; count() - 1 when none does.
    int sortedIndexOfRow(int index) const;
    int sortedIndexOfLastRow() const { return sortedIndexOfRow(count() - 1); }
    int lastClickedColumn() const { return mLastClickedColumn; }
    void setLastClickedColumn(int column) { mLastClickedColumn = column; }

    // --- Searches ---
    // The rows whose formatted line holds the word (delimiters ignored, the match's place
    // accepted by the mode), written with the match highlighted when output is given: their
    // number.
    int32_t findWord(
        const QString& word, CStyleTextHandler* output, SearchMode mode) const override;
    // A row's word or reading is the word, delimiters around either and letter case aside.
    bool hasWord(const QString& word) const override;
    // The first row whose formatted line begins with the text: its storage index, or -1.
    int findHeadword(const QString& text) const;
    // The first row from the storage index on whose formatted line holds the text
    // (case-sensitive): its storage index, or -1.
    int findOneWord(const QString& text, int from) const;

    // --- Word lists (comma-separated Shift-JIS lines) ---
    // Replaces all rows by the word list's (a file in the data folder), storage order, clean:
    // the row count, or -43 when it cannot be opened.
    int loadWordList(const QString& fileName);
    // "A,B,C,D" gives the row C, B, part of speech, D, A: 1, 0 for fewer than three commas, -1
    // for a full list.
    int addWordListLine(const char* line);
    // "x translation w o r d 1" gives the row "word", "", "", "translation", "": 1, 0 for too
    // few parts or no word, -1 for a full list.
    int addLineWL(const char* line);

private:
    // Holds the rows alone while it lives; changes nested in a change share its hold, so the
    // outermost one decides when searches see the rows again, and tells the dictionary set when
    // the rows went from none to some.
    class RowsChange {
    public:
        explicit RowsChange(UserDictModel& model);
        ~RowsChange();
        RowsChange(const RowsChange&) = delete;
        RowsChange& operator=(const RowsChange&) = delete;

    private:
        UserDictModel& mModel;
    };
    // Held shared for a search on another thread; not held on the model's own thread, which is
    // the only one that changes the rows.
    std::shared_lock<std::shared_mutex> holdRowsForReading() const;

    // Appends the row shown last: false (limit message) when the list is full.
    bool appendRow(UserDictRow row, bool markDirty = true);
    // Appends the row shown last, whatever the count: the load's rows are all kept.
    void storeRow(UserDictRow row);
    // The row of a file line, or nothing for a header line (";;" while headerAllowed) or a
    // line without text; droppedText is set when some of the line's text is not in the row.
    static std::optional<UserDictRow> rowOfFileLine(
        std::string_view line, bool headerAllowed, bool& droppedText);
    // Whether the row fits a line of the file; when it does not, says so and refuses it.
    static bool acceptsLength(const UserDictRow& row);
    void changed(const QObject* sender);
    // Copies the file to a free backup name: that name, or nothing when the copy failed.
    std::optional<QString> keepBackup() const;

    int mSortColumn = 0;
    int mLastClickedColumn = -1;
    int mSortDirection = 1;
    bool mDirty = false;
    bool mLoadDroppedText = false; // the rows hold less than the file they came from
    // Entry i is the storage index shown at display row i; as many entries as rows.
    std::vector<int32_t> mOrder;
    // The rows and the path searches read; written only under a RowsChange.
    QList<UserDictRow> mRows;
    QString mUserDictPath;
    mutable std::shared_mutex mRowsLock;
    int mChangeDepth = 0; // the model's thread only
    int32_t mRowsBeforeChange = 0; // the count as the outermost change began
};
