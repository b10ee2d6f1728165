#pragma once

// Building the reverse-translation files: from an EDICT-style source, one Shift-JIS line per
// Japanese headword with its reading and first gloss, sorted by bytes, so that the candidates
// of a word lie together:
//
//   日本語 [にほんご] /(n) Japanese language/   gives   日本語 TAB にほんご TAB Japanese language
//   CR
//
//   createTranslDict("/data/Dicts/edict", "/data/edict.r");
//   FileSorter().Sort("/data/list.txt");   // -> lines read, duplicates included

#include <cstdint>
#include <string>

// Copies the bytes of source outside parentheses into destination, nested parentheses removed
// whole, and NUL-terminates them; destination may be source. At most capacity - 1 bytes are
// copied, never half of a double-byte character. An unmatched ')' is copied and ends the copy:
// "ab(c)d" gives "abd", "a)b" gives "a)". The bytes copied.
int64_t stripParenthesizedText(
    const char* source, int64_t length, char* destination, int64_t capacity);

// Builds the reverse-translation file at target from the EDICT-style source: lines without a
// Japanese headword are skipped, a line without a reading gets a blank, one without a usable
// gloss a TAB (logged as "createTranslDict <line>"). Written under a temporary name, sorted and
// then renamed into place, so the target is either complete or left as it was. False when the
// source cannot be read or the target cannot be written.
bool createTranslDict(const std::string& sourcePath, const std::string& targetPath);

// Sorts a file of CR- or LF-ended lines in place by unsigned bytes, a line that is a prefix of
// another first, identical lines once, every line ended by a single CR; empty lines are
// dropped. The sorted text replaces the file only once fully written.
class FileSorter {
public:
    static constexpr int64_t kLineCapacity = 64000;

    // The non-empty lines read, duplicates included; -1 when the file cannot be read or the
    // sorted file cannot be written (the file is then unchanged).
    int64_t Sort(const std::string& path);
};
