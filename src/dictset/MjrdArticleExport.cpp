/*
 * Walks the raw lines of the EDICT data file, asks the Russian dictionary for each headword's
 * article and gathers the results in memory. The file is written only after the walk, through a
 * QSaveFile, so a failed write does not leave a half-written export in place of an earlier one.
 */
#include "dictset/MjrdArticleExport.h"

#include "dictset/DictCenter.h"
#include "engine/dict/ZDict.h"
#include "japanese/TextDecoding.h"
#include "util/files/DataFolder.h"
#include "util/files/ReplacementFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

int exportMjrdArticles(const DictCenter& center)
{
    CZDict* edict = center.getDictByName("edict");
    CZDict* mjrd = center.getDictByName("MJRD.utf8");
    if (!edict || !mjrd)
        return 0;
    int64_t length = 0;
    const std::unique_ptr<char[]> content = readWholeContent(edict->GetDataPath(), length);
    if (!content)
        return 0;

    QByteArray articles;
    QString previous;
    const char* const end = content.get() + length;
    // The pointer rests on the newline before the next line, and the loop's increment steps over
    // it. Content without a newline gives null and skips the loop.
    const char* line = static_cast<const char*>(std::memchr(content.get(), '\n', length));
    // The first line is EDICT's header.
    while (line && line < end) {
        ++line;
        // After a final newline no bytes remain: the line end becomes the content's end, and the
        // empty headword is skipped below.
        const char* lineEnd = static_cast<const char*>(std::memchr(line, '\n', end - line));
        if (!lineEnd)
            lineEnd = end;
        const char* blank = static_cast<const char*>(std::memchr(line, ' ', lineEnd - line));
        const std::optional<QString> headword
            = stringFromBytes(line, (blank ? blank : lineEnd) - line, edict->GetEncoding());
        if (headword && !headword->isEmpty()) {
            const std::optional<QString> article = mjrd->GetArticleText(*headword, 1);
            // Only the last article written is compared, so A, A, B, A comes out as A, B, A.
            if (article && *article != previous) {
                articles += article->toUtf8() + '\r';
                previous = *article;
            }
        }
        line = lineEnd < end ? lineEnd : nullptr;
    }

    const QString path = QString::fromStdString(dataFolderPath("dev/MJRD-e.utf8"));
    if (path.isEmpty())
        return -1; // no data folder known: never a path of the working folder or the root
    // QSaveFile does not create missing folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(articles) != articles.size()
        || !commitSaveFile(file))
        return -1;
    return 0;
}
