/*
 * Loads the tables that tie kanji to radicals and to the components they are built from, and
 * derives lists from them for display. The big-endian resource files are checked against the
 * counts they announce, copied into shared global tables, and finally purged of component numbers
 * that do not exist. Load() runs the steps in a fixed order, because the later ones depend on
 * patternCount and on the records read before. Component numbers count from 1, while positions in
 * patternList count from 0. Missing or short required files end the process.
 */
#include "kanji/RadTable.h"

#include "kanji/KanjiResources.h"
#include "util/files/ByteOrder.h"
#include "util/process/FatalError.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include <QByteArray>
#include <QFile>

// One record per kanji, in the order of the kanji index; LoadDescriptor sizes it to mKanjiCount.
std::vector<KanjiComponents> descriptorList;
std::vector<PatternRecord> patternList;
// The upper limit of a valid component number. It must not exceed patternList.size(), since loops
// up to it index the list directly.
int32_t patternCount = 0;
// Component numbers counted from 1 in display order; 0 marks an entry without a component.
std::array<int16_t, kPatternOrderSize> patternOrder;
// Positions in patternList counted from 0, grouped by rising stroke count; -1 fills the unused
// end.
std::array<int16_t, kMaxPatterns> patternsByStrokes;
// Indexed by the radical number itself, so entry 0 stays 0.
std::array<int16_t, kMaxRadicals + 1> radStrokes;

// The component number of each classical radical, with radical r at index r - 1. Radical 5 is
// component 6, for example, as the fifth entry shows.
const std::array<int16_t, kClassicalRadicals> radComponent = { 1, 2, 3, 4, 6, 8, 9, 10, 11, 14, 15,
    16, 17, 18, 19, 20, 21, 22, 25, 26, 28, 29, 30, 31, 32, 33, 35, 36, 37, 39, 40, 41, 42, 43, 44,
    45, 46, 47, 48, 49, 50, 51, 54, 55, 56, 57, 58, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 73,
    74, 75, 78, 79, 81, 83, 84, 86, 87, 88, 89, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 102, 103,
    104, 105, 108, 110, 111, 113, 114, 115, 117, 118, 119, 121, 122, 123, 125, 126, 127, 128, 129,
    130, 131, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 145, 146, 147, 148, 149, 150,
    151, 154, 155, 157, 158, 160, 161, 162, 163, 165, 166, 167, 168, 169, 171, 172, 173, 174, 175,
    177, 178, 179, 180, 181, 184, 186, 187, 188, 189, 191, 192, 193, 194, 195, 196, 197, 199, 201,
    202, 203, 204, 207, 209, 210, 211, 212, 213, 214, 215, 217, 218, 219, 220, 222, 223, 224, 225,
    226, 227, 228, 229, 230, 231, 232, 235, 236, 237, 238, 239, 240, 241, 242, 243, 244, 245, 246,
    247, 248, 249, 252, 253, 255, 256, 258, 259, 260, 261, 262, 263, 265, 266, 268, 269, 270 };

namespace {

constexpr int64_t kRadicalRecordSize = 38;
constexpr int64_t kPatternRecordSize = 18;
constexpr int64_t kComponentsRecordSize = 20;
constexpr qint64 kLargestDataFile = 4 << 20;
constexpr int kBuiltInOrderEntries = 400;
constexpr std::array<int16_t, 16> kFirstBuiltInOrder
    = { 1, 2, 3, 4, 6, 7, 8, 5, 329, 9, 10, 11, 12, 13, 320, 14 };

// The display order until patNum.res replaces it: the sixteen values above, then every other
// component number in ascending order up to 400 entries, zeros after them.
std::array<int16_t, kPatternOrderSize> builtInPatternOrder()
{
    std::array<int16_t, kPatternOrderSize> order {};
    std::copy(kFirstBuiltInOrder.begin(), kFirstBuiltInOrder.end(), order.begin());
    // Numbers 1 to 14 are all among the first sixteen values, so the filling starts with 15 at
    // index 16. It skips 320 and 329 and ends with 400, which makes the 400 entries each number
    // from 1 to 400 once.
    size_t next = kFirstBuiltInOrder.size();
    for (int16_t number = 1; next < kBuiltInOrderEntries; ++number) {
        if (std::find(kFirstBuiltInOrder.begin(), kFirstBuiltInOrder.end(), number)
            == kFirstBuiltInOrder.end())
            order[next++] = number;
    }
    return order;
}

// The whole file, or nothing when it is missing, empty or implausibly large.
std::optional<QByteArray> readDataFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestDataFile)
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

