/*
 * Drives a downloads window over a download centre of the test's own with simulated keys, clicks,
 * pastes and drops, then checks the centre's list, the window's rows and the selection. Many tests
 * fill the list with restored items that carry no transfer; the others fetch from a server on
 * loopback, or from a port that refuses connections. The fixture's table helpers work on the
 * window last made by shownWindow(), so that call has to come first. Rows appear as soon as a
 * download is asked for, while the end of a transfer arrives through the event loop and has to be
 * waited for.
 */
#include "dictmanager/downloads/DownloadsWindow.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include "FakeUiBridge.h"
#include "browser/Bookmark.h"
#include "dictmanager/downloads/DownloadCenter.h"
#include "dictmanager/downloads/DownloadsWindowModel.h"
#include "dictmanager/downloads/DownloadsWindowTable.h"
#include "gui/core/GuiTestSupport.h"
#include "gui/core/WindowGrab.h"
#include "support/HeldKeys.h"
#include "support/LoopbackHttpServer.h"
#include "util/process/Defaults.h"

namespace {

using Status = DownloadHistoryItem::Status;

// A restored item of the list: its name, lengths and status, no transfer.
DownloadHistoryItem listItem(
    const QString& name, Status status, int64_t downloaded = 100, int64_t expected = 1000)
{
    // No name is set: fileName() comes out as the last part of the address, which is what
    // namesOf() and the tests compare. With the default lengths an item stands at 100 of 1000
    // bytes.
    DownloadHistoryItem item;
    item.setRequest(QUrl(QStringLiteral("http://127.0.0.1:9/") + name));
    item.setResponse(expected);
    item.setDownloadedLength(downloaded);
    item.setStatus(status);
    return item;
}

// Keeps the order of the list, so comparing the result with a QStringList checks the order of the
// downloads as well as their names.
QStringList namesOf(const DownloadHistoryItems& items)
{
    QStringList names;
    for (const DownloadHistoryItem& item : items)
        names << item.fileName();
    return names;
}

class DownloadsWindowTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so no test downloads without a valid
    // temporary folder to write to.
    void SetUp() override
    {
        ASSERT_TRUE(mDownloads.isValid());
        mCenter.setDownloadsFolder(mDownloads.path());
    }

    // The window over a list of the four statuses: a running, a paused, a finished and a
    // failed download, in rows 0 to 3.
    DownloadsWindow& windowWithFourRows()
    {
        // This replaces the whole list, so a test may call it again to start over with four rows
        // after it has removed some.
        mCenter.setDownloadItems({ listItem(QStringLiteral("running.zip"), Status::Running),
            listItem(QStringLiteral("paused.zip"), Status::Paused),
            listItem(QStringLiteral("finished.zip"), Status::Finished),
            listItem(QStringLiteral("failed.zip"), Status::Failed) });
        return shownWindow();
    }

    DownloadsWindow& shownWindow()
    {
        // A second call builds the new window before the old one is destroyed, and references
        // returned earlier then dangle. After such a call a test has to go through mWindow or the
        // new reference.
        mWindow = std::make_unique<DownloadsWindow>(mCenter);
        mWindow->show();
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return a reference.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(mWindow.get()));
        return *mWindow;
    }

    void select(std::initializer_list<int> rows)
    {
        // Replaces the selection instead of adding to it. The current index stays where it was,
        // since select() on the selection model does not move it.
        QItemSelectionModel& selection = *mWindow->table().selectionModel();
        selection.clearSelection();
        for (int row : rows)
            selection.select(mWindow->model().index(row), QItemSelectionModel::Select);
    }

    // A click on the first button of the row.
    void pressFirstButton(int row) const
    {
        // The button is no widget of its own, so its place is asked of the row's delegate: the
        // option carries the row's rectangle, and the state is read anew at each call because the
        // row may have changed since the last click. visualRect() is in viewport coordinates, so
        // the click goes to the viewport and not to the table.
        const QModelIndex index = mWindow->model().index(row);
        QStyleOptionViewItem option;
        option.initFrom(&mWindow->table());
        option.rect = mWindow->table().visualRect(index);
        const auto* cell = qobject_cast<DownloadStatusCell*>(mWindow->table().itemDelegate());
        // This returns from the helper alone; the calling test goes on and fails at its next
        // check.
        ASSERT_NE(cell, nullptr);
        const DownloadRowState state
            = DownloadsWindowModel::rowStateOf(mWindow->model().itemAt(row));
        QTest::mouseClick(mWindow->table().viewport(), Qt::LeftButton, {},
            cell->layoutOf(option, state).firstButton.center());
    }

    QList<int> selectedRows() const
    {
        // The selection model promises no order for its rows, so they are sorted before a test
        // compares them with a literal list.
        QList<int> rows;
        for (const QModelIndex& index : mWindow->table().selectionModel()->selectedRows())
            rows << index.row();
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // Members are destroyed from the last to the first: the window goes before the centre it
    // refers to, and the centre before the folder it downloads into.
    PrivateSettings mSettings;
    QTemporaryDir mDownloads;
    DownloadCenter mCenter;
    std::unique_ptr<DownloadsWindow> mWindow;
};

} // namespace

