/*
 * Turns the tagged text of one entry into HTML, and cleans entry text of marked spans and of a
 * headword repeated after its tag. The formatter makes a single pass: it copies plain runs whole
 * and, at a line feed or a tag, asks a helper or the rule table for a replacement piece and for
 * the number of source bytes that piece stands for. The helpers share no state except the colour
 * table, which is loaded once on first use. Output is bounded by a byte limit, so it may cover
 * just the beginning of the text.
 */
#include "formats/stardict/StarDictArticle.h"

#include <cstring>
#include <map>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringList>
#include <QUrl>

#include "japanese/TextDecoding.h"
#include "util/files/FileManagerUtils.h"
#include "util/files/MediaExtensions.h"
#include "util/text/CStrings.h"
#include "util/text/Utf8Search.h"

Q_DECLARE_LOGGING_CATEGORY(lcStarDict)

namespace {

// The output stops this far short of the limit.
constexpr int64_t kLimitMargin = 50;
// How many bytes from the start of a colour tag are searched for its ">", so that an unclosed tag
// does not swallow the text after it.
constexpr size_t kColorTagReach = 100;
// In bytes, not characters: a cross reference whose word is this long or longer is dropped with
// its tags.
constexpr size_t kMaxLinkWordBytes = 250;

struct TagRule {
    std::string_view tag;
    std::string_view replacement;
};

constexpr std::string_view kColorTag = "<c c=";
constexpr std::string_view kHeadwordTag = "<k>";

// The first rule whose tag begins the remaining text applies, compared with letter case. The
// colour tag's replacement is empty because its value has to be parsed by starDictColorFont. A tag
// without a rule is copied to the output unchanged.
constexpr TagRule kRules[] = {
    { "<abr>", "<font color=\"#007700\"><i>" },
    { "</abr>", "</i></font>" },
    { "<ex>", "<font color=\"#2F4F4F\"><i>" },
    { "</ex>", "</font></i>" },
    { "<tr>", "<font color=\"#28a88a\">" },
    { "</tr>", "</font>" },
    { "<c>", "<font color=\"#5588aa\">" },
    { kColorTag, "" },
    { "</c>", "</font>" },
    { "<co>", "<small>" },
    { "</co>", "</small>" },
    { kHeadwordTag, " <font size=\"+1\"><b>" },
    { "</k>", "</b> </font>" },
    { "<blockquote>", "&nbsp;&nbsp;" },
    { "</blockquote>", "" },
    { "<dtrn>", "" },
    { "</dtrn>", "" },
    { "<nu />", "" },
};

std::string htmlEscaped(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
        .toHtmlEscaped()
        .toStdString();
}

// Characters in keep stay as they are; passing "/" preserves the subfolders of a resource path.
std::string percentEncoded(std::string_view text, const char* keep = "")
{
    return QUrl::toPercentEncoding(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), keep)
        .toStdString();
}

// Compares byte by byte. The casts matter: std::tolower is undefined for negative values, which
// UTF-8 bytes can be where char is signed.
bool containsNoCase(std::string_view text, std::string_view part)
{
    return std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a))
            == std::tolower(static_cast<unsigned char>(b));
    }) != text.end();
}

// The searched part is cut to the prefix's length, so a match can begin nowhere but at position 0.
bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && containsNoCase(text.substr(0, prefix.size()), prefix);
}

// Keys are stored in lower case, as starDictColorFont looks them up; a name listed twice keeps its
// last value. Without a resources folder or a readable list the map is empty, and colours then
// come from the fixed choices in starDictColorFont.
std::map<std::string, std::string> loadColorList()
{
    std::map<std::string, std::string> colors;
    const QString folder = resourcesPath();
    if (folder.isEmpty())
        return colors;
    // The file name is appended without a separator, so resourcesPath() has to end in a slash.
    const auto lines
        = readLinesOfTextFile((folder + QLatin1String("html-colors.list")).toUtf8().constData());
    if (!lines)
        return colors;
    for (const QString& line : *lines) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList parts = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A line must be exactly a name and a value split by blanks; another shape is logged and
        // skipped, and the rest of the list still loads.
        if (parts.size() != 2) {
            qCWarning(lcStarDict, "Stardict warning: color %s  is not parsed", qPrintable(line));
            continue;
        }
        colors[parts[0].toLower().toStdString()] = parts[1].toStdString();
    }
    return colors;
}

