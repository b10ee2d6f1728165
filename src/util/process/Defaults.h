#pragma once

// The user's preferences: one INI file per user ("com.yomirax" / "Yomira"), keys kept as the
// preferences window writes them ("common:sEnableLog"). Each call opens its own QSettings, so
// every function may be called from any thread.

#include <cstdint>

#include <QSettings>
#include <QString>
#include <QVariant>

// The settings file itself, for callers that keep more than one value ("com.yomirax" /
// "Yomira", INI format, the user's scope).
QSettings userSettings();

// For programs that must leave the user's preferences alone (the command-line search): while
// on, the accessors below and the engine's preference items read and write a store of this
// process that starts empty, and no file is touched. Switching it off drops that store.
void keepDefaultsInMemory(bool inMemory);
// The same, the store starting as a copy of the settings file: the program reads what the user
// chose in the application (its dictionaries and their order) and changes none of it.
void keepUserDefaultsInMemory();
// The value under the key in the store in use; an invalid QVariant when absent.
QVariant storedDefault(const QString& key);
// Stores the value (an invalid QVariant removes the key), the settings file written at once
// when synchronize is set; false when the file could not be written. No change signal.
bool storeDefault(const QString& key, const QVariant& value, bool synchronize);
// Writes what the settings file has pending; nothing for the store in memory.
void syncDefaults();

// The boolean under the key; false when absent.
bool defaultsBoolForKey(const QString& key);

// The developer's windows and queries are offered when the setting "dev:tools" is true or the
// environment variable YOMIRA_DEVELOPER is 1.
bool developerToolsEnabled();

// The integer under the key; 0 when absent or not a number.
int64_t defaultsIntegerForKey(const QString& key);

// The value under the key; an invalid QVariant when absent.
QVariant defaultsObjectForKey(const QString& key);

// The boolean under the key; when the key is absent, the default, which is then stored, so
// that from then on the preferences hold it.
bool storedOrDefaultBool(const QString& key, bool defaultValue);

// The integer under the key (0 when not a number); when the key is absent, the default, which
// is then stored.
int64_t storedOrDefaultInteger(const QString& key, int64_t defaultValue);

// Stores the value under the key; an invalid QVariant removes the key.
void defaultsSetObjectForKey(const QVariant& object, const QString& key);

// Stores a boolean: the flag's lowest bit (2 stores false).
void defaultsSetBoolForKey(int flag, const QString& key);

// Stores the value as the defaults' 64-bit integer, widened with its sign (-1 stays -1).
void defaultsSetIntegerForKey(int32_t value, const QString& key);
