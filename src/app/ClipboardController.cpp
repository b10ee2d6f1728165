#include "app/ClipboardController.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMetaObject>
#include <QMimeData>

#include "engine/prefs/PreferenceGlobals.h"
#include "gui/core/Pasteboard.h"

namespace {

constexpr int kPollMilliseconds = 300;
constexpr qsizetype kMaxWordLength = 63;

void sendWord(QObject* receiver, const QString& word)
{
    if (receiver->metaObject()->indexOfMethod("clipboardDidChanged(QString)") < 0)
        return;
    QMetaObject::invokeMethod(
        receiver, "clipboardDidChanged", Qt::DirectConnection, Q_ARG(QString, word));
}

} // namespace

ClipboardController::ClipboardController(QClipboard* clipboard, QObject* parent)
    : QObject(parent)
    , mClipboard(clipboard)
{
    mTimer.setInterval(kPollMilliseconds);
    connect(&mTimer, &QTimer::timeout, this, &ClipboardController::checkPasteboard);
    connect(mClipboard, &QClipboard::dataChanged, this, [this] { ++mChangeCount; });
    if (const QMimeData* data = mClipboard->mimeData(); data && data->hasText())
        mChangeCount = 1;
}

ClipboardController& ClipboardController::sharedInstance()
{
    static auto* const instance
        = new ClipboardController(QGuiApplication::clipboard(), QGuiApplication::instance());
    return *instance;
}

void ClipboardController::addListener(QObject* listener)
{
    if (listener)
        mListeners.push_back(listener);
}

void ClipboardController::removeListener(QObject* listener)
{
    mListeners.removeAll(listener);
}

void ClipboardController::start()
{
    if (!mTimer.isActive())
        mTimer.start();
}

void ClipboardController::stop()
{
    mTimer.stop();
}

void ClipboardController::checkPasteboard()
{
    if (gEditMode || mChangeCount == mLastChangeCount)
        return;
    mLastChangeCount = mChangeCount;
    const std::optional<QString> word = lookupWordFromText(mClipboard->text());
    if (!word || word->isEmpty() || word->size() > kMaxWordLength)
        return;
    // The same word copied again is not looked up again.
    if (mLastWord == word)
        return;
    mLastWord = word;
    deliver(*word);
}

void ClipboardController::deliver(const QString& word)
{
    if (mDocuments) {
        for (QObject* document : mDocuments())
            sendWord(document, word);
    }
    for (const QPointer<QObject>& listener : QList(mListeners)) {
        if (listener)
            sendWord(listener, word);
    }
}
