// The dictionaries table's context menu: which items a row's dictionary gets, and what the
// pair, toggle and statistics commands do.

#include <memory>
#include <string>
#include <vector>

#include <QMenu>
#include <QTableView>

#include <gtest/gtest.h>

#include "DictCenterSupport.h"
#include "FakeDict.h"
#include "HeldIndexDict.h"
#include "dictset/DictOwner.h"
#include "engine/index/EdictStatistics.h"
#include "mainwindow/dictionaries/DictListData.h"
#include "mainwindow/dictionaries/DictTableMenu.h"
#include "support/QStringPrinters.h"

using namespace Qt::StringLiterals;

namespace {

// Exercises the context menu over fake dictionaries held by the center. A test adds dictionaries,
// then either builds a row's menu and compares item names and titles, or calls a menu command
// directly and reads back the active flags and announcements. The model, table and commands are
// shared by the fixture's menu and the tests, so selections made on the table are what the toggle
// command acts on. The last test needs no fixture, as it only formats a statistics record.
class DictTableMenuTest : public CenterTest {
protected:
    // The owner takes the dictionary over, so the returned pointer is borrowed: it holds only
    // until the center deletes that dictionary.
    CZDict* add(const FakeDict::Description& description)
    {
        auto dict = std::make_unique<FakeDict>(description);
        CZDict* added = dict.get();
        center().owner().AddDict(std::move(dict));
        return added;
    }
    // In the expected titles language 1 reads as jp and 0 as us, so (1, 0) is jp to us.
    CZDict* addPair(const std::string& name, int16_t source, int16_t target, bool active)
    {
        return add({ gDictsFolder + name, name, source, target, DictKind::Edict, active });
    }
    // The menu of a row, as a list of its item names (separators left out) and titles.
    struct Shown {
        QStringList names;
        QStringList titles;
        // Null when the row has no dictionary; both lists are then empty, so check this before
        // reading a first item.
        std::unique_ptr<QMenu> menu;
    };
    Shown menuOf(int row)
    {
        // Sorting comes first so that the row number counts in the sorted list. A menu built
        // without this helper, as in the update test, uses the order left by the last call.
        rows.doSort();
        Shown shown;
        shown.menu = menu.menuForRow(row, std::make_unique<QMenu>());
        if (!shown.menu)
            return shown;
        for (const QAction* item : shown.menu->actions()) {
            if (!item->isSeparator()) {
                shown.names << item->objectName();
                shown.titles << item->text();
            }
        }
        return shown;
    }

    DictListData rows { center() };
    QTableView table;
    DictTableCommands commands;
    // Declared last because members are constructed in order: the rows, table and commands it is
    // given exist before it and are destroyed after it.
    DictTableMenu menu { rows, table, commands };

    // The table has no selection model until a model is set, and the toggle test selects rows
    // through it.
    void SetUp() override { table.setModel(&rows); }
};

TEST_F(DictTableMenuTest, PairItemsNeedMoreThanTwoDictionariesOfThePair)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int16_t, int16_t>> pairs;
        int activeCount; // the first ones are active
        QStringList pairTitles;
    };
    // The row's own pair gets Enable when none is active and Disable when all are; a mixed state
    // gets both, as with one active of three in "one language". In the reversed case the own
    // direction has one dictionary and gets no item, while both directions together have four and
    // the reverse has three, one of them active.
    const std::vector<Case> cases {
        { "two of the pair", { { 1, 0 }, { 1, 0 } }, 0, {} },
        { "three, none active", { { 1, 0 }, { 1, 0 }, { 1, 0 } }, 0,
            { u"Enable All jp-us"_s, u"Enable All jp-us-jp"_s, u"Disable All jp-us-jp"_s } },
        { "three, all active", { { 1, 0 }, { 1, 0 }, { 1, 0 } }, 3,
            { u"Disable jp->us"_s, u"Enable All jp-us-jp"_s, u"Disable All jp-us-jp"_s } },
        { "three of the reversed pair", { { 1, 0 }, { 0, 1 }, { 0, 1 }, { 0, 1 } }, 2,
            { u"Enable All jp-us-jp"_s, u"Disable All jp-us-jp"_s, u"Enable All us-jp"_s,
                u"Disbale All us-jp"_s } },
        { "one language", { { 0, 0 }, { 0, 0 }, { 0, 0 } }, 1,
            { u"Enable us"_s, u"Disable us"_s } },
        { "a language without a flag", { { -1, 0 }, { -1, 0 }, { -1, 0 } }, 0, {} },
    };
    for (const Case& c : cases) {
        // Dictionaries left from the previous case would count towards the pair, so each case
        // starts from an empty center.
        while (center().countDicts() > 0)
            center().deleteDictAtIndex(0);
        int made = 0;
        for (const auto& [source, target] : c.pairs) {
            addPair("d" + std::to_string(made), source, target, made < c.activeCount);
            ++made;
        }
        const Shown shown = menuOf(0);
        QStringList pairTitles;
        for (qsizetype i = 0; i < shown.names.size(); ++i) {
            if (shown.names[i].contains(u"LangPair"_s))
                pairTitles << shown.titles[i];
        }
        // Compares the lists whole, so the order of the items matters as well as their titles.
        EXPECT_EQ(pairTitles, c.pairTitles) << c.what;
    }
}