// The first size bytes of the file into the target: false when the file is missing, empty,
// implausibly large or shorter.
bool readFileStart(const std::string& path, char* target, int64_t size)
{
    QFile file(QString::fromStdString(path));
    // The size is compared before reading, so a file that is too short leaves the target
    // untouched.
    return file.open(QIODevice::ReadOnly) && file.size() > 0 && file.size() <= kLargestDataFile
        && file.size() >= size && file.read(target, size) == size;
}

std::optional<QByteArray> readKanjiInfoFile(const char* name)
{
    return readDataFile(kanjiInfoFolder() + name);
}

// The file, which must hold at least the bytes its counts announce; else the process ends
// with the message, as for a missing file. A missing file is named with where it was looked
// for ("TRadTable::LoadRadTable: radTab.res is missing or empty in /usr/share/yomira/kanji_info/").
QByteArray requireKanjiInfoFile(const char* name, const char* failure)
{
    // The dereference at the end relies on FatalError not returning.
    std::optional<QByteArray> bytes = readKanjiInfoFile(name);
    if (!bytes) {
        const std::string folder = kanjiInfoFolder();
        const std::string where = folder.starts_with('/')
            ? " in " + folder
            : ": no resources folder (share/yomira above the program, or $YOMIRA_RESOURCES)";
        FatalError((std::string(failure) + ": " + name + " is missing or empty" + where).c_str());
    }
    return *bytes;
}

// The bytes are not checked here: callers first make sure that offset + 2 lies within the file.
int16_t read16(const QByteArray& bytes, int64_t offset)
{
    return static_cast<int16_t>(readBigEndian16(bytes.constData() + offset));
}

// The answer depends on how far loading has come. Before LoadPatTable has set patternCount no
// number passes, and the stroke labels pass only once LoadPatNums has added them.
bool isComponentNumber(int value)
{
    return value >= 1 && value <= patternCount;
}

} // namespace

// The counts are clamped because they bound loops over fixed arrays: radStrokes, for one, has
// kMaxRadicals + 1 entries.
TRadTable::TRadTable(int64_t kanjiCount, int16_t radicalCount)
    : mKanjiCount(std::clamp<int64_t>(kanjiCount, 0, kMaxKanji))
    , mRadicalCount(std::clamp<int16_t>(radicalCount, 0, kMaxRadicals))
{
}

// The cells fill the grid row by row. With the 20 columns and 22-unit cells set by LoadRadTable,
// position 25 is column 5 of row 1, so x is 110 and y is 22.
void TRadTable::CellRect(int64_t position, Rect* rect) const
{
    const auto x = static_cast<int>((position % mGridColumns) * mCellWidth);
    const auto y = static_cast<int>((position / mGridColumns) * mCellHeight);
    rectSet(*rect, x + 1, y, x + mCellWidth + 1, y + mCellHeight + 1);
    rectInset(*rect, 1, 1);
}

// Replaces the usage numbers read from patTab.res with a fresh count over the kanji. Every slot is
// looked at, including those beyond the record's count, and a component that occurs twice in a
// kanji counts twice.
void TRadTable::CountPatternUse()
{
    for (int32_t i = 0; i < patternCount; ++i)
        patternList[i].usage = 0;
    const auto kanji = std::min<size_t>(static_cast<size_t>(mKanjiCount), descriptorList.size());
    for (size_t k = 0; k < kanji; ++k) {
        for (const int16_t component : descriptorList[k].components) {
            if (isComponentNumber(component))
                ++patternList[component - 1].usage;
        }
    }
}

// LoadPatNums needs the patterns and patternCount from LoadPatTable, and may add stroke labels to
// both. The clean-up comes last, as only then is the final range of component numbers known.
void TRadTable::Load()
{
    LoadRadTable();
    LoadDescriptor();
    LoadPatTable();
    LoadPatNums();
    DropOutOfRangeComponents();
}

