/*
 * Runs SearchService over dictionaries with scripted delays, failures and refusals to stop, and
 * checks which requests reach the caller, in what order and with what rows, failures and busy
 * signals. The usual path is to fill an owner, build a service over it, attach a recorder, submit,
 * and wait until the recorder has seen the finish. Where a dropped or late delivery matters,
 * waitForDone followed by processEvents lets the pool end and its queued signals arrive before
 * anything is counted. Headword, styled and kanji requests go through the service; some later
 * tests work below it, on the dictionary holds and on searches made directly on the owner from two
 * threads.
 */
#include "dictset/SearchService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <QLocale>

#include "dictset/DictOwner.h"
#include "dictset/FakeDict.h"
#include "dictset/SearchedAtOnce.h"
#include "dictset/SlowDict.h"
#include "dictset/StyledPlainText.h"
#include "engine/prefs/EngineGlobals.h"
#include "formats/cdic/COxford.h"
#include "formats/cdic/CdicWriter.h"
#include "formats/dictzip/DictzipWriter.h"
#include "formats/edict/EngDict.h"
#include "formats/edict/KanaDict.h"
#include "formats/stardict/StarDictTestSupport.h"
#include "formats/udict/UDictTestSupport.h"
#include "formats/userdict/FakeUserDictList.h"
#include "formats/userdict/UserDict.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiTestSupport.h"
#include "support/EngineTestSupport.h"
#include "util/files/DataFolder.h"
#include "gui/core/GuiTestSupport.h"
#include "util/process/CancelToken.h"
#include "util/process/Progress.h"

using namespace Qt::StringLiterals;
using yomira::test::ScopedGlobal;

namespace {

// The settings are the first base, so they are in place before the dictionary owner is constructed
// and are still there while it is destroyed.
class ServiceOwner : private PrivateSettings, public CDictOwner {
public:
    // The reference stays good as long as the owner, or a search still running, keeps the
    // dictionary alive. List positions follow the order of the calls, which DeleteDict(1) and
    // dicts[1] in the tests below count on.
    SlowDict& add(const std::string& name, int16_t fit, std::chrono::milliseconds delay,
        SlowDict::Behaviour behaviour = SlowDict::Behaviour::Answer)
    {
        auto dict = std::make_unique<SlowDict>(name, fit, delay, behaviour);
        // Taken before the move, which leaves dict null.
        SlowDict& added = *dict;
        AddDict(std::move(dict));
        return added;
    }
};

// What a service delivered.
struct Delivered {
    // Request numbers in order of arrival, from partial results.
    std::vector<uint64_t> progressed;
    // One number for each finish, so a request that is superseded or cancelled shows by its
    // absence.
    std::vector<uint64_t> finished;
    // Empty until the first finish. The progress handler leaves it alone, so partial results do
    // not end up here.
    SearchService::Results last;
    // Changes, not states: one undisturbed search adds true and then false.
    std::vector<bool> busy;

    // The lambdas hold this, so the recorder must stay where it was built while the service can
    // emit. Connections without a context object run in the emitting thread and the vectors have
    // no lock: the recorder counts on signals that are emitted on the test's own thread. Attach it
    // before submitting, or the first busy change may be missed.
    explicit Delivered(SearchService& service)
    {
        QObject::connect(&service, &SearchService::progressed,
            [this](uint64_t request, const SearchService::Results&) {
                progressed.push_back(request);
            });
        QObject::connect(&service, &SearchService::finished,
            [this](uint64_t request, const SearchService::Results& results) {
                finished.push_back(request);
                last = results;
            });
        QObject::connect(
            &service, &SearchService::busyChanged, [this](bool on) { busy.push_back(on); });
    }
};

// The headwords of the merged rows, in order.
std::vector<QString> headwords(const RequestResults& results)
{
    // A null merged list gives no words, and GetRow ends the loop by returning false past the last
    // row. One Result is filled again and again, so the text is copied into a QString before the
    // next round.
    std::vector<QString> words;
    Result row;
    for (int32_t i = 0; results.merged && results.merged->GetRow(i, row); ++i)
        words.push_back(QString::fromUtf16(row.uHeadword));
    return words;
}

// The language filter is off so that no dictionary is left out because of its languages; what
// remains to decide the outcome is the list and the behaviour of its dictionaries.
SearchRequest requestFor(const QString& query)
{
    SearchRequest request;
    request.query = query;
    request.languageFilter = false;
    return request;
}

// The small EDICT in the folder as "edict", indexed; null when the index build failed.
std::unique_ptr<TEngDict> indexedSmallEdict(const yomira::test::TempDir& folder)
{
    // The text lies in the caller's folder, which must outlive the dictionary: a search goes back
    // to the file and not just to the index.
    const std::string path = folder.file("edict").string();
    yomira::test::writeFile(path, yomira::test::smallEdictText());
    auto edict = std::make_unique<TEngDict>(path.c_str());
    edict->SetKind(DictKind::Edict);
    // MakeIndex reports failure by 0. Callers assert on the null pointer, so a failed build stops
    // a test before anything is searched.
    return edict->MakeIndex(nullptr) != 0 ? std::move(edict) : nullptr;
}

using namespace std::chrono_literals;

} // namespace

