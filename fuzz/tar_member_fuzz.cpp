// Feeds arbitrary bytes, as a tar archive, to the reader of an XDXF archive's "dict.xdxf"
// member: the scan must stay within its limit and name only a plain file, and the extraction
// must copy exactly the size its header gives or fail.

#include "dictmanager/install/TarMember.h"

#include <cstdint>
#include <cstdlib>

#include <QBuffer>
#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer tar(&bytes);
    tar.open(QIODevice::ReadOnly);
    const XdxfTarMember member = findXdxfTarMember(tar);
    if (member.dataOffset == 0)
        return 0;
    if (member.dataOffset > kXdxfMemberScanLimit
        || member.name.find('/') != std::string::npos || member.name.size() <= 5)
        std::abort();
    QBuffer output;
    output.open(QIODevice::WriteOnly);
    const std::optional<TarMemberHeader> header = extractTarMember(tar, output, member.dataOffset);
    if (header && output.size() != header->size)
        std::abort();
    return 0;
}