// The window has no menu bar: it closes with the keys every window closes with.
TEST_F(DownloadsWindowTest, CtrlWAndEscapeCloseTheWindow)
{
    // Each key gets a window of its own, as the first pass leaves its window closed. The window
    // has to be active before the key is sent, since Qt matches a window's shortcuts only while
    // that window is active.
    for (const QKeySequence& key : { QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape) }) {
        SCOPED_TRACE(key.toString().toStdString());
        DownloadsWindow& window = shownWindow();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keySequence(window.windowHandle(), key);
        EXPECT_FALSE(window.isVisible());
    }
}

TEST_F(DownloadsWindowTest, TheDeleteKeyRemovesTheSelectedDownloadsOnKeyUp)
{
    DownloadsWindow& window = windowWithFourRows();
    window.table().setFocus();
    select({ 2, 3 });
    // Press and release are sent apart so that the list can be checked between them; keyClick()
    // would send both at once.
    QTest::keyPress(&window.table(), Qt::Key_Delete);
    EXPECT_EQ(mCenter.downloadItems().size(), 4) << "nothing goes on key-down";
    QTest::keyRelease(&window.table(), Qt::Key_Delete);
    EXPECT_EQ(namesOf(mCenter.downloadItems()),
        (QStringList { QStringLiteral("running.zip"), QStringLiteral("paused.zip") }));
    EXPECT_EQ(window.model().rowCount(), 2);
    // The selection moves to the row above the first one removed: rows 2 and 3 go, so row 1 is
    // selected. When row 0 is among the removed there is no row above, and the selection ends
    // empty, as the second half shows.
    EXPECT_EQ(selectedRows(), QList<int> { 1 });

    // With row 0 among them, nothing stays selected; running downloads go without a question.
    const auto bridge = std::make_shared<FakeUiBridge>();
    // Installed before the key is sent, so that a question about the two unfinished downloads
    // would be recorded in alerts, where the last check looks for it.
    const UiBridge::Installed installed(bridge);
    select({ 0, 1 });
    QTest::keyClick(&window.table(), Qt::Key_Backspace);
    EXPECT_TRUE(mCenter.downloadItems().isEmpty());
    EXPECT_TRUE(selectedRows().isEmpty());
    EXPECT_TRUE(bridge->alerts.empty());
}

TEST_F(DownloadsWindowTest, ClearKeepsRunningDownloadsUnlessAltIsHeld)
{
    DownloadsWindow& window = windowWithFourRows();
    // The paused, finished and failed downloads go together; of the four rows only the running one
    // is left.
    window.clearView();
    EXPECT_EQ(namesOf(mCenter.downloadItems()), QStringList { QStringLiteral("running.zip") });
    EXPECT_EQ(window.model().rowCount(), 1);

    // This makes a new list and a new window. The reference named window now points to a destroyed
    // object, hence mWindow below.
    windowWithFourRows();
    // The held key is simulated as key state and not as an event, so the object has to be alive
    // while clearView() runs.
    const InstalledKeys alt({ kKeyCodeOption });
    mWindow->clearView();
    EXPECT_TRUE(mCenter.downloadItems().isEmpty());
    EXPECT_EQ(mWindow->model().rowCount(), 0);
}

