#pragma once

// Writes a catalogued dictionary from headword and article pairs: the catalog, one sample per
// about 32 KB of data, and the records sorted by their search keys. Plain records are
// "headword TAB article" lines; brace records are NUL-ended "headword LF article". The file
// is written beside its path and renamed into place when complete.
//
//   writeCdicFile({{"cat", "Katze"}}, {}, "/tmp/de.dic")   // -> true

#include <string>
#include <utility>
#include <vector>

struct CdicOptions {
    bool brace = false; // NUL-ended "headword LF article" records
    std::string encoding = "UTF-8";
    std::string language = "Japanese-English";
    int searchLanguage = 0; // the language the keys are made in
    std::string ignoreChars;
    long sampleDistance = 32768; // bytes of data between samples
};

// False, with the reason in error, when the file cannot be written.
bool writeCdicFile(std::vector<std::pair<std::string, std::string>> entries,
    const CdicOptions& options, const char* path, std::string* error = nullptr);
