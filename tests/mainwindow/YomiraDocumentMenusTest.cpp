// Which menu items the main window enables on each of its pages.

#include <optional>
#include <string>

#include <QAction>

#include <gtest/gtest.h>

#include "browser/BrowserProfile.h"
#include "browser/SearchField.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "documents/MyTextView.h"
#include "documents/TextPane.h"
#include "gui/core/GuiTestSupport.h"
#include "mainwindow/YomiraDocument.h"
#include "study/UserDictModel.h"

using namespace Qt::StringLiterals;

namespace {

class YomiraDocumentMenusTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { useOffTheRecordBrowserProfile(); }
    void SetUp() override { main.makeWindowControllers(); }
    void TearDown() override { main.close(); }

    std::optional<bool> validate(int page, const char* action, int tag = 0)
    {
        main.setPage(page);
        QAction item;
        item.setObjectName(QString::fromLatin1(action));
        item.setData(tag);
        return main.validateUserInterfaceItem(&item);
    }

    PrivateSettings mSettings;
    YomiraDocument main;
};

TEST_F(YomiraDocumentMenusTest, ThePageShowingDecidesWhichItemsAreEnabled)
{
    struct Case {
        int page;
        const char* action;
        int tag;
        std::optional<bool> enabled; // none: left as the text document has it
    };
    using Y = YomiraDocument;
    const Case cases[] = {
        { Y::kKanjiPage, "toggleEditMode", 0, true },
        { Y::kDictionariesPage, "switchToWordSearch", 0, true },
        { Y::kViewerPage, "playNext", 0, true },
        // Nothing to save in an empty editor or article.
        { Y::kTextPage, "saveDocument", 0, false },
        { Y::kTextPage, "saveDocumentAs", 0, false },
        { Y::kWordPage, "saveDocumentAs", 0, false },
        { Y::kKanjiPage, "saveDocument", 0, false },
        // The user dictionary saves its own file.
        { Y::kUserDictPage, "saveDocument", 0, true },
        { Y::kWebPage, "saveDocument", 0, false },
        { Y::kWebPage, "saveDocumentAs", 0, false }, // no page loaded
        { Y::kKanjiPage, "copyCell", 1991, true },
        { Y::kWordPage, "setEncoding", 0, false },
        { Y::kWebPage, "setEncoding", 0, true },
        // The browser's menus (tags 400 to 599) belong to the web page.
        { Y::kWordPage, "", 530, false },
        { Y::kWebPage, "", 530, true },
        { Y::kKanjiPage, "", BrowserPane::kStopItemTag, false },
        { Y::kKanjiPage, "", BrowserPane::kBackItemTag, false },
        { Y::kWordPage, "", BrowserPane::kBackItemTag, false }, // no recent searches
        { Y::kWordPage, "performFindPanelAction", 0, false }, // an empty field
        { Y::kWordPage, "getInfo", 0, false }, // no StarDict row selected
        { Y::kDictionariesPage, "getInfo", 0, false },
        { Y::kTextPage, "revertDocumentToSaved", 0, false },
        { Y::kWordPage, "showSource", 0, std::nullopt },
        { Y::kWebPage, "showSource", 0, false }, // the browser's: no page
        { Y::kWordPage, "undo", 0, std::nullopt },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(validate(c.page, c.action, c.tag), c.enabled)
            << "page " << c.page << ", " << c.action << ", tag " << c.tag;
    }
}

TEST_F(YomiraDocumentMenusTest, EachPageAnswersItsOwnCommandsAndOffersItsOwnSaveTypes)
{
    // Find has something to search on every page that allows it.
    main.wordSearchPage().searchField()->setText(u"食べる"_s);
    using Enabled = std::optional<bool>;
    const Enabled left; // as the text document has it
    const QStringList text = TextPane::writableTypes();
    const QStringList utf8 { DocumentTypes::kUtf8 };
    // The user dictionary is saved as a copy when it has rows (another test may have left some).
    const bool userDictRows = UserDictModel::sharedInstance()->count() > 0;
    const QStringList web { DocumentTypes::kHtml, DocumentTypes::kWebArchive };
    struct Row {
        int page;
        Enabled save, saveAs, encoding, find, browserMenu, unclaimed;
        QStringList types;
    };
    using Y = YomiraDocument;
    const Row rows[] = {
        { Y::kKanjiPage, false, false, false, true, false, left, text },
        { Y::kWordPage, false, false, false, true, false, left, text },
        { Y::kTextPage, false, false, false, true, false, left, text },
        // Save writes the user dictionary's own file.
        { Y::kUserDictPage, true, userDictRows, false, true, false, left, utf8 },
        { Y::kWordListPage, false, false, false, true, false, left, text },
        // No page loaded: nothing to save, and the browser's own answers.
        { Y::kWebPage, false, false, true, true, true, false, web },
        { Y::kDictionariesPage, false, false, false, false, false, left, text },
        { Y::kViewerPage, false, false, false, true, false, left, text },
    };
    for (const Row& row : rows) {
        const std::string where = "page " + std::to_string(row.page);
        EXPECT_EQ(validate(row.page, "saveDocument"), row.save) << where;
        EXPECT_EQ(validate(row.page, "saveDocumentAs"), row.saveAs) << where;
        EXPECT_EQ(validate(row.page, "setEncoding"), row.encoding) << where;
        EXPECT_EQ(validate(row.page, "performFindPanelAction"), row.find) << where;
        EXPECT_EQ(validate(row.page, "", 530), row.browserMenu) << where;
        // No StarDict row is selected, and no page reverts.
        EXPECT_EQ(validate(row.page, "convertStarDict"), false) << where;
        EXPECT_EQ(validate(row.page, "revertDocumentToSaved"), false) << where;
        EXPECT_EQ(validate(row.page, "showSource"), row.unclaimed) << where;
        EXPECT_EQ(main.writableTypes(), row.types) << where;
    }
}

