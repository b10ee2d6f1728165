#include "dictset/DictOwner.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "dictset/DictSets.h"
#include "dictset/FakeDict.h"
#include "formats/stardict/StarDict.h"
#include "formats/stardict/StarDictTestSupport.h"
#include "gui/core/GuiTestSupport.h"
#include "util/process/Defaults.h"

namespace {

std::string order(const CDictOwner& owner)
{
    std::string names;
    for (int index = 0; index < owner.Count(); ++index)
        names += std::string(owner.DictName(index)) + (owner.IsActive(index) ? "+" : "-") + " ";
    return names;
}

// An owner of dictionaries with the display names, each at "/d/<name>", and its own
// preferences file (which outlives the owner: it saves its status list when it goes).
class DictOwnerStatus : public testing::Test {
protected:
    void add(std::initializer_list<std::string> names)
    {
        for (const std::string& name : names)
            owner.AddDict(makeFakeDict("/d/" + name, name));
    }

    PrivateSettings settings;
    CDictOwner owner;
};

} // namespace

TEST_F(DictOwnerStatus, ASavedStatusListIsAppliedByTheNextOwnerByteForByte)
{
    const std::string japanese = yomira::test::sjis("和英辞典"); // Shift-JIS display name
    const std::string latin1 = std::string("Fran") + '\xE7' + "ais";
    {
        CDictOwner first;
        first.AddDict(makeFakeDict("/d/edict", japanese));
        first.AddDict(makeFakeDict("/d/kanjidic", "KANJIDIC"));
        first.AddDict(makeFakeDict("/d/enamdict", "Names"));
        first.AddDict(makeFakeDict("/d/french", latin1));
        first.SetActive(1, false);
        first.MoveDict(2, 0);
    } // saves its status list on the way out

    const QVariant stored = defaultsObjectForKey(QStringLiteral("CDictOwner:dictsStatusList"));
    const std::string expected = "Names\t1\n" + japanese + "\t1\nKANJIDIC\t0\n" + latin1 + "\t1\n";
    EXPECT_EQ(stored.toByteArray().toStdString(), expected);

    owner.AddDict(makeFakeDict("/other/kanjidic", "KANJIDIC"));
    owner.AddDict(makeFakeDict("/other/new", "New"));
    owner.AddDict(makeFakeDict("/other/edict", japanese));
    owner.AddDict(makeFakeDict("/other/enamdict", "Names"));
    EXPECT_EQ(owner.LoadStatus(nullptr, true), -1); // nothing loaded yet
    EXPECT_FALSE(owner.HasNamesDict());
    EXPECT_EQ(owner.LoadItems(), 1);
    EXPECT_EQ(owner.StatusList(), expected);
    EXPECT_EQ(owner.LoadStatus(nullptr, true), 0);
    EXPECT_EQ(order(owner), "Names+ " + japanese + "+ KANJIDIC- New+ ");
    EXPECT_TRUE(owner.HasNamesDict());
}

TEST_F(DictOwnerStatus, LoadStatusAppliesFlagsByNameIgnoringCaseAndReordersOnlyWhenAsked)
{
    add({ "Alpha", "Beta", "EDICT" });

    EXPECT_EQ(owner.LoadStatus("edict\t0\nGone\t0\nalpha\t0\n", false), 0);
    EXPECT_EQ(order(owner), "Alpha- Beta+ EDICT- ");
    EXPECT_EQ(owner.LoadStatus("beta\t1\nalpha\t1\n", true), 0);
    EXPECT_EQ(order(owner), "Beta+ Alpha+ EDICT- ");
    // An empty text keeps the stored list.
    EXPECT_EQ(owner.LoadStatus("", true), 0);
    EXPECT_EQ(owner.StatusList(), "beta\t1\nalpha\t1\n");
}

TEST_F(DictOwnerStatus, SaveStatusKeepsTheLinesOfDictionariesNotLoadedAfterTheLoadedOnes)
{
    add({ "A", "B", "C" });
    owner.LoadStatus("A\t1\nX\t0\nB\t0\nY\t1\n", false);
    EXPECT_EQ(owner.SaveStatus(), 0);
    EXPECT_EQ(owner.StatusList(), "A\t1\nB\t0\nC\t1\nX\t0\nY\t1\n");

    // A name that begins another's is a different dictionary: its line stays.
    add({ "C Names" });
    owner.DeleteDictFile("C");
    owner.SaveStatus();
    EXPECT_EQ(owner.StatusList(), "A\t1\nB\t0\nC Names\t1\nC\t1\nX\t0\nY\t1\n");
}

// A StarDict dictionary once listed under its data file's name now shows its bookname: the
// choice saved under the old name carries over once, and the new name's line decides after.
TEST_F(DictOwnerStatus, AStarDictChoiceSavedUnderItsFileNameCarriesOverToItsBookname)
{
    const yomira::test::TempDir dir;
    const auto data = writeStarDict(dir.path(), "freedict-jpn-eng", { { "cat", "neko" } });
    yomira::test::writeFile(dir.file("freedict-jpn-eng.ifo"),
        "StarDict's dict ifo file\nversion=2.4.2\nbookname=Japanese-English FreeDict "
        "Dictionary\nwordcount=1\n");
    auto dict = std::make_unique<StarDict>(data.c_str());
    const std::string bookname = "Japanese-English FreeDict Dictionary";
    ASSERT_EQ(dict->GetName(), bookname);
    const std::string former = dict->FormerName();
    EXPECT_EQ(former, "freedict-jpn-eng.dict");
    owner.AddDict(std::move(dict));
    add({ "edict" });

    ASSERT_EQ(owner.LoadStatus((former + "\t0\nedict\t1\n").c_str(), false), 0);
    EXPECT_EQ(order(owner), bookname + "- edict+ ");
    owner.SaveStatus();
    EXPECT_NE(owner.StatusList().find(bookname + "\t0\n"), std::string::npos) << owner.StatusList();

    owner.SetActive(0, true);
    owner.SaveStatus();
    ASSERT_EQ(owner.LoadStatus(nullptr, false), 0);
    EXPECT_EQ(order(owner), bookname + "+ edict+ ");
}

TEST_F(DictOwnerStatus, AnEmptyLineEndsTheStatusList)
{
    add({ "A", "B" });
    owner.LoadStatus("A\t0\n\nB\t0\nX\t0\n", false);
    EXPECT_EQ(order(owner), "A- B+ ");
    owner.SaveStatus();
    EXPECT_EQ(owner.StatusList(), "A\t0\nB\t1\n");
}

TEST_F(DictOwnerStatus, SaveDictSetStoresTheStatusListAsItStands)
{
    add({ "A" });
    owner.LoadStatus("A\t0\nX\t1\n", false);
    owner.SetActive(0, true); // not in the stored text until SaveStatus
    DictSets::store(QStringLiteral("Other"), "B\t1\n");
    EXPECT_EQ(owner.SaveDictSet("plugin"), 0);
    // One map holds every set: the window's sets stay beside the new one.
    const QVariantMap sets = defaultsObjectForKey(QStringLiteral("dictSet")).toMap();
    EXPECT_EQ(sets.keys(), QStringList({ QStringLiteral("Other"), QStringLiteral("plugin") }));
    EXPECT_EQ(sets.value(QStringLiteral("plugin")).toByteArray(), QByteArray("A\t0\nX\t1\n"));
    EXPECT_EQ(owner.SaveDictSet(nullptr), -1);
}
