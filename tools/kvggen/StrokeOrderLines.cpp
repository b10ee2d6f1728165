/*
 * Turns a KanjiVG drawing into text in two forms: its paths and number positions joined into one
 * data line, and each stroke reduced to direction letters. A stroke is simplified, its pieces
 * rounded to directions, and neighbouring directions paired before letters come out. Finished
 * records are then laid out under numbered headings.
 */
#include "StrokeOrderLines.h"

#include "kanji/StrokeInfo.h"
#include "kanji/StrokeLetters.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// KanjiVG units (a 109-unit box): wiggles below this are not turns.
constexpr double kSimplifyTolerance = 2.5;
// A piece shorter than this is no direction of its own, unless it is all the stroke has.
constexpr double kShortestPiece = 5.0;

bool holdsLineSeparator(const std::string& text)
{
    return text.find_first_of(":/X;\r\n") != std::string::npos
        || text.find('\0') != std::string::npos;
}

// The two-step letter of a pair of steps, 0 for none.
char pairLetter(int first, int second)
{
    for (const char letter : { 'J', 'K', 'L', 'M' }) {
        const std::vector<int> steps = stepsOfStrokeLetter(letter);
        if (steps[0] == first && steps[1] == second)
            return letter;
    }
    return 0;
}

} // namespace

std::optional<std::string> kvgDataLine(char32_t code, const KanjiVgDrawing& drawing)
{
    char head[16];
    std::snprintf(head, sizeof head, "%x:", static_cast<unsigned>(code));
    std::string line = head;
    for (size_t i = 0; i < drawing.paths.size(); ++i) {
        if (holdsLineSeparator(drawing.paths[i]))
            return std::nullopt;
        line += (i > 0 ? "/" : "") + drawing.paths[i];
    }
    line += 'X';
    for (size_t i = 0; i < drawing.numbers.size(); ++i) {
        const auto& [x, y] = drawing.numbers[i];
        // The first comma splits x from y, so x may not hold one; one bad number drops the whole
        // line.
        if (holdsLineSeparator(x) || holdsLineSeparator(y) || x.find(',') != std::string::npos)
            return std::nullopt;
        line += (i > 0 ? ";" : "") + x + ',' + y;
    }
    return line;
}

int nearestStrokeStep(double dx, double dy)
{
    // Octants from the right, turning towards down (y down): right, down-right, down, ...
    static constexpr int kStepOfOctant[8] = { 4, 2, 1, 0, 3, 5, 6, 7 };
    const double angle = std::atan2(dy, dx);
    // atan2 gives -pi to pi, so the rounded octant runs from -4 to 4 and adding 8 keeps the index
    // from going negative: straight up is -2, which becomes 6.
    const int octant = static_cast<int>(std::lround(angle / (std::numbers::pi / 4)));
    return kStepOfOctant[(octant + 8) % 8];
}

std::string strokeLetterGroup(const Polyline& stroke)
{
    const Polyline points = simplifyPolyline(stroke, kSimplifyTolerance);
    std::vector<int> steps;
    double longest = -1;
    int longestStep = 1;
    for (size_t i = 1; i < points.size(); ++i) {
        const QPointF piece = points[i] - points[i - 1];
        const double length = std::hypot(piece.x(), piece.y());
        const int step = nearestStrokeStep(piece.x(), piece.y());
        if (length > longest) {
            longest = length;
            longestStep = step;
        }
        // A short piece is skipped without ending the run: right, a tiny hook, right again stays
        // one step.
        if (length >= kShortestPiece && (steps.empty() || steps.back() != step))
            steps.push_back(step);
    }
    // A zero-length piece also sets longestStep, as 0 exceeds -1, and its angle of 0 would read as
    // right; the length test gives step 1 instead.
    if (steps.empty())
        steps.push_back(longest > 0 ? longestStep : 1);

    std::string letters;
    for (size_t i = 0; i < steps.size(); ++i) {
        // Pairs are taken greedily from the left and use up both steps: down, right, down (1, 4,
        // 1) gives "Lb".
        char letter = i + 1 < steps.size() ? pairLetter(steps[i], steps[i + 1]) : 0;
        if (letter != 0)
            ++i;
        else
            letter = strokeLetterOfStep(steps[i]);
        letters += letters.empty()
            ? letter
            : static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    return letters;
}

std::string strokeOrderText(const std::vector<std::string>& sections)
{
    std::string text;
    for (int k = 1; k <= kStrokeSections; ++k) {
        // The heading is written even when its section is empty or absent.
        text += '\r' + std::to_string(k) + '\r';
        if (static_cast<size_t>(k) <= sections.size())
            text += sections[static_cast<size_t>(k - 1)];
    }
    return text;
}
