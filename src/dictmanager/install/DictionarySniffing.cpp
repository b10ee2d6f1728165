#include "dictmanager/install/DictionarySniffing.h"

#include <QDir>
#include <QFileInfo>

namespace {

QByteArray bytes(const QString& path)
{
    return path.toUtf8();
}

bool isPackedTarSuffix(const QString& suffix)
{
    return suffix == QLatin1String("bz2") || suffix == QLatin1String("xz");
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
    if (hasCatalogsFile(path))
        return kEpwingBookKind;
    const QFileInfo info(path);
    QString name = info.fileName();
    const QString suffix = info.suffix();
    const Qt::CaseSensitivity noCase = Qt::CaseInsensitive;
    if (name.startsWith(QLatin1String("stardict"), noCase) && isPackedTarSuffix(suffix))
        return DictKind::StarDict;
    if (name.contains(QLatin1String("dict.dz"), noCase)
        || (name.contains(QLatin1String("stardi"), noCase) && isPackedTarSuffix(suffix)))
        return DictKind::StarDict;
    if (name.contains(QLatin1String("dict"), noCase) && isPackedTarSuffix(suffix))
        return DictKind::Xdxf;
    static const QStringList packed { "zip", "bz2", "gz", "tar", "xz" };
    if (packed.contains(suffix.toLower()))
        name.chop(suffix.size() + 1);
    if (suffix.compare(QLatin1String("dsl"), noCase) == 0)
        return DictKind::Unknown;
    const DictKindCode kind = dictKindFromFileName(bytes(name).constData());
    if (kind == 0 || kind == DictKind::Unknown)
        return kNoDictionary;
    if (kind == DictKind::StarDict) {
        const QString index = QDir(info.path()).filePath(info.completeBaseName() + ".idx");
        return QFileInfo::exists(index) ? kStarDictWithIndex : kNoDictionary;
    }
    return kind;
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
        index = index || lower.endsWith(QLatin1String("idx")) || lower.endsWith(QLatin1String("idx.gz"));
    }
    return data && index;
}
