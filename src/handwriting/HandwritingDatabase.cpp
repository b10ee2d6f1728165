/*
 * Keeps the reference records for handwriting: a compact file with one record for each place in
 * the stroke-count order, and a short list of variants of chosen kanji with altered strokes.
 * Loading takes the count from the compact file's size, pulls the records in through GetRecord's
 * window, gives gVariantTable its record indexes, then reads the variants or builds them from the
 * kanji map. VariantOf later goes from a record index to a variant. Write makes the full image and
 * the compact file from a database in memory.
 */
#include "handwriting/HandwritingDatabase.h"

#include "handwriting/HandwritingLog.h"
#include "handwriting/KanjiMap.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiTables.h"
#include "util/files/DataFolder.h"
#include "util/files/FileManagerUtils.h"
#include "util/files/ReplacementFile.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// clang-format off
std::array<VariantEntry, 21> gVariantTable { {
    { 1083, 0, 1 }, { 3485, 0, 2 }, { 851, 0, 1 }, { 3486, 2, 2 }, { 1071, 2, 1 },
    { 1715, 3, 1 }, { 1123, 3, 1 }, { 850, 3, 1 }, { 3487, 4, 2 }, { 3488, 4, 2 },
    { 3495, 4, 2 }, { 3219, 3, 2 }, { 2816, 4, 1 }, { 1091, 1, 1 }, { 852, 4, 1 },
    { 562, 5, 1 }, { 2681, 1, 1 }, { 3489, 5, 2 }, { 2160, 4, 1 }, { 471, 5, 1 },
    { 337, 5, 1 },
} };
// clang-format on

FullKanjiDatabase gFullKanjiDB;
constinit CKanjiDataBase gHandwritingDB;
// Its records live on the heap from the load on; the global itself stays small.
static_assert(sizeof(CKanjiDataBase) < 256);

namespace {

constexpr int kKanjiInDictionary = 6355;
// Above this count load reports success; a smaller file is still used, though load returns false.
// The dictionary's count only decides whether a warning is logged.
constexpr int kManyKanji = 6000;
const char* const kCompactName = "kanjiData.cdb";
const char* const kVariantsName = "kanjiData.cdbv";
const char* const kFullName = "dev/kaniData.db";
const char* const kSamplesName = "dev/handwriting-ja.txt";

bool isFile(const std::string& path)
{
    return !path.empty() && QFileInfo(QString::fromStdString(path)).isFile();
}

std::string resourcePath(const char* name)
{
    const QString resources = resourcesPath();
    return resources.isEmpty() ? std::string()
                               : (resources + QString::fromUtf8(name)).toStdString();
}

// The data folder's file when it exists, else the resources' of the same file name.
std::string readablePath(const char* dataName)
{
    const std::string inData = dataFolderPath(dataName);
    if (isFile(inData))
        return inData;
    // Only the last part of the name counts in the resources: "dev/kaniData.db" is looked for
    // there as "kaniData.db".
    const std::string fileName = std::filesystem::path(dataName).filename().string();
    const std::string inResources = resourcePath(fileName.c_str());
    // With neither file there, the data folder's path comes back, and the caller finds it missing
    // when it tries to open it.
    return isFile(inResources) ? inResources : inData;
}

// Replaces the file with the bytes, whole or not at all; the bytes written, or 0.
int64_t writeWholeFile(const std::string& path, std::span<const char> bytes)
{
    if (path.empty())
        return 0;
    const QString name = QString::fromStdString(path);
    QDir().mkpath(QFileInfo(name).absolutePath());
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    const qint64 written = file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    // Returning before the commit drops QSaveFile's temporary file and leaves the old file as it
    // was.
    if (written != static_cast<qint64>(bytes.size()) || !commitSaveFile(file))
        return 0;
    return written;
}

// Records are written as they lie in memory, and GetRecord and loadVariants read them back the
// same way, so a change to the struct's layout changes the file format.
template <typename T> std::span<const char> bytesOf(const T* values, size_t count)
{
    return { reinterpret_cast<const char*>(values), sizeof(T) * count };
}

// Each entry's record index: the position of its kanji in the stroke-count order. Left as it
// is while no kanji data is loaded.
void resolveVariantTable()
{
    if (!gKanjiDict || gKanjiDict->kanjiCount() < 1)
        return;
    // The inverse of kByStrokes, built once so that each entry needs a single lookup: with
    // kByStrokes[7] == 1083, positionOf[1083] is 7 and the first entry gets index 7. A kanji that
    // is not in the order gets -1.
    std::array<int16_t, kMaxKanji> positionOf;
    positionOf.fill(-1);
    for (int position = 0; position < gKanjiDict->kanjiCount() && position < kMaxKanji;
         ++position) {
        const int kanji = kByStrokes[static_cast<size_t>(position)];
        if (kanji >= 0 && kanji < kMaxKanji)
            positionOf[static_cast<size_t>(kanji)] = static_cast<int16_t>(position);
    }
    for (VariantEntry& entry : gVariantTable) {
        if (entry.kanjiNumber >= 0 && entry.kanjiNumber < kMaxKanji)
            entry.databaseIndex = positionOf[static_cast<size_t>(entry.kanjiNumber)];
    }
}

} // namespace

