// Building the key index: every line read, cut into words, each word coded and filed with its
// line address in one of 65535 buckets, the buckets written in order behind the header.

#include "engine/index/DictIndex.h"

#include "engine/index/IndexFileImage.h"
#include "engine/names/DictKinds.h"
#include "japanese/EncodingTable.h"
#include "util/files/ReplacementFile.h"
#include "util/process/ParallelWork.h"
#include "util/process/PoolCall.h"
#include "util/process/Progress.h"
#include "util/process/UserInput.h"
#include "util/text/CharClasses.h"

#include <QLoggingCategory>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <new>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcKeyIndex, "yomira.engine.keyindex")

namespace {

constexpr const char* kHeadwordSeparator = " ";
// The EDICT title line begins with an ideographic space and three full-width question marks.
constexpr char kTitleLineMark[] = "\x81\x40\x81\x48\x81\x48\x81\x48";
constexpr int64_t kProgressStep = 3000;
// Bytes of lines cut into words on one worker at a time.
constexpr size_t kBatchTextSize = 256 * 1024;
// Batches being filed while the next is read.
constexpr size_t kFilingDepth = 4;
// Dictionary bytes per distinct key and per filed word that the sorters make room for ahead:
// a little more than EDICT's (48 and 9.4).
constexpr int64_t kBytesPerKeyAhead = 40;
constexpr int64_t kBytesPerOccurrenceAhead = 8;
// Buckets whose index records are made on one worker at a time.
constexpr int64_t kBlockBuckets = 1024;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;

void writeBigEndian32(uint32_t value, unsigned char* bytes)
{
    for (int b = 0; b < 4; ++b)
        bytes[b] = static_cast<unsigned char>(value >> (24 - 8 * b));
}

} // namespace

bool CDictIndex::LoadIndex(CProgressT* progress)
{
    CZFile::Close();
    mHeldText.close();
    SetSeparator(kHeadwordSeparator);
    mPart.OpenIndex(mIndexPath.c_str(), CPart::kLoadNever);
    if (!ConvertToShiftJIS(GetPath(), progress))
        return false;
    mHeader.fields[DictHeader::kDictionarySize] = static_cast<int32_t>(GetDataSize());
    bool valid = CheckIndexHeader();
    if (!valid) {
        // A build without a reporter builds all the same, silently.
        if (progress) {
            unsigned char name[kPascalBufferSize];
            unsigned char title[kPascalBufferSize];
            progress->Start(
                100, cToPascalString(GetDisplayName(), name), cToPascalString("Indexing", title));
        }
        valid = BuildIndex(progress) > 0;
        WriteLineIndex();
    }
    // A valid index is held in memory, and its sections' keys filed beside it, so that no
    // search scans a whole section.
    if (valid && mPart.OpenIndex(mIndexPath.c_str(), CPart::kLoadAlways)) {
        std::array<CPart::SectionBounds, kScriptKanji - kScriptLatin + 1> sections {};
        for (int script = kScriptLatin; script <= kScriptKanji; ++script) {
            CPart::SectionBounds& bounds = sections[static_cast<size_t>(script - kScriptLatin)];
            GetScriptRange(script, &bounds.first, &bounds.last);
        }
        mPart.OpenFiledKeys(sections);
    }
    SetEncoding(Encoding::ShiftJISX0213);
    SetIndexed(valid);
    SetSeparator(kHeadwordSeparator);
    return valid;
}

bool CDictIndex::CheckIndexHeader()
{
    const int64_t dictionarySize = GetDataSize();
    mHeader.fields[DictHeader::kDictionarySize] = static_cast<int32_t>(dictionarySize);
    CZFile index(mIndexPath.c_str());
    if (mIndexPath.empty() || index.OpenRead(0) < 0)
        return false;
    const int64_t length = index.Size();
    mIndexLength = static_cast<int32_t>(length);
    DictHeader header;
    if (length > 0) {
        unsigned char bytes[DictHeader::kSize];
        if (index.ReadBlock(bytes, sizeof bytes) < static_cast<int64_t>(sizeof bytes))
            return false;
        header.ReadFields(bytes);
    }
    std::copy(std::begin(header.fields), std::end(header.fields), std::begin(mHeader.fields));
    const int32_t* f = mHeader.fields;
    bool valid
        = f[DictHeader::kDictionarySize] == dictionarySize && f[DictHeader::kFileLength] == length;
    // Our own file, but untrusted: the sections must lie in order inside it.
    if (valid && length > 0) {
        valid = f[DictHeader::kSection1Start] == DictHeader::kSize
            && f[DictHeader::kSection1Start] <= f[DictHeader::kSection2Start]
            && f[DictHeader::kSection2Start] <= f[DictHeader::kSection3Start]
            && f[DictHeader::kSection3Start] <= f[DictHeader::kSectionsEnd]
            && f[DictHeader::kSectionsEnd] == length;
    }
    if (!valid)
        mHeader.fields[DictHeader::kDictionarySize] = static_cast<int32_t>(dictionarySize);
    return valid;
}

