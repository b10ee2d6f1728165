/*
 * Turns the stroke paths of a KanjiVG file into polylines and these into integer strokes of the
 * 0..1000 frame. The reader collects path data by stroke number, and a flattener walks each path
 * token by token, appending points as it goes. What a command draws depends on state left by the
 * ones before it: the current point, the subpath's start and the last curve control. One path that
 * does not parse voids the whole drawing. Simplification comes before scaling and rounding, so its
 * tolerance is in KanjiVG units.
 */
#include "KanjiVgStrokes.h"

#include "handwriting/PolylineSimplification.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>

#include <QFile>
#include <QXmlStreamReader>

namespace {

constexpr int kCurvePieces = 16;

// A cursor over path data: command letters and numbers with blanks or commas between them.
class PathTokens {
public:
    explicit PathTokens(std::string_view data)
        : mData(data)
    {
    }

    void skipSeparators()
    {
        while (mAt < mData.size()
            && (std::isspace(static_cast<unsigned char>(mData[mAt])) || mData[mAt] == ','))
            ++mAt;
    }
    bool atEnd()
    {
        skipSeparators();
        return mAt >= mData.size();
    }
    // An 'e' can only belong to a number's exponent, so it is left to number(), which fails on it
    // at the start of a token.
    bool atCommand()
    {
        skipSeparators();
        return mAt < mData.size() && std::isalpha(static_cast<unsigned char>(mData[mAt]))
            && mData[mAt] != 'e' && mData[mAt] != 'E';
    }
    // Call only after atCommand() has returned true: that call skipped the blanks and checked that
    // a character is left.
    char command() { return mData[mAt++]; }
    // Reading stops at the first character that cannot continue the number, so compact data needs
    // no separators: "10-5" gives 10, then -5, and "0.5.5" gives 0.5, then .5.
    std::optional<double> number()
    {
        skipSeparators();
        double value = 0;
        const char* first = mData.data() + mAt;
        const auto [end, error] = std::from_chars(first, mData.data() + mData.size(), value);
        if (error != std::errc() || end == first)
            return std::nullopt;
        mAt += static_cast<size_t>(end - first);
        return value;
    }
    // count numbers, or nothing when any is missing.
    std::optional<std::vector<double>> numbers(int count)
    {
        std::vector<double> values;
        for (int i = 0; i < count; ++i) {
            const std::optional<double> value = number();
            if (!value)
                return std::nullopt;
            values.push_back(*value);
        }
        return values;
    }

private:
    // Only a view: the path data must outlive the cursor.
    std::string_view mData;
    size_t mAt = 0;
};

// The Bernstein form of a cubic Bezier curve. At t = 0.5 the four points weigh 1/8, 3/8, 3/8 and
// 1/8; at t = 1 the result is p3.
QPointF cubicAt(
    const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3, double t)
{
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// Flattens one path per instance: takePoints() moves the result out, and nothing resets the state
// between runs.
class PathFlattener {
public:
    bool run(std::string_view data)
    {
        PathTokens tokens(data);
        char command = 0;
        while (!tokens.atEnd()) {
            // A letter stays in force for the coordinates after it: "M 1 2 3 4 5 6" moves to (1,
            // 2), then draws lines to (3, 4) and (5, 6). Numbers before the first letter are an
            // error.
            if (tokens.atCommand())
                command = tokens.command();
            else if (command == 0)
                return false;
            if (!step(tokens, command))
                return false;
            // Further coordinate pairs after a move are lines.
            if (command == 'M')
                command = 'L';
            else if (command == 'm')
                command = 'l';
        }
        // Blank data runs through without an error but gives no point, which counts as a failure
        // too.
        return !mPoints.empty();
    }

    Polyline takePoints() { return std::move(mPoints); }

private:
    bool step(PathTokens& tokens, char command)
    {
        const bool relative = std::islower(static_cast<unsigned char>(command));
        // The origin is copied once per command, so all pairs of a relative curve are measured
        // from its start: from (10, 20), "c 1 0 2 0 3 0" ends at (13, 20). A leading 'm' is
        // absolute in effect, as the current point starts at (0, 0).
        const QPointF origin = relative ? mCurrent : QPointF();
        const auto at = [&origin](double x, double y) { return origin + QPointF(x, y); };
        switch (std::toupper(static_cast<unsigned char>(command))) {
        case 'M':
        case 'L': {
            const auto v = tokens.numbers(2);
            if (!v)
                return false;
            lineTo(at((*v)[0], (*v)[1]), std::toupper(command) == 'M');
            return true;
        }
        case 'H': {
            const auto v = tokens.numbers(1);
            if (!v)
                return false;
            lineTo(QPointF(relative ? mCurrent.x() + (*v)[0] : (*v)[0], mCurrent.y()), false);
            return true;
        }
        case 'V': {
            const auto v = tokens.numbers(1);
            if (!v)
                return false;
            lineTo(QPointF(mCurrent.x(), relative ? mCurrent.y() + (*v)[0] : (*v)[0]), false);
            return true;
        }
        case 'C':
        case 'S': {
            // S omits the first control, so its second control and end are read from index 0 on;
            // those of C from index 2 on.
            const bool smooth = std::toupper(command) == 'S';
            const auto v = tokens.numbers(smooth ? 4 : 6);
            if (!v)
                return false;
            const QPointF c1 = smooth ? reflectedControl() : at((*v)[0], (*v)[1]);
            const size_t rest = smooth ? 0 : 2;
            const QPointF c2 = at((*v)[rest], (*v)[rest + 1]);
            const QPointF end = at((*v)[rest + 2], (*v)[rest + 3]);
            curveTo(c1, c2, end);
            return true;
        }
        case 'Q':
        case 'T': {
            const bool smooth = std::toupper(command) == 'T';
            const auto v = tokens.numbers(smooth ? 2 : 4);
            if (!v)
                return false;
            const QPointF control = smooth ? reflectedControl() : at((*v)[0], (*v)[1]);
            const QPointF end = smooth ? at((*v)[0], (*v)[1]) : at((*v)[2], (*v)[3]);
            // The quadratic as a cubic with the same shape.
            curveTo(
                mCurrent + 2.0 / 3 * (control - mCurrent), end + 2.0 / 3 * (control - end), end);
            // curveTo() has just stored the cubic's second control. A following T must mirror the
            // quadratic's own control, so this has to come after the call. For a curve from 0 to 9
            // with control 3, the cubic's controls are 2 and 5, and 3 is what is kept.
            mLastControl = control;
            return true;
        }
        case 'Z':
            lineTo(mStart, false);
            return true;
        default:
            return false;
        }
    }

    // The last control mirrored through the current point, which keeps the direction across the
    // joint: control (8, 7) seen from (10, 10) gives (12, 13). Straight after a line or a move,
    // the current point itself serves.
    QPointF reflectedControl() const
    {
        return mHasControl ? 2 * mCurrent - mLastControl : mCurrent;
    }

    // A move adds its point just as a line does, so a path with two moves still gives one unbroken
    // polyline.
    void lineTo(const QPointF& point, bool move)
    {
        if (move)
            mStart = point;
        mPoints.push_back(point);
        mCurrent = point;
        mHasControl = false;
    }

    void curveTo(const QPointF& c1, const QPointF& c2, const QPointF& end)
    {
        // Starts at 1 because the curve's start was added by the command before it; the last
        // piece, 16/16, lands on the end. mCurrent may change only after the loop, as each piece
        // is computed from the curve's start.
        for (int i = 1; i <= kCurvePieces; ++i)
            mPoints.push_back(
                cubicAt(mCurrent, c1, c2, end, static_cast<double>(i) / kCurvePieces));
        mCurrent = end;
        mLastControl = c2;
        mHasControl = true;
    }

    Polyline mPoints;
    QPointF mCurrent;
    QPointF mStart;
    QPointF mLastControl;
    bool mHasControl = false;
};

// The stroke number of an id "kvg:04e00-s12", 0 for other ids.
int strokeNumberOf(QStringView id)
{
    // Ids of groups, such as "kvg:04e00-g1", have no "-s" and give 0, as does a mark followed by
    // anything but a number.
    const qsizetype mark = id.lastIndexOf(u"-s");
    if (!id.startsWith(u"kvg:") || mark < 0)
        return 0;
    bool ok = false;
    const int number = id.mid(mark + 2).toInt(&ok);
    return ok ? number : 0;
}

// The projection is clamped to the segment, so a point beyond an end is measured to that end: (13,
// 4) against (0, 0)-(10, 0) gives 5, not 4. When both ends coincide, as in a closed stroke, it is
// the distance to that point.
double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t
        = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

} // namespace

std::optional<Polyline> flattenPathData(std::string_view data)
{
    PathFlattener flattener;
    if (!flattener.run(data))
        return std::nullopt;
    return flattener.takePoints();
}

std::optional<KanjiVgDrawing> readKanjiVgDrawing(const std::filesystem::path& file)
{
    QFile svg(QString::fromStdString(file.string()));
    if (!svg.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader xml(&svg);
    xml.setNamespaceProcessing(false); // the kvg prefix is declared only in the document type
    // The map sorts by stroke number, whatever the order in the file.
    std::map<int, std::string> paths;
    KanjiVgDrawing drawing;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.qualifiedName() == u"text") {
            const QString transform = attributes.value(QLatin1StringView("transform")).toString();
            if (!transform.startsWith(u"matrix(") || !transform.endsWith(u')'))
                continue;
            // Cuts off the 7 characters of "matrix(" and the closing parenthesis: "matrix(1 0 0 1
            // 4.25 54.13)" gives the position 4.25, 54.13. A text whose matrix does not split into
            // six values is passed over without failing the drawing.
            const QStringList values
                = transform.mid(7, transform.size() - 8).split(u' ', Qt::SkipEmptyParts);
            if (values.size() == 6)
                drawing.numbers.push_back({ values[4].toStdString(), values[5].toStdString() });
            continue;
        }
        if (xml.qualifiedName() != u"path")
            continue;
        const int number = strokeNumberOf(attributes.value(QLatin1StringView("id")));
        if (number < 1)
            continue;
        if (paths.contains(number))
            return std::nullopt;
        paths[number] = attributes.value(QLatin1StringView("d")).toString().toStdString();
    }
    // An XML error discards the paths already read, so a truncated file cannot pass for a kanji
    // with fewer strokes.
    if (xml.hasError() || paths.empty())
        return std::nullopt;
    for (auto& [number, data] : paths)
        drawing.paths.push_back(std::move(data));
    return drawing;
}

