/*
 * Turns KanjiVG stroke data into painter calls, from a data line, a .kvg file or an SVG file. The
 * three entry points cut their text into single path strings and hand them to drawKvgPath, which
 * has KvgPathBuilder make a QPainterPath and strokes it under kvgTransform. The stroke numbers are
 * painted after the strokes and so lie on top of them. Cutting and tokenizing write into the
 * characters passed in, so a buffer serves for one drawing and must be filled again for the next.
 * The painter must already carry kvgYUpTransform, because rectangles and number positions are
 * y-up.
 */
#include "kanji/gui/KvgDrawing.h"

#include "kanji/KvgLog.h"
#include "kanji/KvgPath.h"
#include "gui/core/TextFonts.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <QFile>
#include <QPainter>

namespace {

// Stroke width and marker diameter are in KanjiVG units, since both are painted under kvgTransform
// and scale with it. The two number sizes below are pixels, because the text is painted with the
// transform reset.
constexpr double kStrokeWidth = 2;
constexpr double kMarkerDiameter = 3;
constexpr int kMaxStartPoints = 35;
constexpr double kLineNumberSize = 11;
constexpr double kFileNumberSize = 9;
// Must stay in lower case: it is searched for in a lowered copy of the SVG text.
constexpr std::string_view kPathStart = "<path id=\"kvg:";

// The platform's gray and dark gray: white levels 1/2 and 1/3.
const QColor kGray(128, 128, 128);
const QColor kDarkGray(85, 85, 85);

// Indexed by stroke number minus one, so the order of the rows is the colour of the strokes. Rows
// may repeat: strokes 27 and 29 are both (64, 64, 64).
constexpr std::array<std::array<int, 3>, 30> kStrokeColors { {
    { 255, 0, 0 },
    { 224, 128, 64 },
    { 255, 255, 0 },
    { 0, 255, 0 },
    { 0, 255, 255 },
    { 0, 0, 255 },
    { 255, 0, 255 },
    { 128, 0, 0 },
    { 128, 128, 0 },
    { 0, 128, 0 },
    { 0, 128, 128 },
    { 0, 0, 128 },
    { 128, 0, 128 },
    { 128, 128, 64 },
    { 0, 64, 64 },
    { 0, 128, 192 },
    { 0, 64, 128 },
    { 64, 0, 192 },
    { 128, 64, 0 },
    { 224, 224, 128 },
    { 0, 224, 128 },
    { 64, 128, 192 },
    { 128, 64, 192 },
    { 192, 128, 64 },
    { 128, 128, 128 },
    { 192, 192, 192 },
    { 64, 64, 64 },
    { 64, 64, 192 },
    { 64, 64, 64 },
    { 0, 0, 0 },
} };

// QTransform takes the values in this order and maps x to a*x + c*y + tx and y to b*x + d*y + ty.
QTransform toQTransform(const KvgTransform& t)
{
    return QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty);
}

double number(const std::string& token)
{
    return std::atof(token.c_str());
}

// Tells a further group of numbers from the next command letter. The cast keeps a negative char
// from reaching isdigit, where it would be undefined.
bool startsNumber(const std::string& token)
{
    return !token.empty()
        && (token[0] == '-' || std::isdigit(static_cast<unsigned char>(token[0])));
}

// Builds the path command by command, as the stroke's data lists them.
class KvgPathBuilder {
public:
    // Walks the tokens with one index shared with step(), which leaves it on the command's last
    // number so that the loop's ++i lands on the next command. For M 10 20 C ... the index goes 0,
    // 2, then 3 at the C. Data must not be null.
    KvgPath run(char* data)
    {
        // Copied before tokenizing, which changes data in place; the error log below needs the
        // text as it came.
        const std::string text = data;
        mTokens = tokenizeKvgPath(data);
        const size_t count = mTokens.size();
        char lastAction = ' ';
        for (size_t i = 0; i < count && mResult.error == 0; ++i) {
            const std::string& token = mTokens[i];
            const char command = token.empty() ? '\0' : token[0];
            if (!step(command, i)) {
                // needs() has already logged and set the error for missing numbers; what is left
                // here is an unknown letter.
                if (mResult.error == 0) {
                    qCWarning(lcStrokeOrder, "Unknown command %s. lastAction=<%c>", token.c_str(),
                        lastAction);
                    // Holds the last command that worked, or a blank when the very first one is
                    // unknown, so the error is nonzero either way.
                    mResult.error = lastAction;
                }
                break;
            }
            lastAction = command;
        }
        if (mResult.error != 0) {
            qCWarning(lcStrokeOrder, "KVGDraw error for cmd=%c: %s ", mResult.error, text.c_str());
            for (const std::string& token : mTokens)
                qCWarning(lcStrokeOrder, "%s", token.c_str());
        }
        // A member is not moved implicitly on return. The builder is left without its result, so
        // each path takes a new builder, as buildKvgPath does.
        return std::move(mResult);
    }

private:
    // The numbers' point, relative to the current point for a small command letter.
    QPointF point(size_t at, bool relative) const
    {
        const QPointF p(number(mTokens[at]), number(mTokens[at + 1]));
        return relative ? p + mResult.path.currentPosition() : p;
    }

