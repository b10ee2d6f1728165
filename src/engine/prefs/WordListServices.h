#pragma once

// Two services the EDICT word lists need from higher layers, installed once at start-up:
// finding an installed dictionary by its short name (the dictionary set installs a
// DictByShortNameFinder where a setDictByShortNameFinder hook would be set), and showing a
// word-list file in the word-list window (the study tools install a WordListFileLoader, in
// place of a setWordListFileLoader hook). Until one is installed its answer is "none", and the
// helpers that need it report failure.
//
//   DictByShortNameFinder::install(std::make_shared<const DictSetFinder>(dictionarySet));
//   getDictByShortName("edict");   // -> the installed EDICT, or null

#include <QString>

#include "japanese/EncodingTable.h"
#include "util/process/Service.h"

class CDict;

class DictByShortNameFinder : public Service<DictByShortNameFinder> {
public:
    ~DictByShortNameFinder() override;

    // The dictionary named by the short name ("edict"), owned by the dictionary set; the
    // default finds none.
    virtual CDict* find(const char* shortName) const;
};

class WordListFileLoader : public Service<WordListFileLoader> {
public:
    ~WordListFileLoader() override;

    // Loads and shows the tab-separated word-list file read in the encoding: false when it
    // could not be shown, always false for the default.
    virtual bool load(const QString& path, CFStringEncoding encoding) const;
};

// The installed finder's answer; null without a short name.
CDict* getDictByShortName(const char* shortName);
// The installed loader's answer.
bool loadWordListFile(const QString& path, CFStringEncoding encoding);
