/*
 * Builds an HTML table of the SVG drawings in one folder, a page at a time, and saves it beside
 * them. The folder is listed and sorted once; each call then cuts its range out of the kept list
 * and turns the names into cells. The image links are bare file names, so the saved page works
 * only from within that folder.
 */
#include "kanji/KvgIndexPage.h"

#include "kanji/KvgLog.h"
#include "util/files/DataFolder.h"

#include <algorithm>
#include <optional>

#include <QDir>
#include <QSaveFile>
#include <QUrl>

namespace {

constexpr qsizetype kPerPage = 200;
constexpr qsizetype kPerRow = 10;

// The folder matters only at the first call; later calls return the kept list whatever they pass.
// Subfolders are not searched, and the suffix must be lower-case "svg".
const QStringList& drawingNames(const QString& folder)
{
    static std::optional<QStringList> names;
    if (!names) {
        QStringList found;
        for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files)) {
            if (entry.suffix() == u"svg")
                found.append(entry.fileName());
        }
        std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        names = std::move(found);
    }
    return *names;
}

// The name without its extension and without one leading "0": 04e00.svg gives 4e00.
QString codeText(const QString& name)
{
    QString code = name.left(name.lastIndexOf(u'.'));
    if (code.startsWith(u'0'))
        code.remove(0, 1);
    return code.toHtmlEscaped();
}

QString cell(const QString& name, qsizetype position)
{
    const QString source = QString::fromLatin1(QUrl::toPercentEncoding(name));
    const QString code = codeText(name);
    // One arg() call fills all the places in a single pass. Chained calls would take a "%20" in
    // the encoded file name for a place marker. The position is padded to four digits, so 7 shows
    // as 0007.
    return QStringLiteral("<td><img src=\"%1\"><br>%2 (&#x%3)  0x%3</td>\n")
        .arg(source.toHtmlEscaped(), QStringLiteral("%1").arg(position, 4, 10, QChar(u'0')), code);
}

} // namespace

QString kvgIndexFolder()
{
    const std::string folder = dataFolderPath("kvgkanji");
    return QString::fromStdString(folder);
}

QString makeKvgIndexPage(int page)
{
    const QString folder = kvgIndexFolder();
    qCDebug(lcStrokeOrder) << folder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    const QStringList& names = drawingNames(folder);
    const qsizetype count = names.size();
    // 450 drawings give 450 / 200 + 1 = 3 pages, numbered 0 to 2.
    const qsizetype pages = count / kPerPage + 1;
    if (page < 1 || page >= pages)
        page = 0;

    QString html = QStringLiteral(
        "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\n<head>\n"
        "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\" />\n"
        "\t<title>Kanji List</title>\n</head><body>\n"
        "<table border=\"1\" width=\"100%\" cellspacing=\"0\" cellpadding=\"5\" "
        "align=\"center\">\n");
    const qsizetype first = page * kPerPage;
    const qsizetype end = std::min(first + kPerPage, count);
    // No row is open yet, so the first cell starts one without closing another. The eleventh cell
    // has i - first = 10, which is row 1, and closes row 0.
    qsizetype lastRow = -1;
    for (qsizetype i = first; i < end; ++i) {
        const QString& name = names[i];
        if (name.isEmpty())
            continue;
        const qsizetype row = (i - first) / kPerRow;
        if (row != lastRow) {
            if (lastRow >= 0)
                html += QStringLiteral("</tr>");
            html += QStringLiteral("<tr>");
            lastRow = row;
        }
        html += cell(name, i + 1);
    }
    html += QStringLiteral("</tr></table> </body> </html>");

    // QSaveFile replaces the old page only at commit(), so a failed write leaves it whole. The
    // caller gets the HTML either way.
    QSaveFile file(folder + QStringLiteral("/KVG.html"));
    if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0 || !file.commit())
        qCWarning(lcStrokeOrder) << "cannot write" << file.fileName();
    return html;
}
