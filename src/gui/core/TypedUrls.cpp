/*
 * Turns what the user typed into an escaped URL string. urlStringFromUserText completes the
 * address first and escapes last, so the escaping covers the whole address.
 */
#include "gui/core/TypedUrls.h"

namespace {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isKeptInURL(char c)
{
    // '%' is absent because whether it stays depends on the two characters after it.
    static const QByteArray kept = QByteArrayLiteral("-._~:/?#[]@!$&'()*+,;=");
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || kept.contains(c);
}

} // namespace

QByteArray percentEscapedURLString(const QString& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray escaped;
    escaped.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        // "%20" stays as it is, while "50%" becomes "50%25"; the length test comes first so that
        // no byte past the end is read.
        const bool startsEscape
            = c == '%' && i + 2 < utf8.size() && isHexDigit(utf8[i + 1]) && isHexDigit(utf8[i + 2]);
        if (isKeptInURL(c) || startsEscape) {
            escaped.append(c);
            continue;
        }
        // The cast keeps the table index from going negative where char is signed: byte 0xC3 gives
        // "%C3".
        const auto byte = static_cast<unsigned char>(c);
        escaped.append('%');
        escaped.append(kHex[byte >> 4]);
        escaped.append(kHex[byte & 0xF]);
    }
    return escaped;
}

std::optional<QString> urlStringFromUserText(const QString& text)
{
    QString address = text.trimmed();
    if (!address.contains(QLatin1String("://"))) {
        if (!address.contains(u'.'))
            return std::nullopt;
        address.prepend(address.startsWith(QLatin1String("www")) ? QLatin1String("http://")
                                                                 : QLatin1String("http://www."));
    }
    // The escaped bytes are all ASCII, so Latin-1 decoding loses nothing.
    return QString::fromLatin1(percentEscapedURLString(address));
}
