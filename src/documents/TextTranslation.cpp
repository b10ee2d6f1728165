#include "documents/TextTranslation.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextEdit>

#include "engine/gui/ProgressJob.h"
#include "gui/core/AttributedTextDocument.h"
#include "gui/core/FontMetricsMeasure.h"
#include "gui/core/UserInputFilter.h"
#include "util/process/CancelToken.h"
#include "util/process/Progress.h"

Q_LOGGING_CATEGORY(lcTextTranslation, "yomira.documents.translation")

TextTranslation::TextTranslation(QTextEdit& view, const QString& text, const QTextCursor& place,
    Translate translate, QObject* parent)
    : QObject(parent)
    , mView(view)
    , mPlace(place)
    , mResult(std::make_shared<std::optional<AttributedText>>())
{
    // The worker measures in the text font the window shows now.
    const QFont font = FontMetricsMeasure::fontForRole(FontRole::Text);
    mJob = std::make_unique<ProgressJob>(
        QCoreApplication::translate("Yomira", "Translate"), text.left(40),
        [text, width = view.width(), font, translate = std::move(translate),
            result = mResult](CProgressT& progress) {
            const PinnedTextFont pinned(font);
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
}

TextTranslation::~TextTranslation() = default;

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
    return mJob->isRunning();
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
    const bool inserted = translated && mResult->has_value();
    if (inserted) {
        mPlace.beginEditBlock();
        insertAttributedText(mPlace, **mResult);
        mPlace.endEditBlock();
        // The time goes to the log: the user's text keeps only the translation.
        qCInfo(lcTextTranslation, "translation took %.2f s",
            static_cast<double>(mClock.elapsed()) / 1000);
    }
    emit finished(inserted);
}
