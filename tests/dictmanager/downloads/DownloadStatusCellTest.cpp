/*
 * Checks the texts, button choice and geometry of an item delegate that shows one download per
 * row, then its mouse handling. The static functions are compared with tables of rows made by two
 * small helpers, without any widget. The last test installs the delegate in a shown tree view,
 * asks it where the buttons lie and sends mouse events to those points. Status numbers run through
 * all of it: 0 is running, 1 paused, 2 completed and 3 failed.
 */
#include "dictmanager/downloads/DownloadStatusCell.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeView>

#include "support/QStringPrinters.h"

namespace {

// Passed to progressText() as the current time, so elapsed seconds, speed and time left are exact
// and do not depend on the clock.
const QDateTime kStart = QDateTime(QDate(2026, 1, 5), QTime(10, 0, 0));

// With the default 4 seconds, 512 KB received gives 128 KB/sec, and the 512 KB still missing from
// 1 MB take another 4 seconds.
DownloadRowState running(int64_t downloaded, int64_t expected, int secondsSinceStart = 4)
{
    DownloadRowState row;
    row.status = 0;
    row.fileName = QStringLiteral("edict2.gz");
    row.downloadedLength = downloaded;
    row.expectedLength = expected;
    row.startTime = kStart.addSecs(-secondsSinceStart);
    row.host = QStringLiteral("127.0.0.1");
    return row;
}

// Everything but the status comes from running(), so these rows also carry a host and a start
// time.
DownloadRowState withStatus(int status, int64_t downloaded, int64_t expected = -1)
{
    DownloadRowState row = running(downloaded, expected);
    row.status = status;
    return row;
}

} // namespace

TEST(DownloadStatusCell, TheNameLineOfARunningDownload)
{
    // The percentage is cut, not rounded: 1000 of 1001 bytes reads 99%. In the last row 3072 KB in
    // 96 seconds makes 32 KB/sec, so the remaining 1024 KB need 32 seconds. Without a total the
    // speed is shown as 0.0 even though bytes have arrived.
    const struct {
        DownloadRowState row;
        const char* text;
    } cases[] = {
        { running(512 * 1024, 1024 * 1024),
            " 512.0 KB of 1.00 MB (128.0KB/sec) - 50% - 4 seconds left" },
        { running(0, 0), "Contacting 127.0.0.1" },
        { running(-1, -1), "Contacting 127.0.0.1" },
        // No total: the received bytes count, the rest reads "?" (not "-1 B") and no time left.
        { running(2048, -1), " 2.0 KB of ? (0.0KB/sec) - 0%" },
        // Under a second left: no time-left text.
        { running(1000, 1001), " 1000 B of 1001 B (0.2KB/sec) - 99%" },
        { running(3 * 1024 * 1024, 4 * 1024 * 1024, 96),
            " 3.00 MB of 4.00 MB (32.0KB/sec) - 75% - 32 seconds left" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DownloadStatusCell::progressText(c.row, kStart), QString::fromUtf8(c.text))
            << c.text;
    }
    // A restored item has no start time: nothing is known of its speed.
    DownloadRowState restored = running(100, 200);
    // An invalid start time affects only speed and time left; the percentage needs just the two
    // lengths and still reads 50%.
    restored.startTime = QDateTime();
    EXPECT_EQ(
        DownloadStatusCell::progressText(restored, kStart), " 100 B of 200 B (0.0KB/sec) - 50%");
}

