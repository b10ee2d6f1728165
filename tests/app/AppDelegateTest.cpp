#include "app/AppDelegate.h"

#include <filesystem>
#include <functional>
#include <optional>

#include <QAction>
#include <QComboBox>
#include <QDBusConnectionInterface>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/ClipboardController.h"
#include "app/DocumentHooks.h"
#include "browser/BrowserProfile.h"
#include "browser/WebBrowser.h"
#include "browser/WebViewEx.h"
#include "dictset/DictCenter.h"
#include "dictset/FakeUiBridge.h"
#include "documents/Document.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "gui/core/GuiTestSupport.h"
#include "mainwindow/YomiraDocument.h"
#include "study/UserDictModel.h"
#include "study/WordListTestSupport.h"
#include "study/gui/WordList.h"
#include "support/EngineTestSupport.h"
#include "support/MainWindowTypesInstalled.h"
#include "support/PrivateSessionBus.h"
#include "support/TestSupport.h"
#include "util/files/DataFolder.h"

using namespace Qt::StringLiterals;
using yomira::test::ScopedGlobal;

namespace {

class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!bus.isRunning())
            GTEST_SKIP() << "dbus-daemon cannot be started";
        delegate.hooks().windowsWillClose = [this] { ++closeWork; };
        delegate.hooks().pauseDownloads = [this] { paused = true; };
        delegate.hooks().runningDownloads = [this] { return downloads; };
        delegate.hooks().checkForUpdate = [this](bool userAsked) { checks.push_back(userAsked); };
        delegate.awakeFromNib();
        delegate.applicationDidFinishLaunching(bus.connect(QStringLiteral("app")));
        // As the program sets it: closing the last window is the delegate's to answer.
        quitOnLastWindow = qApp->quitOnLastWindowClosed();
        qApp->setQuitOnLastWindowClosed(false);
    }
    void TearDown() override
    {
        qApp->setQuitOnLastWindowClosed(quitOnLastWindow);
        ClipboardController::sharedInstance().stop();
    }

    // Runs the event loop for the quit: 0 when the quit ended it, 1 when the quit was
    // refused (the loop is ended then), 2 when it hung.
    static int runQuit(const std::function<void()>& quit, bool refused = false)
    {
        QTimer hung;
        hung.setSingleShot(true);
        QObject::connect(&hung, &QTimer::timeout, [] { QCoreApplication::exit(2); });
        hung.start(30000);
        QTimer::singleShot(0, [&quit, refused] {
            quit();
            if (refused)
                QCoreApplication::exit(1);
        });
        return qApp->exec();
    }

    bool listening()
    {
        return observer.interface()->isServiceRegistered(QLatin1String(kYomiraBusService));
    }

    TemporaryDataFolder data;
    PrivateSettings settings;
    std::shared_ptr<FakeUiBridge> bridge = std::make_shared<FakeUiBridge>();
    UiBridge::Installed installed { bridge };
    PrivateSessionBus bus;
    QDBusConnection observer = bus.connect(QStringLiteral("observer"));
    DictCenter center;
    AppDelegate delegate { center };
    int closeWork = 0;
    int downloads = 0;
    bool paused = false;
    bool quitOnLastWindow = true;
    QList<bool> checks;
};

} // namespace

TEST_F(AppDelegateTest, ACancelledQuitKeepsEverythingRunning)
{
    EXPECT_TRUE(listening());
    delegate.hooks().documentsMayClose = [] { return false; };
    EXPECT_FALSE(delegate.applicationShouldTerminate());
    delegate.hooks().documentsMayClose = {};

    downloads = 2;
    bridge->answers = { kAlertSecondButton };
    EXPECT_FALSE(delegate.applicationShouldTerminate());
    ASSERT_EQ(bridge->alerts.size(), 1u);
    EXPECT_TRUE(bridge->alerts[0].message.contains("downloading 2 files"));
    EXPECT_FALSE(paused);
    // Nothing was closed and requests are still answered.
    EXPECT_EQ(closeWork, 0);
    EXPECT_TRUE(listening());
}

TEST_F(AppDelegateTest, ACertainQuitPausesDownloadsClosesOnceAndStopsRequests)
{
    downloads = 1;
    EXPECT_TRUE(delegate.applicationShouldTerminate());
    EXPECT_TRUE(paused);
    EXPECT_EQ(closeWork, 1);
    EXPECT_FALSE(listening());
    EXPECT_TRUE(delegate.applicationShouldTerminate());
    EXPECT_EQ(closeWork, 1);
}

