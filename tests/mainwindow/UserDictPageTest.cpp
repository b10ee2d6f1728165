/*
 * Opens real main windows over a user dictionary in a temporary folder and checks the page that
 * shows it: editing, lines sent from text views, saving and printing. The windows show one shared
 * dictionary. A change reaches their tables through the installed bridge, which passes it on to
 * each window, so the fixture sets up the data, the folder, the bridge and the document types
 * before a test opens anything.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>

#include "StudyListOutOfSet.h"
#include "dictset/FakeUiBridge.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "mainwindow/TablePrinting.h"
#include "mainwindow/YomiraDocument.h"
#include "study/UserDictModel.h"
#include "study/gui/UserDictView.h"
#include "support/EngineTestSupport.h"
#include "support/FreshStudyData.h"
#include "support/MainWindowTypesInstalled.h"
#include "util/files/DataFolder.h"

namespace {

// Hands the user dictionary's changes to every main window, as the program does.
class MainWindowBridge : public FakeUiBridge {
public:
    // The base still handles the call first. A user dictionary change then makes each open main
    // window reload, with the sender passed along; without this, a second window's table would not
    // hear of the first one's edit.
    void toMainWindows(const WindowCall& call) const override
    {
        FakeUiBridge::toMainWindows(call);
        if (call.message == WindowMessage::UserDictChanged)
            DocumentController::shared().forEachYomira(
                [&call](MainWindowDocument& window) { window.reloadUserDict(call.sender); });
    }
};

// Null for a null document, for one that is not a main window, and for a page without the table,
// so callers assert on the result before using it.
UserDictView* userDictTable(Document* document)
{
    auto* main = dynamic_cast<YomiraDocument*>(document);
    QWidget* page = main ? main->pageWidget(YomiraDocument::kUserDictPage) : nullptr;
    return page ? page->findChild<UserDictView*>() : nullptr;
}

// Main windows over a user dictionary in a temporary folder: nothing here reaches the user's own.
class UserDictPage : public ::testing::Test {
protected:
    // Members are built from here down and destroyed in reverse, so the study data is in place
    // before the other members and goes last.
    const yomira::test::FreshStudyData study { takeStudyListOutOfTheProcessSet };
    const yomira::test::TempDir folder;
    // Has to follow folder, whose path it reads.
    const yomira::test::ScopedGlobal<std::string> userDictFolder { gUserDictFolder,
        folder.path().string() + "/" };
    YomiraDocument* openMainWindow()
    {
        return dynamic_cast<YomiraDocument*>(
            controller.openUntitledDocumentOfTypeAndDisplay(DocumentTypes::kYomira, true));
    }

    const UiBridge::Installed bridge { std::make_shared<MainWindowBridge>() };
    DocumentController& controller = DocumentController::shared();
    const MainWindowTypesInstalled types;
};

} // namespace

TEST_F(UserDictPage, EveryMainWindowShowsTheRowsAndReloadsOnAnotherWindowsChange)
{
    UserDictView* first = userDictTable(
        controller.openUntitledDocumentOfTypeAndDisplay(DocumentTypes::kYomira, true));
    UserDictView* second = userDictTable(
        controller.openUntitledDocumentOfTypeAndDisplay(DocumentTypes::kYomira, true));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // One dictionary object behind both tables, so its count alone cannot show whether the second
    // table reloaded.
    EXPECT_EQ(&first->userDict(), &second->userDict());

    const int rows = first->userDict().count();
    first->addNewWord();
    // The header's section count is what each view itself believes its rows to be, which is why it
    // is compared here.
    EXPECT_EQ(first->verticalHeader()->count(), rows + 1);
    EXPECT_EQ(second->verticalHeader()->count(), rows + 1);
    // The model's own changes (a line sent from a text view) reach both.
    ASSERT_TRUE(UserDictModel::sharedInstance()->insertObject({ "猫", "ねこ" }, 0));
    // This insert went through the shared model and neither view, so both have to be told of it.
    EXPECT_EQ(first->verticalHeader()->count(), rows + 2);
    EXPECT_EQ(second->verticalHeader()->count(), rows + 2);

    // Runs only when the variable names a folder to put a picture in; it checks nothing.
    if (const char* grabs = std::getenv("YOMIRA_GRAB_DIR")) {
        auto* main = dynamic_cast<YomiraDocument*>(controller.yomira());
        main->setPage(YomiraDocument::kUserDictPage);
        main->window()->grab().save(QString::fromLocal8Bit(grabs) + "/user-dictionary-page.png");
    }
}

TEST_F(UserDictPage, ALineSentFromATextViewBecomesARowQuietlyOrOnItsPage)
{
    YomiraDocument* main = openMainWindow();
    ASSERT_NE(main, nullptr);
    UserDictView* table = userDictTable(main);
    ASSERT_NE(table, nullptr);
    const int rows = table->userDict().count();

    // Starts away from the user dictionary page, so that a change of page would show.
    main->setPage(YomiraDocument::kWordPage);
    // With true the row is added quietly: the page stays and the status field reports it. With
    // false, below, the window turns to the table.
    main->stringToUserDict(QStringLiteral("猫 [ねこ] /cat/"), true);
    EXPECT_EQ(table->userDict().count(), rows + 1);
    EXPECT_EQ(main->page(), YomiraDocument::kWordPage);
    EXPECT_EQ(main->browserPane().statusField()->text(),
        QStringLiteral("Line is successfully added to UserDict <猫 [ねこ] /cat/>"));

    main->stringToUserDict(QStringLiteral("犬 [いぬ] /dog/"), false);
    EXPECT_EQ(table->userDict().count(), rows + 2);
    EXPECT_EQ(main->page(), YomiraDocument::kUserDictPage);

    // A line the table refuses changes neither the rows nor the page.
    main->setPage(YomiraDocument::kWordPage);
    // Sent with false, which would turn the page if the line were accepted.
    main->stringToUserDict(QStringLiteral("x"), false);
    EXPECT_EQ(table->userDict().count(), rows + 2);
    EXPECT_EQ(main->page(), YomiraDocument::kWordPage);
}

TEST_F(UserDictPage, TheUserDictionaryIsSavedAsUtf8TextAndItsOwnFile)
{
    YomiraDocument* main = openMainWindow();
    ASSERT_NE(main, nullptr);
    UserDictView* table = userDictTable(main);
    ASSERT_NE(table, nullptr);
    // Save As is offered for a table with rows, so one is added first.
    ASSERT_TRUE(table->addString(QStringLiteral("猫 [ねこ] /cat/")));
    main->setPage(YomiraDocument::kUserDictPage);
    EXPECT_EQ(main->writableTypes(), QStringList { DocumentTypes::kUtf8 });
    QAction saveAs;
    // The action is recognised by its object name, so a bare QAction with that name is enough.
    saveAs.setObjectName(QStringLiteral("saveDocumentAs"));
    EXPECT_EQ(main->validateUserInterfaceItem(&saveAs), true) << "the table has rows";
    EXPECT_EQ(main->dataOfType(DocumentTypes::kRtf), std::nullopt);

    const QString copy = QString::fromStdString(folder.file("copy.txt").string());
    main->saveToFile(copy, DocumentTypes::kUtf8, Document::SaveOperation::SaveAs);
    // Compared as bytes, so a change of encoding or line ends on the way to the file would fail.
    EXPECT_EQ(QByteArray::fromStdString(yomira::test::readFile(folder.file("copy.txt"))),
        table->UTF8Data());
    EXPECT_EQ(main->filePath(), QString()) << "a copy, not the window's file";

    // Save writes the user dictionary where it lives.
    main->save();
    // Read from the model's own path, since the window has no file path even after the copy.
    const std::string saved = yomira::test::readFile(
        std::filesystem::path(UserDictModel::userDictPath().toStdString()));
    EXPECT_NE(saved.find("猫"), std::string::npos);
}

TEST_F(UserDictPage, TheTableIsPrintedWholeWithItsMarginsToThePageWidth)
{
    YomiraDocument* main = openMainWindow();
    ASSERT_NE(main, nullptr);
    UserDictView* table = userDictTable(main);
    ASSERT_NE(table, nullptr);
    // More rows than one page holds, most scrolled out of view.
    for (int row = 0; row < 150; ++row)
        ASSERT_TRUE(table->addString(QStringLiteral("語%1 [ご] /word %1/").arg(row)));
    main->setPage(YomiraDocument::kUserDictPage);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = QString::fromStdString(folder.file("table.pdf").string());
    printer.setOutputFileName(pdf);
    // The test sets no margins: those read from the printer below are the ones printTable gave it.
    printTable(*table, printer);
    // QMarginsF runs left, top, right, bottom.
    EXPECT_EQ(printer.pageLayout().margins(QPageLayout::Point), QMarginsF(72, 72, 32, 24));
    const QByteArray bytes
        = QByteArray::fromStdString(yomira::test::readFile(folder.file("table.pdf")));
    // Each page object of the PDF has this type entry. The line end is part of the pattern so that
    // the page tree's /Pages entry is not counted as a page.
    const qsizetype pages = bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r");
    EXPECT_GE(pages, 3) << "every row prints, on as many pages as it takes";
}