// The three submits follow one another without a return to the event loop, and the 40 ms delays
// keep the early requests unfinished while the later ones come in.
TEST(SearchService, TheNewestOfThreeQuickRequestsIsTheOnlyOneDelivered)
{
    ServiceOwner owner;
    owner.add("first", 3, 40ms);
    owner.add("second", 3, 40ms);
    SearchService service(owner);
    const Delivered delivered(service);

    service.submit(requestFor(QStringLiteral("t")));
    service.submit(requestFor(QStringLiteral("ta")));
    const uint64_t newest = service.submit(requestFor(QStringLiteral("tab")));
    ASSERT_TRUE(waitUntil([&] { return !delivered.finished.empty(); }));
    // The finish of the newest request does not yet prove that the older ones stay silent. Their
    // tasks are first allowed to end, then whatever they queued is delivered, and after that the
    // counts are final.
    service.waitForDone();
    QCoreApplication::processEvents();

    EXPECT_EQ(delivered.finished, std::vector<uint64_t> { newest });
    // Progress is optional here, but if it came it must belong to the newest request.
    for (const uint64_t request : delivered.progressed)
        EXPECT_EQ(request, newest);
    ASSERT_TRUE(delivered.last);
    // One row from each of the two dictionaries, with the query itself as headword. A row left
    // from an older request would read t or ta.
    EXPECT_EQ(headwords(*delivered.last), (std::vector<QString> { u"tab"_s, u"tab"_s }));
    // Replacing a request must not flicker: three submits give one true, and the single finish
    // gives one false.
    EXPECT_EQ(delivered.busy, (std::vector<bool> { true, false })) << "busy throughout";
    EXPECT_FALSE(service.isBusy());
}

// The delays of 0, 300 and 0 ms make the third dictionary ready long before the second, so order
// of completion and order of the list differ.
TEST(SearchService, ResultsArriveInListOrderAsTheDictionariesFinish)
{
    ServiceOwner owner;
    owner.add("quick", 3, 0ms);
    owner.add("slow", 3, 300ms);
    owner.add("quicker", 3, 0ms);
    SearchService service(owner);
    std::vector<std::vector<QString>> seen;
    QObject::connect(
        &service, &SearchService::progressed, [&](uint64_t, const SearchService::Results& results) {
            // The rows are read at the moment of the signal, to record how much was known then and
            // not what the request held in the end.
            seen.push_back(headwords(*results));
        });
    const Delivered delivered(service);
    service.submit(requestFor(QStringLiteral("cat")));
    ASSERT_TRUE(waitUntil([&] { return !delivered.finished.empty(); }));

    // The first is delivered at once; the last, though done long before the slow one ahead of
    // it, waits for it.
    EXPECT_EQ(seen, (std::vector<std::vector<QString>> { { u"cat"_s } }));
    // The remaining two rows come with the finish: progress was told once, with one row, and the
    // full set of three dictionaries is here.
    ASSERT_TRUE(delivered.last);
    ASSERT_EQ(delivered.last->dicts.size(), 3u);
    EXPECT_STREQ(delivered.last->dicts[1].dict->GetName(), "slow");
    EXPECT_STREQ(delivered.last->dicts[2].dict->GetName(), "quicker");
}

// Two services share one owner and its dictionaries. Both requests are submitted before the event
// loop runs, so their searches compete for the same two dictionaries.
TEST(SearchService, TwoWindowsSearchAtOnceAndEachGetsItsOwnResults)
{
    ServiceOwner owner;
    owner.add("shared", 3, 30ms);
    owner.add("other", 3, 10ms);
    SearchService left(owner);
    SearchService right(owner);
    const Delivered leftDelivered(left);
    const Delivered rightDelivered(right);
    left.submit(requestFor(QStringLiteral("dog")));
    right.submit(requestFor(QStringLiteral("cat")));
    ASSERT_TRUE(waitUntil(
        [&] { return !leftDelivered.finished.empty() && !rightDelivered.finished.empty(); }));
    // Two rows of its own query for each service. A superseding request in one window must not
    // touch the other, and a result sent to the wrong service would show as a cat among the dogs.
    EXPECT_EQ(headwords(*leftDelivered.last), (std::vector<QString> { u"dog"_s, u"dog"_s }));
    EXPECT_EQ(headwords(*rightDelivered.last), (std::vector<QString> { u"cat"_s, u"cat"_s }));
}

TEST(SearchService, ADictionaryThatFailsIsNamedAndTheOthersStand)
{
    ServiceOwner owner;
    owner.add("good", 3, 0ms);
    // The reference is kept as the key by which failureOf and hasRowsOf are asked.
    SlowDict& broken = owner.add("broken", 3, 0ms, SlowDict::Behaviour::Throw);
    owner.add("also good", 3, 0ms);
    SearchService service(owner);
    const Delivered delivered(service);
    service.submit(requestFor(QStringLiteral("cat")));
    ASSERT_TRUE(waitUntil([&] { return !delivered.finished.empty(); }));

    const RequestResults& results = *delivered.last;
    EXPECT_EQ(headwords(results), (std::vector<QString> { u"cat"_s, u"cat"_s }));
    // failureOf gives a null pointer for a dictionary without a failure, hence the assertion
    // before the reason is read.
    ASSERT_NE(results.failureOf(&broken), nullptr);
    EXPECT_EQ(*results.failureOf(&broken), u"the index is damaged"_s);
    // The failure keeps the bare reason; text() puts "could not be searched: " in front of it for
    // display.
    EXPECT_EQ(results.failures.front().text(), u"could not be searched: the index is damaged"_s);
    // A failed dictionary has a reason or rows, not both: the two rows above come from its
    // neighbours.
    EXPECT_FALSE(results.hasRowsOf(&broken));
    // The search on the calling thread reports it the same way.
    const RequestResults direct = owner.FindHeadwords(requestFor(QStringLiteral("cat")), nullptr);
    ASSERT_NE(direct.failureOf(&broken), nullptr);
    EXPECT_EQ(headwords(direct).size(), 2u);
}

TEST(SearchService, CancellingStopsTheRunningSearchAndDeliversNothing)
{
    ServiceOwner owner;
    SlowDict& endless = owner.add("endless", 3, 0ms, SlowDict::Behaviour::RunUntilCancelled);
    SearchService service(owner);
    const Delivered delivered(service);
    service.submit(requestFor(QStringLiteral("cat")));
    // The cancel has to hit a search that is already inside the dictionary. One that had not begun
    // could be dropped without entering it, and the cancelled count would stay at 0.
    ASSERT_TRUE(waitUntil([&] { return endless.started.load() == 1; }));
    EXPECT_TRUE(service.isBusy());
    service.cancel();
    // This returns because the cancel reached the dictionary, whose search ends on nothing else.
    service.waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(endless.cancelled.load(), 1);
    EXPECT_TRUE(delivered.finished.empty());
    EXPECT_TRUE(delivered.progressed.empty());
    // A cancel delivers no finish, so the fall of the busy signal is what tells the caller that
    // the request is over.
    EXPECT_EQ(delivered.busy, (std::vector<bool> { true, false }));
}

