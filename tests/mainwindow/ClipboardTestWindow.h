#pragma once

// A main window over the shared dictionary set, which holds one fake dictionary that finds
// every word, with its own preferences and a kanji search field: what the clipboard tests hand
// copied words to.

#include <memory>

#include <QSignalSpy>
#include <QTest>

#include "FakeDict.h"
#include "KanjiPageProbe.h"
#include "StudyListOutOfSet.h"
#include "browser/BrowserProfile.h"
#include "browser/SearchField.h"
#include "dictset/DictCenter.h"
#include "documents/DocumentWindow.h"
#include "gui/core/GuiTestSupport.h"
#include "mainwindow/ClipboardLookUp.h"
#include "mainwindow/WordSearch.h"
#include "mainwindow/YomiraDocument.h"
#include "util/process/Defaults.h"

// A main window whose kanji page has a search field, as that page's set-up will give it.
class MainWindowWithKanjiField : public YomiraDocument, public KanjiPageProbe {
public:
    MainWindowWithKanjiField()
        : KanjiPageProbe(kanjiPage())
    {
    }
    void addKanjiSearchField()
    {
        fKanjiSearchField = new SearchField(pageWidget(kKanjiPage));
        updateSearchFieldMenu(fKanjiSearchField);
    }
};

class ClipboardTestWindow {
public:
    // The monitoring mode is stored unless it is negative (the key left absent); the fake
    // dictionary finds nothing with a fit of 0.
    explicit ClipboardTestWindow(int mode, int16_t fit = 3)
    {
        useOffTheRecordBrowserProfile();
        if (mode >= 0)
            storeDefault(QStringLiteral("search:monitorClipboard"), mode, false);
        auto dict = std::make_unique<RankedDict>(
            FakeDict::Description { "/nowhere/words", "words" }, fit, "to eat");
        mFound = dict.get();
        center().owner().AddDict(std::move(dict));
        auto made = std::make_unique<MainWindowWithKanjiField>();
        made->makeWindowControllers();
        made->addKanjiSearchField();
        takeStudyListOutOfSet(center());
        main = std::move(made);
        started = std::make_unique<QSignalSpy>(main->wordSearchPage().wordSearch(), &WordSearch::searchStarted);
        searches = std::make_unique<QSignalSpy>(main->wordSearchPage().wordSearch(), &WordSearch::searchDone);
    }
    ~ClipboardTestWindow()
    {
        started.reset();
        searches.reset();
        main->close();
        main.reset();
        center().deleteDict(mFound);
    }
    ClipboardTestWindow(const ClipboardTestWindow&) = delete;
    ClipboardTestWindow& operator=(const ClipboardTestWindow&) = delete;

    static DictCenter& center() { return DictCenter::sharedInstance(); }

    // The window shown and active on its word page with the keyboard in the word field: that
    // field; null when the window never became active.
    SearchField* activeWordField()
    {
        main->setPage(YomiraDocument::kWordPage);
        DocumentWindow* shown = main->window();
        shown->show();
        shown->activateWindow();
        if (!QTest::qWaitForWindowActive(shown))
            return nullptr;
        SearchField* field = main->wordSearchPage().searchField();
        field->setFocus();
        return field;
    }

private:
    PrivateSettings mSettings;
    RankedDict* mFound = nullptr;

public:
    std::unique_ptr<YomiraDocument> main;
    // Every search of the word page that started (at once), and that finished.
    std::unique_ptr<QSignalSpy> started;
    std::unique_ptr<QSignalSpy> searches;
};
