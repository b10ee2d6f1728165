/*
 * Drives a dictionary centre through folder changes, index runs, searches and shutdown, and checks
 * the texts and answers of the install alerts. The fakes have index builds or searches that can be
 * held, made to fail, counted or measured, so a test decides how far the work gets. A typical test
 * gives a fake to the owner or the indexer, waits for the run to end, and reads the list, the
 * recorded posters and the status lines. A dictionary is out of the list while it is indexed and
 * returns at the end if its build succeeded. A held build has to be released or cancelled before a
 * test waits for its run.
 */
#include "dictset/DictCenter.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "DictCenterSupport.h"
#include "FakeDict.h"
#include "SlowDict.h"
#include "dictset/InstallAlerts.h"
#include "dictset/SearchService.h"
#include "dictset/SetAsideFiles.h"
#include "engine/prefs/StudyListService.h"
#include "support/HeldKeys.h"
#include "support/MessageCapture.h"

using namespace yomira::test;
namespace fs = std::filesystem;
using namespace Qt::StringLiterals;

namespace {

// A UTF-8 word list, a dictionary every folder scan opens.
void writeGlossary(const fs::path& path)
{
    writeFile(path, "cat\tkoshka\ndog\tsobaka\n");
}

// A fake whose index build is recorded, may fail, and may wait until it is released or its
// job is cancelled (a cancelled build fails).
class IndexedLater : public FakeDict {
public:
    // The build writes to order from its own thread, so order has to live until the run has ended,
    // and tests read it only then.
    IndexedLater(const std::string& name, std::vector<std::string>& order, bool fails = false)
        : FakeDict({ "/nowhere/" + name, name })
        , mOrder(order)
        , mFails(fails)
    {
        // Without this a run would have no reason to take the fake.
        SetIndexed(false);
    }
    int64_t GetDataSize() override { return 1; } // something to index
    int MakeIndex(CProgressT*) override
    {
        // Looks every 2 ms for either way out. A build that nobody releases can still be
        // cancelled, which the quitting test relies on.
        while (held && !isUserAbort())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Asked again after the wait, so a build both released and cancelled is recorded as
        // cancelled.
        if (isUserAbort()) {
            mOrder.push_back(std::string("cancelled ") + GetName());
            return 0;
        }
        mOrder.push_back(GetName());
        if (mFails)
            return 0;
        SetIndexed(true);
        return 1;
    }
    // One flag for all instances, so a test need not reach a fake that the owner or the indexer
    // holds by now. Left true, it would stall the builds of later tests; Hold clears it even when
    // a failed ASSERT leaves the test early.
    static inline std::atomic<bool> held { false };
    // Holds the builds while it lives.
    struct Hold {
        Hold() { held = true; }
        ~Hold() { held = false; }
    };

private:
    std::vector<std::string>& mOrder;
    bool mFails;
};

// An index build that, like the real ones, fills the heap with small blocks on its pool thread
// and frees them before it ends. It keeps the pages its blocks covered, so a test can ask
// whether those very pages went back to the system, whatever else the process holds.
class IndexedWithScratch : public FakeDict {
public:
    // 96 MiB, which in blocks of 4096 bytes makes 24,576 of them.
    static constexpr size_t kScratchBytes = 96u << 20;

    explicit IndexedWithScratch(const std::string& name)
        : FakeDict({ "/nowhere/" + name, name })
    {
        SetIndexed(false);
    }
    int64_t GetDataSize() override { return 1; }
    int MakeIndex(CProgressT*) override
    {
        const auto pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
        // Blocks of this size come from the heap itself; very large ones would be mapped one by
        // one and go back to the system as soon as they are freed.
        std::vector<std::unique_ptr<char[]>> blocks(kScratchBytes / 4096);
        // Reserved before the first block, so that the page list does not grow in between the
        // blocks. With pages of 4096 bytes, a block that does not start on a page boundary touches
        // two of them, hence twice the number of blocks.
        mScratchPages.reserve(2 * blocks.size());
        for (auto& block : blocks) {
            block = std::make_unique<char[]>(4096);
            // Writing to the block makes its pages resident; pages never touched would prove
            // nothing later.
            std::memset(block.get(), 1, 4096);
            const auto start = reinterpret_cast<uintptr_t>(block.get());
            // Starts at the page that holds the first byte. With 0x1000-byte pages, a block at
            // 0x1010 ends before 0x2010 and so covers the pages 0x1000 and 0x2000.
            for (uintptr_t page = start & ~(pageSize - 1); page < start + 4096; page += pageSize) {
                // Blocks next to each other share a page, which is then the last one recorded and
                // is not added twice.
                if (mScratchPages.empty() || mScratchPages.back() != page)
                    mScratchPages.push_back(page);
            }
        }
        // What the index keeps lies above the scratch (the last block came from the heap's
        // top), so the heap cannot shrink by itself.
        mKept = std::move(blocks.back());
        // The last element was emptied by the move, so this frees every block except the one in
        // mKept.
        blocks.clear();
        SetIndexed(true);
        return 1;
    }

