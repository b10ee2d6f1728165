/*
 * Tests how the dictionary viewer of the main window and the separate text viewer window fill
 * their list of dictionaries and open files. One test loads a plain file into the viewer page and
 * brings that page forward. The other two build a dictionary set of their own, install it for the
 * windows, and make the windows only after that, so what a viewer lists shows which set it asked.
 * In the last test the set also grows while a window is open, and a stored key then decides which
 * dictionary the page opens when it is shown.
 */
#include <QComboBox>
#include <QSet>
#include <QTest>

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
#include "gui/core/WindowGrab.h"
#include "util/process/Defaults.h"

namespace {

TEST(YomiraDocumentViewer, TheViewerPageHoldsTheFileViewerThatShowDictViewerBringsForward)
{
    useOffTheRecordBrowserProfile();
    PrivateSettings settings;
    yomira::test::TempDir dir;
    const auto file = dir.file("notes.txt");
    // Three lines, each with its line end. The count of 3 checked below means that the last line
    // end does not open a fourth, empty line.
    yomira::test::writeFile(file, "a\nb\nc\n");

    auto main = std::make_unique<YomiraDocument>();
    main->makeWindowControllers();
    FileController* viewer = main->dictViewerPage().dictViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(main->pageWidget(YomiraDocument::kViewerPage)->isAncestorOf(viewer));

    // Another page is put up first, so that the viewer page can only be current afterwards because
    // showDictViewer changed it.
    main->setPage(YomiraDocument::kWordPage);
    viewer->loadFile(QString::fromStdString(file.string()), Encoding::UTF8);
    main->dictViewerPage().showDictViewer();
    EXPECT_EQ(main->page(), YomiraDocument::kViewerPage);
    // Bringing the page forward must leave the loaded text alone: the file block is cancelled by
    // now and the three lines are still there.
    EXPECT_TRUE(viewer->fileBlock().isCancelled());
    EXPECT_EQ(viewer->lineCount(), 3);
    main->close();
}

// The windows' own settings and a set of their own, which they are handed.
struct HandedSet {
    // The body runs after all the members below have been constructed, so the profile is switched
    // after the set is installed but before a test makes its first window.
    HandedSet() { useOffTheRecordBrowserProfile(); }
    PrivateSettings settings;
    yomira::test::TempDir dir;
    const UiBridge::Installed bridge { std::make_shared<FakeUiBridge>() };
    DictCenter handed;
    // Holds the address of the set above without owning it. Members are destroyed in reverse
    // order, so this one has to stay below it: the installation ends while the set is still alive.
    const DictSetInUse::Installed installed { std::make_shared<const DictSetInUse>(&handed) };
};

TEST(YomiraDocumentViewer, TheViewersWorkWithTheSetTheWindowsAreHanded)
{
    HandedSet set;
    DictCenter& handed = set.handed;
    // If both were the same object, finding the name in a viewer would not tell which of the two
    // sets the viewer had read.
    ASSERT_NE(&handed, &DictCenter::sharedInstance());
    handed.owner().AddDict(makeFakeDict(set.dir.file("handed.txt").string(), "handed-only"));
    // The viewers list the indexed dictionaries of their set.
    const auto lists = [](const FileController* viewer) {
        // findText gives -1 for a name that is not in the list. A null viewer counts as not
        // listing it, so the check fails instead of crashing.
        return viewer && viewer->dictPopup()->findText(QStringLiteral("handed-only")) >= 0;
    };

    auto main = std::make_unique<YomiraDocument>();
    main->makeWindowControllers();
    EXPECT_TRUE(lists(main->dictViewerPage().dictViewer()));
    main->close();

    // The cast gives null when the controller returns no document or one of another type, and the
    // ASSERT below ends the test before the pointer is used.
    auto* viewer = dynamic_cast<TextViewer*>(
        DocumentController::shared().openUntitledDocumentOfTypeAndDisplay(
            DocumentTypes::kTextViewer, false));
    ASSERT_NE(viewer, nullptr);
    viewer->makeWindowControllers();
    EXPECT_TRUE(lists(viewer->fileViewer()));
    viewer->close();
}

TEST(YomiraDocumentViewer, ThePageListsDictionariesLoadedLaterAndOpensTheChosenOneWithItsText)
{
    HandedSet set;
    DictCenter& handed = set.handed;
    const yomira::test::TempDir& dir = set.dir;
    // Not indexed yet when the window is made, as at a first start.
    handed.owner().AddDict(std::make_unique<FakeDict>(FakeDict::Description {
        dir.file("early.txt").string(), "early", DictLanguage::Japanese, DictLanguage::English,
        DictKind::Edict, true, false }));
    auto main = std::make_unique<YomiraDocument>();
    main->makeWindowControllers();
    main->showWindows();
    FileController* viewer = main->dictViewerPage().dictViewer();
    ASSERT_NE(viewer, nullptr);
    // Reads the popup entry by entry and keeps the order and any repeated names, which the check
    // for duplicates further down needs.
    const auto listed = [](const FileController& shown) {
        QStringList names;
        for (int i = 0; i < shown.dictPopup()->count(); ++i)
            names << shown.dictPopup()->itemText(i);
        return names;
    };
    EXPECT_FALSE(listed(*viewer).contains(QStringLiteral("early")));

    // The set finishes loading after the window was made: the list follows, each name once.
    for (const char* name : { "edict", "enamdict" }) {
        const auto file = dir.file(name);
        yomira::test::writeFile(file, std::string(name) + " line 1\n" + name + " line 2\n");
        handed.owner().AddDict(makeFakeDict(file.string(), name));
    }
    // The signal is emitted by hand, and the list is read straight after it without a turn of the
    // event loop. The viewer therefore has to refresh while the signal is being delivered.
    emit handed.dictListIsModified(nullptr);
    const QStringList names = listed(*viewer);
    EXPECT_TRUE(names.contains(QStringLiteral("edict")) && names.contains(QStringLiteral("enamdict")))
        << names.join(u' ').toStdString();
    // A set drops repeats, so the sizes agree only without duplicates: edict, enamdict, edict
    // would give 2 against 3.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size())
        << names.join(u' ').toStdString();

    // Shown, the page opens the dictionary chosen last, with its text.
    defaultsSetObjectForKey(QStringLiteral("enamdict"), ViewerView::kLastDictKey);
    main->setPage(YomiraDocument::kViewerPage);
    // The file need not be open when setPage returns, so the event loop runs until the viewer has
    // a path. Without the wait the checks below could look at an empty viewer.
    ASSERT_TRUE(QTest::qWaitFor([viewer] { return !viewer->filePath().isEmpty(); }));
    EXPECT_EQ(viewer->filePath(), QString::fromStdString(dir.file("enamdict").string()));
    EXPECT_EQ(viewer->dictPopup()->currentText(), QStringLiteral("enamdict"));
    EXPECT_EQ(viewer->lineCount(), 2);
    EXPECT_TRUE(viewer->textView()->toPlainText().contains(QStringLiteral("enamdict line 1")));
    grabWhenAsked(*main->window(), QStringLiteral("viewer-page-opens-chosen"));
    main->close();

    // A dictionary shown from the word page, which brings the page up, is not replaced by the
    // one chosen last.
    main = std::make_unique<YomiraDocument>();
    main->makeWindowControllers();
    main->showWindows();
    main->dictViewerPage().showInViewer(QStringLiteral("edict"));
    // Gives anything queued by the page change its turn first. An opening of enamdict that came
    // late would otherwise go unseen by the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(main->page(), YomiraDocument::kViewerPage);
    EXPECT_EQ(main->dictViewerPage().dictViewer()->filePath(),
        QString::fromStdString(dir.file("edict").string()));
    main->close();
}

} // namespace