TEST_F(DictTableMenuTest, DeleteOpenAndReIndexFollowTheDictionary)
{
    const std::string inside = gDictsFolder;
    struct Case {
        FakeDict::Description dict;
        bool deletes;
        bool opens;
        bool reIndexes;
    };
    using D = FakeDict::Description;
    // The trailing false leaves "later" without an index: it can only be indexed, not opened or
    // deleted. The other rows differ by kind: only Edict and Kanjidic offer re-indexing, and
    // Kanjidic and Epwing cannot be deleted.
    const std::vector<Case> cases {
        { D { inside + "words", "words" }, true, true, true },
        { D { inside + "later", "later", 1, 0, DictKind::Edict, true, false }, false, false, true },
        { D { inside + "kanjidic2", "kanjidic2", 1, 0, DictKind::Kanjidic }, false, true, true },
        { D { inside + "stardict/x.dict", "x", 7, 0, DictKind::StarDict }, true, true, false },
        { D { inside + "book", "book", 1, 1, DictKind::Epwing }, false, true, false },
    };
    for (const Case& c : cases) {
        while (center().countDicts() > 0)
            center().deleteDictAtIndex(0);
        add(c.dict);
        const Shown shown = menuOf(0);
        EXPECT_EQ(shown.names.contains(u"deleteDictAction"_s), c.deletes) << c.dict.path;
        EXPECT_EQ(shown.names.contains(u"openInYomira"_s), c.opens) << c.dict.path;
        EXPECT_EQ(shown.names.contains(u"openInEditor"_s), c.opens) << c.dict.path;
        EXPECT_EQ(shown.names.contains(u"reIndex"_s), c.reIndexes) << c.dict.path;
        EXPECT_EQ(shown.names.front(), u"showInFinder"_s);
        if (c.deletes) {
            EXPECT_TRUE(shown.titles.contains(u"Delete <%1>"_s.arg(QString::fromStdString(c.dict.name))));
        }
    }
    EXPECT_EQ(menuOf(5).menu, nullptr); // no dictionary at the row
}

TEST_F(DictTableMenuTest, NoReIndexWhileTheIndexerIsBusy)
{
    addPair("words", 1, 0, true);
    // The flag is static and outlives a test, so it is shut explicitly before the run starts;
    // otherwise the build could end before the menu is looked at.
    HeldIndexDict::open = false;
    center().owner().AddDict(std::make_unique<HeldIndexDict>(
        FakeDict::Description { gDictsFolder + "slow", "slow", 1, 0, DictKind::Edict, true, false }));
    center().indexer().run();
    ASSERT_FALSE(center().canIndex());
    // An Edict dictionary gets this item with or without an index, as the previous test shows, so
    // its absence here comes from the busy indexer.
    EXPECT_FALSE(menuOf(0).names.contains(u"reIndex"_s));
    // Must come before the wait: the build loops until this is true.
    HeldIndexDict::open = true;
    ASSERT_TRUE(waitForRun());
    EXPECT_TRUE(menuOf(0).names.contains(u"reIndex"_s));
}

