#pragma once

// A window's searches off its thread: the headword search, or the styled search that writes
// every dictionary's entries as text (what CDictOwner::DoSearch writes). A request runs on the service's thread pool,
// one task per dictionary; each dictionary is held while a task searches it, so requests of two
// windows can search one dictionary in turn. The results come back by queued signals on the
// service's thread: the results so far each time the dictionaries finished in list order grow,
// then the whole. A new request cancels the one before (its token), whose results are never
// delivered: the newest wins. A dictionary whose search throws, that is being removed or
// re-indexed, or that runs past its time limit is named among the failures and the others'
// results stand: the request does not wait for it (a late one is told to stop and its result
// is dropped). A kanji search and the articles of chosen result rows run as one task each, under
// the same rule: the newest request's answer alone comes.
//
//   SearchService service(owner);
//   connect(&service, &SearchService::progressed, outline, [](auto, auto results) { ... });
//   service.submit(SearchRequest::fromUser(u"食べる"_s));
//   connect(&service, &SearchService::styledFinished, drawer, [](auto, auto entries, auto text) {
//       ... });
//   service.submitStyled(SearchRequest::fromUser(u"食べる"_s));
//   connect(&service, &SearchService::kanjiFound, page, [](auto, auto kanji) { ... });
//   service.submitKanji(u"s7"_s, 3000);
//   connect(&service, &SearchService::rowsWritten, pane, [](auto, auto articles) { ... });
//   service.submitRows({ { dict, u"食べる"_s, key, record } });

#include <atomic>
#include <chrono>
#include <cstdint>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QThreadPool>

#include "dictset/RowEntries.h"
#include "engine/dict/SearchRequest.h"
#include "engine/dict/SearchResult.h"
#include "util/text/AttributedText.h"
#include "util/process/CancelToken.h"

class CDictOwner;
class CStyleTextHandler;
class CZDict;
struct DictOutcome;

class SearchService : public QObject {
    Q_OBJECT

public:
    using Results = std::shared_ptr<const RequestResults>;
    using StyledText = std::shared_ptr<const CStyleTextHandler>;
    using KanjiNumbers = std::shared_ptr<const std::vector<int32_t>>;

    // A row of a word page's results whose entries are wanted whole: its dictionary, the
    // string found, the dictionary's length-prefixed key for it (none: nothing to search) and
    // the row's record.
    struct RowOrder {
        std::shared_ptr<CZDict> dict;
        QString found;
        std::optional<std::array<unsigned char, 256>> key;
        Result record {};
    };
    // A row's article: a book's own, else its entries as styled text (entries < 1: none).
    struct RowArticle {
        std::shared_ptr<CZDict> dict;
        std::optional<AttributedText> book;
        // The receiver's to read (the conversion into a document reads it as it goes).
        std::shared_ptr<CStyleTextHandler> text;
        RowEntries found;
    };
    using RowArticles = std::shared_ptr<const std::vector<RowArticle>>;

    // How long one dictionary may search before the request goes on without it.
    static constexpr std::chrono::milliseconds kDictTimeLimit { 2000 };

    // The owner must outlive the service; its dictionaries may leave the list at any time.
    explicit SearchService(CDictOwner& owner, QObject* parent = nullptr);
    // Cancels the request and waits for its tasks.
    ~SearchService() override;

    // Starts the request, cancelling the one before: its number (from 1). A text read from its
    // start (SearchRequest::readFromStart) is first worked out on the pool; the results name
    // what was searched (RequestResults::query).
    uint64_t submit(const SearchRequest& request);
    // Starts a styled search, cancelling the request before: its number. Its text comes whole,
    // by styledFinished; a text read from its start is searched as submit searches it.
    uint64_t submitStyled(const SearchRequest& request);
    // Starts a search of the kanji tables (CDictOwner::DoKanjiSearch: "s7" for seven strokes,
    // "j2" for a level, the query's own kanji, a code), cancelling the request before: its
    // number. At most room kanji numbers come, by kanjiFound.
    uint64_t submitKanji(const QString& query, size_t room);
    // Writes the rows' articles, in order, cancelling the request before: its number. They
    // come together by rowsWritten.
    uint64_t submitRows(std::vector<RowOrder> rows);
    // Cancels the running request: nothing more of it is delivered.
    void cancel();
    bool isBusy() const { return mRun != nullptr; }
    // The tasks of every request, cancelled or not, are done (quitting, tests).
    void waitForDone();
    // From the next dictionary that begins its search.
    void setDictTimeLimit(std::chrono::milliseconds limit);

signals:
    // The merged results of the dictionaries that finished, in list order, as far as each one
    // before them finished too.
    void progressed(uint64_t request, SearchService::Results results);
    // Every dictionary of the request finished.
    void finished(uint64_t request, SearchService::Results results);
    // Every dictionary of a styled request finished: the entries written and the text.
    void styledFinished(uint64_t request, int64_t entries, SearchService::StyledText text);
    // The kanji numbers of a kanji search, in the order found; empty when it found none.
    void kanjiFound(uint64_t request, SearchService::KanjiNumbers kanji);
    // The rows' articles, in the order of the request.
    void rowsWritten(uint64_t request, SearchService::RowArticles articles);
    // A request began while none ran, or the last one ended or was cancelled.
    void busyChanged(bool busy);

private:
    struct Run;
    enum class TaskEnd;

    // A task began its search, on the service's thread: its time limit runs from here.
    void dictStarted(uint64_t request, size_t position, const CancelToken& task,
        const std::shared_ptr<std::atomic<TaskEnd>>& end);
    // Cancels the request before and searches the run's dictionaries: the run's number, the
    // given one for a request that began with other work.
    uint64_t start(std::unique_ptr<Run> run, std::optional<uint64_t> id = std::nullopt);
    // Starts the run makeRun makes for the request, or, for a text read from its start
    // (SearchRequest::readFromStart), for what that gives, worked out on the pool first: the
    // request's number.
    uint64_t startReadFromStart(const SearchRequest& request,
        const std::function<std::unique_ptr<Run>(const SearchRequest&)>& makeRun);
    // Tells busyChanged when busy changes.
    void setBusy(bool busy);
    // Cancels the request before and runs the work as one task on the pool; unless a later
    // request came first, deliver runs on the service's thread with the request's number.
    uint64_t startWhole(std::function<void()> work, std::function<void(uint64_t)> deliver);
    // Searches the run's dictionary at the position on the pool; a styled search counts
    // matches of at least fit (again: the join asked for it).
    void startTask(const Run& run, size_t position, int16_t fit, bool again);
    // Joins the outcome waiting at the next position: false when the dictionary must be
    // searched again first.
    bool joinNext(Run& run);
    // A task's outcome, on the service's thread.
    void dictFinished(
        uint64_t request, size_t position, const std::shared_ptr<DictOutcome>& outcome);
    void endRun();

    CDictOwner& mOwner;
    QThreadPool mPool;
    uint64_t mLastRequest = 0;
    std::chrono::milliseconds mDictTimeLimit = kDictTimeLimit;
    std::unique_ptr<Run> mRun;
    bool mBusyTold = false;
};