// Names that stay inside the dictionary's folder: no parent steps, no backslashes, no absolute
// path and no scheme.
bool isSafeResourceName(std::string_view name)
{
    // The ".." test looks for the two dots anywhere, so "a..b.png" is refused as well. The caller
    // shows a refused name as text instead of linking it.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string_view::npos
        || name.find('\\') != std::string_view::npos || name.find(':') != std::string_view::npos)
        return false;
    return true;
}

// The first test that holds decides: "bre_us1.mp3" gets the "_us" icon although it begins with
// "bre". The prefix tests see the whole name, so a leading subfolder hides "ame" or "bre" from
// them.
std::string iconFor(std::string_view name)
{
    if (containsNoCase(name, "_us"))
        return "pron-us.png";
    if (containsNoCase(name, "_gb"))
        return "pron-uk.png";
    if (startsWithNoCase(name, "ame"))
        return "pron-us.png";
    if (startsWithNoCase(name, "bre"))
        return "pron-uk.png";
    if (containsNoCase(name, "_uk"))
        return "pron-uk.png";
    return "pron.jpg";
}

// From the base URL (the "res" folder or the dictionary folder) up to the data folder, where the
// pronunciation icons lie.
std::string relativePrefix(const char* dataPath)
{
    if (!dataPath)
        return {};
    std::string folder = dataPath;
    folder.erase(folder.find_last_of('/') == std::string::npos ? 0 : folder.find_last_of('/'));
    if (QFileInfo(QString::fromStdString(folder + "/res")).isDir())
        folder += "/res";
    // Case is ignored, and the closing slash means the dictionary must lie in a folder below
    // "dicts". Otherwise the prefix is empty.
    const size_t dicts = QString::fromStdString(folder).toLower().toStdString().find("/dicts/");
    if (dicts == std::string::npos)
        return {};
    std::string prefix;
    // One step up for each slash from "/dicts/" on: "/data/Dicts/stardict/foo" has three there,
    // giving "../../../", which leads back to "/data/". A "res" folder adds a fourth.
    for (size_t at = dicts; at < folder.size(); ++at) {
        if (folder[at] == '/')
            prefix += "../";
    }
    return prefix;
}

// With a data path the target is "<data file name>&<word>". Both halves are percent-encoded, so
// the one bare "&" is the separator. With links off the anchor stays but has no visible text; with
// neither a data path nor links the reference vanishes.
std::string crossReference(std::string_view word, const char* dataPath, bool links)
{
    if (dataPath) {
        const char* slash = std::strrchr(dataPath, '/');
        const std::string target
            = percentEncoded(slash ? slash + 1 : dataPath) + "&" + percentEncoded(word);
        if (!links)
            return " ☞ <a href=\"" + target + "\"></a>";
        return " ☞ <a href=\"" + target + "\">" + htmlEscaped(word) + "</a>";
    }
    if (links)
        return "<font color=\"#2222aa\"> " + htmlEscaped(word) + " </font>";
    return {};
}

// Where a walk by characters from at stops: at the first '<' or line feed that begins a
// character, or at the first character that begins at or past walkEnd. A character is stepped
// over whole by its first byte's length, cut at the text's end.
size_t walkedRunEnd(std::string_view text, size_t at, size_t walkEnd)
{
    // The result can lie past walkEnd: a three-byte character that begins one byte before it is
    // still taken whole.
    while (at < walkEnd && text[at] != '<' && text[at] != '\n') {
        const auto first = static_cast<uint8_t>(text[at]);
        at += first >= 0xC0 ? std::min<size_t>(utf8SequenceLength(first), text.size() - at) : 1;
    }
    return at;
}

