/*
 * Finds, builds and shows the EDICT word lists. A menu title enters at showEdictList, which hands
 * a mark on to showEdictWordList or has the kanji sub-lists made again. A mark's list is built
 * only while its file is missing, so an existing file is shown as it stands, even after the
 * dictionary has changed.
 */
#include "engine/index/EdictWordLists.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/index/DictIndex.h"
#include "engine/index/EdictSubLists.h"
#include "engine/prefs/WordListServices.h"
#include "util/files/DataFolder.h"
#include "util/files/FilePaths.h"
#include "util/text/StringUtils.h"

namespace {

constexpr size_t kMaxFileNameBytes = 255;

const char* const kEdictListTitles[] = {
    "adj-i adjective",
    "adj-na adjectival nouns",
    "adj-no nouns",
    "adv adverb",
    "n-adv adverbial noun",
    "v1 Ichidan verb",
    "v2 Nidan verb",
    "v5 Godan verb",
    "vs noun or participle which takes verb suru",
};

} // namespace

std::string makeEdictListPath(const char* name)
{
    // The name comes from a menu title and becomes a file name: refusing '/' and a leading '.'
    // keeps the path inside list/edict, ".." included.
    if (!name || !*name || std::strchr(name, '/') || name[0] == '.'
        || std::strlen(name) > kMaxFileNameBytes || gDataFolder.empty())
        return {};
    const std::string folder = joinedPath(gDataFolder, "list/edict");
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (error)
            return {};
        // Set separately because the process's umask may narrow the mode of a newly created
        // folder. A failure here does not stop the path from being returned.
        std::filesystem::permissions(
            folder, std::filesystem::perms(0775), std::filesystem::perm_options::replace, error);
    }
    return joinedPath(folder, name);
}

int32_t exportEdictWordList(const char* mark)
{
    // The cast gives null both when there is no dictionary and when it is of another type, so
    // either case counts as 0 lines.
    auto* edict = dynamic_cast<CDictIndex*>(getDictByShortName("edict"));
    return edict ? edict->ExportWordList(mark) : 0;
}

bool showEdictWordList(const QString& mark)
{
    // The list is built under the mark's first word, so it is looked for there too.
    const QByteArray name = Utils::truncateToCharacter(mark, u' ').toUtf8();
    if (name.isEmpty())
        return false;
    const std::string path = makeEdictListPath(name.constData());
    if (path.empty())
        return false;
    // A failed build may leave a partial file behind; it is not shown as the list.
    if (!fileExists(path.c_str()) && exportEdictWordList(name.constData()) < 0)
        return false;
    // Checked again because an export that returns 0, as without an EDICT dictionary, passes the
    // test above without having made a file.
    if (!fileExists(path.c_str()))
        return false;
    return loadWordListFile(QString::fromStdString(path), Encoding::MacJapanese);
}

std::span<const char* const> edictWordListTitles()
{
    return kEdictListTitles;
}

bool showEdictList(const QString& title)
{
    if (title != QLatin1String(kEdictSubListsTitle))
        return showEdictWordList(title);
    // Runs before the file is looked for, so that a fresh list is shown. Without an EDICT
    // dictionary, a list left from earlier can still be shown.
    if (auto* edict = dynamic_cast<CDictIndex*>(getDictByShortName("edict")))
        edict->ReportUniqueWords();
    const std::string path = edictSubListPath(0);
    return !path.empty() && fileExists(path.c_str())
        && loadWordListFile(QString::fromStdString(path), Encoding::MacJapanese);
}
