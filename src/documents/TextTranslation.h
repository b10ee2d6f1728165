#pragma once

// The interlinear translation of text from a text view, made on a worker: a ProgressJob, whose
// panel shows how far it got and whose Cancel stops it; Escape or Ctrl+. in the view's window
// stops it too, and no other job. When done it is inserted at its place as one undo step, a
// part per turn so that laying out a long translation never holds the window (the view takes
// no typing meanwhile); the place follows edits made meanwhile. A cancelled translation
// changes nothing. Main thread only.
//
//   auto translation = std::make_unique<TextTranslation>(view, text, place, translate);
//   connect(translation.get(), &TextTranslation::finished, ...);
//   translation->start();

#include <functional>
#include <memory>
#include <optional>

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTextCursor>
#include <QTimer>

#include "dictset/InterlinearLayout.h"
#include "gui/core/ApplicationEventFilter.h"
#include "util/text/AttributedText.h"

class ProgressJob;
class QTextEdit;

class TextTranslation : public QObject {
    Q_OBJECT

public:
    // Runs on the worker: the text laid out for the frame width, telling its progress.
    using Translate = std::function<std::optional<AttributedText>(
        const QString& text, int frameWidth, const LayoutProgress& progressed)>;

    TextTranslation(QTextEdit& view, const QString& text, const QTextCursor& place,
        Translate translate, QObject* parent = nullptr);
    // Cancels a running translation and waits for its worker; a translation going in goes in
    // whole.
    ~TextTranslation() override;

    void start();
    // Stops the worker; a translation already going in goes in whole.
    void cancel();
    // The worker runs or the translation is going in.
    bool isRunning() const;
    ProgressJob& job() const { return *mJob; }

signals:
    // The translation ended: inserted, or not (cancelled, or nothing to insert).
    void finished(bool inserted);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void end(bool translated);
    // The next part of the translation inserted, sized to take about kPartMs; the last one
    // gives the view back its typing. True when the whole translation is in.
    bool insertPart();
    void insertNextPart();

    QTextEdit& mView;
    QTextCursor mPlace;
    std::shared_ptr<std::optional<AttributedText>> mResult;
    std::unique_ptr<ProgressJob> mJob;
    QElapsedTimer mClock;
    // How much of the translation is in, the length of the next part, the view's read-only
    // state before the translation went in, and the turn of the next part.
    qsizetype mInserted = 0;
    qsizetype mPartLength = 0;
    bool mWasReadOnly = false;
    QTimer mNextPart;
    // Key presses reach the focused widget of whichever window, so the cancel keys are watched
    // on the application while the job runs (only the view's window counts). Last, so that they
    // stop reaching the translation before its job goes.
    std::optional<ApplicationEventFilter> mCancelKeys;
};
