/*
 * These tests pin down how CDictOwner keeps its ordered list of dictionaries: moving, grouping and
 * sorting rows, looking them up, handing them back or destroying them, refusing more than the
 * limit, and being read while it changes. LetterOwner fills a list with one-letter dictionaries,
 * so that a whole order reads as a short string such as "BACD". CountedDict raises a shared
 * counter when it is destroyed, which shows who still owns it. Owners work over private settings
 * that must outlive them, because an owner writes its status list as it is destroyed.
 */
#include "dictset/DictOwner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <vector>

#include "dictset/FakeDict.h"
#include "gui/core/GuiTestSupport.h"

namespace {

// An owner of dictionaries named by the letters, each at "/dicts/<letter>".
// (The private settings go last: the owner saves its status list when it goes.)
class LetterOwner : private PrivateSettings, public CDictOwner {
public:
    // Letters are added from left to right, so with "ABCD" A starts at index 0 and D at 3; the
    // index cases below rely on this.
    explicit LetterOwner(const std::string& letters)
    {
        for (char letter : letters)
            AddDict(makeFakeDict("/dicts/" + std::string(1, letter), std::string(1, letter)));
    }
    std::string order() const
    {
        std::string names;
        for (int index = 0; index < Count(); ++index)
            names += DictName(index);
        return names;
    }
};

// Counts its own destruction.
class CountedDict : public FakeDict {
public:
    CountedDict(const std::string& path, std::atomic<int>& destroyed)
        : FakeDict(Description { path, "counted" })
        , mDestroyed(destroyed)
    {
    }
    ~CountedDict() override { ++mDestroyed; }

private:
    // Held by reference and written in the destructor, so the counter has to be declared before
    // whatever owns the dictionary.
    std::atomic<int>& mDestroyed;
};

} // namespace

TEST(DictOwner, MoveDictDropsLikeATableRow)
{
    struct Case {
        int from;
        int to;
        bool moved;
        const char* order;
    };
    const Case cases[] = {
        { 0, 2, true, "BACD" }, // down: lands before the row it was dropped on
        { 0, 3, true, "BCDA" }, // down onto the last row: last
        { 3, 1, true, "ADBC" }, // up: lands at the row
        { 1, 2, true, "ABCD" }, // down onto the next row: no change
        { 2, 2, true, "ABCD" },
        { 0, 4, false, "ABCD" },
        { -1, 0, false, "ABCD" },
    };
    for (const Case& c : cases) {
        LetterOwner owner("ABCD");
        EXPECT_EQ(owner.MoveDict(c.from, c.to), c.moved) << c.from << " -> " << c.to;
        EXPECT_EQ(owner.order(), c.order) << c.from << " -> " << c.to;
    }
}

TEST(DictOwner, MoveDictAfterPutsTheDictionaryDirectlyAfterTheOther)
{
    struct Case {
        char moved;
        char after; // 0: none
        const char* order;
    };
    // A after C is the case a plain MoveDict to the following row would get wrong: that row is the
    // last one, and MoveDict(0, 3) gives BCDA instead of BCAD.
    const Case cases[] = {
        { 'C', 0, "CABD" }, // no other: the top
        { 'A', 'B', "BACD" },
        { 'A', 'C', "BCAD" }, // after the last row but one, not last
        { 'A', 'D', "BCDA" },
        { 'D', 'A', "ADBC" },
        { 'B', 'B', "ABCD" },
    };
    for (const Case& c : cases) {
        LetterOwner owner("ABCD");
        // FindDict matches file names here: the dictionary at "/dicts/A" is found as "A".
        const CDict* moved = owner.FindDict(std::string(1, c.moved).c_str());
        const CDict* after = c.after ? owner.FindDict(std::string(1, c.after).c_str()) : nullptr;
        EXPECT_TRUE(owner.MoveDictAfter(moved, after)) << c.moved << " after " << c.after;
        EXPECT_EQ(owner.order(), c.order) << c.moved << " after " << c.after;
    }
    LetterOwner owner("AB");
    // Built outside the owner and never added, so it has no row to move. A null first argument is
    // refused as well, while a null second one is valid and means the top.
    const FakeDict stranger({ "/dicts/X", "X" });
    EXPECT_FALSE(owner.MoveDictAfter(&stranger, nullptr));
    EXPECT_FALSE(owner.MoveDictAfter(nullptr, owner.GetDict(0)));
    EXPECT_EQ(owner.order(), "AB");
}