// What the application's menus read from the window (Save, Save As, Get Info, the StarDict
// export) is what the items of the page showing say, with and without text to save.
TEST_F(YomiraDocumentMenusTest, TheWindowsMenuStateAgreesWithThePageItems)
{
    for (const bool editorHasText : { false, true }) {
        main.textEditorPage().textView()->setPlainText(editorHasText ? u"食べる"_s : QString());
        for (int page = 0; page < YomiraDocument::kPageCount; ++page) {
            const std::string where
                = "page " + std::to_string(page) + (editorHasText ? ", editor with text" : "");
            EXPECT_EQ(main.canSave(), validate(page, "saveDocument").value_or(false)) << where;
            EXPECT_EQ(main.canSaveAs(), validate(page, "saveDocumentAs").value_or(false)) << where;
            EXPECT_EQ(main.informationFileShown().has_value(),
                validate(page, "getInfo").value_or(false))
                << where;
            EXPECT_EQ(
                main.starDictShown().has_value(), validate(page, "convertStarDict").value_or(false))
                << where;
        }
        main.setPage(YomiraDocument::kTextPage);
        EXPECT_EQ(main.canSave(), editorHasText);
        EXPECT_EQ(main.canSaveAs(), editorHasText);
    }
}

TEST_F(YomiraDocumentMenusTest, FindAndBackFollowTheWordSearchField)
{
    main.wordSearchPage().searchField()->setText(u"食べる"_s);
    EXPECT_EQ(validate(YomiraDocument::kWordPage, "performFindPanelAction"), true);
    EXPECT_EQ(validate(YomiraDocument::kViewerPage, "performFindPanelAction"), true);
    EXPECT_EQ(validate(YomiraDocument::kDictionariesPage, "performFindPanelAction"), false);

    main.wordSearchPage().searchField()->setRecentSearches({ u"食べる"_s });
    EXPECT_EQ(validate(YomiraDocument::kWordPage, "", BrowserPane::kBackItemTag), true);
}

TEST_F(YomiraDocumentMenusTest, FindIsOfferedOnPagesWithSomethingToFind)
{
    struct Case {
        int page;
        bool withText; // the field Find searches holds a word
        bool withoutText; // it is empty
    };
    using Y = YomiraDocument;
    const Case cases[] = {
        // These look the field's word up, or take the user to the field.
        { Y::kKanjiPage, true, true },
        { Y::kWordPage, true, true },
        { Y::kWordListPage, true, true },
        { Y::kWebPage, true, true }, // its own find bar
        // These find the field's text in what they show.
        { Y::kUserDictPage, true, false },
        { Y::kViewerPage, true, false },
        { Y::kTextPage, false, false },
        { Y::kDictionariesPage, false, false },
    };
    SearchField* field = main.searchFieldOutlet();
    ASSERT_NE(field, nullptr);
    for (const Case& c : cases) {
        main.setPage(c.page);
        field->setText(u"食べる"_s);
        EXPECT_EQ(main.canFind(), c.withText) << "page " << c.page << ", a word in the field";
        field->clear();
        EXPECT_EQ(main.canFind(), c.withoutText) << "page " << c.page << ", an empty field";
    }
}

TEST_F(YomiraDocumentMenusTest, PrintingFollowsTheReloadButton)
{
    EXPECT_EQ(validate(YomiraDocument::kTextPage, "printDocument"), true);
    main.browserPane().reloadButton()->hide();
    EXPECT_EQ(validate(YomiraDocument::kTextPage, "printDocument"), false);
}

} // namespace
