/*
 * Reads and writes preferences through storedDefault and storeDefault, which pick one of two
 * stores: a map in this process while one is set, otherwise a QSettings opened for the call. The
 * typed accessors convert what these return, and a missing key shows as an invalid QVariant. The
 * defaultsSet functions also announce the key through DefaultsNotifier; storeDefault alone and the
 * seeding of a default stay silent. The map is reached under its mutex, while the file is used
 * with that lock not held.
 */
#include "util/process/Defaults.h"

#include <mutex>
#include <optional>

#include <QFile>
#include <QSettings>
#include <QVariantMap>

#include "util/files/ReplacementFile.h"
#include "util/process/DefaultsNotifier.h"

DefaultsNotifier& DefaultsNotifier::instance()
{
    static DefaultsNotifier notifier;
    return notifier;
}

QSettings userSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("com.yomirax"),
        QStringLiteral("Yomira"));
}

namespace {

struct MemoryStore {
    std::mutex lock;
    std::optional<QVariantMap> values; // set while the preferences stay in memory
};

MemoryStore& memoryStore()
{
    static MemoryStore store;
    return store;
}

// QSettings writes the file beside its place and renames it over; the folder's entry is
// flushed here, so that the new file is the one found after a power cut.
bool syncSettingsFile(QSettings& settings)
{
    // status() reports a failed write only after sync() has tried it, so the order matters.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return false;
    syncFolderOf(QFile::encodeName(settings.fileName()).toStdString());
    return true;
}

// The value under the key; when absent, the default, which is then stored.
QVariant storedOrDefault(const QString& key, const QVariant& defaultValue)
{
    const QVariant stored = storedDefault(key);
    if (stored.isValid())
        return stored;
    storeDefault(key, defaultValue, false);
    return defaultValue;
}

} // namespace

void keepDefaultsInMemory(bool inMemory)
{
    MemoryStore& store = memoryStore();
    const std::lock_guard lock(store.lock);
    // Switching on while already on also empties the store, as emplace replaces the map.
    if (inMemory)
        store.values.emplace();
    else
        store.values.reset();
}

void keepUserDefaultsInMemory()
{
    // The file is read before the lock is taken; the finished map then replaces any earlier store
    // in one step.
    QVariantMap values;
    const QSettings settings = userSettings();
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    MemoryStore& store = memoryStore();
    const std::lock_guard lock(store.lock);
    store.values = std::move(values);
}

QVariant storedDefault(const QString& key)
{
    {
        MemoryStore& store = memoryStore();
        const std::lock_guard lock(store.lock);
        // An empty map still counts as a store: a key it lacks comes back invalid, without a look
        // at the file.
        if (store.values)
            return store.values->value(key);
    }
    return userSettings().value(key);
}

bool storeDefault(const QString& key, const QVariant& value, bool synchronize)
{
    {
        MemoryStore& store = memoryStore();
        const std::lock_guard lock(store.lock);
        if (store.values) {
            if (value.isValid())
                store.values->insert(key, value);
            else
                store.values->remove(key);
            return true;
        }
    }
    QSettings settings = userSettings();
    if (value.isValid())
        settings.setValue(key, value);
    else
        settings.remove(key);
    if (synchronize)
        return syncSettingsFile(settings);
    return settings.status() == QSettings::NoError;
}

void syncDefaults()
{
    {
        MemoryStore& store = memoryStore();
        const std::lock_guard lock(store.lock);
        if (store.values)
            return;
    }
    // QSettings objects for the same file in one process share unsaved changes, so this new one
    // flushes what earlier calls left pending.
    QSettings settings = userSettings();
    syncSettingsFile(settings);
}

bool defaultsBoolForKey(const QString& key)
{
    return storedDefault(key).toBool();
}

int64_t defaultsIntegerForKey(const QString& key)
{
    return storedDefault(key).toLongLong();
}

QVariant defaultsObjectForKey(const QString& key)
{
    return storedDefault(key);
}

bool storedOrDefaultBool(const QString& key, bool defaultValue)
{
    return storedOrDefault(key, defaultValue).toBool();
}

int64_t storedOrDefaultInteger(const QString& key, int64_t defaultValue)
{
    // QVariant has a qlonglong constructor but none for long, which int64_t is on 64-bit Linux;
    // hence the cast.
    return storedOrDefault(key, static_cast<qint64>(defaultValue)).toLongLong();
}

void defaultsSetObjectForKey(const QVariant& object, const QString& key)
{
    // Stored before the signal, so a directly connected receiver that reads the key gets the new
    // value.
    storeDefault(key, object, true);
    emit DefaultsNotifier::instance().valueChanged(key);
}

void defaultsSetBoolForKey(int flag, const QString& key)
{
    defaultsSetObjectForKey((flag & 1) != 0, key);
}

void defaultsSetIntegerForKey(int32_t value, const QString& key)
{
    defaultsSetObjectForKey(static_cast<qint64>(value), key);
}

bool developerToolsEnabled()
{
    return defaultsBoolForKey(QStringLiteral("dev:tools"))
        || qEnvironmentVariable("YOMIRA_DEVELOPER") == QLatin1String("1");
}
