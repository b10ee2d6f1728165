#pragma once

// How the dictionary set makes a universal text dictionary from a file: the construction and
// the settings that each road applies right after it.
//
//   createUDict("/usr/share/edict/enamdict", DictKind::Enamdic, UDictRoad::Factory)
//     // -> kind 'enam', EUC-JP, Japanese-English, EDICT layout

#include <memory>

#include "formats/udict/UDict.h"

// The two roads by which the dictionary set makes dictionaries.
enum class UDictRoad {
    Factory, // a file found in a dictionaries folder, by the kind its name gives
    NamedLoader, // a dictionary asked for by name (the start-up load of "edict" and the like)
};

// Record layout of the XML kinds: their punctuation set, as the set's creators pass it.
inline constexpr const char* kXmlRecordDelimiters = "-/(){}[]+-==%#&?!";

// True when the road makes a UDict for the kind: the factory for the 18 UDict kinds and
// 'enam' and 'exam'; the named loader for 'enam', 'exam', 'udic', 'mdic' and 'xdxf'.
bool makesUDict(DictKindCode kind, UDictRoad road);

// The dictionary for the path and kind with the road's settings; null when the road makes no
// UDict for the kind. Names-dictionary files ('enam') are EUC-JP unless their suffix says
// otherwise; example files ('exam') take the encoding detected from their bytes (factory) or
// their suffix, else EUC-JP (named loader); a 'udic' file whose path holds "JMdict" becomes a
// JMdict dictionary on the named loader.
std::unique_ptr<UDict> createUDict(const char* path, DictKindCode kind, UDictRoad road);