TEST(SearchService, ARequestThatReachesNoDictionaryFinishesEmpty)
{
    ServiceOwner owner;
    // The one dictionary is switched off, so the request has nothing to search.
    owner.add("off", 3, 0ms).SetActive(false);
    SearchService service(owner);
    const Delivered delivered(service);
    service.submit(requestFor(QStringLiteral("cat")));
    // The finish must come even so, or a caller waiting for it would wait for ever.
    ASSERT_TRUE(waitUntil([&] { return !delivered.finished.empty(); }));
    EXPECT_EQ(delivered.last->rowCount(), 0);
    EXPECT_FALSE(service.isBusy());
}

// The two late dictionaries differ in how they take a cancel: one ends when told to, the other
// goes on until the test releases it. The request must end without either of them.
TEST(SearchService, ADictionaryPastItsTimeLimitIsNamedAndTheRequestEndsWithoutIt)
{
    ServiceOwner owner;
    owner.add("quick", 3, 0ms);
    SlowDict& endless = owner.add("endless", 3, 0ms, SlowDict::Behaviour::RunUntilCancelled);
    SlowDict& deaf = owner.add("deaf", 3, 0ms, SlowDict::Behaviour::WaitForRelease);
    owner.add("also quick", 3, 0ms);
    SearchService service(owner);
    // The limit counts for each dictionary. 100 ms is ample for the two with no delay and keeps
    // the test short for the two that do not answer.
    service.setDictTimeLimit(100ms);
    const Delivered delivered(service);
    service.submit(requestFor(u"cat"_s));
    ASSERT_TRUE(waitUntil([&] { return !delivered.finished.empty(); }));

    EXPECT_EQ(deaf.answered.load(), 0) << "finished while the deaf one still searched";
    const RequestResults& results = *delivered.last;
    EXPECT_EQ(headwords(results), (std::vector<QString> { u"cat"_s, u"cat"_s }));
    // The limit is given in seconds in the format of the user's locale: 100 ms is 0.1, or 0,1
    // where the decimal sign is a comma. The expected text is built the same way so that the test
    // holds in either.
    const QString reason = u"no answer within %1 s"_s.arg(QLocale().toString(0.1));
    for (const SlowDict* late : { &endless, &deaf }) {
        ASSERT_NE(results.failureOf(late), nullptr) << late->GetName();
        EXPECT_EQ(*results.failureOf(late), reason);
        EXPECT_FALSE(results.hasRowsOf(late));
    }
    // Polled and not checked once, since the dictionary's thread may notice the cancel some time
    // after the finish has been delivered.
    EXPECT_TRUE(waitUntil([&] { return endless.cancelled.load() == 1; })) << "told to stop";

    // Two deaf tasks may hold threads of the pool: the next request still gets its answers.
    const uint64_t next = service.submit(requestFor(u"dog"_s));
    // The second request goes to the same four dictionaries, so the two late ones run into the
    // limit again before it can finish.
    ASSERT_TRUE(waitUntil([&] { return delivered.finished.size() == 2; }));
    EXPECT_EQ(delivered.finished.back(), next);
    EXPECT_EQ(headwords(*delivered.last), (std::vector<QString> { u"dog"_s, u"dog"_s }));

    // The release must come before waitForDone, which would otherwise wait for a search that does
    // not end.
    deaf.release = true;
    service.waitForDone();
    QCoreApplication::processEvents();
    // At least one, not exactly two: whether the second request's search got into the deaf
    // dictionary before its limit is left open.
    EXPECT_GE(deaf.answered.load(), 1);
    // Both requests were already finished without it, so its answers may neither reopen them nor
    // add a third finish.
    EXPECT_EQ(delivered.finished.size(), 2u) << "the late results are dropped";
    EXPECT_FALSE(service.isBusy());
}

// The hold is taken on the thread that also submits and waits. If the search waited for the
// dictionary, nothing could end the hold and the test would stand still.
TEST(SearchService, AWithdrawnDictionaryIsSkippedWithoutWaitingAndSaysSo)
{
    ServiceOwner owner;
    owner.add("first", 3, 0ms);
    SlowDict& rebuilt = owner.add("rebuilt", 3, 0ms);
    SearchService service(owner);
    const Delivered delivered(service);
    {
        // Rebuilt in place on this thread, which holds it throughout.
        const DictChangeHold change(rebuilt);
        service.submit(requestFor(u"cat"_s));
        // Waited for inside the block, so the finish comes while the dictionary is still held.
        ASSERT_TRUE(waitUntil([&] { return !delivered.finished.empty(); }));
    }
    // The dictionary was passed over before its search began, not interrupted in the middle.
    EXPECT_EQ(rebuilt.started.load(), 0);
    EXPECT_EQ(headwords(*delivered.last), std::vector<QString> { u"cat"_s });
    ASSERT_NE(delivered.last->failureOf(&rebuilt), nullptr);
    EXPECT_EQ(
        *delivered.last->failureOf(&rebuilt), u"the dictionary is being removed or re-indexed"_s);
    // The end of the block destroyed the hold, and that alone makes the dictionary searchable
    // again.
    EXPECT_FALSE(rebuilt.IsWithdrawn()) << "listed again once rebuilt";
}

