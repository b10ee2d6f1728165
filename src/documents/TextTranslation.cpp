#include "documents/TextTranslation.h"

#include <algorithm>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextEdit>

#include "engine/gui/ProgressJob.h"
#include "gui/core/AttributedTextDocument.h"
#include "gui/core/TextFonts.h"
#include "gui/core/UserInputFilter.h"
#include "util/process/CancelToken.h"
#include "util/process/Progress.h"

Q_LOGGING_CATEGORY(lcTextTranslation, "yomira.documents.translation")

namespace {

// Each part is inserted and laid out in about this time, the first small enough for a slow
// machine; between two parts the window paints and takes input.
constexpr qint64 kPartMs = 8;
constexpr int kPauseMs = 8;
constexpr qsizetype kFirstPartLength = 400;
constexpr qsizetype kSmallestPartLength = 40;

// The end of a part of about the length from the position: after the line end that follows
// (a CR LF is never cut, it would become two paragraphs), else the text's end.
qsizetype partEnd(const QString& text, qsizetype from, qsizetype length)
{
    for (qsizetype at = std::min(from + length, text.size()) - 1; at < text.size(); ++at) {
        if (text[at] == u'\n'
            || (text[at] == u'\r' && (at + 1 == text.size() || text[at + 1] != u'\n')))
            return at + 1;
    }
    return text.size();
}

} // namespace

TextTranslation::TextTranslation(QTextEdit& view, const QString& text, const QTextCursor& place,
    Translate translate, QObject* parent)
    : QObject(parent)
    , mView(view)
    , mPlace(place)
    , mResult(std::make_shared<std::optional<AttributedText>>())
{
    // The worker measures in the text fonts the window shows now.
    const TextFontsSnapshot fonts = TextFontsSnapshot::take();
    mJob = std::make_unique<ProgressJob>(
        QCoreApplication::translate("Yomira", "Translate"), text.left(40),
        [text, width = view.width(), fonts, translate = std::move(translate),
            result = mResult](CProgressT& progress) {
            const PinnedTextFonts pinned(fonts);
            progress.Start(static_cast<float>(text.size()), nullptr, nullptr);
            std::optional<AttributedText> translation
                = translate(text, width, [&progress](qsizetype done) {
                      progress.Update(0, static_cast<float>(done));
                  });
            if (isJobCancelled())
                return false;
            *result = std::move(translation);
            return true;
        });
    connect(mJob.get(), &ProgressJob::finished, this, &TextTranslation::end);
    mNextPart.setSingleShot(true);
    mNextPart.setInterval(kPauseMs);
    connect(&mNextPart, &QTimer::timeout, this, &TextTranslation::insertNextPart);
}

TextTranslation::~TextTranslation()
{
    if (!mNextPart.isActive())
        return;
    mPartLength = (*mResult)->length();
    insertPart();
}

void TextTranslation::start()
{
    mClock.start();
    mCancelKeys.emplace(*this);
    mJob->start();
}

void TextTranslation::cancel()
{
    mJob->cancel();
}

bool TextTranslation::isRunning() const
{
    return mJob->isRunning() || mNextPart.isActive();
}

bool TextTranslation::eventFilter(QObject* watched, QEvent* event)
{
    if (mJob->isRunning() && isCancelKeyInWindow(watched, event, mView.window()))
        cancel();
    return false;
}

void TextTranslation::end(bool translated)
{
    mCancelKeys.reset();
    if (!translated || !mResult->has_value() || (*mResult)->isEmpty()) {
        emit finished(false);
        return;
    }
    mWasReadOnly = mView.isReadOnly();
    mView.setReadOnly(true);
    mPartLength = kFirstPartLength;
    insertNextPart();
}

void TextTranslation::insertNextPart()
{
    if (!insertPart()) {
        mNextPart.start();
        return;
    }
    // The time goes to the log: the user's text keeps only the translation.
    qCInfo(lcTextTranslation, "translation took %.2f s",
        static_cast<double>(mClock.elapsed()) / 1000);
    emit finished(true);
}

bool TextTranslation::insertPart()
{
    const AttributedText& translation = **mResult;
    const qsizetype start = mInserted;
    mInserted = partEnd(translation.text(), start, mPartLength);
    QElapsedTimer took;
    took.start();
    // The later parts join the first one's edit block: one undo step takes the whole
    // translation.
    if (start == 0)
        mPlace.beginEditBlock();
    else
        mPlace.joinPreviousEditBlock();
    insertAttributedText(mPlace, translation.mid(start, mInserted - start));
    mPlace.endEditBlock();
    mPartLength = std::max(
        kSmallestPartLength, (mInserted - start) * kPartMs / std::max<qint64>(took.elapsed(), 1));
    if (mInserted < translation.length())
        return false;
    mView.setReadOnly(mWasReadOnly);
    return true;
}
