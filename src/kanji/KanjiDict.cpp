/*
 * Turns a kanjidic text into per-kanji tables and a key table, keeps them in an index file and
 * answers look-ups from them. A start runs MakeIndex, which converts the text, tries the stored
 * index and otherwise goes through BuildTables to parse, sort, write the index and read it back. A
 * rebuild runs those build steps in a second object with its own table set, and AdoptIndex then
 * copies the result over the shared tables. Both routes end in FinishIndexing, which needs the
 * tables and counts in place. Look-ups of fields read one line at its stored offset.
 */
#include "kanji/KanjiDict.h"

#include "kanji/KanjiHookInstall.h"
#include "kanji/KanjiIndexFile.h"
#include "kanji/KanjiResources.h"
#include "kanji/KanjiTables.h"
#include "kanji/KanjidicFields.h"
#include "kanji/RadTable.h"
#include "util/files/MappedFile.h"
#include "util/files/ReplacementFile.h"
#include "util/process/CancelToken.h"
#include "util/process/FatalError.h"
#include "util/process/Progress.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcKanjiDict, "yomira.kanji.dict")

namespace {

// An index file above this size cannot be ours (7000 kanji with 99 keys each stay far below).
constexpr qint64 kLargestIndexFile = 64 << 20;
constexpr int64_t kSkipLineSize = 512;

// The line as a view of at most the bytes that the field readers look at.
std::string_view fieldView(const char* line)
{
    // The bound keeps the scan inside one line buffer's length even if no NUL turns up there. The
    // view borrows the caller's bytes and is valid only as long as they are.
    return std::string_view(line, ::strnlen(line, kKanjiLineBufferSize));
}

} // namespace

TKanjiDict::TKanjiDict(const char* path)
    : TKanjiDict(path, nullptr)
{
}

TKanjiDict::TKanjiDict(const char* path, std::unique_ptr<KanjiTableSet> tables)
    : TDict(path)
    , mOwnTables(std::move(tables))
{
    // mTables starts out pointing at gKanjiTables. It must be redirected before InitTables and
    // LoadJlptLevels, since both write through it and would otherwise overwrite the loaded tables
    // from a rebuild on another thread.
    if (mOwnTables)
        mTables = mOwnTables.get();
    mKindCode = DictKind::Kanjidic;
    SetKind(DictKind::Kanjidic);
    InitTables();
    SetTitle("Kanji Information File");
    LoadJlptLevels();
}

TKanjiDict::~TKanjiDict()
{
    Close();
    // A dictionary made by BuildApart is destroyed once its content is adopted. The test keeps
    // that temporary object from taking down the hooks that serve the loaded one.
    if (gKanjiDict == this) {
        gKanjiDict = nullptr;
        removeKanjiHooks();
    }
}

void TKanjiDict::InitTables()
{
    mKeys = KanjiKeyTable();
    if (mLineOffsets.empty())
        mLineOffsets.assign(kMaxKanji, 0);
    // A start finds the lists empty already: writing them anyway would bring their 84 KB into
    // memory page by page in every process, most of which never read a kanji list.
    if (!mTables->listsFilled)
        return;
    for (auto* list : { &mTables->byGakken, &mTables->byStrokes, &mTables->byRadical })
        list->fill(-1);
    // SortTables sets this flag again before it writes the lists, so a repeated call without a
    // sort in between skips the fill.
    mTables->listsFilled = false;
}

void TKanjiDict::LoadJlptLevels()
{
    KanjiTable<int8_t>& jlptLevel = mTables->jlptLevel;
    jlptLevel.fill(0);
    QFile file(QString::fromStdString(kanjiResourcePath("jlptlev")));
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Byte k of the resource is the level of kanji k. The read is capped at kMaxKanji bytes, and
    // kanji beyond the end of a shorter file keep level 0.
    const QByteArray levels = file.read(kMaxKanji);
    std::memcpy(jlptLevel.data(), levels.constData(), static_cast<size_t>(levels.size()));
}