    // Bytes of the freed scratch still resident; a page unmapped since counts as returned.
    int64_t scratchStillResident() const
    {
        const long pageSize = sysconf(_SC_PAGESIZE);
        int64_t resident = 0;
        for (const uintptr_t page : mScratchPages) {
            unsigned char state = 0;
            // The low bit of the byte mincore fills in says whether the page is in memory.
            if (mincore(reinterpret_cast<void*>(page), static_cast<size_t>(pageSize), &state) == 0
                && (state & 1) != 0)
                resident += pageSize;
        }
        return resident;
    }

private:
    std::vector<uintptr_t> mScratchPages;
    std::unique_ptr<char[]> mKept;
};

// A dictionary whose search waits for its release and whose index builds count.
class SearchedAndRebuilt : public SlowDict {
public:
    explicit SearchedAndRebuilt(const std::string& name)
        : SlowDict(name, 3, std::chrono::milliseconds(0), Behaviour::WaitForRelease)
    {
    }
    int MakeIndex(CProgressT*) override
    {
        ++built;
        SetIndexed(true);
        return 1;
    }
    // Atomic because the test reads it while a build on another thread may raise it.
    std::atomic<int> built = 0;
};

SearchRequest everyDictionaryFor(const QString& query)
{
    // The two settings below widen the request, so that neither the choice of dictionaries nor the
    // languages of a fake keep it out.
    SearchRequest request = SearchRequest::fromUser(query);
    request.allDictionaries = true;
    request.languageFilter = false;
    return request;
}

} // namespace

TEST_F(CenterTest, FolderChangesAddAndDropDictionariesWithOneNotificationEach)
{
    writeGlossary(dicts() / "animals.txt");
    // Both conditions are needed: a file can be listed by the scan before its run has begun or
    // ended.
    ASSERT_TRUE(waitUntil([&] { return listed().size() == 1 && center().canIndex(); }));
    EXPECT_EQ(listed(), std::vector<std::string> { "animals.txt" });
    ASSERT_TRUE(waitUntil([&] { return posters.size() == 2; }));
    EXPECT_EQ(posters[0], &center()) << "the scan's";
    EXPECT_EQ(posters[1], &center().indexer()) << "the indexer's, at the end of its run";
    EXPECT_TRUE(center().getDict(0)->IsIndexed());
    settle();
    EXPECT_EQ(posters.size(), 2U) << "the index written during the run posts nothing";

    writeGlossary(dicts() / "plants.txt");
    // Each added file brings two posts, the scan's and the indexer's, so the second file raises
    // the total from 2 to 4.
    ASSERT_TRUE(waitUntil([&] { return listed().size() == 2 && posters.size() == 4; }));
    ASSERT_TRUE(waitForRun());

    posters.clear();
    writeFile(dicts() / "notes.idx", "not a dictionary");
    // Where no post is expected there is nothing to wait for, so a pause gives a wrong one time to
    // arrive.
    settle();
    EXPECT_TRUE(posters.empty()) << "nothing added or removed";

    fs::remove(dicts() / "animals.txt");
    fs::remove(dicts() / "plants.txt");
    ASSERT_TRUE(waitUntil([&] { return listed().empty(); }));
    settle();
    EXPECT_EQ(posters.size(), 1U) << "two files gone at once: one notification";
}

