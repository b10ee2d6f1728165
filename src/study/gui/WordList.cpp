/*
 * Shows one word list file in a table window and lets the user edit, sort and save it. Files in
 * the list folder go to one shared window that is hidden on closing, and other files each get a
 * window that deletes itself on closing. Loading, closing and quitting all follow the same order:
 * askToSaveChanges gets the user's answer, then discardChanges drops the undo history and the
 * dirty mark. Row edits are pushed on the undo stack and column insertions go straight to the
 * model; both are followed by updateList where the table must be set up again. The model's signals
 * keep the word count, the modified mark and the enabled menu items in step.
 */
#include "study/gui/WordList.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/index/EdictWordLists.h"
#include "engine/prefs/WordListServices.h"
#include "japanese/gui/EncodingMenus.h"
#include "study/WordListColumnWidths.h"
#include "study/WordListFile.h"
#include "study/gui/EditableHeaderView.h"
#include "study/gui/WordListDelegates.h"
#include "study/gui/WordListRowCommands.h"
#include "util/files/DataFolder.h"
#include "util/files/FilePaths.h"
#include "util/process/Defaults.h"
#include "util/process/SaveChangesQuestion.h"
#include "util/process/UiBridge.h"
#include "util/text/StringUtils.h"
#include "widgets/TableFonts.h"

using namespace Qt::StringLiterals;

namespace {

// Also the base of other widths: the status label is at least 240 / 2 = 120 wide, and a new window
// is 240 * 2 + 60 = 540 wide.
constexpr int kMenuWidth = 240;
constexpr int kDefaultHeight = 500;

// Loaded gives an empty string. The switch has no default, so a compiler that warns about
// unhandled enumerators points here when a status is added.
QString loadFailure(WordListLoadStatus status)
{
    switch (status) {
    case WordListLoadStatus::Empty:
        return WordList::tr("The file is empty");
    case WordListLoadStatus::TooLarge:
        return WordList::tr("The file is too large");
    case WordListLoadStatus::ConversionFailed:
        return WordList::tr("The numbered list could not be converted");
    case WordListLoadStatus::Missing:
    case WordListLoadStatus::Unreadable:
        return WordList::tr("The file cannot be read");
    case WordListLoadStatus::Loaded:
        break;
    }
    return {};
}

// Compares the path text after cleanPath, without resolving links. The added slash keeps out
// siblings: with the folder /data/list, /data/list/a.lst is inside and /data/lists/a.lst is not.
// With no data folder the answer is false.
bool isInListFolder(const QString& path)
{
    const QString folder = QDir::cleanPath(WordList::listFolderPath());
    return !folder.isEmpty() && QDir::cleanPath(path).startsWith(folder + u'/');
}

// Takes hidden windows too, so the shared list counts after it was closed. The callers close
// windows or put up questions while they loop, which can delete a window; the QPointer then turns
// null and must be tested before each use.
QList<QPointer<WordList>> openWordLists()
{
    QList<QPointer<WordList>> lists;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* list = qobject_cast<WordList*>(window))
            lists.append(list);
    }
    return lists;
}

// Picks the window for a file by its folder and turns the window's last load status into the yes
// or no that the loader interface wants. The status is used because loadFile returns 0 both for a
// failure and for a list the user chose not to leave.
class WordListWindowLoader : public WordListFileLoader {
public:
    bool load(const QString& path, CFStringEncoding encoding) const override
    {
        if (isInListFolder(path)) {
            // An edited list the user chose to stay with answers too: the file is not opened
            // as a text instead.
            WordList* shared = WordList::sharedList();
            shared->loadFile(path, encoding);
            return shared->lastLoadStatus() == WordListLoadStatus::Loaded;
        }
        WordList* own = WordList::loadFromNib();
        own->loadFile(path, encoding);
        if (own->lastLoadStatus() == WordListLoadStatus::Loaded)
            return true;
        // WA_DeleteOnClose acts when a window is closed, and this one is given up without that, so
        // it is deleted here.
        own->deleteLater();
        return false;
    }
};

} // namespace