TEST(SearchService, RemovingADictionaryInTheMiddleOfItsSearchFreesItOnlyAfterTheSearch)
{
    // Declared ahead of the owner so that it outlives the dictionaries, whose destructors count in
    // it through the pointer set below.
    std::atomic<int> destroyed = 0;
    ServiceOwner owner;
    owner.add("first", 3, 0ms);
    SlowDict& held = owner.add("held", 3, 0ms, SlowDict::Behaviour::WaitForRelease);
    held.destroyed = &destroyed;
    SearchService service(owner);
    const Delivered delivered(service);
    service.submit(requestFor(u"cat"_s));
    // The removal must meet a search that is already running, or the dictionary could be freed at
    // once.
    ASSERT_TRUE(waitUntil([&] { return held.started.load() == 1; }));

    // Position 1 is "held", the second one added.
    ASSERT_TRUE(owner.DeleteDict(1)) << "removal does not wait for the search";
    // The list and the object's life come apart here: the owner has dropped the dictionary, while
    // the running search keeps it alive.
    EXPECT_EQ(owner.Count(), 1);
    EXPECT_EQ(destroyed.load(), 0) << "still searched";
    // Still a valid reference, because the search holds the dictionary. It is the last use: once
    // released, the search may end and free it.
    held.release = true;
    ASSERT_TRUE(waitUntil([&] { return !delivered.finished.empty(); }));
    const RequestResults& results = *delivered.last;
    EXPECT_EQ(headwords(results), std::vector<QString> { u"cat"_s });
    // The search did end with an answer, but it is turned into a failure so that no delivered row
    // points to a dictionary that is gone.
    EXPECT_EQ(results.failures.size(), 1u) << "its rows name a dictionary no longer listed";
    // The finish can be delivered before the last task has let go of the dictionary, so the count
    // of destroyed ones is read after the pool has ended.
    service.waitForDone();
    EXPECT_EQ(destroyed.load(), 1);

    // A later request does not reach it.
    service.submit(requestFor(u"dog"_s));
    ASSERT_TRUE(waitUntil([&] { return delivered.finished.size() == 2; }));
    // Not even a failure: the removed dictionary is no longer part of the request.
    EXPECT_TRUE(delivered.last->failures.empty());
}

namespace {

// What a service delivered of its styled requests.
struct StyledDelivered {
    std::vector<uint64_t> finished;
    // -1 means that nothing was delivered, which a styled search with 0 entries must not be
    // confused with.
    int64_t entries = -1;
    std::string text;

    explicit StyledDelivered(SearchService& service)
    {
        QObject::connect(&service, &SearchService::styledFinished,
            [this](uint64_t request, int64_t count, const SearchService::StyledText& styled) {
                finished.push_back(request);
                entries = count;
                // Flattened to plain text on delivery, so that it can be compared with a direct
                // search and searched for single lines.
                text = styledPlainText(*styled);
            });
    }
};

} // namespace

TEST(SearchService, TheStyledTextIsWhatTheSearchOnTheCallingThreadWrites)
{
    const ScopedGlobal headers(gShowDictHeaders, true);
    // The second dictionary is searched ahead with the shortest fit, but by the time it joins
    // the first one's fit of 4 counts: it must be searched again to write what it writes after
    // the first (two lines, not four). The slow one in between finishes last.
    const struct {
        const char* name;
        // 0 marks the dictionary that throws; the loop below turns it into that behaviour.
        int16_t fit;
        std::chrono::milliseconds delay;
    } dicts[] = { { "first", 4, 60ms }, { "second", 5, 0ms }, { "slow", 3, 120ms },
        { "broken", 0, 0ms } };
    ServiceOwner owner;
    for (const auto& dict : dicts)
        owner.add(dict.name, dict.fit, dict.delay,
            dict.fit == 0 ? SlowDict::Behaviour::Throw : SlowDict::Behaviour::Answer);
    CStyleTextHandler direct(0x20000, 10000);
    // The reference result, made on this thread before a service exists. The same owner and
    // dictionaries then serve the pool, so a difference can come just from the way the parts are
    // joined.
    const int64_t directEntries = owner.DoSearch(requestFor(u"table"_s), direct, nullptr);

    SearchService service(owner);
    const StyledDelivered delivered(service);
    const uint64_t id = service.submitStyled(requestFor(u"table"_s));
    ASSERT_TRUE(waitUntil([&] { return !delivered.finished.empty(); }));
    EXPECT_EQ(delivered.finished, std::vector<uint64_t> { id });
    EXPECT_EQ(delivered.entries, directEntries);
    EXPECT_EQ(delivered.text, styledPlainText(direct));
    // The line for 4 is the last one that "second" may write after "first". A line for 3 lies
    // below that fit and would be left over from the search ahead.
    EXPECT_NE(delivered.text.find("second 4"), std::string::npos) << delivered.text;
    EXPECT_EQ(delivered.text.find("second 3"), std::string::npos) << delivered.text;
    // The dictionary that throws leaves a notice in the text, and the entries of the others stand
    // beside it.
    EXPECT_NE(delivered.text.find("broken could not be searched: the index is damaged"),
        std::string::npos)
        << delivered.text;
}

