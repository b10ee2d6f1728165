/*
 * Checks that named dictionary sets round-trip through a single preference map, and that a set's
 * text yields a list of dictionaries while the owner's flags stay put. A set's text has one line
 * per dictionary: name, tab, then 1 for active or 0 for inactive.
 */
#include "dictset/DictSets.h"

#include <gtest/gtest.h>

#include <string>

#include "dictset/DictOwner.h"
#include "dictset/FakeDict.h"
#include "gui/core/GuiTestSupport.h"
#include "util/process/Defaults.h"

namespace {

// Every name gets a trailing space, the last included, so expected strings must end in one; order
// counts too.
std::string namesOf(const std::vector<const CZDict*>& dicts)
{
    std::string names;
    for (const CZDict* dict : dicts)
        names += std::string(dict->GetName()) + " ";
    return names;
}

} // namespace

TEST(DictSets, OneMapHoldsTheSetsInKeyOrderAndSkipsValuesThatAreNoBytes)
{
    PrivateSettings settings;
    EXPECT_FALSE(DictSets::exists());
    EXPECT_EQ(DictSets::dataAtIndex(0), std::nullopt);

    DictSets::store(QStringLiteral("b"), "edict\t1\n");
    DictSets::store(QStringLiteral("a"), "kanjidic\t0\n");
    DictSets::store(QStringLiteral("b"), "edict\t0\n"); // replaces
    QVariantMap sets = DictSets::all();
    sets.insert(QStringLiteral("c text"), QStringLiteral("edict\t1\n"));
    sets.insert(QStringLiteral("d empty"), QByteArray());
    DictSets::storeAll(sets);

    EXPECT_TRUE(DictSets::exists());
    EXPECT_EQ(DictSets::names(), QStringList({ QStringLiteral("a"), QStringLiteral("b") }));
    EXPECT_EQ(DictSets::data(QStringLiteral("b")), QByteArray("edict\t0\n"));
    EXPECT_EQ(DictSets::data(QStringLiteral("c text")), std::nullopt);
    EXPECT_EQ(DictSets::data(QStringLiteral("missing")), std::nullopt);
    EXPECT_EQ(DictSets::dataAtIndex(0), QByteArray("kanjidic\t0\n"));
    // In key order a, b, "c text" and "d empty" take indexes 0 to 3, so 2 lands on the text value
    // and 4 is one past the end.
    EXPECT_EQ(DictSets::dataAtIndex(2), std::nullopt) << "a value that is no bytes";
    EXPECT_EQ(DictSets::dataAtIndex(4), std::nullopt);
    EXPECT_EQ(DictSets::dataAtIndex(-1), std::nullopt);

    DictSets::remove(QStringLiteral("a"));
    DictSets::remove(QStringLiteral("never stored"));
    EXPECT_EQ(DictSets::names(), QStringList({ QStringLiteral("b") }));

    // A preference of another type is no map of sets.
    defaultsSetObjectForKey(QStringLiteral("text"), QStringLiteral("dictSet"));
    EXPECT_FALSE(DictSets::exists());
    EXPECT_TRUE(DictSets::names().isEmpty());
}

TEST(DictSets, TheDictionariesOfASetAreFoundWithoutChangingAFlag)
{
    PrivateSettings settings;
    CDictOwner owner;
    for (const char* name : { "A", "B", "C", "D" })
        owner.AddDict(makeFakeDict(std::string("/d/") + name, name));
    owner.SetActive(1, false); // A+ B- C+ D+

    // Row one starts from A+ B- C+ D+, turns A off and B on, and leaves C and D, giving "B C D ".
    const struct {
        const char* list;
        const char* active;
    } cases[] = {
        { "A\t0\nB\t1\n", "B C D " }, // the others keep their flags
        { "b\t1\nd\t0\n", "A B C " }, // names ignore ASCII case, as loading does
        { "X\t1\nC\t0\n", "A D " }, // unknown names are skipped
        { "A\t0\n\nC\t0\n", "C D " }, // an empty line ends the list
        { "", "A C D " },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(namesOf(DictSets::dictsOfSet(owner, c.list)), c.active) << c.list;
        // The first row asks for the opposite of both flags, so a write to the owner would show
        // here. All rows share that owner, and a changed flag would also upset later results.
        EXPECT_FALSE(owner.IsActive(1)) << c.list;
        EXPECT_TRUE(owner.IsActive(0)) << c.list;
    }
}
