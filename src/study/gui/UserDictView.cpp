/*
 * Edits the shared user dictionary in a table: its commands act on UserDictModel directly and then
 * bring the table up to date. Rows are mostly carried between steps as storage indexes, since
 * display rows shift with a sort. A change usually runs in this order: alter the rows, re-sort,
 * reset the table model, select by storage index, tell the main windows. Selecting must follow the
 * reset, which clears the selection. The search position and the remembered sort directions belong
 * to this view, the rows and their current order to every view of the model.
 */
#include "study/gui/UserDictView.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QToolBar>

#include "study/UserDictModel.h"
#include "study/gui/UserDictTableModel.h"
#include "study/gui/UserDictTransfer.h"
#include "util/process/UiBridge.h"
#include "widgets/TableContextMenu.h"
#include "widgets/TableFonts.h"

namespace {

constexpr int kIndexColumnWidth = 48;
constexpr int kFieldColumnWidth = 140;
// An import message names this many of the lines it left out and counts the rest: a box
// taller than the screen would hide its buttons.
constexpr qsizetype kMostNamedLines = 20;

bool isAddRowKey(const QKeyEvent& event)
{
    // Ctrl must be the only modifier: Ctrl+Shift+K is not taken.
    return event.key() == Qt::Key_K && event.modifiers() == Qt::ControlModifier;
}

bool isDeleteKey(const QKeyEvent& event)
{
    // The keypad's Del key carries KeypadModifier, so that one is ignored. With another modifier
    // the key is no deletion; Shift+Delete, for one, can be the platform's Cut.
    return (event.key() == Qt::Key_Delete || event.key() == Qt::Key_Backspace)
        && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool isClipboardKey(const QKeyEvent& event)
{
    return event.matches(QKeySequence::Copy) || event.matches(QKeySequence::Cut)
        || event.matches(QKeySequence::Paste);
}

// The clipboard's rows as text: our own type first, else plain text from anywhere.
std::optional<QString> clipboardRowsText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return std::nullopt;
    // copy writes this type as UTF-8. An empty text still counts as a value; nullopt means that
    // the clipboard has no text to offer.
    if (data->hasFormat(UserDictView::kStringArrayMimeType))
        return QString::fromUtf8(data->data(UserDictView::kStringArrayMimeType));
    if (data->hasText())
        return data->text();
    return std::nullopt;
}

// The toolbar's search field of the window, when it has one.
QLineEdit* toolbarSearchField(const QWidget* window)
{
    if (!window)
        return nullptr;
    for (const QToolBar* toolbar : window->findChildren<QToolBar*>()) {
        for (QLineEdit* field : toolbar->findChildren<QLineEdit*>()) {
            // Matched by object name or by class name. The panel's own field has a different
            // object name.
            if (field->objectName() == QLatin1String("SearchField")
                || field->inherits("SearchField"))
                return field;
        }
    }
    return nullptr;
}

// The headwords joined by commas, the first ones only when there are many.
QString namedLines(const QStringList& headwords)
{
    if (headwords.size() <= kMostNamedLines)
        return headwords.join(QStringLiteral(", "));
    // With 23 headwords, 20 are named and "and 3 more" follows. The words are joined outside arg,
    // so a "%1" in one of them stays as it is.
    return headwords.first(kMostNamedLines).join(QStringLiteral(", ")) + QStringLiteral(", ")
        + UserDictView::tr("and %1 more").arg(headwords.size() - kMostNamedLines);
}

} // namespace

