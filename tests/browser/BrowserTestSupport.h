#pragma once

// Browser windows for the tests: the shared web profile keeps nothing on disk, and pages are
// waited for with the event loop running.

#include <functional>

#include <QSettings>
#include <QStringList>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "browser/BrowserProfile.h"
#include "browser/WebBrowser.h"
#include "util/process/Defaults.h"

// Removes the preference keys before and after a test.
class ScopedDefaults {
public:
    explicit ScopedDefaults(QStringList keys)
        : mKeys(std::move(keys))
    {
        clear();
    }
    ~ScopedDefaults() { clear(); }

private:
    void clear() const
    {
        QSettings settings = userSettings();
        for (const QString& key : mKeys)
            settings.remove(key);
    }
    QStringList mKeys;
};

inline void useTestBrowserProfile()
{
    useOffTheRecordBrowserProfile();
}

// True once the page has finished loading the address (within 20 s).
inline bool waitForPage(const WebBrowser& browser, const QUrl& url)
{
    return QTest::qWaitFor(
        [&] {
            return browser.webEngineView()->url() == url && browser.loadingCount() == 0
                && !browser.webEngineView()->page()->isLoading();
        },
        20000);
}

// The page's text, read through the page (empty after 10 s without an answer).
inline QString pagePlainText(const WebBrowser& browser)
{
    QString text;
    bool answered = false;
    browser.webEngineView()->page()->toPlainText([&](const QString& plain) {
        text = plain;
        answered = true;
    });
    if (!QTest::qWaitFor([&] { return answered; }, 10000))
        return {};
    return text;
}
