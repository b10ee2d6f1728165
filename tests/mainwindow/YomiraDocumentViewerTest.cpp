#include <QComboBox>

#include <gtest/gtest.h>

#include "browser/BrowserProfile.h"
#include "dictset/DictCenter.h"
#include "dictset/DictSetInUse.h"
#include "dictset/FakeDict.h"
#include "dictset/FakeUiBridge.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "documents/viewer/FileController.h"
#include "documents/viewer/TextViewer.h"
#include "mainwindow/YomiraDocument.h"
#include "support/TestSupport.h"
#include "gui/core/GuiTestSupport.h"

namespace {

TEST(YomiraDocumentViewer, TheViewerPageHoldsTheFileViewerThatShowDictViewerBringsForward)
{
    useOffTheRecordBrowserProfile();
    PrivateSettings settings;
    yomira::test::TempDir dir;
    const auto file = dir.file("notes.txt");
    yomira::test::writeFile(file, "a\nb\nc\n");

    auto main = std::make_unique<YomiraDocument>();
    main->makeWindowControllers();
    FileController* viewer = main->dictViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(main->pageWidget(YomiraDocument::kViewerPage)->isAncestorOf(viewer));

    main->setPage(YomiraDocument::kWordPage);
    viewer->loadFile(QString::fromStdString(file.string()), Encoding::UTF8);
    main->showDictViewer();
    EXPECT_EQ(main->page(), YomiraDocument::kViewerPage);
    EXPECT_TRUE(viewer->fileBlock().isCancelled());
    EXPECT_EQ(viewer->lineCount(), 3);
    main->close();
}

TEST(YomiraDocumentViewer, TheViewersWorkWithTheSetTheWindowsAreHanded)
{
    useOffTheRecordBrowserProfile();
    PrivateSettings settings;
    yomira::test::TempDir dir;
    const UiBridge::Installed bridge(std::make_shared<FakeUiBridge>());
    DictCenter handed;
    ASSERT_NE(&handed, &DictCenter::sharedInstance());
    handed.owner().AddDict(makeFakeDict(dir.file("handed.txt").string(), "handed-only"));
    const DictSetInUse::Installed installed(std::make_shared<const DictSetInUse>(&handed));
    // The viewers list the indexed dictionaries of their set.
    const auto lists = [](const FileController* viewer) {
        return viewer && viewer->dictPopup()->findText(QStringLiteral("handed-only")) >= 0;
    };

    auto main = std::make_unique<YomiraDocument>();
    main->makeWindowControllers();
    EXPECT_TRUE(lists(main->dictViewer()));
    main->close();

    auto* viewer = dynamic_cast<TextViewer*>(
        DocumentController::shared().openUntitledDocumentOfTypeAndDisplay(
            DocumentTypes::kTextViewer, false));
    ASSERT_NE(viewer, nullptr);
    viewer->makeWindowControllers();
    EXPECT_TRUE(lists(viewer->fileViewer()));
    viewer->close();
}

} // namespace
