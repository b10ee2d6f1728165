#pragma once

// The twelve kanji sub-list files of the data folder: headwords of one to six kanji, each
// without and with okurigana ("kanji1", "kanji1Hira", ... "kanji6Hira").

#include <string>

// The name with index n mod 12 (negative n counted from the end): 13 gives "kanji1Hira".
const char* edictSubListName(int n);

// gDataFolder + "list/edict-" + edictSubListName(n) + ".list"; empty while the data folder is
// not set, so that nothing lands in the root or the working folder.
std::string edictSubListPath(int n);
