#include "util/files/MappedFile.h"

bool MappedFile::map(const char* path)
{
    unmap();
    if (!path)
        return false;
    mFile.setFileName(QFile::decodeName(path));
    if (!mFile.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = mFile.size();
    const uchar* bytes = size > 0 ? mFile.map(0, size) : nullptr;
    if (!bytes) {
        mFile.close();
        return false;
    }
    mBytes = bytes;
    mSize = size;
    return true;
}

void MappedFile::unmap()
{
    if (mBytes)
        mFile.unmap(const_cast<uchar*>(mBytes));
    mBytes = nullptr;
    mSize = 0;
    mFile.close();
}
