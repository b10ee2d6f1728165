/*
 * Answers typed developer queries with lists of kanji indices. The text leads either to a lookup
 * in the stored difference counts or, through a shape name, to a numeric query that runs one
 * detector over the records of the full database. That second path compares what the detector
 * finds with the components listed for the kanji, so a sign in front of the name can ask for
 * disagreements alone. Both paths write into the caller's span and return how many entries they
 * filled.
 */
#include "handwriting/imaging/ShapeDetectors.h"

#include "handwriting/imaging/DeveloperSettings.h"
#include "kanji/ComponentMatcher.h"
#include "util/process/Defaults.h"

#include <algorithm>
#include <memory>
#include <vector>

// Indexed by record: detections minus those the component list confirmed. shapeStatistics fills
// it; until then it is all zero, so a lookup of 0 matches from the first index on.
std::array<int32_t, 6355> gShapeMatchCounts {};

namespace {

struct ShapeName {
    const char* name;
    int code;
};

constexpr ShapeName kShapeNames[]
    = { { "ten", kShapeTen }, { "lid", kShapeLid }, { "beta", kShapeOpenCornerLeft },
          { "betar", kShapeOpenCornerRight }, { "kusa", kShapeGrassCrown }, { "hand", kShapeHand },
          { "do", kShapeEarth }, { "tree", kShapeTree }, { "ro", kShapeBox },
          { "sun", kShapeBoxOneBar }, { "moon", kShapeOpenBottomBox }, { "eye", kShapeBoxTwoBars },
          { "net", kShapeBoxTwoUprights }, { "child", kShapeChild } };

} // namespace

const char* shapeNameOfCode(int code)
{
    for (const ShapeName& entry : kShapeNames) {
        if (entry.code == code)
            return entry.name;
    }
    // An empty string, not null, so the result can go straight into a %s.
    return "";
}

int shapeCodeOfName(const QString& name)
{
    const QByteArray bytes = name.toUtf8();
    for (const ShapeName& entry : kShapeNames) {
        if (bytes == entry.name)
            return entry.code;
    }
    return -1;
}

// The low 12 bits of the query hold the shape code and the two flags sit beside them; a query with
// other bits set, or a code without an entry, gives 0.
int findKanjiByShapeDetectors(const FullKanjiDatabase& fullDB, int query, std::span<int32_t> out)
{
    const bool plus = query & kShapeQueryPlus;
    const bool minus = query & kShapeQueryMinus;
    const int code = query & 4095;
    struct Entry {
        int code;
        std::vector<int32_t> components;
    };
    // Component numbers under which the dictionary may list the shape; one of them is enough.
    // kShapeTen has no entry, so that query ends before the scan.
    static const Entry kEntries[] = { { kShapeLid, { 48 } }, { kShapeEarth, { 40, 41 } },
        { kShapeChild, { 47 } }, { kShapeHand, { 81 } }, { kShapeBoxOneBar, { 91, 92 } },
        { kShapeOpenBottomBox, { 93, 164 } }, { kShapeTree, { 94 } }, { kShapeBoxTwoBars, { 137 } },
        { kShapeBoxTwoUprights, { 153 } }, { kShapeBox, { 38, 39 } }, { kShapeGrassCrown, { 176 } },
        { kShapeOpenCornerRight, { 208 } }, { kShapeOpenCornerLeft, { 216 } } };
    const Entry* entry = nullptr;
    for (const Entry& candidate : kEntries) {
        if (candidate.code == code)
            entry = &candidate;
    }
    if (!entry || (query & ~(kShapeQueryPlus | kShapeQueryMinus | 4095)))
        return 0;
    int written = 0;
    std::array<ShapeMatch, 10> matches;
    // The graph is too large for a comfortable stack frame in a loop; one serves every record.
    auto graph = std::make_unique<ShapeGraph>();
    for (int r = 0; r < kKanjiCount && written < static_cast<int>(out.size()); ++r) {
        const KanjiData& record = fullDB.records[static_cast<size_t>(r)];
        if (record.compact.strokeCount == 0)
            continue;
        buildShapeGraph(*graph, record);
        int found = 0;
        switch (code) {
        case kShapeLid:
            found = detectLids(*graph, matches);
            break;
        case kShapeHand:
            found = detectHands(*graph, matches);
            break;
        case kShapeTree:
            found = detectTrees(*graph, matches);
            break;
        case kShapeGrassCrown:
            found = detectGrassCrowns(*graph, matches);
            break;
        case kShapeBox:
        case kShapeBoxOneBar:
        case kShapeOpenBottomBox:
        case kShapeBoxTwoBars:
        case kShapeBoxTwoUprights:
            found = detectBoxes(*graph, matches, code);
            break;
        case kShapeChild:
            found = detectChildren(*graph, matches);
            break;
        case kShapeOpenCornerLeft:
        case kShapeOpenCornerRight:
            found = detectOpenCorners(*graph, matches);
            // One detector serves both corner codes, so the code of the first match decides
            // whether the record counts as found.
            if (found && matches[0].code != code)
                found = 0;
            break;
        default:
            break; // the earth query finds nothing
        }
        const bool listed = kanjiHasAnyComponent(r, entry->components);
        // Plus keeps kanji where the shape is found but not listed, minus those where it is listed
        // but not found. With both flags both disagreements pass; with neither, the detection
        // alone decides.
        if ((plus && !listed && found) || (minus && listed && !found) || (!plus && !minus && found))
            out[static_cast<size_t>(written++)] = r;
    }
    return written;
}

int searchKanjiByShapeQuery(
    const QString& text, std::span<int32_t> out, const std::function<void()>& exportArticles)
{
    // Queries start with a character no higher than '/', which admits '+', '-' and '.' but shuts
    // out digits and letters.
    if (text.isEmpty() || text.at(0) > u'/' || !developerToolsEnabled())
        return 0;
    if (text == QLatin1String(".tm"))
        return 0;
    if (text == QLatin1String(".te")) {
        if (exportArticles)
            exportArticles();
        return 0;
    }
    // A shorter query has no third character to compare or name to look up.
    if (text.size() < 3)
        return 0;
    const QChar third = text.at(2);
    // Reads one signed digit: ".d3" looks up 3 and ".d-1" looks up -1. This is tested before the
    // names.
    if (text.at(1) == u'd' || third <= u'5') {
        int value = 0;
        // isDigit also accepts digits of other scripts; the upper bound leaves just '0' to '9'.
        if (third.isDigit() && third.unicode() <= u'9')
            value = third.unicode() - u'0';
        else if (third == u'-' && text.size() > 3 && text.at(3) >= u'0' && text.at(3) <= u'9')
            value = -(text.at(3).unicode() - u'0');
        else
            return 0;
        int written = 0;
        for (size_t i = 0; i < gShapeMatchCounts.size() && written < int(out.size()); ++i) {
            if (gShapeMatchCounts[i] == value)
                out[static_cast<size_t>(written++)] = static_cast<int32_t>(i);
        }
        return written;
    }
    int code = shapeCodeOfName(text.mid(1));
    if (code < 0)
        return 0;
    // The callee masks the flag off again. Another first character, such as '.', leaves a plain
    // query for what is found.
    if (text.at(0) == u'+')
        code += kShapeQueryPlus;
    else if (text.at(0) == u'-')
        code += kShapeQueryMinus;
    return findKanjiByShapeDetectors(gFullKanjiDB, code, out);
}