std::optional<std::vector<Polyline>> strokesOfKanjiVgFile(const std::filesystem::path& file)
{
    const std::optional<KanjiVgDrawing> drawing = readKanjiVgDrawing(file);
    return drawing ? strokesOfDrawing(*drawing) : std::nullopt;
}

std::optional<std::vector<Polyline>> strokesOfDrawing(const KanjiVgDrawing& drawing)
{
    std::vector<Polyline> strokes;
    for (const std::string& data : drawing.paths) {
        std::optional<Polyline> points = flattenPathData(data);
        if (!points)
            return std::nullopt;
        strokes.push_back(std::move(*points));
    }
    return strokes;
}

Polyline simplifyPolyline(const Polyline& points, double tolerance)
{
    return simplifiedPolyline(std::span(points), tolerance, distanceToSegment);
}

std::vector<FrameStroke> kanjiVgFrameStrokes(const std::vector<Polyline>& strokes, double tolerance)
{
    constexpr double kKanjiVgSize = 109.0;
    constexpr double kFrame = 1000.0;
    std::vector<FrameStroke> result;
    for (const Polyline& stroke : strokes) {
        FrameStroke points;
        for (const QPointF& point : simplifyPolyline(stroke, tolerance)) {
            const auto x = static_cast<int16_t>(
                std::clamp(std::lround(point.x() * kFrame / kKanjiVgSize), 1L, 1000L));
            const auto y = static_cast<int16_t>(
                std::clamp(std::lround(point.y() * kFrame / kKanjiVgSize), 0L, 1000L));
            // One KanjiVG unit is about 9.17 frame units, so (11, 54.25) becomes (101, 498).
            // Points closer than that can round to the same place, and such neighbours are merged.
            if (points.empty() || points.back() != HwPoint { x, y })
                points.push_back({ x, y });
        }
        // A stroke that shrank to one point gets it twice, so that it still has a start and an
        // end.
        if (points.size() == 1)
            points.push_back(points.front());
        result.push_back(std::move(points));
    }
    return result;
}