TEST_F(DownloadsWindowTest, DeletingARunningDownloadIsConfirmedFirst)
{
    DownloadsWindow& window = windowWithFourRows();
    const auto bridge = std::make_shared<FakeUiBridge>();
    const UiBridge::Installed installed(bridge);
    // Only one answer is queued. It is used up by the first question, which is cancelled; the
    // second question finds none left and counts as OK.
    bridge->answers = { kAlertSecondButton };
    window.deleteItem(mCenter.downloadItems().front());
    ASSERT_EQ(bridge->alerts.size(), 1U);
    EXPECT_TRUE(
        bridge->alerts.front().message.startsWith(QStringLiteral("Download is in progress.")));
    EXPECT_EQ(mCenter.downloadItems().size(), 4) << "Cancel keeps it";

    window.deleteItem(mCenter.downloadItems().front()); // OK
    // By now the list is paused, finished, failed, so back() is still the failed download. The
    // alert count stays at two, one for each attempt on the running download.
    window.deleteItem(mCenter.downloadItems().back()); // failed: no question
    EXPECT_EQ(bridge->alerts.size(), 2U);
    EXPECT_EQ(namesOf(mCenter.downloadItems()),
        (QStringList { QStringLiteral("paused.zip"), QStringLiteral("finished.zip") }));
}

TEST_F(DownloadsWindowTest, CopyHandsTheSelectedDownloadsToTheBookmarksWriter)
{
    DownloadsWindow& window = windowWithFourRows();
    QStringList written;
    // The writer is static and outlives this test, while the lambda holds a reference to the local
    // list. It is therefore taken out again right after the copy, before that list goes.
    DownloadsWindow::setBookmarksWriter([&](const BookmarkList& marks) {
        for (const BookmarkPtr& mark : marks)
            written << mark->title() + QLatin1Char(' ') + mark->urlString();
    });
    select({ 1, 3 });
    QTest::keySequence(&window.table(), QKeySequence::Copy);
    DownloadsWindow::setBookmarksWriter({});
    EXPECT_EQ(written,
        (QStringList { QStringLiteral("paused.zip http://127.0.0.1:9/paused.zip"),
            QStringLiteral("failed.zip http://127.0.0.1:9/failed.zip") }));
}

TEST_F(DownloadsWindowTest, OnlyWebAddressesStartDownloads)
{
    DownloadsWindow& window = shownWindow();
    // Plain words, two other schemes and an empty text each give a count of 0 and leave the list
    // empty.
    for (const char* text : { "just words", "ftp://127.0.0.1/x.zip", "file:///etc/passwd", "" }) {
        QMimeData data;
        data.setText(QString::fromUtf8(text));
        EXPECT_EQ(window.importUrls(&data), 0) << text;
    }
    EXPECT_TRUE(mCenter.downloadItems().isEmpty());
    // A null pointer has to be refused here, without being looked into.
    EXPECT_FALSE(window.model().canDropMimeData(nullptr, Qt::CopyAction, -1, -1, {}));

    // Dropped links: the web addresses among them start.
    const QString port = QString::number(LoopbackHttpServer::refusedPort());
    QMimeData dropped;
    // One web address is enough for the drop to be accepted; the file link among them is passed
    // over, so three links give two rows in their dropped order. The port refuses connections, but
    // the rows are added without waiting for that.
    dropped.setUrls({ QUrl(QStringLiteral("file:///etc/passwd")),
        QUrl(QStringLiteral("https://127.0.0.1:%1/a.zip").arg(port)),
        QUrl(QStringLiteral("http://127.0.0.1:%1/b.zip").arg(port)) });
    // Row and column -1 with an invalid parent are Qt's way to say that the drop is on the view
    // itself and not on or between rows.
    EXPECT_TRUE(window.model().canDropMimeData(&dropped, Qt::CopyAction, -1, -1, {}));
    EXPECT_TRUE(window.model().dropMimeData(&dropped, Qt::CopyAction, -1, -1, {}));
    EXPECT_EQ(namesOf(mCenter.downloadItems()),
        (QStringList { QStringLiteral("a.zip"), QStringLiteral("b.zip") }));
}