// A valid EDICT file under a name that says no kind is skipped, but never silently: named
// with the rule that would make it a dictionary, and files copied in together in one line, so
// that neither hides the other; named again when it comes back; renamed, it is read.
TEST_F(CenterTest, FilesWhoseNamesSayNoKindAreNamedTogetherWithTheNamingRule)
{
    // A proper EDICT text, so the names alone are the reason for skipping the files.
    const std::string edict = "猫 [ねこ] /(n) cat/\n犬 [いぬ] /(n) dog/\n";
    for (const char* name : { "smalledict", "small.edict" })
        writeFile(dicts() / name, edict);
    writeFile(dicts() / "animals.txt.idxn", "an index"); // a companion is never named
    ASSERT_TRUE(waitUntil([&] { return !bridge->statusLines().isEmpty(); }));
    settle();
    EXPECT_TRUE(listed().empty());
    const QStringList lines = bridge->statusLines();
    ASSERT_EQ(lines.size(), 1) << lines.join('|').toStdString();
    // Accepted in either order, as the order in which a folder gives its files is not fixed.
    EXPECT_TRUE(lines.front().startsWith(u"'small.edict', 'smalledict' in Dicts are not read"_s)
        || lines.front().startsWith(u"'smalledict', 'small.edict' in Dicts are not read"_s))
        << lines.front().toStdString();
    EXPECT_TRUE(lines.front().contains(u"begins with \"edict\""_s)) << lines.front().toStdString();
    EXPECT_FALSE(lines.front().contains(u"animals"_s));

    writeGlossary(dicts() / "animals.txt"); // another change: the two are not named again
    ASSERT_TRUE(waitUntil([&] { return listed().size() == 1 && center().canIndex(); }));
    settle();
    // Still the one line from before: a scan does not repeat what it has already named.
    EXPECT_EQ(bridge->statusLines().filter(u"not read"_s).size(), 1);

    fs::rename(dicts() / "smalledict", mData.file("smalledict"));
    // The scan has to see the folder without the file. Moved out and back at once, it could look
    // as if nothing had changed.
    settle();
    fs::rename(mData.file("smalledict"), dicts() / "smalledict");
    ASSERT_TRUE(waitUntil([&] { return bridge->statusLines().filter(u"not read"_s).size() == 2; }));
    EXPECT_TRUE(bridge->statusLines().back().startsWith(
        u"'smalledict' in Dicts is not read: its name says no dictionary kind."_s))
        << bridge->statusLines().back().toStdString();

    // The same content under a name that begins with edict, which is now read and makes the second
    // listed dictionary.
    fs::rename(dicts() / "small.edict", dicts() / "edict-small");
    ASSERT_TRUE(waitUntil([&] { return listed().size() == 2 && center().canIndex(); }));
}

TEST_F(CenterTest, AnEscapeLeavesTheBackgroundIndexBuildAlone)
{
    // Pressed with nothing running, then held through the whole build.
    cancelForegroundJob();
    const InstalledKeys escape({ kKeyCodeEscape });
    writeGlossary(dicts() / "animals.txt");
    ASSERT_TRUE(waitUntil([&] { return listed().size() == 1 && center().canIndex(); }));
    EXPECT_TRUE(center().getDict(0)->IsIndexed());
    EXPECT_TRUE(fs::exists(dicts() / "animals.txt.idxn"));
    EXPECT_TRUE(bridge->messages().isEmpty()) << "indexing the user did not ask for is no alert";
    EXPECT_TRUE(bridge->statusLines().contains(QStringLiteral("Indexed and added: animals")))
        << bridge->statusLines().join('|').toStdString();
}

// What an index build freed goes back to the system when the run ends: kept in the pool
// thread's heap it stayed resident for the rest of the session.
TEST_F(CenterTest, TheHeapAnIndexBuildFreedIsReturnedAtTheRunsEnd)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers bring their own allocator, which malloc_trim does not reach";
#endif
    auto dict = std::make_unique<IndexedWithScratch>("scratch");
    // Refers to the object itself, which moves from the test to the owner and through the run
    // without being destroyed. It is read only after the run has ended.
    const IndexedWithScratch& scratch = *dict;
    center().owner().AddDict(std::move(dict));
    center().runIndexerThread();
    ASSERT_TRUE(waitForRun());
    EXPECT_EQ(listed(), std::vector<std::string> { "scratch" });
    // Up to 24 of the 96 MiB may remain, since some freed pages can be in use again; heap that was
    // never returned would leave far more.
    EXPECT_LT(scratch.scratchStillResident(),
        static_cast<int64_t>(IndexedWithScratch::kScratchBytes / 4));
}

TEST_F(CenterTest, QuittingCancelsTheIndexBuildAndNotTheSearches)
{
    std::vector<std::string> order;
    // Not released before the wait, so the run can end only if the cancel reaches the build.
    const IndexedLater::Hold hold;
    center().owner().AddDict(std::make_unique<IndexedLater>("slow", order));
    center().runIndexerThread();
    // A foreground job, as a search has, started before the cancel so that a cancel reaching too
    // far would show on it.
    const ForegroundJob search;
    center().cancelBackgroundWork();
    ASSERT_TRUE(waitForRun()) << "the build stops without being released";
    EXPECT_EQ(order, std::vector<std::string> { "cancelled slow" });
    EXPECT_FALSE(search.isCancelled());
    EXPECT_TRUE(listed().empty());
}

