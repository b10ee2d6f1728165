#pragma once

// A dictionary lent to the dictionary set by the one who keeps it: the set holds and deletes
// the entry, never what it lends. Every virtual operation goes to the lent dictionary, so the
// set, the searches and the windows see it as they would see the dictionary itself. The
// study list shared by every main window takes part in searches this way while it lives on
// past the set.
//
//   addBorrowedOnce(center.owner(), sharedJLPTList());   // true: listed
//   addBorrowedOnce(center.owner(), sharedJLPTList());   // false: listed already
//
// The entry's own state is what the set keeps per entry and reads without asking the
// dictionary: its withdrawn flag and its search lock. A search through the entry holds the lent
// dictionary too, so its keeper holds it (HoldForChange) around calls of its own. Kind code, languages and index length
// are taken from the lent dictionary when the entry is made.

#include "engine/dict/ZDict.h"

class CDictOwner;

class BorrowedDict final : public CZDict {
public:
    // The lent dictionary must outlive the entry.
    explicit BorrowedDict(CZDict& lent);
    ~BorrowedDict() override;

    const CZDict& lent() const { return mLent; }

    // Every virtual operation of the bases, in the order they declare them: the file (DZFile,
    // CZFile), the dictionary interface (DictLanguages, CDictKind, CDict), then CZDict's own.
    int Open(const char* path, int flags) override;
    int Close() override;
    int64_t Size() const override;
    int64_t dread(int64_t offset, void* destination, int64_t count) override;
    int64_t Unzip(const char* path) override;
    void Reset() override;
    bool CreateEmpty(const char* path = nullptr) override;
    int MakeEmpty() override;
    int64_t Transfer(int mode, int64_t count, void* bytes) override;
    int IdxDictToText() override;
    int64_t Decompress() override;
    int64_t FindBestPrefixLine(const char* key, int flag, int64_t start, int16_t* matchedLength,
        int64_t* lineNumber, char* copy, int64_t copySize) override;
    int ShowProgress(int mode) override;
    int ShowProgressDots() override;
    int ShowProgressPercent() override;
    int Remove() override;
    int Rename(const char* newPath) override;
    int GetChar() override;
    int GetCharAt(int64_t offset) override;
    int GetChars(void* destination, int64_t& count, int64_t offset) override;
    int64_t FileDate(const char* path, char* text) override;
    int64_t GetSize() override;
    const char* FileName() const override;
    const char* GetPath() const override;
    int32_t ReadLong() override;
    int64_t NextLineStart() override;
    int64_t ReadLine(char* text, int64_t size) override;
    int64_t ReadUntil(char* text, int64_t size, int stop) override;
    int64_t ReadUntilEither(char* text, int64_t size, int stop1, int stop2) override;
    int64_t ReadToString(char* text, int64_t size, const char* terminator) override;
    int64_t ReadTwoLines(char* text, int64_t size) override;
    int64_t ReadLineAt(char* text, int64_t size, int64_t offset) override;
    int64_t ReadTextLine(char* text, int64_t size, bool wide) override;
    int64_t ReadWideLine(char* text, int64_t size) override;
    int Flush() override;
    int FlushBuffer() override;
    int FlushAndClose() override;
    int64_t Tell() override;
    int16_t GetShortPosition() const override;
    int OpenWithFlags(int64_t bufferSize, int flags) override;
    int OpenRead(int64_t bufferSize) override;
    int OpenReadWrite(int64_t bufferSize) override;
    int Create(int64_t bufferSize) override;
    int PutChar(int byte) override;
    int WriteLine(const char* text) override;
    int WriteLineCR(const char* text) override;
    int WriteLineLF(const char* text) override;
    int64_t WriteString(const char* text, int64_t length = 0) override;
    int64_t WriteRaw(const void* bytes, int64_t count) override;
    int WriteInt(uint32_t value, int width) override;
    int64_t WriteInts(const int64_t* values, int64_t count, int width) override;
    int64_t LoadAll() override;
    int64_t Read(void* destination, int64_t count) override;
    int64_t ReadAt(void* destination, int64_t count, int64_t offset) override;
    int ReadInt(uint32_t& value, int width) override;
    int64_t ReadInts(int64_t* destination, int64_t count, int width) override;
    int64_t ReadAtWithCR(void* destination, int64_t count, int64_t offset) override;
    int64_t ReadBlock(void* destination, int64_t count) override;
    int64_t ReadLinesBlock(void* destination, int64_t count) override;
    int Rewind() override;
    int Seek(int64_t offset) override;
    void SetBufferSize(int64_t size) override;
    int SetLength(int64_t length) override;
    void SetPath(const char* path) override;
    int16_t GetSourceLanguage() const override;
    int16_t GetTargetLanguage() const override;
    int16_t GetMainLanguage() const override;
    CFStringEncoding GetSourceEncoding() const override;
    CFStringEncoding GetTargetEncoding() const override;
    bool HasLanguage(int16_t language) const override;
    char LanguageLetter(int16_t language) const override;
    uint16_t LanguageCode(int16_t language) const override;
    uint32_t LanguagePairCode() const override;
    bool IsJapanese() const override;
    int64_t GetKindData() const override;
    CFStringEncoding GetEncoding() const override;
    void SetEncoding(CFStringEncoding encoding) override;
    void Prepare() override;
    int32_t GetEntryCount() const override;
    int32_t GetReserved() const override;
    int32_t Search(const unsigned char* query, CStyleTextHandler& output, CProgressT* progress,
        int16_t* fit, int64_t* total, const SearchSettings& settings = currentSearchSettings(),
        bool* wholeMatch = nullptr) override;
    bool StyledSearchReadsFit() const override;
    bool SearchFitCountsCharacters() const override;
    SearchResult FindEntries(const QString& query, CProgressT* progress, int16_t* matched,
        const SearchSettings& settings = currentSearchSettings()) override;
    bool HasWord(
        const QString& word, const SearchSettings& settings = currentSearchSettings()) override;
    bool GetCreationDate(char* text, int64_t size) override;
    int64_t GetDataSize() override;
    int MakeIndex(CProgressT* progress) override;
    const char* GetText(int64_t& length) override;
    int64_t GetPosition() override;
    int32_t SearchUnicode(const QString& query, CProgressT* progress, CUniBuffer& output,
        int16_t* length, const SearchSettings& settings = currentSearchSettings()) override;
    int64_t ReadTextAt(int64_t offset, char* text, int64_t size) override;
    int64_t ReadHeadwordAt(int64_t offset, char* text, int64_t size) override;
    int64_t HeadwordLength(const char* text) const override;
    bool LoadCustomName(const char* path) override;
    int32_t SearchInto(const unsigned char* query, int64_t* total, CStyleTextHandler& output,
        const SearchSettings& settings = currentSearchSettings()) override;
    int32_t GetStamp() override;
    void SetStamp(int32_t stamp) override;
    const char* GetName() const override;
    const char* GetKindName(char* text, int64_t size) const override;
    const char* GetInfo(char* text, int64_t size) override;
    const char* GetTitle() const override;
    DictKindCode GetKind() const override;
    int32_t GetCount() const override;
    int64_t GetHeadword(const char* line, char* text, int64_t size) const override;
    const char* GetSeparator() const override;
    void SetDefaultName(const char* path) override;
    char* GetIndexPath(char* text, int64_t size) const override;
    bool IsActive() const override;
    bool IsWiki() const override;
    bool IsIndexed() const override;
    bool RebuildIndex(CProgressT* progress) override;
    int RemoveIndexFiles() override;
    void ClearIndexed() override;
    int32_t ScanText(const char* data, int64_t dataLength, const unsigned char* query,
        CStyleTextHandler& output, CProgressT* progress, int16_t* fit,
        const SearchSettings& settings = currentSearchSettings()) override;
    void SetCount(int32_t count) override;
    void SetActive(bool active) override;
    void SetKind(DictKindCode kind) override;
    int32_t GetBookNumber() const override;
    std::optional<AttributedText> ContentForResult(
        const std::optional<QString>& query, const Result& row) override;
    std::optional<AttributedText> EntryAtLocation(int32_t page, int32_t offset) override;
    std::optional<QByteArray> SoundBetween(
        int32_t fromPage, int32_t fromOffset, int32_t toPage, int32_t toOffset) override;
    int32_t ExportForMdict() override;
    QString MdictExportPath() const override;
    bool ReadsViewerRanges() const override;
    LineIndexDict LineIndexFacts() override;
    CFStringEncoding ViewerRangeEncoding() const override;
    std::optional<int64_t> ReadViewerRange(const CFileBlock& block, int64_t first, int64_t count,
        bool formatted, char* text, int64_t size) override;
    bool SavesHeadwordRows() const override;
    std::optional<QString> ArticleForLink(const QString& word) override;
    std::string InformationFilePath() const override;
    bool SearchesAtOnce() const override;
    std::optional<QString> GetArticleText(const QString& query, int maximumCount) override;
    std::optional<QString> LookupWithReading(const QString& word, const QString& reading) override;
    int64_t ReadEntryLine(char* text, int64_t size) override;
    int64_t ReadNextEntry(char* text, int64_t size) override;
    int64_t GetTotalSize() override;
    const char* GetDataPath() const override;
    char* GetIndexFile(char* text, int64_t size) override;
    std::vector<std::string> ExportFiles() override;
    int64_t FindKeyLine(const char* key, char* text, int64_t size) override;
    int WriteLineIndex() override;
    bool ReadLineIndex(std::vector<int32_t>& offsets) override;

private:
    // The lent dictionary held as its own searches hold it, around every search through the
    // entry: the sets it is lent to search it on workers while its keeper (the study list's
    // page, on the main thread) holds it for its own calls, and the two take turns.
    SearchHold heldLent() const;

    CZDict& mLent;
};

// The index of the owner's entry that is the dictionary or lends it, -1 when none.
int indexOfLent(const CDictOwner& owner, const CZDict& dict);
// Lends the dictionary to the owner unless the owner holds it already: whether an entry was
// added (not at a full list either).
bool addBorrowedOnce(CDictOwner& owner, CZDict& dict);
