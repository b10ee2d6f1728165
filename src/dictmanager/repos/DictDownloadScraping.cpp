/*
 * Extracts archive links from repository listing pages and annotates them with languages and size.
 * scrapeArchiveLinks is the entry: pages of the EDICT hosts go to scrapeEdictIndexLinks, which
 * walks the anchors, while others are read table row by table row. Both cut the HTML with
 * textBetween, continue after the end mark it reports, resolve the address against the page,
 * filter it by file name, and store the result in the URL's fragment, with -1 for an unknown
 * language. The language table for the row listings is loaded beforehand and passed in with the
 * rules.
 */
#include "dictmanager/repos/DictDownloadScraping.h"

#include <algorithm>
#include <cctype>

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include "dictmanager/repos/HTTPClient.h"
#include "engine/names/DictKinds.h"
#include "engine/names/DictNames.h"
#include "util/files/FileManagerUtils.h"
#include "util/text/UniChars.h"

Q_LOGGING_CATEGORY(lcScraping, "yomira.dictmanager.repos.scraping")

namespace {

// Languages of the engine that the EDICT archive's names imply.
constexpr int kEnglish = 0;
constexpr int kJapanese = 1;
constexpr int kRussian = 7;
constexpr int kGerman = 102;
constexpr int kChinese = 110;

// The first four cap the bytes that textBetween copies, longer text being cut;
// kLongestEdictAddress instead makes a longer address be skipped.
constexpr qsizetype kRowBytes = 2047;
constexpr qsizetype kLinkBytes = 1023;
constexpr qsizetype kSizeBytes = 255;
constexpr qsizetype kDescriptionBytes = 499;
constexpr qsizetype kLongestEdictAddress = 1000;

// The bytes after the last '/'.
QByteArrayView lastPathComponent(QByteArrayView path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? path : path.sliced(slash + 1);
}

// The link ends before a "/download" in its last ten bytes (the repository's download page
// of a file).
QByteArray withoutDownloadTail(QByteArray link)
{
    // Ten bytes hold "/download" and one more, so "x.tar.bz2/download/" also becomes "x.tar.bz2",
    // while a "/download" nearer the start is left alone.
    const qsizetype at
        = findIgnoringCase(link, "/download", std::max<qsizetype>(0, link.size() - 10));
    if (at >= 0)
        link.truncate(at);
    return link;
}

QByteArray withoutBlanks(QByteArray text)
{
    // The cast matters for UTF-8 bytes: isspace is undefined for a negative char.
    text.removeIf([](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
    return text;
}

QUrl resolvedLink(const QUrl& pageUrl, const QByteArray& link)
{
    return pageUrl.resolved(QUrl(QString::fromUtf8(link), QUrl::TolerantMode));
}

void annotate(QUrl& url, int source, int target, const QString& size)
{
    // English to Russian with a size of 1.2MB gives "0=7=1.2MB"; with no size there is no third
    // field. A fragment the address already had is replaced.
    QString annotation = QStringLiteral("%1=%2").arg(source).arg(target);
    if (!size.isEmpty())
        annotation += u'=' + size;
    url.setFragment(annotation);
}

// The name reduced for comparing: without collection prefixes and version or archive suffix.
QByteArrayView comparableName(const QByteArray& name)
{
    // The result points into the caller's array, which must outlive it. Without a suffix the name
    // runs to its end.
    const char* start = stripDictNamePrefix(name.constData());
    const char* suffix = findDictNameSuffix(start);
    const char* end = suffix ? suffix : name.constData() + name.size();
    return QByteArrayView(start, end - start);
}

// The pair that the table's first line matching the name gives; none when that line lacks
// the two language fields.
std::optional<std::pair<int, int>> tableLanguages(
    const XdxfLanguageTable& table, QByteArrayView name)
{
    for (const XdxfLanguageLine& line : table) {
        // The first match decides, even when it turns out too short; the name and two languages
        // make the three fields needed.
        if (!dictLinkNamesMatch(line.name, name))
            continue;
        if (line.fields.size() < 3)
            return std::nullopt;
        return std::pair<int, int>(
            languageCodeFromAbbrev(line.fields.at(line.fields.size() - 2).constData()),
            languageCodeFromAbbrev(line.fields.last().constData()));
    }
    return std::nullopt;
}

std::pair<int, int> listingLanguages(
    const XdxfLanguageTable& table, const QByteArray& fileName, const QByteArray& description)
{
    // The table's pair is kept as it is only when both languages are known; otherwise a
    // description replaces both values, even a known one. The file name is asked last, when
    // neither language is known, and counts if it gives at least one. The result may thus still
    // hold a single -1.
    std::pair<int, int> pair = tableLanguages(table, fileName).value_or(std::pair(-1, -1));
    int16_t source = -1;
    int16_t target = -1;
    if ((pair.first < 0 || pair.second < 0) && !description.isEmpty()) {
        languagesFromDictName(description.constData(), &source, &target);
        pair = { source, target };
    }
    if (pair.first < 0 && pair.second < 0) {
        languagesFromDictName(fileName.constData(), &source, &target);
        if (source >= 0 || target >= 0)
            pair = { source, target };
    }
    return pair;
}

bool endsWithOneOf(QByteArrayView name, const QStringList& endings)
{
    const QString text = QString::fromUtf8(name);
    return std::any_of(endings.begin(), endings.end(),
        [&text](const QString& ending) { return text.endsWith(ending, Qt::CaseInsensitive); });
}

// An EDICT archive file the listing offers: a ".gz" of the EDICT family, not a page, a
// schema, a sample or a split part.
bool isEdictArchiveFile(const QString& fileName)
{
    // Matched anywhere in the name, so "edict_sub.gz" falls to "edict_" while "edict.gz" goes on
    // to the known-name test.
    static const char* const kExcluded[] = { ".xml", ".fpw", "pkg.", "dtd.", "sbd.", "xsd.",
        "comb.", "_e.", "distribution", "examples_", "kanjidic_", "edict_", "edict2", "lawdict_" };
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension.isEmpty() || extension == QLatin1String("php")
        || extension == QLatin1String("htm") || extension == QLatin1String("html"))
        return false;
    for (const char* part : kExcluded) {
        if (fileName.contains(QLatin1String(part), Qt::CaseInsensitive))
            return false;
    }
    if (extension != QLatin1String("gz"))
        return false;
    const QString name = fileName.left(fileName.size() - 3);
    if (!isKnownDictionaryFileName(name.toUtf8().constData())
        && !name.contains(QLatin1String("wadokujt_ed.utf"), Qt::CaseInsensitive))
        return false;
    return name != QLatin1String("kanjidic");
}

} // namespace

qsizetype findIgnoringCase(QByteArrayView text, QByteArrayView mark, qsizetype from)
{
    // An empty mark is found where the search starts. A start outside the text gives -1 rather
    // than an error, which matters to callers that add a fixed offset and may land past the end.
    if (from < 0 || from > text.size() || mark.isEmpty())
        return mark.isEmpty() && from >= 0 && from <= text.size() ? from : -1;
    const auto found = std::search(
        text.begin() + from, text.end(), mark.begin(), mark.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a))
                == std::tolower(static_cast<unsigned char>(b));
        });
    return found == text.end() ? -1 : found - text.begin();
}

