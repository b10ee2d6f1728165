/*
 * Polls a change counter on a timer and turns new clipboard text into a word to look up. The
 * clipboard's signal only raises the counter; checkPasteboard compares it with the last count
 * handled, filters the text and passes the word to the documents and then to wordCopied.
 */
#include "app/ClipboardController.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "engine/prefs/PreferenceGlobals.h"
#include "gui/core/ClipboardWordReceiver.h"
#include "gui/core/Pasteboard.h"

namespace {

constexpr int kPollMilliseconds = 300;
// Counted in UTF-16 units: 63 are accepted, 64 are not.
constexpr qsizetype kMaxWordLength = 63;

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
    // Edit mode returns before the count is noted, so a copy made meanwhile is still picked up
    // afterwards.
    if (gEditMode || mChangeCount == mLastChangeCount)
        return;
    // Noted before the word is tested, so refused text is not examined again at every tick.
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
        for (QObject* document : mDocuments()) {
            if (auto* receiver = dynamic_cast<ClipboardWordReceiver*>(document))
                receiver->clipboardDidChanged(word);
        }
    }
    emit wordCopied(word);
}