TEST_F(DictTableMenuTest, ToggleAndPairCommandsSetTheFlagsAndAnnounceIt)
{
    CZDict* a = addPair("a", 1, 0, true);
    CZDict* b = addPair("b", 1, 0, false);
    CZDict* c = addPair("c", 7, 0, true);
    CZDict* english = addPair("ee", 0, 0, false);

    // The clicked row decides the new state of every selected row.
    EXPECT_EQ(menuOf(0).titles.filter(u"all selected"_s), QStringList { u"Disable all selected"_s });
    table.selectRow(0);
    table.selectionModel()->select(rows.index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Drops what was announced so far, so that the next check sees the toggle's announcement
    // alone.
    posters.clear();
    menu.toggleSelected(QString::fromUtf8(a->GetPath()));
    EXPECT_FALSE(a->IsActive());
    EXPECT_FALSE(b->IsActive());
    EXPECT_FALSE(c->IsActive());
    EXPECT_EQ(posters, std::vector<QObject*> { nullptr });
    // An unknown path changes nothing and announces nothing, so the count stays at one.
    menu.toggleSelected(u"/gone"_s); // a dictionary gone since the menu opened
    EXPECT_EQ(posters.size(), 1u);

    // The pair is packed as source * 65536 + target, here 65536 for jp to us. With the last
    // argument false, the us to us dictionary is left alone.
    menu.setLangPairActive(1 * 65536 + 0, true, false);
    EXPECT_TRUE(a->IsActive());
    EXPECT_TRUE(b->IsActive());
    EXPECT_FALSE(english->IsActive());
    // Both: also the explanatory dictionaries of the second language.
    menu.setLangPairActive(1 * 65536 + 0, false, true);
    EXPECT_FALSE(a->IsActive());
    menu.setLangPairActive(1 * 65536 + 0, true, true);
    EXPECT_TRUE(english->IsActive());
    // It shares the target but has source 7, so it stays as the toggle left it.
    EXPECT_FALSE(c->IsActive());
}

TEST_F(DictTableMenuTest, UpdateItemOnlyForEdictFamilyNamesOnceTheHookIsThere)
{
    addPair("edict2", 1, 0, true);
    addPair("words", 1, 0, true);
    // With the default commands even an edict name gets no update item; the override below turns
    // it on.
    EXPECT_FALSE(menuOf(0).names.contains(u"updateEdict"_s));
    struct Updating final : DictTableCommands {
        bool updatesEdict() const override { return true; }
        void updateEdict(const QString& name) override { updated << name; }
        QStringList updated;
    } withHook;
    QStringList& updated = withHook.updated;
    DictTableMenu hooked(rows, table, withHook);
    auto edict = hooked.menuForRow(0, std::make_unique<QMenu>());
    auto words = hooked.menuForRow(1, std::make_unique<QMenu>());
    QAction* update = edict->findChild<QAction*>(u"updateEdict"_s);
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->text(), u"Update edict2"_s);
    update->trigger();
    EXPECT_EQ(updated, QStringList { u"edict2"_s });
    EXPECT_EQ(words->findChild<QAction*>(u"updateEdict"_s), nullptr);
}

TEST(DictStatisticsText, JoinsTheThreePartsAsTheAlertShowsThem)
{
    EdictStatistics s;
    // 3 * 1048576 + 524288 = 3670016 bytes, which is 3.5 when divided by 1048576.
    s.fileLength = 3 * 1024 * 1024 + 512 * 1024;
    s.entries = 1000;
    s.kanjiLines = 600;
    s.hiraganaLines = 200;
    s.katakanaLines = 150;
    s.otherLines = 50;
    s.kanji1 = 1;
    s.kanji2 = 2;
    s.kanji3 = 3;
    s.kanji4 = 4;
    s.kanjiMore = 5;
    s.level1 = 11;
    s.level2 = 12;
    s.level3 = 13;
    s.level4 = 14;
    s.level5 = 7;
    s.levelN = 16;
    // No two counts are equal, so swapped fields would show. Spacing is compared exactly,
    // including the three spaces before the 7 and the trailing one.
    EXPECT_EQ(dictStatisticsText(s),
        u"File length:  3.5M\rEntries:  1000\rKanji lines:  600\rHiragana lines:  200\r"
        "Katakana lines:  150\rOther lines:  50  \r"
        "1-Kanji: 1   2-Kanji: 2  3-Kanji: 3\r4-Kanji: 4   4+Kanji: 5\r"
        "JLPT-1: 11  JLPT-2: 12  JLPT-3: 13\rJLPT-4: 14  JLPT-5:   7  JLPT-N: 16 "_s);
}

} // namespace
