#pragma once

// The readings of a word as the dictionary set's reading index knows them, for the articles
// of dictionaries that show a word's kana beside it. The dictionary set installs the index it
// owns; until then no reading is known.
//
//   KanaReadingLookup::current()->LookupWord(u"日本"_s, scratch);  // "にほん" into scratch

#include <QString>

#include "util/process/Service.h"

class CStyleTextHandler;

class KanaReadingLookup : public Service<KanaReadingLookup> {
public:
    ~KanaReadingLookup() override;

    // Writes the readings of the word into output as Mac Japanese text; the number written.
    // The default knows none: 0, nothing written.
    virtual int LookupWord(const QString& word, CStyleTextHandler& output) const;
};
