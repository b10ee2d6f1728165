/*
 * Recognises tar archives, unpacks them with the system's tar program and handles what comes out.
 * A name is tried before the content, and packed content is unpacked only as far as a tar header
 * reaches. After each run of tar the folder is swept of links and special files, so that
 * chosenArchiveEntry, called on it afterwards, finds plain files and folders. Paths go to
 * std::filesystem with error codes, so its failures come back as results.
 */
#include "dictmanager/install/TarExtraction.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "dictmanager/install/InstallLogging.h"
#include "dictmanager/install/PackedStream.h"
#include "dictmanager/install/TarMember.h"
#include "util/process/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

fs::path fsPath(const QString& path)
{
    return fs::path(path.toStdString());
}

bool beginsWithTarHeader(const QByteArray& block)
{
    return isTarHeader(std::string_view(block.constData(), static_cast<size_t>(block.size())));
}

} // namespace

bool extractTarArchive(const QString& archive, const QString& folder)
{
    const QString tar = QStandardPaths::findExecutable(QStringLiteral("tar"));
    if (tar.isEmpty()) {
        qCWarning(lcDictInstall) << "No tar program to unpack" << archive;
        return false;
    }
    // The last two flags leave the unpacked files to the running user and under its umask, even
    // for root, where tar would otherwise restore the archive's owners and modes.
    const QStringList arguments { QStringLiteral("-x"), QStringLiteral("-f"),
        QFileInfo(archive).absoluteFilePath(), QStringLiteral("-C"), folder,
        QStringLiteral("--no-same-owner"), QStringLiteral("--no-same-permissions") };
    qCInfo(lcDictInstall) << tar << arguments;
    // Cancelling the job that unpacks stops the tool.
    const ChildOutcome outcome = runChild({ .program = tar, .arguments = arguments });
    const bool unpacked = outcome.succeeded();
    if (!unpacked)
        qCWarning(lcDictInstall) << "tar failed on" << archive << outcome.exitCode
                                 << outcome.err.trimmed();
    // Runs after a failure too, since a tar that stopped midway can leave entries behind.
    dropSpecialEntries(folder);
    return unpacked;
}

// symlink_status looks at a link itself, so links go even when they point to a regular file, and
// only the link is removed, not what it points to. Paths are gathered first because removing
// entries during the walk could disturb the iterator.
void dropSpecialEntries(const QString& folder)
{
    std::error_code error;
    std::vector<fs::path> dropped;
    for (auto it = fs::recursive_directory_iterator(fsPath(folder), error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::file_status status = it->symlink_status(error);
        if (error)
            break;
        if (!fs::is_regular_file(status) && !fs::is_directory(status))
            dropped.push_back(it->path());
    }
    for (const fs::path& path : dropped) {
        qCWarning(lcDictInstall) << "Dropped" << path.c_str() << "(neither file nor folder)";
        fs::remove(path, error);
    }
}

// The first real folder by name wins, else the last entry by name: "a.txt", "dict/" and "z.txt"
// give "dict", while "a.idx" and "b.ifo" give "b.ifo". An empty folder gives an empty string.
QString chosenArchiveEntry(const QString& folder)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            return entry.filePath();
    }
    return entries.isEmpty() ? QString() : entries.last().filePath();
}

bool isTarArchiveName(const QString& path)
{
    // With ".gz" taken off first, "x.tar.gz" matches as "x.tar". A name such as "x.tgz" matches
    // nothing here and is left to the content check.
    const QString unpacked
        = path.endsWith(QLatin1String(".gz"), Qt::CaseInsensitive) ? path.chopped(3) : path;
    for (const char* suffix : { ".tar", ".tar.bz2", ".tar.xz" }) {
        if (unpacked.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool holdsTarArchive(const QString& path)
{
    if (const std::optional<StreamPacking> packing = streamPackingOf(path))
        return beginsWithTarHeader(unpackedHead(path, *packing, kTarHeaderSize));
    // Never a pipe or a device, which an open could wait on.
    QFile file(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly)
        && beginsWithTarHeader(file.read(kTarHeaderSize));
}

bool isTarArchive(const QString& path)
{
    return isTarArchiveName(path) || holdsTarArchive(path);
}

// Refuses a target that exists, even as a dangling link, and so never merges into or overwrites
// one. That is also why a failed copy may remove the whole target: all of it came from this call.
bool copyFileOrFolder(const QString& source, const QString& target)
{
    std::error_code error;
    const fs::path from = fsPath(source);
    const fs::path to = fsPath(target);
    if (fs::exists(fs::symlink_status(to, error)))
        return false;
    if (fs::is_directory(fs::symlink_status(from, error))) {
        // Links inside the folder are left out of the copy.
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::skip_symlinks, error);
    } else {
        fs::copy_file(from, to, error);
    }
    if (error) {
        qCWarning(lcDictInstall) << "Copying" << source << "to" << target << "failed:"
                                 << error.message().c_str();
        std::error_code ignored;
        fs::remove_all(to, ignored);
        return false;
    }
    return true;
}