UserDictView::UserDictView(UserDictModel& rows, QWidget* parent)
    : QTableView(parent)
    , mRows(rows)
    , mTableModel(new UserDictTableModel(rows, this))
{
    // Comes first: the column widths, the selection model and the last row's selection below
    // depend on it.
    setModel(mTableModel);
    setObjectName(QStringLiteral("UserDictView"));
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(DoubleClicked | EditKeyPressed | SelectedClicked);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(TableFonts::rowHeightForFont(font()));
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setStretchLastSection(true);
    setColumnWidth(0, kIndexColumnWidth);
    // Columns 1 to 4 only; the last one stretches to fill the table.
    for (int column = 1; column < UserDictTableModel::kColumnCount - 1; ++column)
        setColumnWidth(column, kFieldColumnWidth);
    // The table's built-in sorting stays off, because the order belongs to the shared rows; a
    // click is handled in headerClicked.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &UserDictView::headerClicked);
    showSortIndicator();

    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // Drops land between rows, never on a cell.
    setDragDropOverwriteMode(false);
    // Emitted after the model's reset has cleared the selection, so the moved rows are selected
    // again at their new places before the other windows hear of the move.
    connect(mTableModel, &UserDictTableModel::rowsDropped, this, [this](const QList<int>& moved) {
        selectStorageIndexes(moved);
        broadcastChange();
    });

    TableFonts::setDefaultFont(*this);
    TableContextMenu::install(
        this, [this](QAbstractItemView&, const QContextMenuEvent&) { return contextMenu(); });
    // Gives paste a place to insert from the start, since it does nothing without a selected row.
    selectLastRow();
}

UserDictView::~UserDictView() = default;

QByteArray UserDictView::UTF8Data() const
{
    return mRows.UTF8Data();
}

void UserDictView::setWordCountField(QLabel* field)
{
    mWordCountField = field;
    setUserDictWordCount();
}

void UserDictView::setOwnSearchField(QLineEdit* field)
{
    mOwnSearchField = field;
}

QLineEdit* UserDictView::searchField()
{
    // The toolbar's field wins and hides the page's own, so that the user sees one search field.
    // The own field returns when the toolbar has none; null when there is neither.
    if (QLineEdit* toolbarField = toolbarSearchField(window())) {
        if (mOwnSearchField)
            mOwnSearchField->hide();
        return toolbarField;
    }
    if (mOwnSearchField)
        mOwnSearchField->show();
    return mOwnSearchField;
}

QList<int> UserDictView::selectedStorageIndexes() const
{
    QList<int> tableRows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        tableRows.append(index.row());
    // The selection model lists rows in no promised order. Sorted by display row, the result
    // follows what the user sees, so copied text does too; the storage indexes themselves need not
    // ascend.
    std::sort(tableRows.begin(), tableRows.end());
    QList<int> storage;
    for (const int row : tableRows) {
        const int index = mRows.sortedItemAtRow(row);
        if (index >= 0)
            storage.append(index);
    }
    return storage;
}

void UserDictView::selectStorageIndexes(const QList<int>& storageIndexes)
{
    QItemSelection selection;
    int firstRow = -1;
    for (const int index : storageIndexes) {
        // Indexes outside the list are skipped, including the -1 that stands for no row.
        if (index < 0 || index >= mRows.count())
            continue;
        const int row = mRows.sortedIndexOfRow(index);
        selection.select(mTableModel->index(row, 0),
            mTableModel->index(row, UserDictTableModel::kColumnCount - 1));
        // The row of the first valid index given, not the topmost one, becomes current and is
        // scrolled to.
        if (firstRow < 0)
            firstRow = row;
    }
    // Cleared before the return below, so a list without a valid index leaves nothing selected.
    selectionModel()->clearSelection();
    if (firstRow < 0)
        return;
    // NoUpdate moves the current cell without touching the selection. Column 1 is chosen because
    // column 0 cannot be edited, so the edit key opens the word.
    selectionModel()->setCurrentIndex(
        mTableModel->index(firstRow, 1), QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::Select);
    scrollTo(mTableModel->index(firstRow, 0));
}