int TKanjiDict::MakeIndex(CProgressT* progress)
{
    ClearIndexed();
    // The file may be converted below: its text is read afresh.
    DropText();
    if (!ConvertToShiftJIS(GetPath(), progress))
        return 0;
    if (!mLines.open(GetDataPath()))
        FatalError("Can't open kanjidic");
    // The stamp has to be set before the index is read, because ReadIndexFile passes it to the
    // decoder for comparison. A text of 1000 bytes gets 1001 here but 1000 in BuildApart, which is
    // why an index written there is rebuilt at the next start.
    SetStamp(static_cast<int32_t>(GetDataSize() + 1));
    // The dictionary of a start is not dropped by a cancel: it goes on to the end.
    if (ReadWriteIndex(1, progress) != 0 && !BuildTables(progress, false))
        return 0;
    FinishIndexing();
    return 1;
}

bool TKanjiDict::Reindex(const char* path, CProgressT* progress)
{
    // The whole build finishes before this dictionary is touched, so a failed or cancelled build
    // leaves its tables, path and keys as they were.
    const std::unique_ptr<TKanjiDict> built = BuildApart(path, progress);
    if (!built)
        return false;
    AdoptIndex(*built);
    return true;
}

std::unique_ptr<TKanjiDict> TKanjiDict::BuildApart(const char* path, CProgressT* progress)
{
    auto built = std::make_unique<TKanjiDict>(path, std::make_unique<KanjiTableSet>());
    built->mIndexPath = std::string(path ? path : "") + ".idxn";
    // Both failure exits go through here so that the progress display is stopped on them as well
    // as on success.
    const auto stopped = [&] {
        if (progress)
            progress->Stop();
        return nullptr;
    };
    if (!built->ConvertToShiftJIS(path, progress))
        return stopped();
    if (!built->mLines.open(built->GetDataPath()))
        FatalError("Can't open kanjidic");
    built->SetStamp(static_cast<int32_t>(built->GetDataSize()));
    if (!built->BuildTables(progress, true))
        return stopped();
    if (progress)
        progress->Stop();
    return built;
}

bool TKanjiDict::BuildTables(CProgressT* progress, bool cancellable)
{
    const auto cancelled = [cancellable] { return cancellable && isJobCancelled(); };
    LoadKanjidic();
    if (cancelled())
        return false;
    // The order matters: SortTables sets mRadicalCount and firstOfRadical, and CountRadicalMembers
    // uses both.
    SortTables();
    CountRadicalMembers();
    // A cancelled build writes no index: the one on disk stays whole.
    if (cancelled())
        return false;
    // Writing alone does not fill mKeys, as the key lists from TFinder are local to
    // WriteIndexFile. Reading the file back installs them, and also shows that the new index
    // decodes.
    ReadWriteIndex(2, progress);
    return ReadWriteIndex(1, progress) == 0;
}

void TKanjiDict::AdoptIndex(TKanjiDict& built)
{
    ClearIndexed();
    // The contents are copied rather than the pointer switched, so code that refers to
    // gKanjiTables sees the new data. The built object keeps its own set until it is destroyed.
    gKanjiTables = *built.mTables;
    SetPath(built.GetPath());
    mIndexPath = built.mIndexPath;
    SetStamp(built.GetStamp());
    mEntryCount = built.mEntryCount;
    mLongestLine = built.mLongestLine;
    mRadicalCount = built.mRadicalCount;
    mMajorRadicals = built.mMajorRadicals;
    mMaxStrokes = built.mMaxStrokes;
    mLineOffsets = std::move(built.mLineOffsets);
    // The key table takes its hold on the mapped index file along, so its runs stay readable after
    // the built object is gone.
    mKeys = std::move(built.mKeys);
    // The file may have been replaced, with content of any length: its lines are read afresh.
    Close();
    DropText();
    mLines.open(GetDataPath());
    FinishIndexing();
}

bool TKanjiDict::MoveFilesTo(const char* path)
{
    const std::string text = path ? path : "";
    const std::string index = text + ".idxn";
    const std::string lines = text + ".idxl";
    // Equal names count as moved without a rename, so a file already in its place does not stop
    // the others.
    const auto moved = [](const std::string& from, const std::string& to) {
        if (from == to || std::rename(from.c_str(), to.c_str()) == 0)
            return true;
        qCWarning(lcKanjiDict) << "cannot move" << from.c_str() << "to" << to.c_str() << ":"
                               << std::strerror(errno);
        return false;
    };
    if (text.empty() || !moved(mIndexPath, index) || !moved(LineIndexPath(), lines)
        || !moved(GetDataPath(), text))
        return false;
    syncFolderOf(text);
    // The paths change only after all three renames have succeeded, because the checks above still
    // need the old names as their sources.
    SetPath(text.c_str());
    mIndexPath = index;
    mLines.open(GetDataPath());
    return true;
}

