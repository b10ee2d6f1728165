#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>

#include "browser/BrowserProfile.h"
#include "dictset/FakeUiBridge.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "mainwindow/MainWindowTypes.h"
#include "mainwindow/YomiraDocument.h"
#include "study/UserDictModel.h"
#include "study/gui/UserDictView.h"
#include "support/EngineTestSupport.h"
#include "util/files/DataFolder.h"

namespace {

// Hands the user dictionary's changes to every main window, as the program does.
class MainWindowBridge : public FakeUiBridge {
public:
    void toMainWindows(const WindowCall& call) const override
    {
        FakeUiBridge::toMainWindows(call);
        if (call.message == WindowMessage::UserDictChanged)
            DocumentController::shared().performForEachYomira(
                "reloadUserDict", QVariant::fromValue(const_cast<QObject*>(call.sender)));
    }
};

UserDictView* userDictTable(Document* document)
{
    auto* main = dynamic_cast<YomiraDocument*>(document);
    QWidget* page = main ? main->pageWidget(YomiraDocument::kUserDictPage) : nullptr;
    return page ? page->findChild<UserDictView*>() : nullptr;
}

} // namespace

TEST(UserDictPage, EveryMainWindowShowsTheRowsAndReloadsOnAnotherWindowsChange)
{
    useOffTheRecordBrowserProfile();
    // Nothing here reaches the user's own dictionary.
    const yomira::test::TempDir folder;
    const yomira::test::ScopedGlobal userDictFolder(gUserDictFolder, folder.path().string() + "/");
    const UiBridge::Installed bridge(std::make_shared<MainWindowBridge>());
    DocumentController& controller = DocumentController::shared();
    registerMainWindowTypes(controller);
    UserDictView* first = userDictTable(
        controller.openUntitledDocumentOfTypeAndDisplay(DocumentTypes::kYomira, true));
    UserDictView* second = userDictTable(
        controller.openUntitledDocumentOfTypeAndDisplay(DocumentTypes::kYomira, true));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(&first->userDict(), &second->userDict());

    const int rows = first->userDict().count();
    first->addNewWord();
    EXPECT_EQ(first->verticalHeader()->count(), rows + 1);
    EXPECT_EQ(second->verticalHeader()->count(), rows + 1);
    // The model's own changes (a line sent from a text view) reach both.
    ASSERT_TRUE(UserDictModel::sharedInstance()->insertObject({ "猫", "ねこ" }, 0));
    EXPECT_EQ(first->verticalHeader()->count(), rows + 2);
    EXPECT_EQ(second->verticalHeader()->count(), rows + 2);

    if (const char* grabs = std::getenv("YOMIRA_GRAB_DIR")) {
        auto* main = dynamic_cast<YomiraDocument*>(controller.yomira());
        main->setPage(YomiraDocument::kUserDictPage);
        main->window()->grab().save(QString::fromLocal8Bit(grabs) + "/user-dictionary-page.png");
    }

    controller.closeAllDocuments();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QString& type :
        { DocumentTypes::kYomira, DocumentTypes::kHtml, DocumentTypes::kWebArchive })
        controller.unregisterType(type);
}
