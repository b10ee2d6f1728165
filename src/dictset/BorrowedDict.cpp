/*
 * Lets a CDictOwner list a dictionary that it does not own: a wrapper entry passes its overridden
 * calls to the dictionary behind it, and two free functions find such an entry or add one when
 * none is there. Most calls go straight through, while the lookups and some content reads first
 * take the lent dictionary's search hold through heldLent and keep it until their result is built.
 * Arguments and results pass through unchanged, so limits and failures are the lent dictionary's
 * to handle. A virtual method added to a base needs its own forward here, or the entry would run
 * the base version on its own state.
 */
#include "dictset/BorrowedDict.h"

#include "dictset/DictOwner.h"
#include "engine/dict/CFileBlock.h"
#include "engine/dict/Results.h"
#include "util/text/AttributedText.h"

// The base gets no dictionary data of its own, so the fields that its non-forwarded getters read
// are filled in the body. They are a snapshot: a later change in the lent dictionary does not
// reach them.
BorrowedDict::BorrowedDict(CZDict& lent)
    : CZDict(nullptr)
    , mLent(lent)
{
    // GetKindCode has no forward in this class, so a caller asking the entry reads this copy.
    // SetKind goes to the lent dictionary and leaves the copy as it was.
    mKindCode = lent.GetKindCode();
    // Languages are kept twice: the forwarded getters ask the lent dictionary each time, while
    // this pair serves base code that reads its own fields.
    SetLanguages(lent.GetSourceLanguage(), lent.GetTargetLanguage());
    mIndexLength = lent.GetIndexLength();
    mClassData = lent.GetClassData();
}

// mLent is a reference, so destroying the entry does not destroy the dictionary behind it.
BorrowedDict::~BorrowedDict() = default;

// Compares addresses, not names or paths, and returns the first match. With an owner holding A and
// an entry lending B, asking for A gives 0, for B gives 1 and for some other dictionary -1. Just
// one level of lending is looked through.
int indexOfLent(const CDictOwner& owner, const CZDict& dict)
{
    for (int index = 0; index < owner.Count(); ++index) {
        const CZDict* held = owner.GetDict(index);
        // The cast gives null for an ordinary dictionary and for a null pointer alike, so the test
        // of borrowed must come before lent() is called.
        const auto* borrowed = dynamic_cast<const BorrowedDict*>(held);
        if (held == &dict || (borrowed && &borrowed->lent() == &dict))
            return index;
    }
    return -1;
}

// False has two causes, an entry already present or a list that is full; a caller that must tell
// them apart can ask indexOfLent afterwards.
bool addBorrowedOnce(CDictOwner& owner, CZDict& dict)
{
    if (indexOfLent(owner, dict) >= 0)
        return false;
    // Of the type AddDict takes: a full list leaves it here, and it is deleted here.
    std::unique_ptr<CZDict> entry = std::make_unique<BorrowedDict>(dict);
    // std::move only permits the taking, so a refused entry is still in this variable. Were the
    // variable a unique_ptr to BorrowedDict, the call would convert it into a temporary, leaving
    // it null even on refusal, and the result below would be true every time.
    owner.AddDict(std::move(entry));
    // Null means the owner took the entry. Otherwise the entry dies on return, and the lent
    // dictionary stays with its keeper.
    return entry == nullptr;
}

// Holds the lent dictionary, not the entry, because two entries lending the same dictionary have
// separate locks of their own and would not otherwise meet. Callers keep the result in a named
// local; a discarded temporary would be gone before the search began.
SearchHold BorrowedDict::heldLent() const
{
    return mLent.HoldForSearch();
}

// Every virtual operation below goes to the lent dictionary.

int BorrowedDict::Open(const char* path, int flags)
{
    return mLent.Open(path, flags);
}

// Acts on the one shared dictionary, so its keeper and any other entry lending it are affected as
// well. The same goes for the other forwards that change the file.
int BorrowedDict::Close()
{
    return mLent.Close();
}

int64_t BorrowedDict::Size() const
{
    return mLent.Size();
}

