#include "dictmanager/install/ArchiveInstall.h"

#include <optional>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include "dictmanager/archive/ZipArchive.h"
#include "dictmanager/install/DictionaryFileInstall.h"
#include "dictmanager/install/DictionarySniffing.h"
#include "dictmanager/install/InstallLogging.h"
#include "dictmanager/install/TarExtraction.h"
#include "dictmanager/install/TarMember.h"
#include "dictset/DictCenter.h"
#include "dictset/InstallAlerts.h"
#include "formats/stardict/StarDictFiles.h"
#include "util/files/DataFolder.h"
#include "util/files/FileManagerUtils.h"
#include "util/process/UiBridge.h"

namespace {

QString starDictFolder()
{
    return QString::fromStdString(gStarDictFolder);
}

QByteArray bytes(const QString& text)
{
    return text.toUtf8();
}

bool userAgreesToReplace(const QString& path)
{
    return confirmReplaceDictionary(bytes(path).constData()) == kAlertFirstButton;
}

void removeFileOrFolder(const QString& path)
{
    const QFileInfo info(path);
    const bool removed = info.isDir() && !info.isSymLink()
        ? FileManagerAdditions::removeDirectoryAtPath(path)
        : QFile::remove(path);
    if (!removed && !FileManagerAdditions::trashFileAtPath(path))
        qCWarning(lcDictInstall) << "can't remove" << path;
}

// An unpacking folder inside the folder, hidden from the dictionary scan.
std::unique_ptr<QTemporaryDir> unpackingFolderIn(const QString& folder)
{
    auto unpacking = std::make_unique<QTemporaryDir>(QDir(folder).filePath(".unpack-XXXXXX"));
    if (!unpacking->isValid()) {
        qCWarning(lcDictInstall) << "cant' create temp dir" << unpacking->path();
        return nullptr;
    }
    return unpacking;
}

// Every entry of the zip below the folder; one that would leave it fails the whole.
bool unzipArchive(const QString& archive, const QString& folder)
{
    return unzipAllWithProgress(
               bytes(archive).constData(), bytes(folder).constData(), true, nullptr, nullptr)
        == 0;
}

// The folder of an unpacked file as a folder of its own: for a file at the top of the unpacking
// folder, everything there moves into a new folder of the name first. Empty when that fails.
QString ownFolderOf(const QString& file, const QString& unpacked, const QString& name)
{
    const QString folder = QFileInfo(file).path();
    if (QFileInfo(folder) != QFileInfo(unpacked))
        return folder;
    QDir top(unpacked);
    if (name.isEmpty() || !top.mkdir(name))
        return {};
    for (const QString& entry :
        top.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry != name && !top.rename(entry, name + QLatin1Char('/') + entry))
            return {};
    }
    return top.filePath(name);
}

QString starDictNameOf(const QString& dataFile)
{
    return QString::fromStdString(starDictBaseName(dataFile.toStdString()));
}

// The unpacked StarDict dictionary as one folder: loose files move into a folder of their base
// name inside the unpacking folder.
QString starDictEntryOf(const QString& unpacked)
{
    const QString entry = chosenArchiveEntry(unpacked);
    if (entry.isEmpty() || QFileInfo(entry).isDir())
        return entry;
    const std::optional<std::string> data = findStarDictDataFile(unpacked.toStdString());
    if (!data)
        return {};
    const QString dataFile = QString::fromStdString(*data);
    return ownFolderOf(dataFile, unpacked, starDictNameOf(dataFile));
}

// The unpacked files, as paths relative to the folder, with their sizes; links are not
// followed.
std::vector<ArchivedFile> filesBelow(const QString& folder)
{
    std::vector<ArchivedFile> files;
    const QDir top(folder);
    QDirIterator walk(
        folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        walk.next();
        files.push_back({ top.relativeFilePath(walk.filePath()), walk.fileInfo().size() });
    }
    return files;
}

// The largest file directly inside the entry (the entry itself when it is a file); the first of
// equal sizes by name.
QString largestFileOf(const QString& entry)
{
    const QFileInfo info(entry);
    if (info.isFile())
        return entry;
    QString largest;
    qint64 size = -1;
    for (const QFileInfo& file : QDir(entry).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (!file.isSymLink() && file.size() > size) {
            size = file.size();
            largest = file.filePath();
        }
    }
    return largest;
}

// The name a file from an archive is installed under: an XDXF dictionary's "dict.xdxf" takes its
// folder's name.
QString installedNameOf(const QString& file)
{
    const QFileInfo info(file);
    if (info.fileName().compare(QLatin1String("dict.xdxf"), Qt::CaseInsensitive) != 0)
        return info.fileName();
    const std::optional<std::string> name
        = xdxfFileNameOfFolder(info.dir().dirName().toStdString());
    return name ? QString::fromStdString(*name) : info.fileName();
}