std::optional<TextBetween> textBetween(QByteArrayView text, QByteArrayView startMark,
    QByteArrayView endMark, qsizetype maxBytes, qsizetype from)
{
    const qsizetype start = findIgnoringCase(text, startMark, from);
    if (start < 0)
        return std::nullopt;
    const qsizetype begin = start + startMark.size();
    const qsizetype end = findIgnoringCase(text, endMark, begin);
    if (end < 0)
        return std::nullopt;
    // The reported end is the mark's real position even when the text was cut, so a loop continues
    // past the whole element. In "<title>Foo</title>" the text begins at 7 and the end mark is at
    // 10, giving "Foo".
    return TextBetween { text.sliced(begin, std::min(end - begin, maxBytes)).toByteArray(), end };
}

bool dictLinkNamesMatch(QByteArrayView first, QByteArrayView second)
{
    if (first.isEmpty() || second.isEmpty()) {
        qCDebug(lcScraping) << (first.isEmpty() ? "Error s1=NULL" : "Error s2=NULL");
        return true;
    }
    // Copied because comparableName hands the bytes to functions for NUL-terminated strings, and
    // its views point into these arrays, which have to live until the loop ends.
    const QByteArray firstName = lastPathComponent(first).toByteArray();
    const QByteArray secondName = lastPathComponent(second).toByteArray();
    const QByteArrayView a = comparableName(firstName);
    const QByteArrayView b = comparableName(secondName);
    // Only the shorter length is compared, so "abc" matches "abcdef". Case counts, but any two
    // delimiters are taken as equal.
    const qsizetype length = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < length; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y && !(isAsciiDelimiterChar(x) && isAsciiDelimiterChar(y)))
            return false;
    }
    return true;
}

