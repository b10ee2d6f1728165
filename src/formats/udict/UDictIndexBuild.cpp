// Building the word index: every record read once, the words of its key text filed under the
// record's offset, then the catalog and the word records written in key order behind a header
// that names the dictionary's size, into a temporary that replaces the index when complete.

#include "formats/udict/UDict.h"

#include "formats/udict/UDictLogging.h"
#include "formats/udict/UDictText.h"
#include "formats/udict/WordCollector.h"
#include "formats/udict/WordIndexKeys.h"
#include "japanese/EncodingConversion.h"
#include "util/containers/UnivComparator.h"
#include "util/files/CZFile.h"
#include "util/files/FilePaths.h"
#include "util/files/ReplacementFile.h"
#include "util/process/ParallelWork.h"
#include "util/process/Progress.h"
#include "util/process/Timing.h"
#include "util/process/UserInput.h"
#include "util/text/PascalStrings.h"
#include "util/text/StringUtils.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArrayView>
#include <QFile>

namespace {

constexpr int64_t kRecordCapacity = 32000;
constexpr int64_t kRecordBufferSize = kRecordCapacity + 12;
constexpr int64_t kIndexWriteBuffer = 64000;
constexpr int64_t kSmallestIndexWriteBuffer = 4096;
constexpr int64_t kDictionaryReadBuffer = 128000;
// Units of a key text that are split into words; a longer text is cut back to a word's end.
constexpr qsizetype kMaxKeyUnits = 1024;
// Collectors of one build's words.
constexpr size_t kCollectors = 4;
// Records taken apart on one worker at a time; the progress line moves once per batch.
constexpr size_t kRecordsPerBatch = 2000;
constexpr const char* kIndexingStatus = "Indexing...";

// Stops the reporter on every way out of the build.
class ProgressStop {
public:
    explicit ProgressStop(CProgressT& progress)
        : mProgress(progress)
    {
    }
    ~ProgressStop() { mProgress.Stop(); }
    ProgressStop(const ProgressStop&) = delete;
    ProgressStop& operator=(const ProgressStop&) = delete;

private:
    CProgressT& mProgress;
};

bool writeAll(std::ofstream& file, const void* bytes, size_t count)
{
    return static_cast<bool>(
        file.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(count)));
}

// Writes the sorter's records in bucket order and counts them into the header.
bool writeWordRecords(std::ofstream& file, const USorter& sorter, WordIndexHeader& header)
{
    std::string out;
    std::vector<uint32_t> offsets;
    for (int32_t n = sorter.NextBucketFrom(0); n < USorter::BucketCount();
         n = sorter.NextBucketFrom(n + 1)) {
        LVariableArray* bucket = sorter.BucketAt(n);
        out.clear();
        for (int32_t i = 1; i <= bucket->GetCount(); ++i) {
            UIndexRecord record;
            if (!record.Attach(bucket->ItemPtr(i), bucket->GetItemSize(i)))
                continue;
            const auto count = static_cast<int>(record.Count());
            offsets.resize(static_cast<size_t>(count));
            for (int k = 0; k < count; ++k)
                offsets[static_cast<size_t>(k)] = record.ValueAt(static_cast<uint32_t>(k));
            const auto keyLength = static_cast<int>(record.KeyLength());
            appendWordIndexRecord(out, record.Key(), keyLength, offsets.data(), count);
            ++header.words;
            header.maxCount = std::max<int64_t>(header.maxCount, count);
            header.maxWordLen = std::max<int64_t>(header.maxWordLen, keyLength);
            header.doubles += count - 1;
        }
        if (!writeAll(file, out.data(), out.size()))
            return false;
    }
    header.headwords = header.words;
    return true;
}

