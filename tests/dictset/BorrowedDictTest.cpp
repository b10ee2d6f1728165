/*
 * Tests a list entry that passes its calls on to a dictionary owned elsewhere. KeptDict is that
 * dictionary; it counts index builds and destructions, so a test can tell whether a call reached
 * it and whether the set deleted it. Owner plays the set, addBorrowedOnce puts an entry in it and
 * indexOfLent finds it again. Where a test lends the kept dictionary, it declares it before the
 * entry or the set, so that it outlives them.
 */
#include "dictset/BorrowedDict.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "dictset/DictOwner.h"
#include "dictset/FakeDict.h"
#include "gui/core/GuiTestSupport.h"

namespace {

// A dictionary kept by the test, which counts its index builds and its own destruction.
class KeptDict : public RankedDict {
public:
    // The 3 and the text come back in the first test as the fit and the output of a search.
    explicit KeptDict(std::atomic<int>& destroyed)
        : RankedDict(Description { "/kept/jlpt_dtc", "JLPT", DictLanguage::Japanese,
                         DictLanguage::English, DictKind::Jlpt, true, false },
            3, "kept-entry\r")
        , mDestroyed(destroyed)
    {
    }
    // The count lives outside the object, since a member would be gone when the test wants to read
    // it.
    ~KeptDict() override { ++mDestroyed; }

    int MakeIndex(CProgressT* progress) override
    {
        // Counted before the base builds, so a failed build would count as well.
        ++indexBuilds;
        return FakeDict::MakeIndex(progress);
    }
    const char* GetKindName(char* text, int64_t size) const override
    {
        // The text is terminated only if size is above 4, the length of the word; the test passes
        // 16.
        return text ? std::strncpy(text, "Kept", static_cast<size_t>(size)) : nullptr;
    }

    int indexBuilds = 0;

private:
    std::atomic<int>& mDestroyed;
};

// An owner over a private settings file (it saves its status list when it goes).
class Owner : private PrivateSettings, public CDictOwner { };

} // namespace

TEST(BorrowedDict, AnswersAsTheLentDictionaryThroughEitherBase)
{
    std::atomic<int> destroyed = 0;
    KeptDict kept(destroyed);
    BorrowedDict entry(kept);
    // Two base references to the same object: the calls must reach the kept dictionary whichever
    // base the caller holds.
    CDict& asDict = entry;
    CZFile& asFile = entry;

    EXPECT_STREQ(asDict.GetName(), "JLPT");
    EXPECT_STREQ(asDict.GetPath(), "/kept/jlpt_dtc");
    EXPECT_STREQ(asFile.GetPath(), "/kept/jlpt_dtc");
    EXPECT_STREQ(asFile.FileName(), kept.FileName());
    EXPECT_EQ(asDict.GetKind(), DictKind::Jlpt);
    EXPECT_EQ(asDict.GetKindCode(), kept.GetKindCode());
    EXPECT_EQ(asDict.LanguagePairCode(), kept.LanguagePairCode());
    char kind[16] = {};
    EXPECT_STREQ(asDict.GetKindName(kind, sizeof kind), "Kept");

    // What the set changes through the entry changes the dictionary itself.
    EXPECT_FALSE(asDict.IsIndexed());
    EXPECT_NE(asDict.MakeIndex(nullptr), 0);
    EXPECT_EQ(kept.indexBuilds, 1);
    EXPECT_TRUE(kept.IsIndexed());
    asDict.SetActive(false);
    EXPECT_FALSE(kept.IsActive());
    // The other direction: the entry has to read the flag from the dictionary, not from a copy of
    // the false set through it above.
    kept.SetActive(true);
    EXPECT_TRUE(asDict.IsActive());
    asDict.SetCount(42);
    EXPECT_EQ(kept.GetCount(), 42);

    // Starts at 1, so the 3 expected below can only come from the search.
    int16_t fit = 1;
    int64_t total = 0;
    CStyleTextHandler output(4096, 100);
    // The escape ends before the k, which is no hex digit, so the query is byte 1 and then the
    // letter k.
    const auto* query = reinterpret_cast<const unsigned char*>("\x01k");
    EXPECT_EQ(asDict.Search(query, output, nullptr, &fit, &total), 1);
    EXPECT_EQ(kept.searches, 1);
    EXPECT_EQ(fit, 3);
    EXPECT_EQ(
        std::string(output.GetText(), static_cast<size_t>(output.GetLength())), "kept-entry\r");
    int16_t matched = 1;
    const SearchResult found = asDict.FindEntries(QStringLiteral("k"), nullptr, &matched);
    EXPECT_EQ(kept.searches, 2);
    EXPECT_EQ(found.fit, 3);
}

