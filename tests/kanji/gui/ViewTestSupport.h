#pragma once

// What the kanji view tests share: a preference set for the length of a test, and pictures
// kept for a look.

#include <QImage>
#include <QString>
#include <QVariant>

#include "util/process/Defaults.h"

namespace yomira::test {

// The preference holds the value while this lives; the old value (or its absence) comes back.
class ScopedDefault {
public:
    ScopedDefault(const QString& key, const QVariant& value)
        : mKey(key)
        , mSaved(defaultsObjectForKey(key))
    {
        defaultsSetObjectForKey(value, key);
    }
    ~ScopedDefault() { defaultsSetObjectForKey(mSaved, mKey); }
    ScopedDefault(const ScopedDefault&) = delete;
    ScopedDefault& operator=(const ScopedDefault&) = delete;

private:
    QString mKey;
    QVariant mSaved;
};

// Saves the picture for a look when $YOMIRA_GRAB_DIR is set.
inline void keepGrab(const QImage& image, const char* name)
{
    const QString grabs = qEnvironmentVariable("YOMIRA_GRAB_DIR");
    if (!grabs.isEmpty())
        image.save(grabs + u'/' + QLatin1StringView(name));
}

} // namespace yomira::test
