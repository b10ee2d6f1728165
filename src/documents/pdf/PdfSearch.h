#pragma once

// Poppler's page search, run on a worker thread so that a long document never stalls the
// window. A poppler document must not be used from two threads at once, so every search reads
// its own copy of the document from the same file or bytes. Each page's hits come back on
// the main thread; starting a search cancels the one before, whose hits are then never
// delivered. The destructor waits for the worker, which stops after its current page.
//
//   PdfSearch search;
//   connect(&search, &PdfSearch::pageHits, view, ...);
//   search.start({ path, {} }, u"勉強"_s, pageCount);

#include <atomic>
#include <memory>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QThreadPool>

class PdfSearch : public QObject {
    Q_OBJECT

public:
    // Where the worker reads the document: the bytes when the document came as data, else
    // the file.
    struct Source {
        QString path;
        QByteArray data;
    };

    explicit PdfSearch(QObject* parent = nullptr);
    ~PdfSearch() override;

    // Cancels the running search; then, for a non-empty text, searches every page
    // case-insensitively. A source whose page count is no longer pageCount (the file was
    // replaced) finds nothing.
    void start(const Source& source, const QString& text, int pageCount);
    void cancel();
    bool isRunning() const { return mRunning; }

signals:
    // A page's hits, in page order, in points from the page's top-left corner; pages without
    // hits are not reported.
    void pageHits(int page, const QList<QRectF>& hits);
    // The search ran to its end: the number of hits on every page.
    void finished(int hits);

private:
    QThreadPool mPool;
    std::shared_ptr<std::atomic_bool> mCancelled;
    quint64 mGeneration = 0;
    bool mRunning = false;
};