    // Checks that the numbers after token i exist before point() indexes them. With the three
    // tokens M 10 20, i = 0 and numbers = 2, 0 + 2 < 3 passes; without the 20 it fails and the
    // command becomes the error.
    bool needs(size_t i, size_t numbers, char command)
    {
        if (i + numbers < mTokens.size())
            return true;
        qCWarning(lcStrokeOrder, "Not enough data for command %s", mTokens[i].c_str());
        mResult.error = command;
        return false;
    }

    // False for a failed command; i moves to the command's last number.
    bool step(char command, size_t& i)
    {
        const bool relative = std::islower(static_cast<unsigned char>(command)) != 0;
        switch (command) {
        case 'M':
        case 'm': {
            if (!needs(i, 2, command))
                return false;
            const QPointF to = point(i + 1, relative);
            mResult.path.moveTo(to);
            // Move-to points past the limit still go into the path; they just get no marker.
            if (mResult.starts.size() < kMaxStartPoints)
                mResult.starts.push_back(to);
            i += 2;
            mCurveBefore = false;
            return true;
        }
        case 'L':
        case 'l': {
            if (!needs(i, 2, command))
                return false;
            // A small l that opens the data is read as absolute, there being no earlier point to
            // count from.
            mResult.path.lineTo(point(i + 1, relative && i != 0));
            i += 2;
            mCurveBefore = false;
            return true;
        }
        case 'C':
        case 'c': {
            if (!needs(i, 6, command))
                return false;
            curve(i, relative);
            i += 6;
            // Further groups of six numbers repeat the curve.
            while (i + 6 < mTokens.size() && startsNumber(mTokens[i + 1])) {
                // Here i stands on the last number of the group before, not on a letter. curve()
                // reads i + 1 to i + 6, so the same offsets fit both cases.
                curve(i, relative);
                i += 6;
            }
            return true;
        }
        case 'S':
        case 's': {
            if (!needs(i, 4, command))
                return false;
            const QPointF current = mResult.path.currentPosition();
            // The first control point mirrors the last curve's second one in the current point: at
            // (10, 10) with a last control of (8, 6) it is (12, 14). Without a curve just before,
            // it is the current point itself.
            const QPointF first = mCurveBefore ? 2 * current - mLastControl : current;
            const QPointF second = point(i + 1, relative);
            const QPointF end = point(i + 3, relative);
            mResult.path.cubicTo(first, second, end);
            mLastControl = second;
            mCurveBefore = true;
            i += 4;
            return true;
        }
        case 'Z':
        case 'z':
            mResult.path.closeSubpath();
            mCurveBefore = false;
            return true;
        default:
            return false;
        }
    }

    void curve(size_t i, bool relative)
    {
        // All three points are worked out before cubicTo, because a relative command counts them
        // from the start of the curve and cubicTo moves the current position to its end.
        const QPointF first = point(i + 1, relative);
        const QPointF second = point(i + 3, relative);
        const QPointF end = point(i + 5, relative);
        mResult.path.cubicTo(first, second, end);
        mLastControl = second;
        mCurveBefore = true;
    }

    std::vector<std::string> mTokens;
    KvgPath mResult;
    // Second control point of the latest curve, in absolute KanjiVG units; it has a meaning only
    // while mCurveBefore is true.
    QPointF mLastControl;
    bool mCurveBefore = false;
};

// The whole file and a NUL, or nothing (logged) when it cannot be read.
std::optional<std::string> readKvgText(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qCWarning(lcStrokeOrder, "File %s is not found", qUtf8Printable(path));
        return std::nullopt;
    }
    return file.readAll().toStdString();
}

