#pragma once

// One subbook of an EPWING or EB book taking part in the dictionary set: headword search into
// result rows, articles as attributed records of the result text, the viewer's lines from
// the subbook's headword list, and the article of a result row or a link target.
//
//   auto book = std::make_unique<EBook>();
//   book->bind(path) && book->selectSubbook(0);
//   book->loadPrefFromFile(std::nullopt);
//   EPWINGDict dict(std::move(book));              // builds <path>/<subbook>.ldx when missing
//   if (dict.IsReady()) dict.FindEntries(u"食べる"_s, nullptr, &matched);

#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>

#include "engine/dict/ZDict.h"
#include "formats/epwing/EBook.h"
#include "formats/epwing/EpwingHeadwordList.h"

struct EntryOffset;
struct Result;

class EPWINGDict : public CZDict {
public:
    // Takes the book with its subbook selected; not ready when none is selected.
    explicit EPWINGDict(std::unique_ptr<EBook> book);
    ~EPWINGDict() override;

    bool IsReady() const { return mReady; }
    EBook& GetEBook() const { return *mBook; }
    // The book code the library gave the bound book.
    int32_t GetBookCode() const;

    int32_t Search(const unsigned char* query, CStyleTextHandler& output, CProgressT* progress,
        int16_t* fit, int64_t* total, const SearchSettings& settings = currentSearchSettings(),
        bool* wholeMatch = nullptr) override;
    SearchResult FindEntries(const QString& query, CProgressT* progress, int16_t* matched,
        const SearchSettings& settings = currentSearchSettings()) override;
    // The book's exact-word search finds the word: a headword or reading of its word index,
    // whole, compared as the book folds its words (kana, width, letter case).
    bool HasWord(
        const QString& word, const SearchSettings& settings = currentSearchSettings()) override;
    // Not offered for e-books: -11.
    int32_t SearchUnicode(const QString& query, CProgressT* progress, CUniBuffer& output,
        int16_t* length, const SearchSettings& settings = currentSearchSettings()) override;
    bool GetCreationDate(char* text, int64_t size) override;
    int64_t GetDataSize() override;
    const char* GetPath() const override;
    // There is nothing to index: the ready flag.
    int MakeIndex(CProgressT* progress) override;
    // An empty text: the full-text scan has nothing to read.
    const char* GetText(int64_t& length) override;
    const char* GetKindName(char* text, int64_t size) const override;
    // Names the dictionary after its subbook; the argument is not used.
    void SetDefaultName(const char* path) override;

    // The articles of the query's hits (at most 50), each after the other; nothing without
    // hits. count grows by the articles written.
    std::optional<AttributedText> RenderHits(
        const QString& query, int64_t* count, const SearchSettings& settings);
    // The article of a child row, headed by "<name> (1 entry)"; the query is marked in it.
    std::optional<AttributedText> ContentForResult(
        const std::optional<QString>& query, const Result& row) override;
    // The text at a link target and the piece after it.
    std::optional<AttributedText> EntryAtLocation(EBLocation location);
    // The book's number, which its links carry.
    int32_t GetBookNumber() const override;
    std::optional<AttributedText> EntryAtLocation(int32_t page, int32_t offset) override;
    std::optional<QByteArray> SoundBetween(
        int32_t fromPage, int32_t fromOffset, int32_t toPage, int32_t toOffset) override;
    // The viewer's lines first .. first + count - 1 of the headword list's records, each a
    // line of plain text ending in CR, into output (size bytes with a NUL): the bytes written.
    // A window of twice the count around the request is kept, so scrolling inside it reads
    // nothing from the book.
    int64_t ReadViewerLines(std::span<const HeadwordPosition> records, int64_t first, int64_t count,
        char* output, int64_t size);
    // The viewer's lines are the headword list's records, which its line index loads.
    bool ReadsViewerRanges() const override;
    LineIndexDict LineIndexFacts() override;
    std::optional<int64_t> ReadViewerRange(const CFileBlock& block, int64_t first, int64_t count,
        bool formatted, char* text, int64_t size) override;
    bool SavesHeadwordRows() const override;
    // Every read of the book is one hold of the library lock and the viewer's window of lines
    // has its own lock: nothing of a search stays in the dictionary.
    bool SearchesAtOnce() const override { return true; }
    // The subbook's text file; null without a selected subbook.
    const char* TextFilePath() const;

protected:
    // The viewer line of one entry: its plain text, kept to Japanese, Latin-1 and the lenticular
    // brackets, in UTF-8.
    virtual QByteArray ViewerLine(const HeadwordPosition& position);

private:
    void LoadHeadwordList();
    int64_t ReadViewerLinesHeld(std::span<const HeadwordPosition> records, int64_t first,
        int64_t count, char* output, int64_t size);

    struct LineCache {
        int64_t first = 0;
        std::vector<QByteArray> lines;
    };

    std::unique_ptr<EBook> mBook;
    bool mReady = false;
    int64_t mTextSize = 0;
    std::string mTextFilePath;
    // Guards the viewer's window of lines and records, which readers on any thread share.
    std::mutex mViewerMutex;
    LineCache mLineCache;
    bool mUseLineCache = true;
    // The records of the viewer block last read, as the book reads them.
    std::vector<HeadwordPosition> mViewerRecords;
    const EntryOffset* mViewerRecordsOf = nullptr;
};

// The language pair of a subbook by the first of its name, title and text path (from its
// second-last "/") that holds 英 or 和: 英 alone or first English to Japanese, 和 before 英
// Japanese to English, neither Japanese to Japanese.
std::pair<int16_t, int16_t> epwingLanguages(
    const QString& name, const QString& title, const QString& textPath);

// The heading without delimiters, ASCII lower-cased, of its first 255 units; nothing when
// nothing is left.
std::optional<QString> cleanHeading(const QString& heading);

// Appends an entry to an article: one line end at each end dropped, CR CR and the mixed pairs
// folded to one break, and the query's first occurrence marked in the text font and the
// selection colour.
void appendEpwingEntry(const AttributedText& entry, const QString& query, AttributedText& output);
