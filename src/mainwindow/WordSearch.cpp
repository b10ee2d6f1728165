/*
 * Runs the main window's look-ups and draws their articles: a query becomes a numbered request,
 * its rows fill the outline, and the row selected there decides the article. mPending describes
 * the newest request, and results with another number are ignored; mArticleNumber guards the
 * article in the same way. A search asked for while the dictionaries load is kept in
 * mWaitingSearch and runs afterwards. Selecting a row from code draws its article just as a click
 * does, so the selection model is blocked wherever the article has to stay. New article content is
 * set only after dropArticle has stopped the writers before it.
 */
#include "mainwindow/WordSearch.h"

#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QThread>
#include <QTimer>
#include <QTreeView>

#include "dictset/BookLinks.h"
#include "dictset/DictCenter.h"
#include "dictset/DictSearch.h"
#include "dictset/DictSets.h"
#include "dictset/KanjiDictOfSet.h"
#include "dictset/SearchedText.h"
#include "dictset/SystemDataFolders.h"
#include "documents/MyTextView.h"
#include "documents/ResourcePackAudio.h"
#include "documents/StyleConverter.h"
#include "engine/dict/ZDict.h"
#include "engine/prefs/EngineGlobals.h"
#include "engine/prefs/KanjiIndexService.h"
#include "engine/styled/StyleTextHandler.h"
#include "gui/core/AttributedTextDocument.h"
#include "gui/core/StyleAttributes.h"
#include "gui/core/TextFonts.h"
#include "gui/core/UserInputFilter.h"
#include "gui/core/WordSound.h"
#include "japanese/EncodingConversion.h"
#include "japanese/ReadingCompare.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiTables.h"
#include "mainwindow/ArticleBuild.h"
#include "mainwindow/ArticleFormat.h"
#include "mainwindow/EijiroFormat.h"
#include "mainwindow/ResultOutlineDelegate.h"
#include "mainwindow/SearchRecents.h"
#include "util/files/DataFolder.h"
#include "util/files/MediaExtensions.h"
#include "util/process/Defaults.h"
#include "util/process/ThreadHandOff.h"
#include "util/process/Timing.h"
#include "util/text/UniChars.h"

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcWordSearch, "yomira.mainwindow.search")

namespace {

constexpr int64_t kConjugationBytes = 4000;
constexpr int64_t kLongestConjugationBytes = 255;

// Whether the common-word mark's explanation was shown since the last search action; one for
// the process, as the mark is.
bool gCommonMarkNoticeShown = false;

QString localized(const char* text)
{
    return QCoreApplication::translate("Yomira", text);
}

// The folders a sound link from dictionary text may play from: those the dictionary set loads
// from, and the data folder.
QStringList soundFolders()
{
    // Folders that are not set are left out, so that no empty path is ever compared with a sound's
    // path.
    QStringList folders;
    for (const std::string& folder :
        { gDictsFolder, extraDictsFolder(), gBundledDictsFolder, gDataFolder }) {
        if (!folder.empty())
            folders.append(QString::fromStdString(folder));
    }
    for (const std::string& folder : systemDataFolders("yomira/Dicts/"))
        folders.append(QString::fromStdString(folder));
    return folders;
}

// The path has to be canonical already; the folder is made so here, which resolves symbolic links
// and ".." on both sides. A folder that does not exist has an empty canonical path and holds
// nothing.
bool liesInFolder(const QString& canonicalPath, const QString& folder)
{
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    // The slash at the end keeps a longer name apart: "/data/Dicts2/a.wav" does not lie in
    // "/data/Dicts".
    return !canonicalFolder.isEmpty()
        && canonicalPath.startsWith(QDir(canonicalFolder).path() + u'/');
}

// The colour of hits of the query ("word:selectionColor").
QColor selectionColor()
{
    return colorFromRGBColor(gSelectionColor);
}

} // namespace