// Draws the number entries "x,y;x,y" at their places; every entry counts, readable or not.
void drawNumberEntries(QPainter& painter, char* entries, int upTo, double size, const QRectF& rect)
{
    const KvgTransform t = kvgTransform(rect);
    // Counts from 1 and goes up for unreadable entries too, so the numbers stay in step with the
    // strokes: "10,20;x;30,40" draws 1 and 3. An upTo of 0 or less is never reached, which draws
    // the whole list.
    int k = 1;
    for (char* entry = entries; entry != nullptr; ++k) {
        char* next = std::strchr(entry, ';');
        if (next != nullptr)
            *next++ = '\0';
        float x = 0;
        float y = 0;
        if (std::sscanf(entry, "%f,%f", &x, &y) == 2) {
            const QPointF at = t.map(x, y);
            drawKvgStrokeNumber(painter, k, at.x(), at.y(), size);
        }
        if (k == upTo)
            break;
        entry = next;
    }
}

// Cuts the line at its 'X'; the number part after it, or null.
char* cutNumberPart(char* line)
{
    // Ending the string at the 'X' also ends the last path there; otherwise splitting at '/' would
    // carry the number list into it.
    char* x = std::strchr(line, 'X');
    if (x == nullptr)
        return nullptr;
    *x = '\0';
    return x + 1;
}

// Draws the '/'-separated paths from `paths` on: at most upTo (all for 0 or less). The count.
int drawPathStrings(
    QPainter& painter, char* paths, bool colored, bool markStarts, int upTo, const QRectF& rect)
{
    int drawn = 0;
    for (char* part = paths; part != nullptr;) {
        char* next = std::strchr(part, '/');
        if (next != nullptr)
            *next++ = '\0';
        // The count of paths drawn so far is the zero-based colour index. From the 31st path on
        // kvgStrokeColor gives nothing and the stroke turns dark gray.
        drawKvgPath(
            painter, part, markStarts, colored ? kvgStrokeColor(drawn) : std::nullopt, rect);
        ++drawn;
        // Tested after the increment, so drawn is at least 1 here and an upTo of 0 or less cannot
        // stop the loop.
        if (drawn == upTo)
            break;
        part = next;
    }
    return drawn;
}

} // namespace

QTransform kvgYUpTransform(qreal height)
{
    // Maps y to height - y: for a height of 146, y = 10 lands on device row 136.
    return QTransform(1, 0, 0, -1, 0, height);
}

std::optional<QColor> kvgStrokeColor(int index)
{
    if (index < 0 || index >= static_cast<int>(kStrokeColors.size()))
        return std::nullopt;
    const auto& c = kStrokeColors[static_cast<size_t>(index)];
    return QColor(c[0], c[1], c[2]);
}

QColor kvgDefaultStrokeColor()
{
    return kDarkGray;
}

void drawKvgStrokeNumber(QPainter& painter, int n, double x, double y, double size)
{
    // The position is mapped to the device first and the transform then dropped, since text
    // painted under the y-up transform would come out mirrored and scaled. With a height of 146,
    // (10, 136) becomes (10, 10).
    const QPointF at = painter.worldTransform().map(QPointF(x, y));
    painter.save();
    painter.resetTransform();
    QFont font(substituteFontFamily(QStringLiteral("Helvetica")));
    font.setStyleHint(QFont::SansSerif);
    // Qt refuses a pixel size of 0 or less, hence the lower bound of 1.
    font.setPixelSize(qMax(1, qRound(size)));
    painter.setFont(font);
    painter.setPen(kGray);
    painter.drawText(at, QString::number(n));
    painter.restore();
}

void drawKvgMarker(
    QPainter& painter, double x, double y, double diameter, const QTransform& transform)
{
    const double d = diameter < 1 ? kMarkerDiameter : diameter;
    painter.save();
    // Combined with the painter's own transform, not put in its place, so the dot follows whatever
    // mapping the caller has set.
    painter.setTransform(transform, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::red);
    painter.drawEllipse(QRectF(x - d / 2, y - d / 2, d, d));
    painter.restore();
}

KvgPath buildKvgPath(char* path)
{
    return KvgPathBuilder().run(path);
}

