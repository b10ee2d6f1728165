#include "util/process/Defaults.h"

#include <QSettings>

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

void defaultsSetObjectForKey(const QVariant& object, const QString& key)
{
    QSettings settings = userSettings();
    if (object.isValid())
        settings.setValue(key, object);
    else
        settings.remove(key);
}

void defaultsSetBoolForKey(int flag, const QString& key)
{
    userSettings().setValue(key, (flag & 1) != 0);
}

void defaultsSetIntegerForKey(int32_t value, const QString& key)
{
    userSettings().setValue(key, static_cast<qint64>(value));
}