WordSearch::WordSearch(DictCenter& center, QTreeView& outline, MyTextView& article, QObject* parent)
    : QObject(parent)
    , mCenter(center)
    , mOutline(outline)
    , mArticle(article)
    , mModel(center)
    , mSound(std::make_unique<CSound>())
    , mService(center.owner())
    , mRowSearch(center.owner())
{
    // The model is set before the connections: the view gets its selection model with it, and the
    // view's own reset slot is connected ahead of the one below, so the rows expanded there are
    // not closed again.
    mOutline.setModel(&mModel);
    // The view does not own its delegate; the parent given here does.
    mOutline.setItemDelegate(new ResultOutlineDelegate(&mOutline));
    mOutline.setSelectionMode(QAbstractItemView::SingleSelection);
    mOutline.setDragDropMode(QAbstractItemView::DragDrop);
    mOutline.setDefaultDropAction(Qt::MoveAction);
    mOutline.setDropIndicatorShown(true);
    connect(mOutline.selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &WordSearch::selectionDidChange);
    // Rows are recomputed on every reload; the disabled dictionaries stay open if they were.
    connect(&mModel, &QAbstractItemModel::modelAboutToBeReset, this,
        [this] { mSeparatorExpanded = mOutline.isExpanded(mModel.separatorIndex()); });
    connect(&mModel, &QAbstractItemModel::modelReset, this, [this] {
        if (mSeparatorExpanded)
            mOutline.expand(mModel.separatorIndex());
    });
    connect(&mCenter, &DictCenter::dictListIsModified, this, &WordSearch::dictListIsModified);
    connect(&mService, &SearchService::progressed, this, &WordSearch::resultsProgressed);
    connect(&mService, &SearchService::finished, this, &WordSearch::resultsFinished);
    connect(&mService, &SearchService::busyChanged, this, &WordSearch::busyChanged);
    connect(&mRowSearch, &SearchService::rowsWritten, this, &WordSearch::collapsedRowsWritten);
    connect(&mArticle, &MyTextView::appended, this, &WordSearch::articleShown);
}

WordSearch::~WordSearch()
{
    // The service cancels its request as it goes: nothing of it reaches the window any more.
    disconnect(&mService, nullptr, this, nullptr);
    disconnect(&mRowSearch, nullptr, this, nullptr);
    // The article's builder stops at its next check; the pool waits for it as it goes.
    mArticleJob.cancel();
}

// --- The search road ---

void WordSearch::resetCommonMarkNotice()
{
    gCommonMarkNoticeShown = false;
}

// True when the text was a conjugation query whose table now shows, so that the caller starts no
// search. Only a text that begins with hiragana and ends in 1, 2 or 3, such as "たべる1", gets as far
// as conjugationQuery, which has the last word.
bool WordSearch::showConjugation(const QString& text)
{
    if (text.isEmpty() || !isHiraganaChar(text.front().unicode()))
        return false;
    const char16_t last = text.back().unicode();
    if (last < u'1' || last > u'3')
        return false;
    // One byte more than the conversion may fill, which leaves room for the terminator even at the
    // full 255.
    char bytes[kLongestConjugationBytes + 1] = {};
    int64_t used = 0;
    if (cfStringToBytes(text, bytes, kLongestConjugationBytes, Encoding::MacJapanese, &used) <= 0)
        return false;
    bytes[std::min<int64_t>(used, kLongestConjugationBytes)] = '\0';
    CStyleTextHandler table(kConjugationBytes, kArticleStyleRuns);
    if (!conjugationQuery(bytes, table))
        return false;
    // An article still being built for the last row would otherwise arrive later and replace the
    // table.
    dropArticle();
    mArticle.setScrap(table);
    emit dictViewerHidden();
    emit pageRequested(kWordPage);
    return true;
}

// Returns the request's number, or 0 when nothing was submitted, which includes a search that
// waits for the dictionaries. The number of a search run after the wait is first told by
// searchDone.
uint64_t WordSearch::doSearch(const QString& text)
{
    if (waitsForSet(text, [this, text] { doSearch(text); }))
        return 0;
    return search(text, std::nullopt);
}

// True when the search was put off, and the caller then returns at once. There is one place to
// wait: a later search replaces the one before it, and only the newest runs when the set is
// loaded. The callback starts the public method again from the top, which then finds the set
// loaded.
bool WordSearch::waitsForSet(const QString& text, std::function<void()> search)
{
    if (!mCenter.isLoading())
        return false;
    const bool alreadyWaiting = static_cast<bool>(mWaitingSearch);
    mWaitingSearch = std::move(search);
    qCInfo(lcWordSearch) << "search waits for the dictionaries:" << text;
    if (const QString shown = shownQueryOf(text); !shown.isEmpty())
        emit searchStarted(shown);
    emit infoChanged(localized(QT_TRANSLATE_NOOP("Yomira", "Loading the dictionaries...")));
    // Busy is announced and the callback registered for the first waiting search only; those that
    // replace it use the same callback.
    if (!alreadyWaiting) {
        emit busyChanged(true);
        mCenter.whenLoaded(this, [this] { runWaitingSearch(); });
    }
    return true;
}

// Cancelling does not withdraw the callback, so a search cancelled and followed by another leaves
// two of them. The first takes the search out of mWaitingSearch, and the second finds nothing to
// do.
void WordSearch::runWaitingSearch()
{
    if (!mWaitingSearch)
        return; // cancelled meanwhile
    const std::function<void()> search = std::exchange(mWaitingSearch, nullptr);
    search();
    // The wait itself announced busy, so when no request follows, that has to be taken back here.
    if (!mService.isBusy()) {
        // Nothing to search after all (a conjugation, a collapsed pane).
        emit infoChanged(QString());
        emit busyChanged(false);
    }
}

