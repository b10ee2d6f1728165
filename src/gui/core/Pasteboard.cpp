/*
 * Sifts free text and MIME data down to one lookup word or to URLs. The word path refuses
 * unsuitable text first, then trims in three passes and judges separators and line breaks on what
 * is left. The URL functions rely on urlFromText for plain text, which trims, checks the prefix,
 * escapes and then validates; they differ in the prefixes they pass and in whether URL data or
 * split text is looked at first.
 */
#include "gui/core/Pasteboard.h"

#include <algorithm>
#include <functional>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "japanese/ReadingCompare.h"
#include "gui/core/TypedUrls.h"
#include "util/text/CStrings.h"

namespace {

constexpr qsizetype kMaxLookupLength = 63;

// Line feed, carriage return, and the bytes 0x85 and 0x06 read as Latin-1 (NEL and ACK).
const QString& lineBreakCharacters()
{
    static const QString set = QStringLiteral("\n\r\u0085\u0006");
    return set;
}

const QString& wordEdgeCharacters()
{
    static const QString set
        = lineBreakCharacters() + QStringLiteral(" \t,\"'!+*/.;:#$%^&(){}[]<>=-|\u300E\u300F");
    return set;
}

QString trimmedOf(const QString& text, const std::function<bool(QChar)>& trims)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && trims(text[first]))
        ++first;
    // Stopping at first keeps the ends from crossing: text made up of trimmed characters alone
    // comes out empty.
    while (end > first && trims(text[end - 1]))
        --end;
    return text.mid(first, end - first);
}

bool isAllSeparators(const QString& text)
{
    // Tested byte by byte in UTF-8. Empty text passes too, so a word trimmed away to nothing is
    // refused by the same check.
    const QByteArray utf8 = text.toUtf8();
    return std::all_of(utf8.cbegin(), utf8.cend(),
        [](char byte) { return isSeparatorChar(static_cast<uint8_t>(byte)); });
}

// The trimmed text, percent-escaped, when it begins with one of the prefixes and reads as a URL.
std::optional<QUrl> urlFromText(const QString& text, std::initializer_list<const char*> prefixes)
{
    const QString trimmed = text.trimmed();
    const bool prefixed = std::any_of(prefixes.begin(), prefixes.end(),
        [&trimmed](const char* prefix) { return trimmed.startsWith(QLatin1String(prefix)); });
    if (!prefixed)
        return std::nullopt;
    const QUrl url = QUrl::fromEncoded(percentEscapedURLString(trimmed), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

// Pasted and dropped downloads: secure addresses count as much as plain ones.
std::optional<QUrl> webUrlFromText(const QString& text)
{
    return urlFromText(text, { "http://", "https://" });
}

bool isWebUrl(const QUrl& url)
{
    return url.isValid()
        && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

} // namespace

std::optional<QString> lookupWordFromText(const QString& text)
{
    if (text.isEmpty() || text.size() > kMaxLookupLength)
        return std::nullopt;
    const QString trimmed = trimDelimiters(text);
    if (trimmed.isEmpty() || trimmed.size() > kMaxLookupLength)
        return std::nullopt;
    // Mail addresses, file names and host names are not words.
    if (trimmed.contains(u'@') || trimmed.contains(u'.'))
        return std::nullopt;
    QString word = trimmed.toLower();
    for (const char* scheme : { "http:/", "https:/", "ftp:/", "file:/" }) {
        if (word.startsWith(QLatin1String(scheme)))
            return std::nullopt;
    }
    // Each pass runs once and works on what the one before exposed: "+(a)+" loses the plus signs
    // in the second pass and the brackets in the third.
    word = trimmedOf(word, [](QChar c) { return c.isPunct(); });
    word = trimmedOf(word, [](QChar c) { return c.isSymbol(); });
    word = trimmedOf(word, [](QChar c) { return wordEdgeCharacters().contains(c); });
    if (isAllSeparators(word))
        return std::nullopt;
    // Breaks at the ends are gone by now, so "cat\n" still gives "cat"; one left inside, as in
    // "cat\ndog", means more than one line.
    for (QChar c : lineBreakCharacters()) {
        if (word.contains(c))
            return std::nullopt;
    }
    return word;
}

std::optional<QString> lookupWordFromPasteboard()
{
    return lookupWordFromText(QGuiApplication::clipboard()->text());
}

std::optional<QUrl> urlFromPasteboard(const QMimeData* data)
{
    if (!data)
        return std::nullopt;
    // URL data wins over text and is returned whatever its scheme; the prefix rule below applies
    // to text alone.
    if (data->hasUrls() && !data->urls().isEmpty())
        return data->urls().first();
    return urlFromText(data->text(), { "http://" });
}

std::optional<QUrl> urlFromPasteboardString(const QString& string)
{
    QMimeData data;
    data.setText(string);
    return urlFromPasteboard(&data);
}

std::optional<QList<QUrl>> urlsFromPasteboard(const QMimeData* data)
{
    if (!data)
        return std::nullopt;
    const QString text = data->text();
    QStringList parts;
    for (const char* separator : { "\r", "\n", "<br>" }) {
        parts = text.split(QLatin1String(separator));
        if (parts.size() >= 2)
            break;
    }
    if (parts.size() < 2) {
        // URL data decides alone once it is there: if it holds no web address, the text is not
        // tried.
        if (data->hasUrls() && !data->urls().isEmpty()) {
            // Several links dragged at once come as URL data alone.
            QList<QUrl> urls = data->urls();
            urls.removeIf([](const QUrl& url) { return !isWebUrl(url); });
            if (urls.isEmpty())
                return std::nullopt;
            return urls;
        }
        if (const std::optional<QUrl> url = webUrlFromText(text))
            return QList<QUrl> { *url };
        return std::nullopt;
    }
    // Split text gives a list even when no part is a web address: "a\nb" returns an empty list,
    // not std::nullopt.
    QList<QUrl> urls;
    for (const QString& part : parts) {
        if (const std::optional<QUrl> url = webUrlFromText(part))
            urls.append(*url);
    }
    return urls;
}