bool UserDictView::validateUserInterfaceItem(const QString& command, int tag) const
{
    const bool hasRows = mRows.count() > 0;
    if (command == QLatin1String("performFindPanelAction")) {
        if (tag != kShowFindPanelTag && tag != kFindNextTag)
            return false;
        // Looks the field up directly: searchField would show or hide the page's own field, which
        // a mere query must not do.
        const QLineEdit* toolbarField = toolbarSearchField(window());
        const QLineEdit* field = toolbarField ? toolbarField : mOwnSearchField.data();
        return hasRows && field && !field->text().isEmpty();
    }
    if (command == QLatin1String("saveDocumentAs"))
        return hasRows;
    if (command == QLatin1String("copy") || command == QLatin1String("cut"))
        return hasRows && !selectedStorageIndexes().isEmpty();
    if (command == QLatin1String("paste"))
        return clipboardRowsText().has_value();
    // A command not named above counts as enabled.
    return true;
}

bool UserDictView::addString(const QString& text)
{
    // A refused row changes nothing: no reload, no new selection and no message to the windows.
    if (!mRows.addString(text))
        return false;
    rowsChanged();
    // A new row is the last in storage wherever the sort shows it. Its display row is known only
    // after rowsChanged has re-sorted.
    selectStorageIndexes({ mRows.count() - 1 });
    broadcastChange();
    return true;
}

void UserDictView::addNewWord()
{
    if (!mRows.addNewWord())
        return;
    rowsChanged();
    selectStorageIndexes({ mRows.count() - 1 });
    broadcastChange();
}

void UserDictView::doSort()
{
    // Storage indexes are kept because a sort changes only the display order: they still name the
    // same words afterwards, while display rows would not.
    const QList<int> selected = selectedStorageIndexes();
    mRows.doSort(-1, -1);
    mTableModel->reload();
    selectStorageIndexes(selected);
    showSortIndicator();
}

void UserDictView::rowsChanged()
{
    // The order must be renewed before the reset, because the table reads its rows through it. The
    // selection is lost here and left to the caller.
    mRows.resort();
    mTableModel->reload();
    setUserDictWordCount();
}

void UserDictView::selectLastRow()
{
    const int rows = mTableModel->rowCount();
    if (rows > 0)
        selectOnlyTableRow(rows - 1);
}

void UserDictView::selectOnlyTableRow(int row)
{
    // Not QTableView::selectRow: that reads the keyboard, and a Shift held while the table
    // opens or a row goes would extend the selection or select nothing.
    selectStorageIndexes({ mRows.sortedItemAtRow(row) });
}

void UserDictView::setUserDictWordCount()
{
    if (!mWordCountField)
        return;
    const int rows = mRows.count();
    // One word has a text of its own, so that it reads correctly even when no translation supplies
    // the plural forms of %n.
    if (rows == 0)
        mWordCountField->clear();
    else if (rows == 1)
        mWordCountField->setText(tr("1 word"));
    else
        mWordCountField->setText(tr("%n words", nullptr, rows));
}

void UserDictView::deleteSelectedRows()
{
    QList<int> doomed = selectedStorageIndexes();
    if (doomed.isEmpty())
        return;
    const QModelIndex current = currentIndex();
    // Taken before the deletion, while the display rows still match the selection: the current row
    // when it is selected, otherwise the last one the selection lists.
    const int anchor = current.isValid() && selectionModel()->isRowSelected(current.row())
        ? current.row()
        : selectionModel()->selectedRows().back().row();
    // From the last storage index back, so that the ones still to go keep their place.
    std::sort(doomed.begin(), doomed.end(), std::greater<>());
    // With storage indexes 2 and 5 doomed, 5 goes first and 2 still names the same row. deleteRow
    // takes a display row, so each index is mapped only when its turn comes.
    for (const int index : doomed)
        mRows.deleteRow(mRows.sortedIndexOfRow(index));
    mTableModel->reload();
    // The row above the anchor is selected: anchor 4 selects row 3. Nothing is selected when the
    // anchor was the top row or the rows left no longer reach that far.
    if (anchor > 0 && anchor - 1 < mTableModel->rowCount())
        selectOnlyTableRow(anchor - 1);
    // Keeps the row just selected, since doSort restores the selection by storage index.
    doSort();
    setUserDictWordCount();
    broadcastChange();
}