TEST_F(AppDelegateTest, EmptyCacheAsksWithTheMendedTextAndTheEncodingsMenuHasNoDuplicates)
{
    QAction* empty = delegate.mainMenu().item(MenuCommand::EmptyCache);
    EXPECT_FALSE(empty->isEnabled());
    int emptied = 0;
    delegate.setCacheRemover([&emptied] { ++emptied; });
    bridge->answers = { kAlertSecondButton, kAlertFirstButton };
    empty->trigger();
    empty->trigger();
    EXPECT_EQ(emptied, 1);
    ASSERT_EQ(bridge->alerts.size(), 2u);
    EXPECT_TRUE(bridge->alerts[0].message.contains(u"so that it’s faster"));
    EXPECT_FALSE(bridge->alerts[0].message.contains(QChar(0x19)));
    // Escape answers Cancel, and so does Alt with its marked letter.
    EXPECT_EQ(bridge->alerts[0].escapeButton, 1);
    EXPECT_EQ(bridge->alerts[0].buttons.value(1), QStringLiteral("&Cancel"));

    QMenu* encodings = delegate.mainMenu().textEncodingMenu();
    const qsizetype filled = encodings->actions().size();
    EXPECT_GT(filled, 10);
    emit encodings->aboutToShow();
    emit encodings->aboutToShow();
    EXPECT_EQ(encodings->actions().size(), filled);
    for (const QAction* item : encodings->actions())
        EXPECT_NE(item->data().toLongLong(), 0xF000);
}

TEST_F(AppDelegateTest, TheLaunchChecksForUpdatesQuietlyAndTheMenuAsksLoudlyUnlessOneRuns)
{
    EXPECT_EQ(checks, QList<bool> { false });
    QAction* check = delegate.mainMenu().item(MenuCommand::CheckForUpdate);
    check->trigger();
    EXPECT_EQ(checks, (QList<bool> { false, true }));
    delegate.setChecking(true);
    EXPECT_FALSE(check->isEnabled());
    delegate.setChecking(false);
    EXPECT_TRUE(check->isEnabled());
}

TEST_F(AppDelegateTest, QuittingAsksAboutUnsavedTextAndACancelKeepsTheWindow)
{
    DocumentController& documents = DocumentController::shared();
    connectDocuments(delegate, documents);
    delegate.hooks().openUntitled();
    ASSERT_FALSE(documents.documents().isEmpty());
    Document* text = documents.documents().back();
    DocumentWindow* window = text->window();
    window->setWindowModified(true);

    bridge->answers = { kAlertSecondButton }; // Cancel
    EXPECT_FALSE(delegate.applicationShouldTerminate());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(documents.documents().contains(text));
    EXPECT_TRUE(listening());

    bridge->answers = { kAlertThirdButton }; // Don't Save
    EXPECT_TRUE(delegate.applicationShouldTerminate());
    EXPECT_FALSE(documents.documents().contains(text));
    settle();
}

namespace {

// The program's alert box is a window of its own: once the document windows are gone, its
// closing is the last window's and the application hears it. The first boxes close so; the
// rest are answered without a window, which bounds the questions a loop could ask.
class ClosingBoxBridge : public FakeUiBridge {
public:
    int runAlert(const AlertRequest& alert) const override
    {
        const int answer = FakeUiBridge::runAlert(alert);
        if (alerts.size() <= kBoxesThatClose) {
            QWidget box;
            box.show();
            box.close();
        }
        return answer;
    }
    static constexpr size_t kBoxesThatClose = 8;
};

// An edited text window and an unsaved user dictionary, quit from inside the event loop as
// the program runs (the Quit command, or a signal), the delegate wired as the program's.
class QuitWithChangesTest : public AppDelegateTest {
protected:
    void SetUp() override
    {
        AppDelegateTest::SetUp();
        if (IsSkipped())
            return;
        // A model an earlier test made would keep that test's folder.
        UserDictModel::discardSharedInstance();
        QObject::connect(
            qApp, &QGuiApplication::lastWindowClosed, &delegate, &AppDelegate::lastWindowClosed);
        connectDocuments(delegate, documents);
        delegate.hooks().openUntitled();
        ASSERT_FALSE(documents.documents().isEmpty());
        text = documents.documents().back();
        text->window()->setWindowModified(true);
        ASSERT_TRUE(userDict()->addNewWord());
    }
    void TearDown() override
    {
        QObject::disconnect(qApp, &QGuiApplication::lastWindowClosed, &delegate, nullptr);
        documents.closeAllDocuments();
        UserDictModel::discardSharedInstance();
        AppDelegateTest::TearDown();
    }

