#pragma once

// Browser windows for the tests: the shared web profile keeps nothing on disk, preferences go
// to a private file (PrivateSettings), and pages are waited for with the event loop running.

#include <functional>

#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "browser/BrowserProfile.h"
#include "browser/WebBrowser.h"
#include "gui/core/GuiTestSupport.h"
#include "util/process/Defaults.h"

inline void useTestBrowserProfile()
{
    useOffTheRecordBrowserProfile();
}

// True once the page has finished loading (within 20 s).
inline bool waitForPage(const WebBrowser& browser)
{
    return QTest::qWaitFor(
        [&] {
            return browser.browserPane().hasPage() && browser.browserPane().loadingCount() == 0
                && !browser.browserPane().webEngineView()->page()->isLoading();
        },
        20000);
}

// The page's text, read through the page (empty after 10 s without an answer).
inline QString pagePlainText(const WebBrowser& browser)
{
    QString text;
    bool answered = false;
    browser.browserPane().webEngineView()->page()->toPlainText([&](const QString& plain) {
        text = plain;
        answered = true;
    });
    if (!QTest::qWaitFor([&] { return answered; }, 10000))
        return {};
    return text;
}
