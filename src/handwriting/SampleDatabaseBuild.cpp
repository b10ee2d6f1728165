/*
 * Fills the global full kanji database from its stored binary image or, failing that, from a text
 * of sample drawings. loadOrBuildFullDatabase makes the choice and, after a build that read
 * records, writes the image and the compact file. During a build SampleLines cuts the text into
 * lines, and a single SampleReader turns each into the record at its kanji's number while adding
 * to the histograms and the report. The statistics are gathered in the caller's object and copied
 * into the database before it is written.
 */
#include "handwriting/SampleDatabaseBuild.h"

#include "engine/prefs/KanjiIndexService.h"
#include "handwriting/HandwritingLog.h"
#include "handwriting/PointGeometry.h"
#include "handwriting/ScanNumber.h"
#include "japanese/SjisConversions.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiTables.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kBuildBins = 40;
constexpr int kMaxBins = 100;
constexpr int kLengthPerBin = 25;
constexpr qsizetype kLineCapacity = 3999; // bytes kept of a longer line
constexpr size_t kKanjiEnd = 10; // the kanji ends at the first blank or ':' in bytes 1..9

// The lines of the samples text: ended by CR, LF, CR LF or NUL, each cut to 3999 bytes.
class SampleLines {
public:
    explicit SampleLines(QByteArray text)
        : mText(std::move(text))
    {
    }

    // The returned view points into mText, so it must not outlive this object. A line end at the
    // very end of the text adds no empty line.
    std::optional<std::string_view> next()
    {
        const qsizetype size = mText.size();
        if (mPosition >= size)
            return std::nullopt;
        qsizetype end = mPosition;
        while (end < size && mText[end] != '\r' && mText[end] != '\n' && mText[end] != '\0')
            ++end;
        // Only the view is shortened: the position still moves past the real line end, so the rest
        // of a long line is skipped instead of being read as another line.
        const std::string_view line(mText.constData() + mPosition,
            static_cast<size_t>(std::min(end - mPosition, kLineCapacity)));
        mPosition = end + 1;
        // CR LF must count as one end. Taken as two, it would produce an empty line, and the build
        // stops at the first of those.
        if (end + 1 < size && mText[end] == '\r' && mText[end + 1] == '\n')
            ++mPosition;
        return line;
    }

private:
    QByteArray mText;
    qsizetype mPosition = 0;
};

// "%d %d" over the point's text.
std::optional<std::pair<int, int>> scanPoint(std::string_view text)
{
    // Anything after the second number is ignored.
    const char* cursor = text.data();
    const char* end = text.data() + text.size();
    const std::optional<int> x = scanNumber(cursor, end);
    const std::optional<int> y = x ? scanNumber(cursor, end) : std::nullopt;
    if (!y)
        return std::nullopt;
    return std::pair { *x, *y };
}

int binOf(int value, int bins)
{
    // Values past the end collect in the last bin: with 40 bins, a length of 2000 gives 80 and is
    // counted in bin 39. bins must be at least 1.
    return std::clamp(value, 0, bins - 1);
}

class SampleReader {
public:
    SampleReader(SampleStatistics& stats, FullKanjiDatabase& db)
        : mStats(stats)
        , mDb(db)
    {
    }

