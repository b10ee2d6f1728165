#pragma once

// What the status line tells while a page loads: the engine reports no resource one by one,
// so the requests a page starts are counted as they leave (the page's own and every
// resource's), and the loaded part follows the page's load progress. Main thread only.
//
//   page->setUrlRequestInterceptor(&counter);
//   connect(&counter, &RequestCounter::requestStarted, ...);
//   loadStatusText(3, 4) -> "Loaded 3 of 4"

#include <optional>

#include <QString>
#include <QWebEngineUrlRequestInterceptor>

class RequestCounter : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

signals:
    void requestStarted();
};

// The requests started and done of one page load.
struct ResourceCounts {
    int started = 0;
    int done = 0;

    // Done as the share of the started ones that the load progress (0 to 100) says.
    void followProgress(int percent);
    // Once every started request is done the count starts again.
    bool isComplete() const { return started > 0 && done >= started; }
};

// "Loaded <done> of <total>", or nothing (an empty status line) when more are done than
// started.
std::optional<QString> loadStatusText(int done, int total);
