#include "util/text/PlainText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// The bullet U+2022 in UTF-8: three bytes, as many as the U+0082 '_' it replaces.
constexpr char kBullet[] = "\xE2\x80\xA2";

bool isC1Lead(const std::string& text, size_t i)
{
    return static_cast<uint8_t>(text[i]) == 0xC2 && i + 1 < text.size()
        && static_cast<uint8_t>(text[i + 1]) >= 0x80 && static_cast<uint8_t>(text[i + 1]) <= 0x9F;
}

// The bytes that may change: C0 controls but tab and line feed, DEL, and C2, which may lead a
// C1 control.
constexpr std::array<bool, 256> kLooked = [] {
    std::array<bool, 256> looked {};
    for (int byte = 0; byte < 0x20; ++byte)
        looked[static_cast<size_t>(byte)] = byte != '\t' && byte != '\n';
    looked[0x7F] = true;
    looked[0xC2] = true;
    return looked;
}();

// The first byte from `from` on that may change, or size. Eight bytes are passed at once
// while none of them is below 0x20, DEL or C2 (a tab or line feed among them makes the eight
// go byte by byte).
size_t nextLooked(const char* text, size_t from, size_t size)
{
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    constexpr uint64_t kHigh = 0x8080808080808080ULL;
    const auto hasLess
        = [](uint64_t word, uint64_t byte) { return (word - kOnes * byte) & ~word & kHigh; };
    for (;;) {
        while (from + 8 <= size) {
            uint64_t word = 0;
            std::memcpy(&word, text + from, sizeof word);
            if (hasLess(word, 0x20) | hasLess(word ^ (kOnes * 0x7F), 1)
                | hasLess(word ^ (kOnes * 0xC2), 1))
                break;
            from += 8;
        }
        const size_t end = std::min(size, from + 8);
        while (from < end && !kLooked[static_cast<uint8_t>(text[from])])
            ++from;
        if (from < end || from == size)
            return from;
    }
}

} // namespace

void makePlainText(std::string& utf8)
{
    // No byte of a multi-byte UTF-8 sequence is below 0x80, so C0 controls go byte by byte;
    // a C1 control is the two bytes C2 80 .. C2 9F. The bytes between those that change move
    // in runs: the text is most of a printed look-up.
    char* const text = utf8.data();
    const size_t size = utf8.size();
    size_t kept = 0;
    for (size_t i = 0; i < size;) {
        const size_t end = nextLooked(text, i, size);
        if (kept != i)
            std::memmove(text + kept, text + i, end - i);
        kept += end - i;
        i = end;
        if (i == size)
            break;
        if (isC1Lead(utf8, i)) {
            if (static_cast<uint8_t>(text[i + 1]) == 0x82 && i + 2 < size && text[i + 2] == '_') {
                for (const char c : std::string_view(kBullet))
                    text[kept++] = c;
                i += 3;
            } else {
                i += 2;
            }
            continue;
        }
        const auto byte = static_cast<uint8_t>(text[i]);
        if (byte == '\r')
            text[kept++] = '\n';
        else if (byte == 0xC2)
            text[kept++] = text[i]; // leading no C1 control: a character of its own
        ++i;
    }
    utf8.resize(kept);
}

QString plainText(const QString& text)
{
    std::string utf8 = text.toStdString();
    makePlainText(utf8);
    return QString::fromStdString(utf8);
}
