/*
 * Classifies dictionary kinds and picks text encodings. Membership is a linear search of a fixed
 * table, and the kind's encoding comes from a switch. For EIJIRO files a number in the file name
 * can decide alone; otherwise the file's bytes are examined. The functions share no mutable state
 * and do not call one another.
 */
#include "formats/udict/UDictKinds.h"

#include "japanese/EncodingDetection.h"
#include "util/files/FilePaths.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace {

constexpr std::array<DictKindCode, 18> kUDictKinds {
    DictKind::Amer,
    DictKind::Buddhist,
    DictKind::Dsl8,
    DictKind::Eiji,
    DictKind::EUCJPList,
    DictKind::Html,
    DictKind::JMdict,
    DictKind::Kanjd212,
    DictKind::MacCyrillic,
    DictKind::Multi,
    DictKind::RussianExplanatory,
    DictKind::Sdic,
    DictKind::ShiftJISList,
    DictKind::Universal,
    DictKind::UTF8List,
    DictKind::Waei,
    DictKind::WindowsCyrillic,
    DictKind::Xdxf,
};

// Releases of EIJIRO numbered above this one are DOS Japanese throughout.
constexpr long kLastDetectedEijiroRelease = 112;

} // namespace

bool isUDictKind(DictKindCode kind)
{
    return std::find(kUDictKinds.begin(), kUDictKinds.end(), kind) != kUDictKinds.end();
}

CFStringEncoding defaultEncodingForKind(DictKindCode kind)
{
    // Kinds outside the table also reach the default, so an unknown kind yields UTF-8 and no
    // error.
    switch (kind) {
    case DictKind::Amer:
        return Encoding::ISOLatin1;
    case DictKind::EUCJPList:
    case DictKind::Kanjd212:
        return Encoding::EUCJP;
    case DictKind::MacCyrillic:
    case DictKind::RussianExplanatory:
    case DictKind::WindowsCyrillic:
        return Encoding::MacCyrillic;
    case DictKind::ShiftJISList:
        return Encoding::MacJapanese;
    case DictKind::Waei:
        return Encoding::DOSJapanese;
    default:
        return Encoding::UTF8;
    }
}

CFStringEncoding eijiroEncoding(const char* path)
{
    const char* name = fileNameOf(path);
    if (name) {
        // Without a digit the search ends on the terminating NUL, which the next test can still
        // read. The cast matters because isdigit is undefined for negative char values.
        const char* digit = std::find_if(name, name + std::char_traits<char>::length(name),
            [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
        // Parsing stops at the first non-digit: "EIJI-113.TXT" gives 113 and passes, while 112
        // falls through to detection.
        if (*digit != '\0' && std::strtol(digit, nullptr, 10) > kLastDetectedEijiroRelease)
            return Encoding::DOSJapanese;
    }
    return detectDictFileEncoding(path);
}
