#include "dictmanager/install/DictionaryExport.h"

#include <system_error>

#include <QDir>
#include <QTemporaryFile>

#include "dictmanager/archive/ZipArchive.h"
#include "engine/dict/ZDict.h"
#include "engine/names/DictKinds.h"
#include "util/files/ReplacementFile.h"

namespace {

struct Filter {
    const char* title;
    const char* archive;
};

constexpr Filter kFilters[kExportFilterCount] = {
    { "All", "dicts-all.zip" },
    { "Jp-Ru", "dicts-jr.zip" },
    { "Jn-En", "dicts-je.zip" },
    { "Ru-En", "dicts-re.zip" },
    { "Ru-Ru", "dicts-rr.zip" },
    { "En-En", "dicts-ee.zip" },
    { "Ru_EU", "dicts-eu.zip" },
};

// The language number the "Ru_EU" filter leaves out besides English and Japanese.
constexpr int16_t kExcludedFromEuropean = 110;

QByteArray bytes(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace

QString exportFilterTitle(int filter)
{
    return filter >= 0 && filter < kExportFilterCount ? QString::fromLatin1(kFilters[filter].title)
                                                      : QString();
}

QString exportArchiveName(int filter)
{
    return QString::fromLatin1(kFilters[filter >= 1 && filter < kExportFilterCount ? filter : 0].archive);
}

bool isListedForExport(int filter, const CZDict& dict)
{
    // Either of the two kind codes a dictionary carries.
    for (const DictKindCode kind : { dict.GetKindCode(), dict.GetKind() }) {
        if (kind == DictKind::Edict || kind == DictKind::Epwing || kind == DictKind::Kanj)
            return false;
    }
    const auto has = [&dict](int16_t language) { return dict.HasLanguage(language); };
    const auto both = [&dict](int16_t language) {
        return dict.GetSourceLanguage() == language && dict.GetTargetLanguage() == language;
    };
    using namespace DictLanguage;
    switch (filter) {
    case 1:
        return has(Russian) && has(Japanese);
    case 2:
        return has(Japanese) && has(English);
    case 3:
        return has(Russian) && has(English);
    case 4:
        return both(Russian);
    case 5:
        return both(English);
    case 6:
        return has(Russian) && !has(English) && !has(Japanese) && !has(kExcludedFromEuropean);
    default:
        return true;
    }
}

QString exportSizeText(int64_t bytes)
{
    const auto sum = static_cast<float>(bytes);
    if (bytes <= 1'000'000'000)
        return QString::asprintf("Size = %.1f MB", double(sum / 1024 / 1024));
    return QString::asprintf("Size = %.2f GB", double(sum / 1024 / 1024 / 1024));
}

QStringList exportItems(CZDict& dict)
{
    QStringList items;
    for (const std::string& path : dict.ExportFiles())
        items << QFile::decodeName(path.c_str());
    return items;
}

ExportOutcome writeExportArchive(const QString& archivePath, const QList<QStringList>& items)
{
    if (items.isEmpty()) {
        QFile::remove(archivePath);
        return {};
    }
    // A unique name beside the archive, so that the rename replaces it in one step.
    QString partial;
    {
        QTemporaryFile reserve(archivePath + QStringLiteral(".XXXXXX"));
        reserve.setAutoRemove(false);
        if (!reserve.open())
            return { false, QStringLiteral("%1: %2").arg(archivePath, reserve.errorString()) };
        partial = reserve.fileName();
    }
    // The zip layer starts a new archive only where no file is.
    QFile::remove(partial);
    bool added = false;
    for (const QStringList& list : items) {
        for (const QString& item : list)
            added = zipAddPath(bytes(partial).constData(), bytes(item).constData()) == 1 || added;
    }
    std::string failure = "no dictionary could be added";
    if (!added
        || !ReplacementFile::MoveIntoPlace(
            bytes(partial).toStdString(), bytes(archivePath).toStdString(), &failure)) {
        QFile::remove(partial);
        return { false,
            QStringLiteral("%1: %2").arg(archivePath, QString::fromStdString(failure)) };
    }
    return { true, {} };
}