TEST_F(CenterTest, IndexerTakesUnindexedDictionariesFromTheEndAndNamesThemInTheStatusLine)
{
    std::vector<std::string> order;
    for (int position = 0; position < 8; ++position) {
        // The braces make a string of two characters, d and a digit, so the names run from d0 to
        // d7.
        const std::string name { 'd', static_cast<char>('0' + position) };
        if (position == 2 || position == 5 || position == 7)
            center().owner().AddDict(std::make_unique<IndexedLater>(name, order));
        else
            center().owner().AddDict(makeFakeDict("/nowhere/" + name, name));
    }
    // Held so that the list can be looked at in the middle of the run, with d2, d5 and d7 taken
    // out.
    IndexedLater::held = true;
    center().runIndexerThread();
    EXPECT_FALSE(center().canIndex());
    EXPECT_EQ(listed(), (std::vector<std::string> { "d0", "d1", "d3", "d4", "d6" }))
        << "out of the list while they are indexed";
    center().indexer().run(); // a second run waits for the end of this one
    IndexedLater::held = false;
    ASSERT_TRUE(waitForRun());
    settle();

    // Taken from the end, a removal does not shift the ones still to come: with d7 out, d5 and d2
    // keep their positions. They go back in the order they were built, after those that never
    // left.
    EXPECT_EQ(order, (std::vector<std::string> { "d7", "d5", "d2" }));
    EXPECT_EQ(
        listed(), (std::vector<std::string> { "d0", "d1", "d3", "d4", "d6", "d7", "d5", "d2" }));
    EXPECT_TRUE(bridge->messages().isEmpty()) << "indexing the user did not ask for is no alert";
    EXPECT_TRUE(bridge->statusLines().contains(QStringLiteral("Indexed and added: d7, d5, d2")))
        << bridge->statusLines().join('|').toStdString();
    EXPECT_EQ(bridge->count(WindowMessage::FinishProgress), 2) << "the waiting run found nothing";
}

// A run that a listener of the run's end starts (as a folder change that waited does) is the
// one that runs: the dictionaries that waited go into the list after it, and nothing is lost.
TEST_F(CenterTest, ARunStartedAtTheEndOfARunKeepsTheDictionariesThatWaited)
{
    // Keeps first in its build while waited is handed over, so that one has to wait for the next
    // run.
    std::vector<std::string> order;
    IndexedLater::held = true;
    center().indexer().initDict(std::make_unique<IndexedLater>("first", order));
    center().indexer().initDict(std::make_unique<IndexedLater>("waited", order));
    bool started = false;
    const QMetaObject::Connection startsARun
        = QObject::connect(&center().indexer(), &Indexer::runEnded, [&] {
              // Only the first end of a run adds a dictionary. Without the flag each end would
              // start another run, and the test would never come to rest.
              if (!std::exchange(started, true))
                  center().indexer().initDict(std::make_unique<IndexedLater>("found", order));
          });
    IndexedLater::held = false;
    // Three listed and no run going: found was built in the run started by the listener, waited in
    // the one after it.
    ASSERT_TRUE(waitUntil([&] { return listed().size() == 3 && center().canIndex(); }));
    settle();
    // The lambda refers to locals of this test, while the indexer belongs to the fixture and lives
    // longer.
    QObject::disconnect(startsARun);
    EXPECT_EQ(order, (std::vector<std::string> { "first", "found", "waited" }));
    EXPECT_EQ(listed(), (std::vector<std::string> { "first", "found", "waited" }));
}

TEST_F(CenterTest, ADictionaryWhoseIndexFailsIsDroppedAndNotNamed)
{
    std::vector<std::string> order;
    center().owner().AddDict(std::make_unique<IndexedLater>("good", order));
    // The last argument makes this build fail.
    center().owner().AddDict(std::make_unique<IndexedLater>("broken", order, true));
    center().runIndexerThread();
    ASSERT_TRUE(waitForRun());
    settle();
    EXPECT_EQ(listed(), std::vector<std::string> { "good" });
    EXPECT_TRUE(bridge->messages().isEmpty());
    EXPECT_TRUE(bridge->statusLines().contains(QStringLiteral("Indexed and added: good")))
        << bridge->statusLines().join('|').toStdString();
    // Only the run's end posts here, since the dictionaries were added by hand and no folder scan
    // found them.
    ASSERT_EQ(posters.size(), 1U);
    EXPECT_EQ(posters[0], &center().indexer());
}

