/*
 * Passes a word from one helper process to another over the bus: the running one receives it in
 * lookUp, the newer one sends it with handOffWord. A process whose takeName fails is the sender,
 * and may try takeName again when the call fails too. Both ends ask the controller whether the
 * other belongs to the same user.
 */
#include "plugin/LookupHandOff.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QLoggingCategory>

#include "plugin/LookupController.h"
#include "plugin/LookupWord.h"

Q_DECLARE_LOGGING_CATEGORY(lcLookup)

namespace {

constexpr int kHandOffTimeoutMs = 5000;

} // namespace

LookupHandOff::LookupHandOff(QDBusConnection bus, LookupController& controller, QObject* parent)
    : QObject(parent)
    , mBus(std::move(bus))
    , mController(controller)
{
}

LookupHandOff::~LookupHandOff()
{
    releaseName();
}

void LookupHandOff::releaseName()
{
    if (!mExported)
        return;
    mBus.unregisterService(QLatin1String(kLookupService));
    mBus.unregisterObject(QLatin1String(kLookupPath));
    mExported = false;
}

bool LookupHandOff::takeName()
{
    // Exported before the name is requested, so that a call made as soon as the name is ours finds
    // the object. A second try skips this, since registering a path already in use fails.
    if (!mExported) {
        if (!mBus.registerObject(QLatin1String(kLookupPath), this, QDBusConnection::ExportAllSlots))
            return false;
        mExported = true;
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> taken
        = mBus.interface()->registerService(QLatin1String(kLookupService),
            QDBusConnectionInterface::DontQueueService,
            QDBusConnectionInterface::DontAllowReplacement);
    return taken.isValid() && taken.value() == QDBusConnectionInterface::ServiceRegistered;
}

void LookupHandOff::lookUp(const QString& word)
{
    if (!calledFromDBus() || !mController.isOurs(message().service())) {
        qCWarning(lcLookup) << "refused a word handed over by a program of another user";
        return;
    }
    // The name is released by a queued call, so words may still arrive after finished(). The error
    // makes handOffWord return false in the caller.
    if (mController.isFinished()) {
        sendErrorReply(QDBusError::ServiceUnknown, QStringLiteral("this look-up has ended"));
        return;
    }
    if (const std::optional<QString> accepted = lookupWord(word))
        mController.request(*accepted);
}

bool handOffWord(QDBusConnection bus, const QString& word, const LookupController& controller)
{
    const QDBusReply<QString> owner = bus.interface()->serviceOwner(QLatin1String(kLookupService));
    if (!owner.isValid() || !controller.isOurs(owner.value()))
        return false;
    // Addressed to the unique name just checked, so that the word cannot reach another program
    // that takes the name meanwhile.
    QDBusMessage call = QDBusMessage::createMethodCall(owner.value(), QLatin1String(kLookupPath),
        QLatin1String(kLookupInterface), QStringLiteral("lookUp"));
    call.setArguments({ word });
    // Waited for: an error tells of a helper that went away meanwhile.
    const QDBusMessage reply = bus.call(call, QDBus::Block, kHandOffTimeoutMs);
    return reply.type() != QDBusMessage::ErrorMessage;
}
