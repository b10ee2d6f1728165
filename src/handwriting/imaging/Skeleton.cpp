/*
 * Reduces the ink of a bitmap to thin lines on a padded working copy and writes the result back.
 * The copy starts with ink 0 and paper 1 for the optional smoothing and wedge steps, then is
 * inverted to ink 1 for thinning and stair removal, so a step moved across the inversion would act
 * on paper instead of ink. Apart from the wedge step, the scans collect their pixels first and
 * change them afterwards, so that no decision depends on scan order.
 */
#include "handwriting/imaging/Skeleton.h"

#include "handwriting/imaging/PixelNeighbours.h"

#include <array>
#include <utility>
#include <vector>

namespace {

using Cells = std::vector<std::pair<int, int>>;

// Reads through getAt, so a neighbour outside the image is 255.
NeighbourValues neighboursOf(const Bitmap& image, int row, int column)
{
    NeighbourValues n;
    for (int d = 0; d < 8; ++d)
        n.value[static_cast<size_t>(d)]
            = image.getAt(row + kNeighbourRowStep[d], column + kNeighbourColumnStep[d]);
    return n;
}

// The middle cell of the five rows is the ink pixel to be removed. A lower level takes part in
// more of the passes.
struct AcuteTemplate {
    int level;
    const char* rows[5];
};

// X ink (0), o paper (1), ? any value.
constexpr AcuteTemplate kTemplates[] = {
    { 1, { "XXoXX", "XXoXX", "XXXXX", "XXXXX", "?XXX?" } },
    { 2, { "XooXX", "XXoXX", "XXXXX", "XXXXX", "?XXX?" } },
    { 3, { "XXooX", "XXoXX", "XXXXX", "XXXXX", "?XXX?" } },
    { 4, { "XooXX", "XooXX", "XXXXX", "XXXXX", "?XXX?" } },
    { 5, { "XXooX", "XXooX", "XXXXX", "XXXXX", "?XXX?" } },
    { 1, { "?XXX?", "XXXXX", "XXXXX", "XXoXX", "XXoXX" } },
    { 2, { "?XXX?", "XXXXX", "XXXXX", "XXoXX", "XooXX" } },
    { 3, { "?XXX?", "XXXXX", "XXXXX", "XXoXX", "XXooX" } },
    { 4, { "?XXX?", "XXXXX", "XXXXX", "XooXX", "XooXX" } },
    { 5, { "?XXX?", "XXXXX", "XXXXX", "XXooX", "XXooX" } },
};

// The offset of 2 centres the window on the pixel. A pixel holding 2 fits neither X nor o, which
// is how marks set during a scan block later fits.
bool templateFits(const Bitmap& image, int row, int column, const AcuteTemplate& pattern)
{
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            const char cell = pattern.rows[r][c];
            const uint8_t value = image.getAt(row + r - 2, column + c - 2);
            if ((cell == 'X' && value != 0) || (cell == 'o' && value != 1))
                return false;
        }
    }
    return true;
}

void apply(Bitmap& image, const Cells& cells, uint8_t value)
{
    for (const auto& [row, column] : cells)
        image.setAt(row, column, value);
}

// Takes away ink with at most two ink neighbours unless it joins separate parts; a lone pixel and
// the tip of a line both qualify.
void preSmooth(Bitmap& image)
{
    Cells removed;
    for (int row = 0; row < image.height(); ++row) {
        for (int column = 0; column < image.width(); ++column) {
            if (image.getAt(row, column) == 0 && countClearNeighbours(image, row, column) <= 2
                && connectivityNumber(image, row, column) < 2)
                removed.emplace_back(row, column);
        }
    }
    // Done after the scan, so a line loses just its tip. Removal on the spot would make the next
    // pixel the new tip and eat along the line.
    apply(image, removed, 1);
}

// One thinning scan over the inside of the frame; the extra test picks the sub-iteration.
bool thinningPass(Bitmap& image, bool (*extra)(const NeighbourValues&))
{
    Cells removed;
    for (int row = 1; row <= image.height() - 2; ++row) {
        for (int column = 1; column <= image.width() - 2; ++column) {
            if (image.getAt(row, column) != 1)
                continue;
            const int set = countSetNeighbours(image, row, column);
            // Fewer than two set neighbours means a line end, more than six a pixel too deep
            // inside, and a transition count other than 1 a pixel whose loss could split the line.
            if (set < 2 || set > 6 || countTransitions(image, row, column) != 1)
                continue;
            if (extra(neighboursOf(image, row, column)))
                removed.emplace_back(row, column);
        }
    }
    apply(image, removed, 0);
    return !removed.empty();
}

