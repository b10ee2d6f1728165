#pragma once

// The universal text dictionary: one class that reads most plain-text and XML dictionary files
// (XDXF, DSL-style text, JMdict XML, SDIC, HTML lists, user text dictionaries, EIJIRO text,
// example sentences, the Japanese-Russian line formats, plain Cyrillic and Japanese lists). A
// kind code chooses the encoding, how records are separated, where the key part of a record
// ends, the language pair and the rendering; the file's name and first bytes settle the rest.
//
//   UDict dict("/dicts/eng-rus.xdxf", DictKind::Unknown);
//   dict.GetKind();            // -> 'xdxf', records "<ar>", keys "<k>", markup on
//   dict.GetSourceLanguage();  // -> 0 from the header's lang_from, target 7

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/index/GramIndex.h"
#include "engine/dict/ZDict.h"
#include "formats/udict/QueryWords.h"
#include "formats/udict/UMatcher.h"
#include "formats/udict/WordIndexFormat.h"
#include "japanese/CodePageCatalog.h"
#include "japanese/UConverter.h"
#include "util/files/MappedFile.h"

class TextDecoder;
class URecordReader;
class WordCollector;

// What a word index search carries from word to word: the mode of the search, whether keys
// close to a word by edit distance count too, and whether this search found a whole word (in
// the whole text and whole word modes only whole words count from then on).
struct WordSearchState {
    SearchMode mode = SearchMode::AnyMatch;
    bool wholeWordFound = false;
    bool nearKeys = false;

    static WordSearchState startingWith(const SearchSettings& settings);
};

class UDict : public CZDict, public UMatchSettings {
public:
    static constexpr int kRecordSeparatorSize = 32; // 31 bytes and a NUL
    static constexpr int kKeySeparatorSize = 20; // 19 bytes and a NUL
    // The end mark of ReadEntry that reads HTML records as plain text.
    static constexpr const char* kHtmlRecordTag = "text";
    // Dictionaries this large (in kilobytes) cut their index keys at the key separator.
    static constexpr int64_t kCutKeysFromKilobytes = 15001;

    // The dictionary of a file (null: an empty object) and a kind code; 'unkn' takes the kind
    // from the file name, 'udic' when that names no universal kind. The kind, the name and the
    // file's first bytes give encoding, record layout and languages (see SetupForKind and
    // ReadHeader); the creator may set more (createUDict).
    UDict(const char* path, DictKindCode kind);
    ~UDict() override;

    // A search reads through a file of its own and keeps its words, entries and counts to
    // itself; the word index is mapped and only read.
    bool SearchesAtOnce() const override { return true; }

    // The data path, its ".idxn" word index beside it and that index's length. The dictionary
    // counts as indexed as soon as a non-empty index file exists; a missing one leaves it not.
    void SetPath(const char* path) override;
    // The dictionary's text encoding, which the matcher reads its entries in too.
    void SetEncoding(CFStringEncoding encoding) override;

    // Record layout: the converter's and the dictionary's encoding, extra delimiters (null
    // keeps them), the record separator (null: records are lines), the key separator (null
    // keeps it) and the markup flag. A separator of line breaks ("\n\n", "\r\r") that the
    // file's first 8096 bytes do not hold is replaced by the first of "\r\n\r\n", "\n\r\n\r",
    // "\n\n", "\r\r", "\r\n", "\n\r", "\r", "\n" that they do. 0.
    int SetFormat(CFStringEncoding encoding, const char* delimiters, const char* recordSeparator,
        const char* keySeparator, bool markup);
    // The per-kind set-up of the constructor. Name words may change the kind first: "warod"
    // 'waro', "bjrd" 'bjrd', "mjrd" 'mjrd', "multitr" 'mult'; "Albion" makes a vertical bar the
    // separator of kinds without their own; "yakus" shows keys as "[key] article".
    void SetupForKind(DictKindCode kind);
    // An HTML list of "<p><b>" articles, English-Russian: 0 when the file's first 32000 bytes
    // hold at least 40 of them (records start there; indexed), -1 otherwise (not indexed).
    int DetectHtmlLayout();
    // Languages, title, some encodings and layout flags from the file's first bytes and name.
    void ReadHeader();
    // Whether index keys end at the key separator for a file of that many kilobytes: always
    // for names with "russkogo"; from kCutKeysFromKilobytes up unless the kind, the name or
    // the EDICT layout says that keys are whole lines' heads.
    bool CutsKeyAtSeparator(int64_t kilobytes) const;
    // Copies at most 31 bytes; null empties it (records are lines).
    void SetRecordSeparator(const char* separator);
    // The dictionary's and the matcher's encoding, not the converter's.
    void SetTextEncoding(CFStringEncoding encoding);
    // The dictionary's path with ".idxn" appended; empty without a path.
    std::string IndexPath() const;
    // IndexPath into text (size bytes), or empty when it does not fit; null for null.
    char* GetIndexFile(char* text, int64_t size) override;