// The order matters: buildActions hangs its delete button delegate on the table that buildWindow
// makes, and validateUserInterfaceItems needs both the table and the actions. The last call gives
// the actions their first enabled state, before any signal has come.
WordList::WordList(QWidget* parent)
    : QMainWindow(parent)
{
    buildWindow();
    buildActions();
    connect(&mModel, &WordListModel::dirtyChanged, this, [this](bool dirty) {
        setWindowModified(dirty);
        validateUserInterfaceItems();
    });
    // Undo and redo change the model without passing through the row methods here, so the count
    // follows the model's signals instead of being set by each edit.
    connect(&mModel, &QAbstractItemModel::rowsInserted, this, &WordList::showListSize);
    connect(&mModel, &QAbstractItemModel::rowsRemoved, this, &WordList::showListSize);
    connect(&mModel, &QAbstractItemModel::modelReset, this, [this] {
        showListSize();
        // A reset drops the selection without telling.
        validateUserInterfaceItems();
    });
    validateUserInterfaceItems();
}

WordList::~WordList() = default;

// Made on first use and without WA_DeleteOnClose, so closing hides it and the next call returns
// the same window. Should it be deleted after all, the QPointer is null and a new one is made.
WordList* WordList::sharedList()
{
    static QPointer<WordList> shared;
    if (!shared)
        shared = new WordList;
    return shared;
}

// The window comes back unshown and empty; loadFile shows it once a list is in it. After that
// nobody has to delete it, as closing does.
WordList* WordList::loadFromNib()
{
    auto* window = new WordList;
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
}

void WordList::installFileLoader()
{
    WordListFileLoader::install(std::make_shared<const WordListWindowLoader>());
}

QStringList WordList::readableTypes()
{
    return { QStringLiteral("scv"), QStringLiteral("tcv"), QStringLiteral("wks"),
        QStringLiteral("lst"), QStringLiteral("list") };
}

// Empty while no data folder is set. Test for that before making a QDir of it, since a QDir of an
// empty path means the current directory.
QString WordList::listFolderPath()
{
    if (gDataFolder.empty())
        return {};
    return QString::fromStdString(joinedPath(gDataFolder, "list"));
}

void WordList::buildWindow()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 4, 0, 0);
    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(10, 0, 10, 0);
    mListMenu = new QComboBox(central);
    mListMenu->setFixedWidth(kMenuWidth);
    mStatus = new QLabel(central);
    mStatus->setMinimumWidth(kMenuWidth / 2);
    mListName = new QLineEdit(central);
    mListName->setPlaceholderText(tr("List name"));
    mListName->setMaximumWidth(kMenuWidth);
    strip->addWidget(mListMenu);
    strip->addSpacing(20);
    strip->addWidget(mStatus, 1);
    strip->addWidget(mListName);
    layout->addLayout(strip);

    mTable = new QTableView(central);
    mHeader = new EditableHeaderView(mTable);
    mHeader->setHeaderLineToggle(
        [this] { return mModel.hasHeader(); }, [this] { mModel.toggleHasHeader(); });
    mTable->setHorizontalHeader(mHeader);
    mTable->setModel(&mModel);
    mTable->verticalHeader()->hide();
    mTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With one row at most selected, selectedRow can take the first of the selection as the whole
    // of it.
    mTable->setSelectionMode(QAbstractItemView::SingleSelection);
    mTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    mTable->setContextMenuPolicy(Qt::CustomContextMenu);
    // Column 0 holds the row numbers. The delegate reset in buildActions starts at column 1 so
    // that this one stays in place.
    mTable->setItemDelegateForColumn(0, new RowNumberDelegate(mTable));
    mHeader->setSortIndicatorShown(true);
    layout->addWidget(mTable, 1);
    setCentralWidget(central);
    resize(kMenuWidth * 2 + 60, kDefaultHeight);
    // Qt puts its modified mark where "[*]" stands; setWindowModified needs it in every title set
    // on this window.
    setWindowTitle(tr("Word List") + u"[*]"_s);

    fillListMenu();
    // activated comes from the user's choice alone, so the setCurrentIndex in selectShownList does
    // not load a list again.
    connect(mListMenu, &QComboBox::activated, this,
        [this](int item) { popupAction(mListMenu->itemText(item)); });
    connect(
        mListName, &QLineEdit::returnPressed, this, [this] { textFieldAction(mListName->text()); });
    // The position is in viewport coordinates, which rowAt and columnAt expect as well. Below the
    // last row rowAt gives -1, for which menuForCell returns no menu.
    connect(mTable, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        const int row = mTable->rowAt(position.y());
        if (std::unique_ptr<QMenu> menu = menuForCell(row, mTable->columnAt(position.x())))
            menu->exec(mTable->viewport()->mapToGlobal(position));
    });
    connect(mHeader, &QHeaderView::sectionClicked, this, &WordList::sortByColumn);
    // setModel gives the table its selection model, so this connection has to come after it.
    connect(mTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &WordList::validateUserInterfaceItems);
}

