#pragma once

// Announces each change of a preference made through the setters of Defaults.h, so that views
// follow it (every tab bar switches its style when one bar's menu stores a new one). The
// signal is sent on the thread that stored the value; receivers of other threads get it
// queued.
//
//   connect(&DefaultsNotifier::instance(), &DefaultsNotifier::valueChanged, this, &View::follow);

#include <QObject>
#include <QString>

class DefaultsNotifier : public QObject {
    Q_OBJECT

public:
    static DefaultsNotifier& instance();

signals:
    void valueChanged(const QString& key);
};
