#pragma once

// The application object: a QApplication that routes quitting through the delegate, ends
// calmly on SIGTERM and SIGINT, and hands a second start's request to the running instance.
//
//   YomiraApplication app(argc, argv);
//   app.installTranslator();
//   if (app.forwardToRunningInstance(app.arguments()))
//       return 0;

#include <optional>

#include <QApplication>
#include <QDBusConnection>
#include <QStringList>
#include <QTranslator>

class AppDelegate;
class QSocketNotifier;

// What a start of the program asks for: nothing (reopen), a look-up, a file or an address.
struct LaunchRequest {
    enum class Kind { Reopen, LookUp, OpenFile, OpenUrl, Invalid };
    Kind kind = Kind::Reopen;
    QString argument;
};

// The request of the command line: "--lookup TEXT", an http(s) address, a file path; any
// other scheme is refused (Invalid).
LaunchRequest parseLaunchRequest(const QStringList& arguments);

// Sends the request to the instance registered on the bus: true when one took it.
bool forwardLaunchRequest(const LaunchRequest& request, QDBusConnection bus);

class YomiraApplication : public QApplication {
    Q_OBJECT

public:
    YomiraApplication(int& argc, char** argv);
    ~YomiraApplication() override;

    // The translation of the user's language ("yomira_<lang>.qm" in the resources) and Qt's own
    // beside it, when there is one.
    void installTranslator();
    // Quitting goes through the delegate; SIGTERM and SIGINT quit without asking.
    void setDelegate(AppDelegate* delegate);

private:
    void handleSignal();

    QTranslator mTranslator;
    QTranslator mQtTranslator;
    AppDelegate* mDelegate = nullptr;
    QSocketNotifier* mSignalNotifier = nullptr;
};
