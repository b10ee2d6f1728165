#pragma once

// What the file viewer's tests share: a dictionary service for it, the text of what it reads
// for the page, and waiting for a search, which reads the file on a worker.

#include <filesystem>
#include <memory>
#include <string>

#include <QLineEdit>
#include <QSignalSpy>

#include "DocumentsTestSupport.h"
#include "dictset/DictCenter.h"
#include "dictset/FakeUiBridge.h"
#include "documents/viewer/ViewerView.h"
#include "support/TestSupport.h"
#include "util/files/DataFolder.h"

// An empty dictionary service over a temporary data folder and its Dicts folder.
struct ViewerDictionaryService {
    ViewerDictionaryService() { std::filesystem::create_directories(data.file("Dicts")); }

    TextViewTestEnvironment environment;
    yomira::test::TemporaryDataFolder data;
    yomira::test::ScopedGlobal<std::string> dictsFolder { gDictsFolder,
        data.path().string() + "/Dicts/" };
    std::shared_ptr<FakeUiBridge> bridge = std::make_shared<FakeUiBridge>();
    UiBridge::Installed installed { bridge };
    DictCenter center;
};

// The text of the runs, one string.
inline QString plainText(const ViewerText& text)
{
    QString all;
    for (const ViewerRun& run : text)
        all += run.text;
    return all;
}

// Starts a search of the viewer and waits for its end: whether it found the text.
template <typename Start> bool waitForViewerSearch(ViewerView& viewer, Start start)
{
    QSignalSpy ended(&viewer, &ViewerView::searchEnded);
    start();
    if (ended.isEmpty() && !ended.wait(120'000))
        return false;
    return ended.size() == 1 && ended.front().front().toBool();
}

// Searches the viewer for the text (the search field's text when none is given) and waits.
inline bool searchViewer(ViewerView& viewer, const QString& text = {})
{
    return waitForViewerSearch(viewer, [&] { viewer.searchAction(text); });
}
