/*
 * Turns file references in text into links and finds the folders that links point into.
 * applyFileLinkRule takes the name from the text, linkedFile and fileInsideFolder resolve it to an
 * existing file below the given folder, and the marker with its name is then replaced by an arrow
 * that carries the link. A piece is changed only when such a file was found. The remaining
 * functions locate the linked-text folder, the dictionaries folder and the folder of the
 * dictionary a window points to.
 */
#include "documents/LinkedFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>

#include "dictset/DictCenter.h"
#include "dictset/DictSetInUse.h"
#include "documents/MainWindowDocument.h"
#include "engine/names/DictKinds.h"
#include "engine/dict/ZDict.h"
#include "util/files/DataFolder.h"
#include "gui/core/AttributedTextDocument.h"

namespace {

const QString kFileMarker = QStringLiteral("file:");
const QString kLinkArrow = QStringLiteral("\u25B6");

// The end of the first ".txt", else of the first ".htm" (".html" taken whole); -1 for none.
qsizetype linkedNameEnd(const QString& text)
{
    if (const qsizetype txt = text.indexOf(QLatin1String(".txt"), 0, Qt::CaseInsensitive); txt >= 0)
        return txt + 4;
    const qsizetype htm = text.indexOf(QLatin1String(".htm"), 0, Qt::CaseInsensitive);
    if (htm < 0)
        return -1;
    const bool html = htm + 4 < text.size() && text[htm + 4].toLower() == u'l';
    return htm + (html ? 5 : 4);
}

// The file of that name directly or below the folder, when it is one; dictionary text names
// it, so a name cannot climb out of the folder.
std::optional<QString> linkedFile(const QString& folder, const QString& name)
{
    if (name.isEmpty() || name.contains(u'/') || name.contains(QLatin1String("..")))
        return std::nullopt;
    return fileInsideFolder(QDir(folder).filePath(name), folder);
}

} // namespace

std::optional<QString> fileInsideFolder(const QString& path, const std::optional<QString>& folder)
{
    if (!folder)
        return std::nullopt;
    const QString root = QFileInfo(*folder).canonicalFilePath();
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    // Canonical paths have symbolic links and dots resolved, so a link in the folder to a file
    // elsewhere is refused. The added slash keeps /d/TEXT2/a.txt from passing for a file of
    // /d/TEXT.
    if (root.isEmpty() || !file.isFile() || !canonical.startsWith(root + u'/'))
        return std::nullopt;
    return canonical;
}

AttributedText hyperlinkFromString(const QString& string, const QUrl& url)
{
    TextAttributes link;
    link.link = url.toString();
    return AttributedText(string, link);
}

std::optional<QString> linkedTextFolderIn(const QString& dictsFolder)
{
    for (const char* name : { "TEXT", "EIJIRO/TEXT" }) {
        const QString folder = QDir(dictsFolder).filePath(QString::fromLatin1(name));
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return std::nullopt;
}

std::optional<QString> linkedTextFolder()
{
    // Looked up on the first call only, so the dictionaries folder has to be set before it.
    static const std::optional<QString> folder = linkedTextFolderIn(dictsFolderString());
    return folder;
}

bool applyFileLinkRule(QTextDocument& piece, const std::optional<QString>& folder)
{
    // In "see file:a.txt now" the marker is at 4 and the name runs from 9 to 14; these offsets
    // also serve as cursor positions below.
    const QString text = piece.toPlainText();
    const qsizetype marker = text.indexOf(kFileMarker, 0, Qt::CaseInsensitive);
    if (marker < 0 || !folder)
        return false;
    const qsizetype nameEnd = linkedNameEnd(text);
    const qsizetype nameStart = marker + kFileMarker.size();
    if (nameEnd <= nameStart)
        return false;
    const std::optional<QString> file
        = linkedFile(*folder, text.mid(nameStart, nameEnd - nameStart));
    if (!file)
        return false;
    QTextCursor cursor(&piece);
    // One past the marker's start, since a cursor reports the format of the character before it.
    cursor.setPosition(static_cast<int>(marker) + 1);
    const QTextCharFormat format = cursor.charFormat();
    cursor.setPosition(static_cast<int>(marker));
    cursor.setPosition(static_cast<int>(nameEnd), QTextCursor::KeepAnchor);
    cursor.insertText(QStringLiteral(" "), format);
    // Back to the front, so the arrow goes before the space.
    cursor.setPosition(static_cast<int>(marker));
    insertAttributedText(
        cursor, hyperlinkFromString(kLinkArrow, QUrl::fromLocalFile(*file)), format);
    return true;
}

std::optional<QUrl> lastResultDictFolderURL(const MainWindowDocument* mainWindow)
{
    if (!mainWindow)
        return std::nullopt;
    const CZDict* dict
        = DictSetInUse::current()->center().getDict(mainWindow->indexOfLastResultiveDict());
    if (!dict || !dict->GetPath())
        return std::nullopt;
    QString folder = QFileInfo(QString::fromUtf8(dict->GetPath())).absolutePath();
    if (dict->GetKind() == DictKind::StarDict && QFileInfo::exists(folder + QStringLiteral("/res")))
        folder += QStringLiteral("/res");
    // Relative links resolve inside the folder only with the slash at the end; without it the last
    // folder name would be replaced.
    return QUrl::fromLocalFile(folder + u'/');
}

QString dictsFolderString()
{
    QString folder = QString::fromStdString(gDictsFolder);
    // An empty folder stays empty rather than becoming the root.
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}
