#pragma once

// Text the program made, and the plain text every way out (copy, Save As Text, the D-Bus
// answer, yomira-search) must give of it: one table for all of them.

#include <string>
#include <vector>

namespace yomira::test {

struct PlainTextCase {
    const char* what;
    std::string made; // UTF-8
    std::string plain;
};

inline const std::vector<PlainTextCase>& plainTextCases()
{
    static const std::vector<PlainTextCase> cases {
        { "the engine's marks around a note and before romaji",
            "cor anglais \x04(fre:)\x04 x [\x05KORU]", "cor anglais (fre:) x [KORU]" },
        { "the names dictionary's sense separator", "Batave \xC2\x82_ (p) Batavian Republic",
            "Batave \xE2\x80\xA2 (p) Batavian Republic" },
        { "C1 controls alone",
            "a\xC2\x80"
            "b\xC2\x85"
            "c\xC2\x82"
            "d\xC2\x9F",
            "abcd" },
        { "DEL, bell and escape", "x\x7Fy\x07z\x1B", "xyz" },
        { "tabs, Japanese and Latin-1 letters stay", "\xE7\x8C\xAB\tneko \xC2\xA0\xC3\xA9",
            "\xE7\x8C\xAB\tneko \xC2\xA0\xC3\xA9" },
    };
    return cases;
}

} // namespace yomira::test
