#pragma once

// Two services the word-list helpers need from outside the engine, installed once at start-up:
// finding an installed dictionary by its short name (the dictionary set), and showing a
// word-list file in the word-list window (the study tools). Until a service is installed, its
// call answers "none" and the helpers that need it report failure. Tests install fakes.

#include <functional>

#include <QString>

#include "japanese/EncodingTable.h"

class CDict;

// The dictionary named by the short name ("edict"), or null. The dictionary set owns it.
using DictByShortNameFinder = std::function<CDict*(const char* shortName)>;
// Loads and shows the tab-separated word-list file read in the encoding: false when it could
// not be shown.
using WordListFileLoader = std::function<bool(const QString& path, CFStringEncoding encoding)>;

// Installs (or, with an empty function, removes) the service for the whole process.
void setDictByShortNameFinder(DictByShortNameFinder finder);
void setWordListFileLoader(WordListFileLoader loader);

// The installed finder's answer; null without a finder or a short name.
CDict* getDictByShortName(const char* shortName);
// The installed loader's answer; false without a loader.
bool loadWordListFile(const QString& path, CFStringEncoding encoding);
