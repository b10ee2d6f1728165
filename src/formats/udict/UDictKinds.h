#pragma once

// The kind codes that the universal text dictionary reads, and the encoding each kind implies
// before a file says more.
//
//   isUDictKind(DictKind::Xdxf)                        // -> true
//   defaultEncodingForKind(DictKind::Waei)            // -> DOS Japanese (0x420)
//   eijiroEncoding("/dicts/EIJI-113.TXT")             // -> DOS Japanese: numbered above 112

#include "engine/names/DictKinds.h"
#include "japanese/EncodingTable.h"

// True for exactly the 18 kinds that file names give to the universal text dictionary:
// 'amer', 'budd', 'dsl8', 'eiji', 'eucj', 'html', 'jmdi', 'knj2', 'mcyr', 'mult', 'russ',
// 'sdic', 'sjis', 'udic', 'utf8', 'waei', 'wcyr', 'xdxf'.
bool isUDictKind(DictKindCode kind);

// ISO Latin-1 for 'amer', EUC-JP for 'eucj' and 'knj2', Mac Cyrillic for 'mcyr', 'russ' and
// 'wcyr', Mac Japanese for 'sjis', DOS Japanese for 'waei', UTF-8 for every other kind.
CFStringEncoding defaultEncodingForKind(DictKindCode kind);

// The encoding of an EIJIRO file: DOS Japanese when the first number in its file name is above
// 112 (later releases were all written that way), else detected from its bytes
// (detectDictFileEncoding).
CFStringEncoding eijiroEncoding(const char* path);