    // --- Records of the dictionary's own file (UDictEntries.cpp, read as URecordReader reads) ---
    // At the file's current position; the record's start goes to lineStart(). The length, or
    // -1 at the end of the file.
    //
    // The next non-empty record: up to the record separator, or a line when there is none.
    int64_t ReadEntryLine(char* text, int64_t size) override;
    // The record as the dictionary reads its entries (URecordReader::ReadEntry).
    int64_t ReadEntry(char* text, int64_t size, const char* endMark);
    // The end mark of ReadEntry for the records that the index files: the record separator, or
    // kHtmlRecordTag for HTML text without one.
    const char* RecordEndMark() const;
    int64_t ReadNextEntry(char* text, int64_t size) override;

    // --- Entries by offset and by word (UDictEntries.cpp) ---
    // The entry at an offset of the data file as plain text (the file viewer's reader): read as
    // ReadEntry does, DSL articles and markup stripped. Its length, or -1 when the file cannot
    // be read there.
    int64_t ReadTextAt(int64_t offset, char* text, int64_t size) override;
    // The hits of the word (lower-cased, at most kMaxQueryUnits units) in hits, the offsets
    // of the others' lists and of the last search untouched; matchedLength (may be null) gets
    // the units matched. The number of hits.
    int64_t FindWordHits(const QString& word, std::vector<int32_t>& hits,
        int32_t* matchedLength = nullptr, const SearchSettings& settings = currentSearchSettings());
    // The entries whose key matched the whole word, joined by CR (each followed by one);
    // nothing when none did. With an output file, the entries are written there instead and
    // nothing is returned.
    std::optional<QString> EntriesOfWord(const QString& word, CZFile* output = nullptr);
    // The definition in the first entry that holds the whole word (at the start, for a word
    // beginning with a kanji): the entry from its first character of the target language on,
    // cut where "  =" begins; MJRD entries give their short translation.
    std::optional<QString> DefinitionOfWord(const QString& word);
    // The first entry of the whole word: its text cut before the first ';' after the first
    // character of the target language; splitPosition (may be null) gets the position of the
    // last punctuation before that character (0 when none). Without such a character, the
    // whole entry and splitPosition untouched.
    std::optional<QString> EntryTextForWord(const QString& word, qsizetype* splitPosition);
    // The entries (at most maximumCount) whose hit matches the word, joined by CR: entries
    // matched on less than the word must hold it; matched on more, the entry's character at
    // the word's length must not be kana or kanji. MJRD entries without their examples and
    // without the text from "• В БЯРС" on.
    std::optional<QString> GetArticleText(const QString& word, int maximumCount) override;
    // GetArticleText of the word (of the reading when the word is empty), one entry.
    std::optional<QString> LookupWithReading(const QString& word, const QString& reading) override;

    // --- Rendering (UDictRender.cpp) ---
    // Search: the length-prefixed query in the dictionary's encoding through SearchString.
    int32_t Search(const unsigned char* query, CStyleTextHandler& output, CProgressT* progress,
        int16_t* fit, int64_t* total, const SearchSettings& settings = currentSearchSettings(),
        bool* wholeMatch = nullptr) override;
    bool SearchFitCountsCharacters() const override { return true; }
    // Looks the query up and writes at most settings.maxEntries of its entries into output as
    // the kind renders them: through the matcher (the query's words in style 2), as HTML of the
    // markup converters, as one attributed record per entry for EDICT-named dictionaries (a
    // font-604 run each), or as HTML or XML. matchedLength (in: the least match wanted; may be
    // null) gets the larger of the search's matched length and the last entry's level;
    // hitCount (may be null) the hits found before the limit; wholeMatch (may be null) whether a
    // whole word was found. The entries written; 0 for an
    // empty query, a file that does not open, or a search of this dictionary that runs already.
    int32_t SearchString(const QString& query, CStyleTextHandler& output, CProgressT* progress,
        int16_t* matchedLength, int64_t* hitCount,
        const SearchSettings& settings = currentSearchSettings(), bool* wholeMatch = nullptr);