// A file whose index fails is dropped once and left alone, in this run and the next, until it
// changes: it used to be opened, indexed and dropped again at every change of the folder, which
// its own failed index build made, a few times a second for ever.
TEST_F(CenterTest, AFileWhoseIndexFailsIsSetAsideUntilItChanges)
{
    const fs::path edict = dicts() / "edict";
    const MessageCapture log;
    // The name gives the file its kind, but this text leads to a failed index build.
    writeFile(edict, "x\n");
    ASSERT_TRUE(waitUntil([&] { return center().owner().IsSetAside(edict.c_str()); }));
    ASSERT_TRUE(waitForRun());
    settle(std::chrono::milliseconds(2500));
    EXPECT_TRUE(listed().empty());
    EXPECT_TRUE(center().canIndex());
    // One post for the scan that found the file and one for the end of the run; any more would
    // mean that it was taken up again.
    EXPECT_LE(posters.size(), 2U) << "no scan after the first one lists it again";
    EXPECT_EQ(log.lines().filter(QStringLiteral("its index failed")).size(), 1) << "named once";

    // The next start: the set-aside list is kept with the preferences.
    mCenter.reset();
    // Made after the old centre has gone, on the same folders and settings, so it can know of the
    // failure only from what was stored.
    mCenter = std::make_unique<DictCenter>();
    EXPECT_TRUE(center().owner().IsSetAside(edict.c_str()));
    // The scan has to pass over the file, though nothing in the folder has changed: 0 means that
    // nothing was added.
    EXPECT_EQ(center().owner().ScanFolder(dicts().string() + "/", false), 0);
    EXPECT_TRUE(listed().empty());

    // Once the file changes it is tried again.
    writeFile(edict, "x\ny\n");
    // Writing the file is enough: no call takes the mark away, the query itself has to notice the
    // change.
    EXPECT_FALSE(center().owner().IsSetAside(edict.c_str()));
    EXPECT_NE(center().owner().CreateDict(edict.c_str()), nullptr);
}

namespace {

// A fake whose index build starts its reporter with that status.
class StartsWithStatus : public FakeDict {
public:
    StartsWithStatus(const std::string& name, std::string status)
        : FakeDict({ "/nowhere/" + name, name })
        , mStatus(std::move(status))
    {
        SetIndexed(false);
    }
    int64_t GetDataSize() override { return 1; }
    int MakeIndex(CProgressT* progress) override
    {
        // Set before Start, because the StartProgress message sent for the start is to carry this
        // text.
        progress->SetStatusCString(mStatus.c_str());
        progress->Start(100, nullptr, nullptr);
        SetIndexed(true);
        return 1;
    }

private:
    std::string mStatus;
};

} // namespace

TEST_F(CenterTest, TheStartOfAnIndexBuildTellsTheWindowsItsStatusUnlessItIsNotUtf8)
{
    // An empty status and an unreadable one are different cases. The empty one is sent as an empty
    // text, while FF and FE, which never occur in UTF-8, lead to a null one.
    const struct {
        const char* status;
        QString sent; // null: the windows keep their status line
    } cases[] = {
        { "Indexing words", QStringLiteral("Indexing words") },
        { "", QStringLiteral("") },
        { "Indexing \xFF\xFE", QString() },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.status);
        // Cleared so that the search below finds the start of this round and not of an earlier
        // one.
        bridge->windowCalls.clear();
        center().owner().AddDict(std::make_unique<StartsWithStatus>("words", row.status));
        center().runIndexerThread();
        ASSERT_TRUE(waitForRun());
        settle();
        const auto start = std::find_if(bridge->windowCalls.begin(), bridge->windowCalls.end(),
            [](const WindowCall& call) { return call.message == WindowMessage::StartProgress; });
        ASSERT_NE(start, bridge->windowCalls.end());
        EXPECT_EQ(start->text, row.sent);
        // Needed beside the comparison above, because Qt treats a null and an empty QString as
        // equal.
        EXPECT_EQ(start->text.isNull(), row.sent.isNull());
        // Each round uses the same name, so the dictionary has to go before the next one is added.
        center().deleteDictAtIndex(center().owner().IndexOfName("words"));
    }
}