TEST(DownloadStatusCell, TheStatusTextOfARowThatIsNotRunning)
{
    DownloadRowState failedWithReason = withStatus(3, 10, 100);
    failedWithReason.errorText
        = QStringLiteral("Could not connect to the server. Connection refused");
    // Paused rows cut the percentage too, so 379 of 1000 is 37%, and an unknown total gives 0%. A
    // completed row shows its size, in plain bytes up to 1023, but falls back to "Completed" when
    // the length is 0 or unknown. An error text takes the place of "Failed".
    const struct {
        DownloadRowState row;
        const char* text;
    } cases[] = {
        { withStatus(1, 379, 1000), "Paused (37% done)" },
        { withStatus(1, 0, -1), "Paused (0% done)" },
        { withStatus(2, 2048), "2.0 KB" },
        { withStatus(2, 500), "500 bytes" },
        { withStatus(2, 1023), "1023 bytes" },
        { withStatus(2, -1), "Completed" },
        { withStatus(2, 0), "Completed" },
        { withStatus(3, 10, 100), "Failed" },
        { failedWithReason, "Could not connect to the server. Connection refused" },
        { withStatus(0, 10, 100), "" },
        { withStatus(4, 10, 100), "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DownloadStatusCell::statusText(c.row), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST(DownloadStatusCell, TheFirstButtonPausesResumesOrRetries)
{
    using B = DownloadStatusCell::FirstButton;
    EXPECT_EQ(DownloadStatusCell::firstButtonFor(0), B::Pause);
    EXPECT_EQ(DownloadStatusCell::firstButtonFor(1), B::Resume);
    EXPECT_EQ(DownloadStatusCell::firstButtonFor(2), B::None);
    EXPECT_EQ(DownloadStatusCell::firstButtonFor(3), B::Retry); // a failed row retries
    EXPECT_EQ(DownloadStatusCell::firstButtonFor(4), B::None);
}

TEST(DownloadStatusCell, LayoutPutsTheButtonsAtTheRightEndAndTheBarUnderTheName)
{
    // The frame starts at y = 40 so that a layout ignoring the row's offset would fail. The second
    // button ends at 379 + 16 = 395, 5 short of the right edge, and the first ends 5 before the
    // second begins.
    const QRect frame(0, 40, 400, 36);
    const auto layout = DownloadStatusCell::layoutFor(frame, QSize(16, 16), QSize(60, 14), 16);
    EXPECT_EQ(layout.firstButton, QRect(358, 40, 16, 36));
    EXPECT_EQ(layout.secondButton, QRect(379, 40, 16, 36));
    EXPECT_EQ(layout.fileRect, QRect(25, 42, 65, 14));
    // 400 - 16 - 13 - 42 wide, 12 high, under the name line.
    EXPECT_EQ(layout.barRect, QRect(25, 58, 329, 12));
    // From after the name to 4 points before the bar's right end.
    EXPECT_EQ(layout.infoRect, QRect(95, 42, 25 + 329 - 95 - 4, 14));
    EXPECT_LT(layout.infoRect.right(), layout.firstButton.left());
}

// The cell in a real view: presses on the buttons are reported at once, with what the first
// button does for the row's status; a press elsewhere selects the row as usual.
TEST(DownloadStatusCell, PressesOnTheButtonsAreReported)
{
    QStandardItemModel model;
    // Rows are added in status order, so a row's number equals its status; the press loop relies
    // on this when it rebuilds the row state.
    for (int status : { 0, 1, 2, 3 }) {
        auto* item = new QStandardItem;
        item->setData(QVariant::fromValue(withStatus(status, 10, 100)), kDownloadRowStateRole);
        model.appendRow(item);
    }
    QTreeView view;
    view.setHeaderHidden(true);
    view.setRootIsDecorated(false);
    // A view does not take ownership of its delegate, so the parent given here is what deletes it.
    auto* cell = new DownloadStatusCell(&view);
    view.setItemDelegate(cell);
    view.setModel(&model);
    view.resize(420, 300);
    view.show();
    // Row rectangles are only read once the window is exposed and the view has its real size.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    QList<std::pair<int, DownloadStatusCell::FirstButton>> firsts;
    QList<int> reveals;
    QObject::connect(cell, &DownloadStatusCell::firstButtonPressed,
        [&](const QModelIndex& index, DownloadStatusCell::FirstButton action) {
            firsts.append({ index.row(), action });
        });
    QObject::connect(cell, &DownloadStatusCell::revealPressed,
        [&](const QModelIndex& index) { reveals << index.row(); });

    for (int row = 0; row < model.rowCount(); ++row) {
        const QRect rect = view.visualRect(model.index(row, 0));
        QStyleOptionViewItem option;
        option.initFrom(&view);
        // visualRect() is in viewport coordinates, which is why the mouse events go to the
        // viewport and not to the view.
        option.rect = rect;
        const auto layout = cell->layoutOf(option, withStatus(row, 10, 100));
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, layout.firstButton.center());
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, layout.firstButton.center());
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, layout.secondButton.center());
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, layout.secondButton.center());
    }
    using B = DownloadStatusCell::FirstButton;
    // Row 2 is missing because a completed download has no first button action, while the second
    // button reports on every row. One entry per press also shows that the release adds none.
    const QList<std::pair<int, B>> expected { { 0, B::Pause }, { 1, B::Resume }, { 3, B::Retry } };
    EXPECT_EQ(firsts, expected);
    EXPECT_EQ(reveals, (QList<int> { 0, 1, 2, 3 }));

    const QRect second = view.visualRect(model.index(1, 0));
    // 30 pixels from the left lies over the name, well away from the buttons, so the click must
    // move the current row and leave the recorded presses at three.
    QTest::mouseClick(
        view.viewport(), Qt::LeftButton, {}, QPoint(second.left() + 30, second.center().y()));
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_EQ(firsts.size(), 3);
}
