#pragma once

// The pieces of one sense of an EDICT gloss: the parenthesised marks at its start (part of
// speech, field, sense number), its body, and a trailing source note of a loan word.
//
//   edictMarkSymbols(u"(1) dog", 0, 2)          // -> "①"
//   edictMarkSymbols(u"(n,vs)", 0, 5)           // -> "☁☁": two marks
//   splitEntryParts(u"(1) study (ger: Studie)") // -> {"(1)", "study", "(ger: Studie)"}

#include <functional>
#include <optional>

#include <QString>

// A sense number: 1 is U+2460 (①) and 25 is U+2478; the circled digits up to 20, then the
// parenthesised 1 to 5.
inline constexpr char16_t kFirstSenseNumberSymbol = 0x2460;
inline constexpr char16_t kLastSenseNumberSymbol = 0x247D;
inline constexpr int kMaxSenseNumber = 25;
// What stands for a mark that is not a sense number.
inline constexpr char16_t kMarkSymbol = 0x2601;

// The symbols of the group from the '(' at open to the ')' at close: one sense-number symbol
// when the group's text begins with a number from 1 to 25; else one kMarkSymbol when a ':'
// lies among its first six characters (a source note); else one kMarkSymbol for each
// comma-separated piece. Nothing for an empty group ("()") or a close outside the string.
std::optional<QString> edictMarkSymbols(const QString& string, qsizetype open, qsizetype close);

// Walks the run of marks that begins at start: blanks are passed over and each group that
// edictMarkSymbols accepts goes to visit (may be empty) with its '(' and ')' and its symbols;
// anything else ends the walk. The index just after the last accepted group, -1 when none was.
qsizetype walkLeadingMarks(const QString& string, qsizetype start,
    const std::function<void(qsizetype open, qsizetype close, const QString& symbols)>& visit);

// The end of the run of marks at start (walkLeadingMarks): "(n) (1) dog" from 0 gives 7; "dog
// (n)" gives -1.
qsizetype parenPrefixEnd(const QString& string, qsizetype start);

// The index of the '(' of a trailing source note such as "(ger: Arbeit)", found from the end:
// a ')', then a ':' at most 6 characters after the '('. An ASCII or Cyrillic letter after the
// last ')' means there is none: -1. "Arbeit (ger: Arbeit)" gives 7; "(see also: x)" gives -1.
qsizetype findLoanwordSourceNote(const QString& text);

struct EntryParts {
    QString marks; // the run of marks, without the blank after it; empty when none
    QString body; // trimmed
    QString note; // from the note's '(' to the end; empty when none
};

// A sense cut into its marks, body and source note.
EntryParts splitEntryParts(const QString& sense);
