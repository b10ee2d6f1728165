/*
 * Keeps "word value" items in one list behind a mutex and moves them to and from text files.
 * Public calls take the lock and then use helpers that expect it held; the mutex is not recursive,
 * so code already holding it must call countLocked, not count. Loading adds to what is already
 * there and records the path, which exportTo needs before it will write.
 */
#include "documents/pdf/TranslationMemory.h"

#include <QFileInfo>
#include <QSaveFile>

#include "japanese/KanjiKana.h"
#include "japanese/TextDecoding.h"
#include "util/files/DataFolder.h"
#include "util/files/FilePaths.h"
#include "util/files/ReplacementFile.h"

TranslationMemory& TranslationMemory::shared()
{
    static TranslationMemory memory;
    return memory;
}

QString TranslationMemory::filePath()
{
    return QString::fromStdString(joinedPath(gDataFolder, "TranslationMemory.txt"));
}

QString TranslationMemory::exportPath()
{
    return QString::fromStdString(joinedPath(gDataFolder, "TranslationMemoryExport.txt"));
}

bool TranslationMemory::isEmpty() const
{
    return count() == 0;
}

int TranslationMemory::count() const
{
    const std::lock_guard hold(mLock);
    return countLocked();
}

int TranslationMemory::countLocked() const
{
    return mItems.GetCount();
}

std::optional<QString> TranslationMemory::value(const QString& word) const
{
    const std::lock_guard hold(mLock);
    const int32_t index = uniDictFind(mItems, word);
    // Items are numbered from 1, so an index of 0 or below means the word is not there.
    if (index <= 0)
        return std::nullopt;
    const std::optional<QString> item = uniDictStringAt(mItems, index);
    if (!item)
        return std::nullopt;
    // Skips the word and its blank: for "勉強 study\tべんきょう" the word has 2 units, so the value
    // starts at position 3.
    return item->mid(word.size() + 1);
}

std::optional<QStringList> TranslationMemory::lookup(const QString& word) const
{
    const std::optional<QString> found = value(word);
    if (!found)
        return std::nullopt;
    return found->split(QLatin1Char('\t'));
}

int TranslationMemory::add(const QString& word, const QString& translation, const QString& reading)
{
    if (word.isEmpty())
        return -1;
    // One hold of the lock covers both the search and the insertion, so two threads adding the
    // same word cannot both find it absent.
    const std::lock_guard hold(mLock);
    if (uniDictFind(mItems, word) > 0)
        return 0;
    addItem(word + QLatin1Char(' ') + translation + QLatin1Char('\t') + reading);
    return 1;
}

void TranslationMemory::addItem(const QString& item)
{
    mItems.AddUniqueString(item);
}

QStringList TranslationMemory::items() const
{
    const std::lock_guard hold(mLock);
    QStringList result;
    for (int32_t i = 1; i <= countLocked(); ++i) {
        if (std::optional<QString> item = uniDictStringAt(mItems, i))
            result << *item;
    }
    return result;
}

void TranslationMemory::clear()
{
    const std::lock_guard hold(mLock);
    mItems.RemoveItemsAfter(0);
    // Without a path exportTo returns -1 until a later load leaves items in the memory.
    mLoadedPath.clear();
}

int TranslationMemory::load(const QString& path)
{
    if (!QFileInfo::exists(path))
        return -1;
    const std::optional<QStringList> lines = readLinesOfTextFile(path.toUtf8().constData());
    const std::lock_guard hold(mLock);
    for (const QString& line : lines.value_or(QStringList())) {
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        // Needs at least one character on each side of the first blank: "a b" is taken, "a " and "
        // b" are skipped.
        if (blank > 0 && blank + 1 < line.size())
            addItem(line);
    }
    if (countLocked() > 0)
        mLoadedPath = path;
    return 0;
}

int TranslationMemory::save(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    // items() copies the list under the lock and releases it, so the slow writing does not block
    // other threads.
    for (const QString& item : items()) {
        if (!item.isEmpty())
            file.write(item.toUtf8() + '\r');
    }
    return commitSaveFile(file) ? 0 : -1;
}

int TranslationMemory::exportTo(const QString& path) const
{
    const QString loaded = loadedPath();
    if (loaded.isEmpty() || !QFileInfo::exists(loaded) || path.isEmpty() || path == loaded)
        return -1;
    return save(path);
}

QString TranslationMemory::loadedPath() const
{
    const std::lock_guard hold(mLock);
    return mLoadedPath;
}
