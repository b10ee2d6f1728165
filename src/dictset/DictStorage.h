#pragma once

// How a loaded dictionary is stored, as the dictionaries table shows it, and the removal of a
// dictionary's files from the Dicts folder. The views reach the formats only through here.
//
//   dictStorage(*dict)                          // -> DictStorage::StarDict
//   removeDictFiles("/home/u/Dicts/old", true)  // moved into Dicts/Unused

#include <QString>

class CZDict;

enum class DictStorage {
    TextLines, // a line-based text dictionary (EDICT and its family)
    UniversalWithCatalog, // a universal text dictionary with its auxiliary catalog
    Universal,
    Epwing,
    Mdic,
    Dictd,
    StarDict,
    Other,
};

// Tested in that order: the first that fits.
DictStorage dictStorage(const CZDict& dict);

// Moves the dictionary's file into "Unused" of the Dicts folder (made when missing; a file of
// the same name there replaced), or deletes it; its ".idxn", ".idxl" and ".idx" files and the
// "-grams" and "-keys" files made from them go with it. A StarDict dictionary goes with its whole
// file set. Nothing outside the Dicts folder is touched, and a link goes as itself, never its
// target. False when the dictionary's file was neither moved nor deleted.
bool removeDictFiles(const QString& path, bool moveToUnused);
