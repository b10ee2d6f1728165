#pragma once

// Where the kanji data files live among the program's resources (resourcesPath()):
//   kanjiInfoFolder()  -> ".../share/yomira/kanji_info/"

#include <string>

// The resource's path: the resources folder followed by the name.
std::string kanjiResourcePath(const char* name);
// The folder of the radical and component tables, ending with '/'.
std::string kanjiInfoFolder();
// The per-kanji component lists, which the component editor writes back.
std::string compoundsResPath();
// The kanji example-words file "kanjiSamples.txt".
std::string kanjiSamplesFilePath();