// Three 2 MB files pasted as three lines start three downloads, which finish as the files.
TEST_F(DownloadsWindowTest, PastingThreeAddressesStartsThem)
{
    QTemporaryDir served;
    ASSERT_TRUE(served.isValid());
    QStringList lines;
    LoopbackHttpServer server(served.path());
    ASSERT_TRUE(server.isListening());
    for (int n = 1; n <= 3; ++n) {
        const QString name = QStringLiteral("part%1.bin").arg(n);
        QFile file(QDir(served.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed, and so flushed, when the QFile goes at the end of each pass, before
        // any download asks for it.
        file.write(QByteArray(2 * 1024 * 1024, static_cast<char>('a' + n)));
        lines << server.url(QLatin1Char('/') + name).toString();
    }
    DownloadsWindow& window = shownWindow();
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
    if (QGuiApplication::clipboard()->text().isEmpty())
        GTEST_SKIP() << "this platform has no clipboard";
    window.table().setFocus();
    QTest::keySequence(&window.table(), QKeySequence::Paste);
    // Checked without waiting, as the key press itself adds the rows. It also gives the wait below
    // its meaning: all_of is true for an empty list.
    ASSERT_EQ(window.model().rowCount(), 3);
    EXPECT_EQ(namesOf(mCenter.downloadItems()),
        (QStringList { QStringLiteral("part1.bin"), QStringLiteral("part2.bin"),
            QStringLiteral("part3.bin") }));
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(mCenter.downloadItems().begin(), mCenter.downloadItems().end(),
            [](const DownloadHistoryItem& item) { return item.status() == Status::Finished; });
    }));
    for (const DownloadHistoryItem& item : mCenter.downloadItems()) {
        EXPECT_EQ(QFileInfo(item.downloadedFilePath()).size(), 2 * 1024 * 1024)
            << item.fileName().toStdString();
        EXPECT_EQ(DownloadStatusCell::statusText(DownloadsWindowModel::rowStateOf(item)),
            QStringLiteral("2.00 MB"));
    }
}

TEST_F(DownloadsWindowTest, AHeldClickOpensTheRowMenu)
{
    DownloadsWindow& window = windowWithFourRows();
    defaultsSetBoolForKey(1, QStringLiteral("web:oneClickNavigation"));
    const QRect paused = window.table().visualRect(window.model().index(1));
    const QPoint at(paused.left() + 40, paused.center().y());
    QTest::mousePress(window.table().viewport(), Qt::LeftButton, {}, at);
    // The menu has to open while the button is still down. The release comes only afterwards, so
    // it is the hold and not a finished click that opens it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.rowMenu().isVisible(); }, 2000));
    QTest::mouseRelease(window.table().viewport(), Qt::LeftButton, {}, at);
    QStringList titles;
    for (const QAction* item : window.rowMenu().actions())
        titles << item->text();
    // The empty title is the separator. The row is paused, so its first command is Resume.
    EXPECT_EQ(titles,
        (QStringList { QStringLiteral("Resume"), QStringLiteral("Show in Folder"), QString(),
            QStringLiteral("Copy"), QStringLiteral("Delete") }));
    EXPECT_EQ(selectedRows(), QList<int> { 1 });
    window.rowMenu().close();

    // Below the rows: the list's own commands; Paste only with an address to paste.
    QGuiApplication::clipboard()->setText(QStringLiteral("no address here"));
    // The signal is emitted directly with a point 5 pixels above the table's bottom edge, where
    // the four rows do not reach, so the menu is filled for no row.
    emit window.table().customContextMenuRequested(QPoint(10, window.table().height() - 5));
    titles.clear();
    for (const QAction* item : window.rowMenu().actions())
        titles << item->text() + (item->isEnabled() ? QString() : QStringLiteral(" (off)"));
    EXPECT_EQ(titles, (QStringList { QStringLiteral("Paste (off)"), QStringLiteral("Clear") }));
    window.rowMenu().close();
}