int kanjiAtStrokeOrder(int position)
{
    if (!gKanjiDict)
        return -1;
    // The tables change only while kanjidic is held alone (a rebuild taken in).
    const SearchHold held = gKanjiDict->HoldForSearch();
    if (position < 0 || position >= std::min(gKanjiDict->kanjiCount(), kMaxKanji))
        return -1;
    const int kanji = kByStrokes[static_cast<size_t>(position)];
    // The check against kFullDatabaseRecords lets Write index the full records with the result
    // after testing only for a negative number.
    return kanji >= 0 && kanji < kFullDatabaseRecords ? kanji : -1;
}

uint16_t kanjiCharacter(int kanji)
{
    if (!gKanjiDict)
        return 0;
    const SearchHold held = gKanjiDict->HoldForSearch();
    if (kanji < 0 || kanji >= std::min(gKanjiDict->kanjiCount(), kMaxKanji))
        return 0;
    return kUnicode[static_cast<size_t>(kanji)];
}

HandwritingDatabasePaths HandwritingDatabasePaths::installed()
{
    // The variants may be read from the resources, but a rebuilt list goes to the data folder,
    // where readablePath finds it first next time.
    return { compactDatabasePath(), readablePath(kVariantsName), writableVariantsPath() };
}

std::string compactDatabasePath()
{
    return readablePath(kCompactName);
}

std::string writableCompactDatabasePath()
{
    return dataFolderPath(kCompactName);
}

std::string writableVariantsPath()
{
    return dataFolderPath(kVariantsName);
}

std::string fullDatabasePath()
{
    return dataFolderPath(kFullName);
}

std::string readableFullDatabasePath()
{
    return readablePath(kFullName);
}

std::string samplesFilePath()
{
    return readablePath(kSamplesName);
}

bool CKanjiDataBase::load()
{
    return load(HandwritingDatabasePaths::installed());
}

bool CKanjiDataBase::load(const HandwritingDatabasePaths& paths)
{
    mCompactPath = QString::fromStdString(paths.compact);
    const int64_t size = isFile(paths.compact) ? QFileInfo(mCompactPath).size() : 0;
    int64_t count = size / kCompactRecordSize;
    // Forgets the window of an earlier load; otherwise GetRecord would go on answering with the
    // old file's records.
    mWindowBase = -1;
    if (count > kKanjiInDictionary)
        qCWarning(
            lcHandwriting, "CKanjiDataBase::load, kanjiCount=%lld", static_cast<long long>(count));
    if (count > kDatabaseWindow) {
        qCWarning(lcHandwriting, "CKanjiDataBase::load: only the first %d records are used",
            kDatabaseWindow);
        count = kDatabaseWindow;
    }
    mKanjiCount = static_cast<int16_t>(count);
    mStrokeCounts.assign(static_cast<size_t>(count), 0);
    for (int i = 0; i < mKanjiCount; ++i) {
        // Asking for record 0 reads a whole window, and the count was cut to a window at most, so
        // the other records of this loop come from memory without opening the file again.
        const CompactKanjiData* record = GetRecord(i);
        mStrokeCounts[static_cast<size_t>(i)] = record ? record->strokeCount : 0;
    }
    resolveVariantTable();
    loadVariants(paths);
    return mKanjiCount > kManyKanji;
}

void CKanjiDataBase::loadVariants(const HandwritingDatabasePaths& paths)
{
    mVariants.clear();
    QFile file(QString::fromStdString(paths.variants));
    if (!paths.variants.empty() && file.open(QIODevice::ReadOnly)) {
        int64_t count = file.size() / kCompactRecordSize;
        if (count > kMaxVariants) {
            qCWarning(lcHandwriting,
                "CKanjiDataBase::load: only the first %d of %lld variants are used", kMaxVariants,
                static_cast<long long>(count));
            count = kMaxVariants;
        }
        mVariants.resize(static_cast<size_t>(count));
        const qint64 bytes
            = file.read(reinterpret_cast<char*>(mVariants.data()), count * kCompactRecordSize);
        // A failed read gives -1 and so no variants, which leads to a build below; a short read
        // keeps only its whole records.
        mVariants.resize(static_cast<size_t>(std::max<qint64>(bytes, 0) / kCompactRecordSize));
    }
    if (mVariants.empty())
        buildVariants(paths.variantsOutput);
}