bool linkListContainsName(const QStringList& links, const QString& name)
{
    const QByteArray wanted = name.toUtf8();
    // QUrl::fileName leaves the annotation out of the comparison.
    return std::any_of(links.begin(), links.end(), [&wanted](const QString& link) {
        return dictLinkNamesMatch(QUrl(link).fileName().toUtf8(), wanted);
    });
}

int64_t sizeInParentheses(QByteArrayView text, qsizetype from)
{
    if (from < 0 || from >= text.size())
        return 0;
    // Looks no further than 50 bytes, so that a parenthesis far behind the link is not taken for
    // its size. " (10231 bytes)" gives 10231.
    const QByteArrayView window = text.sliced(from, std::min<qsizetype>(50, text.size() - from));
    const qsizetype open = window.indexOf('(');
    const qsizetype close = open < 0 ? -1 : window.indexOf(')', open + 1);
    if (close < 0)
        return 0;
    const QByteArray inside = window.sliced(open + 1, close - open - 1).toByteArray().trimmed();
    qsizetype digits = 0;
    while (digits < inside.size() && std::isdigit(static_cast<unsigned char>(inside[digits])))
        ++digits;
    bool ok = false;
    const int64_t value = inside.left(digits).toLongLong(&ok);
    // No leading digits, or a number too large for 64 bits, gives 0, which the caller treats as an
    // unknown size.
    return ok ? value : 0;
}

std::optional<std::pair<int, int>> edictArchiveLanguages(const QString& name)
{
    const auto has = [&name](const char* part) {
        return name.contains(QLatin1String(part), Qt::CaseInsensitive);
    };
    // The first part found decides. The known-name test, which implies Japanese to English, stands
    // last, so that it gets only the names that none of the earlier parts claimed.
    if (has("warodai"))
        return std::pair(kJapanese, kRussian);
    if (has("wadoku"))
        return std::pair(kJapanese, kGerman);
    if (has("handedict") || has("cedict"))
        return std::pair(kChinese, kGerman);
    if (has("eiji"))
        return std::pair(kEnglish, kJapanese);
    if (has("waei") || isKnownDictionaryFileName(name.toUtf8().constData()))
        return std::pair(kJapanese, kEnglish);
    return std::nullopt;
}

XdxfLanguageTable parseXdxfLanguageTable(QByteArrayView text)
{
    XdxfLanguageTable table;
    QByteArray all = text.toByteArray();
    // Both '#' and '=' separate fields, and either line end splits lines; "\r\n" leaves an empty
    // line that is skipped below. "eng-rus#eng=rus" becomes the fields "eng-rus", "eng" and "rus",
    // the first being the name.
    all.replace('#', '=').replace('\n', '\r');
    for (const QByteArray& line : all.split('\r')) {
        if (line.trimmed().isEmpty())
            continue;
        XdxfLanguageLine entry { {}, line.split('=') };
        for (QByteArray& field : entry.fields)
            field = field.trimmed();
        entry.name = entry.fields.first();
        table.append(std::move(entry));
    }
    return table;
}

