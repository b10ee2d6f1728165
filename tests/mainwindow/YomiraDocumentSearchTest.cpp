// The search road through the main window: typed and dropped text reach the dictionary set,
// and the word page shows what was found.

#include <memory>

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "FakeDict.h"
#include "browser/BrowserProfile.h"
#include "browser/SearchField.h"
#include "dictset/DictCenter.h"
#include "documents/MyTextView.h"
#include "handwriting/HandwritingDatabase.h"
#include "mainwindow/YomiraDocument.h"
#include "support/EngineTestSupport.h"
#include "support/QStringPrinters.h"
#include "util/gui/GuiTestSupport.h"

using namespace Qt::StringLiterals;

namespace {

// A main window over the shared dictionary set, which holds one fake dictionary that finds
// every word.
class YomiraDocumentSearchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { useOffTheRecordBrowserProfile(); }
    void SetUp() override
    {
        auto dict = std::make_unique<RankedDict>(
            FakeDict::Description { "/nowhere/words", "words" }, 3, "to eat");
        found = dict.get();
        center().owner().AddDict(std::move(dict));
        main = std::make_unique<YomiraDocument>();
        main->makeWindowControllers();
    }
    void TearDown() override
    {
        main->close();
        main.reset();
        center().deleteDict(found);
    }
    static DictCenter& center() { return DictCenter::sharedInstance(); }

    PrivateSettings mSettings;
    RankedDict* found = nullptr;
    std::unique_ptr<YomiraDocument> main;
};

TEST_F(YomiraDocumentSearchTest, AWordTypedInTheSearchFieldIsLookedUp)
{
    main->setPage(YomiraDocument::kDictionariesPage);
    SearchField* field = main->searchField();
    QInputMethodEvent typed;
    typed.setCommitString(u"食べる"_s);
    QCoreApplication::sendEvent(field, &typed);
    QTest::keyClick(field, Qt::Key_Return);

    EXPECT_EQ(main->page(), YomiraDocument::kWordPage);
    EXPECT_TRUE(main->infoField()->text().startsWith(u"1 word, "_s))
        << main->infoField()->text().toStdString();
    EXPECT_EQ(main->selectedDict(), found);
    EXPECT_TRUE(main->wordTextView()->toPlainText().contains(u"to eat"_s));
    EXPECT_EQ(field->recentSearches(), QStringList { u"食べる"_s });
    EXPECT_EQ(main->indexOfLastResultiveDict(), center().indexOfDict(found));
}

TEST_F(YomiraDocumentSearchTest, DroppedTextIsSearchedUnlessItIsTooLong)
{
    main->setPage(YomiraDocument::kDictionariesPage);
    const int before = found->searches;
    main->handleDroppedText({ { u"NSStringPboardType"_s, QString(300, u'a') } });
    EXPECT_EQ(main->page(), YomiraDocument::kDictionariesPage);
    EXPECT_EQ(found->searches, before);

    main->handleDroppedText({ { u"NSStringPboardType"_s, u"taberu"_s } });
    EXPECT_EQ(main->page(), YomiraDocument::kWordPage);
    EXPECT_GT(found->searches, before);
    EXPECT_EQ(main->searchField()->text(), u"taberu"_s);
}

} // namespace

namespace {

// A box (upright, top and right side, bottom) as the full handwriting database holds it.
KanjiData boxRecord()
{
    KanjiData record;
    record.Clear();
    for (const auto& [x, y] :
        std::vector<std::pair<int, int>> { { 200, 200 }, { 200, 800 }, { -1, -1 }, { 200, 200 },
            { 800, 200 }, { 800, 800 }, { -1, -1 }, { 200, 800 }, { 800, 800 } })
        record.AppendPoint(x, y);
    record.ComputeFeatures();
    return record;
}

TEST_F(YomiraDocumentSearchTest, ShapeQueriesInTheKanjiSearchOnlyWithTheDeveloperTools)
{
    const TemporaryDataFolder data;
    gFullKanjiDB.records[5] = boxRecord();
    const struct {
        std::optional<std::string> developer;
        const char* text;
        std::vector<int32_t> listed; // empty: an ordinary search, which shows the kanji page
    } cases[] = {
        { std::nullopt, ".ro", {} },
        { std::nullopt, ".te", {} },
        { "1", ".ro", { 5 } },
        { "1", "ro", {} },
        { "1", ".xyz", {} },
    };
    for (const auto& c : cases) {
        const yomira::test::ScopedEnvironmentVariable developer("YOMIRA_DEVELOPER", c.developer);
        main->initKanjiListNoSorting({});
        main->setPage(YomiraDocument::kDictionariesPage);
        main->doKanjiSearch(QString::fromUtf8(c.text));
        EXPECT_EQ(main->kanjiList(), c.listed) << c.text;
        EXPECT_EQ(main->page(),
            c.listed.empty() ? YomiraDocument::kKanjiPage : YomiraDocument::kDictionariesPage)
            << c.text;
    }
    // Nothing was written: not the export, not even the developer folder.
    EXPECT_EQ(yomira::test::folderEntryNames(data.path()), std::vector<std::string> {});
    gFullKanjiDB.records[5] = KanjiData();
}

} // namespace