TEST_F(DownloadsWindowTest, TheWindowReopensAtItsStoredFrame)
{
    DownloadsWindow& window = shownWindow();
    window.setGeometry(QRect(120, 140, 520, 300));
    QTest::qWait(50);
    // The frame is read back after a short wait, because the window system may not grant exactly
    // what was asked. Only the size is compared later; the position is left to the platform.
    const QRect stored = window.geometry();
    mWindow.reset();
    DownloadsWindow again(mCenter);
    EXPECT_EQ(again.geometry().size(), stored.size());
}

// A failed row's first button starts the download again (the server now has the file).
TEST_F(DownloadsWindowTest, AFailedRowsFirstButtonRetries)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.addResponse(QStringLiteral("/later.zip"), { 404, {}, "not yet" });
    DownloadsWindow& window = shownWindow();
    // The item is in the list when this returns, so front() is valid from the first pass of the
    // wait on.
    mCenter.downloadURL(server.url(QStringLiteral("/later.zip")));
    ASSERT_TRUE(
        waitUntil([&] { return mCenter.downloadItems().front().status() == Status::Failed; }));
    const DownloadRowState failed
        = DownloadsWindowModel::rowStateOf(mCenter.downloadItems().front());
    EXPECT_FALSE(DownloadStatusCell::statusText(failed).isEmpty());
    EXPECT_EQ(window.model().index(0).data(Qt::ToolTipRole).toString(),
        server.url(QStringLiteral("/later.zip")).toString() + QLatin1Char('\n') + failed.errorText);

    // This replaces the 404 for the same path, so the retry gets 3000 bytes. The two requests
    // counted below are the failed one and the retry.
    server.addResponse(QStringLiteral("/later.zip"), { 200, {}, QByteArray(3000, 'z') });
    pressFirstButton(0);
    ASSERT_TRUE(
        waitUntil([&] { return mCenter.downloadItems().front().status() == Status::Finished; }));
    EXPECT_EQ(server.requestedPaths().count(QStringLiteral("/later.zip")), 2);
    // 3000 / 1024 is 2.93, shown with one decimal for KB.
    EXPECT_EQ(DownloadStatusCell::statusText(
                  DownloadsWindowModel::rowStateOf(mCenter.downloadItems().front())),
        QStringLiteral("2.9 KB"));
}

// The picture of the window with a running, a paused and a failed download (the failure a
// real one: nothing listens on the port).
TEST_F(DownloadsWindowTest, WindowWithARunningAPausedAndAFailedRow)
{
    DownloadHistoryItem running
        = listItem(QStringLiteral("JMdict_e.gz"), Status::Running, 512 * 1024, 1024 * 1024);
    running.setStartTime(QDateTime::currentDateTime().addSecs(-4));
    DownloadHistoryItem paused = listItem(QStringLiteral("stardict-freedict-jpn-eng.tar.bz2"),
        Status::Paused, 379 * 1024, 1000 * 1024);
    mCenter.setDownloadItems({ running, paused });
    mCenter.downloadURL(QUrl(QStringLiteral("http://127.0.0.1:%1/kanjidic2.xml.gz")
                                 .arg(LoopbackHttpServer::refusedPort())));
    ASSERT_TRUE(
        waitUntil([&] { return mCenter.downloadItems().back().status() == Status::Failed; }));

    DownloadsWindow& window = shownWindow();
    window.resize(560, 200);
    window.table().setFocus();
    window.table().selectionModel()->select(window.model().index(1), QItemSelectionModel::Select);
    QTest::qWait(50);
    QStringList texts;
    for (const DownloadHistoryItem& item : mCenter.downloadItems()) {
        const DownloadRowState row = DownloadsWindowModel::rowStateOf(item);
        // Status 0 is a running row. Its text is worked out for a moment four seconds after the
        // start and not for the present, so the result does not depend on how long the test has
        // taken.
        texts << (row.status == 0 ? DownloadStatusCell::progressText(row, row.startTime.addSecs(4))
                                  : DownloadStatusCell::statusText(row));
    }
    // 512 KB in 4 seconds is 128 KB a second, and the 512 KB still to come take another 4 seconds
    // at that rate.
    EXPECT_EQ(
        texts[0], QStringLiteral(" 512.0 KB of 1.00 MB (128.0KB/sec) - 50% - 4 seconds left"));
    // 379 of 1000 KB is 37.9%, and the fraction is cut off, not rounded.
    EXPECT_EQ(texts[1], QStringLiteral("Paused (37% done)"));
    EXPECT_NE(texts[2], QStringLiteral("Failed")) << "the failure's reason is shown";
    grabWhenAsked(window, QStringLiteral("downloads-window"));
}