TEST_F(CenterTest, ShortNamesActivationByLanguageAndTheWordList)
{
    // The positions used below are 0 edict-sub, 1 RuEdict, 2 EDICT, 3 enamdict and 4 Ozhegov.
    CDictOwner& owner = center().owner();
    owner.AddDict(makeFakeDict("/d/edict_sub", "edict-sub"));
    owner.AddDict(
        makeFakeDict("/d/ruedict", "RuEdict", DictLanguage::Russian, DictLanguage::English));
    owner.AddDict(makeFakeDict("/d/edict", "EDICT"));
    auto names = std::make_unique<FakeDict>(FakeDict::Description { "/d/enamdict", "enamdict",
        DictLanguage::Japanese, DictLanguage::English, DictKind::Enamdic });
    owner.AddDict(std::move(names));
    owner.AddDict(
        makeFakeDict("/d/ozhegov", "Ozhegov", DictLanguage::Russian, DictLanguage::Russian));

    // The text is also part of the name at 0, which comes first in the list, yet the whole name at
    // 2 wins. Upper and lower case are not told apart.
    EXPECT_EQ(center().getDictByShortName("edict"), owner.GetDict(2)) << "exact name first";
    // No whole name fits, so a part is enough: edict-sub contains dict-s.
    EXPECT_EQ(center().getDictByShortName("dict-s"), owner.GetDict(0));
    // RuEdict does contain this, but a dictionary from Russian is found by its whole name alone,
    // as the next check shows.
    EXPECT_EQ(center().getDictByShortName("ruedi"), nullptr) << "Russian only on exact names";
    EXPECT_EQ(center().getDictByShortName("ruedict"), owner.GetDict(1));
    EXPECT_EQ(center().getDictByShortName(nullptr), nullptr);

    // Turns the matching dictionaries on and the others off, so only enamdict at 3 stays active.
    center().setActiveByLang(DictCenter::kNamesLanguage, false);
    for (int index = 0; index < owner.Count(); ++index)
        EXPECT_EQ(owner.IsActive(index), index == 3) << index;
    // The true narrows the choice to dictionaries that explain a language in itself. Ozhegov,
    // Russian to Russian, is taken, while RuEdict, Russian to English, is not.
    center().setActiveByLang(DictLanguage::Russian, true);
    for (int index = 0; index < owner.Count(); ++index)
        EXPECT_EQ(owner.IsActive(index), index == 4) << index;
    EXPECT_EQ(center().countDicts(DictCenter::kNamesLanguage), 1);
    // Counts both RuEdict and Ozhegov; the next line counts only the one that explains Russian in
    // Russian.
    EXPECT_EQ(center().countDicts(DictLanguage::Russian), 2);
    EXPECT_EQ(center().countExplDicts(DictLanguage::Russian), 1);

    const fs::path list = mData.path() / "list" / "wordList.txt";
    EXPECT_EQ(center().wordListFile(), list.string());
    // Blanks, TABs and line ends are cut at both ends; an ideographic space is kept.
    EXPECT_EQ(DictCenter::wordListLine(" \t猫\r\n"), QStringLiteral("猫"));
    // E3 80 80 is U+3000 in UTF-8. It stays at the front, while the plain blank at the end is cut.
    EXPECT_EQ(DictCenter::wordListLine("\xE3\x80\x80鳥 "), QStringLiteral("\u3000鳥"));
    EXPECT_EQ(DictCenter::wordListLine(" \r\n"), QString());
}

// The study list's side of the centre, as the study tools install it.
class RecordingStudyList : public StudyListService {
public:
    void ensureCreated() const override { calls.push_back("created"); }
    void saveState() const override { calls.push_back("saved"); }
    void wordListChanged() const override { calls.push_back("word list"); }
    // Mutable because the overridden methods are const and still have to record their calls.
    mutable std::vector<std::string> calls;
};

TEST_F(CenterTest, TheWordListMovesIntoTheListFolderOnceAndTheStudyListFollowsTheCentre)
{
    const fs::path old = dicts() / "wordList.txt";
    const fs::path now = mData.path() / "list" / "wordList.txt";
    // A bare CR between the words, so a move that rewrote line ends would show in the comparison
    // below.
    writeFile(old, "猫\r犬");
    // Asking for the path is what moves the file, so this call has to come before the checks of
    // both places.
    EXPECT_EQ(center().wordListFile(), now.string());
    EXPECT_EQ(readFile(now), "猫\r犬") << "moved as it was";
    EXPECT_FALSE(fs::exists(old));
    // A later start finds both places filled and changes neither.
    writeFile(old, "鳥");
    EXPECT_EQ(center().wordListFile(), now.string());
    EXPECT_EQ(readFile(now), "猫\r犬");
    EXPECT_EQ(readFile(old), "鳥");

    const auto studyList = std::make_shared<RecordingStudyList>();
    const StudyListService::Installed installed(studyList);
    // A second centre, because the fixture's was made before the recorder was installed, and it is
    // the making of a centre that gives the call "created".
    DictCenter second;
    second.saveState();
    EXPECT_EQ(studyList->calls, (std::vector<std::string> { "created", "saved" }));
}

TEST_F(CenterTest, OneDictionarySearchLeavesTheActiveFlagsAsTheyWere)
{
    CDictOwner& owner = center().owner();
    owner.AddDict(makeFakeDict("/d/a", "a"));
    owner.AddDict(makeFakeDict("/d/b", "b"));
    // The dictionary searched below is the inactive one, so a search that switched it on for its
    // own use and left it so would be noticed.
    owner.SetActive(1, false);
    CStyleTextHandler output(0x1000, 100);
    center().doSearch(QStringLiteral("x"), owner.GetDict(1), output, nullptr);
    EXPECT_TRUE(owner.IsActive(0));
    EXPECT_FALSE(owner.IsActive(1));
    // Not in the set, so the search has to answer 0 and not use it.
    FakeDict stranger({ "/d/c", "c" });
    EXPECT_EQ(center().doSearch(QStringLiteral("x"), &stranger, output, nullptr), 0);
}