void TKanjiDict::FinishIndexing()
{
    // The radical tables are loaded afresh: their per-kanji lists follow the kanji count.
    mRadTable = std::make_unique<TRadTable>(mEntryCount, static_cast<int16_t>(mRadicalCount));
    mRadTable->Load();

    const auto count = static_cast<size_t>(mEntryCount);
    // With no kanji the range is empty and max_element would return its end, which must not be
    // dereferenced; the maxima are then 0.
    mMaxGakken = count ? *std::max_element(kGakken.begin(), kGakken.begin() + count) : 0;
    mMaxGrade = count ? *std::max_element(kGrade.begin(), kGrade.begin() + count) : 0;
    // This is the reverse of kSjisCode: a kanji whose code is kFirstKanjiSjisCode + 5 is entered
    // in slot 5. Codes outside the range are left out, and if two kanji share a code the higher
    // kanji number wins.
    sjisToKanji.fill(-1);
    for (size_t k = 0; k < count; ++k) {
        const uint16_t code = kSjisCode[k];
        if (code >= kFirstKanjiSjisCode && code <= kLastKanjiSjisCode)
            sjisToKanji[code - kFirstKanjiSjisCode] = static_cast<int16_t>(k);
    }
    SetIndexed(true);
    installKanjiHooks(mEntryCount);
}

int16_t TKanjiDict::ReadWriteIndex(int16_t mode, CProgressT* progress)
{
    if (mEntryCount > kMaxKanji)
        FatalError("TKanjiDict: buffer too small");
    if (mode == 1) {
        if (ReadIndexFile() != 0)
            return -1;
    } else {
        WriteIndexFile(progress);
    }
    // Writing the index always renews the line index too, while reading it only creates a missing
    // one. The copy is cut to mEntryCount because after a parse mLineOffsets still has its full
    // kMaxKanji slots.
    if (mode != 1 || !QFile::exists(QString::fromStdString(LineIndexPath()))) {
        const std::vector<int32_t> offsets(
            mLineOffsets.begin(), mLineOffsets.begin() + mEntryCount);
        WriteLineOffsets(offsets);
    }
    return 0;
}

int16_t TKanjiDict::ReadIndexFile()
{
    // Written whole and renamed into place, never changed in place: mapped, not copied, and the
    // key table read where it lies.
    auto file = std::make_shared<MappedFile>();
    if (!file->map(mIndexPath.c_str()) || file->size() > kLargestIndexFile)
        return -1;
    const QByteArrayView bytes(file->data(), file->size());
    std::optional<KanjiIndexContent> content
        = decodeKanjiIndex(bytes, GetStamp(), GetDataSize(), *mTables);
    if (!content) {
        qCInfo(lcKanjiDict) << "the kanji index" << mIndexPath.c_str() << "is stale: rebuilding";
        return -1;
    }
    const KanjiIndexCounts& counts = content->counts;
    mEntryCount = counts.kanjiCount;
    mLongestLine = counts.longestLine;
    mRadicalCount = counts.radicalCount;
    mMajorRadicals = counts.majorRadicals;
    mMaxStrokes = counts.maxStrokes;
    mLineOffsets = std::move(content->lineOffsets);
    // The code tables are views into the mapping, so the key table takes shared ownership of the
    // file; without it the mapping would end with this call. The counts above are replaced only
    // after a successful decode.
    mKeys = KanjiKeyTable(std::move(file), content->codeAddr, content->codeTable);
    return 0;
}