    // --- Word index (UDictIndexBuild.cpp, UDictIndexSearch.cpp) ---
    // Query units that a search looks at.
    static constexpr int kMaxQueryUnits = 64;
    // Entries one word of a search collects at most.
    static constexpr int kMaxWordHits = 20000;

    // Loads the word index, and when that fails and a progress reporter is given, builds it and
    // loads it again. Whether the dictionary can be searched; it is then marked indexed.
    int MakeIndex(CProgressT* progress) override;
    const char* GetKindName(char* text, int64_t size) const override
    {
        return CopyKindName(text, size, "UDICT");
    }
    // Reads the index header and catalog and maps the index: true when the index was
    // built from the dictionary file as it is now. The index is our own file but untrusted: a
    // header that does not parse or disagrees with the dictionary's size means "rebuild", a
    // catalog that does not fit in the file is left out.
    bool LoadIndex();
    // Reads every record, files the words of its key text under the record's offset and writes
    // "<dictionary>.idxn" in full, replacing an older index only when complete; reports to the
    // progress reporter (without one, to one from ProgressFactory). 0 when the index was
    // written; -1 when it was not (the dictionary could not be read, the index not written, or
    // the user cancelled with Escape), leaving any older index as it was.
    int BuildIndex(CProgressT* progress);
    // The word record at an offset of the index; nothing when no index is loaded, the offset
    // is outside the index or the record does not lie whole in it (a cut or damaged index).
    std::optional<WordIndexRecord> IndexRecordAt(int64_t offset) const;
    // Looks a query of length units up: split into the work area's words, the joined query
    // first, and when it does not match in full, the words together (FindWords). offsets gets
    // the entries; matchedLength (may be null) the units matched, the words' lengths when the
    // whole query matched.
    std::vector<int32_t>& FindQuery(const char16_t* query, int64_t length, QueryWords& work,
        CProgressT* progress, int16_t* matchedLength, std::vector<int32_t>& offsets,
        WordSearchState& state);
    // The entries that hold all the words found so far: each word's hits narrow the list; a word
    // that shares no entry with it replaces it only when it matched longer than all before.
    // Hiragana in the slots become katakana in Japanese dictionaries. total (may be null) gets
    // the matched length.
    std::vector<int32_t>& FindWords(char16_t (*words)[kWordSlotUnits], int count,
        CProgressT* progress, int16_t* total, std::vector<int32_t>& offsets,
        WordSearchState& state);
    // Scans the records that can hold the word (encodedWord: its bytes in the dictionary's
    // encoding, NUL-terminated) for the keys with the longest part of the word and appends the
    // entries of all those records to hits (each once, at most kMaxWordHits). bestKey (256
    // units, may be null) gets the best key, whole when it held 1 on entry, else its matched
    // part. matchedLength is the shortest match wanted (none: 2) and gets the best length.
    // Returns the hits' count (also in total); 0 when the user cancelled.
    int64_t SearchIndex(const char16_t* word, const char* encodedWord, char16_t* bestKey,
        std::vector<int32_t>& hits, int16_t* matchedLength, CProgressT* progress, int64_t* total,
        WordSearchState& state);
    // The character-pair index of the word index's keys ("<index>-grams", see GramIndex),
    // opened when it was made from the word index as it is, else built from it and written.
    // Whether contains and ends-with searches can use it; without it they read every key.
    bool LoadKeyGrams();
    // The gram index in use; null when there is none.
    const GramIndex* KeyGrams() const { return mKeyGrams.get(); }
    // The headword search: one group row for the dictionary with the number of entries found
    // and the matched length (FindWordHits gives the entries themselves). Null for no hit.
    SearchResult FindEntries(const QString& query, CProgressT* progress, int16_t* matched,
        const SearchSettings& settings = currentSearchSettings()) override;
    // The offset of the first entry, in index order, whose key holds the whole word; -1 when
    // none does.
    int64_t LookupWordUTF16(const char16_t* word);
    // Whether a record's key is the word: its headword, or a reading where the layout has one
    // (EDICT lines' "[reading]", JMdict's <reb>, "かな【漢字】" keys, EIJIRO's ｛reading｝),
    // compared as the search compares: letter case aside and, in Japanese dictionaries, hiragana
    // as katakana. A word that the index files only from inside a longer key or from an
    // article is not one. The example sentences have no keys: their whole match answers.
    //   enamdict.HasWord(u"バタビア共和国"_s)  // -> true: バタビア共和国 [バタビアきょうわこく]
    //   enamdict.HasWord(u"バタビア共"_s)      // -> false
    bool HasWord(
        const QString& word, const SearchSettings& settings = currentSearchSettings()) override;

