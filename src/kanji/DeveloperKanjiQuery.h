#pragma once

// Developer queries typed into the kanji search: texts beginning below "0" (".ro", "+box",
// ...) that list kanji by what a developer tool finds in their figures. The application
// installs the image pipeline's queries; the default lists nothing, as do the installed
// queries for an ordinary text.
//
//   std::vector<int32_t> found(1000);
//   const int count = DeveloperKanjiQuery::current()->search(u".ro"_s, found);  // kanji numbers

#include "util/process/Service.h"

#include <QString>

#include <cstdint>
#include <span>

class DeveloperKanjiQuery : public Service<DeveloperKanjiQuery> {
public:
    // Writes the kanji numbers the query lists into out and returns their count; 0 for an
    // ordinary search text.
    virtual int search(const QString& text, std::span<int32_t> out) const { return 0; }
};
