#include "dictmanager/install/UnpackedCopy.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "dictmanager/archive/ZipArchive.h"
#include "dictmanager/install/DictionarySniffing.h"
#include "dictmanager/install/GzipFile.h"
#include "dictmanager/install/InstallLogging.h"
#include "dictset/InstallAlerts.h"

namespace {

// The name an unpacked file takes: the archive's name without its extension, unless that names
// no dictionary and the name stored inside does ("pack.zip" holding "edict-zipped").
QString unpackedName(const QString& archiveName, const std::optional<QString>& storedName)
{
    // By the names alone: nothing is beside them.
    const auto namesADictionary
        = [](const QString& name) { return archivedFileKind(name, {}) != kNoDictionary; };
    return storedName && !namesADictionary(archiveName) && namesADictionary(*storedName)
        ? *storedName
        : archiveName;
}

} // namespace

UnpackedCopy::UnpackedCopy(std::unique_ptr<QTemporaryDir> folder, QString path)
    : mFolder(std::move(folder))
    , mPath(std::move(path))
{
}

UnpackedCopy::UnpackedCopy(UnpackedCopy&&) noexcept = default;
UnpackedCopy& UnpackedCopy::operator=(UnpackedCopy&&) noexcept = default;
UnpackedCopy::~UnpackedCopy() = default;

std::optional<UnpackedCopy> UnpackedCopy::made(
    const QString& name, const std::function<bool(const QString& target)>& write)
{
    auto folder = std::make_unique<QTemporaryDir>(
        QDir(QDir::tempPath()).filePath(QStringLiteral("yomira-unpack-XXXXXX")));
    if (!folder->isValid() || name.isEmpty()) {
        qCWarning(lcDictInstall) << "cant' create temp dir" << folder->path();
        return std::nullopt;
    }
    const QString target = QDir(folder->path()).filePath(name);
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
    if (suffix == QLatin1String("gz")) {
        copy = made(unpackedName(name, gzipStoredName(path)), [&](const QString& target) {
            return gunzipFileTo(path.toUtf8().constData(), target.toUtf8().constData())
                == kGunzipOK;
        });
        if (!copy)
            confirmAlert("Fail to Unzip gz file..", nullptr, nullptr);
    } else if (suffix == QLatin1String("zip")) {
        const std::optional<ZippedDictionary> zipped = zippedDictionary(path);
        std::optional<QString> entryName;
        if (zipped) {
            const QString entry = QString::fromStdString(zipped->entry).replace(u'\\', u'/');
            entryName = entry.mid(entry.lastIndexOf(u'/') + 1);
        }
        copy = made(unpackedName(name, entryName), [&](const QString& target) {
            return unzipEntryToFile(path.toUtf8().constData(),
                       zipped ? zipped->entry.c_str() : nullptr, target.toUtf8().constData())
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
    if (!mFolder)
        return {};
    mFolder->setAutoRemove(false);
    return mFolder->path();
}
