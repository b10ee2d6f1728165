/*
 * Turns a command line into a launch request, offers that request to a running instance over
 * D-Bus, and makes SIGTERM and SIGINT end the program through its event loop. A start parses first
 * and forwards second; when forwarding returns false, the caller carries on as the running
 * instance itself. For signals, setDelegate opens a pipe, watches its read end and only then
 * installs the handlers, so a signal travels as one byte from the handler to handleSignal and on
 * to the delegate. The pipe is global to the process because a signal handler gets no object to
 * work with, and the destructor takes it down.
 */
#include "app/YomiraApplication.h"

#include <csignal>

#include <unistd.h>

#include <QDBusMessage>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QUrl>

#include "app/AppDelegate.h"
#include "app/InterfaceTranslation.h"
#include "app/YomiraBusService.h"

Q_LOGGING_CATEGORY(lcLaunch, "yomira.app.launch")

namespace {

// The signal handler may only write: the event loop reads the pipe and quits.
int gSignalPipe[2] = { -1, -1 };

void writeSignal(int number)
{
    // Signal numbers are small (SIGINT is 2, SIGTERM 15), so one byte carries the number whole.
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[1], &byte, 1);
}

constexpr int kForwardTimeoutMs = 5000;

} // namespace

LaunchRequest parseLaunchRequest(const QStringList& arguments)
{
    // The first argument is the program's own name. With nothing after it the default request,
    // Reopen, is returned.
    QStringList rest = arguments.mid(1);
    if (rest.isEmpty())
        return {};
    if (rest.first() == QLatin1String("--lookup")) {
        // The words after the switch are joined with spaces, so --lookup red fox looks up "red
        // fox". A missing or empty first word makes the request Invalid.
        if (rest.size() < 2 || rest[1].isEmpty())
            return { LaunchRequest::Kind::Invalid, {} };
        return { LaunchRequest::Kind::LookUp, rest.mid(1).join(QLatin1Char(' ')) };
    }
    const QString& argument = rest.first();
    const QUrl url(argument, QUrl::StrictMode);
    // A path is a file even when it exists under a name that looks like a scheme.
    if (QFileInfo::exists(argument) || url.scheme().isEmpty() || url.scheme().size() == 1) {
        // The path is made absolute here because a running instance may have another working
        // directory. A name without a scheme, such as notes.txt, comes this way even when no such
        // file exists, and so does a one-letter scheme, which is how a drive letter parses.
        return { LaunchRequest::Kind::OpenFile, QFileInfo(argument).absoluteFilePath() };
    }
    if (url.scheme() == QLatin1String("file") && url.isLocalFile())
        return { LaunchRequest::Kind::OpenFile, url.toLocalFile() };
    if (isOpenableUrl(url))
        return { LaunchRequest::Kind::OpenUrl, url.toString() };
    // The refused argument is kept so that the caller can show it in its error message.
    return { LaunchRequest::Kind::Invalid, argument };
}

bool forwardLaunchRequest(const LaunchRequest& request, QDBusConnection bus)
{
    if (!bus.isConnected() || request.kind == LaunchRequest::Kind::Invalid)
        return false;
    // The names below are matched at run time against the slots YomiraBusService exports. Renaming
    // a slot there without changing it here still compiles, but the call then fails and the
    // request is not handed over.
    QString method;
    QVariantList arguments;
    switch (request.kind) {
    case LaunchRequest::Kind::Reopen:
        method = QStringLiteral("reopen");
        break;
    case LaunchRequest::Kind::LookUp:
        method = QStringLiteral("doTranslationService");
        arguments = { request.argument };
        break;
    case LaunchRequest::Kind::OpenFile:
        method = QStringLiteral("openFile");
        arguments = { request.argument };
        break;
    case LaunchRequest::Kind::OpenUrl:
        method = QStringLiteral("openURL");
        arguments = { request.argument };
        break;
    case LaunchRequest::Kind::Invalid:
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kYomiraBusService),
        QLatin1String(kYomiraBusPath), QLatin1String(kYomiraBusInterface), method);
    call.setArguments(arguments);
    // Without a running instance the bus answers at once that nobody has the name.
    const QDBusMessage reply = bus.call(call, QDBus::BlockWithGui, kForwardTimeoutMs);
    // An error reply, a timeout included, counts as not taken, and the caller then starts up on
    // its own.
    return reply.type() == QDBusMessage::ReplyMessage;
}

YomiraApplication::YomiraApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("com.yomirax"));
    setApplicationName(QStringLiteral("Yomira"));
    setApplicationVersion(QStringLiteral(YOMIRA_VERSION));
    setDesktopFileName(QStringLiteral("com.yomirax.Yomira"));
}

YomiraApplication::~YomiraApplication()
{
    // The default handlers come back before the pipe is closed; otherwise a signal arriving in
    // between would write to a closed descriptor, or to one reused for something else.
    if (gSignalPipe[0] >= 0) {
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        ::close(gSignalPipe[0]);
        ::close(gSignalPipe[1]);
        gSignalPipe[0] = gSignalPipe[1] = -1;
    }
}

void YomiraApplication::installTranslator()
{
    if (!loadInterfaceTranslations(QLocale(), mTranslator, mQtTranslator)) {
        qCDebug(lcLaunch) << "no translation for" << QLocale().uiLanguages();
        return;
    }
    // Qt searches the translator installed last first, so the application's own texts win over
    // Qt's where both have an entry.
    QCoreApplication::installTranslator(&mQtTranslator);
    QCoreApplication::installTranslator(&mTranslator);
}

void YomiraApplication::setDelegate(AppDelegate* delegate)
{
    mDelegate = delegate;
    // Closing the last window is a quit like any other: it may be cancelled.
    setQuitOnLastWindowClosed(false);
    connect(this, &QGuiApplication::lastWindowClosed, delegate, &AppDelegate::lastWindowClosed);
    connect(this, &QGuiApplication::commitDataRequest, delegate, &AppDelegate::commitData);
    connect(this, &QCoreApplication::aboutToQuit, delegate, &AppDelegate::applicationWillTerminate);

    // The check keeps a second call from opening another pipe. If the pipe cannot be made, no
    // handler is installed and both signals keep their default action, which ends the process at
    // once.
    if (gSignalPipe[0] < 0 && ::pipe(gSignalPipe) == 0) {
        mSignalNotifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, this);
        connect(
            mSignalNotifier, &QSocketNotifier::activated, this, &YomiraApplication::handleSignal);
        struct sigaction action = {};
        action.sa_handler = writeSignal;
        sigemptyset(&action.sa_mask);
        // System calls interrupted by the signal resume instead of failing with EINTR, so the rest
        // of the program need not expect that.
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
    }
}

void YomiraApplication::handleSignal()
{
    // Runs from the event loop, so logging and quitting are allowed here, unlike in the signal
    // handler. One byte is taken for each activation; a second signal leaves its byte in the pipe
    // and the notifier fires again.
    char byte = 0;
    if (::read(gSignalPipe[0], &byte, 1) == 1)
        qCInfo(lcLaunch) << "signal" << int(byte) << "- quitting";
    if (mDelegate)
        mDelegate->terminateWithoutAsking();
}
