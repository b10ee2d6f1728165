/*
 * Pulls a single member out of an unpacked tar by reading the archive's bytes directly.
 * findXdxfTarMember walks the file block by block and returns where the member's data starts and
 * the file name to give it. extractTarMember takes that offset, steps back one header to learn the
 * size, and copies just that many bytes. No state is kept between the calls: the data offset alone
 * links the scan to the copy.
 */
#include "dictmanager/install/TarMember.h"

#include <algorithm>
#include <limits>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>

#include "dictmanager/install/InstallLogging.h"

namespace {

// Half a tar header. Headers and member data start at multiples of 512, so each also starts a scan
// block, and that block's offset is the data's offset.
constexpr int kScanBlockSize = 256;
constexpr int64_t kCopyPieceSize = 32000;
constexpr int kSizeField = 124;
constexpr int kTimeField = 136;
constexpr int kNumberFieldLength = 12;
constexpr int kChecksumField = 148;
constexpr int kChecksumFieldLength = 8;

// Where the needle starts in the block, ignoring ASCII case; npos when absent.
size_t findNoCase(std::string_view block, std::string_view needle)
{
    const auto lower = [](char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    };
    const auto found = std::search(block.begin(), block.end(), needle.begin(), needle.end(),
        [&](char a, char b) { return lower(a) == lower(b); });
    return found == block.end() ? std::string_view::npos
                                : static_cast<size_t>(found - block.begin());
}

} // namespace

int64_t readTarOctal(std::string_view field)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    for (const char c : field) {
        if (c < '0' || c > '7')
            continue;
        // Tested before multiplying, since signed overflow is undefined. A field without digits
        // reads as 0, and the result is never negative.
        if (value > (kMax - (c - '0')) / 8)
            return kMax;
        value = value * 8 + (c - '0');
    }
    return value;
}

std::optional<TarMemberHeader> parseTarHeader(std::string_view header)
{
    if (header.size() < kTarHeaderSize)
        return std::nullopt;
    return TarMemberHeader { readTarOctal(header.substr(kSizeField, kNumberFieldLength)),
        readTarOctal(header.substr(kTimeField, kNumberFieldLength)) };
}

bool isTarHeader(std::string_view block)
{
    if (block.size() < kTarHeaderSize)
        return false;
    const std::string_view field = block.substr(kChecksumField, kChecksumFieldLength);
    // Without a digit the field would read as 0, which the signed sum can equal when bytes above
    // 0x7F cancel out the rest.
    if (field.find_first_of("01234567") == std::string_view::npos)
        return false;
    int64_t unsignedSum = 0;
    int64_t signedSum = 0;
    for (int i = 0; i < kTarHeaderSize; ++i) {
        const bool inField = i >= kChecksumField && i < kChecksumField + kChecksumFieldLength;
        const char c = inField ? ' ' : block[static_cast<size_t>(i)];
        // A byte 0xE9 adds 233 to this sum and -23 to the signed one; for a pure ASCII header both
        // are equal.
        unsignedSum += static_cast<unsigned char>(c);
        signedSum += static_cast<signed char>(c);
    }
    const int64_t stored = readTarOctal(field);
    return stored == unsignedSum || stored == signedSum;
}

std::optional<std::string> xdxfFileNameOfFolder(std::string_view folder)
{
    if (folder.empty() || folder == "." || folder == "..")
        return std::nullopt;
    for (const char c : folder) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return std::nullopt;
    }
    return std::string(folder) + ".xdxf";
}

XdxfTarMember findXdxfTarMember(QIODevice& tar)
{
    std::string name;
    for (int64_t total = 0; total <= kXdxfMemberScanLimit; total += kScanBlockSize) {
        const QByteArray read = tar.read(kScanBlockSize);
        if (read.size() < kScanBlockSize)
            return {};
        const std::string_view block(read.constData(), static_cast<size_t>(read.size()));
        if (name.empty()) {
            const size_t at = findNoCase(block, "/dict.xdxf");
            if (at == std::string_view::npos)
                continue;
            // All bytes of the block before the match count as the folder, so a nested
            // "a/b/dict.xdxf" is refused for its slash and a bare "/dict.xdxf" for its empty
            // folder.
            const std::optional<std::string> fileName = xdxfFileNameOfFolder(block.substr(0, at));
            if (!fileName) {
                qCWarning(lcDictInstall) << "Refused the XDXF member's folder name"
                                         << QByteArray(block.data(), static_cast<int>(at));
                return {};
            }
            name = *fileName;
        } else if (findNoCase(block, "<?xml") != std::string_view::npos) {
            return { total, name };
        }
    }
    return {};
}

XdxfTarMember findXdxfTarMember(const QString& tarPath)
{
    QFile tar(tarPath);
    if (!tar.open(QIODevice::ReadOnly))
        return {};
    return findXdxfTarMember(tar);
}

std::optional<TarMemberHeader> extractTarMember(
    QIODevice& tar, QIODevice& output, int64_t dataOffset)
{
    // The "not found" offset 0 is refused here. For data at 1024 the header is read from 512.
    if (dataOffset < kTarHeaderSize || !tar.seek(dataOffset - kTarHeaderSize))
        return std::nullopt;
    const QByteArray headerBytes = tar.read(kTarHeaderSize);
    const std::optional<TarMemberHeader> header
        = parseTarHeader(std::string_view(headerBytes.constData(), headerBytes.size()));
    if (!header)
        return std::nullopt;
    // A size of 70000 is copied as 32000, 32000 and 6000 bytes; a size of 0 copies nothing and
    // succeeds.
    for (int64_t left = header->size; left > 0;) {
        const QByteArray piece = tar.read(std::min(left, kCopyPieceSize));
        if (piece.isEmpty() || output.write(piece) != piece.size())
            return std::nullopt;
        left -= piece.size();
    }
    return header;
}

bool extractTarMember(const QString& tarPath, const QString& outputPath, int64_t dataOffset)
{
    QFile tar(tarPath);
    QSaveFile output(outputPath);
    if (!tar.open(QIODevice::ReadOnly) || !output.open(QIODevice::WriteOnly)) {
        qCWarning(lcDictInstall) << "Cannot open" << tarPath << "or" << outputPath;
        return false;
    }
    const std::optional<TarMemberHeader> header = extractTarMember(tar, output, dataOffset);
    if (!header) {
        qCWarning(lcDictInstall) << "The member at" << dataOffset << "of" << tarPath
                                 << "is cut short";
        output.cancelWriting();
        return false;
    }
    if (!output.commit())
        return false;
    QFile written(outputPath);
    const QDateTime time = QDateTime::fromSecsSinceEpoch(header->modificationTime);
    // Done after the commit, on the file at its final path, and opened without truncating it. A
    // failure is only logged: the content is already in place, so the result stays true.
    if (!written.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)
        || !written.setFileTime(time, QFileDevice::FileModificationTime)
        || !written.setFileTime(time, QFileDevice::FileAccessTime))
        qCWarning(lcDictInstall) << "Could not set the member's time on" << outputPath;
    return true;
}