uint64_t WordSearch::search(const QString& text, std::optional<std::vector<const CZDict*>> dicts)
{
    // Each search action may explain the common-word mark once more; searchHeadword, which does
    // not come through here, leaves the flag as it is.
    resetCommonMarkNotice();
    // The conjugation is tried before the width is looked at, so its table shows beside a
    // collapsed outline too.
    if (text.isEmpty() || showConjugation(text) || mOutline.width() <= kCollapsedWidth)
        return 0;
    return startHeadwordSearch(text, std::move(dicts));
}

// Tags 1 to 10 choose by language, 100 and up a saved set (100 is index 0), those below 1 the
// current choice, and 11 to 99 search nothing. With keep the choice becomes the active one and is
// saved; without it, it holds for this search alone.
uint64_t WordSearch::searchIn(int tag, bool keep, const QString& text)
{
    // The choice of dictionaries is made from the loaded set.
    if (waitsForSet(text, [this, tag, keep, text] { searchIn(tag, keep, text); }))
        return 0;
    struct LanguageFilter {
        int language;
        bool explanatory;
    };
    // By tag 1 to 10.
    static constexpr LanguageFilter kFilters[] = { { -1, false }, { 1, false }, { 7, false },
        { 1, true }, { 0, true }, { 7, true }, { 101, false }, { 102, false }, { 141, false },
        { DictCenter::kNamesLanguage, false } };
    if (tag > 10 && tag < 100)
        return 0;
    if (tag >= 100) {
        const std::optional<QByteArray> set = DictSets::dataAtIndex(tag - 100);
        // A tag whose set cannot be found searches the current choice rather than nothing.
        if (!set)
            return search(text, std::nullopt);
        if (!keep)
            return search(text, DictSets::dictsOfSet(mCenter.owner(), *set));
        // Announced by the centre: the outline reloads with every other view.
        mCenter.loadDictStatus(set->constData(), false);
        mCenter.saveDictStatus();
        return search(text, std::nullopt);
    }
    // The window has loaded the chosen set: the current choice is searched.
    if (tag < 1)
        return search(text, std::nullopt);
    // The table starts at tag 1: tag 4 reads the fourth entry, language 1 with explanatory set.
    const LanguageFilter& filter = kFilters[tag - 1];
    if (!keep)
        return search(text, mCenter.dictsByLang(filter.language, filter.explanatory));
    mCenter.setActiveByLang(filter.language, filter.explanatory);
    mCenter.saveDictStatus();
    // The announcement below names this object as its poster, and dictListIsModified passes over
    // that one, so the own outline is reloaded here.
    reloadKeepingSelection();
    emit mCenter.dictListIsModified(this);
    return search(text, std::nullopt);
}

void WordSearch::dictListIsModified(QObject* poster)
{
    if (poster == this || poster == &mModel)
        return;
    reloadKeepingSelection();
}

// Model indexes do not outlive the reset, so the selected row is remembered as a DictObject and
// looked up again afterwards. When it is no longer listed, selectRow gets an invalid index and
// nothing is selected.
void WordSearch::reloadKeepingSelection()
{
    const QModelIndexList selected = mOutline.selectionModel()->selectedIndexes();
    const std::optional<DictObject> kept
        = selected.isEmpty() ? std::nullopt : std::optional(mModel.objectAt(selected.first()));
    mModel.reload();
    if (!kept)
        return;
    // The article already shows that row.
    const QSignalBlocker blocker(mOutline.selectionModel());
    selectRow(mModel.indexOf(*kept));
    // The blocked signals also keep the view from learning of the selection, so it is repainted by
    // hand.
    mOutline.viewport()->update();
}

uint64_t WordSearch::searchString(const QString& text, const QTextEdit* output)
{
    // The waiting copy holds the output pointer only to compare it with the article and never
    // follows it, so the widget may be gone by then.
    if (waitsForSet(text, [this, text, output] { searchString(text, output); }))
        return 0;
    // A set loaded for one look-up goes with this search, whether it runs or not.
    std::optional<std::vector<const CZDict*>> tempSet = std::exchange(mTempSet, std::nullopt);
    if (text.isEmpty() || output != &mArticle || mOutline.width() <= kCollapsedWidth)
        return 0;
    // False: dictionaries chosen for a single look-up are not switched on because they had
    // results.
    if (tempSet)
        return startHeadwordSearch(text, std::move(tempSet), false);
    return searchHeadword(text);
}

// Puts the explanation above the text now shown instead of replacing it. False when it was already
// shown since the last search action.
bool WordSearch::insertCommonMarkNotice()
{
    if (gCommonMarkNoticeShown)
        return false;
    const QString message = localized(QT_TRANSLATE_NOOP("Yomira", "%1 is a common word mark. \r"))
                                .arg(ArticleFormat::commonWordMark());
    QTextCursor start(mArticle.document());
    start.movePosition(QTextCursor::Start);
    // charFormat gives the format of the character before the cursor, so the cursor first steps
    // over one character; the notice then looks like the text it precedes.
    QTextCursor first = start;
    first.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    const QTextCharFormat format = first.charFormat();
    ArticleFormat::insertText(start, message, format);
    gCommonMarkNoticeShown = true;
    return true;
}