void TRadTable::LoadRadTable()
{
    static constexpr char kFailure[] = "TRadTable::LoadRadTable";
    const QByteArray bytes = requireKanjiInfoFile("radTab.res", kFailure);
    // A file too short for its count gives -1 and fails like a negative count.
    const int count = bytes.size() >= 2 ? read16(bytes, 0) : -1;
    if (count < 0 || bytes.size() < 2 + count * kRadicalRecordSize)
        FatalError(kFailure);
    mRadicalRecords.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        RadicalRecord& record = mRadicalRecords[static_cast<size_t>(i)];
        const int64_t offset = 2 + i * kRadicalRecordSize;
        std::memcpy(record.reading.data(), bytes.constData() + offset, record.reading.size());
        // Forces a terminator, so a reading that fills its whole field still ends within it.
        record.reading.back() = 0;
        record.unused = read16(bytes, offset + 32);
        record.strokes = read16(bytes, offset + 34);
        record.forms = read16(bytes, offset + 36);
    }
    mGridColumns = 20;
    mCellWidth = 22;
    mCellHeight = 22;

    radStrokes.fill(0);
    // The file may hold more or fewer records than mRadicalCount; radicals without a record keep 0
    // strokes.
    for (int r = 1; r <= std::min<int>(mRadicalCount, count); ++r)
        radStrokes[r] = mRadicalRecords[static_cast<size_t>(r - 1)].strokes;
    kRadicalComponent.fill(-1);
    for (int64_t k = 0; k < mKanjiCount; ++k) {
        const int radical = kRadical[k];
        // Turned into a position counted from 0: radical 5 is component 6, stored as 5. Kanji with
        // a radical outside the classical range keep -1.
        if (radical >= 1 && radical <= kClassicalRadicals)
            kRadicalComponent[k] = static_cast<int16_t>(radComponent[radical - 1] - 1);
    }
}

void TRadTable::LoadDescriptor()
{
    static constexpr char kFailure[] = "TRadTable::LoadDescriptor";
    // The user's edited lists come first, unless they are too short for this kanjidic. The
    // records have the file's layout: read in place, then their numbers turned to host order.
    static_assert(sizeof(KanjiComponents) == kComponentsRecordSize);
    descriptorList.assign(static_cast<size_t>(mKanjiCount), KanjiComponents {});
    auto* const bytes = reinterpret_cast<char*>(descriptorList.data());
    const int64_t size = mKanjiCount * kComponentsRecordSize;
    const std::string edited = compoundsResPath();
    // The second read overwrites whatever the first left behind, so a failed read of the edited
    // file cannot show in the result. Only when both fail does the process end.
    if ((edited.empty() || !readFileStart(edited, bytes, size))
        && !readFileStart(kanjiInfoFolder() + "compounds.res", bytes, size))
        FatalError(kFailure);
    for (KanjiComponents& record : descriptorList) {
        record.unused = 0;
        // Each number still has the file's byte order here, so it is read through its address and
        // written back: the bytes 01 49 become 329. This may run only once per load, or the
        // numbers would be swapped back on little-endian machines.
        for (int16_t& component : record.components)
            component = static_cast<int16_t>(readBigEndian16(&component));
        record.unused2 = {};
    }
}

void TRadTable::LoadPatTable()
{
    static constexpr char kFailure[] = "TRadTable::LoadPatTable";
    const QByteArray bytes = requireKanjiInfoFile("patTab.res", kFailure);
    // The records start at byte 4, though only the first two bytes are read as the count.
    const int count = bytes.size() >= 4 ? read16(bytes, 0) : -1;
    if (count < 0 || count > kMaxPatterns || bytes.size() < 4 + count * kPatternRecordSize)
        FatalError(kFailure);
    // Assigning afresh also drops stroke labels added by an earlier load, so they do not pile up.
    patternList.assign(static_cast<size_t>(count), PatternRecord {});
    for (int i = 0; i < count; ++i) {
        PatternRecord& record = patternList[static_cast<size_t>(i)];
        const int64_t offset = 4 + i * kPatternRecordSize;
        record.ownKanji = read16(bytes, offset);
        record.radical = read16(bytes, offset + 2);
        record.group = read16(bytes, offset + 4);
        record.strokes = static_cast<uint8_t>(bytes.at(offset + 6));
        record.flags = static_cast<uint8_t>(bytes.at(offset + 7));
        record.usage = read16(bytes, offset + 8);
        for (int part = 0; part < kPartsPerPattern; ++part)
            record.parts[part] = read16(bytes, offset + 10 + 2 * part);
    }
    patternCount = count;
}