int32_t CDictIndex::BuildIndex(CProgressT* progress)
{
    mHeader.ClearFields();
    if (GetDataSize() > INT32_MAX) {
        // Line addresses and the header's sizes are 32-bit.
        qCWarning(lcKeyIndex) << "too large to index:" << GetPath();
        return 0;
    }
    if (!CreateSorters()) {
        qCWarning(lcKeyIndex) << "CDictIndex: CreateSorters fails" << GetPath();
        return 0;
    }
    if (progress) {
        unsigned char title[kPascalBufferSize];
        progress->SetMessage(
            ProgressText("Reading "), cToPascalString("Registration Progress", title));
    }
    const int64_t words = ExtractWords(progress);
    bool written = false;
    if (words >= 0) {
        if (progress)
            progress->SetStatusPascal(ProgressText("Writing "));
        written = WriteTable();
    } else {
        // A cancelled or unreadable pass must not leave an index that looks complete.
        ::unlink(mIndexPath.c_str());
    }
    DeleteSorters();
    if (progress)
        progress->Stop();
    return written ? mHeader.fields[DictHeader::kDistinctKeys] : 0;
}

// One indexable word of a line, coded.
struct CDictIndex::CodedWord {
    size_t key = 0; // where its coded key (length-prefixed) starts in the batch's keys
    int32_t address = 0;
    uint32_t hash = 0; // CSorter::HashOf, worked out with the coding
    uint16_t bucket = 0;
    uint8_t script = 0;
    uint8_t uncodedLength = 0;
    int16_t characters = 0;
};

// Lines read for the key index, then the indexable words they hold, coded.
struct CDictIndex::LineBatch {
    struct Line {
        size_t text = 0; // where its bytes start in texts
        int64_t length = 0;
        int32_t address = 0;
    };
    // Each line followed by two NULs: a word's end looks one character past the line.
    std::string texts;
    std::vector<Line> lines;
    std::vector<std::vector<CodedWord>> words; // by the sorter that files them
    std::vector<unsigned char> keys;
};

