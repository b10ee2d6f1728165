#include "util/text/PlainText.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The first byte from `from` on that may change, or size. Sixteen bytes are looked at at once
// where the processor can: a printed look-up breaks its lines every few dozen bytes, and an
// eight-byte step went byte by byte around each break.
size_t nextLooked(const char* text, size_t from, size_t size)
{
#if defined(__SSE2__)
    const auto each = [](char byte) { return _mm_set1_epi8(byte); };
    const __m128i lastControl = each(0x1F), tab = each('\t'), lineFeed = each('\n'),
                  del = each(0x7F), c1Lead = each(static_cast<char>(0xC2));
    for (; from + 16 <= size; from += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from));
        const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(bytes, lastControl), lastControl);
        const __m128i kept
            = _mm_or_si128(_mm_cmpeq_epi8(bytes, tab), _mm_cmpeq_epi8(bytes, lineFeed));
        const __m128i looked = _mm_or_si128(_mm_andnot_si128(kept, control),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, del), _mm_cmpeq_epi8(bytes, c1Lead)));
        if (const int found = _mm_movemask_epi8(looked))
            return from + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(found)));
    }
#endif
    while (from < size && !kLooked[static_cast<uint8_t>(text[from])])
        ++from;
    return from;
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
