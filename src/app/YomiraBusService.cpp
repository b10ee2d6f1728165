/*
 * Puts one object on D-Bus and passes what arrives there to the application's hooks or to the
 * plug-in handler. registerOn sets mBus only once both the object and the name are in place, so a
 * filled mBus means registered and unregister can be called at any time. Addresses pass the same
 * http and https check whether they come through openURL, through the look-up command or from the
 * command line.
 */
#include "app/YomiraBusService.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QLoggingCategory>

#include "app/PluginRequest.h"

Q_LOGGING_CATEGORY(lcBus, "yomira.app.bus")

bool isOpenableUrl(const QUrl& url)
{
    // The host is required too: an http address without one is refused, as is a mailto address.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

YomiraBusService::YomiraBusService(
    AppRequests requests, PluginRequestHandler& plugin, QObject* parent)
    : QObject(parent)
    , mRequests(std::move(requests))
    , mPlugin(plugin)
{
}

YomiraBusService::~YomiraBusService()
{
    unregister();
}

bool YomiraBusService::registerOn(QDBusConnection bus)
{
    if (!bus.isConnected()) {
        qCInfo(lcBus) << "no D-Bus session bus:" << bus.lastError().message()
                      << "- running without the look-up service";
        return false;
    }
    // The object is exported before the name is taken, so a caller that sees the name finds the
    // object behind it. If the name is refused, the export is undone below.
    if (!bus.registerObject(QLatin1String(kYomiraBusPath), this,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)) {
        qCWarning(lcBus) << "cannot export" << kYomiraBusPath << bus.lastError().message();
        return false;
    }
    if (!bus.registerService(QLatin1String(kYomiraBusService))) {
        qCInfo(lcBus) << kYomiraBusService << "is taken:" << bus.lastError().message();
        bus.unregisterObject(QLatin1String(kYomiraBusPath));
        return false;
    }
    mBus = bus;
    return true;
}

void YomiraBusService::unregister()
{
    if (!mBus)
        return;
    mBus->unregisterService(QLatin1String(kYomiraBusService));
    mBus->unregisterObject(QLatin1String(kYomiraBusPath));
    mBus.reset();
}

QVariantMap YomiraBusService::searchInYomira(const QString& object, const QVariantMap& userInfo)
{
    // The object names the asking plug-in; only the reply's receiver needs it, and the bus
    // delivers the reply to the caller alone.
    Q_UNUSED(object);
    // A direct call from C++ has no bus message to reply to, so the request still runs but its
    // answer is dropped.
    if (!calledFromDBus()) {
        mPlugin.handle(userInfo, [](const QVariantMap&) {});
        return {};
    }
    // Tells Qt to ignore the map returned below; without it the caller would get that empty map as
    // its answer.
    setDelayedReply(true);
    // The connection and the message are copied because QDBusContext offers them only during the
    // call, while the answer may come later. The lambda does not hold this object.
    mPlugin.handle(userInfo, [bus = connection(), call = message()](const QVariantMap& answer) {
        bus.send(call.createReply(QVariant::fromValue(answer)));
    });
    return {};
}

void YomiraBusService::openURL(const QString& url)
{
    // Strict parsing leaves a malformed address invalid instead of repairing it, and isOpenableUrl
    // then refuses it.
    const QUrl address(url, QUrl::StrictMode);
    if (!isOpenableUrl(address)) {
        qCWarning(lcBus) << "refused to open a non-web address" << address.scheme();
        return;
    }
    if (mRequests.openUrl)
        mRequests.openUrl(address);
}

void YomiraBusService::openFile(const QString& path)
{
    if (!path.isEmpty() && mRequests.openFile)
        mRequests.openFile(path);
}

void YomiraBusService::reopen()
{
    if (mRequests.reopen)
        mRequests.reopen();
}

void YomiraBusService::doTranslationService(const QString& text)
{
    if (text.isEmpty())
        return;
    // Text with "://" anywhere in it is treated as an address and is not looked up, even if
    // openURL refuses it. Surrounding blanks are trimmed because strict parsing would not accept
    // them.
    if (text.contains(QLatin1String("://"))) {
        openURL(text.trimmed());
        return;
    }
    if (mRequests.lookUp)
        mRequests.lookUp(text);
}
