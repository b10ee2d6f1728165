// 食べる copied in another program on the same X display reaches the main window the way the
// application hands copies on (its list of open documents) and is looked up in a slice of
// Debian's edict.

#include <filesystem>
#include <memory>

#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "app/ClipboardController.h"
#include "app/DocumentHooks.h"
#include "browser/SearchField.h"
#include "documents/DocumentController.h"
#include "documents/DocumentWindow.h"
#include "documents/MyTextView.h"
#include "kanji/gui/ViewTestSupport.h"
#include "mainwindow/WordSearch.h"
#include "mainwindow/YomiraDocument.h"
#include "support/DataSlice.h"
#include "support/LoadedDictionarySet.h"
#include "support/WordSearchWait.h"
#include "util/process/Defaults.h"

using namespace Qt::StringLiterals;
using namespace yomira::test;
namespace fs = std::filesystem;

TEST(ClipboardCopyRealData, TaberuCopiedInAnotherProgramWithMode2ShowsItsEdictEntry)
{
    // The test needs the clipboard of an X display shared by two programs, so it is skipped on
    // other platforms such as offscreen.
    if (QGuiApplication::platformName() != u"xcb")
        GTEST_SKIP() << "needs an X display";
    YOMIRA_REQUIRE_REAL_DATA(edict, "edict");
    const LoadedDictionarySet set([&edict](const fs::path& dicts) {
        fs::create_directories(dicts / "stardict");
        // EUC-JP: 食べ is BF A9 A4 D9, たべ A4 BF A4 D9.
        writeSlice(edict, dicts / "edict", { "\xBF\xA9\xA4\xD9", "\xA4\xBF\xA4\xD9" }, SIZE_MAX);
    });
    // Stored before the delegate and the window are made, so that whatever reads the mode while
    // they are set up already finds 2.
    storeDefault(u"search:monitorClipboard"_s, 2, false);
    DocumentController& documents = DocumentController::shared();
    AppDelegate delegate(set.center());
    connectDocuments(delegate, documents);
    auto made = std::make_unique<YomiraDocument>();
    // Ownership moves to the document list below and leaves the pointer empty, so the test goes on
    // with this reference. It is valid until removeDocument at the end.
    YomiraDocument& main = *made;
    documents.addDocument(std::move(made));
    main.makeWindowControllers();
    main.window()->resize(1000, 600);
    main.showWindows();
    // Starts away from the word page, so that the lookup itself has to bring that page up.
    main.setPage(YomiraDocument::kDictionariesPage);
    // The spy listens before the monitor starts, so no search is missed.
    QSignalSpy searches(main.wordSearchPage().wordSearch(), &WordSearch::searchDone);
    ClipboardController monitor(QGuiApplication::clipboard());
    // Taken after connectDocuments, so the monitor gets the list of documents through the
    // application's own wiring.
    monitor.setDocuments(delegate.hooks().documents);
    monitor.start();

    QProcess owner;
    owner.start(QStringLiteral(YOMIRA_CLIPBOARD_OWNER), { u"食べる"_s });
    // Output from the other program is the sign to go on. It has to keep running meanwhile, since
    // on X the copied text is served by the program that owns it.
    ASSERT_TRUE(owner.waitForReadyRead(20000)) << owner.readAllStandardError().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&searches] { return !searches.isEmpty(); }, 20000));
    // A finished search does not mean that the article is filled in, so its text is awaited
    // separately before it is read.
    ASSERT_TRUE(articleSettled(*main.wordSearchPage().wordSearch()));

    EXPECT_EQ(main.wordSearchPage().searchField()->text(), u"食べる"_s);
    EXPECT_EQ(main.page(), YomiraDocument::kWordPage);
    // At least one and not exactly one, as the slice of real data may hold several matching
    // entries.
    EXPECT_GE(searches.first().at(1).toInt(), 1);
    const QString article = main.wordTextView()->toPlainText();
    EXPECT_TRUE(article.contains(u"食べる"_s)) << article.toStdString();
    EXPECT_TRUE(article.contains(u"to eat"_s)) << article.toStdString();
    keepGrab(main.window()->grab().toImage(), "clipboard-lookup-edict.png");

    // The monitor stops before the owner is killed, so that losing the clipboard is not taken for
    // another copy. Removing the document comes last because the reference is used until then.
    monitor.stop();
    owner.kill();
    owner.waitForFinished();
    main.close();
    documents.removeDocument(&main);
}