// Base code that calls this through virtual dispatch on the entry also lands in the lent
// dictionary, which is why the low-level file calls are forwarded too.
int64_t BorrowedDict::dread(int64_t offset, void* destination, int64_t count)
{
    return mLent.dread(offset, destination, count);
}

int64_t BorrowedDict::Unzip(const char* path)
{
    return mLent.Unzip(path);
}

void BorrowedDict::Reset()
{
    mLent.Reset();
}

// The header's default of null is handed on as it is; what it means is decided by the lent
// dictionary.
bool BorrowedDict::CreateEmpty(const char* path)
{
    return mLent.CreateEmpty(path);
}

int BorrowedDict::MakeEmpty()
{
    return mLent.MakeEmpty();
}

int64_t BorrowedDict::Transfer(int mode, int64_t count, void* bytes)
{
    return mLent.Transfer(mode, count, bytes);
}

int BorrowedDict::IdxDictToText()
{
    return mLent.IdxDictToText();
}

int64_t BorrowedDict::Decompress()
{
    return mLent.Decompress();
}

int64_t BorrowedDict::FindBestPrefixLine(const char* key, int flag, int64_t start,
    int16_t* matchedLength, int64_t* lineNumber, char* copy, int64_t copySize)
{
    return mLent.FindBestPrefixLine(key, flag, start, matchedLength, lineNumber, copy, copySize);
}

int BorrowedDict::ShowProgress(int mode)
{
    return mLent.ShowProgress(mode);
}

int BorrowedDict::ShowProgressDots()
{
    return mLent.ShowProgressDots();
}

int BorrowedDict::ShowProgressPercent()
{
    return mLent.ShowProgressPercent();
}

int BorrowedDict::Remove()
{
    return mLent.Remove();
}

int BorrowedDict::Rename(const char* newPath)
{
    return mLent.Rename(newPath);
}

int BorrowedDict::GetChar()
{
    return mLent.GetChar();
}

int BorrowedDict::GetCharAt(int64_t offset)
{
    return mLent.GetCharAt(offset);
}

// The count is a reference to the caller's variable, so anything the lent dictionary stores there
// reaches the caller directly.
int BorrowedDict::GetChars(void* destination, int64_t& count, int64_t offset)
{
    return mLent.GetChars(destination, count, offset);
}

int64_t BorrowedDict::FileDate(const char* path, char* text)
{
    return mLent.FileDate(path, text);
}

int64_t BorrowedDict::GetSize()
{
    return mLent.GetSize();
}

// The pointer is handed on without a copy, so its lifetime follows the lent dictionary's rules and
// not the life of the entry. This holds for the other getters here that return text by pointer.
const char* BorrowedDict::FileName() const
{
    return mLent.FileName();
}

const char* BorrowedDict::GetPath() const
{
    return mLent.GetPath();
}

int32_t BorrowedDict::ReadLong()
{
    return mLent.ReadLong();
}

int64_t BorrowedDict::NextLineStart()
{
    return mLent.NextLineStart();
}

int64_t BorrowedDict::ReadLine(char* text, int64_t size)
{
    return mLent.ReadLine(text, size);
}

int64_t BorrowedDict::ReadUntil(char* text, int64_t size, int stop)
{
    return mLent.ReadUntil(text, size, stop);
}

int64_t BorrowedDict::ReadUntilEither(char* text, int64_t size, int stop1, int stop2)
{
    return mLent.ReadUntilEither(text, size, stop1, stop2);
}

int64_t BorrowedDict::ReadToString(char* text, int64_t size, const char* terminator)
{
    return mLent.ReadToString(text, size, terminator);
}

int64_t BorrowedDict::ReadTwoLines(char* text, int64_t size)
{
    return mLent.ReadTwoLines(text, size);
}

int64_t BorrowedDict::ReadLineAt(char* text, int64_t size, int64_t offset)
{
    return mLent.ReadLineAt(text, size, offset);
}

int64_t BorrowedDict::ReadTextLine(char* text, int64_t size, bool wide)
{
    return mLent.ReadTextLine(text, size, wide);
}

