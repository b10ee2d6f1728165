#pragma once

// The word page's searches, the articles it draws and the kanji page's searches finish on later
// turns of the event loop: these wait for them.
//
//   EXPECT_EQ(searchedEntries(search, search.searchHeadword(u"word"_s)), 1);

#include <cstdint>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "mainwindow/KanjiPage.h"
#include "mainwindow/WordSearch.h"

namespace yomira::test {

// Waits for the article the page draws, if any, to be all in the view.
inline bool articleSettled(WordSearch& search, int timeoutMs = 60000)
{
    return QTest::qWaitFor([&] { return !search.isDrawingArticle(); }, timeoutMs);
}

// The entries the request found once it is done and its article is in; 0 when no request started (request 0), -1
// (and a failure) when it never finished.
inline int searchedEntries(WordSearch& search, uint64_t request, int timeoutMs = 60000)
{
    if (request == 0)
        return 0;
    QSignalSpy done(&search, &WordSearch::searchDone);
    for (;;) {
        for (const QList<QVariant>& signal : done) {
            if (signal.at(0).value<uint64_t>() == request) {
                EXPECT_TRUE(articleSettled(search, timeoutMs));
                return signal.at(1).toInt();
            }
        }
        if (!done.wait(timeoutMs)) {
            ADD_FAILURE() << "search " << request << " never finished";
            return -1;
        }
    }
}

// Waits for whatever search the page runs to end (done or cancelled), and its article.
inline bool searchSettled(WordSearch& search, int timeoutMs = 60000)
{
    QSignalSpy busy(&search, &WordSearch::busyChanged);
    while (search.isSearching()) {
        if (!busy.wait(timeoutMs))
            return false;
    }
    return articleSettled(search, timeoutMs);
}

// Waits for the kanji page's search, if one runs, to have listed what it found.
inline bool kanjiSearchSettled(const KanjiPage& page, int timeoutMs = 60000)
{
    return QTest::qWaitFor([&] { return !page.isKanjiSearchRunning(); }, timeoutMs);
}

} // namespace yomira::test
