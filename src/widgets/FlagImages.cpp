/*
 * Finds a flag pixmap for a language number and joins two of them for a language pair. The number
 * gives a name, the name is looked up as a PNG in each folder in turn, and the first file that
 * loads is kept in a static hash for the life of the process. Pair images are built from the
 * single flags and kept in a second hash. Neither hash is ever emptied or locked.
 */
#include "widgets/FlagImages.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPair>

#include "engine/names/DictNames.h"
#include "widgets/ImageAdditions.h"
#include "util/files/FileManagerUtils.h"

namespace {

// Debian's 16 x 11 country flags (famfamfam-flag-png).
const char kSystemFlagFolder[] = "/usr/share/flags/countries/16x11";

// The image named "<name>.png" from the first folder that has it; shared by name.
const FlagImage* namedFlag(const QString& name)
{
    // Only images that loaded are stored, so a name with no file searches the folders again on
    // each call.
    static QHash<QString, FlagImage> loaded;
    if (const auto found = loaded.constFind(name); found != loaded.constEnd())
        return &found.value();
    for (const QString& folder : flagImageFolders()) {
        const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
        if (!QFileInfo(path).isFile())
            continue;
        QPixmap image(path);
        // The pointer goes into the hash, where a later insert may move the entries: copy the
        // value before looking up another name.
        if (!image.isNull())
            return &loaded.insert(name, FlagImage { image, path }).value();
    }
    return nullptr;
}

} // namespace

QStringList flagImageFolders()
{
    QStringList folders { QString::fromLatin1(kSystemFlagFolder) };
    // The folder name is appended without a separator, so resourcesPath() has to end in one.
    if (const QString resources = resourcesPath(); !resources.isEmpty())
        folders.append(resources + QStringLiteral("flags"));
    return folders;
}

FlagImage flagImageForLang(int language)
{
    const char* code = flagNameForLanguage(language);
    // A code that starts with '?' counts as no code, just as null and empty do.
    const QString name
        = code && *code && *code != '?' ? QString::fromLatin1(code) : QStringLiteral("unk");
    const FlagImage* flag = namedFlag(name);
    if (!flag)
        flag = namedFlag(QStringLiteral("world"));
    return flag ? *flag : FlagImage {};
}

QPixmap flagImageForLangPair(int first, int second)
{
    // The key is ordered: (1, 0) and (0, 1) are two entries, with the flags in opposite places.
    static QHash<QPair<int, int>, QPixmap> composed;
    const QPair<int, int> pair(first, second);
    if (const auto found = composed.constFind(pair); found != composed.constEnd())
        return found.value();
    const FlagImage left = flagImageForLang(first);
    const FlagImage right = flagImageForLang(second);
    // A failed pair is not stored, so the next call tries it again.
    if (left.image.isNull() || right.image.isNull())
        return {};
    const QPixmap image = QPixmap::fromImage(
        ImageAdditions::composeFlagImage(left.image.toImage(), right.image.toImage(), 0));
    composed.insert(pair, image);
    return image;
}
