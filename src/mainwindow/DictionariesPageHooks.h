#pragma once

// The main window's own answers to an index build (the dictionaries table waits while the
// indexer works and takes the new rows at the end; the set controls follow) and to the table's
// menu (the info line, a viewer window, a dictionary's information, the re-index button).
// Before the page is made, and after its table went, the table's part does nothing. Main thread
// only.
//
//   DictionariesPageHooks hooks(window);
//   DictTableMenu menu(rows, table, hooks);

#include "mainwindow/IndexingProgress.h"
#include "mainwindow/dictionaries/DictTableMenu.h"

class YomiraDocument;

class DictionariesPageHooks final : public IndexingHooks, public DictTableCommands {
public:
    explicit DictionariesPageHooks(YomiraDocument& window);

    void setDictListEnabled(bool enabled) override;
    void reloadDictList() override;
    void sortDictList() override;
    void selectDictRow(int row) override;
    void updateSetInfo() override;

    void clearInfo() override;
    void openInYomira(const QString& path) override;
    void getInfo(const QString& ifoPath) override;
    void reIndexStarted() override;

private:
    YomiraDocument& mWindow;
};
