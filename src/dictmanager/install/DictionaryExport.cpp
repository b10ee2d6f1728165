/*
 * Decides which dictionaries an export filter lists, works out what each chosen one contributes
 * and packs the files into one zip. exportChoice turns a dictionary into either its files or the
 * reason it has none; writeExportArchive gathers those choices, packs the files and reports the
 * rest in its outcome. The archive grows under a temporary name beside its target and is moved
 * there only when complete, so an item that fails leaves an earlier archive alone.
 */
#include "dictmanager/install/DictionaryExport.h"

#include <initializer_list>
#include <utility>

#include <QDir>
#include <QTemporaryFile>

#include "dictmanager/archive/ZipArchive.h"
#include "engine/dict/ZDict.h"
#include "engine/names/DictKinds.h"
#include "engine/prefs/UserDictList.h"
#include "util/files/FilePaths.h"
#include "util/files/ReplacementFile.h"

namespace {

struct Filter {
    const char* title;
    const char* archive;
};

// The position is the filter number that isListedForExport switches on, so a reordered row needs
// its case moved too: row 3, "Ru-En", belongs to case 3.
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

// The array owns the bytes, so a constData pointer taken from a temporary is good only until the
// end of the full expression.
QByteArray bytes(const QString& path)
{
    return QFile::encodeName(path);
}

// Whether either of the two kind codes a dictionary carries is one of the kinds.
bool isAnyKind(const CZDict& dict, std::initializer_list<DictKindCode> kinds)
{
    for (const DictKindCode kind : kinds) {
        if (dict.GetKindCode() == kind || dict.GetKind() == kind)
            return true;
    }
    return false;
}

// Asked only for a dictionary without export files. The user kind is tested first, so such a list
// counts as never saved whatever its data path says; for the others a null path counts as a
// missing file.
ExportGap gapOf(const CZDict& dict)
{
    if (isAnyKind(dict, { DictKind::User }))
        return ExportGap::NeverSaved;
    const char* data = dict.GetDataPath();
    return data && fileExists(data) ? ExportGap::NotIndexed : ExportGap::FileMissing;
}

} // namespace

QString exportFilterTitle(int filter)
{
    return filter >= 0 && filter < kExportFilterCount ? QString::fromLatin1(kFilters[filter].title)
                                                      : QString();
}

QString exportArchiveName(int filter)
{
    // A number out of range falls back to row 0, so -1 gives "dicts-all.zip", in line with the
    // default case of isListedForExport; exportFilterTitle answers an empty string instead.
    return QString::fromLatin1(
        kFilters[filter >= 1 && filter < kExportFilterCount ? filter : 0].archive);
}

bool isListedForExport(int filter, const CZDict& dict)
{
    // Runs before the filter is looked at, so these kinds are absent even from "All".
    if (isAnyKind(dict,
            { DictKind::Edict, DictKind::Epwing, DictKind::Kanj, DictKind::Jlpt,
                DictKind::Oxford }))
        return false;
    const auto has = [&dict](int16_t language) { return dict.HasLanguage(language); };
    // Source and target must both be the language, which keeps bilingual dictionaries out of
    // "Ru-Ru" and "En-En".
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
    // The limit is decimal but the units are powers of 1024: 1,000,000,000 bytes read "953.7 MB",
    // and one byte more reads "0.93 GB".
    if (bytes <= 1'000'000'000)
        return QString::asprintf("Size = %.1f MB", double(sum / 1024 / 1024));
    return QString::asprintf("Size = %.2f GB", double(sum / 1024 / 1024 / 1024));
}

QStringList exportItems(CZDict& dict)
{
    // decodeName is the counterpart of the encodeName in bytes(), through which these paths later
    // reach the zip layer.
    QStringList items;
    for (const std::string& path : dict.ExportFiles())
        items << QFile::decodeName(path.c_str());
    return items;
}

ExportChoice exportChoice(const QString& name, CZDict* dict)
{
    if (!dict)
        return { .name = name, .gap = ExportGap::Unlisted };
    // An empty item list is what marks a choice as left out, and it gets its reason here; unsaved
    // changes matter only when there are files to pack.
    ExportChoice choice { .name = name, .items = exportItems(*dict) };
    if (choice.items.isEmpty())
        choice.gap = gapOf(*dict);
    else
        choice.unsavedChangesLeftOut
            = isAnyKind(*dict, { DictKind::User }) && UserDictList::sharedInstance()->isDirty();
    return choice;
}

ExportOutcome writeExportArchive(const QString& archivePath, const QList<ExportChoice>& chosen)
{
    ExportOutcome outcome;
    QStringList items;
    for (const ExportChoice& choice : chosen) {
        items << choice.items;
        if (choice.items.isEmpty())
            outcome.leftOut << choice;
        else if (choice.unsavedChangesLeftOut)
            outcome.asLastSaved << choice.name;
    }
    // With nothing to pack, the function returns before touching the disk, and the outcome still
    // names what was left out.
    if (items.isEmpty())
        return outcome;
    // A unique name beside the archive, so that the rename replaces it in one step.
    QString partial;
    {
        // Opening creates the file and so settles the unique name; the inner block closes it again
        // before the zip layer uses that path.
        QTemporaryFile reserve(archivePath + QStringLiteral(".XXXXXX"));
        reserve.setAutoRemove(false);
        if (!reserve.open()) {
            outcome.error = QStringLiteral("%1: %2").arg(archivePath, reserve.errorString());
            return outcome;
        }
        partial = reserve.fileName();
    }
    // The zip layer starts a new archive only where no file is.
    QFile::remove(partial);
    // Stays empty as long as every item went in; the first failure ends the loop, since an
    // incomplete archive is not kept.
    std::string failure;
    for (const QString& item : std::as_const(items)) {
        // A failed item may have left half an entry, or no central directory at the archive's end.
        if (zipAddPath(bytes(partial).constData(), bytes(item).constData()) != 1) {
            failure = QStringLiteral("%1 could not be added").arg(item).toStdString();
            break;
        }
    }
    // The move is tried only when packing succeeded, and it may fill in failure itself, so both
    // kinds of error share the cleanup and message below.
    if (!failure.empty()
        || !ReplacementFile::MoveIntoPlace(
            bytes(partial).toStdString(), bytes(archivePath).toStdString(), &failure)) {
        QFile::remove(partial);
        outcome.error = QStringLiteral("%1: %2").arg(archivePath, QString::fromStdString(failure));
        return outcome;
    }
    outcome.written = true;
    return outcome;
}
