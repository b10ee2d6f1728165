/*
 * Decides what dictionary a file, folder or archive holds, reading no more of it than the answer
 * needs. The name rules sit in kindByName, which asks a callback about neighbouring files, so the
 * same rules serve a folder on disk (sniffDictionaryKind) and a list of archive paths
 * (archivedFileKind). sniffDictionaryKind goes from the name to the content and stops at the first
 * answer. For a zip, zippedDictionary lists the entries and dictionaryAmong picks one of them
 * through archivedFileKind. Nothing is written, and no finding is kept between calls.
 */
#include "dictmanager/install/DictionarySniffing.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "dictmanager/archive/ZipArchive.h"
#include "dictmanager/install/GzipFile.h"
#include "dictmanager/install/PackedStream.h"
#include "dictmanager/install/TarExtraction.h"
#include "dictmanager/install/TarMember.h"
#include "japanese/EncodingConversion.h"

namespace {

QByteArray bytes(const QString& path)
{
    return path.toUtf8();
}

bool isPackedTarSuffix(const QString& suffix)
{
    return suffix == QLatin1String("bz2") || suffix == QLatin1String("xz");
}

// The name with its packing dropped ends in ".tar", or was a ".tar" itself.
bool isOneOfTars(const QString& unpackedName, const QString& suffix)
{
    return unpackedName.endsWith(QLatin1String(".tar"), Qt::CaseInsensitive)
        || suffix.compare(QLatin1String("tar"), Qt::CaseInsensitive) == 0;
}

// What the file's name tells, sniffDictionaryKind's rules by name; besideIt answers whether a
// file of a name lies in the same folder (a StarDict data file counts with its index only).
DictKindCode kindByName(
    const QString& fileName, const std::function<bool(const QString& name)>& besideIt)
{
    if (fileName.compare(QLatin1String("catalogs"), Qt::CaseInsensitive) == 0)
        return kEpwingBookKind;
    QString name = fileName;
    const QString suffix = QFileInfo(fileName).suffix();
    const Qt::CaseSensitivity noCase = Qt::CaseInsensitive;
    if (name.startsWith(QLatin1String("stardict"), noCase) && isPackedTarSuffix(suffix))
        return DictKind::StarDict;
    if (name.contains(QLatin1String("dict.dz"), noCase)
        || (name.contains(QLatin1String("stardi"), noCase) && isPackedTarSuffix(suffix)))
        return DictKind::StarDict;
    // Tested after the StarDict rules, since "stardict" contains "dict" too and would come out as
    // XDXF here.
    if (name.contains(QLatin1String("dict"), noCase) && isPackedTarSuffix(suffix))
        return DictKind::Xdxf;
    static const QStringList packed { "zip", "bz2", "gz", "tar", "xz" };
    if (packed.contains(suffix.toLower()))
        name.chop(suffix.size() + 1);
    // A packed tar by the words of the ".bz2" archives above.
    if (isOneOfTars(name, suffix)) {
        if (name.contains(QLatin1String("stardi"), noCase))
            return DictKind::StarDict;
        if (name.contains(QLatin1String("dict"), noCase))
            return DictKind::Xdxf;
    }
    // ".dsl", packed or not.
    if (QFileInfo(name).suffix().compare(QLatin1String("dsl"), noCase) == 0)
        return DictKind::Unknown;
    // From here the name itself has to tell a kind, so Unknown turns into kNoDictionary. The
    // Unknown returned for ".dsl" above is a positive answer: sniffDictionaryKind and
    // dictionaryAmong compare with kNoDictionary alone.
    const DictKindCode kind = dictKindFromFileName(bytes(name).constData());
    if (kind == 0 || kind == DictKind::Unknown)
        return kNoDictionary;
    // The index is looked up by the data file's own base name: "x.dict" asks besideIt for "x.idx".
    if (kind == DictKind::StarDict)
        return besideIt(QFileInfo(fileName).completeBaseName() + ".idx") ? kStarDictWithIndex
                                                                         : kNoDictionary;
    return kind;
}

} // namespace

std::optional<QString> catalogsPath(const QString& folder)
{
    for (const char* name : { "CATALOGS", "catalogs" }) {
        const QString path = QDir(folder).filePath(QLatin1String(name));
        if (QFileInfo(path).isFile())
            return path;
    }
    return std::nullopt;
}

bool hasCatalogsFile(const QString& path)
{
    return QFileInfo(path).isDir() && catalogsPath(path).has_value();
}

DictKindCode sniffDictionaryKind(const QString& path)
{
    // A book folder may have any name, so its catalog is looked for before the name rules run.
    if (hasCatalogsFile(path))
        return kEpwingBookKind;
    const QFileInfo info(path);
    const DictKindCode kind = kindByName(info.fileName(),
        [&](const QString& name) { return QFileInfo::exists(QDir(info.path()).filePath(name)); });
    if (kind != kNoDictionary)
        return kind;
    // What a bzip2 or xz stream holds is told once it is chosen: its first bytes come only with
    // a whole block unpacked, too slow for every file the list shows.
    const std::optional<StreamPacking> packing = streamPackingOf(path);
    if (packing == StreamPacking::Bzip2 || packing == StreamPacking::Xz || holdsTarArchive(path))
        return DictKind::Unknown;
    // A gzip stream stores the name of the file it packs.
    const std::optional<QString> stored = gzipStoredName(path);
    // The stored name has no folder to look in, so the callback denies any index: a stored
    // "x.dict" gives kNoDictionary.
    return stored ? kindByName(*stored, [](const QString&) { return false; }) : kNoDictionary;
}