void thin(Bitmap& image)
{
    // Ends as soon as one of the passes removes nothing; if that is the first, the second does not
    // run. Each further round has removed at least one pixel, so the loop must finish.
    while (thinningPass(image, firstSubIterationRemoves)
        && thinningPass(image, secondSubIterationRemoves)) { }
}

void stairPass(Bitmap& image, bool (*condition)(const NeighbourValues&))
{
    Cells removed;
    for (int row = 1; row <= image.height() - 2; ++row) {
        for (int column = 1; column <= image.width() - 2; ++column) {
            if (image.getAt(row, column) != 0 && condition(neighboursOf(image, row, column)))
                removed.emplace_back(row, column);
        }
    }
    apply(image, removed, 0);
}

} // namespace

void emphasizeAcuteAngles(Bitmap& image)
{
    // Level 5 admits all the templates, 3 leaves out the widest notches, and 1 keeps the straight
    // ones. Later passes see the wedge already deepened by the earlier.
    for (const int k : { 5, 3, 1 }) {
        Cells removed;
        // Two rows and columns at each side are left out so that the 5 x 5 window stays inside the
        // image.
        for (int row = 2; row <= image.height() - 3; ++row) {
            for (int column = 2; column <= image.width() - 3; ++column) {
                if (image.getAt(row, column) == 0 && acuteTemplateMatch(image, row, column, k)) {
                    // The mark is neither ink nor paper, so templates needing this cell fail for
                    // the rest of the scan, which keeps neighbouring pixels from going together.
                    image.setAt(row, column, 2);
                    removed.emplace_back(row, column);
                }
            }
        }
        if (removed.empty())
            return;
        apply(image, removed, 1);
    }
}

int countSetNeighbours(const Bitmap& image, int row, int column)
{
    return neighboursOf(image, row, column).setCount();
}

int countClearNeighbours(const Bitmap& image, int row, int column)
{
    return 8 - countSetNeighbours(image, row, column);
}

int countTransitions(const Bitmap& image, int row, int column)
{
    return neighboursOf(image, row, column).transitions();
}

// Counts the separate runs around a pixel. With clear values at 1 and 5 and the rest set, d = 3
// and d = 7 give 1 each, so the sum is 2: a line passes through. Clear at 1 alone gives 1, and all
// eight set gives 0.
int connectivityNumber(const Bitmap& image, int row, int column)
{
    const NeighbourValues n = neighboursOf(image, row, column);
    int sum = 0;
    for (const int d : { 1, 3, 5, 7 })
        sum += n.set(d) - n.set(d) * n.set((d + 1) % 8) * n.set((d + 2) % 8);
    return sum;
}

bool acuteTemplateMatch(const Bitmap& image, int row, int column, int k)
{
    for (const AcuteTemplate& pattern : kTemplates) {
        if (k >= pattern.level && templateFits(image, row, column, pattern))
            return true;
    }
    return false;
}

void skeletonize(Bitmap& bitmap, bool preSmoothing, bool acuteAngle, bool removeStairs)
{
    if (!bitmap.map())
        return;
    // The margin of paper puts the bitmap's own edge pixels inside the range the thinning scans
    // cover, which leaves out the outermost rows and columns.
    Bitmap work(bitmap.width() + 2, bitmap.height() + 2, 1);
    for (int row = 0; row < bitmap.height(); ++row) {
        for (int column = 0; column < bitmap.width(); ++column)
            work.setAt(row + 1, column + 1, bitmap.getAt(row, column) == kInk ? 0 : 1);
    }
    if (preSmoothing)
        preSmooth(work);
    if (acuteAngle)
        emphasizeAcuteAngles(work);
    // The thinning tests look for 1 as ink, so the two values change places here.
    for (int row = 0; row < work.height(); ++row) {
        for (int column = 0; column < work.width(); ++column)
            work.setAt(row, column, work.getAt(row, column) > 0 ? 0 : 1);
    }
    thin(work);
    if (removeStairs) {
        // The south pass judges what the north pass left; both from one image could take pixels
        // that rely on each other.
        stairPass(work, northStairRemoves);
        stairPass(work, southStairRemoves);
    }
    // The shift by one drops the margin again.
    for (int row = 0; row < bitmap.height(); ++row) {
        for (int column = 0; column < bitmap.width(); ++column)
            bitmap.setAt(row, column, work.getAt(row + 1, column + 1) > 0 ? kInk : kPaper);
    }
}
