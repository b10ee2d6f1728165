#pragma once

// A cursor over a text of lines, each "name\tnumber\n", as the dictionary status list keeps
// them. It reads the bound string line by line and appends to it; the string belongs to the
// caller and must outlive the cursor. Lines are bytes (names may be Shift-JIS or Latin-1).
//
//   std::string text = "edict\t1\nkanjidic\t0\n";
//   CLineList lines(&text);
//   char line[CLineList::kLineSize];
//   long flag = 0;
//   lines.ReadLine(line, &flag);   // -> "edict", flag 1
//   lines.FindLine("kanjidic");    // -> true; the cursor is past that line

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class CLineList {
public:
    // A line read is cut to kLineSize - 1 bytes.
    static constexpr int kLineSize = 512;

    // Binds the cursor to the string (null binds nothing) and rewinds.
    explicit CLineList(std::string* text);

    // The cursor to the start; nothing when no string is bound.
    void Rewind();

    // The next line, NUL-terminated in line: null when nothing is bound, at the end, or when
    // the next line is empty (an empty line ends the list). The cursor moves past the line.
    // With number given and a tab in the line, the line ends at its first tab and the number
    // after the tab is read into number (left as it is when no number follows).
    const char* ReadLine(char (&line)[kLineSize], long* number);

    // Looks from the start for a line whose name (the bytes before its tab, or the whole line)
    // is the key: true with the cursor after that line; false with the cursor where it was.
    bool FindLine(const char* key);

    // Appends the key's first length bytes (the whole key when length <= 0), "\t" and the
    // number when one is given, and "\n"; nothing when no string is bound.
    void AppendLine(const char* key, std::optional<long> number, int64_t length = 0);

private:
    std::string* mText;
    size_t mPosition = 0;
};
