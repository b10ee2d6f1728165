/*
 * Feeds a document into a text view in slices driven by a single-shot timer. append() takes
 * ownership of the text and runs the first slice at once; slice() copies the next range, sizes the
 * following one by the time this took, and restarts the timer until the end is reached. mText is
 * set only while a feed is under way, and mDone is the position in it up to which the text has
 * been copied.
 */
#include "gui/core/DocumentFeed.h"

#include <algorithm>

#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextFrame>

namespace {

// What a first slice holds; later slices follow the time the last one took.
constexpr int kFirstSliceLength = 1500;
constexpr int kShortestSlice = 200;

// The length of the text, without the paragraph separator a document always ends with.
int textLength(const QTextDocument& document)
{
    return std::max(0, document.characterCount() - 1);
}

} // namespace

DocumentFeed::DocumentFeed(QTextEdit& view, QObject* parent)
    : QObject(parent)
    , mView(view)
{
    mNext.setSingleShot(true);
    mNext.setTimerType(Qt::PreciseTimer);
    mNext.setInterval(kPauseMs);
    connect(&mNext, &QTimer::timeout, this, &DocumentFeed::slice);
}

DocumentFeed::~DocumentFeed() = default;

bool DocumentFeed::canAppendInParts(const QTextDocument& document)
{
    if (!document.rootFrame()->childFrames().isEmpty())
        return false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.textList())
            return false;
    }
    return true;
}

int DocumentFeed::appendPart(QTextDocument& target, const QTextDocument& source, int from, int to)
{
    const int length = textLength(source);
    to = std::clamp(to, from, length);
    // A cut between the halves of a surrogate pair would split one character over two fragments,
    // so the part takes in the low half as well.
    if (to > 0 && to < length && source.characterAt(to).isLowSurrogate()
        && source.characterAt(to - 1).isHighSurrogate())
        ++to;
    if (to <= from)
        return from;
    // The cursor wants a non-const document, but it only selects here and leaves the source
    // unchanged.
    QTextCursor part(const_cast<QTextDocument*>(&source));
    part.setPosition(from);
    part.setPosition(to, QTextCursor::KeepAnchor);
    QTextCursor end(&target);
    end.movePosition(QTextCursor::End);
    end.insertFragment(part.selection());
    return to;
}

void DocumentFeed::append(std::unique_ptr<QTextDocument> text)
{
    // Comes before the null check, so a null text just drops the earlier feed.
    stop();
    if (!text)
        return;
    if (!canAppendInParts(*text)) {
        QTextCursor end(mView.document());
        end.movePosition(QTextCursor::End);
        end.insertFragment(QTextDocumentFragment(text.get()));
        emit shown();
        return;
    }
    mText = std::move(text);
    mDone = 0;
    mSliceLength = kFirstSliceLength;
    slice();
}

void DocumentFeed::stop()
{
    mNext.stop();
    mText.reset();
}

void DocumentFeed::slice()
{
    if (!mText)
        return;
    QElapsedTimer clock;
    clock.start();
    const int from = mDone;
    mDone = appendPart(*mView.document(), *mText, mDone, mDone + mSliceLength);
    // Sized so that the next slice takes about kSliceMs, as this one took.
    const double took = std::max<double>(0.1, static_cast<double>(clock.nsecsElapsed()) / 1e6);
    // For example, 1500 characters in 6 ms give 1500 * 4 / 6 = 1000 for the next slice. The 0.1 ms
    // floor above limits growth to 40 times, and kShortestSlice keeps the feed moving after a slow
    // slice.
    mSliceLength = std::max(kShortestSlice,
        static_cast<int>(static_cast<double>(mDone - from) * kSliceMs / took));
    if (mDone < textLength(*mText)) {
        mNext.start();
        return;
    }
    // Released before the signal, so that a slot sees isFeeding() as false and can append() a new
    // text.
    mText.reset();
    emit shown();
}
