#pragma once

// The two reverse-translation files of the data folder, "Main.r" (from the kanji example
// words) and "edict.r" (from the EDICT dictionary), and the translation of the word at the start
// of a run of Japanese text through them:
//
//   ReverseFinders finders;
//   int fit = 0;
//   translateWordByReverseFiles(finders, u"日本語を勉強する"_s, &fit);
//   // -> "日本語\tにほんご\tJapanese language", fit 3

#include <optional>
#include <string>

#include <QString>

#include "dictset/WordFinder.h"

class DictCenter;

// gDataFolder followed by "Main.r" and "edict.r"; empty without a data folder.
std::string mainReversePath();
std::string edictReversePath();

struct ReverseFinders {
    WordFinder main;
    WordFinder edict;
    // Off, for the rest of the run, once neither file could be used.
    bool enabled = true;
    // The centre whose dictionary named "edict" is the source of edict.r and whose names
    // dictionary is asked for names; none: neither.
    const DictCenter* center = nullptr;
};

// Gives each finder without a path its file and source (kanjiSamples.txt for Main.r) and
// prepares both: whether either is usable.
bool openReverseFiles(ReverseFinders& finders);

// The tab-separated line (headword, reading, gloss) of the longest entry that begins the word,
// from "Main.r", then from "edict.r" when that covers more; two leading kanji that neither
// covers by two characters are tried as a name in the centre's names dictionary. When only a
// longer headword matched, cut at a delimiter (コーヒー of コーヒー・カップ), the word's own
// entry in the centre's EDICT takes its place (DictCenter::edictOwnEntry). fitLength
// receives the characters covered. Nothing (fit 0) when nothing is found, for a word that
// converts to fewer than two bytes, and once reverse translation is off.
std::optional<QString> translateWordByReverseFiles(
    ReverseFinders& finders, const QString& word, int* fitLength);

// Frees the memory of "edict.r"; its next use loads it again.
void closeEdictReverseFile(ReverseFinders& finders);
