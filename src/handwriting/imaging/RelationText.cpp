/*
 * Builds one line of attributed text for a stroke: its number, the orientation of its first
 * segment, then one letter per stroke of the same record. relationLetter turns the relation bits
 * into a letter and may change the colour, which relationText carries from letter to letter. A
 * comparison with a stroke of another record is appended when a valid one is given.
 */
#include "handwriting/imaging/RelationText.h"

#include <algorithm>

namespace {

constexpr RGBColor kBlack { 0, 0, 0 };
constexpr RGBColor kRed { 0xFFFF, 0, 0 };
constexpr RGBColor kBlue { 0, 0, 0xFFFF };

char relationLetter(int bits, RGBColor& colour)
{
    // The cross shows only when it is the sole relation, hence the equality test instead of a
    // mask.
    char letter = bits == kRelationCross ? 'x' : ' ';
    if (bits & kRelationLeftOf)
        letter = 'L';
    if (bits & kRelationRightOf)
        letter = 'R';
    if (bits & kRelationAbove)
        letter = letter == ' ' ? 'U' : letter == 'L' ? 'T' : 'V';
    // When above and below are both set, the letter already placed by above turns this into E.
    if (bits & kRelationBelow)
        letter = letter == ' ' ? 'D' : letter == 'L' ? 'C' : 'E';
    // The sign appears only if no letter was chosen, but the colour changes either way.
    if (bits & kRelationPositiveSide) {
        if (letter == ' ')
            letter = '+';
        colour = kRed;
    }
    if (bits & kRelationNegativeSide) {
        if (letter == ' ')
            letter = '-';
        colour = kBlue;
    }
    return letter;
}

} // namespace

AttributedText relationText(
    const KanjiData& record, int stroke, const KanjiData* other, int otherStroke)
{
    TextAttributes attributes;
    attributes.fontFamily = QStringLiteral("monospace");
    attributes.pointSize = 10;
    attributes.color = kBlack;
    const int strokes = std::min<int>(record.compact.strokeCount, kMaxStrokes);
    // An index outside the record's strokes gives an empty text.
    if (stroke < 0 || stroke >= strokes)
        return {};
    const StrokeCode& code = record.compact.strokeCode[static_cast<size_t>(stroke)];
    AttributedText text(
        QString::asprintf("%d. D=%3d ", stroke + 1, code.segOrientation[0]), attributes);
    // The bits come from the record itself, not from whichever record had its features
    // computed last.
    for (int j = 0; j < strokes; ++j) {
        RGBColor colour = *attributes.color;
        // The stroke itself gets a blank, so that the letter positions still match the stroke
        // indices.
        const int bits = j == stroke ? 0 : record.RelationBits(stroke, j);
        const char letter = relationLetter(bits, colour);
        attributes.color = colour;
        text.append(QString(QLatin1Char(letter)), attributes);
    }
    if (other && otherStroke >= 0
        && otherStroke < std::min<int>(other->compact.strokeCount, kMaxStrokes)) {
        // The first number is computed from both whole records, the second from the two stroke
        // codes alone.
        const int64_t cost = strokeDistance(record.compact, stroke, other->compact, otherStroke);
        const int64_t segments
            = segmentsDistance(code, other->compact.strokeCode[static_cast<size_t>(otherStroke)]);
        text.append(QString::asprintf(" ~%lld (%lld)", static_cast<long long>(cost),
                        static_cast<long long>(segments)),
            attributes);
    }
    return text;
}
