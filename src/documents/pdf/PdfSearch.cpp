#include "documents/pdf/PdfSearch.h"

#include <poppler-qt6.h>

#include "util/process/ThreadHandOff.h"

PdfSearch::PdfSearch(QObject* parent)
    : QObject(parent)
{
    // One search at a time: a new one waits until the cancelled one has left its page.
    mPool.setMaxThreadCount(1);
}

PdfSearch::~PdfSearch()
{
    cancel();
    // The worker posts to this object: it must be done before the object goes.
    mPool.waitForDone();
}

void PdfSearch::cancel()
{
    if (mCancelled)
        *mCancelled = true;
    mCancelled.reset();
    // Hits already on their way to the main thread belong to an older generation.
    ++mGeneration;
    mRunning = false;
}

void PdfSearch::start(const Source& source, const QString& text, int pageCount)
{
    cancel();
    if (text.isEmpty())
        return;
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    mCancelled = cancelled;
    mRunning = true;
    const quint64 generation = mGeneration;
    mPool.start([this, source, text, pageCount, cancelled, generation] {
        const std::unique_ptr<Poppler::Document> document = source.data.isEmpty()
            ? Poppler::Document::load(source.path)
            : Poppler::Document::loadFromData(source.data);
        int total = 0;
        if (document && !document->isLocked() && document->numPages() == pageCount) {
            for (int i = 0; i < pageCount && !*cancelled; ++i) {
                const std::unique_ptr<Poppler::Page> page = document->page(i);
                const QList<QRectF> hits
                    = page ? page->search(text, Poppler::Page::IgnoreCase) : QList<QRectF>();
                if (hits.isEmpty())
                    continue;
                total += int(hits.size());
                postToThreadOf(this, [this, generation, i, hits] {
                    if (generation == mGeneration)
                        emit pageHits(i, hits);
                });
            }
        }
        if (*cancelled)
            return;
        postToThreadOf(this, [this, generation, total] {
            if (generation != mGeneration)
                return;
            mRunning = false;
            emit finished(total);
        });
    });
}
