/*
 * Turns a chosen file into one that can be installed directly. UnpackedCopy::of tells by the name
 * whether the file is a packed stream, a zip or neither, picks the name the result takes, and has
 * made() create a temporary folder and run the matching unpacker in it. The object owns that
 * folder and deletes it with itself unless handOver passes it on; a null folder marks a file used
 * where it lies. A failure comes back as nothing, after an alert unless the job was cancelled.
 */
#include "dictmanager/install/UnpackedCopy.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "dictmanager/archive/ZipArchive.h"
#include "dictmanager/install/DictionarySniffing.h"
#include "dictmanager/install/GzipFile.h"
#include "dictmanager/install/InstallLogging.h"
#include "dictmanager/install/PackedStream.h"
#include "dictset/InstallAlerts.h"
#include "util/files/FileManagerUtils.h"

namespace {

// The name an unpacked file takes: the archive's name without its extension, unless that names
// no dictionary and the name stored inside does ("pack.zip" holding "edict-zipped").
QString unpackedName(const QString& archiveName, const std::optional<QString>& storedName)
{
    // By the names alone: nothing is beside them.
    const auto namesADictionary
        = [](const QString& name) { return archivedFileKind(name, {}) != kNoDictionary; };
    // The stored name is taken only when the archive's own name fails the test and the stored one
    // passes; when neither passes, the archive's name stays.
    return storedName && !namesADictionary(archiveName) && namesADictionary(*storedName)
        ? *storedName
        : archiveName;
}

// Why a packed file gave no copy (an outcome other than Unpacked or Cancelled).
const char* unpackingFailureReason(UnpackOutcome outcome)
{
    switch (outcome) {
    case UnpackOutcome::TooLarge:
        return QT_TRANSLATE_NOOP(
            "Yomira", "Unpacked, it would take more room than the disk can spare.");
    case UnpackOutcome::Damaged:
        return QT_TRANSLATE_NOOP("Yomira", "It is damaged or cut short: it could not be unpacked.");
    case UnpackOutcome::CannotOpenSource:
        return QT_TRANSLATE_NOOP("Yomira", "It could not be read.");
    default:
        return QT_TRANSLATE_NOOP("Yomira", "Its unpacked copy could not be written.");
    }
}

// A cancelled job is told by whoever cancelled it.
void reportUnpackingFailure(const QString& path, StreamPacking packing, UnpackOutcome outcome)
{
    if (outcome == UnpackOutcome::Cancelled)
        return;
    // A ".gz" keeps the alert it always had, unless it was too large.
    if (packing == StreamPacking::Gzip && outcome != UnpackOutcome::TooLarge)
        confirmAlert("Fail to Unzip gz file..", nullptr, nullptr);
    else
        showInstallRefusal(path, unpackingFailureReason(outcome));
}

} // namespace

UnpackedCopy::UnpackedCopy(std::unique_ptr<QTemporaryDir> folder, QString path)
    : mFolder(std::move(folder))
    , mPath(std::move(path))
{
}

// Defaulted here, where QTemporaryDir is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete the folder.
UnpackedCopy::UnpackedCopy(UnpackedCopy&&) noexcept = default;
UnpackedCopy& UnpackedCopy::operator=(UnpackedCopy&&) noexcept = default;
UnpackedCopy::~UnpackedCopy() = default;

std::optional<UnpackedCopy> UnpackedCopy::made(
    const QString& name, const std::function<bool(const QString& target)>& write)
{
    auto folder = std::make_unique<QTemporaryDir>(
        QDir(QDir::tempPath()).filePath(QStringLiteral("yomira-unpack-XXXXXX")));
    // An empty name would make the target the folder itself.
    if (!folder->isValid() || name.isEmpty()) {
        qCWarning(lcDictInstall) << "cant' create temp dir" << folder->path();
        return std::nullopt;
    }
    const QString target = QDir(folder->path()).filePath(name);
    // On failure the local folder goes out of scope and takes a half-written target with it.
    if (!write(target))
        return std::nullopt;
    return UnpackedCopy(std::move(folder), target);
}

std::optional<UnpackedCopy> UnpackedCopy::of(const QString& path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    const QString name = info.completeBaseName();
    std::optional<UnpackedCopy> copy;
    if (const std::optional<StreamPacking> packing = streamPackingOfName(path)) {
        // Only gzip stores the name of the file it packed.
        const std::optional<QString> stored
            = packing == StreamPacking::Gzip ? gzipStoredName(path) : std::nullopt;
        // Stands when the temporary folder cannot be made and the callback never runs, so the
        // report below still has a reason.
        UnpackOutcome outcome = UnpackOutcome::CannotCreateTarget;
        copy = made(unpackedName(name, stored), [&](const QString& target) {
            // The room is asked for the temporary folder that receives the file, not for the
            // archive's own folder.
            outcome = unpackStream(path, *packing, target,
                FileManagerAdditions::unpackingRoom(QFileInfo(target).path()));
            return outcome == UnpackOutcome::Unpacked;
        });
        if (!copy)
            reportUnpackingFailure(path, *packing, outcome);
    } else if (suffix == QLatin1String("zip")) {
        const std::optional<ZippedDictionary> zipped = zippedDictionary(path);
        std::optional<QString> entryName;
        if (zipped) {
            // An entry may carry folders with either slash: "jp\edict" becomes "edict". Without a
            // slash lastIndexOf gives -1 and the whole name stays.
            const QString entry = QString::fromStdString(zipped->entry).replace(u'\\', u'/');
            entryName = entry.mid(entry.lastIndexOf(u'/') + 1);
        }
        copy = made(unpackedName(name, entryName), [&](const QString& target) {
            // The entry is asked for by its name as stored; the shortened one serves only for
            // naming the target.
            return unzipEntryToFile(path.toUtf8().constData(),
                       zipped ? zipped->entry.c_str() : nullptr, target.toUtf8().constData(),
                       FileManagerAdditions::unpackingRoom(QFileInfo(target).path()))
                == 0;
        });
        if (!copy)
            confirmAlert("Fail to Unzip zip file..", nullptr, nullptr);
    } else {
        copy = UnpackedCopy(nullptr, path);
    }
    return copy;
}

QString UnpackedCopy::handOver()
{
    // The folder object is kept and only its automatic removal is switched off, so a second call
    // gives the same path again.
    if (!mFolder)
        return {};
    mFolder->setAutoRemove(false);
    return mFolder->path();
}
