#pragma once

// Which files of a dictionaries folder are dictionaries, by their file name alone. The index
// files the dictionaries write beside themselves, temporary files, word lists and the data
// files of other features are not:
//
//   isDictionaryFile("/d/edict", false)          // -> true
//   isDictionaryFile("/d/edict.idxn", false)     // -> false (an index file)
//   isDictionaryFile("/d/UserDict.utf8", false)  // -> false (the user dictionary's own file)
//   isDictionaryFile("/d/jmdict.dic", false)     // -> false; true with acceptDic
//   isDictionaryFile("/d/jmdict.dic.dz", false)  // -> true

// True when the file is not to be opened as a dictionary; acceptDic lets names ending in ".dic"
// through.
bool isExcludedDictFile(const char* path, bool acceptDic);
inline bool isDictionaryFile(const char* path, bool acceptDic)
{
    return !isExcludedDictFile(path, acceptDic);
}