// Where a file named as UTF-8 holds Japanese text in another encoding: that encoding, the
// first of EUC-JP and Shift_JIS X0213 that takes every line beyond ASCII, when the lines that
// are not UTF-8 hold more bytes beyond ASCII than those that are (a short line of EUC-JP can
// pass for UTF-8). Nothing when UTF-8
// holds, when no such encoding takes them all (the lines that do not decode are counted while
// indexing) or when the file cannot be read.
std::optional<CFStringEncoding> encodingOfTextNamedUtf8(const char* path)
{
    constexpr CFStringEncoding kCandidates[] = { Encoding::EUCJP, Encoding::ShiftJISX0213 };
    // UTF-8 lines by this many bytes more than the others settle it: the rest is not read.
    constexpr int64_t kSettlingLead = 65536;
    bool takes[std::size(kCandidates)] = { true, true };
    int64_t utf8Bytes = 0;
    int64_t otherBytes = 0;
    // Whether the reading may go on.
    const auto judge = [&](std::string_view line) {
        const auto high = std::count_if(line.begin(), line.end(), [](char c) { return c & 0x80; });
        if (high == 0)
            return true;
        const auto length = static_cast<int64_t>(line.size());
        (QByteArrayView(line.data(), qsizetype(length)).isValidUtf8() ? utf8Bytes : otherBytes)
            += high;
        bool any = false;
        for (size_t c = 0; c < std::size(kCandidates); ++c) {
            takes[c] = takes[c]
                && createCFStringFromBytes(
                    line.data(), length, kCandidates[c]);
            any = any || takes[c];
        }
        return any && utf8Bytes < otherBytes + kSettlingLead;
    };

    CZFile file(path);
    if (file.OpenRead(0) < 0)
        return std::nullopt;
    std::string pending;
    std::vector<char> block(
        static_cast<size_t>(std::clamp<int64_t>(file.Size(), 1, kDictionaryReadBuffer)));
    bool going = true;
    for (int64_t got; going
         && (got = file.ReadBlock(block.data(), static_cast<int64_t>(block.size()))) > 0;) {
        pending.append(block.data(), static_cast<size_t>(got));
        // No supported encoding has a line end inside a character: lines are judged whole.
        size_t start = 0;
        for (size_t end; going && (end = pending.find('\n', start)) != std::string::npos;
             start = end + 1)
            going = judge(std::string_view(pending).substr(start, end - start));
        pending.erase(0, start);
    }
    file.Close();
    going = going && judge(pending);
    if (!going || otherBytes <= utf8Bytes)
        return std::nullopt;
    for (size_t c = 0; c < std::size(kCandidates); ++c) {
        if (takes[c])
            return kCandidates[c];
    }
    return std::nullopt;
}

} // namespace

struct UDict::BuildCounts {
    int64_t dictionarySize = 0;
    int64_t entries = 0;
    // Records whose key does not decode: left out of the index, reported once.
    int64_t undecoded = 0;
    int64_t firstUndecodedAt = -1;
};

