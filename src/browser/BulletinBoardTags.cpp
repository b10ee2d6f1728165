#include "browser/BulletinBoardTags.h"

#include <utility>

#include <QRegularExpression>

namespace {

constexpr Qt::CaseSensitivity kAnyCase = Qt::CaseInsensitive;

// The character references that escaping itself writes; any other stays as written, and so
// reaches the attribute as plain text.
constexpr std::pair<QLatin1StringView, QChar> kReferences[] = {
    { QLatin1StringView("&amp;"), QLatin1Char('&') },
    { QLatin1StringView("&lt;"), QLatin1Char('<') },
    { QLatin1StringView("&gt;"), QLatin1Char('>') },
    { QLatin1StringView("&quot;"), QLatin1Char('"') },
    { QLatin1StringView("&#39;"), QLatin1Char('\'') },
    { QLatin1StringView("&apos;"), QLatin1Char('\'') },
};

// The address a tag's text means: it stands in the page's HTML, so "&amp;" is one '&'.
QString addressOf(QStringView text)
{
    QString address;
    for (qsizetype at = 0; at < text.size();) {
        bool decoded = false;
        if (text[at] == u'&') {
            for (const auto& [reference, character] : kReferences)
                if (text.sliced(at).startsWith(reference, kAnyCase)) {
                    address += character;
                    at += reference.size();
                    decoded = true;
                    break;
                }
        }
        if (!decoded)
            address += text[at++];
    }
    return address;
}

// Web and mail addresses and relative ones; a browser drops tabs and line ends inside an
// address and blanks around it, so "java\tscript:" is refused as well.
bool isLinkable(const QString& address)
{
    QString url;
    for (const QChar c : address)
        if (c != u'\t' && c != u'\n' && c != u'\r')
            url += c;
    static const QRegularExpression scheme(
        QStringLiteral("^[\\x00-\\x20]*([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch match = scheme.match(url);
    if (!match.hasMatch())
        return true;
    const QString name = match.captured(1).toLower();
    return name == u"http" || name == u"https" || name == u"mailto";
}

// The attribute value of a linkable address, else nothing.
std::optional<QString> attributeOf(QStringView text)
{
    const QString address = addressOf(text);
    if (!isLinkable(address))
        return std::nullopt;
    return address.toHtmlEscaped();
}

// A tag around an address and the HTML it becomes: before, the escaped address, after. The
// link with an address, "[url=address]text[/url]", has the text as well.
struct AddressTag {
    QLatin1StringView open;
    QLatin1StringView close;
    QLatin1StringView before;
    QLatin1StringView after;
    bool withText = false;
};

constexpr AddressTag kAddressTags[] = {
    { QLatin1StringView("[url="), QLatin1StringView("[/url]"), QLatin1StringView("<a href=\""),
        QLatin1StringView("</a><br>"), true },
    { QLatin1StringView("[url]"), QLatin1StringView("[/url]"), QLatin1StringView("<a href=\""),
        QLatin1StringView("\">link</a>") },
    { QLatin1StringView("[img]"), QLatin1StringView("[/img]"), QLatin1StringView("<img src=\""),
        QLatin1StringView("\" alt=\"\" />") },
    { QLatin1StringView("[iframe]"), QLatin1StringView("[/iframe]"),
        QLatin1StringView("<frame src=\""), QLatin1StringView("\"/>") },
};

int convertAddressTags(QString& text);

// The HTML of one tag given the text between its open and close, or nothing when it stays as
// written (no linkable address); conversions counts the tags converted.
std::optional<QString> tagHtml(const AddressTag& tag, QStringView inner, int& conversions)
{
    if (!tag.withText) {
        const std::optional<QString> address = attributeOf(inner);
        if (!address)
            return std::nullopt;
        ++conversions;
        return tag.before + *address + tag.after;
    }
    const qsizetype close = inner.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    const std::optional<QString> href = attributeOf(inner.first(close));
    if (!href)
        return std::nullopt;
    // An image inside the link is converted here: the output is never searched again, so that
    // no later tag can reach into an attribute written before.
    QString caption = inner.sliced(close + 1).toString();
    conversions += convertAddressTags(caption) + 1;
    return tag.before + *href + QLatin1StringView("\"> ") + caption + tag.after;
}

// Converts the tags from first to last; the number converted.
int convertAddressTags(QString& text)
{
    int conversions = 0;
    qsizetype position = 0;
    for (;;) {
        const AddressTag* tag = nullptr;
        qsizetype start = -1;
        for (const AddressTag& candidate : kAddressTags) {
            const qsizetype at = text.indexOf(candidate.open, position, kAnyCase);
            if (at >= 0 && (start < 0 || at < start)) {
                start = at;
                tag = &candidate;
            }
        }
        if (!tag)
            break;
        const qsizetype inner = start + tag->open.size();
        const qsizetype end = text.indexOf(tag->close, inner, kAnyCase);
        const std::optional<QString> html = end < 0
            ? std::nullopt
            : tagHtml(*tag, QStringView(text).sliced(inner, end - inner), conversions);
        if (!html) {
            position = inner;
            continue;
        }
        text.replace(start, end + tag->close.size() - start, *html);
        position = start + html->size();
    }
    return conversions;
}

} // namespace

std::optional<QString> convertBulletinBoardTags(const QString& source)
{
    if (!source.contains(QLatin1StringView("[url"), kAnyCase)
        && !source.contains(QLatin1StringView("[img]"), kAnyCase))
        return std::nullopt;
    QString text = source;
    if (convertAddressTags(text) == 0)
        return std::nullopt;
    text.replace(QLatin1StringView("[B]"), QLatin1StringView("<b>"), kAnyCase);
    text.replace(QLatin1StringView("[/B]"), QLatin1StringView("</B>"), kAnyCase);
    return text;
}
