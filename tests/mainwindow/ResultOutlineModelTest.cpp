/*
 * Builds a ResultOutlineModel over a centre of fake dictionaries and checks the rows it shows, the
 * translation between indexes and row/word pairs, and what a drop does to the set. A test adds
 * dictionaries, may hand the model a result list for one of them, then reads the rows back. The
 * model and the tests share one centre, so the effect of a drop is read from the set itself and
 * not from the outline.
 */
#include "mainwindow/ResultOutlineModel.h"

#include <memory>
#include <string>
#include <vector>

#include <QMimeData>

#include <gtest/gtest.h>

#include "DictCenterSupport.h"
#include "FakeDict.h"
#include "support/QStringPrinters.h"

using namespace Qt::StringLiterals;

namespace {

// Fake dictionaries named a, b, c ... in the centre; results are written into their lists.
class OutlineTest : public CenterTest {
protected:
    CZDict* add(const std::string& name, bool active = true)
    {
        // The path only has to be distinct, as the fake is found by its name.
        FakeDict::Description description { "/nowhere/" + name, name };
        description.active = active;
        // The set takes ownership, and the pointer returned below is borrowed from it. AddDict's
        // result serves as the count after the addition, so count - 1 is the index of the new
        // dictionary.
        const int count = center().owner().AddDict(std::make_unique<FakeDict>(description));
        return center().getDict(count - 1);
    }

    // The outline shows results where the dictionary has a root record of the count and one
    // record per headword, as a headword search gives them.
    void giveResults(CZDict* dict, int16_t count, const std::vector<QString>& headwords = {})
    {
        SearchResult found = SearchResult::emptyList();
        CResults* results = found.rows.get();
        // The root has to be the first row added. Records are numbered from 1, so it is record 1
        // and the first headword is record 2. Its count is free of the number of headwords: a test
        // may give 7 and no headword at all.
        Result root {};
        root.items = count;
        root.root = true;
        results->AddRow(root);
        for (const QString& headword : headwords) {
            Result row {};
            row.items = 0;
            row.setUHeadword(headword);
            results->AddRow(row);
        }
        RequestResults shown;
        // The list moves into the request, so nothing here may touch it afterwards, including the
        // raw results pointer.
        shown.dicts.push_back({ dict, std::move(found) });
        model.showResults(std::move(shown));
    }

    std::vector<QString> topLevelTexts() const
    {
        // Top-level rows only: disabled dictionaries sit under the separator and do not appear
        // here.
        std::vector<QString> texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts.push_back(model.index(row, 0).data().toString());
        return texts;
    }

    std::vector<std::string> setOrder()
    {
        // Read from the centre, so disabled dictionaries are listed too, each at its place in the
        // set.
        std::vector<std::string> names;
        for (int index = 0; index < center().countDicts(); ++index)
            names.emplace_back(center().getDict(index)->GetName());
        return names;
    }

