/*
 * Unpacks gzip files through unpackStream and reads the name their header stores. gunzipFile works
 * out source and target from one path and hands both to gunzipFileTo, which turns the outcome into
 * a result code; the source is deleted only after that code reports success. gzipStoredName stands
 * apart from them: it reads only header fields and unpacks nothing.
 */
#include "dictmanager/install/GzipFile.h"

#include <string>

#include <QFile>
#include <QFileInfo>

#include "dictmanager/install/PackedStream.h"
#include "util/files/FileManagerUtils.h"

namespace {

// The length check keeps a bare ".gz" from counting as packed, which would leave an empty target
// name.
bool endsWithGz(const std::string& path)
{
    return path.size() >= 4 && path.compare(path.size() - 3, 3, ".gz") == 0;
}

// The header's fields as RFC 1952 lays them out.
constexpr int kGzipFixedHeader = 10;
constexpr char kGzipExtraFlag = 0x04;
constexpr char kGzipNameFlag = 0x08;
// A stored name longer than a file name may be is none.
constexpr qint64 kStoredNameLimit = 255;

} // namespace

int gunzipFile(const char* path, bool deleteSource)
{
    if (!path)
        return kGunzipCannotOpenSource;
    const std::string given(path);
    const bool packed = endsWithGz(given);
    const std::string source = packed ? given : given + ".gz";
    const std::string target = packed ? given.substr(0, given.size() - 3) : given;
    const int result = gunzipFileTo(source.c_str(), target.c_str());
    if (result == kGunzipOK && deleteSource)
        QFile::remove(QString::fromStdString(source));
    return result;
}

int gunzipFileTo(const char* source, const char* target)
{
    const QString targetPath = QString::fromUtf8(target);
    switch (unpackStream(QString::fromUtf8(source), StreamPacking::Gzip, targetPath,
        FileManagerAdditions::unpackingRoom(QFileInfo(targetPath).path()))) {
    case UnpackOutcome::Unpacked:
        return kGunzipOK;
    case UnpackOutcome::CannotOpenSource:
        return kGunzipCannotOpenSource;
    case UnpackOutcome::CannotCreateTarget:
        return kGunzipCannotCreateTarget;
    // A damaged stream, a failed write, too large a result and a cancelled job all end here.
    default:
        return kGunzipFailed;
    }
}

std::optional<QString> gzipStoredName(const QString& path)
{
    QFile file(path);
    // Never a pipe or a device, which a read could wait on.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray fixed = file.read(kGzipFixedHeader);
    if (fixed.size() != kGzipFixedHeader || !fixed.startsWith("\x1F\x8B\x08")
        || !(fixed[3] & kGzipNameFlag))
        return std::nullopt;
    if (fixed[3] & kGzipExtraFlag) {
        const QByteArray length = file.read(2);
        if (length.size() != 2)
            return std::nullopt;
        // The extra field lies before the name and is skipped by its little-endian length: bytes
        // 0x02 0x01 give 2 + 256 = 258.
        const int extra = static_cast<uchar>(length[0]) | static_cast<uchar>(length[1]) << 8;
        if (!file.seek(file.pos() + extra))
            return std::nullopt;
    }
    // The one byte more is for the terminator: a 255-byte name still passes, a longer one shows no
    // NUL and gives nothing.
    const QByteArray field = file.read(kStoredNameLimit + 1);
    const qsizetype end = field.indexOf('\0');
    if (end <= 0)
        return std::nullopt;
    const QString stored = QFile::decodeName(field.left(end));
    // Cuts after the later of the two separators; with neither, -1 + 1 keeps the whole name.
    const QString name
        = stored.mid(std::max(stored.lastIndexOf(u'/'), stored.lastIndexOf(u'\\')) + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return std::nullopt;
    return name;
}
