/*
 * Drives whole main windows, built as the program builds them but mostly never shown, and checks
 * what their pages, titles and saved state become. Most tests get a window from the fixture, act
 * on one page through its accessors, read the result back from a widget or the defaults, then
 * close the window. Closing is part of what is tested, as it stores values such as the last page
 * and the web zoom for the next window. The last test goes through the shared DocumentController
 * instead, so it has to undo its registrations and close its documents itself.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWebEngineView>

#include "browser/BrowserProfile.h"
#include "browser/SearchField.h"
#include "browser/WebBrowser.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "documents/Speech.h"
#include "gui/core/GuiTestSupport.h"
#include "handwriting/gui/HandWriter.h"
#include "mainwindow/MainWindowTypes.h"
#include "mainwindow/YomiraDocument.h"
#include "support/QStringPrinters.h"
#include "util/process/Defaults.h"

namespace {

// A start page of 2 makes a new window open on the page stored under the second key; closing a
// window writes that second key.
const QString kStartPage = QStringLiteral("common:startPage");
const QString kLastPage = QStringLiteral("common:lastPage");

class YomiraDocumentTest : public ::testing::Test {
protected:
    // Runs once before the first test, so the profile is chosen before any window can make a web
    // view.
    static void SetUpTestSuite() { useOffTheRecordBrowserProfile(); }
    // As a fixture member it is constructed before the test body runs and destroyed after it, so
    // it outlives the windows, which are locals of the bodies.
    PrivateSettings mSettings;

    // Building takes two steps: the constructor, then makeWindowControllers, which has to run
    // before a test uses the pages. The window is not shown, and the caller owns it and closes it
    // before letting the pointer go.
    static std::unique_ptr<YomiraDocument> makeWindow()
    {
        auto document = std::make_unique<YomiraDocument>();
        document->makeWindowControllers();
        return document;
    }
};

TEST_F(YomiraDocumentTest, AFirstWindowHasEightPagesAndOpensOnTheKanjiPage)
{
    const std::unique_ptr<YomiraDocument> main = makeWindow();
    ASSERT_EQ(main->tabView()->numberOfItems(), YomiraDocument::kPageCount);
    EXPECT_EQ(main->page(), YomiraDocument::kKanjiPage);
    EXPECT_EQ(main->window()->title(), QStringLiteral("Kanji Search"));
    EXPECT_EQ(main->wordTextView()->viewTag(), 0);
    EXPECT_TRUE(main->wordTextView()->isReadOnly());
    EXPECT_EQ(main->kanjiPage().kanjiInfoView()->viewTag(), 2);
    EXPECT_EQ(main->kanjiPage().radicalInfoView()->viewTag(), -2);
    EXPECT_EQ(main->textEditorPage().textView()->parentWidget(),
        main->pageWidget(YomiraDocument::kTextPage));
    // The web engine waits for its page: nothing of it is made until the page is shown, and
    // then once.
    EXPECT_EQ(main->browserPane().webEngineView(), nullptr);
    // A widget counts as visible only when its window is shown too, so without this the wait for
    // the view below would time out.
    main->window()->show();
    main->setPage(YomiraDocument::kWordPage);
    EXPECT_EQ(main->browserPane().webEngineView(), nullptr);
    main->setPage(YomiraDocument::kWebPage);
    // The pointer is kept so that the return to the page can be checked to find the same view, not
    // merely some view.
    QWebEngineView* const view = main->browserPane().webEngineView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(main->pageWidget(YomiraDocument::kWebPage)->isAncestorOf(view));
    // The wait runs the event loop, since the view may become visible only after further events
    // are handled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }));
    main->setPage(YomiraDocument::kKanjiPage);
    main->setPage(YomiraDocument::kWebPage);
    EXPECT_EQ(main->browserPane().webEngineView(), view);
    main->close();
}

// File > Install Dictionary... hands an archive of JLPT recordings to the word-list page's
// installer, which the window joins to its install panel.
TEST_F(YomiraDocumentTest, AChosenArchiveOfRecordingsReachesTheWordListPagesInstaller)
{
    // Declared before the window, which gets a bare pointer to it, and so destroyed after the
    // window.
    struct RecordedInstaller final : JLPTAudioInstaller {
        void installAudioArchive(const QString& path) override { paths << path; }
        QStringList paths;
    } installer;
    YomiraDocument::Collaborators with;
    with.wordList.audioInstaller = &installer;
    YomiraDocument main(std::move(with));
    main.makeWindowControllers();
    // The signal is emitted by hand in place of a user's choice. Nothing opens the path in this
    // test, so no such file has to exist.
    emit main.dictInstallPanel().audioArchiveChosen(QStringLiteral("/downloads/JLPT audio.zip"));
    // Comparing the whole list also shows that the installer was called once only.
    EXPECT_EQ(installer.paths, QStringList { QStringLiteral("/downloads/JLPT audio.zip") });
    main.close();
}

// The web page's zoom is the main window's own: its next window opens at what Make Text
// Bigger left, whatever the browser windows stored.
TEST_F(YomiraDocumentTest, TheWebPagesZoomIsStoredForTheNextMainWindow)
{
    // A value unlike both expected ones: had the main window read the browser windows' key, its
    // zoom would start at 2.0 and not 1.0.
    defaultsSetObjectForKey(2.0, QStringLiteral("web:textZoom BrowserWindow"));
    {
        // The inner scope destroys the first window before the second is made, so the zoom can
        // pass between them only through what was stored. One makeBigger takes it from 1.0 to 1.2.
        const std::unique_ptr<YomiraDocument> main = makeWindow();
        main->setPage(YomiraDocument::kWebPage);
        EXPECT_DOUBLE_EQ(main->browserPane().webEngineView()->zoomFactor(), 1.0);
        main->browserPane().makeBigger();
        main->close();
    }
    const std::unique_ptr<YomiraDocument> main = makeWindow();
    main->setPage(YomiraDocument::kWebPage);
    EXPECT_DOUBLE_EQ(main->browserPane().webEngineView()->zoomFactor(), 1.2);
    main->close();
}

TEST_F(YomiraDocumentTest, EachPageTitlesTheWindowAndPagesAreClamped)
{
    const std::unique_ptr<YomiraDocument> main = makeWindow();
    // Indexed by page number, so the order is that of the tabs. The loop runs up to kPageCount, so
    // a new page needs its name here too, or the read goes past the end of the array.
    const char* names[] = { "Kanji Search", "Word Search", "Untitled", "User Dictionary",
        "Word List", "Yomira", "Dictionaries", "Viewer" };
    for (int page = 0; page < YomiraDocument::kPageCount; ++page) {
        // Selects through the tab view, as a click on a tab would, to show that the page name and
        // the window title follow it and not only setPage.
        main->tabView()->selectItemAtIndex(page);
        EXPECT_EQ(main->pageName(), QString::fromUtf8(names[page])) << page;
        EXPECT_EQ(main->window()->title(), QString::fromUtf8(names[page])) << page;
    }
    // Out-of-range pages go to the nearest end: -3 to 0, and 12 to 7, the last of the eight.
    main->setPage(-3);
    EXPECT_EQ(main->page(), 0);
    main->setPage(12);
    EXPECT_EQ(main->page(), 7);
    main->close();
}

TEST_F(YomiraDocumentTest, TheWebPageWithoutATitleIsNamedAfterTheAddress)
{
    const std::unique_ptr<YomiraDocument> main = makeWindow();
    main->setPage(YomiraDocument::kWebPage);
    // The name is the last part of the path without its query, so "page.php?id=3&x=1" gives
    // "page.php" and a closing slash is ignored. With no path beyond the root the query itself
    // serves, question mark included, and an empty address falls back to "Yomira".
    const struct {
        const char* address;
        const char* name;
    } cases[] = {
        { "http://example.org/dir/page.php?id=3&x=1", "page.php" },
        { "http://example.org/dir/", "dir" },
        { "http://example.org/?q", "?q" },
        { "", "Yomira" },
    };
    for (const auto& row : cases) {
        // Only the text of the address field is set; the name is read straight after, without
        // waiting for any page to load.
        main->browserPane().urlField()->setEditText(QString::fromUtf8(row.address));
        EXPECT_EQ(main->pageName(), QString::fromUtf8(row.name)) << row.address;
    }
    main->close();
}

// A speaker that records what it was asked to say, with or without an audio output.
class SilentSpeaker : public Speaker {
public:
    QList<SpeechVoice> voices() const override { return {}; }
    // Appends the runs of each call to one flat list, so an empty list means that nothing was ever
    // spoken.
    void speak(const QList<SpeechRun>& runs) override { spoken << runs; }
    void stop() override { }
    bool hasAudioOutput() const override { return output; }

    QList<SpeechRun> spoken;
    bool output = false;
};

// Without an audio output the speaker button says so instead of doing nothing visible.
TEST_F(YomiraDocumentTest, TheSpeakerSaysWhenNoAudioOutputIsThere)
{
    // The order of these three matters: locals are destroyed in reverse, so the window goes first,
    // then the installation, and the speaker they use last.
    SilentSpeaker speaker;
    const Speaker::Installed installed(speaker);
    const std::unique_ptr<YomiraDocument> main = makeWindow();
    WordSearchPage& page = main->wordSearchPage();
    page.searchField()->setText(QStringLiteral("taberu"));
    // The empty word makes the page take "taberu" from the search field, which gives the button
    // something to say.
    page.setCanPronounce(QString());
    page.infoField()->clear();
    page.speakerButton()->click();
    EXPECT_EQ(page.infoField()->text(), QStringLiteral("No audio output is available."));
    EXPECT_TRUE(speaker.spoken.isEmpty());

    // Changed on the speaker already installed, with the same window: the output has to be asked
    // for at each click, not once at set-up.
    speaker.output = true;
    page.infoField()->clear();
    page.speakerButton()->click();
    EXPECT_TRUE(page.infoField()->text().isEmpty());
    EXPECT_FALSE(speaker.spoken.isEmpty());
    main->close();
}

TEST_F(YomiraDocumentTest, TheSpeakerShowsForAWordAndHidesWithNone)
{
    const std::unique_ptr<YomiraDocument> main = makeWindow();
    // The field is emptied first because an empty word falls back on its text, which would keep
    // the button showing.
    main->wordSearchPage().searchField()->clear();
    main->wordSearchPage().setCanPronounce(QString());
    // The window is never shown here, so isVisible would be false in every case; isHidden tells
    // whether the button itself was hidden.
    EXPECT_TRUE(main->wordSearchPage().speakerButton()->isHidden());
    main->wordSearchPage().setCanPronounce(QStringLiteral("hello"));
    EXPECT_FALSE(main->wordSearchPage().speakerButton()->isHidden());
    main->wordSearchPage().setCanPronounce(QString());
    EXPECT_TRUE(main->wordSearchPage().speakerButton()->isHidden());
    // An empty word takes the search field's.
    main->wordSearchPage().searchField()->setText(QStringLiteral("world"));
    main->wordSearchPage().setCanPronounce(QString());
    EXPECT_FALSE(main->wordSearchPage().speakerButton()->isHidden());
    main->close();
}

TEST_F(YomiraDocumentTest, TheStartPageFollowsTheSavedPageAndClosingSavesIt)
{
    // A start page of 1 opens page 1 whatever was stored last. With 2 the last page decides,
    // clamped to the pages there are: 6 stays 6 and 40 becomes 7. Start pages of 0 and -2 open
    // page 0 although the stored page is another.
    const struct {
        int startPage;
        int lastPage;
        int opened;
    } cases[] = {
        { 1, 6, 1 },
        { 2, 6, 6 },
        { 2, 40, 7 },
        { 3, -4, 0 },
        { -2, 5, 0 },
        { 0, 6, 0 },
    };
    for (const auto& row : cases) {
        // Both keys are written again for each row, since closing the previous row's window stored
        // that window's page.
        defaultsSetIntegerForKey(row.startPage, kStartPage);
        defaultsSetIntegerForKey(row.lastPage, kLastPage);
        const std::unique_ptr<YomiraDocument> main = makeWindow();
        EXPECT_EQ(main->page(), row.opened) << row.startPage << " " << row.lastPage;
        main->close();
    }
    const std::unique_ptr<YomiraDocument> main = makeWindow();
    main->setPage(YomiraDocument::kDictionariesPage);
    main->close();
    EXPECT_EQ(defaultsIntegerForKey(kLastPage), YomiraDocument::kDictionariesPage);
}

// A save from the text page writes its text in each type offered, HTML too; only the web page
// saves the web page.
TEST_F(YomiraDocumentTest, TheTextPageSavesItsTextAndOnlyTheWebPageSavesThePage)
{
    const auto main = makeWindow();
    main->setPage(YomiraDocument::kTextPage);
    main->textEditorPage().textView()->setPlainText(QStringLiteral("猫 cat"));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Saves and hands back the bytes written. The outcome arrives through a callback, so the event
    // loop runs until it is set or five seconds pass. A failed save, a timeout and an unreadable
    // file all give an empty array.
    const auto save = [&](const QString& type, const QString& name) {
        std::optional<bool> saved;
        main->saveToFile(folder.filePath(name), type, Document::SaveOperation::SaveTo,
            [&](Document&, bool written) { saved = written; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return saved.has_value(); }, 5000)) << name.toStdString();
        QFile file(folder.filePath(name));
        return saved.value_or(false) && file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                       : QByteArray();
    };
    struct Written {
        QString type;
        QByteArray holds;
    };
    // The UTF-8 row looks for the exact bytes of the whole text. HTML and RTF put markup around
    // the text and may write the kanji in another form, so only the Latin word is looked for.
    const Written written[] = {
        { DocumentTypes::kUtf8, QByteArrayLiteral("\xe7\x8c\xab cat") },
        { DocumentTypes::kHtml, QByteArrayLiteral("cat") },
        { DocumentTypes::kRtf, QByteArrayLiteral("cat") },
    };
    for (const Written& each : written) {
        ASSERT_TRUE(main->writableTypes().contains(each.type)) << each.type.toStdString();
        // The subtraction gives the row's index, as each refers into the array itself, so the
        // files are text.0, text.1 and text.2. Such names say nothing of the format, which leaves
        // the type argument to choose it.
        EXPECT_TRUE(save(each.type, QStringLiteral("text.") + QString::number(&each - written))
                        .contains(each.holds))
            << each.type.toStdString();
    }
    // The web page offers the page's own types, and without a page there is nothing to write.
    main->setPage(YomiraDocument::kWebPage);
    EXPECT_EQ(
        main->writableTypes(), (QStringList { DocumentTypes::kHtml, DocumentTypes::kWebArchive }));
    EXPECT_TRUE(save(DocumentTypes::kHtml, QStringLiteral("web.html")).isEmpty());
    // An empty result alone could also come from an empty or unreadable file, so the file's
    // absence is checked as well.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("web.html"))));
    main->close();
}

TEST_F(YomiraDocumentTest, TheTypesMakeRealWindowsThatTheControllerFinds)
{
    // The controller is shared by the whole process: whatever is registered or opened here would
    // stay for later tests unless removed at the end.
    DocumentController& controller = DocumentController::shared();
    registerMainWindowTypes(controller);
    EXPECT_EQ(controller.yomira(), nullptr);
    // A browser window is opened first to show that the controller does not take just any document
    // for the main window.
    Document* browser
        = controller.openUntitledDocumentOfTypeAndDisplay(DocumentTypes::kHtml, false);
    ASSERT_NE(dynamic_cast<WebBrowser*>(browser), nullptr);
    EXPECT_EQ(controller.yomira(), nullptr);
    Document* main = controller.openUntitledDocumentOfTypeAndDisplay(DocumentTypes::kYomira, true);
    ASSERT_NE(dynamic_cast<YomiraDocument*>(main), nullptr);
    EXPECT_EQ(controller.yomira(), dynamic_cast<MainWindowDocument*>(main));
    EXPECT_EQ(MainWindowDocument::current(), dynamic_cast<MainWindowDocument*>(main));
    EXPECT_TRUE(main->window()->isVisible());
    EXPECT_EQ(controller.progressBar(), dynamic_cast<YomiraDocument*>(main)->progressBar());

    // The kanji page holds the handwriting pad; the kanji it hands on reach this window.
    auto* yomira = dynamic_cast<YomiraDocument*>(main);
    ASSERT_NE(yomira->kanjiPage().handWriter(), nullptr);
    EXPECT_TRUE(yomira->pageWidget(YomiraDocument::kKanjiPage)->isAncestorOf(yomira->kanjiPage().handWriter()));
    // The numbers are in descending order on purpose: a list that got sorted would come back as
    // 12, 2979 and fail the comparison.
    const std::array<int32_t, 2> kanji { 2979, 12 };
    MainWindowDocument::current()->initKanjiListNoSorting(kanji);
    const std::span<int32_t> listed = yomira->kanjiPage().kanjiMatrix()->list();
    EXPECT_EQ(std::vector<int32_t>(listed.begin(), listed.end()),
        std::vector<int32_t>(kanji.begin(), kanji.end()));

    // A local page opens in a browser window of its own, loaded once shown.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page.html"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body>ページ</body></html>");
    // Closing flushes the buffered text to disk, so the browser finds the whole page when it opens
    // the file.
    file.close();
    controller.openFile(path, Encoding::DetectAutomatically);
    // The document just opened is the last in the controller's list, after the untitled browser
    // and the main window.
    auto* opened = dynamic_cast<WebBrowser*>(controller.documents().constLast());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->typeName(), DocumentTypes::kHtml);
    EXPECT_TRUE(opened->window()->isVisible());
    // Loading goes on in the background, so the address is polled while events run, for up to 20
    // seconds to allow for a slow start of the web engine.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return opened->browserPane().webEngineView()->url() == QUrl::fromLocalFile(path); },
        20000));
    controller.closeAllDocuments();
    EXPECT_EQ(controller.yomira(), nullptr);
    // The closed documents go, with their pages, before the web profile.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QString& type :
        { DocumentTypes::kYomira, DocumentTypes::kHtml, DocumentTypes::kWebArchive })
        controller.unregisterType(type);
}

} // namespace
