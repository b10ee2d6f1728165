// The file sets of StarDict dictionaries and their plain-text export.

#include "formats/stardict/StarDictFiles.h"

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <string_view>

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

#include "formats/stardict/StarDict.h"
#include "util/files/DataFolder.h"
#include "util/files/ReplacementFile.h"
#include "util/text/CStrings.h"

#include <strings.h>

Q_LOGGING_CATEGORY(lcStarDictFiles, "yomira.stardict.files")

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxInnerExtensionCharacters = 4;
constexpr size_t kExportBatchRecords = 65536;
constexpr uint64_t kExportBatchBytes = 32 << 20;

// One name of the export path: a name that would leave its folder or name none ("", ".",
// "..", a leading dot that hides it) or holds control characters is made plain.
QString exportNameComponent(const fs::path& name)
{
    QString plain = QFile::decodeName(name.c_str());
    plain.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c == u'/'; });
    while (plain.startsWith(u'.'))
        plain.remove(0, 1);
    return plain.isEmpty() ? QStringLiteral("dictionary") : plain;
}

size_t characterCount(std::string_view text)
{
    return static_cast<size_t>(std::count_if(text.begin(), text.end(),
        [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

// The visible entries of a folder, one level, by name.
std::vector<fs::path> folderEntries(const fs::path& folder)
{
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->path().filename().string().starts_with('.'))
            entries.push_back(it->path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

bool isFolder(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

bool hasIndex(const fs::path& folder, const std::string& baseName)
{
    std::error_code error;
    return fs::is_regular_file(folder / (baseName + ".idx"), error)
        || fs::is_regular_file(folder / (baseName + ".idx.gz"), error);
}

// The data file first, then the entries of its folder with its base name and the "res"
// folder; counted gets the number of visible entries of the folder.
std::vector<std::string> starDictSetFiles(const fs::path& dataPath, size_t* counted)
{
    const std::string baseName = starDictBaseName(dataPath.string());
    std::vector<std::string> files { dataPath.string() };
    qCDebug(lcStarDictFiles, "Startdict files %s", dataPath.c_str());
    size_t entries = 0;
    for (const fs::path& entry : folderEntries(dataPath.parent_path())) {
        ++entries;
        const std::string name = entry.filename().string();
        if (name == dataPath.filename().string())
            continue;
        if (isFolder(entry) ? strcasecmp(starDictBaseName(name).c_str(), "res") == 0
                            : starDictBaseName(name) == baseName) {
            qCDebug(lcStarDictFiles, "%s", name.c_str());
            files.push_back(entry.string());
        }
    }
    if (counted)
        *counted = entries;
    return files;
}

// A folder's path, made absolute with its links resolved and no trailing separator.
fs::path canonicalFolder(const std::string& folder)
{
    fs::path path = fs::path(folder).lexically_normal();
    if (!path.has_filename())
        path = path.parent_path();
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(path, error);
    return error ? fs::path() : canonical;
}

// The element with its folder canonical and its own name kept, so that a link is the link
// itself; nothing unless that lies strictly inside the root.
std::optional<fs::path> locatedInside(const std::string& element, const fs::path& root)
{
    fs::path normal = fs::path(element).lexically_normal();
    if (!normal.has_filename())
        normal = normal.parent_path();
    const fs::path name = normal.filename();
    if (root.empty() || name.empty() || name == "." || name == "..")
        return std::nullopt;
    const fs::path folder = canonicalFolder(normal.parent_path().string());
    if (folder.empty())
        return std::nullopt;
    const fs::path located = folder / name;
    const auto [inRoot, inLocated]
        = std::mismatch(root.begin(), root.end(), located.begin(), located.end());
    if (inRoot != root.end() || inLocated == located.end())
        return std::nullopt;
    return located;
}

bool removedAll(const fs::path& path)
{
    std::error_code error;
    fs::remove_all(path, error); // a link goes as a link
    if (error)
        qCWarning(lcStarDictFiles, "Cannot delete %s: %s", path.c_str(), error.message().c_str());
    return !error;
}

// Moves the element into the folder under its own name, replacing what is there whole.
bool movedInto(const fs::path& element, const fs::path& folder)
{
    const fs::path target = folder / element.filename();
    std::string error;
    if (replaceFolderWith(element.string(), target.string(), &error))
        return true;
    qCWarning(lcStarDictFiles, "Cannot move %s to %s: %s", element.c_str(), target.c_str(),
        error.c_str());
    return false;
}

// An entry's text as one export line: no line ends at its end, tabs for those inside it.
std::string exportLineText(std::string text)
{
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, '\t');
    return text;
}

} // namespace

std::string starDictBaseName(const std::string& path)
{
    const fs::path name = fs::path(path).filename();
    const fs::path stem = name.stem();
    const std::string inner = stem.extension().string();
    if (!inner.empty() && characterCount(inner) - 1 <= kMaxInnerExtensionCharacters)
        return stem.stem().string();
    return stem.string();
}

std::string starDictPackageName(const std::string& path)
{
    const std::string baseName = starDictBaseName(path);
    if (startsWithNoCase(baseName.c_str(), "stardict-"))
        return baseName;
    return "stardict-" + baseName + "-2.4.2";
}

std::optional<std::string> findStarDictDataFile(const std::string& path)
{
    const fs::path given(path);
    if (isFolder(given)) {
        for (const fs::path& entry : folderEntries(given)) {
            const std::string name = entry.filename().string();
            if (!isFolder(entry) && name.find(".dict") != std::string::npos
                && hasIndex(given, starDictBaseName(name)))
                return entry.string();
        }
        return std::nullopt;
    }
    std::error_code error;
    if (fs::is_regular_file(given, error)
        && (endsWithNoCase(path.c_str(), ".dict") || endsWithNoCase(path.c_str(), ".dict.dz")))
        return path;
    return std::nullopt;
}

std::optional<std::vector<std::string>> starDictFilesAtPath(const std::string& path)
{
    const fs::path dataPath(path);
    const fs::path folder = dataPath.parent_path();
    if (!hasIndex(folder, starDictBaseName(path))) {
        qCInfo(lcStarDictFiles, "No IDX file for  %s", folder.c_str());
        return std::nullopt;
    }
    const std::string folderName = folder.filename().string();
    if (folderName == starDictBaseName(path) || folderName == starDictPackageName(path))
        return std::vector<std::string> { folder.string() };
    size_t counted = 0;
    std::vector<std::string> files = starDictSetFiles(dataPath, &counted);
    if (counted == files.size())
        return std::vector<std::string> { folder.string() };
    return files;
}

bool removeStarDictFiles(const std::string& path, bool moveToUnused)
{
    const auto set = starDictFilesAtPath(path);
    if (!set || set->empty())
        return false;
    const fs::path dicts = gDictsFolder.empty() ? fs::path() : canonicalFolder(gDictsFolder);
    std::vector<std::string> elements = *set;
    // A folder of its own goes whole only from inside the StarDict folder: a data file kept
    // in a folder named after it elsewhere must not take the folder's other files along.
    if (set->size() == 1 && !dicts.empty() && !locatedInside(set->front(), dicts / "stardict"))
        elements = starDictSetFiles(fs::path(path), nullptr);
    const fs::path unused = dicts / kUnusedDictsFolderName;
    if (moveToUnused) {
        std::error_code error;
        fs::create_directories(unused, error);
        if (dicts.empty() || error) {
            qCWarning(
                lcStarDictFiles, "Cannot create %s: %s", unused.c_str(), error.message().c_str());
            return false;
        }
    }
    bool allWent = true;
    for (const std::string& element : elements) {
        const auto located = locatedInside(element, dicts);
        if (!located) {
            qCWarning(lcStarDictFiles, "Refused: %s lies outside the dictionaries folder %s",
                element.c_str(), dicts.c_str());
            allWent = false;
            continue;
        }
        allWent = (moveToUnused ? movedInto(*located, unused) : removedAll(*located)) && allWent;
    }
    return allWent;
}

QString StarDict::MdictExportPath() const
{
    if (gDataFolder.empty() || mDataPath.empty())
        return {};
    const fs::path dataPath(mDataPath);
    return QString::fromStdString(dataFolderPath("MDICT_files")) + u'/'
        + exportNameComponent(dataPath.parent_path().filename().stem()) + u'/'
        + exportNameComponent(dataPath.stem()) + QStringLiteral(".txt");
}

int32_t StarDict::ExportForMdict()
{
    const QString path = MdictExportPath();
    if (!mValid || path.isEmpty())
        return 0;
    if (!QDir().mkpath(QFileInfo(path).path()))
        return 0;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return 0;
    const auto index = LoadIdx();
    const std::shared_ptr<DZFile> data = dataFile();
    if (!index || !data)
        return 0;
    std::vector<IdxRecord> records;
    IdxRecordWalker walker(index->data(), static_cast<int64_t>(index->size()));
    while (const auto record = walker.next())
        records.push_back(*record);
    // Texts are read in batches in the order of the data, so that a dictzip file inflates each
    // chunk about once a batch rather than once a record; lines go out in the index's order.
    std::vector<std::optional<std::string>> texts;
    std::vector<size_t> dataOrder;
    for (size_t first = 0; first < records.size();) {
        size_t end = first;
        for (uint64_t bytes = 0;
             end < records.size() && end - first < kExportBatchRecords && bytes < kExportBatchBytes;
             ++end)
            bytes += records[end].size;
        dataOrder.resize(end - first);
        std::iota(dataOrder.begin(), dataOrder.end(), first);
        std::sort(dataOrder.begin(), dataOrder.end(),
            [&](size_t a, size_t b) { return records[a].offset < records[b].offset; });
        texts.assign(end - first, std::nullopt);
        for (const size_t number : dataOrder)
            texts[number - first]
                = readTextEntry(*data, records[number].offset, records[number].size);
        for (size_t number = first; number < end; ++number) {
            const IdxRecord& record = records[number];
            const auto& text = texts[number - first];
            if (!text) {
                const QByteArray headword(record.headword);
                const bool readable = QString::fromUtf8(headword).toUtf8() == headword;
                qCWarning(lcStarDictFiles, "Line # %ld errors=%ld  %s", static_cast<long>(number),
                    0L, readable ? record.headword : "???");
                continue;
            }
            const std::string line
                = std::string(record.headword) + ": " + exportLineText(*text) + "\n";
            out.write(line.data(), static_cast<qint64>(line.size()));
        }
        first = end;
    }
    return commitSaveFile(out) ? static_cast<int32_t>(records.size()) : 0;
}
