#pragma once

// A small copy of a real data file for a test: its first line and the lines that begin with
// one of the prefixes (every line when there are none), from the first limit lines.
//
//   writeSlice(*edict, dicts / "edict", { "\xBF\xA9\xA4\xD9" }, SIZE_MAX);  // EUC-JP 食べ
//   writeSlice(*enamdict, dicts / "enamdict", {}, 5000);                     // its first 5,000

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

namespace yomira::test {

inline void writeSlice(const std::filesystem::path& from, const std::filesystem::path& to,
    std::initializer_list<std::string> prefixes, size_t limit)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    std::string line;
    for (size_t number = 0; number < limit && std::getline(in, line); ++number) {
        const bool wanted = number == 0 || prefixes.size() == 0
            || std::any_of(prefixes.begin(), prefixes.end(),
                [&](const std::string& prefix) { return line.starts_with(prefix); });
        if (wanted)
            out << line << '\n';
    }
}

} // namespace yomira::test