TEST(DictOwner, GroupByLanguagesKeepsPairsTogetherInTheOrderTheyFirstOccur)
{
    // Declared before the owner so that it is destroyed after it.
    PrivateSettings settings;
    CDictOwner owner;
    const struct {
        const char* name;
        int16_t source;
        int16_t target;
    } dicts[] = {
        { "1", DictLanguage::Japanese, DictLanguage::English },
        { "2", DictLanguage::Russian, DictLanguage::English },
        { "3", DictLanguage::Japanese, DictLanguage::English },
        { "4", DictLanguage::Russian, DictLanguage::Japanese },
        { "5", DictLanguage::Japanese, DictLanguage::English },
    };
    for (const auto& dict : dicts)
        owner.AddDict(
            makeFakeDict(std::string("/d/") + dict.name, dict.name, dict.source, dict.target));
    // The result matches the five dictionaries, not the three language pairs. Dictionaries 3 and 5
    // move up behind 1, and 2 stays ahead of 4 because its pair occurs first.
    EXPECT_EQ(owner.GroupByLanguages(), 5);
    std::string order;
    for (int index = 0; index < owner.Count(); ++index)
        order += owner.DictName(index);
    EXPECT_EQ(order, "13524"); // ja-en ja-en ja-en ru-en ru-ja
}

TEST(DictOwner, SortByPathIgnoresCaseKeepsEqualPathsInOrderAndClampsTheRange)
{
    PrivateSettings settings;
    CDictOwner owner;
    const char* entries[][2] = {
        { "/d/kanjidic", "K" },
        { "/d/Zeta", "Z" },
        { "/d/beta", "B1" },
        { "/d/alpha", "A" },
        { "/d/BETA", "B2" },
        { "/d/beta", "B3" },
    };
    for (const auto& entry : entries)
        owner.AddDict(makeFakeDict(entry[0], entry[1]));
    // 99 reaches past the six entries and is cut to the end. B1, B2 and B3 differ at most in case,
    // so they count as equal and keep the order they were added in.
    owner.SortByPath(1, 99); // the first place is kept
    std::vector<std::string> order;
    for (int index = 0; index < owner.Count(); ++index)
        order.emplace_back(owner.DictName(index));
    EXPECT_EQ(order, (std::vector<std::string> { "K", "A", "B1", "B2", "B3", "Z" }));
    // A negative start is cut to 0, so K now takes part and lands between the beta entries and
    // Zeta, at index 4.
    owner.SortByPath(-5, 99);
    EXPECT_EQ(owner.DictName(0), std::string("A"));
    EXPECT_EQ(owner.DictName(4), std::string("K"));
}

TEST(DictOwner, LooksDictionariesUpByPositionFileAndDisplayName)
{
    LetterOwner owner("AB");
    owner.AddDict(makeFakeDict("/usr/share/edict/edict", "EDICT"));
    owner.AddDict(makeFakeDict("nofolder", "Bare"));

    EXPECT_EQ(owner.Count(), 4);
    EXPECT_EQ(owner.CountDicts(), 4);
    EXPECT_EQ(owner.MapIndex(3), 3);
    // One before the list, the first index past its four entries, and the first past the largest
    // list the owner accepts.
    for (int invalid : { -1, 4, 350 }) {
        EXPECT_FALSE(owner.IsValidIndex(invalid));
        EXPECT_EQ(owner.GetDict(invalid), nullptr);
        EXPECT_EQ(owner.DictName(invalid), nullptr);
        EXPECT_EQ(owner.DictKind(invalid), 0u);
        EXPECT_FALSE(owner.IsActive(invalid));
        owner.SetActive(invalid, false); // nothing
    }
    EXPECT_EQ(owner.DictKind(2), DictKind::Edict);

    // By file: the file name alone, in any folder.
    EXPECT_TRUE(owner.IsLoaded("/home/me/other/edict"));
    EXPECT_TRUE(owner.IsLoaded("edict"));
    EXPECT_EQ(owner.IndexOfFile("/tmp/edict"), 2);
    // File names are compared with case, unlike display names: "EDICT" is this dictionary's
    // display name, yet it does not match the file "edict".
    EXPECT_FALSE(owner.IsLoaded("/usr/share/edict/EDICT"));
    EXPECT_FALSE(owner.IsLoaded(nullptr));
    EXPECT_EQ(owner.IndexOfFile("/x/missing"), -1);

    // FindDict: a name with "/" against the whole path, another against file names.
    EXPECT_EQ(owner.FindDict("edict"), owner.GetDict(2));
    EXPECT_EQ(owner.FindDict("/usr/share/edict/edict"), owner.GetDict(2));
    // With a folder given, the whole path must agree, whereas IndexOfFile ignores the folder and
    // finds "/tmp/edict".
    EXPECT_EQ(owner.FindDict("/elsewhere/edict"), nullptr);
    EXPECT_EQ(owner.FindDict("nofolder"), nullptr); // a path without "/" is skipped
    EXPECT_EQ(owner.FindDict(""), nullptr);
    EXPECT_EQ(owner.FindDict(nullptr), nullptr);
    // A Pascal string: the first byte is the length, and no terminating zero follows.
    const unsigned char pascal[] = { 1, 'B' };
    EXPECT_EQ(owner.FindDictP(pascal), owner.GetDict(1));

    // By display name, ignoring ASCII case.
    EXPECT_EQ(owner.IndexOfName("edict"), 2);
    EXPECT_EQ(owner.IndexOfName("b"), 1);
    EXPECT_EQ(owner.IndexOfName("Nothing"), -1);
    EXPECT_EQ(owner.IndexOfName(""), 0);
    EXPECT_EQ(owner.IndexOf(owner.GetDict(3)), 3);
    EXPECT_EQ(owner.IndexOf(nullptr), -1);

    owner.SetActive(1, false);
    EXPECT_FALSE(owner.IsActive(1));
    // Gives 4 although B was already inactive, so the result is not the number of flags changed.
    EXPECT_EQ(owner.SetAllActive(false), 4);
    EXPECT_FALSE(owner.IsActive(0));
    owner.SetAllActive(true);
    EXPECT_TRUE(owner.IsActive(1));
}