    void readLine(std::string_view line)
    {
        ++mReport.lines;
        // The kanji: bytes up to the first blank or ':' among bytes 1..9, never past the line.
        size_t kanjiEnd = std::min(kKanjiEnd, line.size());
        for (size_t k = 1; k < std::min(kKanjiEnd, line.size()); ++k) {
            if (line[k] == ' ' || line[k] == ':') {
                kanjiEnd = k;
                break;
            }
        }
        const QString kanji = QString::fromUtf8(line.data(), static_cast<qsizetype>(kanjiEnd));
        const int n = kanjiIndexOfSjisCode(sjisCodeOfString(kanji));
        // A kanji the dictionary lacks is skipped; so is one beyond the image, which must add
        // nothing and touch no record.
        if (n < 0 || n >= kFullDatabaseRecords)
            return;
        // Steps over the byte that ended the kanji. For a line holding only its kanji this is one
        // past the end, so the loop in readPoints does not run and no stroke is counted.
        size_t pointsStart = kanjiEnd + 1;
        while (pointsStart < line.size() && line[pointsStart] == ' ')
            ++pointsStart;

        KanjiData& record = mDb.records[static_cast<size_t>(n)];
        // A second line for the same kanji replaces the first drawing instead of adding to it,
        // though the report and the histograms count both.
        record.Clear();
        record.kanjiNumber = static_cast<int16_t>(n);
        record.compact.character = kanji.isEmpty() ? 0 : kanji[0].unicode();
        const int strokes = readPoints(line, pointsStart, record);
        record.ComputeFeatures();
        // Without a dictionary the expected count is 0, so a record with two strokes is counted in
        // both difference totals.
        const int expected
            = gKanjiDict && n < gKanjiDict->kanjiCount() ? kStrokes[static_cast<size_t>(n)] : 0;
        const int difference = std::abs(record.compact.strokeCount - expected);
        if (difference > 0)
            ++mReport.strokeDiff;
        if (difference > 1)
            ++mReport.strokeDiff2;
        ++mReport.records;
        // A line holding only its kanji has no strokes and falls in no bin.
        if (strokes > 0)
            ++mStats.strokeHist[static_cast<size_t>(binOf(strokes - 1, mStats.bins))];
    }

    SampleBuildReport& report() { return mReport; }

private:
    // The line's points from `start` to its end; returns the strokes read.
    int readPoints(std::string_view line, size_t start, KanjiData& record)
    {
        int strokes = 0;
        int pointsInStroke = 0;
        int pointsInLine = 0;
        int px = 0;
        int py = 0;
        size_t p = start;
        // Runs one step past the last byte so that the line's end closes the last point and
        // stroke: "10 20;30 40/50 60" gives three points in two strokes.
        for (size_t i = start; i <= line.size(); ++i) {
            const bool atEnd = i == line.size();
            const char c = atEnd ? '\0' : line[i];
            const bool endOfStroke = c == '/' || atEnd;
            if (!endOfStroke && c != ';')
                continue;
            const std::string_view text = line.substr(p, i - p);
            ++pointsInLine;
            if (const auto point = scanPoint(text)) {
                mX = point->first;
                mY = point->second;
            } else {
                qCWarning(
                    lcHandwriting, "Error in line %d %s", mReport.lines, std::string(text).c_str());
            }
            // Text that did not scan still adds a point, so the stroke keeps as many points as its
            // text lists.
            record.AppendPoint(mX, mY);
            // The last stroke gets no separator, as it ends with the line and not with a '/'.
            if (c == '/')
                record.AppendPoint(kStrokeSeparator.x, kStrokeSeparator.y);
            // Zero marks the first point of a stroke: the jump from the previous stroke's end is
            // not a drawn segment.
            if (pointsInStroke > 0)
                countSegment(px, py, mX, mY);
            px = mX;
            py = mY;
            ++pointsInStroke;
            if (endOfStroke) {
                ++strokes;
                ++mStats.segmentHist[static_cast<size_t>(binOf(pointsInStroke - 1, mStats.bins))];
                pointsInStroke = 0;
            }
            p = i + 1;
        }
        mReport.maxPoints = std::max(mReport.maxPoints, pointsInLine);
        return strokes;
    }

    void countSegment(int x1, int y1, int x2, int y2)
    {
        // (0, 0) to (30, 40) has length 50 and an angle of 53 degrees, so it counts in sector 1
        // and bin 2.
        const DirectionCode8 code = directionCode8(x1, y1, x2, y2);
        const auto direction = static_cast<size_t>(code.sector);
        const auto bin = static_cast<size_t>(binOf(code.length / kLengthPerBin, mStats.bins));
        ++mStats.directionHist[direction];
        ++mStats.lengthHist[bin];
        ++mStats.directionLengthHist[direction][bin];
    }

    SampleStatistics& mStats;
    FullKanjiDatabase& mDb;
    SampleBuildReport mReport;
    int mX = 0; // the last point scanned, repeated by a point that does not scan
    int mY = 0;
};

int16_t saturated(int value)
{
    // The values passed are counts, so only the upper end needs a limit: 40000 becomes 32767.
    return static_cast<int16_t>(std::min(value, 32767));
}

} // namespace