int64_t BorrowedDict::ReadWideLine(char* text, int64_t size)
{
    return mLent.ReadWideLine(text, size);
}

int BorrowedDict::Flush()
{
    return mLent.Flush();
}

int BorrowedDict::FlushBuffer()
{
    return mLent.FlushBuffer();
}

int BorrowedDict::FlushAndClose()
{
    return mLent.FlushAndClose();
}

int64_t BorrowedDict::Tell()
{
    return mLent.Tell();
}

int16_t BorrowedDict::GetShortPosition() const
{
    return mLent.GetShortPosition();
}

int BorrowedDict::OpenWithFlags(int64_t bufferSize, int flags)
{
    return mLent.OpenWithFlags(bufferSize, flags);
}

int BorrowedDict::OpenRead(int64_t bufferSize)
{
    return mLent.OpenRead(bufferSize);
}

int BorrowedDict::OpenReadWrite(int64_t bufferSize)
{
    return mLent.OpenReadWrite(bufferSize);
}

int BorrowedDict::Create(int64_t bufferSize)
{
    return mLent.Create(bufferSize);
}

int BorrowedDict::PutChar(int byte)
{
    return mLent.PutChar(byte);
}

int BorrowedDict::WriteLine(const char* text)
{
    return mLent.WriteLine(text);
}

int BorrowedDict::WriteLineCR(const char* text)
{
    return mLent.WriteLineCR(text);
}

int BorrowedDict::WriteLineLF(const char* text)
{
    return mLent.WriteLineLF(text);
}

// A length left out by the caller arrives here as the header's default 0 and is passed on
// explicitly, so a default declared by the lent class plays no part.
int64_t BorrowedDict::WriteString(const char* text, int64_t length)
{
    return mLent.WriteString(text, length);
}

int64_t BorrowedDict::WriteRaw(const void* bytes, int64_t count)
{
    return mLent.WriteRaw(bytes, count);
}

int BorrowedDict::WriteInt(uint32_t value, int width)
{
    return mLent.WriteInt(value, width);
}

int64_t BorrowedDict::WriteInts(const int64_t* values, int64_t count, int width)
{
    return mLent.WriteInts(values, count, width);
}

int64_t BorrowedDict::LoadAll()
{
    return mLent.LoadAll();
}

int64_t BorrowedDict::Read(void* destination, int64_t count)
{
    return mLent.Read(destination, count);
}

int64_t BorrowedDict::ReadAt(void* destination, int64_t count, int64_t offset)
{
    return mLent.ReadAt(destination, count, offset);
}

int BorrowedDict::ReadInt(uint32_t& value, int width)
{
    return mLent.ReadInt(value, width);
}

int64_t BorrowedDict::ReadInts(int64_t* destination, int64_t count, int width)
{
    return mLent.ReadInts(destination, count, width);
}

int64_t BorrowedDict::ReadAtWithCR(void* destination, int64_t count, int64_t offset)
{
    return mLent.ReadAtWithCR(destination, count, offset);
}

int64_t BorrowedDict::ReadBlock(void* destination, int64_t count)
{
    return mLent.ReadBlock(destination, count);
}

int64_t BorrowedDict::ReadLinesBlock(void* destination, int64_t count)
{
    return mLent.ReadLinesBlock(destination, count);
}

int BorrowedDict::Rewind()
{
    return mLent.Rewind();
}

// The entry keeps no separate position: a seek through one entry is a seek in the dictionary that
// its keeper and other entries read from.
int BorrowedDict::Seek(int64_t offset)
{
    return mLent.Seek(offset);
}

void BorrowedDict::SetBufferSize(int64_t size)
{
    mLent.SetBufferSize(size);
}

int BorrowedDict::SetLength(int64_t length)
{
    return mLent.SetLength(length);
}

void BorrowedDict::SetPath(const char* path)
{
    mLent.SetPath(path);
}

// Asks the lent dictionary afresh, not the copy made in the constructor, so a language changed
// since then is seen.
int16_t BorrowedDict::GetSourceLanguage() const
{
    return mLent.GetSourceLanguage();
}