void UserDictView::copy()
{
    const QString text = userDictClipboardText(mRows, selectedStorageIndexes());
    // Without selected rows the clipboard keeps what it has.
    if (text.isEmpty())
        return;
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    // Plain text serves other programs; this second form is the one clipboardRowsText looks for
    // first.
    data->setData(kStringArrayMimeType, text.toUtf8());
    // The clipboard takes ownership of the data, hence the release.
    QGuiApplication::clipboard()->setMimeData(data.release());
}

bool UserDictView::takesEditCommand(EditCommand command) const
{
    // Must name the same commands as performEditCommand, which ignores the others.
    return command == EditCommand::Cut || command == EditCommand::Copy
        || command == EditCommand::Paste;
}

void UserDictView::performEditCommand(EditCommand command)
{
    if (command == EditCommand::Cut)
        cut();
    else if (command == EditCommand::Copy)
        copy();
    else if (command == EditCommand::Paste)
        paste();
}

void UserDictView::cut()
{
    // The text has to be taken while the rows still exist.
    copy();
    deleteSelectedRows();
}

void UserDictView::paste()
{
    const std::optional<QString> text = clipboardRowsText();
    const QList<int> selected = selectedStorageIndexes();
    if (!text || selected.isEmpty())
        return;
    const QModelIndex current = currentIndex();
    // A storage position, just after the current row if it is selected, otherwise after the lowest
    // selected row in the table. If the current row has storage index 4, the pasted rows go to 5,
    // 6 and so on; the sort may show them elsewhere.
    int position = current.isValid() && selectionModel()->isRowSelected(current.row())
        ? mRows.sortedItemAtRow(current.row()) + 1
        : selected.back() + 1;
    QList<int> inserted;
    for (const UserDictRow& row : userDictRowsFromText(*text)) {
        // A full list refuses the row and says so; the rest of the text stays out.
        if (!mRows.insertObject(row, position, this))
            break;
        // Records the row's index, then moves on, so the pasted rows keep the order of the text.
        inserted.append(position++);
    }
    rowsChanged();
    // Selects the pasted rows; if none went in, the selection ends up empty.
    selectStorageIndexes(inserted);
}

void UserDictView::find(const QString& text)
{
    if (text.isEmpty())
        return;
    // Continues after the last hit and then wraps round: after a hit at 7 the search runs from 8,
    // then from 0. A word that matches only once is therefore found again.
    int found = mRows.findOneWord(text, mLastLine + 1);
    if (found < 0)
        found = mRows.findOneWord(text, 0);
    // Without a hit, the selection and the search position stay as they were.
    if (found < 0)
        return;
    mLastLine = found;
    selectStorageIndexes({ found });
    mSearchString = text;
    // Takes the focus from the search field, so that the next keys act on the row found.
    setFocus();
}

void UserDictView::performFindPanelAction(int tag, QObject* sender)
{
    if (tag != kShowFindPanelTag && tag != kFindNextTag)
        return;
    // The next search starts at row 0, since find begins one after mLastLine.
    if (tag == kShowFindPanelTag)
        mLastLine = -1;
    // A sender that is a line edit supplies the text itself. From anything else, or null, the
    // search falls back on the field that searchField picks.
    const QLineEdit* field = qobject_cast<QLineEdit*>(sender);
    if (!field)
        field = searchField();
    if (field)
        find(field->text());
}

void UserDictView::importUserDict()
{
    const QStringList paths = QFileDialog::getOpenFileNames(
        this, tr("Import User Dictionary"), {}, tr("User dictionaries (*.utf8);;All files (*)"));
    // A cancelled dialog returns no paths, so nothing happens. Otherwise each file is imported and
    // reported on its own.
    for (const QString& path : paths)
        importFile(path);
}