// The same stop as walkedRunEnd, the bytes searched at once: most of an article is plain text.
// The walk is only needed where a character may step over the byte found (malformed text) or
// where it stops short of the text's end, at a character's end.
size_t plainRunEnd(std::string_view text, size_t at, size_t walkEnd)
{
    const char* const begin = text.data() + at;
    const auto offsetOf = [&](const void* found, size_t otherwise) {
        return found ? static_cast<size_t>(static_cast<const char*>(found) - text.data())
                     : otherwise;
    };
    // The line feed is searched first, and "<" just in the bytes before it, so the nearer of the
    // two wins.
    const size_t lineEnd = offsetOf(std::memchr(begin, '\n', walkEnd - at), walkEnd);
    const size_t found = offsetOf(std::memchr(begin, '<', lineEnd - at), lineEnd);
    // Nothing was found before a walkEnd that lies inside the text, and that position may split a
    // character. The walk moves it to the character's end.
    if (found == walkEnd && walkEnd < text.size())
        return walkedRunEnd(text, at, walkEnd);
    // utf8SequenceLength gives at most 6: a lead byte further back ends before the byte found.
    for (size_t back = 1; back < 6 && back <= found - at; ++back) {
        // Looks back for a lead byte whose announced length reaches past the byte found. With 0xE3
        // directly before "<", its three bytes would cover the "<", so the walk decides instead.
        const auto byte = static_cast<uint8_t>(text[found - back]);
        if (byte >= 0xC0 && static_cast<size_t>(utf8SequenceLength(byte)) > back)
            return walkedRunEnd(text, at, walkEnd);
    }
    return found;
}

} // namespace

// The name must already be in lower case. The table is read on the first call and kept until the
// program ends, so later edits of the list are not seen and a returned pointer stays valid. Null
// means the name is not listed.
const std::string* starDictColorValue(const std::string& lowerCaseName)
{
    static const std::map<std::string, std::string> colors = loadColorList();
    const auto found = colors.find(lowerCaseName);
    return found == colors.end() ? nullptr : &found->second;
}

// Expects text to begin with the colour tag. Gives the opening font tag and the bytes of source it
// replaces, or nothing when no ">" lies within reach. Any closed tag yields a font tag, even for
// an unknown colour, because the rule for "</c>" writes "</font>" regardless.
std::optional<std::pair<std::string, int64_t>> starDictColorFont(std::string_view text)
{
    const size_t close = text.substr(0, kColorTagReach).find('>');
    if (close == std::string_view::npos) {
        // The view need not end in a NUL, so the length printed is bounded explicitly.
        qCWarning(lcStarDict, "stardict: close tag (>) does not found in line %.*s",
            static_cast<int>(std::min<size_t>(text.size(), kColorTagReach)), text.data());
        return std::nullopt;
    }
    const std::string_view tag = text.substr(0, close + 1);
    const auto length = static_cast<int64_t>(tag.size());
    if (const size_t equals = tag.find('='); equals != std::string_view::npos) {
        // Takes what lies between "=" and ">". For <c c="Red"> the tag has 11 bytes and "=" is at
        // 4, so 5 bytes are taken from 5 on; without their quotes and in lower case they give
        // "red".
        std::string_view value = tag.substr(equals + 1, tag.size() - equals - 2);
        while (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
        if (!value.empty() && value.front() == '"')
            value.remove_prefix(1);
        if (!value.empty() && value.back() == '"')
            value.remove_suffix(1);
        const std::string name
            = QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()))
                  .toLower()
                  .toStdString();
        if (const std::string* color = starDictColorValue(name))
            return std::pair { "<font color=\"" + htmlEscaped(*color) + "\">", length };
    }
    // Reached when the value is not in the list. These tests search the whole tag with letter
    // case, so a longer name that contains the word matches too.
    if (tag.find("tomato") != std::string_view::npos)
        return std::pair { std::string("<font color=\"#991c00\">"), length };
    if (tag.find("darkgray") != std::string_view::npos)
        return std::pair { std::string("<font color=\"#444444\">"), length };
    if (tag.find("blue") != std::string_view::npos)
        return std::pair { std::string("<font color=\"#000aa\">"), length };
    return std::pair { std::string("<font color=\"#444488\">"), length };
}