int16_t BorrowedDict::GetTargetLanguage() const
{
    return mLent.GetTargetLanguage();
}

int16_t BorrowedDict::GetMainLanguage() const
{
    return mLent.GetMainLanguage();
}

CFStringEncoding BorrowedDict::GetSourceEncoding() const
{
    return mLent.GetSourceEncoding();
}

CFStringEncoding BorrowedDict::GetTargetEncoding() const
{
    return mLent.GetTargetEncoding();
}

// Forwarded and not worked out from the entry's copied languages, so that a lent class with its
// own answer is respected.
bool BorrowedDict::HasLanguage(int16_t language) const
{
    return mLent.HasLanguage(language);
}

char BorrowedDict::LanguageLetter(int16_t language) const
{
    return mLent.LanguageLetter(language);
}

uint16_t BorrowedDict::LanguageCode(int16_t language) const
{
    return mLent.LanguageCode(language);
}

uint32_t BorrowedDict::LanguagePairCode() const
{
    return mLent.LanguagePairCode();
}

bool BorrowedDict::IsJapanese() const
{
    return mLent.IsJapanese();
}

int64_t BorrowedDict::GetKindData() const
{
    return mLent.GetKindData();
}

CFStringEncoding BorrowedDict::GetEncoding() const
{
    return mLent.GetEncoding();
}

void BorrowedDict::SetEncoding(CFStringEncoding encoding)
{
    mLent.SetEncoding(encoding);
}

void BorrowedDict::Prepare()
{
    mLent.Prepare();
}

int32_t BorrowedDict::GetEntryCount() const
{
    return mLent.GetEntryCount();
}

int32_t BorrowedDict::GetReserved() const
{
    return mLent.GetReserved();
}

int32_t BorrowedDict::Search(const unsigned char* query, CStyleTextHandler& output,
    CProgressT* progress, int16_t* fit, int64_t* total, const SearchSettings& settings,
    bool* wholeMatch)
{
    // The return value is built before locals are destroyed, so the hold covers the whole search,
    // including whatever the lent dictionary writes to the output or reports as progress.
    const SearchHold hold = heldLent();
    // Settings are always passed on, so the ones fixed at the outer call are used and not read
    // again halfway.
    return mLent.Search(query, output, progress, fit, total, settings, wholeMatch);
}

// This answer and the one below describe how the fit of a search is to be read. They must come
// from the same object that runs Search, or a caller would misread the number.
bool BorrowedDict::StyledSearchReadsFit() const
{
    return mLent.StyledSearchReadsFit();
}

bool BorrowedDict::SearchFitCountsCharacters() const
{
    return mLent.SearchFitCountsCharacters();
}

SearchResult BorrowedDict::FindEntries(
    const QString& query, CProgressT* progress, int16_t* matched, const SearchSettings& settings)
{
    const SearchHold hold = heldLent();
    return mLent.FindEntries(query, progress, matched, settings);
}

// Takes the hold although the answer is only yes or no, since finding it is still a search in the
// lent dictionary.
bool BorrowedDict::HasWord(const QString& word, const SearchSettings& settings)
{
    const SearchHold hold = heldLent();
    return mLent.HasWord(word, settings);
}

bool BorrowedDict::GetCreationDate(char* text, int64_t size)
{
    return mLent.GetCreationDate(text, size);
}

int64_t BorrowedDict::GetDataSize()
{
    return mLent.GetDataSize();
}

int BorrowedDict::MakeIndex(CProgressT* progress)
{
    return mLent.MakeIndex(progress);
}

const char* BorrowedDict::GetText(int64_t& length)
{
    return mLent.GetText(length);
}

int64_t BorrowedDict::GetPosition()
{
    return mLent.GetPosition();
}

int32_t BorrowedDict::SearchUnicode(const QString& query, CProgressT* progress, CUniBuffer& output,
    int16_t* length, const SearchSettings& settings)
{
    const SearchHold hold = heldLent();
    return mLent.SearchUnicode(query, progress, output, length, settings);
}

int64_t BorrowedDict::ReadTextAt(int64_t offset, char* text, int64_t size)
{
    return mLent.ReadTextAt(offset, text, size);
}

