#pragma once

// A download list of its own, in a temporary folder, that the browser's downloads go to while
// it lives (off the record, so no profile is left behind).
//
//   BrowserDownloadList downloads;
//   ... click a link ...
//   downloads.center.downloadItems().size() == 1

#include <QTemporaryDir>
#include <QWebEngineDownloadRequest>

#include "browser/BrowserPane.h"
#include "browser/BrowserProfile.h"
#include "dictmanager/downloads/DownloadCenter.h"

class BrowserDownloadList {
public:
    BrowserDownloadList()
    {
        useOffTheRecordBrowserProfile();
        center.setDownloadsFolder(folder.path());
        BrowserPane::setDownloadHook(
            [this](QWebEngineDownloadRequest* request) { center.addBrowserDownload(request); });
    }
    ~BrowserDownloadList() { BrowserPane::setDownloadHook({}); }
    BrowserDownloadList(const BrowserDownloadList&) = delete;
    BrowserDownloadList& operator=(const BrowserDownloadList&) = delete;

    bool isValid() const { return folder.isValid(); }

    QTemporaryDir folder;
    DownloadCenter center;
};
