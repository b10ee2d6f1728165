#pragma once

// The dictionary interface that the dictionary set, the windows and the installers see of every
// dictionary: its language pair, kind, names, flags, information text, index files and a plain
// full-text scan. Three classes in a chain: DictLanguages (the language pair), CDictKind (kind
// code and text encoding) and CDict (names, flags, dictionary-level operations). CDict is the
// second base of every dictionary (CZDict); the operations that need the data file are pure
// here and answered by CZDict.
//
//   DictLanguages(1, 0).LanguagePairCode()   // -> 'jpen' (0x6A70656E)
//   dict->GetInfo(text, sizeof text)          // -> "edict\rLength: 18.1 MB (18,964,712 bytes)..."

#include <atomic>
#include <cstdint>
#include <string_view>
#include <optional>
#include <shared_mutex>
#include <string>

#include <QByteArray>
#include <QString>

#include "engine/names/DictKinds.h"
#include "engine/dict/SearchHold.h"
#include "engine/dict/SearchResult.h"
#include "engine/dict/SearchSettings.h"
#include "japanese/EncodingTable.h"

class CProgressT;
class CResults;
class CStyleTextHandler;
class CUniBuffer;
class CFileBlock;
class AttributedText;
struct LineIndexDict;
struct Result;

// Engine language numbers.
namespace DictLanguage {
inline constexpr int16_t Unset = -1;
inline constexpr int16_t English = 0;
inline constexpr int16_t Japanese = 1;
inline constexpr int16_t Russian = 7;
inline constexpr int16_t French = 101;
inline constexpr int16_t German = 102;
inline constexpr int16_t Ukrainian = 103;
inline constexpr int16_t RussianGroup = 108; // searched like Russian
} // namespace DictLanguage

// The first language when it is not 0, else the second; -1 (unset) becomes 0:
// (-1, 1) gives 0, (0, 1) gives 1, (7, 0) gives 7.
int16_t chooseLanguageCode(int16_t first, int16_t second);

// The string as UTF-8 in at most size - 1 bytes (whole characters), NUL-terminated; the byte
// length. 0 (and text empty when size > 0) for no room.
int64_t cfStringToUTF8(const QString& string, char* text, int64_t size);

// The character value at text, of which `available` bytes may be read, for comparing text of a
// language: an ASCII byte lower-cased (length 1); from 0x80 up, Japanese (1) reads a Shift-JIS
// double-byte code with hiragana as katakana and symbols as a space (length 2, or 1 when only
// one byte is left); Russian (7) folds the Mac Cyrillic byte; other languages lower-case it.
// "A" gives 'a'; Shift-JIS "あ" (82 A0) in Japanese gives 0x8341 ("ア").
uint32_t decodeChar(const char* text, int64_t available, int language, int* length);

// "EDICT (1 entry)", "EDICT (3 entries)" when count equals total, else "EDICT (2 of 5 found
// entries)", the name upper-cased and made printable (printableName), the suffix (may be null)
// appended; written into at most size bytes with a NUL. The length written.
int64_t formatEntryCount(
    int64_t count, int64_t total, const char* name, char* text, int64_t size, const char* suffix);

// The preferences key of the user's name for the dictionary at the path: "dictNames/" and the
// part of the path after "/Dicts/", percent-encoded (it holds '/', which the preferences would
// read as groups). Empty when the path has no such part.
//   customNameKey("/home/u/Dicts/stardict/x.ifo")   // -> "dictNames/stardict%2Fx.ifo"
QString customNameKey(const char* path);

class DictLanguages {
public:
    DictLanguages(int16_t source, int16_t target);
    virtual ~DictLanguages();

    virtual int16_t GetSourceLanguage() const;
    virtual int16_t GetTargetLanguage() const;
    // chooseLanguageCode(source, target).
    virtual int16_t GetMainLanguage() const;
    virtual CFStringEncoding GetSourceEncoding() const;
    virtual CFStringEncoding GetTargetEncoding() const;
    // Source or target is the language; Russian (7) also matches Ukrainian (103) and 108.
    virtual bool HasLanguage(int16_t language) const;
    // 1 'j', 7 'r', 101 'f', 102 'd', 103 'u', any other 'e'.
    virtual char LanguageLetter(int16_t language) const;
    // Two letters, the first high: 1 'jp', 7 'ru', 101 'fr', 102 'de', 103 'uk', others 'en'.
    virtual uint16_t LanguageCode(int16_t language) const;
    // LanguageCode(source) high, LanguageCode(target) low: 'jpen' for Japanese-English.
    virtual uint32_t LanguagePairCode() const;
    virtual bool IsJapanese() const;

