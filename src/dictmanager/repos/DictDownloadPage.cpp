/*
 * Builds the HTML list from annotated links and names the stored page copies. htmlForLinks reads
 * each link back with parseDictLink, drops what is no web address or has no listable name, and
 * turns the rest into table rows, as files or as folders. A language of -1 means unknown and runs
 * from languageField through DictLink to the row, where it suppresses the flags. The functions
 * keep no state and write nothing to disk.
 */
#include "dictmanager/repos/DictDownloadPage.h"

#include <QFileInfo>

#include "dictmanager/repos/HTTPClient.h"
#include "widgets/FlagImages.h"

namespace {

int languageField(const QStringList& fields, qsizetype index)
{
    // value() gives an empty string for an index out of range, which fails the conversion like any
    // other non-number.
    bool ok = false;
    const int value = fields.value(index).toInt(&ok);
    return ok ? value : -1;
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

QString flagTag(int language)
{
    const FlagImage flag = flagImageForLang(language);
    return QStringLiteral("<img src=\"%1\">")
        .arg(escaped(QUrl::fromLocalFile(flag.path).toString(QUrl::FullyEncoded)));
}

bool isListedName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith(u'.')
        && name.compare(QLatin1String("index.html"), Qt::CaseInsensitive) != 0
        && name.compare(QLatin1String("README"), Qt::CaseInsensitive) != 0;
}

QString linkRow(const DictLink& link)
{
    const QString name = link.address.fileName();
    const QString address = escaped(link.address.toString(QUrl::FullyEncoded));
    QString row;
    if (!QFileInfo(name).suffix().isEmpty()) {
        row = QStringLiteral("<tr><td>");
        // One known language alone shows no flag.
        if (link.source >= 0 && link.target >= 0)
            row += flagTag(link.source) + u' ' + flagTag(link.target);
        // Both values go into one arg call: with chained calls a "%2F" in the encoded address
        // would be taken for the second placeholder.
        row += QStringLiteral("</td> <td><a href=\"%1\">%2</a></td>").arg(address, escaped(name));
    } else {
        row = QStringLiteral("<tr><td><img src=\"/icons/folder.gif\" alt=\"[DIR]\"></td>"
                             "<td><a href=\"%1/\">%2/</a></td>")
                  .arg(address, escaped(name));
    }
    return row
        + QStringLiteral("<td align=\"right\"> </td><td align=\"right\"> %1  </td></tr>\n")
              .arg(escaped(link.size));
}

} // namespace

DictLink parseDictLink(const QString& link)
{
    // An address that strict parsing refuses gives an empty QUrl, whose empty file name keeps it
    // out of the table.
    const QUrl url(link, QUrl::StrictMode);
    // "0=7=1.2MB" gives 0, 7 and "1.2MB"; a link without a fragment gives -1, -1 and no size.
    const QStringList fields = url.fragment(QUrl::FullyDecoded).split(u'=');
    return DictLink { url.adjusted(QUrl::RemoveFragment), languageField(fields, 0),
        languageField(fields, 1), fields.value(2) };
}

QString htmlForLinks(const QStringList& links, const QString& key)
{
    if (links.isEmpty())
        return {};
    QString html = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
        "\"http://www.w3.org/TR/html4/loose.dtd\"> <html><head>"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; "
        "object-src 'none'\">"
        "<title>%1</title> </head>\n")
                       .arg(escaped(key));
    html += QStringLiteral("<body> <h1>%1 %2 dictionaries </h1>\n")
                .arg(links.size())
                .arg(escaped(key.toUpper()));
    html += QStringLiteral(
        "<a href=\"yomira://edict\">Edict</a>  -  <a href=\"yomira://xdxf\">XDXF</a> - "
        "<a href=\"yomira://stardict1\">StarDict1 </a> - <a href=\"yomira://stardict2\">StarDict2 "
        "</a> - <a href=\"yomira://stardict3\">StarDict3 </a><br>\n");
    html += QStringLiteral("<table><tr><th colspan=\"5\"><hr></th></tr>\n");
    for (const QString& text : links) {
        const DictLink link = parseDictLink(text);
        if (isWebAddress(link.address) && isListedName(link.address.fileName()))
            html += linkRow(link);
    }
    html += QStringLiteral("<tr><th colspan=\"5\"><hr></th></tr></table></body></html>\n");
    return html;
}

QString pageCopyFileName(const QUrl& url)
{
    QString path = url.path(QUrl::FullyEncoded);
    while (path.endsWith(u'/'))
        path.chop(1);
    QString name = url.host(QUrl::FullyEncoded) + u'\\' + path;
    // Only the last part is looked at, so that a dot in the host or in a folder does not pass for
    // an extension.
    if (QFileInfo(path.section(u'/', -1)).suffix().isEmpty())
        name += QStringLiteral(".html");
    name.replace(u'/', u'\\');
    return name;
}
