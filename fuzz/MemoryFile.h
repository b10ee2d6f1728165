#pragma once

// Inputs for readers that take a path. A MemoryFile is a file with the name the reader
// expects ("x.dz", "edict.idxn") in a scratch folder of the process, which lies in memory
// (/dev/shm) where the system has it; each input replaces its content in place, so a run
// creates and removes no file per input, and a reader's path leads straight to the file
// (no link to follow, as every stat and open of the readers would).
//
//   static MemoryFile index("edict.idxn");
//   index.write(data, size);
//   part.OpenIndex(index.path().c_str(), CPart::kLoadAlways);

#include <cstddef>
#include <string>

#include <sys/types.h>

class MemoryFile {
public:
    explicit MemoryFile(const char* name);
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    const std::string& path() const { return mPath; }
    // Replaces the content; false when the system refused.
    bool write(const void* bytes, size_t size);

private:
    // Opens the file at the path (made when missing) as this one's; false when the system
    // refused.
    bool open();

    int mDescriptor = -1;
    std::string mPath;
    // The file the descriptor holds, told apart from one a reader put at the path since.
    dev_t mDevice = 0;
    ino_t mInode = 0;
};

// The scratch folder of the MemoryFile files, and the place for files a reader writes beside
// its input; removed with what it holds at exit.
const std::string& scratchFolder();