int64_t BorrowedDict::ReadHeadwordAt(int64_t offset, char* text, int64_t size)
{
    return mLent.ReadHeadwordAt(offset, text, size);
}

int64_t BorrowedDict::HeadwordLength(const char* text) const
{
    return mLent.HeadwordLength(text);
}

bool BorrowedDict::LoadCustomName(const char* path)
{
    return mLent.LoadCustomName(path);
}

int32_t BorrowedDict::SearchInto(const unsigned char* query, int64_t* total,
    CStyleTextHandler& output, const SearchSettings& settings)
{
    const SearchHold hold = heldLent();
    return mLent.SearchInto(query, total, output, settings);
}

int32_t BorrowedDict::GetStamp()
{
    return mLent.GetStamp();
}

// The stamp is not kept per entry: setting it here sets it on the dictionary that every other
// entry lending it asks.
void BorrowedDict::SetStamp(int32_t stamp)
{
    mLent.SetStamp(stamp);
}

const char* BorrowedDict::GetName() const
{
    return mLent.GetName();
}

const char* BorrowedDict::GetKindName(char* text, int64_t size) const
{
    return mLent.GetKindName(text, size);
}

const char* BorrowedDict::GetInfo(char* text, int64_t size)
{
    return mLent.GetInfo(text, size);
}

const char* BorrowedDict::GetTitle() const
{
    return mLent.GetTitle();
}

// Can differ from GetKindCode on the entry, which reads the copy from construction; this asks for
// the present kind.
DictKindCode BorrowedDict::GetKind() const
{
    return mLent.GetKind();
}

int32_t BorrowedDict::GetCount() const
{
    return mLent.GetCount();
}

int64_t BorrowedDict::GetHeadword(const char* line, char* text, int64_t size) const
{
    return mLent.GetHeadword(line, text, size);
}

const char* BorrowedDict::GetSeparator() const
{
    return mLent.GetSeparator();
}

void BorrowedDict::SetDefaultName(const char* path)
{
    mLent.SetDefaultName(path);
}

char* BorrowedDict::GetIndexPath(char* text, int64_t size) const
{
    return mLent.GetIndexPath(text, size);
}

bool BorrowedDict::IsActive() const
{
    return mLent.IsActive();
}

bool BorrowedDict::IsWiki() const
{
    return mLent.IsWiki();
}

bool BorrowedDict::IsIndexed() const
{
    return mLent.IsIndexed();
}

bool BorrowedDict::RebuildIndex(CProgressT* progress)
{
    return mLent.RebuildIndex(progress);
}

int BorrowedDict::RemoveIndexFiles()
{
    return mLent.RemoveIndexFiles();
}

void BorrowedDict::ClearIndexed()
{
    mLent.ClearIndexed();
}

int32_t BorrowedDict::ScanText(const char* data, int64_t dataLength, const unsigned char* query,
    CStyleTextHandler& output, CProgressT* progress, int16_t* fit, const SearchSettings& settings)
{
    // The text scanned belongs to the caller, yet the hold is needed because the lent dictionary
    // does the scanning with its own state.
    const SearchHold hold = heldLent();
    return mLent.ScanText(data, dataLength, query, output, progress, fit, settings);
}

void BorrowedDict::SetCount(int32_t count)
{
    mLent.SetCount(count);
}

// Unlike the withdrawn flag, which is the entry's own, this goes to the shared dictionary and so
// counts in every set it is lent to.
void BorrowedDict::SetActive(bool active)
{
    mLent.SetActive(active);
}

void BorrowedDict::SetKind(DictKindCode kind)
{
    mLent.SetKind(kind);
}

// With the lent dictionary's number given here, a BookLink naming that book can be matched to the
// entry and followed through it.
int32_t BorrowedDict::GetBookNumber() const
{
    return mLent.GetBookNumber();
}

std::optional<AttributedText> BorrowedDict::ContentForResult(
    const std::optional<QString>& query, const Result& row)
{
    const SearchHold hold = heldLent();
    return mLent.ContentForResult(query, row);
}