void TRadTable::LoadPatNums()
{
    const QByteArray bytes
        = requireKanjiInfoFile("patNum.res", "TRadTable::LoadPatNums: descriptorList==0");
    // A file without room for the count gives -1, which passes the upper limit but fails the next
    // check.
    const int entries = bytes.size() >= 2 ? read16(bytes, 0) : -1;
    if (entries > kMaxPatterns)
        FatalError("TRadTable: patNums->entries > maxPatNums");
    if (entries < 0 || bytes.size() < 2 + 2 * int64_t { entries })
        FatalError("TRadTable::LoadPatNums: descriptorList==0");
    // The file replaces only as many entries as it holds. With 3 entries, the built-in order stays
    // from index 3 on.
    patternOrder = builtInPatternOrder();
    for (int j = 0; j < entries; ++j)
        patternOrder[j] = read16(bytes, 2 + 2 * j);

    // The labels go behind the last pattern, and only when the table has exactly the expected
    // length, so that they get fixed component numbers. The first has group -2 and 1 stroke, the
    // second group -3 and 2 strokes.
    if (patternCount == kLabeledPatternCount) {
        for (int j = 0; j < kStrokeLabels; ++j) {
            PatternRecord label {};
            label.group = static_cast<int16_t>(-(j + 2));
            label.strokes = static_cast<uint8_t>(j + 1);
            label.flags = kStrokeLabelFlag;
            label.parts.fill(-1);
            patternList.push_back(label);
        }
        // Raising the count with the list makes the labels valid component numbers, so the display
        // order below can name them.
        patternCount += kStrokeLabels;
    }

    // One pass over the display order into a list per stroke count, then the lists in turn.
    std::array<std::vector<int16_t>, kMaxPatternStrokes + 1> byStrokes;
    const int ordered = std::min(patternCount, kPatternOrderSize);
    for (int j = 0; j < ordered; ++j) {
        const int number = patternOrder[j];
        if (!isComponentNumber(number))
            continue;
        const int strokes = patternList[number - 1].strokes;
        // Patterns with 0 or too many strokes are left out of the list. Within one stroke count
        // the display order is kept, as positions are appended in that order.
        if (strokes >= 1 && strokes <= kMaxPatternStrokes)
            byStrokes[static_cast<size_t>(strokes)].push_back(static_cast<int16_t>(number - 1));
    }
    patternsByStrokes.fill(-1);
    size_t listed = 0;
    for (const std::vector<int16_t>& positions : byStrokes) {
        // The display order may repeat a number, so the copy is limited to the room left in the
        // array.
        const size_t taken = std::min(positions.size(), patternsByStrokes.size() - listed);
        std::copy_n(positions.begin(), taken, patternsByStrokes.begin() + listed);
        listed += taken;
    }
}

void TRadTable::DropOutOfRangeComponents()
{
    for (KanjiComponents& record : descriptorList) {
        // The listed slots close up over the numbers dropped; later slots keep their places.
        const int listed = std::clamp<int>(record.count, 0, kComponentsPerKanji);
        std::array<int16_t, kComponentsPerKanji> components {};
        int kept = 0;
        for (int slot = 0; slot < kComponentsPerKanji; ++slot) {
            const int16_t component = record.components[slot];
            if (!isComponentNumber(component))
                continue;
            // With count 3 and slots 5, 9999, 7, the invalid 9999 goes, 7 moves to the second slot
            // and count becomes 2. Since kept never passes listed, the closed-up part cannot run
            // into the later slots.
            if (slot < listed)
                components[kept++] = component;
            else
                components[slot] = component;
        }
        record.components = components;
        record.count = static_cast<int8_t>(kept);
    }
    for (int32_t i = 0; i < patternCount; ++i) {
        PatternRecord& record = patternList[static_cast<size_t>(i)];
        // The parts of a stroke label are -1 on purpose; the check below would turn them into 0.
        if (record.flags & kStrokeLabelFlag)
            continue;
        for (int16_t& part : record.parts) {
            if (!isComponentNumber(part))
                part = 0;
        }
        if (record.ownKanji < 0 || record.ownKanji >= mKanjiCount)
            record.ownKanji = 0;
    }
    // Zeroing in place keeps the other entries at their positions. patternsByStrokes needs no such
    // pass, since LoadPatNums skipped invalid numbers when it built that list.
    for (int16_t& number : patternOrder) {
        if (!isComponentNumber(number))
            number = 0;
    }
}