int64_t CDictIndex::ExtractWords(CProgressT* progress)
{
    int32_t* fields = mHeader.fields;
    if (!mSorters)
        return -1; // no build running
    const bool examples = GetKind() == DictKind::Examples;
    fields[DictHeader::kLinesIndexed] = 0;
    fields[DictHeader::kLongestLine] = 4;
    if (OpenRead(kDictionaryBufferSize) < 0)
        return -1;
    const int64_t size = GetDataSize();
    if (progress)
        progress->Start(static_cast<float>(size), ProgressText("Indexing"), nullptr);

    std::vector<int32_t> lineStarts;
    lineStarts.reserve(static_cast<size_t>(std::max<int64_t>(size / 100, 1)));
    int64_t words = 0;
    int64_t address = 0;
    int64_t reported = -1;
    bool aborted = false;
    char line[kLineBufferSize];
    // Looking at the cancel keys costs a lock and a call into the views: not once per line.
    CancelPoll cancelled;
    // Reading and filing stay on this thread, in file order; the lines of a batch are cut into
    // coded words on a worker meanwhile.
    const auto read = [&](LineBatch& batch) {
        // Room for a whole batch, so that its text is not copied as it grows; a small
        // dictionary's rest (each line with its two NULs) needs less.
        const int64_t rest = size - position();
        batch.texts.reserve(static_cast<size_t>(
            std::min<int64_t>(kBatchTextSize, 3 * std::max<int64_t>(rest, 0) / 2 + 2)
            + int64_t { sizeof line } + 2));
        while (batch.texts.size() < kBatchTextSize) {
            const int64_t lineStart = position();
            int64_t length = ReadLine(line, sizeof line);
            if (length < 0)
                break;
            // An empty line's slot is taken by the next line.
            const auto slot = static_cast<size_t>(fields[DictHeader::kLinesIndexed]);
            if (lineStarts.size() <= slot)
                lineStarts.resize(slot + 1);
            lineStarts[slot] = static_cast<int32_t>(lineStart);

            const char* text = line;
            if (examples) {
                // "A:" lines hold the sentence, "B:" lines its words; both point to the A line.
                if (line[0] == 'A' || line[1] == 'A')
                    address = lineStart;
                if ((line[0] == 'A' || line[0] == 'B') && length >= 2)
                    text = line + 2;
                if ((line[1] == 'A' || line[1] == 'B') && length >= 3)
                    text = line + 3;
                length -= text - line;
            } else {
                address = lineStart;
            }
            if (length == 0)
                continue;
            if (cancelled()) {
                aborted = true;
                return false;
            }
            if (fields[DictHeader::kLinesIndexed] == 0
                && memmem(
                    text, static_cast<size_t>(length), kTitleLineMark, sizeof kTitleLineMark - 1))
                continue;
            ++fields[DictHeader::kLinesIndexed];
            fields[DictHeader::kLongestLine]
                = std::max<int32_t>(fields[DictHeader::kLongestLine], static_cast<int32_t>(length));
            if (progress) {
                const int64_t rounded = position() / kProgressStep * kProgressStep;
                if (rounded != reported) {
                    progress->Update(0, static_cast<float>(rounded));
                    reported = rounded;
                }
            }
            batch.lines.push_back({ batch.texts.size(), length, static_cast<int32_t>(address) });
            batch.texts.append(text, static_cast<size_t>(length));
            batch.texts.append(2, '\0');
        }
        return !batch.lines.empty();
    };
    // Each sorter files the batches one after another, so that a key's addresses stay in file
    // order, but apart from the other sorters: one held up by a batch rich in its buckets does
    // not hold the others. This thread reads on while up to kFilingDepth batches are filed.
    // What the words add to the header is counted by sorter.
    std::vector<std::array<int32_t, DictHeader::kFieldCount>> counted(
        static_cast<size_t>(mSorters->Count()));
    std::vector<std::shared_ptr<PoolCall>> lastOfShard(static_cast<size_t>(mSorters->Count()));
    std::deque<std::vector<std::shared_ptr<PoolCall>>> filing; // by batch, oldest first
    const auto fileOldest = [&] {
        for (const std::shared_ptr<PoolCall>& shard : filing.front())
            shard->wait();
        filing.pop_front();
    };
    const auto file = [&](LineBatch& batch) {
        for (const std::vector<CodedWord>& coded : batch.words)
            words += static_cast<int64_t>(coded.size());
        if (filing.size() >= kFilingDepth)
            fileOldest();
        const auto held = std::make_shared<const LineBatch>(std::move(batch));
        std::vector<std::shared_ptr<PoolCall>>& shards = filing.emplace_back();
        for (size_t shard = 0; shard < lastOfShard.size(); ++shard) {
            std::shared_ptr<PoolCall>& last = lastOfShard[shard];
            last = std::make_shared<PoolCall>([this, held, shard, before = last, &counted] {
                if (before)
                    before->wait();
                FileWords(*held, static_cast<int>(shard), counted[shard].data());
            });
            shards.push_back(last);
        }
        return true;
    };
    runInOrder<LineBatch>(
        workersFor(size), read, [&](LineBatch& batch) { CodeWords(batch); }, file);
    while (!filing.empty())
        fileOldest();
    CZFile::Close();
    if (aborted)
        words = -1;
    for (const auto& counts : counted) {
        for (size_t f = 0; f < counts.size(); ++f)
            fields[f] += counts[f];
    }

    const std::string linesPath = LineIndexPath();
    FilePointer lines(std::fopen(linesPath.c_str(), "w"));
    const size_t count = static_cast<size_t>(fields[DictHeader::kLinesIndexed]);
    if (!lines || std::fwrite(lineStarts.data(), sizeof(int32_t), count, lines.get()) != count)
        qCWarning(lcKeyIndex) << "line index not written:" << linesPath.c_str();
    return words;
}

void CDictIndex::CodeWords(LineBatch& batch) const
{
    batch.words.resize(static_cast<size_t>(mSorters->Count()));
    // Coded keys take fewer bytes than their words.
    batch.keys.reserve(batch.texts.size());
    for (std::vector<CodedWord>& words : batch.words)
        words.reserve(batch.texts.size() / kBytesPerOccurrenceAhead / batch.words.size());
    const auto word = std::make_unique<IndexItem>();
    for (const LineBatch::Line& line : batch.lines) {
        const char* text = batch.texts.data() + line.text;
        const char* end = text + line.length;
        // Each character's class is worked out once: as the next one for the break before it,
        // then for its own code. The NULs behind the line end its last word.
        int here = sjisCharClass(text);
        for (const char* p = text; p < end;) {
            int width;
            word->AppendChar(mCoder.NormalizeCharOfClass(p, here, false, &width));
            const int next = sjisCharClass(p + width);
            if (isBreakBetween(p, here, next) || p + width >= end) {
                if (isIndexableWord(word->GetKey()))
                    CodeWord(*word, line.address, batch);
                word->Clear();
            }
            p += width;
            here = next;
        }
    }
}