TEST(SearchService, AStyledRequestSearchesADictionaryAgainOnlyWhenItsTextDependsOnTheFit)
{
    // The StarDict answers ahead of the slow first dictionary, searched for the whole key; when
    // it joins, the first one asks for the fit it found. A text that does not depend on the fit
    // serves whatever it was searched with; one that does is searched again unless the first
    // one found the whole key (the fit searched ahead with).
    class CountingStarDict : public StarDict {
    public:
        CountingStarDict(const std::filesystem::path& path, bool readsFit)
            : StarDict(path.c_str())
            , mReadsFit(readsFit)
        {
        }
        int32_t Search(const unsigned char* query, CStyleTextHandler& output,
            CProgressT* progress, int16_t* fit, int64_t* total, const SearchSettings& settings,
            bool* wholeMatch) override
        {
            // Counted before the call is passed on, so searches made ahead and then thrown away
            // count as well.
            ++searches;
            return StarDict::Search(query, output, progress, fit, total, settings, wholeMatch);
        }
        // Lets the test choose the answer, which decides whether a text made ahead with another
        // fit may be kept.
        bool StyledSearchReadsFit() const override { return mReadsFit; }
        // Atomic because searches may run on the pool while the counter belongs to an object the
        // test's thread reads.
        std::atomic<int> searches = 0;

    private:
        bool mReadsFit;
    };
    const ScopedGlobal headers(gShowDictHeaders, true);
    yomira::test::TempDir folder;
    // The query "table" is contained in two of the headwords; "cat" is there as one that must not
    // match.
    const std::filesystem::path starPath = yomira::test::writeStarDict(folder.path() / "stardict",
        "zoo", { { "table", "a table" }, { "stable", "a stable" }, { "cat", "a cat" } });
    const struct {
        int16_t firstFit; // of the 5 bytes of "table"
        bool readsFit;
        // Traced for { 4, true, 2 }: searched ahead with 5, the whole key, then the first
        // dictionary gives 4, so the text is made again. With { 5, true, 1 } both fits are 5 and
        // the text stands.
        int searches;
    } cases[] = { { 5, false, 1 }, { 4, false, 1 }, { 5, true, 1 }, { 4, true, 2 } };
    for (const auto& check : cases) {
        SCOPED_TRACE(testing::Message() << check.firstFit << " " << check.readsFit);
        ServiceOwner owner;
        // The 60 ms let the StarDict finish its search ahead before the first dictionary's fit is
        // known.
        owner.add("first", check.firstFit, 60ms);
        auto counted = std::make_unique<CountingStarDict>(starPath, check.readsFit);
        ASSERT_NE(counted->MakeIndex(nullptr), 0);
        CountingStarDict& star = *counted;
        owner.AddDict(std::move(counted));
        ASSERT_EQ(star.StyledSearchReadsFit(), check.readsFit);
        CStyleTextHandler direct(0x20000, 10000);
        SearchRequest request = requestFor(u"table"_s);
        // Contains mode is what brings in "stable", which does not begin with the query.
        request.settings.mode = SearchMode::Contains;
        const int64_t directEntries = owner.DoSearch(request, direct, nullptr);
        EXPECT_EQ(star.searches, check.searches) << "the pass searches ahead the same way";

        // The direct search counted on the same object, so the counter starts again for the
        // service.
        star.searches = 0;
        SearchService service(owner);
        const StyledDelivered delivered(service);
        service.submitStyled(request);
        ASSERT_TRUE(waitUntil([&] { return !delivered.finished.empty(); }));
        EXPECT_EQ(star.searches, check.searches);
        EXPECT_EQ(delivered.entries, directEntries);
        EXPECT_EQ(delivered.text, styledPlainText(direct));
        EXPECT_NE(delivered.text.find("a stable"), std::string::npos) << delivered.text;
    }
}

TEST(SearchService, OnlyTheNewestStyledRequestIsDeliveredAndCancelDeliversNothing)
{
    ServiceOwner owner;
    SlowDict& slow = owner.add("slow", 3, 40ms);
    SearchService service(owner);
    const StyledDelivered delivered(service);
    // In this scope the name hides the function headwords.
    const Delivered headwords(service);
    // Headword and styled requests replace each other: this one is superseded by a styled request
    // and must not finish.
    service.submit(requestFor(u"ca"_s));
    service.submitStyled(requestFor(u"cat"_s));
    const uint64_t newest = service.submitStyled(requestFor(u"cats"_s));
    ASSERT_TRUE(waitUntil([&] { return !delivered.finished.empty(); }));
    service.waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered.finished, std::vector<uint64_t> { newest });
    EXPECT_TRUE(headwords.finished.empty());
    // The fit of 3 is the one the dictionary was given, shown in the text as "slow 3".
    EXPECT_NE(delivered.text.find("slow 3"), std::string::npos) << delivered.text;

    // Added while nothing is searching: the pool was drained above.
    owner.add("endless", 3, 0ms, SlowDict::Behaviour::RunUntilCancelled);
    // Earlier requests may already have started the slow dictionary, so the test looks for a rise
    // of the count and not for a fixed value.
    const int startedBefore = slow.started.load();
    service.submitStyled(requestFor(u"dog"_s));
    ASSERT_TRUE(waitUntil([&] { return slow.started.load() > startedBefore; }));
    service.cancel();
    service.waitForDone();
    QCoreApplication::processEvents();
    // Still the one finish from before: the cancelled request added none.
    EXPECT_EQ(delivered.finished.size(), 1u);
    EXPECT_FALSE(service.isBusy());
}

// A text read from its start (readFromStart) is searched by its leading word, worked out on the
// pool: headword and styled requests alike, under the number the caller was given, the busy
// signal told once. A text not read from its start is searched trimmed; without the flag, as it
// stands. A newer request while the word is worked out wins.
TEST(SearchService, ATextReadFromItsStartIsSearchedByItsLeadingWordUnderItsOwnNumber)
{
    const ScopedGlobal headers(gShowDictHeaders, true);
    const yomira::test::TempDir folder;
    std::unique_ptr<TEngDict> edict = indexedSmallEdict(folder);
    ASSERT_NE(edict, nullptr);
    ServiceOwner owner;
    owner.AddDict(std::move(edict));
    SearchService service(owner);
    const Delivered delivered(service);
    const StyledDelivered styled(service);

    const struct {
        QString text;
        bool readFromStart;
        QString searched;
    } cases[] = {
        { u"日本語を勉強しました。"_s, true, u"日本語"_s },
        { u"食べました。"_s, true, u"食べる"_s },
        { u"「犬」"_s, true, u"犬"_s },
        { u"日本語を勉強しました。"_s, false, u"日本語を勉強しました。"_s },
    };
    for (const auto& [text, readFromStart, searched] : cases) {
        SCOPED_TRACE(text.toStdString());
        SearchRequest request = requestFor(text);
        request.readFromStart = readFromStart;
        // The recorder gathers over all cases, so the changes of this one are measured from here.
        const size_t busyBefore = delivered.busy.size();
        const uint64_t id = service.submit(request);
        ASSERT_TRUE(waitUntil(
            [&] { return !delivered.finished.empty() && delivered.finished.back() == id; }));
        // The results carry the query that was searched, not the one submitted: the inflected
        // 食べました becomes 食べる, and 「犬」 loses its brackets.
        EXPECT_EQ(delivered.last->query, searched);
        // One true and one false, although working out the word and searching for it are two steps
        // on the pool.
        EXPECT_EQ(delivered.busy.size(), busyBefore + 2) << "busy once, then done";

        const uint64_t styledId = service.submitStyled(request);
        ASSERT_TRUE(waitUntil(
            [&] { return !styled.finished.empty() && styled.finished.back() == styledId; }));
        if (readFromStart) {
            // A headword is followed by its reading in brackets, so "日本語 [" finds the entry itself
            // and not a mere mention of the word.
            EXPECT_NE(styled.text.find(searched.toStdString() + " ["), std::string::npos)
                << styled.text;
        }
    }

    // The newest request wins over one whose word is still being worked out.
    const size_t finishedBefore = delivered.finished.size();
    // Needs the extra step of working out the word, so it is still under way when the plain
    // request for 犬 comes.
    SearchRequest sentence = requestFor(u"日本語を勉強しました。"_s);
    sentence.readFromStart = true;
    service.submit(sentence);
    const uint64_t newest = service.submit(requestFor(u"犬"_s));
    ASSERT_TRUE(waitUntil([&] { return delivered.finished.size() > finishedBefore; }));
    service.waitForDone();
    QCoreApplication::processEvents();
    // Counted from finishedBefore on, because the cases above left their own numbers in the list.
    EXPECT_EQ(std::vector<uint64_t>(
                  delivered.finished.begin() + finishedBefore, delivered.finished.end()),
        std::vector<uint64_t> { newest });
    EXPECT_EQ(delivered.last->query, u"犬"_s);
}

