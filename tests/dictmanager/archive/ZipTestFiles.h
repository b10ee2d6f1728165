#pragma once

// Zip archives written entry by entry through minizip, for fixtures our own layer would never
// write: names that climb out, absolute names, links to anywhere, odd modes.
//
//   writeZip(path, { { "a/", "" }, { "a/b.txt", "text" }, { "l", "/etc", 0120777 } });

#include <filesystem>
#include <string>
#include <vector>

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

namespace yomira::test {

struct ZipItem {
    std::string name;
    std::string data;
    unsigned mode = 0100644; // st_mode: 0120777 makes a link whose data is the target
};

inline bool writeZip(const std::filesystem::path& path, const std::vector<ZipItem>& items)
{
    zipFile archive = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!archive)
        return false;
    bool written = true;
    for (const ZipItem& item : items) {
        zip_fileinfo info {};
        info.tmz_date = { 0, 30, 12, 15, 5, 2011 };
        info.external_fa = static_cast<uLong>(item.mode) << 16;
        written = written
            && zipOpenNewFileInZip4_64(archive, item.name.c_str(), &info, nullptr, 0, nullptr, 0,
                   nullptr, Z_DEFLATED, 6, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                   nullptr, 0, (3 << 8) | 20, 0, 0)
                == ZIP_OK
            && zipWriteInFileInZip(archive, item.data.data(), static_cast<unsigned>(item.data.size()))
                == ZIP_OK
            && zipCloseFileInZip(archive) == ZIP_OK;
    }
    return zipClose(archive, nullptr) == ZIP_OK && written;
}

// What an archive holds, as minizip reads it back.
struct ZipListedEntry {
    std::string name;
    unsigned long method = 0;
    unsigned long long size = 0;
    unsigned long long compressedSize = 0;
    unsigned mode = 0;
};

inline std::vector<ZipListedEntry> listZip(const std::filesystem::path& path)
{
    std::vector<ZipListedEntry> entries;
    unzFile archive = unzOpen64(path.c_str());
    if (!archive)
        return entries;
    for (int moved = unzGoToFirstFile(archive); moved == UNZ_OK; moved = unzGoToNextFile(archive)) {
        unz_file_info64 info {};
        char name[1024] = {};
        if (unzGetCurrentFileInfo64(archive, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0)
            != UNZ_OK)
            break;
        entries.push_back({ name, info.compression_method, info.uncompressed_size,
            info.compressed_size, static_cast<unsigned>(info.external_fa >> 16) });
    }
    unzClose(archive);
    return entries;
}

} // namespace yomira::test