// Rows follow the list one by one, so the selection stays on the downloads it was on.
TEST_F(DownloadsWindowTest, RowsFollowTheListAndTheSelectionStaysOnItsDownloads)
{
    DownloadsWindow& window = windowWithFourRows();
    select({ 1 });
    mCenter.removeDownloadForItem(mCenter.downloadItems().front());
    // Setting an equal list must not reset the model, since a reset would clear the selection. The
    // selected download moved from row 1 to row 0 when the row above it was removed.
    mCenter.setDownloadItems(mCenter.downloadItems()); // replaced by the same list
    EXPECT_EQ(selectedRows(), QList<int> { 0 });
    EXPECT_EQ(window.model().itemAt(0).fileName(), QStringLiteral("paused.zip"));
    mCenter.downloadURL(
        QUrl(QStringLiteral("http://127.0.0.1:%1/new.zip").arg(LoopbackHttpServer::refusedPort())));
    ASSERT_EQ(window.model().rowCount(), 4);
    EXPECT_EQ(window.model().itemAt(3).fileName(), QStringLiteral("new.zip"));
    EXPECT_EQ(selectedRows(), QList<int> { 0 });
}

// The first download after launch opens the application's window when the centre asks.
TEST_F(DownloadsWindowTest, TheSharedWindowOpensWhenTheCentreAsks)
{
    DownloadsWindow::openOnFirstDownload();
    DownloadsWindow::openOnFirstDownload(); // once
    DownloadsWindow& shared = DownloadsWindow::sharedWindow();
    // Hidden first, so that the window can be visible below only because the signal opened it. It
    // is shared by the process and not owned by the fixture, so the test also hides it at the end.
    shared.hide();
    emit DownloadCenter::sharedInstance().showWindowRequested();
    EXPECT_TRUE(shared.isVisible());
    shared.hide();
}

// A running row's first button pauses it and then resumes it; the file comes out whole.
TEST_F(DownloadsWindowTest, TheFirstButtonPausesARunningRowAndResumesIt)
{
    QTemporaryDir served;
    ASSERT_TRUE(served.isValid());
    QByteArray body(1024 * 1024, '\0');
    // The pattern repeats every 251 bytes, a prime, so it does not line up with blocks whose size
    // is a power of two. A resumed part written at a wrong offset would show in the comparison
    // unless the shift were a multiple of 251.
    for (qsizetype i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i * 7 % 251);
    QFile file(QDir(served.path()).filePath(QStringLiteral("paced.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(body);
    file.close();
    LoopbackHttpServer server(served.path());
    ASSERT_TRUE(server.isListening());
    // Slows the server so that the pause can catch the transfer midway; the body is 32 times the
    // 32 KB given here.
    server.setPacing(32 * 1024, 20);

    shownWindow();
    mCenter.downloadURL(server.url(QStringLiteral("/paced.bin")));
    // This copy follows the running download: the status and length read from it below change with
    // the transfer, without fetching the item again.
    const DownloadHistoryItem item = mCenter.downloadItems().front();
    ASSERT_TRUE(waitUntil([&] { return item.downloadedLength() > 0; }));
    pressFirstButton(0);
    EXPECT_EQ(item.status(), Status::Paused);
    // Had the whole body arrived before the pause, resuming would prove nothing, so the test stops
    // here in that case.
    ASSERT_LT(item.downloadedLength(), body.size());
    pressFirstButton(0);
    EXPECT_EQ(item.status(), Status::Running);
    ASSERT_TRUE(waitUntil([&] { return item.status() == Status::Finished; }));
    QFile result(item.downloadedFilePath());
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE so that a failure does not print two bodies of 1 MB each.
    EXPECT_TRUE(result.readAll() == body);
}
