#pragma once

// The parenthesised groups of EDICT glosses and the part-of-speech codes they carry, on
// NUL-terminated Shift-JIS text: "(n) (vs) study" opens with the groups "(n)" and "(vs)".
//
//   posCodeOfGroup("(uk,n)")         // -> 'n '
//   edictHasPosMark("(n,vs)", "vs")  // -> true

#include <cstdint>

// A group whose word begins with v and u ("(vu)"): 0x2626, two '&'.
inline constexpr int kPosVerbU = 0x2626;

// Length from the text's start through ')' (a leading '(' stepped over), found within 100
// bytes; 0 when a NUL or '(' comes first, or for a null text. "(n) x" gives 3.
int64_t parenGroupLength(const char* text);
// Part-of-speech code of a group: the first word that gives one ("adj-na" 'an', "adj" 'aj',
// "adv" 'av', "exp" 'ex', "n" 'n ', "v1", "v5", "vu" 0x2626, other v-words 'v '), trying the
// word after each ','; 0 when none does. "(uk,n)" gives 'n '.
int posCodeOfGroup(const char* group);
// The code of the group that text (just after a '(') closes, and in consumed the bytes from its
// '(' through ')' plus a following blank; code and consumed 0 when it is no part-of-speech group.
int edictLeadingPosCode(const char* text, int64_t* consumed);
// The code of the first group of a gloss (a '(' within its first five bytes; -1 when none) and
// in consumed the bytes of its leading part-of-speech groups (0 when the first is none).
// "(n) (vs) study" gives 'n ' and 9.
int edictPosCodeOfGloss(const char* gloss, int64_t length, int64_t* consumed);
// A group among the parenthesised groups from the text's first '(' holds, among its
// comma-separated marks, one that begins with the mark and a separator: "(n,vs)" holds n and
// vs. A mark beginning with v matches any mark it begins ("v" matches "(vs)").
bool edictHasPosMark(const char* text, const char* mark);