// Expects text to begin with "<rref>". Nothing is returned without a closing tag, and the
// formatter then copies the opening tag as it stands. For "<rref>a.png</rref>" the name ends at 11
// and 18 bytes are taken.
std::optional<std::pair<std::string, int64_t>> starDictResourceLink(
    std::string_view text, int64_t room, const char* dataPath)
{
    constexpr std::string_view open = "<rref>";
    constexpr std::string_view close = "</rref>";
    const size_t end = text.find(close, open.size());
    if (end == std::string_view::npos)
        return std::nullopt;
    const std::string_view name = text.substr(open.size(), end - open.size());
    const auto taken = static_cast<int64_t>(end + close.size());
    // The 100 bytes are an allowance for the markup around the name. A name that leaves too little
    // room is consumed with an empty piece, so the article goes on after it.
    if (static_cast<int64_t>(name.size()) + 100 >= room)
        return std::pair { std::string(), taken };
    if (!isSafeResourceName(name))
        return std::pair { htmlEscaped(name), taken };
    const std::string source = htmlEscaped(percentEncoded(name, "/"));
    const size_t dot = name.find_last_of('.');
    const std::string_view extension
        = dot == std::string_view::npos ? std::string_view {} : name.substr(dot + 1);
    if (isImageExtension(extension))
        return std::pair { "<img src=\"" + source + "\">", taken };
    if (isSoundExtension(extension)) {
        return std::pair { "<a href=\"" + source + "\"><img src=\"" + relativePrefix(dataPath)
                + iconFor(name) + "/\"> listen</a>",
            taken };
    }
    return std::pair { "<a href=\"" + source + "\">" + htmlEscaped(name) + "</a>", taken };
}

// The result stays shorter than limit bytes, and a limit of 50 or less gives an empty string. New
// output is begun only while out is short of stop; the margin after it absorbs a character that
// crosses stop, and longer pieces are checked by fits.
std::string formatStarDictArticle(
    std::string_view text, int64_t limit, const char* dataPath, bool links)
{
    std::string out;
    const int64_t stop = limit - kLimitMargin;
    bool headwordWritten = false;
    const auto fits = [&](size_t more) { return static_cast<int64_t>(out.size() + more) < limit; };
    size_t at = 0;
    while (at < text.size() && static_cast<int64_t>(out.size()) < stop) {
        // A run of plain characters is copied whole: each of them always fits while the
        // output is short of stop, and the walk ends at the first that begins at or past it.
        // A character is taken while the output before it is short of stop: while it begins
        // before walkEnd.
        const size_t walkEnd
            = std::min(text.size(), at + static_cast<size_t>(stop - static_cast<int64_t>(out.size())));
        const size_t plainEnd = plainRunEnd(text, at, walkEnd);
        if (plainEnd > at) {
            out.append(text.substr(at, plainEnd - at));
            at = plainEnd;
            continue;
        }
        const std::string_view rest = text.substr(at);
        std::string piece;
        // Each branch consumes at least one byte, which guarantees that the loop ends.
        size_t taken = 1;
        if (rest[0] == '\n') {
            piece = "<br>";
        } else {
            std::optional<std::pair<std::string, int64_t>> replaced;
            if (rest.starts_with("<rref>"))
                replaced = starDictResourceLink(
                    rest, limit - static_cast<int64_t>(out.size()), dataPath);
            const size_t krefEnd
                = rest.starts_with("<kref>") ? rest.find("</kref>") : std::string_view::npos;
            if (replaced) {
                piece = replaced->first;
                taken = static_cast<size_t>(replaced->second);
            } else if (krefEnd != std::string_view::npos) {
                // 6 and 7 are the lengths of "<kref>" and "</kref>": in "<kref>cat</kref>" the
                // closing tag is at 9, the word has 3 bytes and 16 are taken.
                const std::string_view word = rest.substr(6, krefEnd - 6);
                if (word.size() < kMaxLinkWordBytes)
                    piece = crossReference(word, dataPath, links);
                taken = krefEnd + 7;
            } else {
                const TagRule* rule = nullptr;
                for (const TagRule& candidate : kRules) {
                    if (rest.starts_with(candidate.tag)) {
                        rule = &candidate;
                        break;
                    }
                }
                if (rule && rule->tag == kColorTag) {
                    // Without its ">" the tag is shown as text: the "<" is copied and the walk
                    // goes on after it.
                    if (const auto color = starDictColorFont(rest)) {
                        piece = color->first;
                        taken = static_cast<size_t>(color->second);
                    } else {
                        piece = "&lt;";
                    }
                } else if (rule) {
                    // Headwords after the first start on a new line; the flag is set after this
                    // test so that the first gets no break.
                    if (rule->tag == kHeadwordTag && headwordWritten)
                        piece = "<br>";
                    if (rule->tag == kHeadwordTag)
                        headwordWritten = true;
                    piece += rule->replacement;
                    taken = rule->tag.size();
                } else {
                    // A tag without a rule is kept through its ">", which lets ordinary HTML in
                    // the entry pass. Without a ">" just the "<" is copied.
                    const size_t close = rest.find('>');
                    taken = close == std::string_view::npos ? 1 : close + 1;
                    piece = rest.substr(0, taken);
                }
            }
        }
        // A piece goes in whole or not at all, and the first that does not fit ends the article,
        // even if a later one would.
        if (!fits(piece.size()))
            break;
        out += piece;
        at += taken;
    }
    return out;
}