    // The dictionary kinds and the dictionary set fix the pair after construction.
    void SetLanguages(int16_t source, int16_t target);
    // Only the sides still unknown take the given languages: one code in a name keeps its
    // language and a later step gives the partner.
    void CompleteLanguages(int16_t source, int16_t target);

protected:
    int16_t mSourceLanguage;
    int16_t mTargetLanguage;
};

class CDictKind : public DictLanguages {
public:
    // The encoding becomes encodingOfLanguage of the main language.
    CDictKind(int16_t source, int16_t target, DictKindCode kindCode);
    ~CDictKind() override;

    DictKindCode GetKindCode() const { return mKindCode; }
    virtual int64_t GetKindData() const;
    virtual CFStringEncoding GetEncoding() const;
    virtual void SetEncoding(CFStringEncoding encoding);

protected:
    DictKindCode mKindCode;
    int64_t mKindData = 0;
    CFStringEncoding mEncoding;
};

class CDict : public CDictKind {
public:
    static constexpr int kNameSize = 65; // 64 bytes and a NUL
    static constexpr int kTitleSize = 256; // 255 bytes and a NUL

    // Active, not indexed, no entries, kind 'dict', empty name and title, no separator.
    CDict(int16_t source, int16_t target, DictKindCode kindCode);
    ~CDict() override;
    CDict(const CDict&) = delete;
    CDict& operator=(const CDict&) = delete;

    virtual void Prepare();
    virtual int32_t GetEntryCount() const;
    virtual int32_t GetReserved() const;

    // --- Answered by the file-bound dictionary (CZDict) and the kinds ---
    // The searches take the settings of one search as their last parameter; by default they
    // read the preferences once (currentSearchSettings). Overrides repeat that default.
    //
    // Writes the entries that match the length-prefixed query (in the dictionary's encoding)
    // into output; fit holds the shortest match that counts on entry and the length matched on
    // return; total (may be null) receives the hits; wholeMatch (may be null) is set when an
    // entry held the whole key. The entries written.
    virtual int32_t Search(const unsigned char* query, CStyleTextHandler& output,
        CProgressT* progress, int16_t* fit, int64_t* total,
        const SearchSettings& settings = currentSearchSettings(), bool* wholeMatch = nullptr)
        = 0;
    // Whether what Search writes depends on the fit it is given on entry: the styled join
    // searches such a dictionary again when the dictionaries before it ask for a longer match.
    virtual bool StyledSearchReadsFit() const { return true; }
    // Whether Search's fit counts the query's characters (UTF-16 units) rather than the key's
    // bytes: 田中 in EUC-JP is a fit of 2, not 4.
    virtual bool SearchFitCountsCharacters() const { return false; }
    // The headwords matching the query as a list the caller owns (rows null when none);
    // matched (may be null) holds the shortest match that counts on entry where the kind uses
    // one, and receives the result's fit. Base: nothing.
    virtual SearchResult FindEntries(const QString& query, CProgressT* progress, int16_t* matched,
        const SearchSettings& settings = currentSearchSettings());
    // Whether the word is one of the dictionary's words: an entry's headword or reading equals
    // it, compared as the kind's search compares (kana forms, width, letter case), not merely a
    // part of a longer entry. Base, for kinds without headwords: whether FindEntries matched the
    // whole word. Called under a search hold.
    //   edict.HasWord(u"雨"_s)        // -> true
    //   edict.HasWord(u"雨が降"_s)    // -> false: only inside 子供騒げば雨が降る
    virtual bool HasWord(
        const QString& word, const SearchSettings& settings = currentSearchSettings());
    // The creation date as text in at most size bytes; true when one was found.
    virtual bool GetCreationDate(char* text, int64_t size) = 0;
    virtual int64_t GetDataSize() = 0;
    // The data file's path.
    virtual const char* GetPath() const = 0;
    // Opens or builds the index; non-zero when the dictionary is usable.
    virtual int MakeIndex(CProgressT* progress) = 0;
    // The whole text in memory and its length; null when the kind does not load it.
    virtual const char* GetText(int64_t& length) = 0;
    // Base: 0.
    virtual int64_t GetPosition();