// Goes straight to the headwords: no conjugation is tried and the outline's width does not matter.
uint64_t WordSearch::searchHeadword(const QString& text)
{
    if (waitsForSet(text, [this, text] { searchHeadword(text); }))
        return 0;
    return startHeadwordSearch(text, std::nullopt);
}

uint64_t WordSearch::startHeadwordSearch(
    const QString& text, std::optional<std::vector<const CZDict*>> dicts, bool activatesFound)
{
    if (text.isEmpty())
        return 0;
    // The focus stays where it is: the user may go on typing in the field whatever is found.
    // The mark counts as a delimiter, so it is recognised before the text is trimmed away.
    const QChar mark = ArticleFormat::commonWordMark();
    if (text.size() == 1 && !mark.isNull() && text.front() == mark) {
        insertCommonMarkNotice();
        return 0;
    }
    // The trimmed text only decides whether there is anything to search for: delimiters alone or a
    // broken surrogate pair end here with 0. The request itself is made from the text as given.
    const QString trimmed = trimDelimiters(text);
    if (trimmed.isEmpty() || !trimmed.isValidUtf16())
        return 0;
    qCInfo(lcWordSearch) << "searching for string:" << trimmed;

    // The modifiers count as they are now, not when the dictionaries get to the request.
    SearchRequest request = SearchRequest::fromUser(text);
    request.readFromStart = true;
    request.chosenDictionaries = std::move(dicts);
    emit infoChanged(QString());
    const QString shown = shownQueryOf(text);
    emit searchStarted(shown);
    {
        // Only the selection goes, and silently: the rows and the article of the last query stay
        // until new results come in.
        const QSignalBlocker quiet(mOutline.selectionModel());
        mOutline.selectionModel()->clearSelection();
    }
    const double started = elapsedSeconds();
    const uint64_t number = mService.submit(request);
    // From here on results of the request before carry an old number and are ignored. The start
    // time was taken before the submission, so the time reported at the end covers the whole
    // request.
    mPending = Pending { .request = number,
        .text = text,
        .trimmed = shown,
        .started = started,
        .activatesFound = activatesFound };
    return mPending->request;
}

void WordSearch::cancelSearch()
{
    // The service knows nothing of a search that still waits, so the end of its busy state is
    // announced here.
    if (mWaitingSearch) {
        qCInfo(lcWordSearch) << "search waiting for the dictionaries cancelled";
        mWaitingSearch = nullptr;
        emit infoChanged(QString());
        emit busyChanged(false);
    }
    if (!mService.isBusy())
        return;
    qCInfo(lcWordSearch) << "search cancelled";
    mService.cancel();
    // A result already on its way then finds no pending request and is dropped.
    mPending.reset();
}

bool WordSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (isSearching() && isCancelKeyInWindow(watched, event, mOutline.window()))
        cancelSearch();
    // The event is never consumed: the key that cancels still reaches whatever else handles it.
    return false;
}

// Reads the query from mPending, so it has to run before the request is reset.
void WordSearch::showResultsHeader()
{
    mModel.setHeaderData(0, Qt::Horizontal,
        localized(QT_TRANSLATE_NOOP("Yomira", "Results for <%1>")).arg(mPending->text),
        Qt::DisplayRole);
}

// Fills the outline for a pending request and returns whether a row was selected. It runs for each
// progress and once more at the end, so it has to carry the selected row over from one set of rows
// to the next. preferredRow is used when there is no such row; a negative one selects nothing.
bool WordSearch::showRows(const SearchService::Results& results, int preferredRow)
{
    mFoundString = results->query;
    showResultsHeader();
    mModel.showResults(results);
    // Set only after the new rows are in, so that a selection made among the old rows does not
    // count as a pick.
    mPending->rowsShown = true;
    if (const std::optional<PickedRow> picked = mPending->picked) {
        const QModelIndex row = mModel.indexOfDict(picked->dict, picked->wordIndex);
        const bool hasEntries = row.isValid() && mModel.recordFor(mModel.objectAt(row));
        if (hasEntries && !picked->shown) {
            // Its dictionary answered after the pick: its entries show now.
            selectRow(row);
            return true;
        }
        // The article shows the row's entries, or its dictionary has none yet; a row whose
        // entries have left the results since gives way.
        if (row.isValid() && hasEntries == picked->shown) {
            const QSignalBlocker quiet(mOutline.selectionModel());
            selectRow(row);
            mOutline.viewport()->update();
            return true;
        }
    }
    if (preferredRow < 0)
        return false;
    // This selection passes through selectionDidChange and is recorded as the pick too. The next
    // progress therefore finds the row already shown and keeps its article instead of building it
    // again.
    selectRow(mModel.index(preferredRow, 0));
    return true;
}

