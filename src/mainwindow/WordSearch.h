#pragma once

// The look-up of the word-search page: the headword search of the dictionary set into the
// result outline, the article of the selected row, the recent searches, the conjugation
// shortcut, the search in one dictionary, the whole-entry search of the plug-in, and the
// links of the article. The main window owns one over its outline and article view and
// connects the signals to its fields. A headword search is a request to the page's own search
// service: the outline fills as the dictionaries finish, in list order, and the rest of the
// page follows when every result is in (searchDone). A newer search replaces a running one;
// Escape in the page's window cancels it. A search asked for while the set still loads waits
// for the load with the busy bar, then runs as asked (the newest such search wins). Main
// thread only.
//
//   WordSearch search(center, *outline, *article);
//   QObject::connect(&search, &WordSearch::infoChanged, infoField, &QLabel::setText);
//   search.searchHeadword(u"食べる"_s);        // the outline fills, then edict's entry shows

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QUrl>

#include "dictset/SearchService.h"
#include "engine/dict/Results.h"
#include "gui/core/ApplicationEventFilter.h"
#include "mainwindow/ArticleBuild.h"
#include "mainwindow/ResultOutlineModel.h"
#include "util/process/CancelToken.h"

class AttributedText;
class CProgressT;
class CSound;
class CZDict;
class DictCenter;
class MyTextView;
class QTextDocument;
class QTextEdit;
class QTreeView;

class WordSearch : public QObject {
    Q_OBJECT

public:
    // The result pane counts as collapsed below this width; searches need more than it.
    static constexpr int kCollapsedWidth = 20;
    static constexpr int kWordPage = 1;

    WordSearch(
        DictCenter& center, QTreeView& outline, MyTextView& article, QObject* parent = nullptr);
    ~WordSearch() override;

    ResultOutlineModel& model() { return mModel; }
    // Handed to the engine's searches; none by default.
    void setProgress(CProgressT* progress) { mProgress = progress; }
    // Shows a dictionary without results in the dictionary viewer: true when it did.
    void setDictViewer(std::function<bool(CZDict*)> showDict)
    {
        mShowInViewer = std::move(showDict);
    }

    // --- The search road ---
    // The start of every search action: the common-word mark may be explained again.
    static void resetCommonMarkNotice();
    // A hiragana word ending in 1, 2 or 3: its conjugation table in the article, the word
    // page selected; false (nothing changed) for any other text.
    bool showConjugation(const QString& text);
    // The word page's search action: the common-word mark may be explained again, a word with
    // a class digit shows its conjugation, any other text is searched (searchString).
    // Searches answer the number of the request started, 0 when none was.
    uint64_t doSearch(const QString& text);
    // The text searched with a temporary choice of dictionaries by the selector segment's tag:
    // 1 all, 2 Japanese, 3 Russian, 4 to 6 the explanatory Japanese, English and Russian ones,
    // 7 French, 8 German, 9 Spanish, 10 the names dictionaries; 100 on the stored dictionary
    // set number tag - 100 (DictSets::dataAtIndex; without one the current choice); 0 keeps the
    // current choice (the window loads the chosen set first); 11 to 99 do nothing. With keep
    // the choice becomes the active one; without, the active flags stay as they are, and the
    // dictionaries that found something are activated when the results are in.
    uint64_t searchIn(int tag, bool keep, const QString& text);
    // The next searchString runs over these dictionaries alone (a set loaded for one look-up),
    // and no active flag changes for it, not even for those that found something.
    void loadTempSet(std::vector<const CZDict*> dicts) { mTempSet = std::move(dicts); }
    // searchHeadword for the article view while the result pane is wider than
    // kCollapsedWidth; else 0.
    uint64_t searchString(const QString& text, const QTextEdit* output);
    // The headword search: the outline fills as the dictionaries finish, the first row (the
    // first dictionary with results) is selected once it is in unless the user picked another
    // row of this query meanwhile; the info line, recents and activation follow when every
    // result is in (searchDone). The keyboard focus stays where it was.
    uint64_t searchHeadword(const QString& text);
    // Cancels the running headword search, or the one waiting for the set, if any: nothing
    // more of it is shown.
    void cancelSearch();
    bool isSearching() const { return mService.isBusy() || mWaitingSearch; }
    // How long one dictionary may take before its search is given up and the outline says so
    // (SearchService::kDictTimeLimit unless set).
    void setDictTimeLimit(std::chrono::milliseconds limit) { mService.setDictTimeLimit(limit); }
    // The text searched in the dictionary of that short name alone, as a request of the page's
    // search service: once it is in, the dictionary becomes active and its row is selected
    // when it found something (searchDone tells the entries, 0 for none). 0 for an empty text
    // or a name that names no dictionary.
    uint64_t searchInDict(const QString& shortName, const QString& text);
    QString foundString() const { return mFoundString; }
    int indexOfLastResultiveDict() const { return mIndexOfLastResultiveDict; }
    void setIndexOfLastResultiveDict(int index) { mIndexOfLastResultiveDict = index; }

    // --- Recent searches, newest first ---
    const QStringList& recents() const { return mRecents; }
    void setRecents(const QStringList& recents) { mRecents = recents; }

