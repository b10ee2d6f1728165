/*
 * Plays a sound held inside a pack by way of a temporary file. The path is checked and the member
 * read into memory before the previous temporary file is removed, so a bad link leaves that file
 * alone.
 */
#include "documents/ResourcePackAudio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "documents/LinkedFiles.h"
#include "engine/prefs/ResPack.h"
#include "gui/core/WordSound.h"

bool playResourcePackAudio(const QString& path, CSound& sound)
{
    const QFileInfo member(path);
    const QString name = member.fileName();
    const QString parent = member.path();
    if (name.isEmpty()
        || QFileInfo(parent).fileName().compare(QLatin1String("res"), Qt::CaseInsensitive) != 0)
        return false;
    const QString pack = parent + QStringLiteral(".pck");
    if (!QFileInfo::exists(pack))
        return false;
    const std::unique_ptr<ResPackBuffer> buffer = ResPack(pack).ReadFile(name.toUtf8());
    if (!buffer || buffer->length() < 1)
        return false;
    const QString tmpFolder = dictsFolderString() + QStringLiteral("tmp");
    QDir().mkdir(tmpFolder);
    QString target = tmpFolder + QStringLiteral("/tempAudio");
    // suffix() is the part after the last dot: "a.b.mp3" becomes "tempAudio.mp3".
    if (const QString extension = member.suffix(); !extension.isEmpty())
        target += u'.' + extension;
    QFile::remove(target);
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(buffer->bytes) != buffer->length()
        || !file.commit())
        return false;
    sound.SetFile(target);
    if (sound.IsLoaded())
        sound.Play();
    // True means the member was written out, even if the sound could not load it.
    return true;
}