// Edits text in place and returns its new length in bytes. Spans may nest: depth counts the
// openings, and copying resumes when it is back at 0. A closing mark with no span open is ordinary
// text.
int64_t removeMarkedSpans(std::string& text, std::string_view opening, std::string_view closing)
{
    std::string out;
    out.reserve(text.size());
    int depth = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const std::string_view rest = std::string_view(text).substr(at);
        if (rest.starts_with(opening))
            ++depth;
        if (depth > 0 && rest.starts_with(closing))
            --depth;
        if (depth > 0)
            continue;
        // Runs of blanks shrink to one throughout the text, not just where a span was removed.
        if (text[at] == ' ' && !out.empty() && out.back() == ' ')
            continue;
        out.push_back(text[at]);
    }
    text = std::move(out);
    return static_cast<int64_t>(text.size());
}

// Returns true when a repeat was cut out; otherwise text is unchanged. The headword inside the
// tags is kept.
bool dropRepeatedHeadword(std::string& text, std::string_view headword)
{
    if (headword.empty())
        return false;
    // The first "</k>" in any case, found in place: every search calls this for each entry.
    size_t close = 0;
    for (;; ++close) {
        close = text.find("</", close);
        if (close == std::string::npos || close + 3 >= text.size())
            return false;
        // Setting bit 0x20 turns "K" (0x4B) into "k" (0x6B), so both cases match. After a
        // different closing tag the search resumes one byte further on.
        if ((text[close + 2] | 0x20) == 'k' && text[close + 3] == '>')
            break;
    }
    size_t at = close + 4;
    while (at < text.size() && static_cast<int8_t>(text[at]) <= 32)
        ++at;
    if (!startsWithNoCase(std::string_view(text).substr(at), headword))
        return false;
    // In "<k>cat</k>", a line feed, then "Cat", at is 11 and end starts at 14. Separators that
    // follow are cut with the repeat, while the line feed before it remains.
    size_t end = at + headword.size();
    while (end < text.size() && isSeparatorChar(static_cast<uint8_t>(text[end])))
        ++end;
    text.erase(at, end - at);
    return true;
}