int UDict::BuildIndex(CProgressT* progress)
{
    std::unique_ptr<CProgressT> ownProgress;
    if (!progress) {
        ownProgress = ProgressFactory::current()->create(
            QString::fromUtf8(GetName()), QString::fromLatin1(kIndexingStatus));
        progress = ownProgress.get();
    }
    const std::string indexPath = IndexPath();
    if (indexPath.empty())
        return -1;
    ReplacementFile replacement(indexPath);
    if (!replacement.IsValid()) {
        qCWarning(lcUDict) << "UDict: cannot create the index" << indexPath.c_str();
        return -1;
    }
    BuildCounts counts;
    counts.dictionarySize = fileSize(GetPath());
    if (counts.dictionarySize > INT32_MAX) {
        // Entry offsets are 32-bit; the searches hand them on as signed values.
        qCWarning(lcUDict) << "UDict: too large to index:" << GetPath();
        return -1;
    }
    // Outlives the stream; left unfilled, as the stream writes before it reads. A small
    // dictionary makes a small index: its buffer is no larger than the dictionary.
    const int64_t writeBufferSize
        = std::clamp<int64_t>(counts.dictionarySize, kSmallestIndexWriteBuffer, kIndexWriteBuffer);
    const auto writeBuffer
        = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(writeBufferSize));
    std::ofstream file;
    file.rdbuf()->pubsetbuf(writeBuffer.get(), static_cast<std::streamsize>(writeBufferSize));
    file.open(replacement.TemporaryPath(), std::ios::binary | std::ios::trunc);
    const char placeholder[WordIndex::kHeaderSize] = {};
    if (!file || !writeAll(file, placeholder, sizeof placeholder))
        return -1;

    // The words by sorter bucket in a few collectors: moved into the sorter one after the
    // other, only the sorter and the collectors not yet moved take memory.
    std::vector<WordCollector> collectors(kCollectors);
    if (GetEncoding() == Encoding::UTF8) {
        if (const std::optional<CFStringEncoding> actual = encodingOfTextNamedUtf8(GetPath())) {
            // The index records the encoding, so later starts read it so too.
            qCWarning(lcUDict).noquote()
                << QStringLiteral("%1 is named as UTF-8 but its text is %2: read as %2")
                       .arg(QFile::decodeName(GetPath()), ianaNameOfEncoding(*actual));
            SetTextEncoding(*actual);
        }
    }
    {
        if (OpenRead(kDictionaryReadBuffer) < 0) {
            qCWarning(lcUDict) << "UDict: cannot read" << GetPath();
            return -1;
        }
        ProgressStop stop(*progress);
        const bool complete = CollectWords(collectors, *progress, counts);
        Close();
        if (!complete)
            return -1;
    }
    if (counts.undecoded > 0) {
        qCWarning(lcUDict).noquote()
            << QStringLiteral("%1: %2 of %3 entries are not %4 text (the first at byte %5); "
                              "their words are left out of the index")
                   .arg(QFile::decodeName(GetPath()), QString::number(counts.undecoded),
                       QString::number(counts.entries), ianaNameOfEncoding(GetEncoding()),
                       QString::number(counts.firstUndecodedAt));
    }

    USorter sorter(std::make_unique<CUnivComparator>(1));
    for (WordCollector& collector : collectors)
        collector.EndAdding();
    for (WordCollector& collector : collectors)
        collector.MoveTo(sorter);
    std::string catalogText;
    WordIndexHeader header;
    header.catItems = mCatalog.Build(sorter, catalogText);
    header.catLen = static_cast<int64_t>(catalogText.size());
    bool written = true;
    if (header.catLen > 0) {
        const auto recordHeader = catalogRecordHeader(header.catLen);
        written = writeAll(file, recordHeader.data(), recordHeader.size())
            && writeAll(file, catalogText.data(), catalogText.size());
    }
    written = written && writeWordRecords(file, sorter, header);

    header.dictSize = counts.dictionarySize;
    header.entries = counts.entries;
    header.maxEntryLen = mLongestEntry;
    header.encoding = ianaNameOfEncoding(GetEncoding()).toStdString();
    if (header.encoding.empty()) {
        qCWarning(lcUDict, "CFStringConvertEncodingToIANACharSetName (%ld)",
            static_cast<long>(GetEncoding()));
        header.encoding = "utf8";
    }
    const auto headerBytes = formatWordIndexHeader(header);
    if (!headerBytes)
        qCWarning(lcUDict) << "UDict: index header too long for" << GetPath();
    written = written && headerBytes && file.seekp(0)
        && writeAll(file, headerBytes->data(), headerBytes->size());
    file.close();
    written = written && !file.fail();
    if (!written || !replacement.Commit()) {
        qCWarning(lcUDict) << "UDict: index not written:" << indexPath.c_str();
        return -1;
    }
    return 0;
}

// Records read for the word collection, then what their key texts gave: each filed word as a
// length byte and its bytes, the words of each record behind those of the one before.
struct UDict::KeyBatch {
    struct Record {
        size_t text = 0; // where its NUL-terminated bytes start in texts
        int64_t length = 0;
        int64_t start = 0; // in the file
        int64_t end = 0; // the file position after it
        uint32_t offset = 0; // of the record its words are filed under
        bool undecoded = false; // its key text is not in the dictionary's encoding
        bool keyed = false; // it gave a key text
        size_t keysEnd = 0; // its words end here in keys
    };
    std::string texts;
    std::vector<Record> records;
    std::vector<uint8_t> keys;
    QString lastWord; // of the last record with words, for the progress line

