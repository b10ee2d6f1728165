#pragma once

// Turns one dictd dictionary (a text ".index" and its ".dict.dz") into a StarDict dictionary:
// FOLDER/<name>/<name>.ifo, <name>.idx and <name>.dict.dz, where <name> is the index file's name
// without ".index". The .dict.dz holds each distinct text once, in the order of the sorted .idx
// (neighbouring headwords share a compressed chunk), and the .ifo says so with the line
// kStarDictDataInIndexOrder. The dictionary is written into a temporary sibling folder and
// renamed into place when complete: a reader never sees half a dictionary.
//
//   convertDictdToStarDict("/usr/share/dictd/freedict-jpn-rus.index",
//       "/usr/share/dictd/freedict-jpn-rus.dict.dz", "/home/u/.local/share/Yomira/Dicts/stardict")
//   // -> ok, wordCount 15403, folder ".../stardict/freedict-jpn-rus"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A number of the dictd index: base 64 digits A-Z a-z 0-9 + /, most significant first
// ("EY" -> 280). Nothing for an empty text, another character or a value past 2^63.
std::optional<int64_t> dictdNumber(std::string_view digits);

// One line of a dictd index: "headword TAB offset TAB length", a fourth column (the original
// headword) replacing the first. Nothing when the line does not have that form.
struct DictdIndexLine {
    std::string_view headword;
    int64_t offset = 0;
    int64_t size = 0;
};
std::optional<DictdIndexLine> parseDictdIndexLine(std::string_view line);

// The dictd meta entries ("00databaseshort", "00-database-info", ...).
bool isDictdMetaHeadword(std::string_view headword);

struct DictdConversion {
    bool ok = false;
    std::string error; // one line, set when not ok
    std::string folder; // FOLDER/<name>
    int64_t wordCount = 0;
    // Lines skipped, by reason.
    int64_t metaEntries = 0;
    int64_t emptyHeadwords = 0;
    int64_t repeats = 0; // the same headword, offset and size again
    int64_t pastData = 0; // a record reaching past the uncompressed data
    int64_t unparsable = 0;
};

// The data must be a dictzip file; the entries' texts together must fit a dictzip file (about
// 1.9 GB). While it works, the inflated data and the reordered copy lie in a temporary folder
// beside the target.
// An existing FOLDER/<name> is replaced only once the new dictionary is complete.
DictdConversion convertDictdToStarDict(
    const char* indexPath, const char* dictDzPath, const char* folder);