// Reads the image straight over db and returns the bytes read, 0 on failure. The records are
// cleared first, so they are empty when no file is opened.
int64_t readFullDatabase(FullKanjiDatabase& db, const std::string& path)
{
    for (KanjiData& record : db.records)
        record.Clear();
    const QString name = QString::fromStdString(path.empty() ? readableFullDatabasePath() : path);
    // The file is a raw copy of the structure, so one of any other size has a different layout and
    // is refused before a byte is read.
    if (name.isEmpty() || QFileInfo(name).size() != static_cast<qint64>(sizeof db))
        return 0;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const qint64 read = file.read(reinterpret_cast<char*>(&db), static_cast<qint64>(sizeof db));
    return std::max<qint64>(read, 0);
}

void initSampleStatistics(SampleStatistics& stats, int bins)
{
    stats = SampleStatistics {};
    // A count outside 0..100 becomes 100: both -1 and 101 do.
    stats.bins = bins < 0 || bins > kMaxBins ? kMaxBins : bins;
}

QString sampleBuildSummary(const SampleBuildReport& report)
{
    // The crossing maxima come from gFullKanjiDB and not from the report, so the text fits a build
    // only while that database still holds it.
    return QString::asprintf("maxPts= %d kanji cnt = %d dataSize = %ld CKanjiDataSize = %ld "
                             "maxIntersections in kanji =%d max sections per 1 stroke  =%d  "
                             "stroke_diff =%d  stroke_diff_2=%d",
        report.maxPoints, report.records, static_cast<long>(sizeof(FullKanjiDatabase)),
        static_cast<long>(sizeof(CompactKanjiData)), gFullKanjiDB.maxFigureCrossings,
        gFullKanjiDB.maxStrokeCrossings, report.strokeDiff, report.strokeDiff2);
}

// If the samples cannot be opened, the statistics come back empty with 40 bins, while the database
// and the report stay as they were.
SampleStatistics& buildDatabaseFromSamples(
    SampleStatistics& stats, const std::string& fileName, SampleBuildReport* report)
{
    initSampleStatistics(stats, kBuildBins);
    QFile file(QString::fromStdString(fileName.empty() ? samplesFilePath() : fileName));
    if (!file.open(QIODevice::ReadOnly))
        return stats;
    FullKanjiDatabase& db = gFullKanjiDB;
    for (KanjiData& record : db.records)
        record.Clear();
    SampleReader reader(stats, db);
    SampleLines lines(file.readAll());
    // The first empty line ends the samples.
    for (auto line = lines.next(); line && !line->empty(); line = lines.next())
        reader.readLine(*line);

    const SampleBuildReport& read = reader.report();
    // One line per file: a damaged file can leave thousands of records empty.
    int missing = 0;
    int firstMissing = -1;
    // Having read n records, it expects numbers 0 to n - 1 to be filled: kanji 0, 1 and 5 give one
    // missing record, number 2.
    for (int i = 0; i < std::min(read.records, kFullDatabaseRecords); ++i) {
        if (db.records[static_cast<size_t>(i)].compact.strokeCount == 0) {
            if (missing++ == 0)
                firstMissing = i;
        }
    }
    if (missing > 0)
        qCWarning(
            lcHandwriting, "%d record(s) without a kanji; the first: %d", missing, firstMissing);
    db.recordCount = saturated(read.records);
    db.maxPoints = saturated(read.maxPoints);
    qCInfo(lcHandwriting).noquote() << sampleBuildSummary(read);
    if (report)
        *report = read;
    return stats;
}

bool loadOrBuildFullDatabase(
    SampleStatistics& stats, const FullDatabaseFiles& files, SampleBuildReport* report)
{
    // A loaded image brings its own statistics; the report is then left untouched, as nothing was
    // built.
    if (readFullDatabase(gFullKanjiDB, files.full) > 0) {
        stats = gFullKanjiDB.statistics;
        return true;
    }
    SampleBuildReport built;
    buildDatabaseFromSamples(stats, files.samples, &built);
    if (report)
        *report = built;
    // Must precede the write, so that a later load returns the statistics of this build.
    gFullKanjiDB.statistics = stats;
    // With nothing read, no file is written, so an empty database does not replace files already
    // there.
    if (built.records == 0)
        return false;
    CKanjiDataBase::Write(gFullKanjiDB, files.full, files.compact);
    return true;
}