    void AddKey(const char* key, int64_t length)
    {
        keys.push_back(static_cast<uint8_t>(length));
        keys.insert(keys.end(), key, key + length);
    }
};

bool UDict::CollectWords(
    std::vector<WordCollector>& allCollectors, CProgressT& progress, BuildCounts& counts)
{
    const int64_t kilobytes = counts.dictionarySize / 1024;
    const bool cut = CutsKeyAtSeparator(kilobytes);
    unsigned char status[kPascalBufferSize];
    progress.Start(
        static_cast<float>(kilobytes), cToPascalString(kIndexingStatus, status), nullptr);
    const CStopwatch stopwatch;
    const QString name = QString::fromUtf8(GetName());

    // Each record read is terminated before use: the buffer needs no filling.
    const auto buffer = std::make_unique_for_overwrite<char[]>(kRecordBufferSize);
    char* record = buffer.get();
    if (mSkipFirstRecord)
        ReadEntry(record, kRecordCapacity, mRecordSeparator);
    const char* tag = RecordEndMark();
    const bool examples = GetKind() == DictKind::Examples;
    CancelPoll cancelled;
    bool userCancelled = false;
    int lastPercent = -1;
    int64_t recordOffset = 0;

    // Reading and filing stay on this thread, in file order; the key texts of a batch are
    // taken apart on a worker meanwhile.
    const auto read = [&](KeyBatch& batch) {
        while (batch.records.size() < kRecordsPerBatch) {
            int64_t length = ReadEntry(record, kRecordCapacity, tag);
            if (length < 0)
                break;
            if (length == 0)
                continue;
            if (cancelled()) {
                userCancelled = true;
                return false;
            }
            length = std::min(length, kRecordCapacity - 1);
            record[length] = '\0';
            KeyBatch::Record& entry = batch.records.emplace_back();
            entry.text = batch.texts.size();
            entry.length = length;
            entry.start = lineStart();
            entry.end = position();
            // The words of an example's following lines belong to the example.
            if (!examples || record[0] == 'A' || record[1] == 'A')
                recordOffset = entry.start;
            entry.offset = static_cast<uint32_t>(recordOffset);
            batch.texts.append(record, static_cast<size_t>(length));
            batch.texts.push_back('\0');
        }
        return !batch.records.empty();
    };
    // Filed on this thread: collectors filled on threads of their own would spread their
    // pieces over the memory pools of several threads and take more memory than they save time.
    const auto file = [&](KeyBatch& batch) {
        const auto collectors = static_cast<int32_t>(allCollectors.size());
        size_t keyStart = 0;
        for (const KeyBatch::Record& entry : batch.records) {
            ++counts.entries;
            if (entry.undecoded && counts.undecoded++ == 0)
                counts.firstUndecodedAt = entry.start;
            for (size_t k = keyStart; k < entry.keysEnd; k += 1 + batch.keys[k]) {
                const uint8_t* key = batch.keys.data() + k + 1;
                const int32_t bucket = WordCollector::BucketOf(key, batch.keys[k]);
                allCollectors[static_cast<size_t>(bucket % collectors)].AddKeyOffset(
                    key, batch.keys[k], entry.offset);
            }
            keyStart = entry.keysEnd;
            if (entry.keyed && !entry.undecoded)
                mLongestEntry = std::max(mLongestEntry, entry.end - entry.offset);
        }
        const int64_t reached = batch.records.back().end;
        progress.Update(0, static_cast<float>(reached / 1024));
        const int percent
            = wholePercent(static_cast<double>(reached), static_cast<double>(kilobytes) * 1024);
        if (percent != lastPercent) {
            progress.SetInfo(QStringLiteral("Indexing %1: %2% - %3 elapsed - <%4>")
                                 .arg(name, QString::number(percent),
                                     QString::fromStdString(
                                         elapsedTimeString(stopwatch.GetElapsed())),
                                     batch.lastWord));
            lastPercent = percent;
        }
        return true;
    };
    runInOrder<KeyBatch>(
        workersFor(counts.dictionarySize), read,
        [&](KeyBatch& batch) { TakeKeysApart(batch, cut); }, file);
    return !userCancelled;
}

