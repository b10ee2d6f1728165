// The dictionaries page: the table of the loaded dictionaries, the dictionary sets' controls
// above it and the language-pair buttons beside it.

#include "mainwindow/YomiraDocument.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "dictset/DictCenter.h"
#include "mainwindow/dictionaries/DictListData.h"
#include "mainwindow/dictionaries/DictTableMenu.h"
#include "util/process/UiBridge.h"
#include "widgets/TableContextMenu.h"
#include "widgets/TableFonts.h"
#include "widgets/TwoImageDelegate.h"

namespace {

// The sort indicator shows the first descriptor.
void showSortIndicator(QTableView& table, const DictListData& rows)
{
    const auto& descriptors = rows.sortDescriptors();
    // With no descriptors the column is -1, which leaves the header without an indicator.
    const int column = descriptors.empty() ? -1 : DictListData::columnOfKey(descriptors.front().key);
    table.horizontalHeader()->setSortIndicator(
        column, descriptors.empty() || descriptors.front().ascending ? Qt::AscendingOrder
                                                                     : Qt::DescendingOrder);
}

// The selected rows in ascending order, whatever order they were picked in: row 5 clicked before
// row 2 gives 2, 5. These are positions in the table as now sorted; dictNumAtRow turns them into
// dictionary numbers.
QList<int> selectedRows(const QTableView& table)
{
    QList<int> rows;
    for (const QModelIndex& index : table.selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

// Builds the page from the top down: the row of set controls, then the selector strip beside the
// table. The table gets its model before setUpDictList runs, because that function connects to the
// selection model which setModel creates.
void YomiraDocument::setUpDictionariesPage(QWidget& page)
{
    auto* layout = new QVBoxLayout(&page);
    auto* sets = new QHBoxLayout;
    // Names the widget and hands it back, so that naming fits inside the addWidget calls.
    const auto named = [](QWidget* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    fSetPopup = new QComboBox(&page);
    fSetName = new QLineEdit(&page);
    fSaveSetButton = new QPushButton(tr("Save"), &page);
    fDeleteSetButton = new QPushButton(tr("Delete"), &page);
    fDictsFolderPopup = new QComboBox(&page);
    fReindexButton = new QPushButton(tr("Re-index"), &page);
    // Nothing is selected yet; the selection handler in setUpDictList enables the button once the
    // chosen rows can be re-indexed.
    fReindexButton->setEnabled(false);
    auto* install = new QPushButton(tr("Install..."), &page);
    connect(install, &QPushButton::clicked, this, &YomiraDocument::newDict);
    sets->addWidget(named(fSetPopup, "fSetPopup"));
    sets->addWidget(named(fSetName, "fSetName"), 1);
    sets->addWidget(named(fSaveSetButton, "fSaveSetButton"));
    sets->addWidget(named(fDeleteSetButton, "fDeleteSetButton"));
    sets->addStretch();
    sets->addWidget(named(fDictsFolderPopup, "fDictsFolderPopup"));
    sets->addWidget(named(fReindexButton, "fReindexButton"));
    sets->addWidget(named(install, "installDictButton"));
    layout->addLayout(sets);

    auto* body = new QHBoxLayout;
    fDictSelectorView = named(new QWidget(&page), "fDictSelectorView");
    fDictSelectorView->setFixedWidth(64);
    body->addWidget(fDictSelectorView);
    auto* table = new QTableView(&page);
    table->setObjectName(QStringLiteral("fDictList"));
    // The table is the model's parent, so the rows go when the table does.
    mDictListData = new DictListData(mDictionaries, table);
    table->setModel(mDictListData);
    fDictList = table;
    body->addWidget(table, 1);
    layout->addLayout(body, 1);
    setUpDictList(*table);
}

QTableView* YomiraDocument::dictListView() const
{
    return qobject_cast<QTableView*>(fDictList.data());
}

DictListData* YomiraDocument::dictListData() const
{
    return mDictListData;
}

DictTableMenu* YomiraDocument::dictTableMenu() const
{
    return mDictTableMenu;
}

// Needs mDictListData already set as the table's model. The selection handlers are tied to the
// present selection model, so giving the table another model later would leave them connected to
// the old one.
void YomiraDocument::setUpDictList(QTableView& table)
{
    DictListData& rows = *mDictListData;
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.setSelectionMode(QAbstractItemView::ExtendedSelection);
    table.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    table.verticalHeader()->hide();
    // A view does not own its delegates; the table as parent sees to the deletion.
    table.setItemDelegateForColumn(DictListData::kLang, new TwoImageDelegate(&table));
    // Rows are dragged to change the search order; what a drag leaves behind is never cleared.
    table.setDragEnabled(true);
    table.setAcceptDrops(true);
    table.setDropIndicatorShown(true);
    table.setDragDropMode(QAbstractItemView::DragDrop);
    // A drop inserts between rows instead of overwriting the cells it lands on.
    table.setDragDropOverwriteMode(false);
    table.setDefaultDropAction(Qt::MoveAction);
    QHeaderView& header = *table.horizontalHeader();
    header.setSectionsClickable(true);
    header.setSortIndicatorShown(true);
    header.setStretchLastSection(false);
    // The name column takes the spare width, which is why the last section is not stretched.
    header.setSectionResizeMode(DictListData::kName, QHeaderView::Stretch);
    TableFonts::setDefaultFont(table);

    // A click on a header makes its column the first sort; a second click turns it round.
    connect(&header, &QHeaderView::sectionClicked, this, [this, &table, &rows](int column) {
        const auto& descriptors = rows.sortDescriptors();
        // Sorted by name ascending, a click on name gives descending and the next one ascending
        // again; a click on any other column, or with no descriptors yet, starts ascending.
        const bool ascending = descriptors.empty()
            || descriptors.front().key != DictListData::columnKey(column)
            || !descriptors.front().ascending;
        // The current dictionary is remembered by number, since its row changes with the sort;
        // afterwards its new row is looked up and selected. -1 stands for no current row.
        const int current = table.currentIndex().isValid()
            ? rows.dictNumAtRow(table.currentIndex().row())
            : -1;
        rows.sort(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        showSortIndicator(table, rows);
        if (const int row = rows.rowOfDictNum(current); row >= 0)
            table.selectRow(row);
    });
    connect(&rows, &DictListData::rowsMovedTo, this, [&table](int first, int count) {
        table.clearSelection();
        // Moved rows stay selected at their new place: first 3 and count 2 select rows 3 to 4. The
        // range spans all columns because selectedRows reports only rows selected in full.
        const QItemSelection moved(table.model()->index(first, 0),
            table.model()->index(first + count - 1, DictListData::kColumnCount - 1));
        table.selectionModel()->select(moved, QItemSelectionModel::Select);
    });
    connect(table.selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this, &table, &rows] {
            // canReIndexSet takes dictionary numbers, not table rows, so each row is translated
            // first. An empty selection disables the button without asking.
            QList<int> numbers;
            for (const int row : selectedRows(table))
                numbers.append(rows.dictNumAtRow(row));
            if (fReindexButton)
                fReindexButton->setEnabled(!numbers.isEmpty() && mDictionaries.canReIndexSet(numbers));
        });
    // The chosen dictionary's file is named in the info line, unless the progress bar shows.
    connect(table.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this, &rows](const QModelIndex& current) {
            // The info line keeps its text while an indexing bar is visible, and also when the row
            // has no dictionary.
            const QProgressBar* bar = mWebPage.progressView();
            QLabel* info = mWebPage.infoField();
            const CZDict* dict = rows.dictAtRow(current.row());
            if (dict && info && !(bar && bar->isVisible()))
                info->setText(QString::fromUtf8(dict->GetPath()));
        });

    // The menu reaches the window through mPageHooks and belongs to the table.
    mDictTableMenu = new DictTableMenu(rows, table, mPageHooks, &table);
    TableContextMenu::install(&table, [this](QAbstractItemView& view, const QContextMenuEvent& event) {
        return mDictTableMenu ? mDictTableMenu->menuForEvent(view, event) : nullptr;
    });
    connect(&table, &QAbstractItemView::doubleClicked, this, [this, &rows](const QModelIndex& index) {
        // The name column edits on a double click; the others open the dictionary.
        if (index.column() == DictListData::kName)
            return;
        if (const CZDict* dict = rows.dictAtRow(index.row()))
            openInYomira(QString::fromUtf8(dict->GetPath()));
    });
    // The delete command: every selected row that may go, each after its question.
    auto* deleteRows = new QAction(&table);
    deleteRows->setShortcuts({ QKeySequence::Delete, QKeySequence(Qt::Key_Backspace) });
    // The shortcut acts only while the table itself has the focus, so Backspace in a name being
    // edited or in the set's name field still deletes a character.
    deleteRows->setShortcutContext(Qt::WidgetShortcut);
    table.addAction(deleteRows);
    connect(deleteRows, &QAction::triggered, this,
        [&table, &rows] { rows.deleteSelectedRows(selectedRows(table)); });
    connect(&rows, &DictListData::removalFailed, this, [](const QString& path) {
        runAlert({ AlertStyle::Warning,
            tr("The dictionary was unloaded, but its file could not be moved or deleted: %1").arg(path),
            { tr("OK") } });
    });

    // The stored sort is loaded before the indicator is drawn, since the indicator is read from
    // the descriptors.
    rows.loadSortDescriptors();
    showSortIndicator(table, rows);
}

// Keeps a reference to the window, which must outlive the hooks. Widgets are looked up at each
// call rather than stored, and the calls that use the table, its rows or the Re-index button do
// nothing while those are null.
DictionariesPageHooks::DictionariesPageHooks(YomiraDocument& window)
    : mWindow(window)
{
}

void DictionariesPageHooks::setDictListEnabled(bool enabled)
{
    if (mWindow.fDictList)
        mWindow.fDictList->setEnabled(enabled);
}

// Sorts the rows again by the present descriptors and leaves the header alone; sortDictList also
// brings the sort indicator up to date.
void DictionariesPageHooks::reloadDictList()
{
    if (mWindow.mDictListData)
        mWindow.mDictListData->doSort();
}

void DictionariesPageHooks::sortDictList()
{
    if (QTableView* view = mWindow.dictListView(); view && mWindow.mDictListData) {
        mWindow.mDictListData->doSort();
        showSortIndicator(*view, *mWindow.mDictListData);
    }
}

// Rows outside the table are ignored and the selection stays: with 5 rows, -1 and 5 do nothing
// while 4 selects the last. A row selected here also passes through the selection handlers, which
// update the Re-index button and the info line.
void DictionariesPageHooks::selectDictRow(int row)
{
    QTableView* view = mWindow.dictListView();
    if (view && row >= 0 && row < view->model()->rowCount())
        view->selectRow(row);
}

void DictionariesPageHooks::updateSetInfo()
{
    mWindow.updateSetInfo();
}

void DictionariesPageHooks::clearInfo()
{
    mWindow.clearInfo();
}

void DictionariesPageHooks::openInYomira(const QString& path)
{
    mWindow.openInYomira(path);
}

void DictionariesPageHooks::getInfo(const QString& ifoPath)
{
    mWindow.getInfo(ifoPath);
}

// Turns the button off for the build. The selection handler sets it afresh at the next change of
// selection.
void DictionariesPageHooks::reIndexStarted()
{
    if (mWindow.fReindexButton)
        mWindow.fReindexButton->setEnabled(false);
}
