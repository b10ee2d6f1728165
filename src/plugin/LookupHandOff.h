#pragma once

// One yomira-lookup at a time: the running helper owns "com.yomirax.YomiraLookup" while it
// waits for the application or shows its popup, and a helper started meanwhile hands its word
// over and exits, so that only the newest word is looked up.
//
//   LookupHandOff handOff(bus, controller);
//   if (!handOff.takeName()) { handOffWord(bus, word, controller); return 0; }

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>

class LookupController;

inline constexpr char kLookupService[] = "com.yomirax.YomiraLookup";
inline constexpr char kLookupPath[] = "/YomiraLookup";
inline constexpr char kLookupInterface[] = "com.yomirax.YomiraLookup";

class LookupHandOff : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.yomirax.YomiraLookup")

public:
    LookupHandOff(QDBusConnection bus, LookupController& controller, QObject* parent = nullptr);
    ~LookupHandOff() override;

    // Exports the object and takes the name; false when another helper holds it.
    bool takeName();
    // Gives the name back, so that a newer helper takes it instead of handing its word over.
    void releaseName();

public slots:
    // A word from a newer helper of the same user; any other caller or word is refused, and
    // once this helper is done the call fails, so that the newer one looks the word up itself.
    void lookUp(const QString& word);

private:
    QDBusConnection mBus;
    LookupController& mController;
    bool mExported = false;
};

// Gives the word to the helper holding the name when it belongs to the same user; false when
// there is no such helper or the call fails.
bool handOffWord(QDBusConnection bus, const QString& word, const LookupController& controller);
