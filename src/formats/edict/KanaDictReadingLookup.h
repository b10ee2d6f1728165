#pragma once

// The readings a KanaDict gives, for the articles of other dictionaries that show a word's
// kana beside it. The dictionary set installs one over its KanaDict.
//
//   KanaReadingLookup::install(std::make_shared<const KanaDictReadingLookup>(kana));
//   // appendKanaReading now adds " - 日本語 ・ にほんご ・ NIHONGO" after an entry's word

#include <memory>
#include <mutex>

#include "formats/edict/KanaDict.h"
#include "formats/udict/KanaReadingLookup.h"

class KanaDictReadingLookup : public KanaReadingLookup {
public:
    explicit KanaDictReadingLookup(std::shared_ptr<KanaDict> kana);

    // KanaDict::LookupWord's readings and reading line on one line, as Mac Japanese text
    // (bullets become middle dots):
    // the bytes written, 0 when the word has none.
    int LookupWord(const QString& word, CStyleTextHandler& output) const override;

private:
    std::shared_ptr<KanaDict> mKana;
    mutable std::mutex mMutex; // the KanaDict remembers the word it read last
};
