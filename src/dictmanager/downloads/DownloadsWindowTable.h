#pragma once

// The list of the downloads window. The Delete and Backspace keys delete the selected
// downloads when they come up, not when they go down, so a held key cannot delete row after
// row; Ctrl+C and Ctrl+V copy and paste through the window. A click held for 0.3 s opens the
// row's menu (ClickHoldTracker). Rows drag out as their addresses; the list's own rows are
// not taken back as new downloads. Main thread only.

#include <QListView>

class DownloadsTableView : public QListView {
    Q_OBJECT

public:
    explicit DownloadsTableView(QWidget* parent = nullptr);

signals:
    void deleteKeyReleased();
    void copyRequested();
    void pasteRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
};
