#pragma once

// A finished document shown in a text view a few milliseconds at a time. Inserting and laying
// out a long article at once holds the window for longer than a frame; here the text goes in
// from the top, one slice every kPauseMs, each slice sized to take about kSliceMs,
// so the first screenful shows at once and the window keeps drawing and taking input. The
// view ends with exactly the text that inserting the whole document gives (block and
// character formats included). A document with tables, frames or lists goes in whole, since
// those cannot be copied in parts. A new append() or stop() drops what is left. Main thread only.
//
//   DocumentFeed feed(view);
//   QObject::connect(&feed, &DocumentFeed::shown, view, [] { ... });
//   feed.append(std::move(article));    // built on a worker and moved to this thread

#include <memory>

#include <QObject>
#include <QTimer>

class QTextDocument;
class QTextEdit;

class DocumentFeed : public QObject {
    Q_OBJECT

public:
    static constexpr int kSliceMs = 4;
    // Between two slices the window paints and lays out what came in: back to back, the
    // slices alone would keep the thread busy for whole frames.
    static constexpr int kPauseMs = 8;

    explicit DocumentFeed(QTextEdit& view, QObject* parent = nullptr);
    ~DocumentFeed() override;

    // Appends the text after the view's text, the first slice before returning; the slices
    // of an earlier text not in yet are dropped.
    void append(std::unique_ptr<QTextDocument> text);
    // Drops what is not in yet.
    void stop();
    bool isFeeding() const { return mText != nullptr; }

    // Appends source[from, to) at the end of target: the parts of a document appended in
    // order give what inserting it whole gives. A cut never falls inside a surrogate pair
    // (to moves on past it): the position the part ended at.
    static int appendPart(QTextDocument& target, const QTextDocument& source, int from, int to);
    // Whether the document can be appended in parts: no tables, frames or lists.
    static bool canAppendInParts(const QTextDocument& document);

signals:
    // The whole text is in the view.
    void shown();

private:
    void slice();

    QTextEdit& mView;
    std::unique_ptr<QTextDocument> mText;
    int mDone = 0;
    int mSliceLength = 0;
    QTimer mNext;
};
