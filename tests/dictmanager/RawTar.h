#pragma once

// ustar archives written byte by byte, for members the tar tool would not write as given
// ("../evil", links out of the archive).
//
//   RawTar tar;
//   tar.add("../evil", "outside");
//   tar.addLink("d/etc", "/etc");
//   writeFile(path, tar.bytes());

#include <cstdio>
#include <string>

namespace yomira::test {

class RawTar {
public:
    void add(const std::string& name, const std::string& data) { member(name, data, '0', {}); }
    void addFolder(const std::string& name) { member(name, {}, '5', {}); }
    void addLink(const std::string& name, const std::string& target)
    {
        member(name, {}, '2', target);
    }
    // The archive with its two closing blocks.
    std::string bytes() const { return mBytes + std::string(1024, '\0'); }

private:
    void member(const std::string& name, const std::string& data, char type,
        const std::string& link)
    {
        std::string header(512, '\0');
        const auto put = [&header](size_t at, const std::string& text) {
            header.replace(at, text.size(), text);
        };
        const auto octal = [](size_t value, int width) {
            char field[32];
            std::snprintf(field, sizeof field, "%0*zo", width - 1, value);
            return std::string(field);
        };
        put(0, name.substr(0, 100));
        put(100, octal(0644, 8));
        put(108, octal(0, 8));
        put(116, octal(0, 8));
        put(124, octal(data.size(), 12));
        put(136, octal(1'100'000'000, 12));
        put(148, std::string(8, ' '));
        header[156] = type;
        put(157, link.substr(0, 100));
        put(257, std::string("ustar\0" "00", 8));
        unsigned sum = 0;
        for (const char c : header)
            sum += static_cast<unsigned char>(c);
        put(148, octal(sum, 7) + std::string(1, '\0'));
        mBytes += header + data + std::string((512 - data.size() % 512) % 512, '\0');
    }

    std::string mBytes;
};

} // namespace yomira::test