    static std::shared_ptr<UserDictModel> userDict() { return UserDictModel::sharedInstance(); }
    QStringList questions() const { return closingBridge->messages(); }

    std::shared_ptr<ClosingBoxBridge> closingBridge = std::make_shared<ClosingBoxBridge>();
    UiBridge::Installed closingInstalled { closingBridge };
    yomira::test::TempDir userDictFolder;
    ScopedGlobal<std::string> userDictPath { gUserDictFolder,
        userDictFolder.path().string() + "/" };
    DocumentController& documents = DocumentController::shared();
    QPointer<Document> text;
};

const QString kTextQuestion = u"Do you want to save the changes you made in the document"_s;
const QString kUserDictQuestion = u"User dictionary was modified. Do you want to save it?"_s;

} // namespace

// One question for each edited document, in turn; nothing is dropped until every question is
// answered, so a Cancel at the last keeps the text that the first answer let go.
TEST_F(QuitWithChangesTest, QuitAsksOnceForEachEditedDocumentAndACancelDropsNothing)
{
    closingBridge->answers = { kAlertThirdButton, kAlertSecondButton }; // Don't Save, Cancel
    EXPECT_EQ(runQuit([this] { delegate.terminate(); }, true), 1);
    ASSERT_EQ(questions().size(), 2) << questions().join(u'\n').toStdString();
    EXPECT_TRUE(questions()[0].startsWith(kTextQuestion));
    EXPECT_TRUE(questions()[0].contains(u"\"Untitled\""));
    EXPECT_EQ(questions()[1], kUserDictQuestion);
    for (const AlertRequest& question : closingBridge->alerts)
        EXPECT_EQ(question.escapeButton, 1) << "Escape is Cancel";
    ASSERT_TRUE(text);
    EXPECT_TRUE(documents.documents().contains(text.data()));
    EXPECT_TRUE(text->window()->isVisible());
    EXPECT_TRUE(text->isDocumentEdited());
    EXPECT_TRUE(userDict()->isDirty());
    EXPECT_TRUE(listening());

    closingBridge->answers = { kAlertThirdButton, kAlertFirstButton }; // Don't Save, Save
    EXPECT_EQ(runQuit([this] { delegate.terminate(); }), 0);
    EXPECT_EQ(questions().size(), 4) << questions().join(u'\n').toStdString();
    EXPECT_FALSE(userDict()->isDirty());
    EXPECT_NE(yomira::test::readFile(userDictFolder.file("UserDict.utf8")).find("word 1"),
        std::string::npos);
    EXPECT_FALSE(text && documents.documents().contains(text.data()));
    EXPECT_FALSE(listening());
}

// A signal ends the program without a question, leaving the files as they were.
TEST_F(QuitWithChangesTest, ASignalQuitsWithoutAQuestion)
{
    // Answers that let a question go on, should one be asked.
    closingBridge->answers = { kAlertThirdButton, kAlertThirdButton, kAlertThirdButton };
    EXPECT_EQ(runQuit([this] { delegate.terminateWithoutAsking(); }), 0);
    EXPECT_EQ(questions(), QStringList());
    EXPECT_FALSE(text && documents.documents().contains(text.data()));
    EXPECT_FALSE(std::filesystem::exists(userDictFolder.file("UserDict.utf8")));
    EXPECT_FALSE(listening());
}

