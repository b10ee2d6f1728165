#pragma once

// yomira-lookup's side of the look-up exchange with the application over the session bus.
//
//   LookupController controller(QDBusConnection::sessionBus(), options);
//   QObject::connect(&controller, &LookupController::finished, &app, &QCoreApplication::exit);
//   controller.request(word);
//
// A request goes to searchInYomira of the owner of "com.yomirax.Yomira", addressed to that
// owner's unique name once its user is known to be ours. When no program owns the name, the
// application is started and the request waits for it, at most the launch time-out; a newer
// request made meanwhile replaces the waiting one. Past the time-out the popup says that the
// application did not start, and while it is open the request still goes to an application
// that takes the name late; its results then replace the message. Each request carries a
// token of its own under "yomiraYomiraParentWindowID", and a reply for any but the newest is
// dropped. Results are shown in the popup; links clicked there go to the application's openURL.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "plugin/ResultsPopup.h"

class QDBusPendingCallWatcher;
class QDBusServiceWatcher;
class QTimer;

inline constexpr char kApplicationService[] = "com.yomirax.Yomira";
inline constexpr char kApplicationPath[] = "/Yomira";
inline constexpr char kApplicationInterface[] = "com.yomirax.Yomira";
inline constexpr char kRequestWordKey[] = "NSStringPboardType";
inline constexpr char kRequestTokenKey[] = "yomiraYomiraParentWindowID";
inline constexpr char kReplyResultsKey[] = "yomiraMutableAttributedString";
inline constexpr char kRequestObject[] = "yomira-lookup";
// Results beyond this are no dictionary entries worth showing in a popup.
inline constexpr qsizetype kMaxResultsBytes = 1 << 20;

struct LookupOptions {
    // Started, without arguments, when the application is not running.
    QString applicationProgram {};
    std::chrono::milliseconds launchTimeout { std::chrono::seconds(20) };
    // The user id of a connection on the bus; the bus is asked unless tests say otherwise.
    std::function<std::optional<uint>(const QString& uniqueName)> connectionUser {};
};

class LookupController : public QObject {
    Q_OBJECT

public:
    LookupController(QDBusConnection bus, LookupOptions options, QObject* parent = nullptr);
    ~LookupController() override;

    // Looks the word up; it must have passed lookupWord().
    void request(const QString& word);

    ResultsPopup& popup() { return mPopup; }
    // finished() was sent: the helper is on its way out and takes no further word.
    bool isFinished() const { return mFinished; }

    // The program's user id and the user of a connection on this bus (nothing when unknown).
    std::optional<uint> connectionUser(const QString& uniqueName) const;
    bool isOurs(const QString& uniqueName) const;

signals:
    // The helper's work is done: 0 when results were closed or nothing was found, 1 on failure.
    void finished(int exitCode);

private slots:
    void applicationAppeared();

private:
    // Sends the newest request to the application unless it went already; false when no
    // program owns the application's name.
    bool send();
    void receive(QDBusPendingCallWatcher* call, const QString& token);
    void launch();
    void launchFailed();
    void openLink(const QUrl& url);
    // Ends the work now unless the popup is open; then it ends when the popup closes.
    void finishUnlessShown(int exitCode);
    void finish(int exitCode);

    QDBusConnection mBus;
    LookupOptions mOptions;
    ResultsPopup mPopup;
    QString mWord;
    QString mToken;
    QString mSentToken;
    int mExitCode = 0;
    bool mLaunching = false;
    // The popup says that the application did not start in time.
    bool mGaveUp = false;
    bool mFinished = false;
    std::unique_ptr<QDBusServiceWatcher> mWatcher;
    QTimer* mLaunchTimer;
};
