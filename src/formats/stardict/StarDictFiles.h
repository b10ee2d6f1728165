#pragma once

// The files of one StarDict dictionary as one set: the data file, the files beside it that
// share its base name (index, description, catalog) and a "res" folder of media; or, when
// the dictionary has a folder of its own, that folder alone. The installers copy such sets,
// the dictionaries table deletes them or retires them into the unused folder.
//
//   starDictFilesAtPath("/d/Dicts/stardict/foo/foo.dict.dz")   // {"/d/Dicts/stardict/foo"}
//   starDictFilesAtPath("/d/shared/foo.dict")   // {".../foo.dict", ".../foo.idx", ".../res"}

#include <optional>
#include <string>
#include <vector>

// The folder inside gDictsFolder that retired dictionaries are moved to.
inline constexpr char kUnusedDictsFolderName[] = "Unused";

// The last component without its last extension, and without one more of at most 4
// characters: "x.dict.dz", "x.idx.gz", "x.dict", "x.ctl" -> "x"; "my.dictionary.dict" ->
// "my.dictionary".
std::string starDictBaseName(const std::string& path);
// The base name when it begins with "stardict-" (any case), else "stardict-<base>-2.4.2".
std::string starDictPackageName(const std::string& path);

// The data file of a dictionary: a ".dict"/".dict.dz" file itself, or in a folder the first
// entry by name whose name holds ".dict" and that has an index beside it; nothing otherwise.
std::optional<std::string> findStarDictDataFile(const std::string& path);

// The file set of the data file: its folder alone when the folder is named after the
// dictionary (base or package name) or holds nothing else; otherwise the data file first,
// then the files of the folder with its base name and the "res" folder. Nothing when no index
// lies beside it.
std::optional<std::vector<std::string>> starDictFilesAtPath(const std::string& path);

// Deletes the file set, or with moveToUnused moves it into "<gDictsFolder>Unused", replacing
// what is there under the same names. Every element must lie inside gDictsFolder (a symbolic
// link is taken as the link, never its target), and a whole folder goes only from inside
// "<gDictsFolder>stardict"; otherwise only the files of the set go, and elements outside are
// refused and logged. True when every element went; false for an empty set.
bool removeStarDictFiles(const std::string& path, bool moveToUnused);
