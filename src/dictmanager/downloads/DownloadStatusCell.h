#pragma once

// One row of the downloads window: the file's icon and name, on the name line the progress of
// a running download, under it a bar or the status text, and at the right end two buttons
// (pause or resume, and reveal). The delegate paints from the row's DownloadRowState (the
// model's kDownloadRowStateRole) and reports button presses; what they do is the window's.
// Main thread only.
//
//   auto* cell = new DownloadStatusCell(view);
//   view->setItemDelegate(cell);
//   connect(cell, &DownloadStatusCell::firstButtonPressed, ...);   // pause / resume / retry

#include <cstdint>

#include <QDateTime>
#include <QIcon>
#include <QMetaType>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

// What a row shows of its download. Status: 0 running, 1 paused, 2 finished, 3 failed, 4 none.
struct DownloadRowState {
    int status = 4;
    QString fileName;
    QIcon icon;
    int64_t expectedLength = -1; // -1: the server gave none
    int64_t downloadedLength = -1;
    QDateTime startTime;
    QDateTime endTime;
    QString errorText; // the failure's description and reason, empty when unknown
    QString host; // of the transfer's address
};
Q_DECLARE_METATYPE(DownloadRowState)

// The model role whose value is the row's DownloadRowState.
inline constexpr int kDownloadRowStateRole = Qt::UserRole + 1;

class DownloadStatusCell : public QStyledItemDelegate {
    Q_OBJECT

public:
    // What the first button does for a status: pause a running download, resume a paused
    // one, retry a failed one; a finished one has no first button.
    enum class FirstButton { None, Pause, Resume, Retry };
    static FirstButton firstButtonFor(int status);

    // Where a row's parts go in its frame F: buttons of width W in a strip of 2W + 10 at the
    // right end; the name from F.x + icon + 9 on the top line; the bar (12 high) or status text
    // under it, as wide as what the icon and the strip leave less 13.
    struct Layout {
        QRect iconRect;
        QRect fileRect;
        QRect infoRect;
        QRect barRect;
        QRect firstButton;
        QRect secondButton;
    };
    static Layout layoutFor(const QRect& frame, QSize iconSize, QSize nameSize, int buttonWidth);

    // The name line's text of a running download at `now`: "Contacting <host>" before any
    // length is known, else " 512.0 KB of 1.00 MB (128.0KB/sec) - 50% - 4 seconds left" (the
    // time left only from one second up; an unknown total reads "?").
    static QString progressText(const DownloadRowState& row, const QDateTime& now);
    // The text under the name of a row that is not running: "Paused (37% done)", the size of
    // a finished file ("500 bytes", "2.0 KB") or "Completed", the failure or "Failed"; empty
    // for a running row or one without status.
    static QString statusText(const DownloadRowState& row);
    // Received ÷ expected, 0 while no total is known.
    static double fractionDone(const DownloadRowState& row);

    explicit DownloadStatusCell(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Handles a press on a button at once, on the press.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    // The row's layout in the view with these options.
    Layout layoutOf(const QStyleOptionViewItem& option, const DownloadRowState& row) const;

signals:
    void firstButtonPressed(const QModelIndex& index, DownloadStatusCell::FirstButton action);
    void revealPressed(const QModelIndex& index);

private:
    QFont nameFont(const QStyleOptionViewItem& option) const;
    QFont progressFont(const QStyleOptionViewItem& option) const;
    void paintBar(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
        const DownloadRowState& row) const;
};