void UDict::TakeKeysApart(KeyBatch& batch, bool cut) const
{
    const DictKindCode kind = GetKind();
    QueryWords split;
    for (KeyBatch::Record& entry : batch.records) {
        char* text = batch.texts.data() + entry.text;
        int64_t length = entry.length;
        if (kind == DictKind::Mjrd) {
            if (const char* mark
                = static_cast<const char*>(std::memchr(text, '\x03', static_cast<size_t>(length))))
                length = mark - text;
            text[length] = '\0';
        } else if (kind == DictKind::Bjrd || kind == DictKind::Dsl8) {
            length = stripDslKeyMarkup(text);
        }
        char* keyText = text;
        int64_t keyLength = length;
        if (kind == DictKind::Examples && (text[0] == 'A' || text[1] == 'A')) {
            if (char* tab
                = static_cast<char*>(std::memchr(text, '\t', static_cast<size_t>(length)))) {
                keyText = tab + 1;
                keyLength = length - (keyText - text);
            }
        }
        // The braces are read from the record as it was, before its key was cut out of it.
        std::optional<QString> recordText;
        if (kind == DictKind::Eiji)
            recordText = createCFStringFromBytes(text, length, GetEncoding());
        keyLength = extractKey(keyText, keyLength, mMarkup, cut, mKeySeparator);
        entry.keyed = keyLength != 0;
        if (entry.keyed) {
            const std::optional<QString> key
                = createCFStringFromBytes(keyText, keyLength, GetEncoding());
            entry.undecoded = !key;
            if (key) {
                AddKeyWords(batch, normaliseKey(*key, kNormaliseLowerCase), split);
                if (recordText)
                    AddBracedReadings(batch, *recordText);
            }
        }
        entry.keysEnd = batch.keys.size();
    }
}

void UDict::AddKeyWords(KeyBatch& batch, const QString& keyText, QueryWords& split) const
{
    qsizetype units = keyText.size();
    if (units > kMaxKeyUnits) {
        // Cut back to the end of a word; a text without any delimiter gives no words.
        units = kMaxKeyUnits;
        while (units > 0 && !isASCIINonLetter(keyText[units - 1].unicode()))
            --units;
    }
    const int count = splitWords(
        reinterpret_cast<const char16_t*>(keyText.constData()), units, split.words, split.joined);
    char key[WordIndex::kMaxWordBytes + 2];
    for (int i = 0; i < count; ++i) {
        const QString word = QString::fromUtf16(split.words[i]);
        batch.lastWord = word;
        const int64_t bytes = EncodeIndexWord(word, key);
        if (bytes <= 0)
            continue;
        key[bytes] = static_cast<char>(i);
        batch.AddKey(key, bytes + 1);
    }
}

int64_t UDict::EncodeIndexWord(const QString& word, char* key) const
{
    int64_t bytes = 0;
    cfStringToBytes(normaliseKey(word, kNormaliseToKatakana), key, WordIndex::kMaxWordBytes,
        GetEncoding(), &bytes);
    return bytes;
}

void UDict::AddBracedReadings(KeyBatch& batch, const QString& record) const
{
    char key[WordIndex::kMaxWordBytes + 2];
    for (qsizetype open = record.indexOf(QChar(kBracedReadingOpen)); open >= 0;
         open = record.indexOf(QChar(kBracedReadingOpen), open + 1)) {
        const qsizetype close = record.indexOf(QChar(kBracedReadingClose), open + 1);
        if (close < 0)
            break;
        const QString reading = record.mid(open + 1, close - open - 1);
        int64_t bytes = 0;
        cfStringToBytes(normaliseKey(reading, kNormaliseLowerCase | kNormaliseToKatakana), key,
            WordIndex::kMaxWordBytes, GetEncoding(), &bytes);
        if (bytes <= 0)
            continue;
        key[bytes] = 0; // the first position
        batch.AddKey(key, bytes + 1);
        open = close;
    }
}
