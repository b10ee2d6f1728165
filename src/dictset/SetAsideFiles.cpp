/*
 * Keeps two maps from a path to the size and modification time its file had, under one mutex: one
 * mirrored in the preferences when persisting, one that lives only as long as the object. A
 * look-up stats the file anew and compares, so an entry holds only while both values still match.
 * A change to the mirrored map writes the whole map back while the mutex is still held, so saves
 * cannot overtake each other.
 */
#include "dictset/SetAsideFiles.h"

#include <sys/stat.h>

#include <QStringList>

#include "util/process/Defaults.h"

namespace {

const QString kPreferenceKey = QStringLiteral("CDictOwner:setAsideFiles");

} // namespace

SetAsideFiles::SetAsideFiles(bool persist)
    : mPersist(persist)
{
    if (mPersist)
        load();
}

bool SetAsideFiles::stampOf(const std::string& path, Stamp& stamp)
{
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return false;
    stamp.size = static_cast<int64_t>(info.st_size);
    // Seconds and nanoseconds make one number: 2 s and 5 ns give 2000000005, so two writes within
    // one second can still differ.
    stamp.modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000
        + static_cast<int64_t>(info.st_mtim.tv_nsec);
    return true;
}

bool SetAsideFiles::setAside(const std::string& path)
{
    Stamp stamp;
    if (!stampOf(path, stamp))
        return true; // nothing to keep: gone files are not met again
    const std::lock_guard lock(mMutex);
    const auto [place, added] = mFiles.try_emplace(path, stamp);
    if (!added && place->second == stamp)
        return false;
    // Matters for a known path whose file has changed: it counts as newly set aside.
    place->second = stamp;
    saveLocked();
    return true;
}

void SetAsideFiles::setAsideForSession(const std::string& path)
{
    Stamp stamp;
    if (!stampOf(path, stamp))
        return;
    const std::lock_guard lock(mMutex);
    mSessionFiles[path] = stamp;
}

bool SetAsideFiles::isSetAside(const std::string& path)
{
    Stamp now;
    const bool stamped = stampOf(path, now);
    const std::lock_guard lock(mMutex);
    if (const auto place = mSessionFiles.find(path); place != mSessionFiles.end()) {
        if (stamped && now == place->second)
            return true;
        // A stale session entry goes, but the saved list is still asked below.
        mSessionFiles.erase(place);
    }
    const auto place = mFiles.find(path);
    if (place == mFiles.end())
        return false;
    if (stamped && now == place->second)
        return true;
    mFiles.erase(place);
    saveLocked();
    return false;
}

void SetAsideFiles::forget(const std::string& path)
{
    const std::lock_guard lock(mMutex);
    mSessionFiles.erase(path);
    if (mFiles.erase(path) > 0)
        saveLocked();
}

void SetAsideFiles::load()
{
    // One line per file: size, time and path, tab-separated (a path may hold tabs: it is last).
    const QStringList lines = defaultsObjectForKey(kPreferenceKey).toStringList();
    const std::lock_guard lock(mMutex);
    for (const QString& line : lines) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() < 3)
            continue;
        bool sizeRead = false;
        bool timeRead = false;
        const Stamp stamp { fields[0].toLongLong(&sizeRead), fields[1].toLongLong(&timeRead) };
        // Section 2 runs to the end of the line, so tabs inside the path survive the split above.
        const QString path = line.section(u'\t', 2);
        if (sizeRead && timeRead && !path.isEmpty())
            mFiles[path.toStdString()] = stamp;
    }
}

void SetAsideFiles::saveLocked() const
{
    // The caller holds mMutex, which cannot be locked again here.
    if (!mPersist)
        return;
    QStringList lines;
    for (const auto& [path, stamp] : mFiles)
        lines << QStringLiteral("%1\t%2\t%3")
                     .arg(stamp.size)
                     .arg(stamp.modified)
                     .arg(QString::fromStdString(path));
    storeDefault(kPreferenceKey, lines.isEmpty() ? QVariant() : QVariant(lines), true);
}
