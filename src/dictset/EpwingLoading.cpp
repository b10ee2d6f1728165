// The EPWING books of the Dicts folder: one dictionary per subbook with a word search.

#include "dictset/DictOwner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "dictset/DictSetLogging.h"
#include "formats/epwing/EPWINGDict.h"
#include "util/files/DataFolder.h"
#include "util/files/FilePaths.h"

int CDictOwner::LoadEpwingFolder()
{
    if (gDictsFolder.empty())
        return 0;
    const QDir folder(QFile::decodeName(joinedPath(gDictsFolder, "epwing").c_str()));
    int tried = 0;
    // Links to book folders elsewhere count as books; the names are the file system's bytes.
    for (const QFileInfo& entry :
        folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = entry.isSymLink() ? entry.canonicalFilePath() : entry.filePath();
        if (path.isEmpty())
            continue; // a dangling link
        LoadEpwingBook(path);
        ++tried;
    }
    return tried;
}

bool CDictOwner::LoadEpwingBook(const QString& path)
{
    if (Count() >= kMaxDicts)
        return false;
    auto book = std::make_unique<EBook>();
    if (!book->bind(path))
        return false;
    const int subbooks = book->subbookNum();
    for (int index = 0; index < subbooks; ++index) {
        if (!book)
            book = std::make_unique<EBook>();
        if ((book->subbookNum() == 0 && !book->bind(path)) || !book->selectSubbook(index))
            continue; // no word search, or the subbook cannot be read
        book->loadPrefFromFile(std::nullopt);
        auto dict = std::make_unique<EPWINGDict>(std::move(book));
        if (!dict->IsReady() || Count() >= kMaxDicts)
            continue;
        const QString name = QString::fromUtf8(dict->GetName());
        if (storeLoaded(std::move(dict)))
            qCInfo(lcDictSet, "\t%s ( %s ) is loaded. booknum=%d t=%.3f s", qPrintable(name),
                qPrintable(path), index, ownerElapsedSeconds());
    }
    return true;
}