int UserDictView::importFile(const QString& path)
{
    const UserDictImportResult result = importUserDictFile(mRows, path);
    // Collects one paragraph for each reason lines were left out. Each starts with a line break,
    // so the whole can follow either message below, and it stays empty when nothing was refused.
    QString refused;
    if (!result.tooLong.isEmpty()) {
        refused += u'\n'
            + tr("Lines longer than the user dictionary holds (%1 bytes) are not imported: ")
                  .arg(UserDictModel::kMaxLineBytes)
            + namedLines(result.tooLong);
    }
    if (const qsizetype pastLimit = result.pastLimit.size(); pastLimit > 0) {
        refused += u'\n'
            + (pastLimit == 1
                    ? tr("The user dictionary takes new words up to %1 entries; one line is not "
                         "imported: ")
                          .arg(UserDictModel::kMaxRows)
                    : tr("The user dictionary takes new words up to %1 entries; %2 lines are not "
                         "imported: ")
                          .arg(UserDictModel::kMaxRows)
                          .arg(pastLimit))
            + namedLines(result.pastLimit);
    }
    if (const int unreadable = result.unreadable; unreadable > 0) {
        refused += u'\n'
            + (unreadable == 1
                    ? tr("One line reads neither as UTF-8 nor in the file's encoding and is not "
                         "imported.")
                    : tr("%1 lines read neither as UTF-8 nor in the file's encoding and are not "
                         "imported.")
                          .arg(unreadable));
    }
    const int added = result.added;
    // The reasons are shown here too, since they may explain why no word came in.
    if (added == 0) {
        runAlert({ AlertStyle::Warning, tr("Nothing to import") + refused, { tr("OK") } });
        return 0;
    }
    // Done before the question, so that the new words are already in the table while the user
    // decides about saving.
    rowsChanged();
    broadcastChange();
    const QString message = added == 1 ? tr("One word is successfully imported")
                                       : tr("%1 words are successfully imported").arg(added);
    if (runAlert(
            { AlertStyle::Warning, message + refused, { tr("Save UserDict"), tr("Save later") } })
        == kAlertFirstButton)
        saveDocument();
    // The count is returned whether or not the user saved, and even if saving failed.
    return added;
}

int UserDictView::saveDocument()
{
    const int written = mRows.save();
    // Only a negative result is a failure; zero passes without a message.
    if (written < 0) {
        UserDictModel::runAlert(UserDictModel::tr("The user dictionary could not be saved to %1.")
                                    .arg(UserDictModel::userDictPath()));
    }
    return written;
}

void UserDictView::reloadUserDict(const QObject* sender)
{
    // The view's own broadcasts can come back to it. Reloading then would replace the selection it
    // has just made by storage index with one kept by row number.
    if (sender == this || sender == mTableModel)
        return;
    reloadKeepingSelection();
    setUserDictWordCount();
}