TEST_F(AppDelegateTest, TheFindCommandsDriveTheFrontBrowsersFindBar)
{
    useOffTheRecordBrowserProfile();
    DocumentController& documents = DocumentController::shared();
    connectDocuments(delegate, documents);
    documents.registerType(DocumentTypes::kHtml, [] { return std::make_unique<WebBrowser>(); });
    auto* browser = dynamic_cast<WebBrowser*>(
        documents.openUntitledDocumentOfTypeAndDisplay(DocumentTypes::kHtml, true));
    ASSERT_NE(browser, nullptr);
    browser->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(browser->window()));
    auto* view = qobject_cast<WebViewEx*>(browser->browserPane().webEngineView());
    ASSERT_NE(view, nullptr);
    FindPanelController* bar = view->findPanel();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
    QAction* find = delegate.mainMenu().item(MenuCommand::Find);
    EXPECT_TRUE(find->isEnabled());
    find->trigger();
    EXPECT_TRUE(bar->isVisible());
    documents.unregisterType(DocumentTypes::kHtml);
    browser->close();
    settle();
}

namespace {

const QString kOneListQuestion
    = u"Do you want to save the changes you made in the word list \"one.txt\"?"_s;
constexpr char kOneList[] = "a\t1\nb\t2\n";

// The shared word-list window over list/one.txt (two rows) with a row deleted; list/two.txt
// beside it.
class EditedWordList {
public:
    explicit EditedWordList(const TemporaryDataFolder& data)
        : one(data.write("list/one.txt", kOneList))
        , two(data.write("list/two.txt", "c\t3\n"))
    {
        // A window an earlier test made lists that test's folder.
        delete WordList::sharedList();
        window = WordList::sharedList();
        EXPECT_EQ(window->loadFile(pathOf(one), Encoding::DetectAutomatically), 2);
        window->deleteRow(0);
        EXPECT_TRUE(window->model().isDirty());
    }
    ~EditedWordList() { delete window; }
    EditedWordList(const EditedWordList&) = delete;
    EditedWordList& operator=(const EditedWordList&) = delete;

    QComboBox& listMenu() const { return *window->findChild<QComboBox*>(); }
    // Picks the list in the window's pop-up as a click does.
    void pick(const QString& name) const
    {
        const int item = listMenu().findText(name);
        ASSERT_GE(item, 0) << name.toStdString();
        listMenu().setCurrentIndex(item);
        emit listMenu().activated(item);
    }
    // The edited list is on show in its window, edits and all.
    bool keptEdited() const
    {
        return window && window->isVisible() && window->fileName() == pathOf(one)
            && window->model().isDirty() && window->model().rowCount() == 1
            && listMenu().currentText() == u"one.txt"_s;
    }

    std::filesystem::path one;
    std::filesystem::path two;
    QPointer<WordList> window;
};

enum class Leaving { PickAnotherList, CloseTheWindow, Quit };

struct LeavingCase {
    const char* name;
    Leaving way;
    int answer;
    const char* fileAfter; // list/one.txt once the answer is acted on
    bool stays; // the edited list is still on show with its edits
};

void PrintTo(const LeavingCase& c, std::ostream* out)
{
    *out << c.name;
}

const LeavingCase kLeavingCases[] = {
    { "PickSave", Leaving::PickAnotherList, kAlertFirstButton, "b\t2\n", false },
    { "PickDontSave", Leaving::PickAnotherList, kAlertThirdButton, kOneList, false },
    { "PickCancel", Leaving::PickAnotherList, kAlertSecondButton, kOneList, true },
    { "CloseSave", Leaving::CloseTheWindow, kAlertFirstButton, "b\t2\n", false },
    { "CloseDontSave", Leaving::CloseTheWindow, kAlertThirdButton, kOneList, false },
    { "CloseCancel", Leaving::CloseTheWindow, kAlertSecondButton, kOneList, true },
    { "QuitSave", Leaving::Quit, kAlertFirstButton, "b\t2\n", false },
    { "QuitDontSave", Leaving::Quit, kAlertThirdButton, kOneList, false },
    { "QuitCancel", Leaving::Quit, kAlertSecondButton, kOneList, true },
};

class LeavingAnEditedWordListTest : public AppDelegateTest,
                                    public testing::WithParamInterface<LeavingCase> {
protected:
    void SetUp() override
    {
        AppDelegateTest::SetUp();
        if (IsSkipped())
            return;
        connectDocuments(delegate, DocumentController::shared());
        list.emplace(data);
    }
    void TearDown() override
    {
        list.reset();
        AppDelegateTest::TearDown();
    }

    std::optional<EditedWordList> list;
};

} // namespace