TEST(SearchService, AFileCutAfterLoadingNamesItsDictionaryAndTheOthersAnswer)
{
    // Both texts are whole while they are loaded and indexed, then cut before the entries the
    // query finds: each of those dictionaries is named with the file it could not read, the
    // other one answers, and a second search (which opens the files afresh) says the same.
    using yomira::test::TempDir;
    TempDir folder;
    ServiceOwner owner;
    owner.add("fine", 3, 0ms);

    const std::string edictPath = folder.file("edict").string();
    yomira::test::writeFile(edictPath, yomira::test::smallEdictText());
    auto edict = std::make_unique<TEngDict>(edictPath.c_str());
    edict->SetKind(DictKind::Edict);
    // The index is built from the whole file, so it still points to the dog entry after the cut,
    // and the damage shows when the entry is read.
    ASSERT_NE(edict->MakeIndex(nullptr), 0);
    owner.AddDict(std::move(edict));

    const std::filesystem::path starPath = yomira::test::writeStarDict(
        folder.path() / "stardict", "zoo", { { "cat", "a cat" }, { "dog", "a dog" } });
    auto starDict = std::make_unique<StarDict>(starPath.c_str());
    ASSERT_NE(starDict->MakeIndex(nullptr), 0);
    owner.AddDict(std::move(starDict));

    // Cut after the EDICT's first line, and inside the StarDict's "a cat": the dog entries are
    // gone from both.
    const std::string edictText = yomira::test::smallEdictText();
    // The + 1 keeps the line end, so what remains is one complete line and not a torn one.
    std::filesystem::resize_file(edictPath, edictText.find('\n') + 1);
    std::filesystem::resize_file(starPath, 2);

    SearchService service(owner);
    StyledDelivered delivered(service);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Cleared so that the wait below ends with this round's finish and not at once with the
        // last one's.
        delivered.finished.clear();
        service.submitStyled(requestFor(u"dog"_s));
        ASSERT_TRUE(waitUntil([&] { return !delivered.finished.empty(); }));
        EXPECT_NE(delivered.text.find("fine 3"), std::string::npos) << delivered.text;
        // The reason names the file without its folder. For the StarDict it is the file of the
        // articles, zoo.dict, under the dictionary's own name zoo.
        EXPECT_NE(delivered.text.find("edict could not be searched: cannot read edict"),
            std::string::npos)
            << delivered.text;
        EXPECT_NE(delivered.text.find("zoo could not be searched: cannot read zoo.dict"),
            std::string::npos)
            << delivered.text;
    }
}