void WordList::buildActions()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    mSave = file->addAction(tr("&Save"), this, [this] { saveDocument(); });
    mSave->setShortcut(QKeySequence::Save);
    mSaveAs = file->addAction(tr("Save &As…"), this, [this] { saveDocumentAs(); });
    mSaveAs->setShortcut(QKeySequence::SaveAs);
    file->addSeparator();
    file->addAction(tr("&Close"), QKeySequence::Close, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    QAction* undo = mUndoStack.createUndoAction(this, tr("&Undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = mUndoStack.createRedoAction(this, tr("&Redo"));
    redo->setShortcut(QKeySequence::Redo);
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    // Nothing goes to the clipboard: Cut removes the row as Delete does.
    mCut = edit->addAction(tr("Cu&t"), this, &WordList::deleteSelectedRow);
    mCut->setShortcut(QKeySequence::Cut);
    mDelete = edit->addAction(tr("&Delete"), this, &WordList::deleteSelectedRow);
    mDelete->setShortcuts({ QKeySequence::Delete, QKeySequence(Qt::Key_Backspace) });
    edit->addSeparator();
    edit->addAction(tr("Change &Font…"), this, &WordList::doChangeFont);

    auto* deleteButtons = new DeleteButtonDelegate(mTable);
    connect(deleteButtons, &DeleteButtonDelegate::deleteRequested, this, &WordList::deleteRow);
    // The number of columns can differ after a reset, and with it the place of the delete buttons.
    // The delegates of all columns from 1 on are cleared first, or a data column could keep the
    // buttons it had under the former layout.
    connect(&mModel, &QAbstractItemModel::modelReset, this, [this, deleteButtons] {
        for (int column = 1; column < mModel.columnCount(); ++column)
            mTable->setItemDelegateForColumn(column, nullptr);
        mTable->setItemDelegateForColumn(mModel.deleteColumn(), deleteButtons);
    });
}

// Files of the list folder come first, by name, then the EDICT titles. Qt makes the first item
// added to an empty combo box current, so loadFile with an empty path has a name to use.
void WordList::fillListMenu()
{
    mListMenu->clear();
    const QString folder = listFolderPath();
    if (!folder.isEmpty()) {
        const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
        for (const QString& name : names) {
            const QString extension = Utils::pathExtension(name);
            if (extension == u"list"_s || extension == u"lst"_s || extension == u"utf8"_s
                || extension == u"txt"_s)
                mListMenu->addItem(name);
        }
    }
    for (const char* item : edictWordListTitles())
        mListMenu->addItem(QString::fromLatin1(item));
}

// Returns the number of rows, or 0 when the user stays with the edited list, the file is missing
// or it cannot be loaded; lastLoadStatus tells these apart. An empty path stands for the current
// item of the list menu, read with the encoding detected.
int WordList::loadFile(const QString& path, CFStringEncoding encoding)
{
    if (!mLeavingAnswered && !askToSaveChanges()) {
        // Staying with the edited list counts as Loaded, so WordListWindowLoader reports the
        // request as dealt with.
        mLastLoadStatus = WordListLoadStatus::Loaded;
        bringToFront();
        return 0;
    }
    // While this call runs, a loadFile entered again on the same window does not ask a second
    // time. The former value comes back on every way out.
    const QScopedValueRollback answered(mLeavingAnswered, true);
    QString file = path;
    if (file.isEmpty()) {
        file = Utils::stringByAppendingPathComponent(listFolderPath(), mListMenu->currentText());
        encoding = Encoding::DetectAutomatically;
    }
    // A name with no file may be that of an EDICT list, so its last component is handed on. The
    // status is set before that call, so one set during it is kept.
    if (!QFileInfo::exists(file)) {
        mLastLoadStatus = WordListLoadStatus::Missing;
        showEdictWordList(Utils::lastPathComponent(file));
        return 0;
    }
    mLastLoadStatus = mModel.loadFile(file, encoding);
    // A failed load is told in the status label; the title, the undo history and the dirty mark
    // are left alone.
    if (mLastLoadStatus != WordListLoadStatus::Loaded) {
        mStatus->setText(loadFailure(mLastLoadStatus));
        return 0;
    }
    // The list left goes with its changes, which the user has answered for.
    discardChanges();
    // updateList sets the table's font, which updateSize measures with, so it goes first.
    updateList();
    updateSize();
    showListSize();
    selectShownList();
    setWindowFilePath(mModel.fileName());
    setWindowTitle(Utils::lastPathComponent(mModel.fileName()) + u"[*]"_s);
    bringToFront();
    return mModel.rowCount();
}

// An item matches by its whole text or by the part before its first space. With several matches
// the last one wins; with none the menu stays as it is.
void WordList::selectShownList()
{
    // An EDICT list is named by its mark, the first word of its item.
    const QString name = Utils::lastPathComponent(mModel.fileName());
    for (int item = 0; item < mListMenu->count(); ++item) {
        if (mListMenu->itemText(item) == name
            || Utils::truncateToCharacter(mListMenu->itemText(item), u' ') == name)
            mListMenu->setCurrentIndex(item);
    }
}

void WordList::bringToFront()
{
    show();
    raise();
    activateWindow();
}

// True means the caller may leave the list: it was unchanged, was saved, or the user chose Don't
// Save. Cancel and a failed save give false. After Don't Save the list is still dirty, so the
// caller has to call discardChanges itself.
bool WordList::askToSaveChanges()
{
    if (!mModel.isDirty())
        return true;
    // The leading :: is needed, as the member of the same name hides the free function that puts
    // the question.
    switch (
        ::askToSaveChanges(tr("Do you want to save the changes you made in the word list \"%1\"?")
                               .arg(Utils::lastPathComponent(mModel.fileName())))) {
    case SaveChangesAnswer::Save:
        return saveDocument();
    case SaveChangesAnswer::DontSave:
        return true;
    case SaveChangesAnswer::Cancel:
        break;
    }
    return false;
}

// The rows stay as they are in the model; what goes is the undo history, whose commands refer to
// rows of the list being left, and the dirty mark.
void WordList::discardChanges()
{
    mUndoStack.clear();
    mModel.setDirty(false);
}

// Closes and discards nothing, so when one list answers no, the others are still open with their
// changes. closeEveryList does the second half once all have agreed.
bool WordList::askToSaveEveryList()
{
    // A window may go while a question is up.
    for (const QPointer<WordList>& list : openWordLists()) {
        if (list && !list->askToSaveChanges())
            return false;
    }
    return true;
}

void WordList::closeEveryList()
{
    for (const QPointer<WordList>& list : openWordLists()) {
        if (!list)
            continue;
        // Done before close, so that closeEvent finds a clean list and does not ask again.
        list->discardChanges();
        list->close();
    }
}

void WordList::lineAppendedToFile(const QString& path)
{
    const QString file = QDir::cleanPath(path);
    for (const QPointer<WordList>& list : openWordLists()) {
        // The test for an empty name keeps out windows that hold no file yet, the shared one among
        // them.
        if (list && !list->fileName().isEmpty() && QDir::cleanPath(list->fileName()) == file)
            list->takeLastLineOfFile();
    }
}

// Adds just the file's last row to the model instead of loading the file again, so unsaved edits
// in the window survive.
void WordList::takeLastLineOfFile()
{
    // The line is UTF-8 whatever the file was read in; one that does not decode is kept as its
    // bytes all the same.
    const WordListFileContents file
        = readWordListFile(mModel.fileName(), Encoding::DetectAutomatically);
    if (file.status != WordListLoadStatus::Loaded || file.rows.isEmpty())
        return;
    DictEntry row = file.rows.back();
    // Cut as the list's other rows are, whatever separator the file alone suggests.
    if (!row.isUndecoded())
        row = DictEntry(row.entryColumns().join(file.format.separator), mModel.separator());
    // The line is already in the file, so it is no change to save: a clean list stays clean and an
    // edited one stays dirty.
    const bool edited = mModel.isDirty();
    mModel.insertEntry(mModel.rowCount(), row);
    mModel.setDirty(edited);
    updateList();
}

// The stored font wins over the table's own. It is read anew on each call, so a font chosen in one
// window reaches the others at their next updateList.
QFont WordList::dataFont() const
{
    QFont font = mTable->font();
    const QVariant stored = defaultsObjectForKey(kFontKey);
    if (stored.isValid())
        font.fromString(stored.toString());
    return font;
}

// Sets the table up after the rows or columns changed and returns the model's column count. The
// sort mark is cleared, as a new or changed list need not be in that order; -1 is no column, so
// the next click on any heading starts with descending order.
int WordList::updateList()
{
    const int columns = mModel.updateList();
    const QFont font = dataFont();
    mTable->setFont(font);
    mTable->verticalHeader()->setDefaultSectionSize(TableFonts::rowHeightForFont(font));
    mSortColumn = -1;
    mHeader->setSortIndicator(-1, Qt::DescendingOrder);
    return columns;
}

// Fits the columns to their texts, then the window's width to the columns, leaving its height.
// Column 0 is measured in the smaller size its delegate draws with. Without a screen a width of
// 1024 is assumed.
void WordList::updateSize()
{
    const QFontMetricsF data(mTable->font());
    QFont small = mTable->font();
    small.setPointSize(RowNumberDelegate::kPointSize);
    const QFontMetricsF numbers(small);
    QList<int> current;
    for (int column = 0; column < mModel.columnCount(); ++column)
        current.append(mTable->columnWidth(column));
    const QScreen* screen = this->screen();
    const int available = screen ? screen->availableGeometry().width() : 1024;
    const ColumnWidthFit fit = fitColumnWidths(
        mModel,
        [&](int column, const QString& text) {
            return (column == 0 ? numbers : data).horizontalAdvance(text);
        },
        current, available);
    for (int column = 0; column < fit.widths.size(); ++column)
        mTable->setColumnWidth(column, fit.widths[column]);
    resize(std::max(fit.tableWidth, minimumSizeHint().width()), height());
}

// Gives "Words=120", or "Words=120 (3 undecoded)" with a tool tip when some lines did not decode.
void WordList::showListSize()
{
    const int undecoded = mModel.undecodedRowCount();
    mStatus->setText(undecoded > 0
            ? tr("Words=%1 (%2 undecoded)").arg(mModel.rowCount()).arg(undecoded)
            : tr("Words=%1").arg(mModel.rowCount()));
    mStatus->setToolTip(undecoded > 0 ? tr("Lines that did not decode are shown with \uFFFD and "
                                           "saved as they were read.")
                                      : QString());
}

// Called before each write; false means nothing may be written. Text that fits the encoding, or a
// list already in UTF-8, passes without a question. In the message the row number goes in first,
// counted from 1, and the three texts together in one arg call, so a "%3" inside a file name or a
// row is not taken for a place to fill. Choosing UTF-8 changes the model's encoding, which later
// saves use too.
bool WordList::agreeOnEncodingToWrite()
{
    const int row = firstRowOutsideEncoding(mModel.wordArray(), mModel.format());
    if (row < 0 || mModel.encoding() == Encoding::UTF8)
        return true;
    // Written in UTF-8 unasked, the rest of the list would read as garbage in its encoding.
    const int answer = runAlert({ AlertStyle::Warning,
        tr("Row %1 of the word list \"%2\" holds characters that %3 cannot hold: %4\n"
           "Do you want to save the list in UTF-8?")
            .arg(row + 1)
            .arg(Utils::lastPathComponent(mModel.fileName()),
                Encodings::titleOfEncoding(mModel.encoding()),
                mModel.wordArray()[row].entryColumns().join(u' ')),
        { tr("Save in UTF-8"), tr("Cancel") }, 1 });
    if (answer != kAlertFirstButton)
        return false;
    mModel.setEncoding(Encoding::UTF8);
    return true;
}

// False both when the user cancels the change of encoding and when the write fails. Through
// askToSaveChanges either one keeps the window open and the list loaded.
bool WordList::saveDocument()
{
    if (!agreeOnEncodingToWrite())
        return false;
    if (mModel.saveDocument())
        return true;
    runAlert({ AlertStyle::Warning,
        tr("The word list could not be saved to %1.").arg(mModel.fileName()), { tr("OK") } });
    return false;
}

void WordList::saveDocumentAs()
{
    QFileDialog dialog(this, tr("Save As"), mModel.fileName());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix gets this one: "verbs" becomes "verbs.txt".
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilter(tr("Text files (*.txt)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    saveDocumentAs(dialog.selectedFiles().front());
}

// The title and the window's file path change after the write has succeeded, so on failure the
// window still names the former file.
bool WordList::saveDocumentAs(const QString& path)
{
    if (!agreeOnEncodingToWrite())
        return false;
    if (!mModel.saveDocumentAs(path)) {
        runAlert({ AlertStyle::Warning, tr("The word list could not be saved to %1.").arg(path),
            { tr("OK") } });
        return false;
    }
    setWindowFilePath(path);
    setWindowTitle(Utils::lastPathComponent(path) + u"[*]"_s);
    return true;
}

void WordList::closeEvent(QCloseEvent* event)
{
    if (!askToSaveChanges()) {
        event->ignore();
        return;
    }
    // The shared window only hides: a later quit must not ask about what Don't Save let go.
    discardChanges();
    event->accept();
}

// Null for a place outside the rows. The row is selected first, so the user sees which one the
// menu is about. The actions keep the row and column given here, so the menu is good for one
// showing and must not outlive a change of the list.
std::unique_ptr<QMenu> WordList::menuForCell(int row, int column)
{
    if (row < 0 || row >= mModel.rowCount())
        return nullptr;
    selectRow(row);
    auto menu = std::make_unique<QMenu>(this);
    menu->addAction(tr("Add Row Above"), this, [this, row] { addRowAbove(row); });
    menu->addAction(tr("Add Row Below"), this, [this, row] { addRowBelow(row); });
    // Nothing goes before the row numbers in column 0. A new first data column comes from Add
    // Column After on column 0, which inserts at 1.
    if (column > 0)
        menu->addAction(tr("Add Column Before"), this, [this, column] { addColumnBefore(column); });
    menu->addAction(tr("Add Column After"), this, [this, column] { addColumnAfter(column); });
    menu->addSeparator();
    menu->addAction(tr("Duplicate Row"), this, [this, row] { duplicate(row); });
    menu->addAction(tr("Delete Row"), this, [this, row] { deleteRow(row); });
    menu->addSeparator();
    menu->addAction(tr("Change Font"), this, &WordList::doChangeFont);
    return menu;
}

// The new row has as many cells as the one it is added to. push runs the command at once, so the
// row is in the model when updateList and selectRow follow. Added above row 4, it becomes row 4
// and the old one row 5.
void WordList::addRowAbove(int row)
{
    const int cells = mModel.wordArray().value(row).count();
    mUndoStack.push(WordListRowCommand::insert(mModel, row, DictEntry::withColumns(cells)));
    updateList();
    selectRow(row);
}

void WordList::addRowBelow(int row)
{
    const int cells = mModel.wordArray().value(row).count();
    mUndoStack.push(WordListRowCommand::insert(mModel, row + 1, DictEntry::withColumns(cells)));
    updateList();
    selectRow(row + 1);
}

void WordList::duplicate(int row)
{
    if (row < 0 || row >= mModel.rowCount())
        return;
    mUndoStack.push(WordListRowCommand::insert(mModel, row + 1, mModel.wordArray()[row]));
    updateList();
    selectRow(row + 1);
}

// Serves the delete buttons and the context menu. The range check matters because the row comes
// from outside and the command removes by position.
void WordList::deleteRow(int row)
{
    if (row < 0 || row >= mModel.rowCount())
        return;
    mUndoStack.push(WordListRowCommand::remove(mModel, row));
    updateList();
}

// This bypasses the undo stack: Undo does not take the column back, and the dirty mark has to be
// set by hand.
void WordList::addColumnBefore(int column)
{
    mModel.insertColumnAtIndex(column);
    mModel.setDirty(true);
    updateList();
}

void WordList::addColumnAfter(int column)
{
    addColumnBefore(column + 1);
}

// Serves Cut and Delete; -1 from selectedRow means nothing is selected. Unlike deleteRow it leaves
// out updateList, so the sort mark stays on the heading.
void WordList::deleteSelectedRow()
{
    const int row = selectedRow();
    if (row >= 0)
        mUndoStack.push(WordListRowCommand::remove(mModel, row));
}

void WordList::doChangeFont()
{
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, mTable->font(), this, tr("Change Font"));
    if (chosen)
        changeFont(font);
}

// The font has to be stored as well as set, because updateList applies the stored one and would
// otherwise bring the former font back at the next edit.
void WordList::changeFont(const QFont& font)
{
    defaultsSetObjectForKey(font.toString(), kFontKey);
    mTable->setFont(font);
    mTable->verticalHeader()->setDefaultSectionSize(TableFonts::rowHeightForFont(font));
    mTable->viewport()->update();
}

// A title that names a file in the list folder is loaded into the shared window, whichever window
// it was chosen in; other titles are taken as EDICT lists. One with a slash is not tried as a
// file, since it would point into another folder.
void WordList::popupAction(const QString& title)
{
    const QString path = Utils::stringByAppendingPathComponent(listFolderPath(), title);
    if (!title.contains(u'/') && QFileInfo::exists(path))
        sharedList()->loadFile(path, Encoding::DetectAutomatically);
    else
        showEdictWordList(title);
    // The menu names this window's list again when the choice went to the shared window, was
    // cancelled or could not be shown.
    selectShownList();
}

// "verbs" is looked for as verbs.list, then as edict-verbs.list. When neither exists, loadFile
// gets the second path and hands its name to showEdictWordList.
void WordList::textFieldAction(const QString& name)
{
    // A name, not a path: the list folder is the only place looked in.
    if (name.isEmpty() || name.contains(u'/'))
        return;
    const QString folder = listFolderPath();
    QString path = Utils::stringByAppendingPathComponent(folder, name + u".list"_s);
    if (!QFileInfo::exists(path))
        path = Utils::stringByAppendingPathComponent(
            folder, QStringLiteral("edict-") + name + u".list"_s);
    sharedList()->loadFile(path, Encoding::DetectAutomatically);
}

void WordList::selectRow(int row)
{
    if (row >= 0 && row < mModel.rowCount())
        mTable->selectRow(row);
}

int WordList::selectedRow() const
{
    const QModelIndexList rows = mTable->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

// Has to run whenever the dirty mark or the selection changes. A disabled action ignores its
// shortcut too, so Delete and Backspace do nothing through it while no row is selected.
void WordList::validateUserInterfaceItems()
{
    mSave->setEnabled(mModel.isDirty());
    const bool rowSelected = mTable->selectionModel() && mTable->selectionModel()->hasSelection();
    mCut->setEnabled(rowSelected);
    mDelete->setEnabled(rowSelected);
}

// Data columns are 1 to dataColumnCount; with three of them, clicks on column 0 or on 4 and beyond
// are ignored. The first click on a column sorts it descending, the second ascending, the third
// descending again, and another column starts over with descending.
void WordList::sortByColumn(int column)
{
    if (column < 1 || column > mModel.dataColumnCount())
        return;
    mSortOrder = column == mSortColumn && mSortOrder == Qt::DescendingOrder ? Qt::AscendingOrder
                                                                            : Qt::DescendingOrder;
    mSortColumn = column;
    mHeader->setSortIndicator(column, mSortOrder);
    mModel.sort(column, mSortOrder);
}
