#pragma once

// The clipboard monitor: a word copied in any program is handed to every open document that
// takes copied words (ClipboardWordReceiver), then announced by wordCopied. The clipboard has no change
// count on Linux, so the monitor keeps its own, raised by QClipboard::dataChanged (X11 reports
// other programs' copies; Wayland only while a window of ours has focus). It starts at 1 when
// text is already there, so that text copied before launch is delivered once. A timer looks at
// the count every 0.3 s; while gEditMode is set the clipboard is left alone. Main thread only.
//
//   ClipboardController::sharedInstance().start();   // end of launching
//   ClipboardController::sharedInstance().stop();    // termination

#include <functional>
#include <optional>

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class QClipboard;

class ClipboardController : public QObject {
    Q_OBJECT

public:
    // The open documents, in the document controller's order; those that take copied words
    // (ClipboardWordReceiver) get them.
    using DocumentList = std::function<QList<QObject*>()>;

    explicit ClipboardController(QClipboard* clipboard, QObject* parent = nullptr);
    static ClipboardController& sharedInstance();

    void setDocuments(DocumentList documents) { mDocuments = std::move(documents); }

    // A second start, a stop before start or a second stop do nothing.
    void start();
    void stop();
    bool isRunning() const { return mTimer.isActive(); }

    // One poll: delivers the clipboard's word when the count changed since the last poll.
    void checkPasteboard();

    int changeCount() const { return mChangeCount; }

signals:
    // After the documents have taken the word.
    void wordCopied(const QString& word);

private:
    void deliver(const QString& word);

    QClipboard* mClipboard;
    QTimer mTimer;
    int mChangeCount = 0;
    int mLastChangeCount = 0;
    std::optional<QString> mLastWord;
    DocumentList mDocuments;
};