DictKindCode archivedFileKind(const QString& entry, const QStringList& entries)
{
    // Without a slash lastIndexOf gives -1, so the folder is empty and the whole entry is the
    // name. "b/x.dict" gives the folder "b/" and looks for "b/x.idx" in the list.
    const qsizetype slash = entry.lastIndexOf(u'/');
    const QString folder = entry.left(slash + 1);
    return kindByName(entry.mid(slash + 1),
        [&](const QString& name) { return entries.contains(folder + name, Qt::CaseInsensitive); });
}

bool isZipName(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0;
}

std::optional<ArchivedDictionary> dictionaryAmong(const std::vector<ArchivedFile>& files)
{
    QStringList paths;
    for (const ArchivedFile& file : files)
        paths << file.path;
    std::optional<ArchivedDictionary> chosen;
    for (size_t i = 0; i < files.size(); ++i) {
        const DictKindCode kind = archivedFileKind(files[i].path, paths);
        if (kind == kEpwingBookKind)
            return ArchivedDictionary { i, kind };
        // The strict comparison keeps the earlier of two equally large files. A file without a
        // kind drops out before its size is looked at, so a large picture cannot displace a small
        // dictionary.
        if (kind != kNoDictionary && (!chosen || files[i].size > files[chosen->file].size))
            chosen = ArchivedDictionary { i, kind };
    }
    return chosen;
}

std::optional<ZippedDictionary> zippedDictionary(const QString& path)
{
    // Enough entries for any dictionary's files; the archive's directory alone is read.
    constexpr size_t kEntriesLooked = 1024;
    if (!isZipName(path))
        return std::nullopt;
    std::vector<ZipListing> stored = listEntries(bytes(path).constData(), kEntriesLooked);
    // Folders are dropped before the second list is filled, so that both have the same positions:
    // chosen->file indexes stored below.
    std::erase_if(stored, [](const ZipListing& entry) { return !entry.file; });
    std::vector<ArchivedFile> files;
    for (const ZipListing& entry : stored) {
        // Only the copy used for judging gets forward slashes; the entry returned keeps the
        // archive's spelling. The size is capped because a value above INT64_MAX would turn
        // negative and lose to smaller files.
        files.push_back({ QString::fromStdString(entry.name).replace(u'\\', u'/'),
            static_cast<qint64>(std::min<uint64_t>(entry.size, INT64_MAX)) });
    }
    const std::optional<ArchivedDictionary> chosen = dictionaryAmong(files);
    if (!chosen)
        return std::nullopt;
    return ZippedDictionary { stored[chosen->file].name, chosen->kind };
}

bool isStarDictFolder(const QString& path)
{
    if (dictKindFromFileName(bytes(QFileInfo(path).fileName()).constData()) == DictKind::StarDict)
        return true;
    const QFileInfo info(path);
    const QDir folder(info.isDir() ? info.filePath() : info.path());
    bool data = false;
    bool index = false;
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden)) {
        const QString lower = entry.toLower();
        data = data || lower.endsWith(QLatin1String(".dict.dz")) || lower.endsWith(QLatin1String(".dict"));
        // "x.idxn" does not count as an index, since it ends in neither form. The data and index
        // files need not share a base name.
        index = index || lower.endsWith(QLatin1String("idx")) || lower.endsWith(QLatin1String("idx.gz"));
    }
    return data && index;
}

const char* notDictionaryTextReason(const QString& path, CFStringEncoding encoding)
{
    constexpr qint64 kLookedAt = 4096;
    QFile file(path);
    // Null only means no objection: a missing or unreadable file gets it too, with its text
    // unjudged.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray head = file.read(kLookedAt);
    // Comes before the NUL test, since tar headers are padded with NULs and would get the vaguer
    // reason.
    if (isTarHeader(std::string_view(head.constData(), static_cast<size_t>(head.size()))))
        return QT_TRANSLATE_NOOP("Yomira", "It holds a tar archive, not dictionary text.");
    bool binary = false;
    if (isUTF16Encoding(encoding)) {
        // Plain letters have a zero byte in UTF-16 ("A" is 41 00 or 00 41), so only a whole zero
        // unit at an even offset counts. The bound on i + 1 skips an odd last byte.
        for (qsizetype i = 0; i + 1 < head.size() && !binary; i += 2)
            binary = head[i] == '\0' && head[i + 1] == '\0';
    } else {
        binary = head.contains('\0');
    }
    return binary ? QT_TRANSLATE_NOOP("Yomira", "It holds binary data, not dictionary text.")
                  : nullptr;
}

bool holdsJLPTRecordings(const QString& path)
{
    // Enough entries to tell; a large archive is not read to its end.
    constexpr size_t kEntriesLooked = 64;
    // The slash or end after the digit keeps "JLPT 10/a.mp3" out, while a bare "JLPT 4" still
    // passes.
    static const QRegularExpression levelFolder(QStringLiteral("^JLPT [1-9](/|$)"));
    if (!isZipName(path))
        return false;
    const std::vector<ZipListing> entries = listEntries(bytes(path).constData(), kEntriesLooked);
    // all_of is true for an empty list, so a zip that lists no entries has to be ruled out first.
    // Entries past the first 64 go unjudged.
    return !entries.empty()
        && std::all_of(entries.begin(), entries.end(), [](const ZipListing& entry) {
               return levelFolder.match(QString::fromStdString(entry.name)).hasMatch();
           });
}
