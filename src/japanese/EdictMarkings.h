#pragma once

// The markings of EDICT glosses: parenthesised part-of-speech and usage codes such as (n),
// (adj-na) or (uk), and field notes holding ':' such as (See: foo). A table lists the codes
// that count as marks, with the part-of-speech code each stands for.

#include <cstdint>
#include <string>
#include <vector>

class EdictMarkings {
public:
    struct Entry {
        std::string text; // the code as written: "adj-na"
        int code = 0; // part-of-speech code, two letters high byte first: 'an'
    };

    // A mark found at the start of a text.
    struct Mark {
        const char* text = nullptr; // the '(' it begins with
        int64_t length = 0; // from '(' through ')'; 0 when there is no mark
        int code = 0; // the entry's code, or kNoteCode for a note holding ':'
    };

    static constexpr int kNoteCode = 'w';
    // A mark's content (separators after the '(' not counted) has at most this many bytes.
    static constexpr int64_t kMaxContentLength = 20;

    explicit EdictMarkings(std::vector<Entry> entries);

    // The standard EDICT codes n, v1, v5, vs, vi, vt, adj, adj-na, adv, exp and uk.
    static const EdictMarkings& builtIn();

    // The mark at the start of length bytes of text: text begins with '(' (blanks after it
    // skipped) and goes on with no digit; a content holding ':' is a note; otherwise a content
    // of at most 20 bytes must begin with a table code followed by a separator (the longest
    // such code wins). "(adj-na) quiet" gives {length 8, code 'an'}; "(2) land" gives length 0.
    Mark FindMark(const char* text, int64_t length) const;

private:
    std::vector<Entry> mEntries;
};