// Progress without any rows is passed over, so the last query's rows stay until there is something
// to show or the request has finished.
void WordSearch::resultsProgressed(uint64_t request, const SearchService::Results& results)
{
    // A search in one dictionary shows its rows once they are all in.
    if (!mPending || mPending->request != request || mPending->onlyDict || results->rowCount() == 0)
        return;
    // The rows come in list order: the first row is the first dictionary with results, and
    // its article shows as soon as its rows are in.
    showRows(results, 0);
}

void WordSearch::resultsFinished(uint64_t request, const SearchService::Results& results)
{
    if (!mPending || mPending->request != request)
        return;
    if (mPending->onlyDict) {
        showSearchInDict(request, results);
        return;
    }
    if (results->rowCount() == 0) {
        showResultsHeader();
        mModel.showResults(results);
        // The article of an earlier row may still be building and would overwrite the message.
        dropArticle();
        mArticle.setText(localized(QT_TRANSLATE_NOOP("Yomira", "\rNothing found...")));
        mPending.reset();
        qCInfo(lcWordSearch) << "search is done: found 0 entries";
        emit searchDone(request, 0);
        return;
    }
    const double elapsed = elapsedSeconds() - mPending->started;
    const int entries = results->merged->GetCachedTotal();
    // Rows can exist while the total is 0: they are then listed with nothing selected by this
    // call, and neither the recent searches nor the shown page changes.
    if (entries > 0) {
        // Announced with this object as poster, so the outline does not reload for it; showRows
        // below fills it anyway.
        if (mPending->activatesFound && activateResultativeDicts(*results))
            emit mCenter.dictListIsModified(this);
        applyRecents(mPending->trimmed);
        emit pageRequested(kWordPage);
        const QString info = searchInfoText(entries, elapsed);
        emit infoChanged(info);
        // A new query opens on its own first dictionary, not the one the last query showed.
        showRows(results, 0);
        qCInfo(lcWordSearch) << "search is done:" << info;
    } else {
        mFoundString = results->query;
        showResultsHeader();
        mModel.showResults(results);
        qCInfo(lcWordSearch) << "search is done: found" << entries << "entries";
    }
    // Reset after showRows, which needs it, and before searchDone, so that a search started by a
    // listener keeps its own mPending.
    mPending.reset();
    // Waits for the event loop, and so comes after the listeners that searchDone calls directly.
    QTimer::singleShot(0, this, &WordSearch::searchFieldFocusRequested);
    emit searchDone(request, entries);
}

// A search in chosen dictionaries can have rows from inactive ones; those are switched on here.
// The change is neither saved nor announced, and the result tells the caller whether to announce
// it.
bool WordSearch::activateResultativeDicts(const RequestResults& results)
{
    bool changed = false;
    for (int index = 0; index < mCenter.countDicts(); ++index) {
        const CZDict* dict = mCenter.getDict(index);
        if (dict && !dict->IsActive() && results.hasRowsOf(dict)) {
            mCenter.setActive(index, true);
            changed = true;
        }
    }
    return changed;
}

void WordSearch::applyRecents(const QString& word)
{
    const std::optional<RecentsUpdate> update = updateRecents(mRecents, word);
    if (!update)
        return;
    mRecents = update->recents;
    emit recentsChanged(mRecents, update->wordItem, update->checked, update->backEnabled);
}

uint64_t WordSearch::searchInDict(const QString& shortName, const QString& text)
{
    if (shortName.isEmpty() || text.isEmpty())
        return 0;
    // Looked up before the running search is cancelled, so an unknown name leaves that search
    // alone.
    const CZDict* dict = mCenter.getDictByShortName(shortName.toUtf8().constData());
    if (!dict)
        return 0;
    // This search is the newest: a running headword search would replace its rows.
    cancelSearch();
    SearchRequest request = SearchRequest::fromUser(text);
    request.chosenDictionaries = std::vector<const CZDict*> { dict };
    const uint64_t number = mService.submit(request);
    mPending = Pending { .request = number,
        .text = text,
        .trimmed = text,
        .started = elapsedSeconds(),
        .activatesFound = false,
        .onlyDict = dict };
    return mPending->request;
}