TEST(SearchService, TwoThreadsSearchingOneDictionaryOfEachKindEachGetWhatTheyGetAlone)
{
    // Small dictionaries of the kinds the real data lacks, and of those it has, each searched
    // by two threads at once: every kind's searches share the dictionary.
    using namespace yomira::test;
    TempDir folder;
    std::unique_ptr<TEngDict> edict = indexedSmallEdict(folder);
    ASSERT_NE(edict, nullptr);
    // Asserted here and for several of the kinds below: were it false, the two threads would take
    // turns and the comparison would show nothing about shared searches.
    ASSERT_TRUE(edict->SearchesAtOnce());
    auto kana = std::make_unique<KanaDict>();
    ASSERT_TRUE(kana->SearchesAtOnce());

    auto starDict = std::make_unique<StarDict>(
        writeStarDict(folder.path() / "stardict", "numbers", numberedEntries(500)).c_str());
    ASSERT_NE(starDict->MakeIndex(nullptr), 0);
    ASSERT_TRUE(starDict->SearchesAtOnce());

    std::string words;
    // The queries are chosen to hit many lines: cat1 begins 111 of the 300 cat words (cat1, cat10
    // to cat19, cat100 to cat199), and dog2 as many of the dog words. Longer searches overlap more
    // surely.
    for (int i = 0; i < 300; ++i)
        words += "cat" + std::to_string(i) + " кошка " + std::to_string(i) + "\ndog"
            + std::to_string(i) + " собака\n";
    auto universal = indexedDict(folder, "words.txt", words);
    ASSERT_TRUE(universal->SearchesAtOnce());
    // Markup records, whose bodies hold their headwords too (the first entry of each search
    // shows its body without its headword) and one longer than a search's entry buffer.
    std::string articles = "<xdxf></xdxf>";
    for (int i = 0; i < 200; ++i)
        articles += "<ar><k>cat" + std::to_string(i) + "</k> a cat" + std::to_string(i)
            + " кошка</ar><ar><k>dog" + std::to_string(i) + "</k> собака " + std::to_string(i)
            + "</ar>";
    articles += "<ar><k>dog2 long</k> " + repeated("dog2 ", 8000) + "</ar>";
    auto xdxf = indexedDict(folder, "words.xdxf", articles, DictKind::Xdxf);
    // Supplementary kanji: EUC-JP lines led by a JIS X 0212 kanji, whose rows are columns.
    std::string supplementary;
    // The 300 lines share one leading character and code. The S field runs from 2 to 21 and the
    // braces hold the numbered words that the queries look for.
    for (int i = 0; i < 300; ++i)
        supplementary += "\x8F\xB0\xA1 3021 U4e02 B1 S" + std::to_string(2 + i % 20) + " {cat"
            + std::to_string(i) + "} {dog" + std::to_string(i) + "}\n";
    auto kanjd212 = indexedDict(folder, "kanjd212", supplementary, DictKind::Kanjd212);
    ASSERT_TRUE(kanjd212->SearchesAtOnce());

    // Catalogued: Latin-1 lines with a sample every 1,000 bytes, and brace records compressed.
    CdicOptions latin;
    latin.encoding = "ISO-8859-1";
    latin.language = "English-German";
    latin.sampleDistance = 1000;
    const std::string linesPath = folder.file("lines.dic").string();
    ASSERT_TRUE(writeCdicFile(numberedEntries(2000), latin, linesPath.c_str()));
    auto lines = std::make_unique<CDictionary>(linesPath.c_str());
    ASSERT_TRUE(lines->IsValid());
    // Makes sure that the file is long enough for samples at this distance; without one, looking
    // up a word through them would go untested.
    ASSERT_GT(lines->GetSampleCount(), 0);
    ASSERT_TRUE(lines->SearchesAtOnce());
    CdicOptions brace;
    brace.brace = true;
    std::vector<std::pair<std::string, std::string>> braceArticles;
    for (const auto& [word, text] : numberedEntries(2000))
        braceArticles.emplace_back(word, "{s}{ss}" + text + "{/ss}{ss}second sense{/ss}{/s}");
    const std::string bracePath = folder.file("articles.dic").string();
    ASSERT_TRUE(writeCdicFile(braceArticles, brace, bracePath.c_str()));
    // 0 is success. The dictionary below is opened from the .dz file, so its searches go through
    // the compressed text.
    ASSERT_EQ(dict_data_zip(bracePath.c_str(), (bracePath + ".dz").c_str(), false), 0);
    auto compressed = std::make_unique<CDictionary>((bracePath + ".dz").c_str());
    ASSERT_TRUE(compressed->IsValid());

    // Points the folder of dictionaries to the test's own one before the dictionary below is built
    // and indexed.
    const ScopedGlobal<std::string> dictsFolder(gDictsFolder, folder.path().string() + "/");
    std::string body;
    for (int i = 0; i < 2000; ++i) {
        // Pads the number to four digits: 42 gives 10042, without its first character 0042, so the
        // word is w0042. Equal lengths keep the words in numeric order when sorted as text.
        const std::string word = "w" + std::to_string(10000 + i).substr(1);
        body += "<o:ent sortkey=\"" + word + "\"><o:hw>" + word + "</o:hw></o:ent>\n";
    }
    const std::string bodyPath = folder.file("dict_body").string();
    writeFile(bodyPath, body);
    auto oxford = std::make_unique<COxford>(bodyPath.c_str(), false);
    RecordingProgress indexing;
    ASSERT_EQ(oxford->MakeIndex(&indexing), 1);

    // Installed before the user dictionary is made, which gets no path and takes its rows from
    // this list. ねこ begins three of them and いぬ is one.
    const UserDictList::Installed userRows(fakeUserDictList(
        { u"ねこ\tcat"_s, u"ねこじた\tcat's tongue"_s, u"ねこぜ\tstoop"_s, u"いぬ\tdog"_s }));
    auto user = std::make_unique<CUserDict>();
    ASSERT_TRUE(user->SearchesAtOnce());

    TempDir resources;
    const ResourcesFolderGuard resourcesGuard(resources.path());
    writeKanjiInfo(resources.path(), plainKanjiInfo(20));
    writeFile(folder.file("kanjidic"), fixtureKanjidic());
    std::unique_ptr<TKanjiDict> kanji = loadKanjiDictionary(folder.file("kanjidic"));
    ASSERT_TRUE(kanji->SearchesAtOnce());

    struct Case {
        const char* name;
        std::unique_ptr<CZDict> dict;
        // Two different queries, so that rows which slip from one search into the other change its
        // result.
        QString queries[2];
    };
    Case cases[] = {
        { "edict", std::move(edict), { u"dog"_s, u"日本"_s } },
        { "kana", std::move(kana), { u"日本語"_s, u"食べる"_s } },
        { "stardict", std::move(starDict), { u"w001"_s, u"w0042"_s } },
        { "universal", std::move(universal), { u"cat1"_s, u"dog2"_s } },
        { "universal xdxf", std::move(xdxf), { u"cat1"_s, u"dog2"_s } },
        { "supplementary kanji", std::move(kanjd212), { u"cat1"_s, u"dog2"_s } },
        { "catalogued lines", std::move(lines), { u"w001"_s, u"w0042"_s } },
        { "catalogued articles", std::move(compressed), { u"w001"_s, u"w0042"_s } },
        { "sort-key entries", std::move(oxford), { u"w001"_s, u"w0042"_s } },
        { "user", std::move(user), { u"ねこ"_s, u"いぬ"_s } },
        { "kanji", std::move(kanji), { u"亜"_s, u"pathetic"_s } },
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceOwner owner;
        // Taken before the move below, which empties c.dict; the owner keeps the object at the
        // same address.
        const CZDict* dict = c.dict.get();
        owner.AddDict(std::move(c.dict));
        // The number of searches whose result differs from the one made alone.
        EXPECT_EQ(searchesDifferingOnTwoThreads(owner, dict, c.queries), 0);
    }
}