void CKanjiDataBase::buildVariants(const std::string& output)
{
    // An entry whose kanji the map lacks is skipped, so the later variants move up one place.
    mVariants.clear();
    for (const VariantEntry& entry : gVariantTable) {
        KanjiData record;
        if (!kanjiMapStrokes(gKanjiMap, entry.kanjiNumber, record))
            continue;
        // The strokes are altered before ComputeFeatures runs, so that it works on the variant and
        // not on the kanji as the map has it.
        record.variateKo(entry.stroke, entry.operation);
        record.compact.character = kanjiCharacter(entry.kanjiNumber);
        record.ComputeFeatures();
        mVariants.push_back(record.compact);
    }
    // Written even when empty: without the kanji map the build is tried again next time.
    writeWholeFile(output, bytesOf(mVariants.data(), mVariants.size()));
}

// Answers from a window of kDatabaseWindow records; a miss reads a new window that starts at the
// index asked for. The pointer leads into that window, so a later miss puts other records under
// it: copy what must last. Null means a negative index, or a file that cannot be opened or
// positioned.
const CompactKanjiData* CKanjiDataBase::GetRecord(int index)
{
    if (index < 0)
        return nullptr;
    const int offset = index - mWindowBase;
    if (mWindowBase >= 0 && offset >= 0 && offset < kDatabaseWindow)
        return &mWindow[static_cast<size_t>(offset)];
    QFile file(mCompactPath);
    if (mCompactPath.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qCWarning(lcHandwriting, "CKanjiDataBase::file.OpenForRead ==-1");
        return nullptr;
    }
    if (!file.seek(static_cast<qint64>(index) * kCompactRecordSize))
        return nullptr;
    mWindow.resize(kDatabaseWindow);
    const qint64 read = file.read(reinterpret_cast<char*>(mWindow.data()),
        static_cast<qint64>(mWindow.size() * sizeof(CompactKanjiData)));
    // Records past the file's end are empty, not those of an earlier file.
    const auto records = static_cast<size_t>(std::max<qint64>(read, 0) / kCompactRecordSize);
    std::fill(
        mWindow.begin() + static_cast<std::ptrdiff_t>(records), mWindow.end(), CompactKanjiData {});
    // The base changes together with the contents; the failures above return before either is
    // touched, so the old window stays usable.
    mWindowBase = index;
    return &mWindow[0];
}

int CKanjiDataBase::strokeCountOf(int index) const
{
    return index >= 0 && index < mKanjiCount ? mStrokeCounts[static_cast<size_t>(index)] : 0;
}

const CompactKanjiData* KanjiData::VariantOf(const CKanjiDataBase& db, int index)
{
    if (gVariantTable[0].databaseIndex <= 0)
        return nullptr; // not resolved
    for (size_t number = 0; number < gVariantTable.size(); ++number) {
        if (gVariantTable[number].databaseIndex != index)
            continue;
        // The table can be longer than the list of variants held, so a number past the list gives
        // null instead of reading beyond its end.
        return static_cast<int>(number) < db.variantCount() ? &db.variant(static_cast<int>(number))
                                                            : nullptr;
    }
    return nullptr;
}

int64_t CKanjiDataBase::Write(
    const FullKanjiDatabase& fullDB, const std::string& fullPath, const std::string& compactPath)
{
    const int64_t image
        = writeWholeFile(fullPath.empty() ? fullDatabasePath() : fullPath, bytesOf(&fullDB, 1));
    // The full image goes first; when it cannot be written, the compact file is left alone.
    if (image == 0)
        return 0;
    // Positions past the stroke-count order hold no kanji: the write ends there.
    std::vector<CompactKanjiData> compact;
    for (int position = 0; position < fullDB.recordCount; ++position) {
        const int kanji = kanjiAtStrokeOrder(position);
        if (kanji < 0)
            break;
        // Full records go by kanji number, compact ones by place in the stroke-count order: with
        // kByStrokes[0] == 12, compact record 0 is full record 12. The indexes that
        // resolveVariantTable gives out count the same way, so the two must change together.
        compact.push_back(fullDB.records[static_cast<size_t>(kanji)].compact);
    }
    const std::string target = compactPath.empty() ? writableCompactDatabasePath() : compactPath;
    const int64_t written = writeWholeFile(target, bytesOf(compact.data(), compact.size()));
    return written > 0 ? written : image;
}
