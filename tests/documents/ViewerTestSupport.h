#pragma once

// What the file viewer's tests share: waiting for a search, which reads the file on a worker.

#include <QLineEdit>
#include <QSignalSpy>

#include "documents/viewer/ViewerView.h"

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
