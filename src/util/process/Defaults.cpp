#include "util/process/Defaults.h"

#include <QSettings>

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

bool defaultsBoolForKey(const QString& key)
{
    return userSettings().value(key).toBool();
}

int64_t defaultsIntegerForKey(const QString& key)
{
    return userSettings().value(key).toLongLong();
}

QVariant defaultsObjectForKey(const QString& key)
{
    return userSettings().value(key);
}

namespace {

// The value under the key; when absent, the default, which is then stored.
QVariant storedOrDefault(const QString& key, const QVariant& defaultValue)
{
    QSettings settings = userSettings();
    const QVariant stored = settings.value(key);
    if (stored.isValid())
        return stored;
    settings.setValue(key, defaultValue);
    return defaultValue;
}

} // namespace

bool storedOrDefaultBool(const QString& key, bool defaultValue)
{
    return storedOrDefault(key, defaultValue).toBool();
}

int64_t storedOrDefaultInteger(const QString& key, int64_t defaultValue)
{
    return storedOrDefault(key, static_cast<qint64>(defaultValue)).toLongLong();
}

void defaultsSetObjectForKey(const QVariant& object, const QString& key)
{
    QSettings settings = userSettings();
    if (object.isValid())
        settings.setValue(key, object);
    else
        settings.remove(key);
    settings.sync();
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