void WordSearch::showSearchInDict(uint64_t request, const SearchService::Results& results)
{
    // The request is taken out first, so the selection below is not recorded as a pick.
    const Pending pending = *std::exchange(mPending, std::nullopt);
    // The dictionary may have left the set while the search ran; its index is then negative. That
    // case, like one without rows, leaves outline and article as they are and reports 0 entries.
    const int index = mCenter.indexOfDict(pending.onlyDict);
    const bool found = index >= 0 && results->hasRowsOf(pending.onlyDict);
    if (found) {
        mCenter.setActive(index, true);
        mModel.showResults(results);
        // Set before the row is selected, because the selection builds the article from it at
        // once.
        mFoundString = pending.text;
        // A dictionary's place in the set is not its row in the outline, so the index is
        // translated through the results.
        selectRow(mModel.index(mCenter.resultiveIndexOfDictIndex(*results, index), 0));
    }
    emit searchDone(request, found ? results->merged->GetCachedTotal() : 0);
}

// An invalid index changes nothing. Unless the caller has blocked the selection model, a new
// selection runs selectionDidChange and thereby draws the article.
void WordSearch::selectRow(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    mOutline.selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    mOutline.setCurrentIndex(index);
}

// --- The article ---

bool WordSearch::isCollapsed() const
{
    return mOutline.width() < kCollapsedWidth;
}

// Decides what the article shows. A collapsed outline shows all dictionaries with results
// together; otherwise a row with a record shows its entries, and a row without one is offered to
// the viewer, with a plain message when the viewer does not take it. An empty selection keeps the
// present article.
void WordSearch::selectionDidChange()
{
    if (isCollapsed()) {
        showCollapsedPane();
        return;
    }
    const QModelIndexList selected = mOutline.selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    const DictObject object = mModel.objectAt(selected.first());
    CZDict* dict = mModel.dict(object);
    if (!dict)
        return;
    const std::optional<Result> record = mModel.recordFor(object);
    // A row of the query before is no pick among this query's rows.
    if (mPending && mPending->rowsShown)
        mPending->picked = PickedRow { dict, object.wordIndex, record.has_value() };
    if (record) {
        emit dictViewerHidden();
        expandHeadword(object, *record);
        return;
    }
    if (mShowInViewer && dict->IsIndexed() && mShowInViewer(dict))
        return;
    CStyleTextHandler message(kWholeEntryBytes, kArticleStyleRuns);
    const QByteArray line = localized(
        QT_TRANSLATE_NOOP("Yomira", "\n\tUnable to show this dictionary as plain text..."))
                                .toUtf8();
    TextStyle style = message.GetStyle(1);
    message.AddText(line.constData(), line.size(), style);
    dropArticle();
    mArticle.setScrap(message);
    emit dictViewerHidden();
}

// Orders the articles of all listed dictionaries with results, in the outline's order from top to
// bottom; collapsedRowsWritten joins them when they are written.
void WordSearch::showCollapsedPane()
{
    std::vector<SearchService::RowOrder> rows;
    for (QModelIndex row = mModel.index(0, 0); row.isValid(); row = mOutline.indexBelow(row)) {
        CZDict* dict = mModel.dict(row);
        const int index = dict ? mCenter.indexOfDict(dict) : -1;
        if (index < 0 || !mModel.results().hasRowsOf(dict))
            continue;
        const std::optional<Result> record
            = mModel.recordFor({ mModel.objectAt(row).tableRow, -1 });
        if (!record)
            continue;
        rows.push_back({ mCenter.owner().SharedDict(index), mFoundString,
            ArticleFormat::searchKey(mFoundString, dict->GetEncoding()), *record });
    }
    // Has to come before the submission: dropArticle cancels mRowSearch and would take the new
    // rows with it.
    dropArticle();
    mRowSearch.submitRows(std::move(rows));
}

void WordSearch::collapsedRowsWritten(uint64_t, const SearchService::RowArticles& rows)
{
    QTextDocument whole;
    QTextCursor end(&whole);
    for (const SearchService::RowArticle& row : *rows) {
        // A row that yields no document is left out; when none yields one, the article becomes
        // empty.
        if (const std::unique_ptr<QTextDocument> piece = dictResult(row)) {
            end.movePosition(QTextCursor::End);
            end.insertFragment(QTextDocumentFragment(piece.get()));
        }
    }
    mArticle.setAttributedString(whole);
}

// Draws the selected row again although the selection has not changed. expandHeadword reads the
// font, the furigana switch and the hit colour anew, so changed settings take effect.
void WordSearch::reloadText()
{
    const QModelIndexList selected = mOutline.selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    const DictObject object = mModel.objectAt(selected.first());
    if (const std::optional<Result> record = mModel.recordFor(object))
        expandHeadword(object, *record);
}