XdxfLanguageTable loadXdxfLanguageTable()
{
    const QString resources = resourcesPath();
    // The file name is appended directly, so the resources path has to end with a separator. When
    // the file cannot be opened the table is empty, and languages come from descriptions and names
    // alone.
    QFile file(resources + QStringLiteral("xdxf.txt"));
    if (resources.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return parseXdxfLanguageTable(file.readAll());
}

QStringList scrapeEdictIndexLinks(QByteArrayView page, const QUrl& pageUrl)
{
    QStringList links;
    for (qsizetype pos = 0;;) {
        const std::optional<TextBetween> anchor
            = textBetween(page, "<a href=\"", "</a>", page.size(), pos);
        if (!anchor)
            break;
        // The step of 4 passes "</a>". It is taken before the checks below, so that a skipped
        // anchor is not found again.
        pos = anchor->endMark + 4;
        const qsizetype quote = anchor->text.indexOf('"');
        if (quote < 0 || quote >= kLongestEdictAddress)
            continue;
        QByteArray address = anchor->text.left(quote);
        const qsizetype download
            = findIgnoringCase(address, "/download", std::max<qsizetype>(0, address.size() - 10));
        if (download >= 0)
            address.truncate(download);
        // Leaves out folders, places within the page and links that change only the query.
        if (address.isEmpty() || address.endsWith('/') || address.startsWith('#')
            || address.startsWith('?'))
            continue;
        QUrl url = resolvedLink(pageUrl, address);
        if (!isWebAddress(url) || !isEdictArchiveFile(url.fileName()))
            continue;
        // Cuts the ".gz" that isEdictArchiveFile has just made sure of.
        const QString name = url.fileName().chopped(3);
        const int64_t size = sizeInParentheses(page, anchor->endMark + 4);
        const auto [source, target]
            = edictArchiveLanguages(name).value_or(std::pair(kJapanese, kEnglish));
        annotate(url, source, target, size > 0 ? QString::number(size) : QString());
        links.append(url.toString(QUrl::FullyEncoded));
    }
    qCInfo(lcScraping).noquote() << "URL:" << pageUrl.toString() << links.size() << "links";
    return links;
}

QStringList scrapeArchiveLinks(
    QByteArrayView page, const QUrl& pageUrl, const QStringList& endings, const ListingRules& rules)
{
    if (page.isEmpty())
        return {};
    if (rules.edictHosts.contains(pageUrl.host(), Qt::CaseInsensitive))
        return scrapeEdictIndexLinks(page, pageUrl);
    const std::optional<TextBetween> title = textBetween(page, "<title>", "</title>", kLinkBytes);
    const bool starDictData = title && findIgnoringCase(title->text, "stardictdata") >= 0;
    const bool releaseMirror = !rules.releaseListing.isEmpty()
        && pageUrl.toString().startsWith(rules.releaseListing, Qt::CaseInsensitive);

    QStringList links;
    for (qsizetype pos = 0;;) {
        const std::optional<TextBetween> row = textBetween(page, "<tr", "</tr>", kRowBytes, pos);
        if (!row)
            break;
        // Moved on, past "</tr>", before any check can skip the row; otherwise the same row would
        // be read forever.
        pos = row->endMark + 5;
        const std::optional<TextBetween> anchor
            = textBetween(row->text, "href=\"", "</a>", kLinkBytes);
        if (!anchor)
            continue;
        const qsizetype quote = anchor->text.indexOf('"');
        const QByteArray link
            = withoutDownloadTail(quote < 0 ? anchor->text : anchor->text.left(quote));
        std::optional<TextBetween> size;
        // The kind of page decides which cell holds the size. In the first two cases the search
        // begins behind the anchor, so a cell before the link is not taken; a start past the row's
        // end simply gives no size.
        if (starDictData)
            size = textBetween(
                row->text, "<td align=\"right\">", "</td>", kSizeBytes, anchor->endMark + 20);
        else if (releaseMirror)
            size = textBetween(row->text, "nowrap;\">", "</td>", kSizeBytes, anchor->endMark + 20);
        else
            size = textBetween(
                row->text, "<td headers=\"files_size_h\" class=\"opt\">", "</td>", kSizeBytes);
        const std::optional<TextBetween> description
            = textBetween(row->text, "<td class=\"body\">", "</td>", kDescriptionBytes);

        const QByteArray fileName = lastPathComponent(link).toByteArray();
        if (!endsWithOneOf(fileName, endings))
            continue;
        QUrl url = resolvedLink(pageUrl, link);
        if (!isWebAddress(url)) {
            qCInfo(lcScraping).noquote() << "NULL URL" << QString::fromUtf8(link);
            continue;
        }
        // The first row of a name wins; by the loose rules of dictLinkNamesMatch, a later name
        // that merely continues it is left out too.
        if (linkListContainsName(links, url.fileName()))
            continue;
        const auto [source, target] = listingLanguages(
            rules.languages, fileName, description ? description->text : QByteArray());
        annotate(url, source, target,
            QString::fromUtf8(withoutBlanks(size ? size->text : QByteArray())));
        links.append(url.toString(QUrl::FullyEncoded));
    }
    qCInfo(lcScraping).noquote() << "URL:" << pageUrl.toString() << links.size() << "links";
    return links;
}
