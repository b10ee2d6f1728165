#pragma once

// The user dictionary's editor table on the main window's user-dictionary page. Every main
// window has one; all show the one shared UserDictModel, in its display order. Rows are added
// (Ctrl+K), deleted (Delete, Backspace), cut, copied and pasted through the clipboard, moved by
// drag while the table shows storage order, imported from files and found by text. Each change
// the table makes is sent to every main window (WindowMessage::UserDictChanged, this table as
// sender); the windows answer with reloadUserDict.
//
//   auto* view = new UserDictView(*UserDictModel::sharedInstance(), page);
//   view->setWordCountField(countLabel);
//   view->setOwnSearchField(findField);
//   // the main window, told of a change by call.sender:
//   view->reloadUserDict(call.sender);

#include <array>
#include <memory>

#include <QByteArray>
#include <QPointer>
#include <QTableView>

#include "gui/core/EditCommands.h"

class QLabel;
class QLineEdit;
class QMenu;
class UserDictModel;
class UserDictTableModel;

class UserDictView : public QTableView, public EditCommandTarget {
    Q_OBJECT

public:
    // Clipboard text under this type and as plain text: the rows, each line ended by CR.
    static inline const QString kStringArrayMimeType
        = QStringLiteral("application/x-yomira-StringArrayPasteboardType");
    // The tags of performFindPanelAction: show the find panel, find the next match.
    static constexpr int kShowFindPanelTag = 1;
    static constexpr int kFindNextTag = 2;

    explicit UserDictView(UserDictModel& rows, QWidget* parent = nullptr);
    ~UserDictView() override;

    UserDictModel& userDict() const { return mRows; }
    UserDictTableModel& tableModel() const { return *mTableModel; }
    // The model's exported bytes (the main window's Save As).
    QByteArray UTF8Data() const;

    // The field that shows the word count, and the page's own find field; not owned.
    void setWordCountField(QLabel* field);
    void setOwnSearchField(QLineEdit* field);
    // The field the find text comes from: the window's toolbar field named "SearchField" when
    // it has one (the page's own field is hidden then), else the page's own field (shown).
    QLineEdit* searchField();

    // The storage indexes of the selected rows, in table-row order.
    QList<int> selectedStorageIndexes() const;
    // Selects the rows showing the storage indexes and scrolls the first into view.
    void selectStorageIndexes(const QList<int>& storageIndexes);

    // Whether the command may run now: "performFindPanelAction" (tags 1 and 2), "saveDocumentAs",
    // "copy", "cut", "paste"; every other command is enabled.
    Q_INVOKABLE bool validateUserInterfaceItem(const QString& command, int tag = 0) const;
    // The Edit menu's Cut, Copy and Paste act on rows.
    bool takesEditCommand(EditCommand command) const override;
    void performEditCommand(EditCommand command) override;

public slots:
    // A line of text sent to the user dictionary: true when it became a row (selected).
    bool addString(const QString& text);
    // Adds "word <n>", selects it and scrolls to it.
    void addNewWord();
    // Re-sorts by the model's column and direction, keeping the same rows selected.
    void doSort();
    // Selects the last table row and scrolls it into view; nothing with no rows.
    void selectLastRow();
    void setUserDictWordCount();
    void deleteSelectedRows();
    void cut();
    void copy();
    void paste();
    // Finds the text from the row after the last match on, wrapping to the first row.
    void find(const QString& text);
    // Tag 1 starts from the first row again; the text is the sender's when it is a line edit,
    // else the search field's.
    void performFindPanelAction(int tag, QObject* sender = nullptr);
    // Asks for files and imports each.
    void importUserDict();
    // Imports the file and says how many rows were added, offering to save them, and names the
    // lines it left out (too long, or past the limit on adding rows): the count.
    int importFile(const QString& path);
    // The model's save: the rows written, or -3.
    int saveDocument();
    // Shows the rows as they are now, unless this table made the change.
    void reloadUserDict(const QObject* sender);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    // Every main window's table but this one reloads.
    void broadcastChange();
    // The model's rows changed: order, table, word count.
    void rowsChanged();
    void headerClicked(int column);
    void showSortIndicator();
    // Selects that table row alone, whatever keys are held, and scrolls it into view.
    void selectOnlyTableRow(int row);
    // Reloads the table, keeping the selected table rows that remain.
    void reloadKeepingSelection();
    std::unique_ptr<QMenu> contextMenu();

    UserDictModel& mRows;
    UserDictTableModel* mTableModel;
    QPointer<QLabel> mWordCountField;
    QPointer<QLineEdit> mOwnSearchField;
    // Storage index of the last match; -1 starts from the first row.
    int mLastLine = -1;
    QString mSearchString;
    // The direction each column was last sorted in (1 ascending).
    std::array<int, 6> mColumnDirections { 1, 1, 1, 1, 1, 1 };
};