// installStarDictFiles, without asking again about a target the user agreed to replace.
bool copyStarDictFiles(DictCenter& center, const QString& path, const QString& agreedTarget)
{
    const std::optional<std::string> data = findStarDictDataFile(path.toStdString());
    const std::optional<std::vector<std::string>> files
        = data ? starDictFilesAtPath(*data) : std::nullopt;
    if (!files || files->empty()) {
        showInstallRefusal(path,
            QT_TRANSLATE_NOOP("Yomira", "No StarDict dictionary (data and index files) is there."));
        return false;
    }
    QDir().mkpath(starDictFolder());
    const QString first = QString::fromStdString(files->front());
    const QString name = files->size() == 1
        ? QFileInfo(first).fileName()
        : QString::fromStdString(starDictBaseName(files->front()));
    const QString target = QDir(starDictFolder()).filePath(name);
    if (QFileInfo::exists(target) && target != agreedTarget && !userAgreesToReplace(target))
        return false;

    // Copied apart first, so that a failed copy leaves the installed dictionary alone.
    const std::unique_ptr<QTemporaryDir> staging = unpackingFolderIn(starDictFolder());
    if (!staging)
        return false;
    const QString staged = QDir(staging->path()).filePath(name);
    const QString dataPath = QString::fromStdString(*data);
    if (files->size() == 1) {
        if (!copyFileOrFolder(first, staged)) {
            confirmAlert(bytes(QStringLiteral("Fail to copy %1 to   %2").arg(dataPath, target))
                             .constData(),
                nullptr, nullptr);
            return false;
        }
    } else {
        if (!QDir().mkpath(staged)) {
            confirmAlert(
                bytes(QStringLiteral("Fail to create directory at path %1").arg(target)).constData(),
                nullptr, nullptr);
            return false;
        }
        for (const std::string& file : *files) {
            const QString source = QString::fromStdString(file);
            if (!copyFileOrFolder(source, QDir(staged).filePath(QFileInfo(source).fileName()))) {
                qCWarning(lcDictInstall) << "Fails to copy" << dataPath << "to" << target;
                return false;
            }
        }
    }
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        removeFileOrFolder(target);
    if (!QDir().rename(staged, target)) {
        qCWarning(lcDictInstall) << "Fails to copy" << dataPath << "to" << target;
        return false;
    }
    return center.installStartDict(target);
}

} // namespace

bool installStarDictFiles(DictCenter& center, const QString& path)
{
    return copyStarDictFiles(center, path, {});
}

bool installStarDictArchive(DictCenter& center, const QString& archive)
{
    if (!isTarArchive(archive))
        return false;
    QDir().mkpath(starDictFolder());
    const QString fileName = QFileInfo(archive).fileName();
    const QString name = fileName.left(fileName.lastIndexOf(QLatin1String(".tar"), -1,
        Qt::CaseInsensitive));
    const QString installed = QDir(starDictFolder()).filePath(name);
    const bool replacing = !name.isEmpty() && QFileInfo::exists(installed);
    if (replacing && !userAgreesToReplace(installed))
        return false;

    const std::unique_ptr<QTemporaryDir> unpacking = unpackingFolderIn(starDictFolder());
    if (!unpacking || !extractTarArchive(archive, unpacking->path()))
        return false;
    const QString entry = starDictEntryOf(unpacking->path());
    return !entry.isEmpty() && copyStarDictFiles(center, entry, replacing ? installed : QString());
}

QString archiveTempFolder(const QString& archive)
{
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("yomira_bz2-") + QFileInfo(archive).fileName().section('.', 0, 0));
}

bool installDictionaryArchive(DictCenter& center, const QString& archive)
{
    const bool zip = isZipName(archive);
    if (!zip && !isTarArchive(archive))
        return false;
    QTemporaryDir unpacking(archiveTempFolder(archive) + QStringLiteral("-XXXXXX"));
    if (!unpacking.isValid()) {
        qCWarning(lcDictInstall) << "cant' create temp dir" << unpacking.path();
        return false;
    }
    const bool unpacked = zip ? unzipArchive(archive, unpacking.path())
                              : extractTarArchive(archive, unpacking.path());
    // Nothing but files and folders, whichever tool unpacked.
    dropSpecialEntries(unpacking.path());
    if (!unpacked) {
        showInstallRefusal(
            archive, QT_TRANSLATE_NOOP("Yomira", "The archive could not be unpacked."));
        return false;
    }
    const QString entry = chosenArchiveEntry(unpacking.path());
    if (entry.isEmpty()) {
        qCWarning(lcDictInstall) << "cant' find folder inside" << unpacking.path();
        showInstallRefusal(archive, QT_TRANSLATE_NOOP("Yomira", "The archive is empty."));
        return false;
    }
    // The file whose name tells the dictionary; a tar whose names tell nothing gives its first
    // folder's largest file.
    const std::vector<ArchivedFile> files = filesBelow(unpacking.path());
    const std::optional<ArchivedDictionary> named = dictionaryAmong(files);
    const QString file
        = named ? QDir(unpacking.path()).filePath(files[named->file].path) : largestFileOf(entry);
    if (file.isEmpty()) {
        showInstallRefusal(archive, QT_TRANSLATE_NOOP("Yomira", "The archive holds no file."));
        return false;
    }
    if (named && named->kind == kEpwingBookKind) {
        const QString book = ownFolderOf(
            file, unpacking.path(), QFileInfo(archive).fileName().section(u'.', 0, 0));
        return !book.isEmpty() && installEpwingBook(center, book);
    }
    if (isStarDictFolder(QFileInfo(file).path())) {
        const QString folder = ownFolderOf(file, unpacking.path(), starDictNameOf(file));
        return !folder.isEmpty() && installStarDictFiles(center, folder);
    }
    const QString installedName = installedNameOf(file);
    const QString existing
        = QDir(QString::fromStdString(extraDictsFolder())).filePath(installedName);
    if (QFileInfo::exists(existing) && !userAgreesToReplace(existing))
        return false;
    // The service removes the folder once done with the file (after its conversion thread, if any).
    unpacking.setAutoRemove(false);
    return center.installDict(file, installedName, nullptr, unpacking.path());
}