void TKanjiDict::WriteIndexFile(CProgressT* progress)
{
    const KanjiKeyLists keys = TFinder(progress);
    const KanjiIndexCounts counts { GetStamp(), mEntryCount, mLongestLine, mRadicalCount,
        mMajorRadicals, mMaxStrokes };
    const QByteArray bytes = encodeKanjiIndex(counts, *mTables, mLineOffsets, keys);
    QSaveFile file(QString::fromStdString(mIndexPath));
    if (!file.open(QIODevice::WriteOnly))
        FatalError("TKanjiDict: fail to create index file.");
    const qint64 written = file.write(bytes);
    // QSaveFile replaces the target only on commit. A short write skips the commit, so the
    // previous index file survives. A failed write returns -1, which the message shows as 0 bytes.
    if (written != bytes.size() || !commitSaveFile(file)) {
        char message[96];
        std::snprintf(message, sizeof message, "writeData: partial write [%ld of %ld bytes]",
            static_cast<long>(std::max<qint64>(written, 0)), static_cast<long>(bytes.size()));
        FatalError(message);
    }
}

int64_t TKanjiDict::LineOfKanji(int32_t kanji, char* text, int64_t size)
{
    return ReadKanjiLine(kanji, text, size);
}

int64_t TKanjiDict::ReadKanjiLine(int32_t kanji, char* text, int64_t size)
{
    if (kanji < 0 || kanji >= mEntryCount || !text || size < 1)
        return -1;
    // Positional reads, never through the file's position: readers on several threads. A
    // dictionary indexed here holds its lines block by block; one whose tables a caller built
    // by hand (the resource generators) reads them from the whole text.
    const int64_t offset = mLineOffsets[static_cast<size_t>(kanji)];
    return mLines.isOpen() ? mLines.readLineAt(text, size, offset)
                           : ReadTextLineAt(offset, text, size);
}

const char* TKanjiDict::SkipIndexFields(const char* line) const
{
    if (!line)
        return nullptr;
    const size_t blank = kanjidicReadingsStart(fieldView(line));
    // The result points into the caller's line, not into a copy.
    return blank == std::string_view::npos ? nullptr : line + blank;
}

const char* TKanjiDict::LineOrKanjiLine(int32_t kanji, const char* line, KanjiLineBuffer& buffer)
{
    if (line)
        return line;
    // mLongestLine already counts the NUL: if the longest line has 300 bytes it is 301, just
    // enough for the text and its terminator. The returned pointer may refer to the buffer, so the
    // caller must keep that alive while using it.
    const int64_t size = std::min<int64_t>(mLongestLine, buffer.size());
    return ReadKanjiLine(kanji, buffer.data(), size) < 0 ? nullptr : buffer.data();
}

int32_t TKanjiDict::FieldValue(int32_t kanji, const char* line, uint16_t tag)
{
    KanjiLineBuffer buffer;
    line = LineOrKanjiLine(kanji, line, buffer);
    return line ? kanjidicFieldValue(fieldView(line), tag) : 0;
}

int32_t TKanjiDict::AltStrokeCount(int32_t kanji, const char* line)
{
    KanjiLineBuffer buffer;
    line = LineOrKanjiLine(kanji, line, buffer);
    return line ? kanjidicAltStrokeCount(fieldView(line)) : 0;
}

int64_t TKanjiDict::SkipCodeText(int32_t kanji, std::string& text)
{
    // At most 511 bytes of the line plus the NUL fit here, and the field is looked for within that
    // part alone.
    char line[kSkipLineSize];
    text = ReadKanjiLine(kanji, line, kSkipLineSize) < 0 ? std::string()
                                                         : kanjidicSkipField(fieldView(line));
    return static_cast<int64_t>(text.size());
}

int16_t TKanjiDict::RadicalOfHead(int32_t kanji) const
{
    if (!isKanjiTableIndex(kanji))
        return 0;
    const int radical = kRadical[kanji];
    // The range is tested first because the radical becomes an index: radical 7 is looked up in
    // slot 6. The head is the kanji SortTables placed first, the one with the fewest strokes and,
    // among equals, the earliest in the Gakken list.
    if (radical < 1 || radical > kMaxRadicals || firstOfRadical[radical - 1] != kanji)
        return 0;
    return static_cast<int16_t>(radical);
}

int32_t TKanjiDict::IndexOfUnicode(char16_t unit) const
{
    // The search stops at the kanji count, so unused slots of the table cannot match. It is
    // linear, and of several kanji with the same code it finds the lowest number.
    const auto end = kUnicode.begin() + mEntryCount;
    const auto found = std::find(kUnicode.begin(), end, static_cast<uint16_t>(unit));
    return found == end ? -1 : static_cast<int32_t>(found - kUnicode.begin());
}
