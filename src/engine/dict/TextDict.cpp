/*
 * Serves a dictionary kept as one text file. The constructor takes the title from the first line
 * and derives the index path. The whole text is loaded at the first GetText, shared by later
 * readers and freed by DropText; ReadTextLineAt cuts single lines out of it. SearchString converts
 * and checks a query around SearchToString, and NextMatch shortens a query around TryMatch; in
 * this class those two inner steps find nothing. ConvertToShiftJIS rewrites a file in place and
 * then removes the index, whose offsets no longer hold.
 */
#include "engine/dict/TextDict.h"

#include "engine/names/DictNames.h"
#include "japanese/EncodingConversion.h"
#include "japanese/EncodingDetection.h"
#include "japanese/FileEncodingConversion.h"
#include "japanese/TextBuffers.h"
#include "util/files/FileLogging.h"
#include "util/files/FilePaths.h"
#include "util/process/Progress.h"
#include "util/text/CStrings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

#include <QStringDecoder>

#include <unistd.h>

namespace {

constexpr int64_t kFirstLineSize = 1024;
constexpr int64_t kTitleBytes = 255;
constexpr int64_t kDateLineSize = 1000;
constexpr int64_t kFileDateTextSize = 32;
constexpr size_t kMinLineDateLength = 7; // a word date needs more than 6 characters
constexpr int64_t kUtf8ProbeSize = 4096;
constexpr int64_t kMaxQueryBytes = 254;
constexpr int16_t kMinFit = 2;
constexpr size_t kReadingsSearchStart = 7;

bool isDateDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-';
}

// The characters a word date is made of: digits, '-' and the bytes 'A'..'z'.
bool isDateChar(char c)
{
    return isDateDigit(c) || (c >= 'A' && c <= 'z');
}

// The date after "Created:" or "created:": the digits and '-' after the word's tail, one more
// byte and any separators. Empty when there is none.
std::string createdDate(std::string_view line)
{
    const size_t found = line.find("reated");
    if (found == std::string_view::npos)
        return {};
    // Six letters and one more byte, normally the colon, are stepped over: in "Created:
    // 2012-03-05" the word is found at 1, so reading goes on at 8. The minimum keeps the position
    // inside a line that ends with the word.
    size_t i = std::min(found + 7, line.size());
    while (i < line.size() && isSeparatorChar(static_cast<uint8_t>(line[i])))
        ++i;
    const size_t start = i;
    while (i < line.size() && isDateDigit(line[i]))
        ++i;
    return std::string(line.substr(start, i - start));
}

// The first word (after the first space) that starts with a digit or '-': its run of date
// characters, with a space wherever digits meet letters ("5Mar2012" gives "5 Mar 2012"). Empty
// when that run is too short to be a date.
std::string wordDate(std::string_view line)
{
    size_t i = line.find(' ');
    while (i != std::string_view::npos && i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        if (i < line.size() && isDateDigit(line[i])) {
            std::string date;
            size_t taken = 0;
            for (; i < line.size() && isDateChar(line[i]); ++i, ++taken) {
                if (!date.empty() && isDateDigit(date.back()) != isDateDigit(line[i]))
                    date += ' ';
                date += line[i];
            }
            // The first candidate decides, and added spaces are not counted: "x 3 2012-03-05"
            // gives nothing, because the run "3" has one character.
            return taken >= kMinLineDateLength ? date : std::string();
        }
        i = line.find(' ', i);
    }
    return {};
}

// Letters that mark a field FindReadingsStart steps over when they follow a space. A, D, J, R, T
// and V are not among them, so a space before one of these can start the readings.
bool isCodeFieldLetter(char c)
{
    return c >= 'B' && c <= 'Z' && c != 'D' && c != 'J' && c != 'R' && c != 'T' && c != 'V';
}

bool isValidUtf8(const char* bytes, int64_t length)
{
    // Stateless makes a character cut off at the end an error too, so a block to be tested has to
    // end on a whole character.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding runs only when the result is turned into a QString; without this variable
    // hasError would have nothing to report.
    const QString text = decoder(QByteArrayView(bytes, length));
    return !decoder.hasError();
}

} // namespace

TDict::TDict(const char* path)
    : CZDict(path)
{
    ResetDict();
    // The suffix goes after the full name, extension included: "words.txt" gives "words.txt.idxn".
    mIndexPath = std::string(path ? path : "") + ".idxn";
    SetDefaultName(path);

    char line[kFirstLineSize] = {};
    // Buffered for the line's length: unbuffered, each of its bytes would be a read of its own.
    if (OpenRead(kFirstLineSize) >= 0) {
        if (ReadLine(line, kFirstLineSize) < 0)
            line[0] = '\0';
        Close();
    }
    SetLanguages(DictLanguage::Japanese, DictLanguage::English);
    // When the file could not be opened or read, the line is empty here, and the dictionary is
    // still constructed.
    dictNameFromPath(line, mTitle, kTitleBytes);
}

TDict::~TDict() = default;

