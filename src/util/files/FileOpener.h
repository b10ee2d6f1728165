#pragma once

// Opens a file for the life of a scope unless it is open already, and closes only what it
// opened, so a helper can read a dictionary file whether or not its caller holds it open.
//
//   CFileOpener opener(dict);
//   if (opener.Open(4096) < 0) return;   // closed again when opener goes

#include <cstdint>

#include "util/files/CZFile.h"

class CFileOpener {
public:
    static constexpr int64_t kMaxBufferSize = 1000000;

    explicit CFileOpener(CZFile& file);
    ~CFileOpener();
    CFileOpener(const CFileOpener&) = delete;
    CFileOpener& operator=(const CFileOpener&) = delete;

    // Opens for reading with a buffer of at most kMaxBufferSize bytes; the descriptor, 0 when
    // the file was open already, -1 on failure.
    int Open(int64_t bufferSize);

private:
    CZFile& mFile;
    bool mOpened = false;
};