TEST(DictOwner, RemoveAtHandsTheDictionaryBackAndDeleteDictDestroysIt)
{
    std::atomic<int> destroyed { 0 };
    LetterOwner owner("AB");
    owner.AddDict(std::make_unique<CountedDict>("/d/one", destroyed));
    owner.AddDict(std::make_unique<CountedDict>("/d/two", destroyed));

    // A and B hold indexes 0 and 1, so index 2 is "/d/one". The returned pointer keeps it alive
    // outside the list, and the counter stays at 0.
    std::shared_ptr<CZDict> removed = owner.RemoveAt(2);
    ASSERT_TRUE(removed);
    EXPECT_TRUE(removed->IsWithdrawn());
    EXPECT_EQ(removed->GetPath(), std::string("/d/one"));
    EXPECT_EQ(owner.Count(), 4 - 1);
    EXPECT_EQ(destroyed, 0);
    EXPECT_FALSE(owner.RemoveAt(3));
    EXPECT_FALSE(owner.RemoveFile("/else/missing"));

    // Matched by file name alone, so another folder still deletes "/d/two".
    EXPECT_TRUE(owner.DeleteDictFile("/other/two"));
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(owner.DeleteDict(2));
    EXPECT_TRUE(owner.DeleteDict(0));
    EXPECT_EQ(owner.order(), "B");
    // This was the last reference to "/d/one", so it is destroyed only now.
    removed.reset();
    EXPECT_EQ(destroyed, 2);

    // Given back, it can go in again, no longer withdrawn.
    std::shared_ptr<CZDict> again = owner.RemoveFile("B");
    ASSERT_TRUE(again);
    // Taken before the move, since a successful AddTakenDict leaves the caller's pointer empty.
    const CZDict* listed = again.get();
    EXPECT_EQ(owner.AddTakenDict(std::move(again)), 1);
    EXPECT_FALSE(again);
    EXPECT_FALSE(listed->IsWithdrawn());
}

TEST(DictOwner, AFullListRefusesTheDictionaryAndLeavesItWithTheCaller)
{
    std::atomic<int> destroyed { 0 };
    LetterOwner owner("");
    for (int n = 0; n < CDictOwner::kMaxDicts; ++n)
        owner.AddDict(makeFakeDict("/d/" + std::to_string(n), std::to_string(n)));
    ASSERT_EQ(owner.Count(), 350);

    std::unique_ptr<CZDict> extra = std::make_unique<CountedDict>("/d/extra", destroyed);
    // std::move only offers the pointer; a full list does not take it, so ownership stays here and
    // the unchanged count comes back.
    EXPECT_EQ(owner.AddDict(std::move(extra)), 350);
    ASSERT_TRUE(extra); // still the caller's
    EXPECT_FALSE(owner.IsLoaded("extra"));
    extra.reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(owner.AddDict(nullptr), 350);
}

TEST(DictOwner, OtherThreadsReadTheListWhileTheMainThreadChangesIt)
{
    LetterOwner owner("ABC");
    std::atomic<bool> done { false };
    std::atomic<long> reads { 0 };
    std::future<bool> reader = std::async(std::launch::async, [&] {
        bool consistent = true;
        while (!done) {
            // Each call sees the list at a different moment, so every result is checked on its
            // own: three entries, or four while "extra" is in.
            const int count = owner.Count();
            consistent = consistent && count >= 3 && count <= 4;
            // Absent, just added at the end, or already moved to the top.
            const int index = owner.IndexOfFile("extra");
            consistent = consistent && (index == -1 || index == 3 || index == 0);
            // A shifts from 0 to 1 when "extra" goes on top, but it must never be missing.
            consistent = consistent && owner.IndexOfName("a") >= 0;
            ++reads;
        }
        return consistent;
    });
    // Runs on past 2000 rounds if needed until the reader has made 100 passes, so a thread that
    // starts late still overlaps the changes.
    for (int round = 0; round < 2000 || reads < 100; ++round) {
        owner.AddDict(makeFakeDict("/d/extra", "extra"));
        // Each round begins with ABC again, so "extra" is at index 3 here.
        owner.MoveDict(3, 0);
        owner.DeleteDictFile("extra");
    }
    // Must come before get(), which waits for the reader's loop to end. Leaving the test earlier
    // would hang too, because the destructor of a future from std::async waits for its task.
    done = true;
    EXPECT_TRUE(reader.get());
    EXPECT_EQ(owner.order(), "ABC");
}