void CDictIndex::CodeWord(IndexItem& word, int32_t address, LineBatch& batch) const
{
    const int uncodedLength = word.GetKeyLength();
    const int script = mCoder.KeyScript(word.GetKey());
    const bool fold = script != kScriptKanji;
    // The bucket needs only the first two normalised bytes.
    char start[4] = {};
    unsigned char normalised[4] = {};
    normalised[0] = static_cast<unsigned char>(std::min<int16_t>(2,
        mCoder.EncodeString(
            reinterpret_cast<const char*>(word.GetKey() + 1), start, sizeof start, fold)));
    std::memcpy(normalised + 1, start, 2);
    const int64_t bucket = std::clamp<int64_t>(mCoder.BucketOf(normalised), 0, kBucketCount - 1);
    const int16_t characters = mCoder.NormalizeKey(word.GetKey(), word.GetKey(), fold);
    const unsigned char* key = word.GetKey();
    batch.words[static_cast<size_t>(mSorters->ShardOf(bucket))].push_back({ batch.keys.size(),
        address, CSorter::HashOf(key, bucket), static_cast<uint16_t>(bucket),
        static_cast<uint8_t>(script), static_cast<uint8_t>(uncodedLength), characters });
    batch.keys.insert(batch.keys.end(), key, key + 1 + key[0]);
}

void CDictIndex::FileWords(const LineBatch& batch, int shard, int32_t* counts)
{
    CSorter& sorter = mSorters->Shard(shard);
    const std::vector<CodedWord>& words = batch.words[static_cast<size_t>(shard)];
    // Far enough ahead for the slot's read to end before the record is asked for, and that
    // before the key is filed.
    constexpr size_t kSlotsAhead = 16;
    constexpr size_t kRecordsAhead = 8;
    for (size_t w = 0; w < words.size(); ++w) {
        if (w + kSlotsAhead < words.size())
            sorter.PrefetchSlot(words[w + kSlotsAhead].hash);
        if (w + kRecordsAhead < words.size())
            sorter.PrefetchRecord(words[w + kRecordsAhead].hash);
        const CodedWord& word = words[w];
        ++counts[DictHeader::kOccurrences];
        counts[DictHeader::kOccurrenceBytes] += word.uncodedLength;
        counts[DictHeader::kScriptCharacters + word.script] += word.characters;
        ++counts[DictHeader::kScriptOccurrences + word.script];
        if (sorter.Add(batch.keys.data() + word.key, word.bucket, word.address, word.hash)) {
            ++counts[DictHeader::kScriptKeys + word.script];
            ++counts[DictHeader::kDistinctKeys];
            counts[DictHeader::kDistinctKeyBytes] += word.uncodedLength;
        }
    }
}

// The index records of the buckets firstBucket .. endBucket - 1, as the file holds them from
// start on.
struct CDictIndex::RecordBlock {
    int64_t firstBucket = 0;
    int64_t endBucket = 0;
    int64_t start = 0;
    int64_t size = 0;
    // Where the first two records of the kana and of the kanji buckets begin after start, -1
    // for none.
    std::array<int64_t, 2> kanaStarts { -1, -1 };
    std::array<int64_t, 2> kanjiStarts { -1, -1 };
    int32_t mostAddresses = 0;
};

bool CDictIndex::MakeRecords(RecordBlock& block, unsigned char* out) const
{
    const auto noteStart = [](std::array<int64_t, 2>& starts, int64_t at) {
        for (int64_t& start : starts) {
            if (start < 0) {
                start = at;
                return;
            }
        }
    };
    int64_t at = 0;
    bool fits = true;
    mSorters->ForEachInBuckets(block.firstBucket, block.endBucket,
        [&](int64_t bucket, std::string_view key, const int32_t* addresses, int32_t count) {
            const int64_t size
                = IndexItem::kFixedSize + static_cast<int64_t>(key.size()) + 4 * int64_t { count };
            // The block's size was summed from the same keys: this guards the bytes after it.
            fits = fits && at + size <= block.size;
            if (!fits)
                return;
            if (bucket >= kKanjiSectionBucket)
                noteStart(block.kanjiStarts, at);
            if (bucket >= kKanaSectionBucket)
                noteStart(block.kanaStarts, at);
            unsigned char* record = out + at;
            record[0] = static_cast<unsigned char>(count >> 8);
            record[1] = static_cast<unsigned char>(count & 0xFF);
            record[2] = static_cast<unsigned char>(key.size());
            // A key of symbols alone codes to no bytes, and its view may then hold no pointer.
            if (!key.empty())
                std::memcpy(record + IndexItem::kFixedSize, key.data(), key.size());
            unsigned char* address = record + IndexItem::kFixedSize + key.size();
            for (int32_t i = 0; i < count; ++i, address += 4)
                writeBigEndian32(static_cast<uint32_t>(addresses[i]), address);
            at += size;
            block.mostAddresses = std::max(block.mostAddresses, count);
        });
    return fits && at == block.size;
}

