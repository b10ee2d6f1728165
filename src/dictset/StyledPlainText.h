#pragma once

// Styled result text as plain UTF-8: each run decoded from the encoding its font says, HTML
// runs stripped of their tags, records by their text, made plain (plainText: line breaks as
// "\n", the engine's marks around notes and romaji gone).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CStyleTextHandler;

std::string styledPlainText(const CStyleTextHandler& text);
// The same text in parts that follow one another (a long text is made in parts at once).
std::vector<std::string> styledPlainTextParts(const CStyleTextHandler& text);

// The plain text of a styled text written piece by piece, where pieces copied in whole from
// other texts bring the plain text made of them ahead (on the thread that wrote them, while
// others still worked): the same bytes as styledPlainText of the whole, the rest made now. A
// piece whose neighbours read otherwise than it does alone (an HTML stretch going on across
// it, a run it ends in that grew) is made again from the whole.
//
//   StyledPlainTextPieces plain(output);
//   const int first = output.GetRunCount();
//   if (output.Append(part))
//       plain.add(first, styledPlainTextParts(part));
//   output.AddText("\r", 1, style);
//   plain.write([](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); });
class StyledPlainTextPieces {
public:
    explicit StyledPlainTextPieces(const CStyleTextHandler& text);

    // The runs from first to the text's end, as they stand now, read as plain (what
    // styledPlainTextParts of the piece on its own gave).
    void add(int first, std::vector<std::string> plain);
    // The text went back to runCount runs: the pieces past it go.
    void cutBackTo(int runCount);
    // The plain text of the whole text, in parts that follow one another.
    void write(const std::function<void(std::string_view)>& write) const;

private:
    struct Piece {
        int first;
        int end;
        int64_t endByte;
        std::vector<std::string> plain;
    };
    const CStyleTextHandler& mText;
    std::vector<Piece> mPieces; // in the order of their runs
};