std::optional<AttributedText> BorrowedDict::EntryAtLocation(int32_t page, int32_t offset)
{
    const SearchHold hold = heldLent();
    return mLent.EntryAtLocation(page, offset);
}

// The order is that of the place fields in BookLink: a sound from page 12 offset 40 to page 15
// offset 8 is asked for as 12, 40, 15, 8. All four share one type, so the compiler would not
// notice a swap.
std::optional<QByteArray> BorrowedDict::SoundBetween(
    int32_t fromPage, int32_t fromOffset, int32_t toPage, int32_t toOffset)
{
    return mLent.SoundBetween(fromPage, fromOffset, toPage, toOffset);
}

int32_t BorrowedDict::ExportForMdict()
{
    return mLent.ExportForMdict();
}

QString BorrowedDict::MdictExportPath() const
{
    return mLent.MdictExportPath();
}

bool BorrowedDict::ReadsViewerRanges() const
{
    return mLent.ReadsViewerRanges();
}

LineIndexDict BorrowedDict::LineIndexFacts()
{
    const SearchHold hold = heldLent();
    return mLent.LineIndexFacts();
}

// Goes with ReadsViewerRanges and ReadViewerRange: all three ask the same dictionary, so the
// encoding matches the text that is read.
CFStringEncoding BorrowedDict::ViewerRangeEncoding() const
{
    return mLent.ViewerRangeEncoding();
}

// Nothing and a count of 0 are different answers, and both are passed back as they come.
std::optional<int64_t> BorrowedDict::ReadViewerRange(
    const CFileBlock& block, int64_t first, int64_t count, bool formatted, char* text, int64_t size)
{
    const SearchHold hold = heldLent();
    return mLent.ReadViewerRange(block, first, count, formatted, text, size);
}

bool BorrowedDict::SavesHeadwordRows() const
{
    return mLent.SavesHeadwordRows();
}

std::optional<QString> BorrowedDict::ArticleForLink(const QString& word)
{
    const SearchHold hold = heldLent();
    return mLent.ArticleForLink(word);
}

std::string BorrowedDict::InformationFilePath() const
{
    return mLent.InformationFilePath();
}

bool BorrowedDict::SearchesAtOnce() const
{
    return mLent.SearchesAtOnce();
}

// The maximum is not checked here; zero or a negative value reaches the lent dictionary as given.
std::optional<QString> BorrowedDict::GetArticleText(const QString& query, int maximumCount)
{
    const SearchHold hold = heldLent();
    return mLent.GetArticleText(query, maximumCount);
}

std::optional<QString> BorrowedDict::LookupWithReading(const QString& word, const QString& reading)
{
    const SearchHold hold = heldLent();
    return mLent.LookupWithReading(word, reading);
}

int64_t BorrowedDict::ReadEntryLine(char* text, int64_t size)
{
    return mLent.ReadEntryLine(text, size);
}

int64_t BorrowedDict::ReadNextEntry(char* text, int64_t size)
{
    return mLent.ReadNextEntry(text, size);
}

int64_t BorrowedDict::GetTotalSize()
{
    return mLent.GetTotalSize();
}

const char* BorrowedDict::GetDataPath() const
{
    return mLent.GetDataPath();
}

char* BorrowedDict::GetIndexFile(char* text, int64_t size)
{
    return mLent.GetIndexFile(text, size);
}

// The list is returned by value and belongs to the caller, but the files it names are the lent
// dictionary's.
std::vector<std::string> BorrowedDict::ExportFiles()
{
    return mLent.ExportFiles();
}

int64_t BorrowedDict::FindKeyLine(const char* key, char* text, int64_t size)
{
    return mLent.FindKeyLine(key, text, size);
}

int BorrowedDict::WriteLineIndex()
{
    return mLent.WriteLineIndex();
}

// The vector is not cleared here, so what becomes of earlier contents is up to the lent
// dictionary. An index written through one entry is looked for in the same dictionary by the
// others.
bool BorrowedDict::ReadLineIndex(std::vector<int32_t>& offsets)
{
    return mLent.ReadLineIndex(offsets);
}
