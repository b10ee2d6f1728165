#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include <iconv.h>

namespace yomira::test {

// Mac OS Cyrillic bytes of a UTF-8 text, so that tests read as Russian: "Ёж" gives DD E6.
inline std::string macCyrillic(std::string_view utf8)
{
    iconv_t cd = iconv_open("MACCYRILLIC", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv lacks MACCYRILLIC");
    std::string out(utf8.size() + 8, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1))
        throw std::runtime_error("text not representable in Mac Cyrillic");
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace yomira::test
