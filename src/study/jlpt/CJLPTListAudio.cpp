// Downloaded JLPT recordings: whether the audio folders are there, and installing an archive
// of them.

#include "study/jlpt/CJLPTList.h"

#include <QDir>
#include <QFileInfo>

#include "dictmanager/archive/UnzipThread.h"
#include "study/jlpt/JLPTLogging.h"
#include "study/jlpt/JLPTResources.h"

bool CJLPTList::CheckAudioFolders()
{
    mAudioAvailable = false;
    const QString base = QString::fromStdString(jlptAudioFolder());
    for (int level = 1; !base.isEmpty() && level <= kLevelLists && !mAudioAvailable; ++level)
        mAudioAvailable = QFileInfo(base + QStringLiteral("/JLPT %1").arg(level)).isDir();
    return mAudioAvailable;
}

bool installJLPTAudioArchive(const QString& path)
{
    const QFileInfo archive(path);
    if (!archive.fileName().contains(QLatin1String("jlptaudio"), Qt::CaseInsensitive)
        || archive.suffix() != QLatin1String("zip"))
        return false;
    const QString folder = QString::fromStdString(jlptAudioFolder());
    // The data folder itself must be there: only "jlpt" is made.
    if (folder.isEmpty() || (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)))
        return false;
    // The extractor refuses entries that would land outside the folder (absolute names, "..",
    // links).
    return runUnzipThread(path, folder, [path](int result) {
        if (result != 0)
            qCWarning(lcJLPT) << "The JLPT recordings of" << path << "were not all unpacked:"
                              << result;
        sharedJLPTList().CheckAudioFolders();
    });
}