void UserDictView::reloadKeepingSelection()
{
    // Keeps display row numbers, unlike doSort: after a change made elsewhere, the old storage
    // indexes may name other words. They are read before the reset clears the selection, and rows
    // past the new end are dropped.
    QList<int> tableRows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        tableRows.append(index.row());
    mTableModel->reload();
    for (const int row : tableRows) {
        if (row < mTableModel->rowCount())
            selectionModel()->select(mTableModel->index(row, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void UserDictView::broadcastChange()
{
    // Passes this view as the sender, which is how reloadUserDict recognises its own change.
    toMainWindows(WindowCall { WindowMessage::UserDictChanged, {}, 0, this });
}

void UserDictView::headerClicked(int column)
{
    mRows.setLastClickedColumn(column);
    const auto remembered = static_cast<size_t>(column);
    // A negative column turns into a huge number in the cast, so this one test covers both ends.
    if (remembered >= mColumnDirections.size())
        return;
    // A second click on the sort column turns its direction round.
    if (column == mRows.sortColumn())
        mColumnDirections[remembered] = 1 - mRows.sortDirection();
    const QList<int> selected = selectedStorageIndexes();
    mRows.doSort(column, mColumnDirections[remembered]);
    mTableModel->reload();
    selectStorageIndexes(selected);
    showSortIndicator();
}

void UserDictView::showSortIndicator()
{
    // Shows the order the rows really have; a direction other than 1 counts as descending.
    horizontalHeader()->setSortIndicator(
        mRows.sortColumn(), mRows.sortDirection() == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

std::unique_ptr<QMenu> UserDictView::contextMenu()
{
    std::unique_ptr<QMenu> menu = TableFonts::contextMenuWithSeparator(*this);
    menu->addAction(tr("Add Word"), this, &UserDictView::addNewWord);
    menu->addSeparator();
    // The titles are only marked for translation here and translated in the loop. The command
    // names are those validateUserInterfaceItem is asked about.
    const struct {
        const char* title;
        const char* command;
        void (UserDictView::*slot)();
    } items[] = {
        { QT_TR_NOOP("Cut"), "cut", &UserDictView::cut },
        { QT_TR_NOOP("Copy"), "copy", &UserDictView::copy },
        { QT_TR_NOOP("Paste"), "paste", &UserDictView::paste },
        { QT_TR_NOOP("Delete"), "delete", &UserDictView::deleteSelectedRows },
    };
    for (const auto& item : items) {
        QAction* action = menu->addAction(tr(item.title), this, item.slot);
        // "delete" is asked separately: validateUserInterfaceItem does not know it and would
        // enable it without a selection. The menu is built anew for each request, so the states
        // fit that moment.
        const bool enabled = qstrcmp(item.command, "delete") == 0
            ? !selectedStorageIndexes().isEmpty()
            : validateUserInterfaceItem(QString::fromLatin1(item.command));
        action->setEnabled(enabled);
    }
    return menu;
}

void UserDictView::keyPressEvent(QKeyEvent* event)
{
    if (isAddRowKey(*event)) {
        // Added where the order puts it, the selection kept.
        if (mRows.addNewWord()) {
            // doSort restores the old selection, where rowsChanged would leave none; the word
            // count then has to be renewed separately.
            doSort();
            setUserDictWordCount();
            broadcastChange();
        }
    } else if (isDeleteKey(*event)) {
        deleteSelectedRows();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::Cut)) {
        cut();
    } else if (event->matches(QKeySequence::Paste)) {
        paste();
    } else {
        QTableView::keyPressEvent(event);
        // Returns before the accept below, so the base class decides whether the key travels on to
        // the parent.
        return;
    }
    // A key handled above is used up even when it changed nothing, such as Delete without a
    // selection.
    event->accept();
}

bool UserDictView::event(QEvent* event)
{
    // The table's own keys win over window shortcuts of the same keys.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // Accepting the override makes Qt deliver the key as an ordinary key press, which
        // keyPressEvent then handles. A key added there needs a test here too if a window shortcut
        // may also use it.
        if (isAddRowKey(key) || isDeleteKey(key) || isClipboardKey(key)) {
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

void UserDictView::startDrag(Qt::DropActions supportedActions)
{
    Q_UNUSED(supportedActions);
    // The drop moves the rows itself: the base class would then clear the dragged cells.
    std::unique_ptr<QMimeData> data(mTableModel->mimeData(selectionModel()->selectedRows()));
    // mimeData gives null when no selected row maps to a storage index, so no drag starts.
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data.release());
    // Runs until the drop or its cancellation. The result is not needed, because dropMimeData has
    // already moved the rows and rowsDropped has restored the selection.
    drag->exec(Qt::MoveAction);
}