TEST(SearchService, SearchesShareADictionaryOnlyWhenItsKindKeepsNothingAndAChangeWaitsForThem)
{
    class SharingDict : public FakeDict {
    public:
        explicit SharingDict(bool atOnce)
            : FakeDict(Description { "/dicts/sharing", "sharing" })
            , mAtOnce(atOnce)
        {
        }
        // The one thing that differs between the two rounds, so a difference in locking comes from
        // this answer.
        bool SearchesAtOnce() const override { return mAtOnce; }

    private:
        bool mAtOnce;
    };
    for (const bool atOnce : { true, false }) {
        SCOPED_TRACE(atOnce);
        SharingDict dict(atOnce);
        // Held on this thread until the unlock below; what the two other threads can do meanwhile
        // is the subject of the test.
        SearchHold first = dict.HoldForSearch();
        ASSERT_TRUE(first.owns_lock());
        // With launch::async the attempt gets a thread of its own and really waits. The hold is a
        // temporary, so it is given back as soon as owns_lock has been asked.
        auto second
            = std::async(std::launch::async, [&] { return dict.HoldForSearch().owns_lock(); });
        // A shared hold comes as soon as its thread runs, which a loaded machine may delay.
        if (atOnce) {
            EXPECT_EQ(second.wait_for(10s), std::future_status::ready);
        } else {
            // A short wait is enough here: the hold cannot come while the first one stands,
            // however fast or slow the machine.
            EXPECT_EQ(second.wait_for(100ms), std::future_status::timeout);
        }
        std::atomic<bool> changed = false;
        auto change = std::async(std::launch::async, [&] {
            const DictChangeHold hold(dict);
            changed = true;
        });
        // In both rounds the change has to wait, even where searches share the dictionary.
        EXPECT_EQ(change.wait_for(50ms), std::future_status::timeout);
        EXPECT_FALSE(changed);
        // Must come before the get() calls: the change, and in the second round the second search
        // too, wait for this hold, and get() would block for ever.
        first.unlock();
        EXPECT_TRUE(second.get());
        change.get();
        EXPECT_TRUE(changed);
        // By now the change has ended and its hold is gone, which puts the dictionary back into
        // use.
        EXPECT_FALSE(dict.IsWithdrawn());
    }
}

TEST(SearchService, TwoFirstSearchesOfAFreshDictionaryAtOnceAgreeOnItsStampAndSize)
{
    // Nothing has asked the dictionaries for their stamp or size before: both searches work
    // them out at once, each with a reporter (which reads the size outside the search's hold).
    using namespace yomira::test;
    TempDir folder;
    std::unique_ptr<TEngDict> edict = indexedSmallEdict(folder);
    ASSERT_NE(edict, nullptr);
    std::string words;
    for (int i = 0; i < 50; ++i)
        words += "cat" + std::to_string(i) + " кошка\n";

    struct Case {
        const char* name;
        std::unique_ptr<CZDict> dict;
        QString query;
    };
    Case cases[] = {
        { "edict", std::move(edict), u"dog"_s },
        { "universal", indexedDict(folder, "words.txt", words), u"cat1"_s },
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceOwner owner;
        const CZDict* dict = c.dict.get();
        owner.AddDict(std::move(c.dict));
        // Lets both threads start their search at the same moment. Without it the first could have
        // worked out the stamp before the second asks.
        std::latch together(2);
        const auto stampsOfFirstSearch = [&] {
            together.arrive_and_wait();
            CProgressT progress;
            // Each call has its own reporter, so the dictionary is the thing the two threads
            // share.
            const RequestResults results
                = owner.FindHeadwords(SearchRequest::inDictionary(c.query, dict), &progress);
            std::vector<int32_t> stamps;
            Result row;
            for (int32_t i = 0; results.merged && results.merged->GetRow(i, row); ++i)
                stamps.push_back(row.dictID);
            return stamps;
        };
        std::future<std::vector<int32_t>> other = std::async(std::launch::async, stampsOfFirstSearch);
        const std::vector<int32_t> stamps = stampsOfFirstSearch();
        ASSERT_FALSE(stamps.empty());
        EXPECT_EQ(other.get(), stamps);
        // Asked after both searches on purpose: an earlier call would have worked out the stamp in
        // advance, and no first search would be left to test.
        EXPECT_EQ(stamps.front(), owner.GetDict(0)->GetStamp());
        EXPECT_NE(stamps.front(), 0);
    }
}

// A kanji search runs on the service's pool: its caller goes on while the kanji dictionary is
// being changed, and of two searches only the later one's answer comes.
TEST(SearchService, AKanjiSearchRunsOffTheCallersThreadAndTheLaterOneWins)
{
    // Declared first, so the kanji dictionary outlives the service and its pool.
    const yomira::test::LoadedFixtureKanji kanji;
    ServiceOwner owner;
    SearchService service(owner);
    std::vector<std::pair<uint64_t, std::vector<int32_t>>> found;
    QObject::connect(&service, &SearchService::kanjiFound,
        [&](uint64_t request, const SearchService::KanjiNumbers& numbers) {
            found.emplace_back(request, *numbers);
        });
    uint64_t later = 0;
    {
        // Both requests are made under this hold. A search on the calling thread would wait for a
        // hold that this same thread keeps, so the block can be left just because submitKanji
        // returns at once.
        const DictChangeHold change(kanji.dict());
        service.submitKanji(u"阿"_s, 10);
        later = service.submitKanji(u"阿猫亜"_s, 10);
    }
    // The busy state covers kanji searches as well, so it can be waited for without knowing how
    // many answers will come.
    ASSERT_TRUE(waitUntil([&] { return !service.isBusy(); }));
    service.waitForDone();
    QCoreApplication::processEvents();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].first, later);
    // Two numbers for three characters, so one of them has no match, and 3 before 0 shows that the
    // numbers are not sorted.
    EXPECT_EQ(found[0].second, (std::vector<int32_t> { 3, 0 }));
}
