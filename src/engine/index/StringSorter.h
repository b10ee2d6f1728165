#pragma once

// A list of byte strings that keeps itself in ascending byte order as items are added:
// unsigned bytes over the shorter length, then the shorter string first. Equal strings are all
// kept. Items need no terminator and are read back by position 1..count.
//
//   CStringSorter words;
//   words.AddItem("\x93\xfa", 2);  words.AddItem("ab", 2);  words.AddItem("a", 1);
//   // -> "a", "ab", "\x93\xfa"

#include "util/containers/LVariableArray.h"

class CStringSorter : public LVariableArray {
public:
    CStringSorter();
    ~CStringSorter() override;
};
