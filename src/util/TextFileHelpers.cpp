/*
 * Cleans up and shortens text, decodes files and byte buffers, and creates files together with
 * their folders. The text functions leave their argument as it was and return a new or shared
 * string. Decoding goes through createCFStringFromBytes; readLinesOfTextFile tries several
 * encodings with it, then splits at the line end that dominantLineEnd picks. showEdictWordList
 * turns a mark into a file path, has exportEdictWordList build the file when it is missing, and
 * passes it to loadWordListFile.
 */
#include "util/TextFileHelpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include "engine/DictIndex.h"
#include "engine/WordListServices.h"
#include "japanese/EncodingConversion.h"
#include "util/containers/ArrayUtils.h"
#include "util/text/StringUtils.h"
#include "util/text/UniChars.h"

namespace {

Q_LOGGING_CATEGORY(lcTextFiles, "yomira.util.textfiles")

// The line end used most among the first hundred or so: a CR LF pair counts once as CR LF, an
// LF CR pair once as LF CR.
QString dominantLineEnd(const QString& text)
{
    int cr = 0, lf = 0, crlf = 0, lfcr = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size && cr + lf + crlf <= 100; ++i) {
        const QChar unit = text[i];
        const bool pairFollows = i + 1 < size;
        if (unit == u'\r') {
            if (pairFollows && text[i + 1] == u'\n') {
                ++crlf;
                ++i;
            } else {
                ++cr;
            }
        } else if (unit == u'\n') {
            if (pairFollows && text[i + 1] == u'\r') {
                ++lfcr;
                ++i;
            } else {
                ++lf;
            }
        }
    }
    // A pair wins only when it outnumbers all the other kinds together; a tie between CR and LF,
    // or a text without line ends, gives LF. With 3 CR LF, 2 LF and 1 CR, 3 > 3 and 1 > 2 both
    // fail, so LF is chosen.
    if (crlf > cr + lf + lfcr)
        return QStringLiteral("\r\n");
    if (lfcr > cr + lf + crlf)
        return QStringLiteral("\n\r");
    return cr > lf ? QStringLiteral("\r") : QStringLiteral("\n");
}

// Gives 0 for anything but an opening bracket, so removeBracketedText also uses it to check its
// open argument.
char16_t closingBracketOf(char16_t open)
{
    switch (open) {
    case u'(':
        return u')';
    case u'[':
        return u']';
    case u'{':
        return u'}';
    case u'<':
        return u'>';
    default:
        return 0;
    }
}

// Japanese converters map the same wave-shaped character to either U+301C or U+FF5E, so both count
// beside the ASCII tilde.
bool isTilde(QChar unit)
{
    return unit == u'~' || unit == u'\u301C' || unit == u'\uFF5E';
}

// Narrower than QString::trimmed, which would also take line ends and the ideographic space.
QString trimSpacesAndTabs(const QString& text)
{
    qsizetype first = 0, last = text.size();
    const auto isBlank = [&](qsizetype i) { return text[i] == u' ' || text[i] == u'\t'; };
    while (first < last && isBlank(first))
        ++first;
    while (last > first && isBlank(last - 1))
        --last;
    return text.mid(first, last - first);
}

// How good a place the character is to cut before; 0 for none.
int breakWeight(QChar unit)
{
    switch (unit.unicode()) {
    case u';':
        return 5;
    case u'/':
        return 4;
    case u',':
        return 3;
    case u' ':
        return 2;
    default:
        return 0;
    }
}

// Follows symbolic links and accepts any kind of file; a path that cannot be examined counts as
// missing.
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
    // EEXIST alone is not enough: a dangling symbolic link causes it too, and the stat in
    // pathExists then fails.
    return errno == EEXIST && pathExists(path);
}

bool createFolder(const char* path)
{
    return ::mkdir(path, 0755) == 0 || (errno == EEXIST && pathExists(path));
}

} // namespace

std::optional<QString> stripDelimiterChars(const QString& text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && isAsciiDelimiterChar(text[first].unicode()))
        ++first;
    while (last > first && isAsciiDelimiterChar(text[last - 1].unicode()))
        --last;
    // Also taken for an empty text. For "...word!?" the loops end with first 3 and last 7, which
    // leaves the four characters of "word".
    if (first == last)
        return std::nullopt;
    if (first == 0 && last == text.size())
        return text;
    return text.mid(first, last - first);
}

std::optional<QStringList> readLinesOfTextFile(const char* path)
{
    if (!path)
        return std::nullopt;
    QFile file(QString::fromUtf8(path));
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    static constexpr std::array kEncodings { Encoding::UTF8, Encoding::ShiftJISX0213,
        Encoding::EUCJP };
    // The first encoding that takes all the bytes wins, so the order matters for bytes valid in
    // more than one; plain ASCII ends at UTF-8.
    for (const CFStringEncoding encoding : kEncodings) {
        if (const auto text = createCFStringFromBytes(bytes.constData(), bytes.size(), encoding))
            return text->split(dominantLineEnd(*text));
    }
    return std::nullopt;
}