    // --- The article ---
    bool isCollapsed() const;
    // Renders the selected row again.
    void reloadText();
    // The entries of the row's dictionary for the found string into the article: searched and
    // written on a worker, then shown a slice per turn (articleShown once all is in). A newer
    // article, or any other text put into the article view, drops it.
    void expandHeadword(const DictObject& object, const Result& record);
    // An article is being written or shown.
    bool isDrawingArticle() const;
    // The entries of the kanji in the text: true when one was shown.
    bool loadKanjiString(const QString& text);
    // A link of the article: a relative or "applewebdata" link searches its last path
    // component; a sound file in a dictionary or data folder plays; a book's reference shows
    // the text it leads to, a book's sound plays.
    void clickedOnLink(const QUrl& link);
    // The dictionary of the set whose book carries that number; null when none does.
    CZDict* findDict(int32_t bookNumber) const;
    // The sound links play through.
    const CSound& sound() const { return *mSound; }

signals:
    // A search started: the info field empties, the speaker hides, the search field shows the
    // text as shownQueryOf gives it.
    void searchStarted(const QString& trimmedText);
    void infoChanged(const QString& info);
    // A headword search runs (the busy bar).
    void busyChanged(bool busy);
    // Every result of the request is in and shown: the number of entries found.
    void searchDone(uint64_t request, int entries);
    void pageRequested(int page);
    // The recent searches changed: the word's item and whether it carries the check mark,
    // and whether an older search exists.
    void recentsChanged(const QStringList& recents, int wordItem, bool checked, bool backEnabled);
    // After a search, on the next pass of the event loop.
    void searchFieldFocusRequested();
    // The dictionary viewer goes away before an article shows.
    void dictViewerHidden();
    // The article expandHeadword started is all in the view.
    void articleShown();
    // The link asks to look up a word (the window's searchWord).
    void wordSearchRequested(const QString& word);

protected:
    // Escape or Ctrl+. in the page's window cancels its search.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // An outline row by its identity: its table row changes as results come in.
    struct PickedRow {
        const CZDict* dict = nullptr;
        int wordIndex = -1;
        // The article shows its entries; a dictionary still searching has none yet.
        bool shown = false;
    };
    // The headword search the page waits for.
    struct Pending {
        uint64_t request = 0;
        QString text;
        QString trimmed;
        double started = 0;
        // Dictionaries that found something become active once the results are in.
        bool activatesFound = true;
        // A search in this dictionary alone (searchInDict); null for any other.
        const CZDict* onlyDict = nullptr;
        // The row selected among this query's rows, by the user or as its first row: later
        // results keep it selected.
        std::optional<PickedRow> picked {};
        // The outline shows this query's rows; until then its rows are the query's before.
        bool rowsShown = false;
    };

    // While the set loads, the search is kept for the load's end in place of any kept before,
    // the text shows in the field and the busy bar runs: true. False once the set is loaded.
    bool waitsForSet(const QString& text, std::function<void()> search);
    void runWaitingSearch();
    uint64_t search(const QString& text, std::optional<std::vector<const CZDict*>> dicts);
    uint64_t startHeadwordSearch(const QString& text,
        std::optional<std::vector<const CZDict*>> dicts, bool activatesFound = true);
    void resultsProgressed(uint64_t request, const SearchService::Results& results);
    void resultsFinished(uint64_t request, const SearchService::Results& results);
    // The end of a searchInDict: the dictionary's row selected, it active, when it found some.
    void showSearchInDict(uint64_t request, const SearchService::Results& results);
    // Rows of the results into the outline, the picked row selected again (quietly unless its
    // entries came since) or else the preferred one; true when a row is selected.
    bool showRows(const SearchService::Results& results, int preferredRow);
    // The outline's header names the query whose results, or absence of results, it shows.
    void showResultsHeader();
    void selectionDidChange();
    void dictListIsModified(QObject* poster);
    void reloadKeepingSelection();
    // Every resultive dictionary's entries for the found string, one after the other, written
    // by the row search and shown when they come.
    void showCollapsedPane();
    void collapsedRowsWritten(uint64_t request, const SearchService::RowArticles& rows);
    // A written row's entries with their title line, for the collapsed pane; none without.
    std::unique_ptr<QTextDocument> dictResult(const SearchService::RowArticle& row);
    // True when a flag changed.
    bool activateResultativeDicts(const RequestResults& results);
    void applyRecents(const QString& word);
    bool insertCommonMarkNotice();
    void selectRow(const QModelIndex& index);
    void playSoundFile(const QString& path);
    void followBookLink(const QString& link);
    void showBookArticle(const AttributedText& article);
    // The article built on the page's worker, then shown unless a newer one was asked for.
    void drawArticle(ArticleOrder order);
    void articleBuilt(uint64_t number, BuiltArticle& article);
    // Forgets the article being built or shown: it will not reach the view.
    void dropArticle();

    DictCenter& mCenter;
    QTreeView& mOutline;
    MyTextView& mArticle;
    ResultOutlineModel mModel;
    CProgressT* mProgress = nullptr;
    std::function<bool(CZDict*)> mShowInViewer;
    std::unique_ptr<CSound> mSound;
    QString mFoundString;
    QStringList mRecents;
    // Loaded for the next searchString alone.
    std::optional<std::vector<const CZDict*>> mTempSet;
    int mIndexOfLastResultiveDict = -1;
    bool mSeparatorExpanded = false;
    SearchService mService;
    // The collapsed pane's rows, apart from the headword search they show.
    SearchService mRowSearch;
    std::optional<Pending> mPending;
    // The search asked for while the set loads.
    std::function<void()> mWaitingSearch;
    // The article being built: its job and number (newer ones win).
    CancelToken mArticleJob;
    uint64_t mArticleNumber = 0;
    bool mBuildingArticle = false;
    // Near the end, so that it goes before what the builder reads: it waits for the builder
    // (cancelled by then).
    QThreadPool mArticlePool;
    // Key presses reach the focused widget of whichever window, so the cancel keys are watched
    // on the application (only this page's window counts). Last, so that they stop reaching the
    // page before anything else of it goes.
    ApplicationEventFilter mCancelKeys { *this };
};
