#include "util/files/FileManagerUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QStorageInfo>

#include "util/text/StringUtils.h"

namespace fs = std::filesystem;

namespace {

Q_LOGGING_CATEGORY(lcFiles, "yomira.util.files")

constexpr int kUniqueNameLimit = 999;
// The packings dictionaries come in: a numbered name keeps them whole with the suffix they
// wrap, which tells what is packed ("a.tar.gz" -> "a-1.tar.gz", "a.xdxf.gz" -> "a-1.xdxf.gz").
constexpr const char* kPackings[] = { "gz", "bz2", "xz", "dz", "zip" };
constexpr qsizetype kLongestWrappedSuffix = 5;

// A file extension: a letter, then letters or digits ("tar", "xdxf", "utf8"), unlike the last
// number of a version ("2" in "x-2.4.2.gz").
bool isWrappedSuffix(QStringView text)
{
    return !text.isEmpty() && text.size() <= kLongestWrappedSuffix && text.front().isLetter()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The packing with the suffix it wraps that the file name ends with ("tar.gz" of "a.tar.gz", as
// it is spelt there); empty for none, or for a name that is nothing but the two.
QString compoundSuffixOf(const QString& path)
{
    const QString name = Utils::lastPathComponent(path);
    const qsizetype packing = name.lastIndexOf(u'.');
    if (packing <= 0)
        return {};
    const QStringView packingSuffix = QStringView(name).mid(packing + 1);
    const bool packed
        = std::any_of(std::begin(kPackings), std::end(kPackings), [&](const char* known) {
              return packingSuffix.compare(QLatin1String(known), Qt::CaseInsensitive) == 0;
          });
    const qsizetype wrapped = packed ? name.lastIndexOf(u'.', packing - 1) : -1;
    if (wrapped <= 0 || !isWrappedSuffix(QStringView(name).mid(wrapped + 1, packing - wrapped - 1)))
        return {};
    return name.mid(wrapped + 1);
}

fs::path toPath(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

QString fromPath(const fs::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

// Something is at the path, a dangling link included.
bool existsAtPath(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

bool isRealDirectory(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

// The entries of one folder in name order; none when it cannot be read.
std::vector<fs::directory_entry> sortedEntries(const fs::path& folder)
{
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(*it);
    std::sort(entries.begin(), entries.end(),
        [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    return entries;
}

// Visits every entry below the folder, parents before their contents, with its path relative
// to the walk's root. Links are visited but not followed. visit answers false to stop.
using Visitor = std::function<bool(const fs::directory_entry&, const fs::path& relative)>;

bool walkTree(const fs::path& folder, const fs::path& relative, const Visitor& visit)
{
    for (const fs::directory_entry& entry : sortedEntries(folder)) {
        const fs::path entryRelative = relative / entry.path().filename();
        if (!visit(entry, entryRelative))
            return false;
        if (isRealDirectory(entry.path()) && !walkTree(entry.path(), entryRelative, visit))
            return false;
    }
    return true;
}

// Removes the entry and, for a real folder, its contents first; whether the entry went.
bool removeTree(const fs::path& path)
{
    if (isRealDirectory(path)) {
        for (const fs::directory_entry& entry : sortedEntries(path))
            removeTree(entry.path());
    }
    std::error_code error;
    return fs::remove(path, error);
}

bool extensionIs(const QString& extension, const QVariant& type)
{
    return type.typeId() == QMetaType::QString
        && extension.compare(type.toString(), Qt::CaseInsensitive) == 0;
}

bool pathExists(const char* path)
{
    struct stat info;
    return ::stat(path, &info) == 0;
}

// Creates an empty file where nothing is; another creator winning the race is fine.
bool createEmptyFile(const char* path)
{
    const int descriptor = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor >= 0)
        return ::close(descriptor) == 0;
    return errno == EEXIST && pathExists(path);
}

bool createFolder(const char* path)
{
    return ::mkdir(path, 0755) == 0 || (errno == EEXIST && pathExists(path));
}

} // namespace

namespace FileManagerAdditions {

int countOfFilesInDirectory(const QString& path)
{
    const fs::path folder = toPath(path);
    std::error_code error;
    if (path.isEmpty() || !fs::is_directory(fs::status(folder, error)))
        return 0;
    int count = 0;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename() != ".DS_Store")
            ++count;
    }
    return count;
}

bool isInvisible(const QString& path)
{
    const QString name = Utils::lastPathComponent(path);
    return name.startsWith(u'.') && !name.startsWith(u".arc");
}

bool setInvisible(bool, const QString&)
{
    return false;
}

int64_t unpackingRoom(const QString& folder)
{
    constexpr int64_t kLargestUnpacked = int64_t(16) << 30;
    const int64_t available = QStorageInfo(folder).bytesAvailable();
    return available < 0 ? kLargestUnpacked : std::min(available / 2, kLargestUnpacked);
}

int64_t pathSize(const QString& path)
{
    const fs::path root = toPath(path);
    std::error_code error;
    if (path.isEmpty() || !fs::is_directory(fs::status(root, error)))
        return 0;
    int64_t total = 0;
    walkTree(root, {}, [&total](const fs::directory_entry& entry, const fs::path&) {
        std::error_code entryError;
        if (fs::is_regular_file(entry.symlink_status(entryError))) {
            const auto size = entry.file_size(entryError);
            if (!entryError)
                total += static_cast<int64_t>(size);
        }
        return true;
    });
    return total;
}

std::optional<QString> makeUniqueFilePath(const QString& path)
{
    if (!existsAtPath(toPath(path)))
        return path;
    const QString compound = compoundSuffixOf(path);
    const QString extension = compound.isEmpty() ? Utils::pathExtension(path) : compound;
    const QString stem = !compound.isEmpty() ? path.chopped(compound.size() + 1)
        : extension.isEmpty()                ? path
                                             : Utils::stringByDeletingPathExtension(path);
    for (int number = 1; number < kUniqueNameLimit; ++number) {
        const QString candidate = extension.isEmpty()
            ? QStringLiteral("%1-%2").arg(stem).arg(number)
            : QStringLiteral("%1-%2.%3").arg(stem).arg(number).arg(extension);
        if (!existsAtPath(toPath(candidate)))
            return candidate;
    }
    return std::nullopt;
}

bool removeDirectoryAtPath(const QString& path)
{
    qCInfo(lcFiles, "removeDirectoryAtPath %s", qUtf8Printable(path));
    if (path.isEmpty())
        return false;
    return removeTree(toPath(path));
}

void recursivelyCreateDirectory(
    const QString& path, std::optional<QFileDevice::Permissions> permissions)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return;
    const QDir current;
    const auto create = [&](const QString& folder) {
        if (permissions)
            current.mkdir(folder, *permissions);
        else
            current.mkdir(folder);
    };
    for (qsizetype slash = path.indexOf(u'/'); slash >= 0; slash = path.indexOf(u'/', slash + 1)) {
        const QString prefix = path.left(slash + 1);
        if (!existsAtPath(toPath(prefix)))
            create(prefix);
    }
    create(path); // fails harmlessly when the path ended with '/'
}

bool trashFileAtPath(const QString& path)
{
    if (path.isEmpty() || !existsAtPath(toPath(path)))
        return true;
    // Qt 6.4 cannot make the home trash when its parent folder is missing, and then moves
    // the file into "files" under the current folder and reports success.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QString pathInTrash;
    if (!QFile::moveToTrash(path, &pathInTrash))
        return false;
    if (QFileInfo(pathInTrash).isAbsolute())
        return true;
    qCWarning(lcFiles, "no trash folder for %s", qUtf8Printable(path));
    // Put the file back and take away what the move left behind (folders only when empty).
    const QFileInfo stray(pathInTrash);
    QDir files = stray.dir();
    QFile::rename(stray.filePath(), path);
    QFile::remove(files.filePath(QStringLiteral("../info/%1.trashinfo").arg(stray.fileName())));
    files.rmdir(QStringLiteral("../info"));
    files.rmdir(files.absolutePath());
    return false;
}

} // namespace FileManagerAdditions

namespace CarbonUtilities {

QUrl URLByDeletingLastPathComponent(const QUrl& url)
{
    return url.adjusted(QUrl::StripTrailingSlash).adjusted(QUrl::RemoveFilename);
}

} // namespace CarbonUtilities

namespace CatalogReader {

bool validFile(const QString& path, const QVariant& types)
{
    if (!types.isValid())
        return true;
    const QString extension = Utils::pathExtension(path);
    if (types.typeId() == QMetaType::QString)
        return extensionIs(extension, types);
    if (types.typeId() == QMetaType::QStringList || types.typeId() == QMetaType::QVariantList) {
        const QVariantList list = types.toList();
        return std::any_of(list.begin(), list.end(),
            [&](const QVariant& type) { return extensionIs(extension, type); });
    }
    return false;
}

std::optional<QStringList> catalogAtPath(const QString& path, const QVariant& types, int maxCount)
{
    const fs::path root = toPath(path);
    std::error_code error;
    if (path.isEmpty() || !fs::is_directory(fs::status(root, error)))
        return std::nullopt;
    QStringList found;
    walkTree(root, {}, [&](const fs::directory_entry& entry, const fs::path& relative) {
        const QString name = fromPath(entry.path().filename());
        if (!name.startsWith(u'.') && validFile(name, types))
            found.append(Utils::stringByAppendingPathComponent(path, fromPath(relative)));
        return maxCount < 1 || found.size() < maxCount;
    });
    return found;
}

} // namespace CatalogReader

QString resourcesPath()
{
    const QString overridden = qEnvironmentVariable("YOMIRA_RESOURCES");
    if (!overridden.isEmpty())
        return overridden.endsWith(u'/') ? overridden : overridden + u'/';
    // Without an application object, the running program's own path.
    const QString folder = QCoreApplication::instance()
        ? QCoreApplication::applicationDirPath()
        : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
    if (folder.isEmpty())
        return {};
    QDir dir(folder);
    do {
        const QString candidate = dir.filePath(QStringLiteral("share/yomira"));
        if (QFileInfo(candidate).isDir())
            return candidate + u'/';
    } while (dir.cdUp());
    return {};
}

bool directoryExistsAtPath(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool createPathWithFile(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    const qsizetype size = bytes.size();
    // Each prefix that ends a component, from the root; the whole path is the file.
    for (qsizetype end = 1; end <= size; ++end) {
        if ((end < size && bytes[end] != '/') || bytes[end - 1] == '/')
            continue;
        const QByteArray prefix = bytes.left(end);
        if (pathExists(prefix.constData()))
            continue;
        const bool isFile = end == size;
        if (isFile ? createEmptyFile(prefix.constData()) : createFolder(prefix.constData()))
            continue;
        qCWarning(lcFiles,
            isFile ? "Could not create file at %s" : "Could not create directory at %s",
            prefix.constData());
        return false;
    }
    return size > 0;
}

std::optional<QString> readUtf8File(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() != bytes)
        return std::nullopt;
    return text;
}
