#pragma once

// The word-list editor: a window showing one word-list file as a table (row numbers, the
// cells, a delete button per row) with the list menu, the list-name field and the word count
// above it. Cells are edited in place; rows are added, duplicated and removed from the
// table's context menu, the delete buttons or the Delete key, each undoable; columns are added
// from the context menu and renamed from the header. The shared window shows the lists of the
// list folder and the EDICT lists; each other file the documents open gets a window of its own.
// An edited list is left (another list shown in its place, the window closed, the program
// quit) only once the user has answered whether to save it.
//
//   WordList::installFileLoader();                                 // at start-up
//   WordList::sharedList()->loadFile({}, Encoding::DetectAutomatically);   // the menu's list
//   WordList* own = WordList::loadFromNib();                       // a window for one file
//   own->loadFile(u"/home/me/words.csv"_s, Encoding::UTF8);

#include <QMainWindow>
#include <QPointer>
#include <QUndoStack>

#include "japanese/EncodingTable.h"
#include "study/WordListModel.h"

class EditableHeaderView;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

class WordList : public QMainWindow {
    Q_OBJECT

public:
    // The settings key of the data columns' font (QFont::toString).
    static inline const QString kFontKey = QStringLiteral("WordList Font");

    explicit WordList(QWidget* parent = nullptr);
    ~WordList() override;

    // The shared window, made on first use.
    static WordList* sharedList();
    // A new window of its own, deleted when closed.
    static WordList* loadFromNib();
    // Installs the loader through which the engine and the documents show word-list files:
    // files of the list folder go to the shared window, others to a window of their own.
    static void installFileLoader();
    // The extensions of the files the editor opens.
    static QStringList readableTypes();
    // "<data folder>/list".
    static QString listFolderPath();

    // Loads the file (no path: the list chosen in the list menu) and shows the window: the
    // rows loaded, 0 when nothing was. An edited list is left only once askToSaveChanges
    // agrees; a Cancel keeps it on show (its status Loaded). A missing file is handed to the
    // EDICT lists, which build the part-of-speech list named by its first word; any other
    // failure keeps the list, its edits too, and says why in the status field.
    int loadFile(const QString& path, CFStringEncoding encoding);
    WordListLoadStatus lastLoadStatus() const { return mLastLoadStatus; }

    // While the list is edited, asks whether to save its changes, naming the list: Save writes
    // it, Don't Save leaves the changes to whatever replaces or closes the list. False for
    // Cancel (Escape) and for a save that failed; nothing is dropped either way.
    bool askToSaveChanges();
    // The list's changes are let go: it is no longer edited and its undo steps are gone.
    void discardChanges();
    // The quit's question for every edited list in turn: false at the first Cancel, with
    // nothing dropped or closed.
    static bool askToSaveEveryList();
    // The quit is certain: every list window closes without asking again.
    static void closeEveryList();
    // A line joined the end of the file at the path (a main window's Add line to word list):
    // a window showing that file takes it as its last row, so that its Save keeps the line.
    // Whether the list is edited stays as it was: the file holds the line already.
    static void lineAppendedToFile(const QString& path);

    const QString& fileName() const { return mModel.fileName(); }
    WordListModel& model() { return mModel; }
    QTableView& tableView() const { return *mTable; }
    EditableHeaderView& header() const { return *mHeader; }
    QUndoStack& undoStack() { return mUndoStack; }
    QAction& saveAction() const { return *mSave; }
    QAction& deleteAction() const { return *mDelete; }
    QAction& cutAction() const { return *mCut; }

    // Shows the window in front, active.
    void bringToFront();
    // Refreshes the columns from the rows and applies the stored font.
    int updateList();
    // Fits the columns to their text and the window to the table.
    void updateSize();
    void showListSize();

    // When the list's encoding cannot hold a row, asks whether to save the list in UTF-8,
    // naming the row: false for Cancel (Escape).
    bool agreeOnEncodingToWrite();
    // Writes the list to its file, keeping the old text as the "-sav" backup: false, with an
    // alert and the list still modified, when it cannot be written; false, with the list still
    // modified, when the user would not have it in UTF-8.
    bool saveDocument();
    // Asks for a ".txt" path and writes the list there.
    void saveDocumentAs();
    // Writes the list to the path and takes it as the list's file.
    bool saveDocumentAs(const QString& path);

    // The context menu of the table at the row and column; null outside the rows.
    std::unique_ptr<QMenu> menuForCell(int row, int column);
    void addRowAbove(int row);
    void addRowBelow(int row);
    void duplicate(int row);
    void deleteRow(int row);
    void addColumnBefore(int column);
    void addColumnAfter(int column);
    // Removes the selected row, undoably.
    void deleteSelectedRow();
    void doChangeFont();
    void changeFont(const QFont& font);

    // The list menu's and the list-name field's choices, loaded into the shared window.
    void popupAction(const QString& title);
    void textFieldAction(const QString& name);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void buildActions();
    void fillListMenu();
    // The list menu's item of the list shown.
    void selectShownList();
    void takeLastLineOfFile();
    void selectRow(int row);
    int selectedRow() const;
    void validateUserInterfaceItems();
    void sortByColumn(int column);
    QFont dataFont() const;

    WordListModel mModel;
    QUndoStack mUndoStack;
    QTableView* mTable = nullptr;
    EditableHeaderView* mHeader = nullptr;
    QComboBox* mListMenu = nullptr;
    QLabel* mStatus = nullptr;
    QLineEdit* mListName = nullptr;
    QAction* mSave = nullptr;
    QAction* mSaveAs = nullptr;
    QAction* mCut = nullptr;
    QAction* mDelete = nullptr;
    WordListLoadStatus mLastLoadStatus = WordListLoadStatus::Missing;
    // Set while a load the user agreed to runs: a list built first (an EDICT list) comes back
    // through loadFile, which must not ask again.
    bool mLeavingAnswered = false;
    int mSortColumn = -1;
    Qt::SortOrder mSortOrder = Qt::DescendingOrder;
};
