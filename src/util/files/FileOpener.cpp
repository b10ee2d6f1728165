/*
 * Takes a Tell() of 0 or more as open, and remembers a successful open of its own, so that the
 * destructor closes just that.
 */
#include "util/files/FileOpener.h"

#include <algorithm>

CFileOpener::CFileOpener(CZFile& file)
    : mFile(file)
{
}

CFileOpener::~CFileOpener()
{
    if (mOpened)
        mFile.Close();
}

int CFileOpener::Open(int64_t bufferSize)
{
    if (mFile.Tell() >= 0)
        return 0; // open already: left as it is
    const int descriptor = mFile.OpenRead(std::clamp<int64_t>(bufferSize, 0, kMaxBufferSize));
    mOpened = descriptor >= 0;
    return descriptor;
}