int drawKvgPath(
    QPainter& painter, char* path, bool markStarts, std::optional<QColor> color, const QRectF& rect)
{
    painter.save();
    // Combining makes KanjiVG units go through kvgTransform to the y-up view and from there
    // through the painter's transform to the device.
    painter.setTransform(toQTransform(kvgTransform(rect)), true);
    // A failed command does not stop the drawing: built.path holds what came before it and is
    // stroked as usual.
    const KvgPath built = buildKvgPath(path);
    QPen pen(color.value_or(kDarkGray), kStrokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // With a brush left over from the caller, drawPath would fill the stroke's outline as well.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(built.path);
    if (markStarts) {
        // The painter already maps KanjiVG units here, so the markers need no transform beyond the
        // identity.
        for (const QPointF& start : built.starts)
            drawKvgMarker(painter, start.x(), start.y(), kMarkerDiameter, QTransform());
    }
    painter.restore();
    return 0;
}

int drawKvgKanji(QPainter& painter, char* line, bool colored, int strokes, const QRectF& rect)
{
    if (line == nullptr)
        return -1;
    char* colon = std::strchr(line, ':');
    if (colon == nullptr) {
        qCWarning(lcStrokeOrder, "KVGDraw wrong format : %s", line);
        return 0;
    }
    // Has to come before the paths are drawn, because the cut is what ends the last of them.
    char* numbers = cutNumberPart(line);
    // The first path string still begins with the ':'. Markers go with every value of strokes
    // except -10, and the same limit then applies to the numbers.
    const int drawn = drawPathStrings(painter, colon, colored, strokes != -10, strokes, rect);
    if (strokes == -10)
        return drawn;
    if (numbers != nullptr)
        drawNumberEntries(painter, numbers, strokes, kLineNumberSize, rect);
    return drawn;
}

int drawKvgFile(QPainter& painter, const QString& path, const QRectF& rect)
{
    std::optional<std::string> text = readKvgText(path);
    if (!text)
        return -1;
    char* line = text->data();
    char* numbers = cutNumberPart(line);
    // A file without a ':' is logged and draws no strokes, yet its numbers are still drawn and the
    // result is still 0.
    if (char* colon = std::strchr(line, ':'))
        drawPathStrings(painter, colon, false, false, 0, rect);
    else
        qCWarning(lcStrokeOrder, "KVGDraw wrong format : %s", qUtf8Printable(path));
    if (numbers != nullptr)
        drawNumberEntries(painter, numbers, 0, kFileNumberSize, rect);
    return 0;
}

int drawKvgSvgFile(QPainter& painter, const QString& path, const QRectF& rect)
{
    std::optional<std::string> text = readKvgText(path);
    if (!text)
        return -1;
    // Element and attribute names match without regard to case.
    std::string lower = *text;
    // Lowering byte by byte keeps the length, so an offset found in lower is valid in *text too.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t firstMatrix = lower.find("matrix(");

    for (size_t at = 0;;) {
        const size_t element = lower.find(kPathStart, at);
        if (element == std::string::npos)
            break;
        // Searching from behind kPathStart skips the element's own id=", which ends in the same
        // three characters.
        const size_t d = lower.find("d=\"", element + kPathStart.size());
        if (d == std::string::npos) {
            qCWarning(lcStrokeOrder, "Error %s", qUtf8Printable(path));
            break;
        }
        const size_t start = d + 3;
        const size_t end = text->find('"', start);
        // Taken from the original text, not the lowered copy: the case of a path letter decides
        // between absolute and relative points. Without a closing quote the data runs to the end
        // of the file and is the last path.
        std::string data
            = text->substr(start, end == std::string::npos ? std::string::npos : end - start);
        drawKvgPath(painter, data.data(), false, std::nullopt, rect);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }

    const KvgTransform t = kvgTransform(rect);
    int entries = 0;
    // Starts at the first matrix found above; with none, the loop does not run and the result is
    // 0.
    for (size_t at = firstMatrix; at != std::string::npos; at = lower.find("matrix(", at)) {
        const size_t close = text->find(')', at);
        if (close == std::string::npos)
            break;
        // Counted before parsing, so an entry that is not six numbers parted by white space draws
        // nothing but keeps its number.
        ++entries;
        const std::string entry = text->substr(at + 7, close - at - 7);
        float m[6];
        if (std::sscanf(
                entry.c_str(), "%f %f %f %f %f %f", &m[0], &m[1], &m[2], &m[3], &m[4], &m[5])
            == 6) {
            // The last two of the six matrix values are the shift, which is where the number
            // stands: "1 0 0 1 42.5 10" puts it at (42.5, 10) in KanjiVG units.
            const QPointF position = t.map(m[4], m[5]);
            drawKvgStrokeNumber(painter, entries, position.x(), position.y(), kLineNumberSize);
        }
        at = close + 1;
    }
    return entries;
}
