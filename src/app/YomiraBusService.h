#pragma once

// The application's D-Bus service "com.yomirax.Yomira" at "/Yomira": the way in for the
// contextual-menu plug-in, for URLs and files handed over by a second start of the program,
// and for the look-up command. Every method runs on the main thread.
//
//   YomiraBusService service(requests, pluginHandler);
//   if (service.registerOn(QDBusConnection::sessionBus()))
//       emit service.yomiraIsLaunched();
//
// Results of a look-up go only to the caller, as the reply of searchInYomira, sent when its
// search is done (the main thread does not wait for it); URLs from outside are opened only when
// they are http or https addresses.

#include <functional>
#include <optional>

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

class PluginRequestHandler;

inline constexpr char kYomiraBusService[] = "com.yomirax.Yomira";
inline constexpr char kYomiraBusInterface[] = "com.yomirax.Yomira";
inline constexpr char kYomiraBusPath[] = "/Yomira";

// An address from outside may be opened: http or https with a host.
bool isOpenableUrl(const QUrl& url);

// What the running application does with the requests; unset hooks do nothing.
struct AppRequests {
    std::function<void(const QUrl& url)> openUrl; // only http and https reach it
    std::function<void(const QString& path)> openFile;
    std::function<void()> reopen;
    std::function<void(const QString& text)> lookUp; // the look-up command's text
};

class YomiraBusService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.yomirax.Yomira")

public:
    YomiraBusService(AppRequests requests, PluginRequestHandler& plugin, QObject* parent = nullptr);
    ~YomiraBusService() override;

    // Exports the object and takes the service name; false (and nothing exported) when the
    // bus is not there or another instance owns the name.
    bool registerOn(QDBusConnection bus);
    // Requests stop being answered: the name and the object are given back.
    void unregister();

public slots:
    // The reply is sent later, when the request is done; the value returned here is not it.
    QVariantMap searchInYomira(const QString& object, const QVariantMap& userInfo);
    void openURL(const QString& url);
    void openFile(const QString& path);
    void reopen();
    void doTranslationService(const QString& text);

signals:
    // Sent once, when launching has finished: a plug-in that started the program waits for it.
    void yomiraIsLaunched();

private:
    AppRequests mRequests;
    PluginRequestHandler& mPlugin;
    std::optional<QDBusConnection> mBus;
};
