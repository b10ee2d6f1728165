#pragma once

// The markings of EDICT glosses: parenthesised part-of-speech and usage codes such as (n),
// (adj-na) or (uk), and field notes holding ':' such as (See: foo). The table is read from the
// resource "edict-markings.txt": one marking a line, its code, a TAB and its description;
// lines beginning with '<' are HTML headings. Lines up to the one whose code begins "vz" are
// part-of-speech codes, those after it usage notes.
//
//   gEdictMarkings.Load();
//   gEdictMarkings.FindMark("(adj-na) quiet", 14);   // {length 8, code 0x616E}

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

class EdictMarkings {
public:
    // A mark found at the start of a text.
    struct Mark {
        const char* text = nullptr; // the '(' it begins with
        int64_t length = 0; // from '(' through ')'; 0 when there is no mark
        int code = 0; // the line's code, or kNoteCode for a note holding ':'
    };

    // The code of a usage note: a group holding ':', or a line after the "vz" line.
    static constexpr int kNoteCode = 'w';
    // A mark's content (separators after the '(' not counted) has at most this many bytes.
    static constexpr int64_t kMaxContentLength = 20;
    // The resource's file name among the program's resources.
    static constexpr std::string_view kResourceName = "edict-markings.txt";

    // An empty table: it recognises only notes holding ':'.
    EdictMarkings() = default;
    // The table of a resource's text (see Load).
    explicit EdictMarkings(std::string_view resource);

    // Replaces the table with the resource's lines; a missing or unreadable resource leaves
    // the table empty. A line ends at CR, LF or NUL; an empty line ends the table (so CR LF
    // ends it after one line); a line is cut at 255 bytes.
    void Load();
    void LoadText(std::string_view resource);

    // The mark at the start of length bytes of text: text begins with '(' (separators after it
    // skipped) and goes on with no digit; a content holding ':' is a note; otherwise a content
    // of at most 20 bytes must begin with a table code followed by a separator, the first such
    // line of the file winning. "(n,vs) x" gives {length 6, code 0x6E20}; "(2) land" length 0.
    Mark FindMark(const char* text, int64_t length) const;

    // The table as an HTML page: a heading, then one row per line.
    QString HtmlTable() const;

    // The number of lines read, headings included.
    int64_t lineCount() const { return static_cast<int64_t>(mLines.size()); }

private:
    struct Line {
        std::string code; // empty for a heading
        std::string text; // the description, or a heading's HTML
        int posCode = 0;
    };

    std::vector<Line> mLines;
    int64_t mVerbEnd = 0; // index of the "vz" line; later marking lines are notes
};

// The application's table, loaded at start-up; read-only afterwards.
extern EdictMarkings gEdictMarkings;