    // CDict::Search with a UTF-8 query (at most 254 bytes); on hits the result text, read in the
    // dictionary's encoding, replaces the output's content. The search's result.
    virtual int32_t SearchUnicode(const QString& query, CProgressT* progress, CUniBuffer& output,
        int16_t* length, const SearchSettings& settings = currentSearchSettings());
    // The line at the offset of the data file (read afresh, cut at NUL, LF or CR) in at most
    // size - 1 bytes, NUL-terminated: its length, -1 when unreadable.
    virtual int64_t ReadTextAt(int64_t offset, char* text, int64_t size);
    // ReadTextAt, then HeadwordLength of what was read.
    virtual int64_t ReadHeadwordAt(int64_t offset, char* text, int64_t size);
    // strlen; the kinds narrow it.
    virtual int64_t HeadwordLength(const char* text) const;
    // The user's name for the dictionary, stored in the preferences under customNameKey of the
    // path (GetPath when path is null), becomes the name, cut to whole characters within the
    // name's 64 bytes: true when one was found.
    virtual bool LoadCustomName(const char* path);
    // Empties the output, then Search(query, output, no progress, fit 255, total).
    virtual int32_t SearchInto(const unsigned char* query, int64_t* total,
        CStyleTextHandler& output, const SearchSettings& settings = currentSearchSettings());
    // Data size plus the data file's modification time in seconds (plus 1 for 'kdic'), computed
    // once and cached; it changes when the data file changes.
    virtual int32_t GetStamp();
    virtual void SetStamp(int32_t stamp);
    virtual const char* GetName() const;
    // The display name of the dictionary's class ("CZDict" here; "EDICT", "EPWING", ... in the
    // kinds) copied into text (size bytes); null for a null text.
    virtual const char* GetKindName(char* text, int64_t size) const;
    // What each GetKindName does with its name: copied into text (cut to size - 1 bytes),
    // null for a null text.
    static const char* CopyKindName(char* text, int64_t size, std::string_view name);
    // Name, title, "\rLength: 1.0 KB (1,024 bytes)", "\rEntries:  1,234", "\rCreated:  ..."; a
    // part goes in only when it and a margin still fit in size bytes. Empty for null.
    virtual const char* GetInfo(char* text, int64_t size);
    virtual const char* GetTitle() const;
    virtual DictKindCode GetKind() const;
    virtual int32_t GetCount() const;
    // The headword of an entry line (at most 254 bytes) copied into text (size bytes): up to the
    // separator when one is set, else up to the first tab, ": " or space; a final ',' or '.'
    // dropped. "cat\tgloss" gives "cat"; "cat, dog" gives "cat". Its length, 0 for none.
    virtual int64_t GetHeadword(const char* line, char* text, int64_t size) const;
    virtual const char* GetSeparator() const;
    // Empties the name; then the custom name, else the name made from the path.
    virtual void SetDefaultName(const char* path);
    // GetPath followed by ".idxn" in text; null when there is no path or it does not fit.
    virtual char* GetIndexPath(char* text, int64_t size) const;
    virtual bool IsActive() const;
    // The name begins with "wiki", ignoring case.
    virtual bool IsWiki() const;
    virtual bool IsIndexed() const;
    // Removes the ".idxn" and ".idxl" files, deactivates the dictionary while MakeIndex builds
    // the index afresh, and restores the active flag when it is indexed then. False when the old
    // index cannot be removed.
    virtual bool RebuildIndex(CProgressT* progress);
    // Removes the ".idxn" file (indexed becomes false) and the ".idxl" file. 0.
    virtual int RemoveIndexFiles();
    virtual void ClearIndexed();
    // Scans the text for the lines that hold the longest run (at least 4 characters, or the whole
    // query when shorter) of the length-prefixed query's characters, compared as decodeChar
    // gives them with separators skipped; writes them into output with the run highlighted, a
    // longer run replacing the lines written before. fit (may be null) receives query length x
    // best run / pattern length. EDICT lines are shown formatted (with romaji as the settings
    // say). The lines written.
    virtual int32_t ScanText(const char* data, int64_t dataLength, const unsigned char* query,
        CStyleTextHandler& output, CProgressT* progress, int16_t* fit,
        const SearchSettings& settings = currentSearchSettings());
    virtual void SetCount(int32_t count);
    virtual void SetActive(bool active);
    virtual void SetKind(DictKindCode kind);

    // --- Books that render their own articles and carry links into themselves (EPWING) ---
    // Other dictionaries have none of these: 0 and nothing.
    //
    // The number the book's links carry to find their dictionary again.
    virtual int32_t GetBookNumber() const;
    // The article of a headword row of the result list, the query marked in it.
    virtual std::optional<AttributedText> ContentForResult(
        const std::optional<QString>& query, const Result& row);
    // The text at a place of the book and the piece after it.
    virtual std::optional<AttributedText> EntryAtLocation(int32_t page, int32_t offset);
    // The sound data between two places of the book.
    virtual std::optional<QByteArray> SoundBetween(
        int32_t fromPage, int32_t fromOffset, int32_t toPage, int32_t toOffset);

    // --- Dictionaries that write themselves out as text lines (StarDict) ---
    // Other dictionaries cannot: 0 records and an empty path.
    //
    // Every record as one line "headword: text" into the data folder's MDICT_files; the
    // records written, 0 on failure.
    virtual int32_t ExportForMdict();
    // The file ExportForMdict writes.
    virtual QString MdictExportPath() const;

