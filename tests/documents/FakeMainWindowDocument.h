/*
 * Replaces the main window behind MainWindowDocument with plain fields and a log. Code under test
 * calls the interface; getters answer from constants or from fields that a test sets beforehand.
 * Searches, link clicks, reloads and additions to the word list or user dictionary append one line
 * each to calls in the order they arrive, so a test can compare the whole sequence. The remaining
 * calls do nothing.
 */
#pragma once

// A main window for the tests: it records the words searched and the calls made ("name:text")
// and answers a fixed last result and selected dictionary.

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
    CZDict* selectedDict() const override { return dict; }
    int indexOfLastResultiveDict() const override { return lastResultiveDict; }

    void searchWord(const QString& word) override { record(word, "searchWord"); }
    void searchWordInDrawer(const QString& word) override { record(word, "searchWordInDrawer"); }
    void searchHeadword(const QString& word) override { record(word, "searchHeadword"); }
    void searchSelection(const QString& word) override { record(word, "searchSelection"); }
    void doKanjiSearch(const QString& text) override { record(text, "doKanjiSearch"); }
    // Logged as the bare name, without a colon, since no text goes with it.
    void reloadText() override { calls.append(QStringLiteral("reloadText")); }
    void loadTempSet(const QString&) override { }
    void clickedOnLink(const QUrl& link, int index) override
    {
        // For example, the link x-dict:/a&b&c at index 2 is logged as
        // "clickedOnLink:x-dict:/a&b&c@2".
        calls.append(QStringLiteral("clickedOnLink:%1@%2").arg(link.toString()).arg(index));
    }
    void clipboardDidChanged(const QString&) override { }
    void handleDroppedText(const QVariantMap&) override { }
    void stringToUserDict(const QString& line, bool silently) override
    {
        // The prefix keeps the silent flag visible in the log.
        calls.append(QString::fromLatin1(silently ? "userDictSilently:" : "userDict:") + line);
    }
    bool stringToWordList(const QString& line) override
    {
        calls.append(QStringLiteral("wordList:") + line);
        // Reports success whatever the line is.
        return true;
    }
    void changeTextFont() override { }
    void changeKanjiFont() override { }
    void changeKanjiBack() override { }
    void refreshKanjiList() override { }
    void refreshView() override { }
    void initSearchInControl() override { }

    // An index into the loaded dictionaries; -1 names none until a test sets one.
    int lastResultiveDict = -1;
    CZDict* dict = nullptr;
    // Filled by record() alone; other calls, such as link clicks, appear only in calls.
    QStringList searched;
    QStringList calls;

private:
    // Shared by the five search methods so that both lists grow together: searchWord with 猫 adds
    // "猫" to searched and "searchWord:猫" to calls.
    int record(const QString& word, const char* name)
    {
        searched.append(word);
        calls.append(QString::fromLatin1(name) + u':' + word);
        return 0;
    }
    int mPage = 1;
};