    int32_t CatalogLength() const { return mCatalogLength; }
    const UCatalog& Catalog() const { return mCatalog; }
    // "maxEntryLen" of the index: the longest record in bytes.
    int64_t LongestEntry() const { return mLongestEntry; }
    // "headwords" of the loaded word index.
    int IndexWords() const { return mIndexWords; }

    // The file name without up to two short extensions, which the name rules test.
    const std::string& BaseName() const { return mFileName; }
    const char* RecordSeparator() const { return mRecordSeparator; }
    const char* KeySeparator() const { return mKeySeparator; }
    const yomira::UConverter& Converter() const { return mConverter; }
    bool SkipsFirstRecord() const { return mSkipFirstRecord; }
    bool IsEdictLayout() const { return mEdictLayout; }
    bool IsEijiroText() const { return mEijiroText; }
    bool IsSdicLayout() const { return mSdicLayout; }
    bool IsSlovnLayout() const { return mSlovnLayout; }
    bool IsMagusLayout() const { return mMagusLayout; }

private:
    // The lowest length of the word's leading part that a contains or ends-with search looks
    // for through the gram index; nothing when it reads every key instead (another mode, a
    // fuzzy search, no usable index).
    std::optional<int64_t> KeyGramLevels(
        int64_t wordLength, int64_t minimum, bool fuzzy, SearchMode mode) const;

    // Key look-up steps (UDictWords.cpp).
    // Appends the entries that the index files under the word (its index bytes) exactly.
    void AppendEntriesOfIndexWord(std::string_view indexWord, std::vector<int32_t>& entries) const;
    // The keys of a record as ReadEntry reads it (length bytes, changed in place), as they
    // stand in the record.
    std::vector<QString> RecordKeys(char* record, int64_t length) const;

    // Word index scan steps (UDictIndexSearch.cpp).
    struct KeyScanSetup;
    struct KeyScan;
    // Reads the pair index's candidates that lie in [from, to) into the scan, in pieces on
    // idle threads of the shared pool when there are many. False when the search's job was
    // cancelled.
    bool ScanCandidates(
        const std::vector<uint32_t>& candidates, int64_t from, int64_t to, KeyScan& scan) const;

    // Entry access steps (UDictEntries.cpp).
    // What FindWordOffsets looked up and matched, in units.
    struct WordLookup {
        int64_t units = 0;
        int64_t matched = 0;
        bool wholeWord() const { return units > 0 && matched == units; }
    };
    // FindQuery of the word, lower-cased and cut to kMaxQueryUnits units, into offsets (left
    // empty for an empty word).
    WordLookup FindWordOffsets(
        const QString& word, std::vector<int32_t>& offsets, const SearchSettings& settings);
    // Looks the word up whole (FindWordOffsets) and, with a file of the call's own open with a
    // buffer of that size, hands its reader and each entry offset (negative ones logged and
    // skipped) to visit until it returns true. False when the word did not match whole or the
    // file does not open.
    bool VisitEntriesOfWord(const QString& word, int64_t bufferSize,
        const std::function<bool(URecordReader&, int32_t)>& visit);

