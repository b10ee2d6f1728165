#pragma once

// Inputs for readers that take a path. A MemoryFile is an anonymous in-memory file
// (memfd) reached through a symbolic link with the name the reader expects ("x.dz",
// "edict.idxn") in a scratch folder of the process; each input replaces its content in
// place, so a run opens, creates and removes no file on disk per input.
//
//   static MemoryFile index("edict.idxn");
//   index.write(data, size);
//   part.OpenIndex(index.path().c_str(), CPart::kLoadAlways);

#include <cstddef>
#include <string>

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
    // The link at the path to the in-memory file; false when the system refused.
    bool link() const;

    int mDescriptor = -1;
    std::string mPath;
};

// The scratch folder of MemoryFile links, and the place for files a reader writes beside
// its input; removed with what it holds at exit.
const std::string& scratchFolder();