TEST(BorrowedDict, IsListedOnceAndNeverDeletedBySet)
{
    std::atomic<int> destroyed = 0;
    {
        // Three nested lifetimes: the counter outlives the dictionary, which outlives the set. So
        // the count must still be 0 when the set has gone and 1 after the dictionary has.
        KeptDict kept(destroyed);
        {
            Owner owner;
            owner.AddDict(makeFakeDict("/dicts/edict", "edict"));
            EXPECT_EQ(indexOfLent(owner, kept), -1);
            EXPECT_TRUE(addBorrowedOnce(owner, kept));
            // A second window's set-up finds it listed.
            EXPECT_FALSE(addBorrowedOnce(owner, kept));
            EXPECT_EQ(owner.Count(), 2);
            // The fake edict holds index 0, so the entry is at 1.
            EXPECT_EQ(indexOfLent(owner, kept), 1);
            EXPECT_EQ(owner.IndexOfName("JLPT"), 1);

            // Taken out and dropped: the entry goes, the dictionary stays.
            EXPECT_TRUE(owner.DeleteDict(1));
            EXPECT_EQ(destroyed, 0);
            // With its entry gone the dictionary can be lent again; the count goes 2, 1, 2.
            EXPECT_TRUE(addBorrowedOnce(owner, kept));
            EXPECT_EQ(owner.Count(), 2);
        }
        EXPECT_EQ(destroyed, 0) << "the set deleted what it was lent";
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(BorrowedDict, IsNotLentWhereTheSetOwnsTheDictionaryOrIsFull)
{
    std::atomic<int> destroyed = 0;
    Owner owner;
    auto owned = std::make_unique<KeptDict>(destroyed);
    // Taken before the move, which passes on the ownership and leaves the object where it is.
    KeptDict& held = *owned;
    owner.AddDict(std::move(owned));
    EXPECT_FALSE(addBorrowedOnce(owner, held));
    EXPECT_EQ(owner.Count(), 1);

    KeptDict kept(destroyed);
    // The path is made from the count before each add, so the first one here is /dicts/d1 and no
    // two are the same.
    while (owner.Count() < CDictOwner::kMaxDicts)
        owner.AddDict(makeFakeDict("/dicts/d" + std::to_string(owner.Count()), "d"));
    EXPECT_FALSE(addBorrowedOnce(owner, kept));
    EXPECT_EQ(indexOfLent(owner, kept), -1);
}

TEST(BorrowedDict, SearchesThroughTheEntryTakeTurnsWithTheKeepersOwnCalls)
{
    // The keeper (the study list's page on the main thread) holds its dictionary around its own
    // calls while a set searches it on a worker through the entry, under the entry's hold.
    std::atomic<int> destroyed = 0;
    KeptDict kept(destroyed);
    BorrowedDict entry(kept);
    std::atomic<bool> done = false;
    std::thread worker([&] {
        while (!done) {
            // Taken anew in each round and given up at its end, which lets the keeper in between
            // two searches.
            const SearchHold held = entry.HoldForSearch();
            int16_t matched = 0;
            entry.FindEntries(QStringLiteral("k"), nullptr, &matched);
        }
    });
    int seen = 0;
    // Bounds the wait: if the worker never gets its turns, the loop ends and the last check fails
    // instead of the test hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (seen < 20 && std::chrono::steady_clock::now() < deadline) {
        {
            const SearchHold hold = kept.HoldForChange();
            seen = kept.searches;
        }
        // Slept outside the hold, so that the worker can search meanwhile.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Has to come before the join, which would otherwise wait for ever. After the join the count
    // needs no hold.
    done = true;
    worker.join();
    EXPECT_GE(kept.searches, 20);
}