// However an edited list is left, it asks once, by the list's name; Save writes it, Don't Save
// leaves the file as it was, Cancel stays with the edited list. Nothing else is asked.
TEST_P(LeavingAnEditedWordListTest, AsksOnceByNameAndActsOnTheAnswer)
{
    const LeavingCase& c = GetParam();
    bridge->answers = { c.answer };
    switch (c.way) {
    case Leaving::PickAnotherList:
        list->pick(u"two.txt"_s);
        break;
    case Leaving::CloseTheWindow:
        EXPECT_EQ(list->window->close(), !c.stays);
        break;
    case Leaving::Quit:
        EXPECT_EQ(runQuit([this] { delegate.terminate(); }, c.stays), c.stays ? 1 : 0);
        break;
    }
    ASSERT_EQ(bridge->messages(), QStringList { kOneListQuestion })
        << bridge->messages().join(u'\n').toStdString();
    EXPECT_EQ(bridge->alerts[0].escapeButton, 1) << "Escape is Cancel";
    EXPECT_EQ(yomira::test::readFile(list->one), c.fileAfter);
    ASSERT_TRUE(list->window);
    EXPECT_EQ(list->keptEdited(), c.stays);
    if (c.stays)
        return;
    EXPECT_FALSE(list->window->model().isDirty());
    EXPECT_FALSE(list->window->saveAction().isEnabled());
    if (c.way == Leaving::PickAnotherList) {
        EXPECT_EQ(list->window->fileName(), pathOf(list->two));
        EXPECT_EQ(list->listMenu().currentText(), u"two.txt"_s);
    } else {
        EXPECT_FALSE(list->window->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(WaysAndAnswers, LeavingAnEditedWordListTest,
    testing::ValuesIn(kLeavingCases),
    [](const testing::TestParamInfo<LeavingCase>& info) { return info.param.name; });

// At quit a word list is asked about with the documents, before anything closes: a Cancel on
// it leaves the main window, the text window and the list open with their changes.
TEST_F(QuitWithChangesTest, ACancelOnAnEditedWordListKeepsEveryWindowOpen)
{
    const MainWindowTypesInstalled types;
    auto* main = qobject_cast<YomiraDocument*>(documents.openNewYomira());
    ASSERT_NE(main, nullptr);
    main->setPage(YomiraDocument::kTextPage);
    QTest::keyClicks(main->textEditorPage().textView(), u"memo"_s);
    ASSERT_TRUE(main->isDocumentEdited());
    EditedWordList list(data);

    // Don't Save for both documents, then Cancel on the list.
    closingBridge->answers = { kAlertThirdButton, kAlertThirdButton, kAlertSecondButton };
    EXPECT_EQ(runQuit([this] { delegate.terminate(); }, true), 1);
    ASSERT_EQ(questions().size(), 3) << questions().join(u'\n').toStdString();
    EXPECT_TRUE(questions()[0].startsWith(kTextQuestion));
    EXPECT_TRUE(questions()[1].startsWith(kTextQuestion));
    EXPECT_EQ(questions()[2], kOneListQuestion);
    for (Document* document : { static_cast<Document*>(main), text.data() }) {
        ASSERT_TRUE(documents.documents().contains(document));
        EXPECT_TRUE(document->window()->isVisible());
        EXPECT_TRUE(document->isDocumentEdited());
    }
    EXPECT_TRUE(list.keptEdited());
    EXPECT_EQ(yomira::test::readFile(list.one), kOneList);
    EXPECT_TRUE(userDict()->isDirty());
    EXPECT_TRUE(listening());

    // Save on the list this time: it is written, then the user dictionary is asked.
    closingBridge->answers
        = { kAlertThirdButton, kAlertThirdButton, kAlertFirstButton, kAlertThirdButton };
    EXPECT_EQ(runQuit([this] { delegate.terminate(); }), 0);
    EXPECT_EQ(questions().size(), 7) << questions().join(u'\n').toStdString();
    EXPECT_EQ(questions().value(5), kOneListQuestion);
    EXPECT_EQ(questions().value(6), kUserDictQuestion);
    EXPECT_EQ(yomira::test::readFile(list.one), "b\t2\n");
    ASSERT_TRUE(list.window);
    EXPECT_FALSE(list.window->isVisible());
    EXPECT_TRUE(documents.documents().isEmpty());
}