    // Rendering steps (UDictRender.cpp).
    struct RenderPass;
    struct PreparedEntry;
    // The language in which RenderEntry writes an entry of the kind through the matcher alone;
    // nothing for kinds that write entries in other ways too.
    std::optional<int> MatcherOnlyLanguage() const;
    // Entries [0, count) of offsets read, cleaned up and matched as the pass would, in pieces
    // on idle threads of the shared pool; each has a reader of its own.
    std::vector<PreparedEntry> PrepareEntries(
        const RenderPass& pass, const std::vector<int32_t>& offsets, size_t count);
    // The per-kind clean-ups of one entry before it is rendered; false when the word-type
    // filter rejects it.
    bool CleanUpEntry(RenderPass& pass, int hit, char* entry, int64_t& length);
    // Writes one entry as the kind renders it and counts it.
    void RenderEntry(RenderPass& pass, char* entry, int64_t length);
    void RenderXmlArticle(RenderPass& pass, const char* entry, int64_t length);

    // Index build steps (UDictIndexBuild.cpp).
    struct BuildCounts;
    struct KeyBatch;
    // Reads the records into the collectors, each taking the words of the buckets
    // WordCollector::BucketOf gives it (bucket modulo their number); false when the user
    // cancelled.
    bool CollectWords(
        std::vector<WordCollector>& collectors, CProgressT& progress, BuildCounts& counts);
    // The words of the key texts of a batch of records; safe on several threads at once.
    void TakeKeysApart(KeyBatch& batch, bool cut) const;
    // Adds the words of one record's key text (split in the work area) to the batch; the last
    // word before kana folding becomes the batch's last word.
    void AddKeyWords(KeyBatch& batch, const QString& keyText, QueryWords& split) const;
    // Adds the readings between full-width braces of an EIJIRO record.
    void AddBracedReadings(KeyBatch& batch, const QString& record) const;
    // A word of a key text as the index files it (kana as katakana) in at most
    // WordIndex::kMaxWordBytes bytes of key: their number.
    int64_t EncodeIndexWord(const QString& word, char* key) const;
    // The words of the key of a word index search, range of records to scan.
    bool WordRecordRange(
        const char* encodedWord, int64_t length, int catalogMode, int64_t& from, int64_t& to) const;
    // The calling thread's decoder of the dictionary's encoding (null when there is none): a
    // scan fetches it once rather than once per key.
    TextDecoder* KeyDecoder() const;
    // The key of a record as UTF-16, NUL-terminated in 256 units, through the scan's decoder;
    // its length.
    int64_t DecodeKey(const WordIndexRecord& record, char16_t* key, TextDecoder* decoder) const;

    void RememberFileName(const char* path);
    // Copies at most 19 bytes.
    void SetKeySeparator(const char* separator);
    // Case-insensitive tests of the file name.
    bool NameContains(const char* fragment) const;
    bool NameStartsWith(const char* prefix) const;
    // The record separator that the file's head shows, for a given one of line breaks.
    std::string DetectRecordSeparator(const char* given) const;
    // The sides still unknown from the script classes of the file's first kilobyte or two.
    void DetectLanguagesFromText();

    // Header steps (UDictHeader.cpp).
    // The file's first bytes, NUL-terminated; nothing when it cannot be opened.
    std::optional<std::string> ReadFileStart(int64_t count);
    void ReadXdxfHeader();
    void ReadSdicHeader();
    // The languages of "#INDEX_LANGUAGE" and "#CONTENTS_LANGUAGE".
    void ReadDslHeader();
    void ApplyKindSettings();
    void ApplyNameRules();
    void ReadUserTextHeader();
    void TitleFromFirstLines();

    char mRecordSeparator[kRecordSeparatorSize] = {};
    char mKeySeparator[kKeySeparatorSize] = " ";
    bool mSkipFirstRecord = false;
    bool mEdictLayout = false;
    bool mEijiroText = false;
    bool mSdicLayout = false;
    bool mSlovnLayout = false;
    bool mMagusLayout = false;
    CZFile mIndexFile;
    yomira::UConverter mConverter;
    std::string mFileName;

    // The word index once loaded (our own file, replaced whole when rebuilt): searches jump
    // between its records, which a mapping serves without reading them into a buffer.
    MappedFile mIndexImage;
    std::unique_ptr<GramIndex> mKeyGrams; // once LoadKeyGrams succeeded
    UCatalog mCatalog;
    int32_t mCatalogLength = 0;
    int64_t mLongestEntry = 0;
    int32_t mIndexWords = 0;
};