TEST_F(CenterTest, DictionariesByIdentifierAndNoNamesDictionary)
{
    CDictOwner& owner = center().owner();
    owner.AddDict(makeFakeDict("/d/a", "a"));
    owner.AddDict(makeFakeDict("/d/b", "b"));
    owner.GetDict(0)->SetStamp(11);
    owner.GetDict(1)->SetStamp(22);
    // The reading index belongs to the owner but is not in its list, so a look-up by identifier
    // has to ask for it apart.
    owner.GetKanaDict().SetStamp(33);
    EXPECT_EQ(center().getDictByID(22), owner.GetDict(1));
    EXPECT_EQ(center().getDictByID(33), &owner.GetKanaDict()) << "the reading index first";
    EXPECT_EQ(center().getDictByID(44), nullptr);

    // Both start with values that a miss must overwrite, so the empty line and the fit of 0 show
    // that the outputs are cleared.
    char line[64] = "untouched";
    int16_t fit = -1;
    EXPECT_EQ(center().tryTranslateAsName("abc", &fit, line, sizeof line), 0);
    EXPECT_EQ(fit, 0) << "no names dictionary";
    EXPECT_STREQ(line, "");
}

TEST(InstallAlerts, TextsButtonsAndAnswers)
{
    const auto bridge = std::make_shared<FakeUiBridge>();
    const UiBridge::Installed installed(bridge);

    showInstallSuccessAlert("/a/b/edict");
    showInstallSuccessAlert(nullptr);
    // Without a name there is nothing to ask about: the answer is 0 and no alert is shown, which
    // the total of five below depends on.
    EXPECT_EQ(confirmReplaceDictionary(""), 0);
    EXPECT_EQ(confirmReplaceDictionary(nullptr), 0);
    // One answer only: the replace question takes it, and the failure alert after it gives its
    // first button.
    bridge->answers = { kAlertSecondButton };
    EXPECT_EQ(confirmReplaceDictionary("/x/enamdict"), kAlertSecondButton);
    EXPECT_EQ(showInstallFailureAlert("/x/foo.dsl8", "No index."), kAlertFirstButton);
    EXPECT_TRUE(confirmAlert(nullptr, nullptr, nullptr));

    // Two for success, then the replace question, the failure and the alert without texts. Index 2
    // is therefore the question and index 4 the last one, which gets a lone OK button.
    ASSERT_EQ(bridge->alerts.size(), 5U);
    EXPECT_EQ(bridge->messages(),
        (QStringList { "'edict' dictionary is successfully installed",
            "'' dictionary is successfully installed",
            "'enamdict' dictionary is already installed.\nDo you want to replace it?",
            "Fail to install 'foo.dsl8' dictionary. No index.", "" }));
    EXPECT_EQ(bridge->alerts[2].buttons, (QStringList { "Replace", "Cancel" }));
    EXPECT_EQ(bridge->alerts[2].style, AlertStyle::Informational);
    EXPECT_EQ(bridge->alerts[4].buttons, QStringList { "OK" });
    EXPECT_EQ(bridge->alerts[4].style, AlertStyle::Warning);
    // The two blanks after File belong to the expected text.
    EXPECT_EQ(copyErrorMessage("No space", "/a", "/b"),
        "File  copying error: No space.\nSource: /a\nDestination: /b");
}

TEST(InstallAlerts, AnAlertFromAWorkerRunsOnTheMainThreadWhileTheWorkerWaits)
{
    const auto bridge = std::make_shared<FakeUiBridge>();
    const UiBridge::Installed installed(bridge);
    bridge->answers = { kAlertSecondButton };
    // 0 means not answered yet, which works because the answer awaited is not 0.
    std::atomic<int> answer { 0 };
    std::thread worker([&] { answer = confirmInstallDictionary("/t/edict"); });
    // Waits here before joining: a join would block the main thread, on which the alert has to
    // run, while the worker waits for that alert.
    EXPECT_TRUE(waitUntil([&] { return answer != 0; }));
    worker.join();
    EXPECT_EQ(answer, kAlertSecondButton);
    EXPECT_TRUE(bridge->onMainThread);
    EXPECT_EQ(bridge->messages(), QStringList { "Do you want to install 'edict' dictionary?" });
}

TEST(InstallAlerts, WithoutABridgeAnAlertAnswersItsSecondButtonWhenItHasOne)
{
    const UiBridge::Installed none(nullptr);
    // This question has two buttons, and with nobody to ask the second one, the refusal, is the
    // answer. The failure alert below has a single button and gives that one.
    EXPECT_EQ(confirmInstallDictionary("/t/edict"), kAlertSecondButton);
    EXPECT_EQ(showInstallFailureAlert("/t/edict", nullptr), kAlertFirstButton);
}

