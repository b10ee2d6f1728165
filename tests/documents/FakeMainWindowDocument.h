#pragma once

// A main window for the tests: it records the words searched and answers a fixed last
// result.

#include <memory>

#include <QStringList>
#include <QTextDocument>

#include "documents/MainWindowDocument.h"

class FakeMainWindowDocument : public MainWindowDocument {
public:
    bool shouldTerminate() const override { return true; }
    CProgressT* progressBar() override { return nullptr; }
    ExtTextView* wordTextView() override { return nullptr; }
    QWidget* webView() override { return nullptr; }
    void setPage(int page) override { mPage = page; }
    int page() const override { return mPage; }
    CZDict* selectedDict() const override { return nullptr; }
    int indexOfLastResultiveDict() const override { return lastResultiveDict; }

    int searchWord(const QString& word) override { return record(word); }
    int searchWordInDrawer(const QString& word) override { return record(word); }
    int searchHeadword(const QString& word) override { return record(word); }
    int searchSelection(const QString& word) override { return record(word); }
    std::unique_ptr<QTextDocument> searchResults(const QString& word) override
    {
        record(word);
        return nullptr;
    }
    void doKanjiSearch(const QString& text) override { record(text); }
    void reloadText() override { }
    void loadTempSet(const QString&) override { }
    void clickedOnLink(const QUrl&, int) override { }
    void clipboardDidChanged(const QString&) override { }
    void handleDroppedText(const QVariantMap&) override { }
    void stringToUserDict(const QString&, bool) override { }
    bool stringToWordList(const QString&) override { return false; }
    void changeTextFont() override { }
    void changeKanjiFont() override { }
    void changeKanjiBack() override { }
    void refreshKanjiList() override { }
    void refreshView() override { }
    void initSearchInControl() override { }

    int lastResultiveDict = -1;
    QStringList searched;

private:
    int record(const QString& word)
    {
        searched.append(word);
        return 0;
    }
    int mPage = 1;
};
