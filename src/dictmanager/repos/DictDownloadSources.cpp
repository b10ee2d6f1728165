/*
 * Turns a repository key into addresses by two table lookups. kRepositories gives the index page,
 * from a stored setting or a default, and the lists of subPageList give relative folders, which
 * pagesForKey resolves against that index page. Both lookups ask whether the key contains a row's
 * key part, ignoring case, but the first stops at the first match while the second keeps the last,
 * so the order of the rows matters in both tables. EDICT keys bypass kRepositories and take their
 * folder from a setting of their own.
 */
#include "dictmanager/repos/DictDownloadSources.h"

#include <QStringList>

#include "util/process/Defaults.h"

namespace {

struct Repository {
    const char* keyPart;
    const char* setting;
    const char* defaultAddress;
};

// In the order the key is tested: "stardict" alone (any other number) comes last.
const Repository kRepositories[] = {
    { "xdxf", "downloads:xdxfListingURL",
        "https://sourceforge.net/projects/xdxf/files/dicts-XDXF/" },
    { "stardict4", "downloads:stardictMirrorURL", "http://download.huzheng.org/zh_CN/" },
    { "stardict3", "downloads:stardictReleasesURL", "http://download.huzheng.org/dict.org/" },
    { "stardict2", "downloads:stardictDataURL", "http://download.huzheng.org/" },
    { "stardict", "downloads:stardictFormListingURL",
        "https://sourceforge.net/projects/xdxf/files/dicts-stardict-form-xdxf/" },
};

constexpr char kDefaultEdictArchive[] = "https://ftp.edrdg.org/pub/Nihongo/";

struct SubPages {
    const char* keyPart;
    QStringList pages;
};

// Tested in order; a later match replaces an earlier one.
const SubPages& subPageList(int index)
{
    static const SubPages kLists[] = {
        { "xdxf",
            { QStringLiteral("atla02/"), QStringLiteral("dictd04/"), QStringLiteral("dsl03/"),
                QStringLiteral("sdict05/"), QStringLiteral("stardict01/"),
                QStringLiteral("misc/") } },
        { "stardict1",
            { QStringLiteral("002e/"), QStringLiteral("002d/"), QStringLiteral("002c/"),
                QStringLiteral("002b/"), QStringLiteral("002a/"), QStringLiteral("001/") } },
        { "stardict2",
            { QStringLiteral("290%20StarDict%20Dictionaries/"), QStringLiteral("Chinese/"),
                QStringLiteral("English%20-%20English/"), QStringLiteral("English/"),
                QStringLiteral("German/"), QStringLiteral("Japanese/"),
                QStringLiteral("Vietnamese/") } },
        { "stardict3", { QString() } },
    };
    return kLists[index];
}
// Must equal the number of rows in kLists: pagesForKey counts up to it, and subPageList indexes
// without a bounds check.
constexpr int kSubPageLists = 4;

QUrl settingURL(const char* key, const char* defaultAddress)
{
    // Trimming makes a setting of blanks alone count as unset, so the default address is used.
    const QString stored = defaultsObjectForKey(QString::fromLatin1(key)).toString().trimmed();
    return QUrl(stored.isEmpty() ? QString::fromLatin1(defaultAddress) : stored);
}

} // namespace

QString dictKeyFromString(const QString& keyOrUrl)
{
    QString key = keyOrUrl;
    while (key.endsWith(u'/'))
        key.chop(1);
    return key.section(u'/', -1);
}

QUrl edictArchiveFolderURL()
{
    return settingURL("MonashURL", kDefaultEdictArchive);
}

QString stardictReleasesURL()
{
    // Row 2 is the "stardict3" entry, so moving rows in kRepositories changes the default used
    // here. The setting name repeats that row's and has to stay equal to it.
    return settingURL("downloads:stardictReleasesURL", kRepositories[2].defaultAddress).toString();
}

std::optional<QUrl> dictIndexURLForKey(const QString& key)
{
    if (key.contains(QLatin1String("edict"), Qt::CaseInsensitive))
        return edictArchiveFolderURL().resolved(QUrl(QStringLiteral("00INDEX.html")));
    // "stardict3" also contains "stardict", so the numbered rows must be met first; "stardict1"
    // matches none of them and falls through to the last row.
    for (const Repository& repository : kRepositories) {
        if (key.contains(QLatin1String(repository.keyPart), Qt::CaseInsensitive))
            return settingURL(repository.setting, repository.defaultAddress);
    }
    return std::nullopt;
}

QList<QUrl> pagesForKey(const QString& key)
{
    const std::optional<QUrl> index = dictIndexURLForKey(key);
    if (!index)
        return {};
    if (key == QLatin1String("edict"))
        return { *index };
    const QStringList* pages = nullptr;
    for (int i = 0; i < kSubPageLists; ++i) {
        if (key.contains(QLatin1String(subPageList(i).keyPart), Qt::CaseInsensitive))
            pages = &subPageList(i).pages;
    }
    QList<QUrl> urls;
    if (pages) {
        // With the default address, "stardict1" and "002e/" give
        // ".../dicts-stardict-form-xdxf/002e/".
        for (const QString& page : *pages)
            urls.append(index->resolved(QUrl(page)));
    }
    return urls;
}
