#include "util/text/UrlEscaping.h"

#include <QUrl>

QString percentEscapeURL(const QString& text)
{
    // toPercentEncoding keeps the unreserved characters by itself, but always escapes '%'; as
    // every '%' it writes starts an escape, each "%25" is a '%' of the text.
    static const QByteArray kKept = QByteArrayLiteral(":/?#[]@!$&'()*+,;=");
    return QString::fromLatin1(
        QUrl::toPercentEncoding(text, kKept).replace(QByteArrayLiteral("%25"), "%"));
}