bool CDictIndex::WriteTable()
{
    int32_t* fields = mHeader.fields;
    const char* path = mIndexPath.c_str();
    if (mIndexPath.empty())
        return false;
    mSorters->Finish();
    // Every range of buckets knows where its records go, so that they are made on several
    // threads straight into the file.
    std::vector<RecordBlock> blocks;
    int64_t position = DictHeader::kSize;
    for (int64_t first = 0; first < kBucketCount; first += kBlockBuckets) {
        RecordBlock& block = blocks.emplace_back();
        block.firstBucket = first;
        block.endBucket = std::min(first + kBlockBuckets, kBucketCount);
        block.start = position;
        block.size = mSorters->RecordBytes(block.firstBucket, block.endBucket);
        position += block.size;
    }
    // The header's 32-bit fields cannot describe a larger file.
    if (position > INT32_MAX) {
        qCWarning(lcKeyIndex) << "index too large to write:" << path;
        ::unlink(path);
        mIndexLength = 0;
        return false;
    }
    // Written beside and renamed over: readers map the index, and a mapped file must never
    // be cut under them.
    ReplacementFile replacement(mIndexPath);
    IndexFileImage image(replacement, position);
    if (!image.data()) {
        qCWarning(lcKeyIndex) << "DictSorter::WriteTable can't open .idx file" << path
                              << replacement.ErrorText().c_str();
        return false;
    }
    std::atomic<bool> made { true };
    runClaimed(static_cast<int>(blocks.size()), workersFor(GetDataSize()), [&](int b, int) {
        RecordBlock& block = blocks[static_cast<size_t>(b)];
        if (!MakeRecords(block, image.data() + block.start))
            made = false;
    });

    fields[DictHeader::kMaxAddressCount] = fields[DictHeader::kMaxAddressCountCopy] = 0;
    fields[DictHeader::kSection1Start] = fields[DictHeader::kSection2Start]
        = fields[DictHeader::kSection3Start] = DictHeader::kSize;
    // A section starts at the first record of its buckets, unless that record opens the file:
    // then at the record after it (the files written so far have it so).
    const auto markSection
        = [&](int field, const RecordBlock& block, const std::array<int64_t, 2>& starts) {
              for (const int64_t start : starts) {
                  if (start >= 0 && fields[field] == DictHeader::kSize)
                      fields[field] = static_cast<int32_t>(block.start + start);
              }
          };
    for (const RecordBlock& block : blocks) {
        markSection(DictHeader::kSection2Start, block, block.kanaStarts);
        markSection(DictHeader::kSection3Start, block, block.kanjiStarts);
        fields[DictHeader::kMaxAddressCount] = fields[DictHeader::kMaxAddressCountCopy]
            = std::max(fields[DictHeader::kMaxAddressCount], block.mostAddresses);
    }
    fields[DictHeader::kSectionsEnd] = fields[DictHeader::kFileLength]
        = static_cast<int32_t>(position);
    DictHeader finished(GetName());
    std::copy(fields, fields + DictHeader::kFieldCount, finished.fields);
    finished.ToBytes(image.data());

    const bool ok = made && image.Store() && replacement.Commit();
    if (!ok) {
        qCWarning(lcKeyIndex) << "DictSorter::WriteTable can't write .idx file" << path
                              << replacement.ErrorText().c_str();
        ::unlink(path);
    }
    mIndexLength = ok ? static_cast<int32_t>(position) : 0;
    return ok;
}

bool CDictIndex::CreateSorters()
{
    try {
        // As many sorters as the build has threads to spare; the index is the same for any
        // number.
        const int64_t size = GetDataSize();
        mSorters = std::make_unique<SorterShards>(
            workersFor(size) + 1, size / kBytesPerKeyAhead, size / kBytesPerOccurrenceAhead);
    } catch (const std::bad_alloc&) {
        DeleteSorters();
        return false;
    }
    return true;
}

void CDictIndex::DeleteSorters()
{
    mSorters.reset();
}