    // Made before a test adds its dictionaries, so the model has to follow a set that changes
    // under it.
    ResultOutlineModel model { center() };
};

TEST_F(OutlineTest, DictionariesWithResultsComeFirstWithTheirCounts)
{
    add("a");
    add("b");
    CZDict* third = add("c");
    giveResults(third, 7);

    // Only c has results and moves ahead of a and b, which keep their order between themselves.
    EXPECT_EQ(topLevelTexts(), (std::vector<QString> { u"c \u261E 7"_s, u"a"_s, u"b"_s }));
    EXPECT_EQ(model.dict(model.index(0, 0)), third);
    EXPECT_EQ(model.index(0, 0).data(ResultOutlineModel::CountRole).toInt(), 7);
    EXPECT_FALSE(model.index(1, 0).data(ResultOutlineModel::CountRole).isValid());
    EXPECT_FALSE(model.separatorIndex().isValid()) << "no disabled dictionary, no separator";
    // The outline's row 0 leads back to set index 2, since sorting the rows leaves the set as it
    // was.
    EXPECT_EQ(model.actualDictIndex(model.objectAt(model.index(0, 0))), 2);
}

TEST_F(OutlineTest, DisabledDictionariesAreChildrenOfTheSeparator)
{
    add("a");
    add("off1", false);
    add("b");
    add("off2", false);

    // Two active dictionaries and the separator make three rows; the disabled ones are counted
    // under the separator.
    ASSERT_EQ(model.rowCount(), 3);
    const QModelIndex separator = model.separatorIndex();
    ASSERT_EQ(separator, model.index(2, 0));
    EXPECT_EQ(separator.data().toString(), ResultOutlineModel::separatorLine());
    EXPECT_EQ(ResultOutlineModel::separatorLine().size(), 50);
    EXPECT_FALSE(model.flags(separator) & Qt::ItemIsSelectable);
    EXPECT_FALSE(model.flags(separator) & Qt::ItemIsDragEnabled);

    ASSERT_EQ(model.rowCount(separator), 2);
    EXPECT_EQ(model.index(0, 0, separator).data().toString(), u"  off1"_s);
    EXPECT_EQ(model.index(1, 0, separator).data().toString(), u"  off2"_s);
    EXPECT_EQ(model.parent(model.index(1, 0, separator)), separator);
    // The first number is a row of the flat table: a 0, b 1, separator 2, off1 3, off2 4. The -1
    // says that no word is meant.
    EXPECT_EQ(model.objectAt(model.index(1, 0, separator)), (DictObject { 4, -1 }));
    EXPECT_EQ(model.index(1, 0, separator).data(ResultOutlineModel::RowKindRole).toInt(),
        static_cast<int>(ResultOutlineModel::RowKind::Disabled));
}

TEST_F(OutlineTest, HeadwordsAreChildrenOfTheirDictionary)
{
    CZDict* words = add("words");
    add("empty");
    giveResults(words, 4, { u"食べる"_s, u"食べ物"_s, u"食べ放題"_s, u"食べ歩き"_s });

    const QModelIndex dictRow = model.index(0, 0);
    ASSERT_EQ(model.rowCount(dictRow), 4) << "five records: the root and four headwords";
    EXPECT_FALSE(model.hasChildren(model.index(1, 0))) << "an empty result list";
    const QModelIndex second = model.index(1, 0, dictRow);
    EXPECT_EQ(second.data().toString(), u"  食べ物"_s) << "no count on a headword row";
    // The word index is the record number: root 1, first headword 2, second headword 3.
    EXPECT_EQ(model.objectAt(second), (DictObject { 0, 3 }));
    EXPECT_EQ(model.parent(second), dictRow);
    EXPECT_EQ(model.indexOf(model.objectAt(second)), second);
    EXPECT_EQ(model.dict(second), words);
    EXPECT_EQ(QString::fromUtf16(model.recordFor(model.objectAt(second))->uHeadword), u"食べ物"_s);
    EXPECT_EQ(model.recordFor({ 0, -1 })->items, 4) << "the dictionary row renders record 1";
    // The list has five records, so 9 falls back to the root, whose count is 4.
    EXPECT_EQ(model.recordFor({ 0, 9 })->items, 4) << "a word index past the list: record 1";
    EXPECT_FALSE(model.recordFor({ 1, -1 })) << "no results";
}

TEST_F(OutlineTest, ANameThatIsNotUtf8ShowsNothing)
{
    // The byte E9 opens a three-byte UTF-8 sequence, but the name ends there, so it cannot be
    // decoded.
    add("caf\xE9");
    EXPECT_EQ(model.index(0, 0).data().toString(), QString());
}

TEST_F(OutlineTest, DropsReorderAndSwitchDictionaries)
{
    // Rows count the separator, set positions do not: row 4 is off1, at set index 3. Dragging row
    // 0 there takes a out and puts it behind off1, giving b c off1 a off2, with a disabled.
    struct Case {
        const char* what;
        int draggedRow; // top-level table row
        std::optional<int> targetRow;
        std::vector<std::string> order;
        std::vector<bool> active; // in the new set order
    };
    // Set a b c off1 off2: rows 0-2 the active ones, 3 the separator, 4 and 5 the disabled.
    const std::vector<Case> cases {
        { "onto a disabled one: disabled, after it", 0, 4, { "b", "c", "off1", "a", "off2" },
            { true, true, false, false, false } },
        { "onto the last of the set: last", 0, 5, { "b", "c", "off1", "off2", "a" },
            { true, true, false, false, false } },
        { "a disabled one onto an active one: active, after it", 5, 0,
            { "a", "off2", "b", "c", "off1" }, { true, true, true, true, false } },
        { "onto the separator: disabled, in place", 1, 3, { "a", "b", "c", "off1", "off2" },
            { true, false, true, false, false } },
        { "onto no row: active, after the first", 4, std::nullopt,
            { "a", "off1", "b", "c", "off2" }, { true, true, true, true, false } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // One model serves all the cases, so the set is emptied and refilled to give each the same
        // start.
        while (center().countDicts() > 0)
            center().deleteDictAtIndex(0);
        for (const char* name : { "a", "b", "c" })
            add(name);
        add("off1", false);
        add("off2", false);

        bool rearranged = false;
        // Connected only after the set is filled, so that additions cannot raise the flag. The
        // lambda refers to a variable of this pass and has to be disconnected before the pass
        // ends.
        const QMetaObject::Connection connection = QObject::connect(
            &model, &ResultOutlineModel::dictionariesRearranged, [&] { rearranged = true; });
        EXPECT_TRUE(model.dropRow({ test.draggedRow, -1 }, test.targetRow));
        QObject::disconnect(connection);
        EXPECT_TRUE(rearranged);
        EXPECT_EQ(setOrder(), test.order);
        std::vector<bool> active;
        for (int index = 0; index < center().countDicts(); ++index)
            active.push_back(center().getDict(index)->IsActive());
        EXPECT_EQ(active, test.active);
    }
}

TEST_F(OutlineTest, OnlyRowsDraggedFromThisOutlineAreDropped)
{
    add("a");
    add("b");
    add("off", false);
    // A second model over the same centre: its rows look the same, and only the model they come
    // from differs.
    ResultOutlineModel other(center());

    EXPECT_EQ(model.mimeData({ model.separatorIndex() }), nullptr) << "the separator stays";
    // Carries the right type with no content, to show that the type alone does not admit a drop.
    QMimeData typed;
    typed.setData(QString::fromLatin1(ResultOutlineModel::kRowMimeType), {});
    EXPECT_FALSE(model.canDropMimeData(&typed, Qt::MoveAction, -1, 0, {})) << "no drag started";

    const std::unique_ptr<QMimeData> own(model.mimeData({ model.index(0, 0) }));
    ASSERT_TRUE(own);
    const std::unique_ptr<QMimeData> foreign(other.mimeData({ other.index(1, 0) }));
    ASSERT_TRUE(foreign);
    EXPECT_FALSE(model.dropMimeData(foreign.get(), Qt::MoveAction, -1, 0, model.index(0, 0)))
        << "a row of another window";
    // Asked again now that this outline has a drag under way, which must not let other data
    // through.
    EXPECT_FALSE(model.canDropMimeData(&typed, Qt::MoveAction, -1, 0, {})) << "another program";
    EXPECT_EQ(setOrder(), (std::vector<std::string> { "a", "b", "off" }));

    // The target is off, the first child of the separator. So a moves behind it, to set index 2,
    // and becomes disabled.
    EXPECT_TRUE(model.dropMimeData(
        own.get(), Qt::MoveAction, -1, 0, model.index(0, 0, model.separatorIndex())));
    EXPECT_EQ(setOrder(), (std::vector<std::string> { "b", "off", "a" }));
    EXPECT_FALSE(center().getDict(2)->IsActive());
}

} // namespace
