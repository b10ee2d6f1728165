#pragma once

// Dictionary kind codes and what a file name tells about a dictionary. A kind code names a
// format family as four ASCII letters packed into 32 bits, the first letter highest, so that
// codes are stored and compared as plain integers; the dictionary set builds its classes from
// them and the dictionary list stores them. File names alone decide: nothing here opens a file.
//
//   dictKindFromFileName("/dicts/edict2")      // -> DictKind::Edict ('edic', 0x65646963)
//   dictKindFromFileName("/dicts/edict.idx")   // -> DictKind::Unknown (an index file)
//   encodingFromFileName("/dicts/dict.utf8.txt") // -> Encoding::UTF8

#include <cstdint>
#include <span>

#include "japanese/EncodingTable.h"

using DictKindCode = uint32_t;

// fourcc('e', 'd', 'i', 'c') == 0x65646963.
constexpr DictKindCode fourcc(char a, char b, char c, char d)
{
    return static_cast<DictKindCode>(static_cast<uint8_t>(a)) << 24
        | static_cast<DictKindCode>(static_cast<uint8_t>(b)) << 16
        | static_cast<DictKindCode>(static_cast<uint8_t>(c)) << 8
        | static_cast<DictKindCode>(static_cast<uint8_t>(d));
}

namespace DictKind {
// Kinds that file names give.
inline constexpr DictKindCode Unknown = fourcc('u', 'n', 'k', 'n'); // no dictionary
inline constexpr DictKindCode Dictd = fourcc('c', 'd', 'i', 'c'); // dictd ".dic", ".dic.dz"
inline constexpr DictKindCode StarDict = fourcc('s', 't', 'a', 'r'); // ".dict", ".dict.dz"
inline constexpr DictKindCode Edict = fourcc('e', 'd', 'i', 'c');
inline constexpr DictKindCode JMdict = fourcc('j', 'm', 'd', 'i');
inline constexpr DictKindCode Html = fourcc('h', 't', 'm', 'l');
inline constexpr DictKindCode Xdxf = fourcc('x', 'd', 'x', 'f');
inline constexpr DictKindCode Sdic = fourcc('s', 'd', 'i', 'c');
inline constexpr DictKindCode MacCyrillic = fourcc('m', 'c', 'y', 'r'); // Russian text
inline constexpr DictKindCode WindowsCyrillic = fourcc('w', 'c', 'y', 'r'); // Russian text
inline constexpr DictKindCode User = fourcc('u', 's', 'e', 'r');
inline constexpr DictKindCode EdictGlossary = fourcc('a', 'd', 'i', 'c'); // EDICT-format extras
inline constexpr DictKindCode Wadoku = fourcc('w', 'a', 'd', 'o'); // Japanese-German
inline constexpr DictKindCode Waei = fourcc('w', 'a', 'e', 'i'); // Japanese-English
inline constexpr DictKindCode Buddhist = fourcc('b', 'u', 'd', 'd');
inline constexpr DictKindCode Eiji = fourcc('e', 'i', 'j', 'i'); // English-Japanese
inline constexpr DictKindCode Amer = fourcc('a', 'm', 'e', 'r');
inline constexpr DictKindCode RussianExplanatory = fourcc('r', 'u', 's', 's');
inline constexpr DictKindCode Universal = fourcc('u', 'd', 'i', 'c'); // universal text dictionary
inline constexpr DictKindCode Examples = fourcc('e', 'x', 'a', 'm'); // example sentences
inline constexpr DictKindCode ShiftJISList = fourcc('s', 'j', 'i', 's'); // plain word lists
inline constexpr DictKindCode UTF8List = fourcc('u', 't', 'f', '8');
inline constexpr DictKindCode EUCJPList = fourcc('e', 'u', 'c', 'j');
inline constexpr DictKindCode Kanjidic = fourcc('k', 'd', 'i', 'c');
inline constexpr DictKindCode Kanjd212 = fourcc('k', 'n', 'j', '2');
inline constexpr DictKindCode Enamdic = fourcc('e', 'n', 'a', 'm'); // names dictionaries

// Kinds that dictionary classes assign or the dictionary list stores; no file name gives them.
inline constexpr DictKindCode Default = fourcc('d', 'i', 'c', 't'); // a fresh dictionary object
inline constexpr DictKindCode Epwing = fourcc('e', 'p', 'w', 'i');
inline constexpr DictKindCode Oxford = fourcc('o', 'x', 'f', 'r');
inline constexpr DictKindCode KanaIndex = fourcc('k', 'a', 'n', 'a');
inline constexpr DictKindCode Jlpt = fourcc('j', 'l', 'p', 't');
inline constexpr DictKindCode Dsl8 = fourcc('d', 's', 'l', '8');
inline constexpr DictKindCode Mjrd = fourcc('m', 'j', 'r', 'd');
inline constexpr DictKindCode Bjrd = fourcc('b', 'j', 'r', 'd');
inline constexpr DictKindCode Waro = fourcc('w', 'a', 'r', 'o');
inline constexpr DictKindCode Multi = fourcc('m', 'u', 'l', 't');
inline constexpr DictKindCode Mdic = fourcc('m', 'd', 'i', 'c');
inline constexpr DictKindCode Kanj = fourcc('k', 'a', 'n', 'j');
} // namespace DictKind

// The kind a dictionaries folder gives a new file, from its last path component alone, by an
// ordered list of extension and name tests ignoring case: "foo.dict.dz" -> StarDict,
// "foo.dic" -> Dictd, "JMdict_e" -> JMdict, "foo.txt" -> Universal, "foo.zip" -> Unknown;
// names no test knows fall to dictKindFromEdictName. Unknown for a null path.
DictKindCode dictKindFromFileName(const char* path);

// The kind of a name of the public EDICT family (prefixes, ignoring case): "edict2" -> Edict,
// "kanjidic" -> Kanjidic, "kanjd212" -> Kanjd212, "compdic" -> EdictGlossary,
// "j_places" -> Enamdic; Unknown for other names and for null.
DictKindCode dictKindFromEdictName(const char* nameOrPath);

// True when the file name begins, ignoring case, with a name of the public EDICT family
// ("edict", "enamdic", "kanjidic", "compdic" ...); false for null.
bool isKnownDictionaryFileName(const char* path);

// The surnames (lower-case Latin, some cut to a prefix) that name Russian explanatory
// dictionaries at the start of a file name: "ozhegov.txt" -> RussianExplanatory.
std::span<const char* const> russianExplanatoryTitleKeywords();

// What encodingFromFileName answers when the name says nothing. The same bits as
// Encoding::BestForText: test for it before handing the value to a converter.
inline constexpr CFStringEncoding kNoEncodingInName = static_cast<CFStringEncoding>(-1);

// The encoding that letters in the name's extension spell (a final ".txt" ignored; a name
// without '.' is read from its last separator on): "sj" Mac Japanese, "ut" UTF-8, "eu" EUC-JP,
// "8" UTF-8. "dict.sjis" -> 1, "dict.utf8.txt" -> 0x08000100, "dict.doc" -> kNoEncodingInName;
// 0 (Mac Roman) for a null path.
CFStringEncoding encodingFromFileName(const char* path);
