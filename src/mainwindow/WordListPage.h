#pragma once

// The main window's JLPT and word-list page: it owns the JLPTPage that shows the study list,
// the player of the list's recordings and the status bar's note on where JLPT recordings go,
// and it answers the window's keys (Left and Right step through the list), the toolbar's find
// (the word in its lists) and the lines that join the word list. Main thread only.
//
//   WordListPage page(list, browser, dictionaries, { &audioInstaller });
//   page.setUp(*widget, [&] { return searchField; });   // when the window is made
//   page.windowDidLoad();                                 // the note, the list's menu

#include <functional>
#include <memory>

#include <QPointer>

#include "gui/core/WordSound.h"
#include "mainwindow/JLPTPage.h"
#include "mainwindow/MainWindowPage.h"

class BrowserPane;
class CJLPTList;
class DictCenter;
class QLabel;

// What the window's keys, its find and the word-list lines ask of the page's list view. The
// page steps its own JLPTPage unless it was handed another (a test's record of the calls).
class WordListSteps {
public:
    virtual ~WordListSteps() = default;
    virtual void previousWord() = 0;
    virtual void nextWord() = 0;
    virtual void findWord(const QString& word) = 0;
    // A line joined the word-list file at the path.
    virtual void wordListAppended(const QString& path) = 0;
};

// Installs an archive of JLPT recordings that File > Install Dictionary... chose.
class JLPTAudioInstaller {
public:
    virtual ~JLPTAudioInstaller() = default;
    virtual void installAudioArchive(const QString& path) = 0;
};

class WordListPage final : public MainWindowPage, private JLPTPage::Host {
public:
    struct Collaborators {
        // Null leaves archives alone.
        JLPTAudioInstaller* audioInstaller = nullptr;
        // Steps in place of the page's own list view; null: the page's.
        WordListSteps* steps = nullptr;
    };

    WordListPage(
        CJLPTList& list, BrowserPane& statusBar, DictCenter& dictionaries, Collaborators with);
    ~WordListPage() override;

    QString name() const override;
    // Left and Right step through the list wherever the focus is.
    bool redirectKey(const QKeyEvent& event) override;
    // The toolbar's find: the word in the page's lists.
    bool findText(const QString& text) override;
    Finding finding() const override { return Finding::SearchesFieldWord; }
    void selectionChanged(bool selected) override;

    // Fills the window's page; the search field is the one that takes the focus after each word
    // shown (null while there is none).
    void setUp(QWidget& page, std::function<QWidget*()> searchField);
    // Once the window is loaded: the note on JLPT recordings, hidden, and the list's menu; the
    // study list joins the dictionary set once that has loaded.
    void windowDidLoad(QObject& window);

    JLPTPage* jlptPage() const { return mPage; }
    const CSound& player() const { return mPlayer; }
    QLabel* audioNote() const { return mAudioNote; }
    // The note shows on the word-list page while no recordings are installed and no progress
    // bar runs; it goes on every other page.
    void showAudioNote(bool onWordListPage);
    // A line joined the word-list file at the path: the page offers and shows the list, and a
    // Word List window showing the file takes the line.
    void wordListAppended(const QString& path);
    // File > Install Dictionary... chose an archive of JLPT recordings.
    void installAudioArchive(const QString& path);
    // Once its data is indexed, the shared study list joins the dictionary set, lent, never
    // owned, and once however many windows ask; the set takes its saved flags and order again
    // and every window's outline and table reload. Nothing when it is listed already.
    void addListToDictionaries();

    // The details in the text font's face, the word in the kanji font's.
    void commitFonts();
    void changeKanjiFont();

private:
    class OwnSteps;
    WordListSteps& steps();
    void createAudioNote();
    // What the JLPT page asks: the status bar's line, the field given at set-up.
    void setStatus(const QString& status) override;
    QWidget* searchField() const override;

    CJLPTList& mList;
    BrowserPane& mStatusBar;
    DictCenter& mDictionaries;
    Collaborators mWith;
    CSound mPlayer;
    QPointer<JLPTPage> mPage;
    QPointer<QLabel> mAudioNote;
    std::unique_ptr<OwnSteps> mOwnSteps;
    std::function<QWidget*()> mSearchField;
};
