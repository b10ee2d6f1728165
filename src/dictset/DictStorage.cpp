/*
 * Tells a dictionary's storage from its class or kind code, and takes dictionary files out of the
 * Dicts folder. A removal hands StarDict names to their own routine; any other path must pass the
 * folder test, then its main file is moved or deleted, and the index files beside it follow, found
 * from the original path.
 */
#include "dictset/DictStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringList>

#include "engine/dict/TextDict.h"
#include "engine/index/GramIndex.h"
#include "engine/index/SectionKeysFile.h"
#include "formats/cdic/CDictionary.h"
#include "formats/stardict/StarDict.h"
#include "formats/stardict/StarDictFiles.h"
#include "formats/udict/UDict.h"
#include "util/files/DataFolder.h"

Q_LOGGING_CATEGORY(lcDictStorage, "yomira.dictstorage")

namespace {

// The path lies in the Dicts folder, its folder's links resolved.
bool liesInDictsFolder(const QString& path)
{
    if (gDictsFolder.empty())
        return false;
    const QString dicts = QFileInfo(QString::fromStdString(gDictsFolder)).canonicalFilePath();
    // Only the folder is resolved, not the file itself, so a link lying in Dicts counts as inside
    // wherever it points. A folder that does not exist gives an empty path and the answer false.
    const QString folder = QFileInfo(QFileInfo(path).path()).canonicalFilePath();
    // The added slash keeps a sibling such as /home/u/Dicts2 from passing as part of
    // /home/u/Dicts.
    return !dicts.isEmpty() && !folder.isEmpty()
        && (folder == dicts || folder.startsWith(dicts + u'/'));
}

bool isThere(const QString& path)
{
    // exists() follows links and is false for a dangling one, hence the second test.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Removes what is at the target (a link as itself), then renames the file there.
bool replacingRename(const QString& from, const QString& to)
{
    // QFile::rename does not overwrite, so an existing target has to go first.
    if (isThere(to))
        QFile::remove(to);
    return QFile::rename(from, to);
}

// The files made beside the dictionary: its indexes, each with the files made from it.
QStringList madeFilesOf(const QString& path)
{
    QStringList files;
    for (const char* suffix : { ".idxn", ".idxl", ".idx" }) {
        const std::string index = QFile::encodeName(path + QLatin1String(suffix)).toStdString();
        for (const std::string& made : { index, gramIndexPath(index), sectionKeysPath(index) }) {
            const QString file = QFile::decodeName(made.c_str());
            if (isThere(file))
                files << file;
        }
    }
    return files;
}

} // namespace

DictStorage dictStorage(const CZDict& dict)
{
    if (dynamic_cast<const TDict*>(&dict))
        return DictStorage::TextLines;
    if (const auto* universal = dynamic_cast<const UDict*>(&dict)) {
        // Both the catalog's length and its entry count must be above zero; otherwise the
        // dictionary counts as plain Universal.
        return universal->CatalogLength() > 0 && universal->Catalog().Count() > 0
            ? DictStorage::UniversalWithCatalog
            : DictStorage::Universal;
    }
    if (dict.GetKindCode() == DictKind::Epwing)
        return DictStorage::Epwing;
    if (dict.GetKindCode() == DictKind::Mdic)
        return DictStorage::Mdic;
    if (dynamic_cast<const CDictionary*>(&dict))
        return DictStorage::Dictd;
    if (dynamic_cast<const StarDict*>(&dict))
        return DictStorage::StarDict;
    return DictStorage::Other;
}

bool removeDictFiles(const QString& path, bool moveToUnused)
{
    const QByteArray local = QFile::encodeName(path);
    if (dictKindFromFileName(local.constData()) == DictKind::StarDict)
        return removeStarDictFiles(local.toStdString(), moveToUnused);
    if (!liesInDictsFolder(path)) {
        qCWarning(lcDictStorage) << "Refused to remove" << path << "outside the Dicts folder";
        return false;
    }
    if (moveToUnused) {
        const QString unused = QString::fromStdString(gDictsFolder) + kUnusedDictsFolderName;
        // mkdir also returns false when the folder is already there, so its result is ignored and
        // isDir decides.
        QDir().mkdir(unused);
        if (!QFileInfo(unused).isDir())
            return false;
        const QString target = unused + u'/' + QFileInfo(path).fileName();
        const bool moved = replacingRename(path, target);
        // The indexes follow only a successful move, so a failed one leaves the dictionary
        // complete. Cutting off the old path keeps the suffix: /D/edict.idxn becomes ".idxn" after
        // the target's name.
        if (moved) {
            for (const QString& made : madeFilesOf(path))
                replacingRename(made, target + made.mid(path.size()));
        }
        return moved;
    }
    if (!isThere(path))
        return false;
    // The answer concerns the dictionary's own file alone, not the indexes deleted after it.
    const bool removed = QFile::remove(path);
    for (const QString& made : madeFilesOf(path))
        QFile::remove(made);
    return removed;
}