    // --- What views ask of a dictionary without knowing its format ---
    // Other dictionaries have none of it: false, nothing and empty answers.
    //
    // The file viewer reads the entries of StarDict, dictd-form and EPWING dictionaries a page
    // at a time (ReadViewerRange) instead of as the data file's lines.
    virtual bool ReadsViewerRanges() const;
    // What the viewer's line index needs to know of the dictionary: its name, kind and
    // encoding; the kinds read a page at a time add the kind they are indexed as, their record
    // count, their headword list or where their first record begins.
    virtual LineIndexDict LineIndexFacts();
    // The encoding of what ReadViewerRange writes.
    virtual CFStringEncoding ViewerRangeEncoding() const;
    // The block's entries first .. first + count - 1 as text lines ended by CR, at most size
    // bytes with a NUL into text: the bytes written; nothing when the kind reads no ranges.
    // formatted: as the dictionary shows its entries rather than as stored.
    virtual std::optional<int64_t> ReadViewerRange(const CFileBlock& block, int64_t first,
        int64_t count, bool formatted, char* text, int64_t size);
    // The viewer can save the headword rows (EPWING subbooks) as a text file.
    virtual bool SavesHeadwordRows() const;
    // The HTML of the entries a cross-reference link names (StarDict).
    virtual std::optional<QString> ArticleForLink(const QString& word);
    // The dictionary's information file (a StarDict ".ifo"); empty when it has none.
    virtual std::string InformationFilePath() const;

    // Whether searches of the dictionary may run at the same time: true for a kind whose search
    // keeps nothing of itself in the dictionary (no file position, no scratch buffers, no
    // tables filled on first use). The others' searches take turns.
    virtual bool SearchesAtOnce() const { return false; }
    // Held for a search: shared with other searches when SearchesAtOnce, else alone. The results
    // are the caller's, so searches on two threads each get their own.
    [[nodiscard]] SearchHold HoldForSearch() const;
    // HoldForSearch for a search that must not wait behind a removal or a rebuild: not held
    // (owns_lock false) once the dictionary is withdrawn or the calling job is cancelled.
    [[nodiscard]] SearchHold HoldForSearchUnlessWithdrawn() const;
    // Held alone, for changing the dictionary (its index rebuilt): once the searches in its
    // middle are done, and no search begins until it is let go.
    [[nodiscard]] SearchHold HoldForChange() const;

    // A dictionary taken out of its set (removed, or handed to a rebuild) is withdrawn until it
    // is listed again: searches that have not begun skip it, and whoever rebuilds it holds it
    // for searching, so it changes only once the searches in its middle are done.
    bool IsWithdrawn() const { return mWithdrawn.load(std::memory_order_acquire); }
    void SetWithdrawn(bool withdrawn) { mWithdrawn.store(withdrawn, std::memory_order_release); }

protected:
    void SetIndexed(bool indexed) { mIndexed = indexed; }
    // Copies at most kTitleSize - 1 bytes.
    void SetTitle(const char* title);
    void SetSeparator(const char* separator) { mSeparator = separator; }

    DictKindCode mDictKind;
    bool mActive = true;
    int32_t mEntryCount = 0;
    char mName[kNameSize] = {};
    char mTitle[kTitleSize] = {};
    bool mIndexed = false;
    const char* mSeparator = nullptr; // not owned; outlives the dictionary
    int32_t mStamp = 0;
    mutable std::shared_mutex mSearchMutex;
    std::atomic<bool> mWithdrawn { false };

private:
    // One hit line of ScanText, highlighted from..to (exclusive), into the output.
    void AddScanHit(const char* line, int64_t length, int64_t from, int64_t to,
        CStyleTextHandler& output, const ResultFormat& format) const;
};

// A listed dictionary changed in place (its index rebuilt) while searches may run on other
// threads: withdrawn while the hold lives, so searches that would begin skip it, and the change
// begins once the search in its middle is done.
class DictChangeHold {
public:
    explicit DictChangeHold(CDict& dict)
        : mDict(dict)
        , mWithdrawn(dict.IsWithdrawn())
    {
        mDict.SetWithdrawn(true);
        mHeld = mDict.HoldForChange();
    }
    ~DictChangeHold()
    {
        mHeld.unlock();
        mDict.SetWithdrawn(mWithdrawn);
    }
    DictChangeHold(const DictChangeHold&) = delete;
    DictChangeHold& operator=(const DictChangeHold&) = delete;

private:
    CDict& mDict;
    bool mWithdrawn; // as it was before
    SearchHold mHeld;
};