QString removeBracketedText(const QString& text, char16_t open)
{
    // An open character that is no known bracket is treated like 0, leaving the pair to be picked
    // by the text.
    char16_t opening = closingBracketOf(open) ? open : 0;
    char16_t closing = closingBracketOf(opening);
    QString kept;
    kept.reserve(text.size());
    int depth = 0;
    for (const QChar unit : text) {
        // Picked before the depth test below, so this same bracket already opens the first level.
        // The pair is then fixed: "a(b)[c]" gives "a[c]".
        if (!opening && (unit == u'(' || unit == u'[')) {
            opening = unit.unicode();
            closing = closingBracketOf(opening);
        }
        // Depth counts nesting of the chosen pair: in "a(b(c)d)e" it goes 1, 2, 1, 0, and only
        // "ae" is kept.
        if (opening && unit == opening)
            ++depth;
        else if (closing && unit == closing)
            --depth;
        else if (depth == 0)
            kept.append(unit);
    }
    if (kept.isEmpty())
        return text;
    if (isTilde(kept.front()))
        kept.remove(0, 1);
    return kept;
}

QString joinDistinctItems(const QString& text, const QString& separator, const QString& cut)
{
    const QString trimmed = trimSpacesAndTabs(text);
    if (trimmed.isEmpty())
        return trimmed;
    QStringList kept;
    // QString::split with an empty separator would cut between all characters.
    const QString splitAt = separator.isEmpty() ? QStringLiteral(",") : separator;
    for (const QString& piece : trimmed.split(splitAt)) {
        const QString item = trimSpacesAndTabs(piece);
        // Tested before the cut, so an asterisk in the part to be cut off also drops the item.
        if (item.contains(u'*'))
            continue;
        const QString word = Utils::truncateToString(item, cut);
        // An empty item would show as "a /  / b".
        if (word.isEmpty() || findEntry::findString(kept, word))
            continue;
        // Only items kept earlier are searched, so the order counts: "cat、category" with "、" keeps
        // both.
        kept.append(word);
    }
    return kept.join(QStringLiteral(" / "));
}

QString shortenAtBreak(const QString& text, qsizetype n)
{
    if (text.size() < n)
        return text;
    if (n <= 0)
        return QString();
    qsizetype cut = -1;
    int best = 0;
    // Runs from right to left, and text[i] is in range because the text has at least n characters.
    // With n 10 and "abcdef, hijkl" it visits 8, 7 and 6: the space at 7 sets weight 2, the comma
    // at 6 beats it with 3, and the result is "abcdef".
    for (qsizetype i = n - 2; i > n / 2; --i) {
        const QChar unit = text[i];
        if (unit == u'\n' || unit == u'\r') {
            cut = i;
            break;
        }
        // No break weight exceeds 9, so after a full stop only another one further left, or a line
        // end, can move the cut.
        if (unit == u'.') {
            best = 9;
            cut = i + 1;
        } else if (const int weight = breakWeight(unit); weight > best) {
            best = weight;
            cut = i;
        }
    }
    return text.left(cut < 0 ? n : cut);
}

bool createPathWithFile(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    const qsizetype size = bytes.size();
    // Each prefix that ends a component, from the root; the whole path is the file.
    for (qsizetype end = 1; end <= size; ++end) {
        // Skips positions inside a name and those just after a slash, so doubled slashes make no
        // extra prefix. "/a/b.txt" yields "/a", then "/a/b.txt"; a path ending in a slash yields
        // folders only.
        if ((end < size && bytes[end] != '/') || bytes[end - 1] == '/')
            continue;
        const QByteArray prefix = bytes.left(end);
        if (pathExists(prefix.constData()))
            continue;
        const bool isFile = end == size;
        if (isFile ? createEmptyFile(prefix.constData()) : createFolder(prefix.constData()))
            continue;
        qCWarning(lcTextFiles,
            isFile ? "Could not create file at %s" : "Could not create directory at %s",
            prefix.constData());
        return false;
    }
    return size > 0;
}

std::optional<QString> stringFromBytes(const char* bytes, int64_t length, CFStringEncoding encoding)
{
    if (!bytes || length <= 0)
        return std::nullopt;
    if (auto text = createCFStringFromBytes(bytes, length, encoding))
        return text;
    std::array<char16_t, 4096> units;
    // The count is passed on to QString, so the buffer needs no terminating NUL.
    const int64_t count = textToUnicode(bytes, length, units.data(), units.size(), encoding);
    if (count <= 0)
        return std::nullopt;
    return QString(reinterpret_cast<const QChar*>(units.data()), count);
}

std::optional<QString> nsStringFromCString(const char* text, CFStringEncoding encoding)
{
    if (!text)
        return std::nullopt;
    // strlen stops at the first zero byte, so the encoding must be one whose characters contain
    // none, unlike UTF-16.
    return createCFStringFromBytes(text, static_cast<int64_t>(std::strlen(text)), encoding);
}

int32_t exportEdictWordList(const char* mark)
{
    auto* edict = dynamic_cast<CDictIndex*>(getDictByShortName("edict"));
    // dynamic_cast gives null both for a null pointer and for a dictionary of another class, so
    // both cases return 0.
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
    if (!pathExists(path.c_str()) && exportEdictWordList(name.constData()) < 0)
        return false;
    // A build that returns 0, as without an EDICT dictionary, passes the test above, so the file
    // is looked for again.
    if (!pathExists(path.c_str()))
        return false;
    return loadWordListFile(QString::fromStdString(path), Encoding::MacJapanese);
}