int32_t TDict::Search(const unsigned char*, CStyleTextHandler&, CProgressT*, int16_t*, int64_t*,
    const SearchSettings&, bool*)
{
    return 0;
}

bool TDict::GetCreationDate(char* text, int64_t size)
{
    if (!text || size < 1)
        return false;
    text[0] = '\0';
    // A file object of its own leaves the dictionary's own open state alone.
    CZFile file(GetDataPath());
    if (file.OpenRead(kDateLineSize) < 0)
        return false;
    char line[kDateLineSize] = {};
    if (file.ReadLine(line, kDateLineSize) < 0)
        line[0] = '\0';
    file.Close();

    const std::string_view first(line);
    // A line with "reated" is not tried as a word date afterwards: if no digits follow there, the
    // file's date is used.
    std::string date
        = first.find("reated") != std::string_view::npos ? createdDate(first) : wordDate(first);
    if (date.empty()) {
        char fileDate[kFileDateTextSize] = {};
        file.FileDate(GetDataPath(), fileDate);
        date = fileDate;
    }
    copyStringN(text, date.c_str(), static_cast<size_t>(size - 1));
    return text[0] != '\0';
}

int64_t TDict::GetDataSize()
{
    return GetSize();
}

const char* TDict::GetDataPath() const
{
    return CZFile::GetPath();
}

char* TDict::GetIndexFile(char* text, int64_t size)
{
    // The path is handed out whole or not at all. The terminator needs a byte as well, so a path
    // of 10 bytes needs a size of at least 11.
    if (!text || static_cast<int64_t>(mIndexPath.size()) >= size)
        return nullptr;
    std::memcpy(text, mIndexPath.c_str(), mIndexPath.size() + 1);
    return text;
}

const char* TDict::GetText(int64_t& length)
{
    // The acquire pairs with the release below: a thread that sees true also sees the finished
    // text and length, without taking the lock. The second test, under the lock, keeps a thread
    // that waited from loading the file again.
    if (!mTextLoaded.load(std::memory_order_acquire)) {
        const std::lock_guard loading(mTextLoad);
        if (!mTextLoaded.load(std::memory_order_relaxed)) {
            int64_t loadedLength = 0;
            std::unique_ptr<char[]> loaded = readWholeContent(GetDataPath(), loadedLength);
            // A file that cannot be read now is tried again at the next call.
            if (!loaded) {
                length = 0;
                return nullptr;
            }
            mText = std::move(loaded);
            mTextLength = loadedLength;
            // Set last, since readers without the lock use the text and length as soon as they see
            // it. The text stays owned by the dictionary, and the pointer returned holds until
            // DropText.
            mTextLoaded.store(true, std::memory_order_release);
        }
    }
    length = mTextLength;
    return mText.get();
}

int64_t TDict::ReadTextLineAt(int64_t offset, char* text, int64_t size)
{
    if (!text || size < 1)
        return -1;
    text[0] = '\0';
    int64_t length = 0;
    const char* whole = GetText(length);
    if (!whole || offset < 0 || offset >= length)
        return -1;
    const std::string_view rest(whole + offset, static_cast<size_t>(length - offset));
    // The explicit length 3 is needed because the set begins with a zero byte, which would
    // otherwise end it at once. A last line without a line end runs to the end of the text.
    const size_t end = std::min(rest.find_first_of(std::string_view("\0\n\r", 3)), rest.size());
    // Bytes past the room are dropped up to the line end.
    const size_t stored = std::min(end, static_cast<size_t>(size - 1));
    std::memcpy(text, rest.data(), stored);
    text[stored] = '\0';
    // This is the number of bytes stored, not the line's length: a 50-byte line read with size 20
    // gives 19. An empty line gives 0, a bad offset -1.
    return static_cast<int64_t>(stored);
}

void TDict::DropText()
{
    // The lock holds off a load but not a reader that already has a pointer from GetText, so the
    // caller must see to it that no search is using the text.
    const std::lock_guard loading(mTextLoad);
    mTextLoaded.store(false, std::memory_order_relaxed);
    mText.reset();
    mTextLength = 0;
}

int32_t TDict::SearchUnicode(const QString& query, CProgressT* progress, CUniBuffer& output,
    int16_t* length, const SearchSettings&)
{
    return SearchString(query, progress, output, length, nullptr);
}

void TDict::ResetDict()
{
    mEntryCount = 0;
    mLineOffsets.clear();
    SetEncoding(Encoding::ShiftJISX0213);
}

TDict::TextSearchStep TDict::StartSearch(int16_t type, const unsigned char* query)
{
    TextSearchStep search;
    search.type = type;
    // The first byte of the query is its length, so a 5-byte query copies 6 bytes. No terminator
    // is copied.
    if (query)
        std::memcpy(search.query, query, static_cast<size_t>(query[0]) + 1);
    return search;
}

bool TDict::CanOpen()
{
    return OpenRead(0) >= 0;
}

std::string TDict::SearchToString(const char*, int16_t*, int16_t*, CProgressT*)
{
    return {};
}

