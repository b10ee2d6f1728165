#include "util/text/PlainText.h"

#include <cstdint>
#include <string_view>

namespace {

// The bullet U+2022 in UTF-8: three bytes, as many as the U+0082 '_' it replaces.
constexpr char kBullet[] = "\xE2\x80\xA2";

bool isC1Lead(const std::string& text, size_t i)
{
    return static_cast<uint8_t>(text[i]) == 0xC2 && i + 1 < text.size()
        && static_cast<uint8_t>(text[i + 1]) >= 0x80 && static_cast<uint8_t>(text[i + 1]) <= 0x9F;
}

} // namespace

void makePlainText(std::string& utf8)
{
    // No byte of a multi-byte UTF-8 sequence is below 0x80, so C0 controls go byte by byte;
    // a C1 control is the two bytes C2 80 .. C2 9F.
    size_t kept = 0;
    for (size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<uint8_t>(utf8[i]);
        if (isC1Lead(utf8, i)) {
            if (static_cast<uint8_t>(utf8[i + 1]) == 0x82 && i + 2 < utf8.size()
                && utf8[i + 2] == '_') {
                for (const char c : std::string_view(kBullet))
                    utf8[kept++] = c;
                i += 3;
            } else {
                i += 2;
            }
            continue;
        }
        if (byte == '\r')
            utf8[kept++] = '\n';
        else if ((byte >= 0x20 && byte != 0x7F) || byte == '\t' || byte == '\n')
            utf8[kept++] = utf8[i];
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