// Collects on the main thread what the builder needs, since the builder runs in a pool and must
// not touch the widgets. Font, colour and conversion therefore travel in the order as they are
// now. A dictionary no longer in the set draws nothing.
void WordSearch::expandHeadword(const DictObject& object, const Result& record)
{
    CZDict* dict = mModel.dict(object);
    const int index = dict ? mCenter.indexOfDict(dict) : -1;
    if (index < 0)
        return;
    mArticle.setActive();
    mArticle.setLang(dict->GetSourceLanguage(), dict->GetTargetLanguage());
    ArticleOrder order;
    // kanjidic shows the entry of each kanji of the string searched, when it has kanji.
    order.kanjiEntries = dict == kanjiDictOf(mCenter) && containsKanji(mFoundString);
    if (!order.kanjiEntries) {
        mIndexOfLastResultiveDict = index;
        // A book renders a headword's article itself.
        if (record.items < 1) {
            // When the dictionary renders nothing itself, the article is built in the ordinary way
            // below.
            if (const std::optional<AttributedText> article
                = dict->ContentForResult(mFoundString, record)) {
                showBookArticle(*article);
                return;
            }
        }
        order.header = ArticleFormat::readingHeaderFor(mFoundString);
    }
    const DictKindCode kind
        = dict->GetKindCode() == DictKind::StarDict ? DictKind::StarDict : dict->GetKind();
    order.dict = mCenter.owner().SharedDict(index);
    order.found = mFoundString;
    order.record = record;
    order.font = mArticle.defaultFont().value_or(defaultTextFont());
    order.furigana = kind == DictKind::Eiji && !defaultsBoolForKey(QStringLiteral("HideFurigana"));
    order.hitColor = selectionColor();
    order.conversion = StyleConverter::contextOf(&mArticle);
    order.fonts = TextFontsSnapshot::take();
    if (!order.kanjiEntries) {
        // The spacing follows the furigana switch.
        mArticle.setHasFurigana(order.furigana);
        order.lineSpacing = mArticle.lineSpacing();
    }
    drawArticle(std::move(order));
}

void WordSearch::drawArticle(ArticleOrder order)
{
    // Comes first, because it raises the number and replaces the token that are copied next. The
    // task keeps these copies, while the members move on with the next article.
    dropArticle();
    mBuildingArticle = true;
    const uint64_t number = mArticleNumber;
    const CancelToken job = mArticleJob;
    QThread* const home = thread();
    QRunnable* task
        = QRunnable::create(handedOver([this, order = std::move(order), job, number, home] {
              auto built = std::make_shared<BuiltArticle>([&] {
                  const CancelScope scope(job);
                  return buildArticle(order);
              }());
              // A cancelled build may be incomplete, so it is thrown away on the worker thread.
              if (job.isCancelled())
                  return;
              // An object can only be moved by the thread it belongs to, so the worker hands the
              // document over before it posts the call.
              built->text->moveToThread(home);
              // The queued call is the article's only owner, so the article goes with the call,
              // after the main thread took its document, on whichever thread Qt drops the call.
              postToThreadOf(
                  this, [this, number, built = std::move(built)] { articleBuilt(number, *built); });
          }));
    mArticlePool.start(task);
}

void WordSearch::articleBuilt(uint64_t number, BuiltArticle& article)
{
    // Cancelling alone is not enough: a builder may have passed its last check and posted its
    // article just before dropArticle ran. The number tells that article apart.
    if (number != mArticleNumber)
        return;
    mBuildingArticle = false;
    // The former article stays in view until now, so there is no empty view while the builder
    // works.
    mArticle.clear();
    if (article.wordWrap)
        Strings::setWordWrap(*mArticle.document());
    mArticle.appendInSlices(std::move(article.text));
}

// Covers the three stages at which text may still be on its way: the builder in the pool, the rows
// of a collapsed outline and the slices being appended.
bool WordSearch::isDrawingArticle() const
{
    return mBuildingArticle || mRowSearch.isBusy() || mArticle.isAppending();
}

// Stops whatever could still write into the article: the row search, the builder and a running
// append. The text already shown stays, so the caller replaces or clears it.
void WordSearch::dropArticle()
{
    mRowSearch.cancel();
    mArticleJob.cancel();
    // The cancelled token would stop the next builder as well, so a fresh one takes its place.
    mArticleJob = CancelToken();
    ++mArticleNumber;
    mBuildingArticle = false;
    mArticle.stopAppending();
}

// Turns one dictionary's result into a document: a book's own article as it is, other text with a
// title line above it. Null when there is no text or no entry.
std::unique_ptr<QTextDocument> WordSearch::dictResult(const SearchService::RowArticle& row)
{
    if (row.book)
        return documentFromAttributedText(*row.book);
    if (!row.text || row.found.entries < 1)
        return nullptr;
    std::unique_ptr<QTextDocument> text = StyleConverter::convertScrap(&mArticle, *row.text);
    QTextCursor start(text.get());
    QString title = ArticleFormat::titleLine(*row.dict, row.found.entries, row.found.total);
    // Some title lines bring their own line end; without this, such a title would be followed by
    // three instead of two.
    if (title.endsWith(u'\r'))
        title.chop(1);
    ArticleFormat::insertText(start, title + u"\r\r"_s, drawerAttributesForStyle(4).character);
    return text;
}

