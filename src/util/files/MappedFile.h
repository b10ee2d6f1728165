#pragma once

// A whole file mapped read-only. Only for files this program writes itself and replaces whole
// (written beside and renamed over), never changes in place: a mapped file cut by someone
// would fault its reader. Text the user owns is read with positional reads instead. A file of
// up to kReadNotMapped bytes is read into memory: mapping and unmapping a few pages costs more
// than reading them.
//
//     MappedFile index;
//     if (index.map("/data/Dicts/edict.idxn")) use(index.data(), index.size());

#include <cstdint>
#include <memory>
#include <string>

#include <QFile>

class MappedFile {
public:
    static constexpr int64_t kReadNotMapped = 64 * 1024;

    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Drops an earlier mapping and maps the path whole: false (nothing mapped) when the file
    // cannot be opened or mapped, or is empty. The path is bytes, as the file system has them
    // (a name need not be UTF-8).
    bool map(const char* path);
    void unmap();

    bool isMapped() const { return mBytes != nullptr; }
    const unsigned char* data() const { return mBytes; }
    int64_t size() const { return mSize; }
    // The mapped path, for messages.
    QString path() const;

private:
    std::string mPath;
    std::unique_ptr<unsigned char[]> mCopy; // a small file's bytes, read
    const unsigned char* mBytes = nullptr;
    int64_t mSize = 0;
};