int32_t TDict::SearchString(
    const QString& query, CProgressT* progress, CUniBuffer& output, int16_t* fit, bool* exact)
{
    if (query.isNull())
        return 0;
    char bytes[kMaxQueryBytes + 1] = {};
    int64_t queryLength = 0;
    const int64_t converted
        = cfStringToBytes(query, bytes, kMaxQueryBytes, Encoding::MacJapanese, &queryLength);
    // Fewer units converted than the query has means it did not go in whole; searching for the
    // rest would find something else.
    if (converted < query.size() || queryLength < kMinFit)
        return 0;
    bytes[queryLength] = '\0';

    // On entry fit holds the shortest match wanted, and values below 2 are raised to 2. On success
    // it receives the length matched, in bytes of the converted query.
    const int16_t minimum = std::max<int16_t>(fit ? *fit : kMinFit, kMinFit);
    int16_t matched = minimum;
    int16_t count = 0;
    const std::string hits = SearchToString(bytes, &matched, &count, progress);
    // Capped at the query's length before the test: with a fit of 8 and a 6-byte query, 6 is below
    // 8 and the answer is 0. Output, fit and exact are then left as they were.
    matched = static_cast<int16_t>(std::min<int64_t>(matched, queryLength));
    if (matched < minimum)
        return 0;
    if (!hits.empty())
        output.AppendTextWithEncoding(
            hits.data(), static_cast<int64_t>(hits.size()), Encoding::MacJapanese);
    if (fit)
        *fit = matched;
    if (exact)
        *exact = matched == queryLength;
    return count;
}

int32_t TDict::Reserved()
{
    return 0;
}

const char* TDict::FindReadingsStart(const char* line) const
{
    if (!line)
        return nullptr;
    const std::string_view text(line);
    // In "abcdefg U12 B3 kana" the spaces at 7 and 11 stand before code letters and are passed
    // over; the result points at the space at 14, not at the text behind it. A space that ends the
    // line is accepted as well.
    for (size_t i = kReadingsSearchStart; i < text.size(); ++i) {
        if (text[i] != ' ')
            continue;
        if (i + 1 < text.size() && isCodeFieldLetter(text[i + 1]))
            continue;
        return line + i;
    }
    return nullptr;
}

int32_t TDict::TryMatch(TextSearchStep&)
{
    return 0;
}

int32_t TDict::LineOffset(int32_t index) const
{
    // Both the entry count and the table bound the index, so after ResetDict every index gives -1.
    if (index < 0 || index >= mEntryCount || static_cast<size_t>(index) >= mLineOffsets.size())
        return -1;
    return mLineOffsets[static_cast<size_t>(index)];
}

const char* TDict::GetDisplayName() const
{
    return GetName();
}

const unsigned char* TDict::GetNamePascal()
{
    return cToPascalString(GetName(), mNamePascal);
}

int32_t TDict::NextMatch(TextSearchStep& search)
{
    int32_t found = 0;
    // The query loses one byte, not one character, after each failed try. With length 6 and a
    // match at 4 it tries 6, 5 and 4 and leaves the length at 4, so the next call goes on from
    // there. Once the length is below 2, further calls return 0 at once.
    while (search.query[0] >= 2 && found == 0) {
        found = TryMatch(search);
        if (found == 0)
            --search.query[0];
    }
    return found;
}

void TDict::InitTables() { }

bool TDict::ConvertToShiftJIS(const char* path, CProgressT* progress)
{
    if (!path)
        return false;
    const CJapaneseEncodings encodings;
    CEncodingDetector detector;
    const CFStringEncoding encoding = detectJapaneseFileEncoding(detector, path);

    if (encodings.IsConvertible(encoding)) {
        if (encoding == 0)
            return false;
        const std::string title = std::string("Converting '") + fileNamePart(path) + "' to SJIS";
        // Declared outside the inner block because progress points into it until the conversion is
        // done.
        std::unique_ptr<CProgressT> window;
        if (!progress) {
            window = ProgressFactory::current()->create(
                QString::fromUtf8(title.c_str()), QString::fromUtf8(path));
            progress = window.get();
        }
        if (convertFileToShiftJIS(path, encoding, path, progress, title.c_str()) != 0)
            return false;
    } else {
        char head[kUtf8ProbeSize];
        CZFile file(path);
        const int64_t length = file.ReadLinesBlock(head, kUtf8ProbeSize);
        // Not UTF-8 (or nothing to tell): the file is taken as Shift-JIS already.
        if (length <= 0 || !isValidUtf8(head, length))
            return true;
        // Unlike the branch above, this one opens no progress window of its own: without one from
        // the caller, UTF-8 text stays unconverted and the answer is false.
        if (!progress)
            return false;
        if (convertFileToShiftJIS(path, Encoding::UTF8, path, progress, "Converting to SJIS") != 0)
            return false;
    }
    // The key index addresses lines of the text before the conversion.
    ::unlink(mIndexPath.c_str());
    return true;
}

int64_t TDict::GetTextSize()
{
    return GetDataSize();
}

int32_t TDict::GetFoundIndex() const
{
    return 0;
}
