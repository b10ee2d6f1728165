#include <gtest/gtest.h>

#include "browser/BrowserProfile.h"
#include "documents/DocumentWindow.h"
#include "documents/viewer/FileController.h"
#include "mainwindow/YomiraDocument.h"
#include "support/TestSupport.h"
#include "util/gui/GuiTestSupport.h"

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

} // namespace
