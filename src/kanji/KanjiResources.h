#pragma once

// Where the kanji data files live among the program's resources (resourcesPath()):
//   kanjiInfoFolder()  -> ".../share/yomira/kanji_info/"

#include <string>

// The resource's path: the resources folder followed by the name.
std::string kanjiResourcePath(const char* name);
// The folder of the radical and component tables, ending with '/'.
std::string kanjiInfoFolder();
// The per-kanji component lists as the component editor saves them: compounds.res in the data
// folder's kanji_info/ (the resources are read-only), read before the resource. Empty while no
// data folder is known.
std::string compoundsResPath();
// The kanji example-words file "kanjiSamples.txt".
std::string kanjiSamplesFilePath();