TEST_F(CenterTest, ASearchWhileAnIndexBuildRunsGivesBothResults)
{
    std::vector<std::string> order;
    // Keeps the build going until it is released below, so the search has to be answered during
    // the run.
    const IndexedLater::Hold hold;
    center().owner().AddDict(
        std::make_unique<SlowDict>("searched", 3, std::chrono::milliseconds(0)));
    center().owner().AddDict(std::make_unique<IndexedLater>("built", order));
    center().runIndexerThread();
    SearchService service(center().owner());
    // Null until the finished signal hands over the results, which is what the wait looks at.
    SearchService::Results results;
    QObject::connect(&service, &SearchService::finished,
        [&](uint64_t, const SearchService::Results& all) { results = all; });
    service.submit(everyDictionaryFor(QStringLiteral("cat")));
    ASSERT_TRUE(waitUntil([&] { return results != nullptr; }));
    EXPECT_FALSE(center().canIndex()) << "answered while the build runs";
    // One row, from searched: the other dictionary is out of the list while it is being built.
    EXPECT_EQ(results->rowCount(), 1);
    EXPECT_TRUE(results->failures.empty());

    IndexedLater::held = false;
    ASSERT_TRUE(waitForRun());
    EXPECT_EQ(order, std::vector<std::string> { "built" });
    EXPECT_EQ(listed(), (std::vector<std::string> { "searched", "built" }));
}

TEST_F(CenterTest, TheIndexerRebuildsADictionaryOnlyOnceTheSearchInItsMiddleHasEnded)
{
    auto made = std::make_unique<SearchedAndRebuilt>("both");
    SearchedAndRebuilt& dict = *made;
    center().owner().AddDict(std::move(made));
    SearchService service(center().owner());
    SearchService::Results results;
    QObject::connect(&service, &SearchService::finished,
        [&](uint64_t, const SearchService::Results& all) { results = all; });
    service.submit(everyDictionaryFor(QStringLiteral("cat")));
    // Goes on only once the search is inside the dictionary; a removal before that would test
    // nothing.
    ASSERT_TRUE(waitUntil([&] { return dict.started.load() == 1; }));

    // As a re-index hands the dictionary over.
    center().indexer().initDict(center().owner().RemoveAt(0));
    // Time for a build that does not wait for the search to show itself.
    settle(std::chrono::milliseconds(100));
    EXPECT_EQ(dict.built.load(), 0) << "not under the running search";
    dict.release = true;
    // The search has to be released first, since the build waits for it and the run waits for the
    // build.
    ASSERT_TRUE(waitUntil([&] { return results != nullptr; }));
    ASSERT_TRUE(waitForRun());
    EXPECT_EQ(dict.built.load(), 1);
    EXPECT_EQ(listed(), std::vector<std::string> { "both" });
    // Back in the list it must be usable again, so the mark set for its removal has to be gone.
    EXPECT_FALSE(dict.IsWithdrawn());
    // The interrupted search reports why this dictionary gave no result. The pointer is checked
    // first because the next line reads through it.
    ASSERT_NE(results->failureOf(&dict), nullptr);
    EXPECT_EQ(*results->failureOf(&dict),
        QStringLiteral("the dictionary is being removed or re-indexed"));
}

// The status bar's Cancel stops a real build in its middle, and the dictionary stays out for
// the session: the folder change the build's own files make must not start it again.
TEST_F(CenterTest, ACancelledBuildOfTheNamesDictionaryStaysOutUntilTheNextStart)
{
    YOMIRA_REQUIRE_REAL_DATA(enamdict, "enamdict");
    fs::copy_file(enamdict, dicts() / "enamdict");
    // True once the windows were told a progress value of 30 or more, which means that the build
    // is well under way and not just starting.
    const auto pastAThird = [&] {
        return std::any_of(
            bridge->windowCalls.begin(), bridge->windowCalls.end(), [](const WindowCall& call) {
                return call.message == WindowMessage::UpdateProgress && call.value >= 30;
            });
    };
    ASSERT_TRUE(waitUntil(pastAThird)) << "the folder watcher starts a build";
    center().indexer().cancel();
    ASSERT_TRUE(waitForRun());
    settle();
    // The first wait ends with the cancelled run. In the pause a folder scan may follow from the
    // files the build wrote, and this waits for any run it might have started.
    ASSERT_TRUE(waitForRun());
    EXPECT_TRUE(listed().empty());
    EXPECT_FALSE(bridge->statusLines().contains(QStringLiteral("Indexed and added: enamdict")))
        << bridge->statusLines().join('|').toStdString();
    // The owner remembers the file for this session, while the list read afresh below does not
    // have it. A failed build differs: its mark is stored and outlives the centre.
    EXPECT_TRUE(center().owner().IsSetAside((dicts() / "enamdict").c_str()));
    EXPECT_FALSE(SetAsideFiles().isSetAside(dicts() / "enamdict")) << "the next start tries again";
}