bool WordSearch::loadKanjiString(const QString& text)
{
    TKanjiDict* const kanjiDict = kanjiDictOf(mCenter);
    std::unique_ptr<QTextDocument> whole = kanjiDict
        ? kanjiEntriesDocument(*kanjiDict, text, StyleConverter::contextOf(&mArticle))
        : nullptr;
    // Checked before dropArticle, so a text without kanji entries leaves the present article and
    // its builder undisturbed.
    if (!whole)
        return false;
    dropArticle();
    mArticle.setAttributedString(*whole);
    return true;
}

// --- Links ---

void WordSearch::clickedOnLink(const QUrl& link)
{
    const QString scheme = link.scheme().toLower();
    if (scheme.isEmpty() || scheme == u"applewebdata"_s) {
        // The path is split while still encoded and decoded afterwards, so a slash inside the word
        // survives: "x/a%2Fb" asks for "a/b", not "b".
        const QString word
            = QUrl::fromPercentEncoding(link.path(QUrl::FullyEncoded).section(u'/', -1).toUtf8());
        if (!word.isEmpty())
            emit wordSearchRequested(word);
        return;
    }
    if (scheme == u"file"_s) {
        const QString path = link.toLocalFile();
        // A file link only ever plays a sound; other files are ignored.
        if (isSoundExtension(QFileInfo(path).suffix().toStdString()))
            playSoundFile(path);
        return;
    }
    if (isBookLinkScheme(scheme))
        followBookLink(link.toString());
}

// Numbers from 0 down match no book. Of several books with one number the first in the set's order
// is taken, whether it is active or not.
CZDict* WordSearch::findDict(int32_t bookNumber) const
{
    if (bookNumber <= 0)
        return nullptr;
    for (int index = 0; index < mCenter.countDicts(); ++index) {
        CZDict* dict = mCenter.getDict(index);
        if (dict && dict->GetKind() == DictKind::Epwing && dict->GetBookNumber() == bookNumber)
            return dict;
    }
    return nullptr;
}

void WordSearch::followBookLink(const QString& link)
{
    const std::optional<BookLink> reference = readBookLink(link);
    if (!reference)
        return;
    // Null when the set lacks the book; both kinds of link then end in their message, just as when
    // the place holds nothing.
    CZDict* dict = findDict(reference->book);
    if (reference->kind == BookLink::Kind::Jump) {
        const std::optional<AttributedText> entry = dict
            ? dict->EntryAtLocation(reference->fromPage, reference->fromOffset)
            : std::nullopt;
        if (entry && !entry->isEmpty())
            showBookArticle(*entry);
        else
            emit infoChanged(
                localized(QT_TRANSLATE_NOOP("Yomira", "The reference leads nowhere.")));
    } else {
        const std::optional<QByteArray> wave = dict
            ? dict->SoundBetween(
                reference->fromPage, reference->fromOffset, reference->toPage, reference->toOffset)
            : std::nullopt;
        if (wave && mSound->SetData(*wave, u"sound.wav"_s))
            mSound->Play();
        else
            emit infoChanged(localized(QT_TRANSLATE_NOOP("Yomira", "The sound is missing.")));
    }
}

// Writes the article at once on the main thread, without the pool, after stopping whatever was
// still being drawn.
void WordSearch::showBookArticle(const AttributedText& article)
{
    dropArticle();
    mArticle.clear();
    QTextCursor end(mArticle.document());
    insertAttributedText(end, article);
    Strings::setLineSpacing(*mArticle.document(), mArticle.lineSpacing());
    mArticle.moveCursor(QTextCursor::Start);
}

void WordSearch::playSoundFile(const QString& path)
{
    // A member of a resource pack has no file of its own: its folder decides.
    const QFileInfo info(path);
    // Empty when the folder does not exist, which rules the sound out below.
    const QString folder = info.absoluteDir().canonicalPath();
    const QString name = info.fileName();
    // The name may be appended to the folder without being resolved, so "." and ".." are refused:
    // "/d/Dicts/.." begins like a path inside the folder but names its parent.
    const bool plainName = !name.isEmpty() && name != u"."_s && name != u".."_s;
    const QString canonical = info.exists() ? info.canonicalFilePath() : folder + u'/' + name;
    const QStringList folders = soundFolders();
    const bool allowed = plainName && !folder.isEmpty() && !canonical.isEmpty()
        && std::any_of(folders.begin(), folders.end(),
            [&](const QString& allowedFolder) { return liesInFolder(canonical, allowedFolder); });
    if (!allowed) {
        qCWarning(lcWordSearch) << "not playing a sound outside the dictionary folders:" << path;
        return;
    }
    // A pack member is tried first, since it cannot be opened as a file; only what no pack plays
    // is loaded from the path.
    if (playResourcePackAudio(canonical, *mSound))
        return;
    mSound->SetFile(canonical);
    if (mSound->IsLoaded())
        mSound->Play();
}
