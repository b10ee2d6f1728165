/*
 * Builds the dictionaries page and connects its parts: the set controls and folder pop-up above,
 * the dictionary table below. DictListData supplies the rows and keeps the sort; header clicks,
 * selection changes, double clicks and the delete keys become calls on it or on the row commands,
 * and its signals bring back a new selection or an alert. setUp has to run once before the page
 * shows anything, and the methods that may be called earlier test their pointers. During an index
 * build the table is disabled, re-sorted and reselected through the small methods near the end.
 */
#include "mainwindow/DictionariesPage.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "browser/BrowserPane.h"
#include "dictset/DictCenter.h"
#include "documents/MainWindowDocument.h"
#include "mainwindow/DictInstallPanel.h"
#include "mainwindow/DictRowCommands.h"
#include "mainwindow/DictSetControls.h"
#include "mainwindow/MainWindowPages.h"
#include "mainwindow/dictionaries/DictListData.h"
#include "mainwindow/dictionaries/DictTableMenu.h"
#include "util/files/DataFolder.h"
#include "util/process/UiBridge.h"
#include "util/text/YomiraText.h"
#include "widgets/TableContextMenu.h"
#include "widgets/TableFonts.h"
#include "widgets/TwoImageDelegate.h"

namespace {

// The sort indicator shows the first descriptor.
void showSortIndicator(QTableView& table, const DictListData& rows)
{
    // Without descriptors the column is -1, for which the header shows no indicator; the order
    // passed with it then has no effect.
    const auto& descriptors = rows.sortDescriptors();
    const int column = descriptors.empty() ? -1 : DictListData::columnOfKey(descriptors.front().key);
    table.horizontalHeader()->setSortIndicator(
        column, descriptors.empty() || descriptors.front().ascending ? Qt::AscendingOrder
                                                                     : Qt::DescendingOrder);
}

QList<int> selectedRows(const QTableView& table)
{
    QList<int> rows;
    for (const QModelIndex& index : table.selectionModel()->selectedRows())
        rows.append(index.row());
    // The selection model gives rows in the order they were selected; row 5 clicked before row 2
    // still comes out as 2, 5.
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

DictionariesPage::DictionariesPage(MainWindowDocument& window, DictCenter& dictionaries,
    DictSetControls& sets, DictInstallPanel& installer, BrowserPane& statusBar)
    : mWindow(window)
    , mDictionaries(dictionaries)
    , mSets(sets)
    , mInstaller(installer)
    , mStatusBar(statusBar)
{
    // A set applied shows in the table's active flags.
    connect(&mSets, &DictSetControls::setApplied, this, [this] {
        // Only a repaint: the model is not reset, so selection and scroll position stay.
        if (fDictList)
            fDictList->viewport()->update();
    });
}

DictionariesPage::~DictionariesPage() = default;

QString DictionariesPage::name() const
{
    return yomiraText(QT_TRANSLATE_NOOP("Yomira", "Dictionaries"));
}

std::optional<bool> DictionariesPage::validateUserInterfaceItem(QAction& item) const
{
    if (item.objectName() == QLatin1String("performFindPanelAction"))
        return false;
    if (item.objectName() == QLatin1String("getInfo"))
        return offerInformationFile(item, informationFile());
    return std::nullopt;
}

// Nothing before setUp; afterwards the model decides from the selected rows, in ascending order.
std::optional<QString> DictionariesPage::informationFile() const
{
    if (!mDictListData || !fDictList)
        return std::nullopt;
    return mDictListData->ifoFilePath(selectedRows(*fDictList));
}

void DictionariesPage::setUp(QWidget& page)
{
    auto* layout = new QVBoxLayout(&page);
    auto* sets = new QHBoxLayout;
    // Hands the widget back, so that it can be named inside an addWidget call or an assignment.
    const auto named = [](QWidget* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    auto* setPopup = new QComboBox(&page);
    auto* setName = new QLineEdit(&page);
    auto* saveSetButton = new QPushButton(tr("Save"), &page);
    auto* deleteSetButton = new QPushButton(tr("Delete"), &page);
    fDictsFolderPopup = new QComboBox(&page);
    fReindexButton = new QPushButton(tr("Re-index"), &page);
    // Stays off until the selection handler in setUpDictList finds a selection that can be
    // re-indexed.
    fReindexButton->setEnabled(false);
    auto* install = new QPushButton(tr("Install..."), &page);
    connect(install, &QPushButton::clicked, this,
        [this, install] { mInstaller.newDict(install->window()); });
    sets->addWidget(named(setPopup, "fSetPopup"));
    sets->addWidget(named(setName, "fSetName"), 1);
    sets->addWidget(named(saveSetButton, "fSaveSetButton"));
    sets->addWidget(named(deleteSetButton, "fDeleteSetButton"));
    sets->addStretch();
    sets->addWidget(named(fDictsFolderPopup, "fDictsFolderPopup"));
    sets->addWidget(named(fReindexButton, "fReindexButton"));
    sets->addWidget(named(install, "installDictButton"));
    layout->addLayout(sets);
    mSets.attachPageControls(*setPopup, *setName, *saveSetButton, *deleteSetButton);
    setUpFolderPopup(*fDictsFolderPopup);

    auto* body = new QHBoxLayout;
    fDictSelectorView = named(new QWidget(&page), "fDictSelectorView");
    fDictSelectorView->setFixedWidth(64);
    body->addWidget(fDictSelectorView);
    auto* table = new QTableView(&page);
    table->setObjectName(QStringLiteral("fDictList"));
    // The table owns its model, so both go together.
    mDictListData = new DictListData(mDictionaries, table);
    // Has to come before setUpDictList, which connects to the selection model that setModel
    // creates; setting another model later would leave those connections behind on the old one.
    table->setModel(mDictListData);
    fDictList = table;
    body->addWidget(table, 1);
    layout->addLayout(body, 1);
    setUpDictList(*table);
}

void DictionariesPage::setUpDictList(QTableView& table)
{
    DictListData& rows = *mDictListData;
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.setSelectionMode(QAbstractItemView::ExtendedSelection);
    table.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    table.verticalHeader()->hide();
    table.setItemDelegateForColumn(DictListData::kLang, new TwoImageDelegate(&table));
    // Rows are dragged to change the search order; what a drag leaves behind is never cleared.
    table.setDragEnabled(true);
    table.setAcceptDrops(true);
    table.setDropIndicatorShown(true);
    table.setDragDropMode(QAbstractItemView::DragDrop);
    // A drop goes in between rows instead of replacing the row under the pointer.
    table.setDragDropOverwriteMode(false);
    table.setDefaultDropAction(Qt::MoveAction);
    QHeaderView& header = *table.horizontalHeader();
    header.setSectionsClickable(true);
    header.setSortIndicatorShown(true);
    header.setStretchLastSection(false);
    header.setSectionResizeMode(DictListData::kName, QHeaderView::Stretch);
    TableFonts::setDefaultFont(table);

    // A click on a header makes its column the first sort; a second click turns it round.
    connect(&header, &QHeaderView::sectionClicked, this, [&table, &rows](int column) {
        // Ascending unless the column is already the first sort and ascending. Clicking a new
        // column sorts it ascending, a second click descending, a third ascending again.
        const auto& descriptors = rows.sortDescriptors();
        const bool ascending = descriptors.empty()
            || descriptors.front().key != DictListData::columnKey(column)
            || !descriptors.front().ascending;
        // Sorting moves the rows, so the current one is remembered by its dictionary number and
        // looked up again afterwards.
        const int current = table.currentIndex().isValid()
            ? rows.dictNumAtRow(table.currentIndex().row())
            : -1;
        rows.sort(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        showSortIndicator(table, rows);
        // selectRow replaces the selection, so after a sort with several rows selected only the
        // current one remains.
        if (const int row = rows.rowOfDictNum(current); row >= 0)
            table.selectRow(row);
    });
    connect(&rows, &DictListData::rowsMovedTo, this, [&table](int first, int count) {
        table.clearSelection();
        // The signal gives the new place of the block: first 5 and count 3 select rows 5 to 7
        // across all columns, so the dragged rows stay selected where they landed.
        const QItemSelection moved(table.model()->index(first, 0),
            table.model()->index(first + count - 1, DictListData::kColumnCount - 1));
        table.selectionModel()->select(moved, QItemSelectionModel::Select);
    });
    connect(table.selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this, &table, &rows] {
            // canReIndexSet is asked with dictionary numbers, not rows, since row positions change
            // with the sort.
            QList<int> numbers;
            for (const int row : selectedRows(table))
                numbers.append(rows.dictNumAtRow(row));
            if (fReindexButton)
                fReindexButton->setEnabled(!numbers.isEmpty() && mDictionaries.canReIndexSet(numbers));
        });
    // The chosen dictionary's file is named in the info line, unless the progress bar shows.
    connect(table.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this, &rows](const QModelIndex& current) {
            // The progress view and the info field may both be missing. The text changes only when
            // the row yields a dictionary, so losing the current row leaves the last path showing.
            const QProgressBar* bar = mStatusBar.progressView();
            QLabel* info = mStatusBar.infoField();
            const CZDict* dict = rows.dictAtRow(current.row());
            if (dict && info && !(bar && bar->isVisible()))
                info->setText(QString::fromUtf8(dict->GetPath()));
        });

    mDictTableMenu = new DictTableMenu(rows, table, mTableCommands, &table);
    // The builder belongs to the table, and the callback tests the pointer before each use; a null
    // menu is returned when it is gone.
    TableContextMenu::install(&table, [this](QAbstractItemView& view, const QContextMenuEvent& event) {
        return mDictTableMenu ? mDictTableMenu->menuForEvent(view, event) : nullptr;
    });
    connect(&table, &QAbstractItemView::doubleClicked, this, [this, &rows](const QModelIndex& index) {
        // The name column edits on a double click; the others open the dictionary.
        if (index.column() == DictListData::kName)
            return;
        if (const CZDict* dict = rows.dictAtRow(index.row()))
            DictRowCommands::openInYomira(mDictionaries, QString::fromUtf8(dict->GetPath()));
    });
    // The delete command: every selected row that may go, each after its question.
    auto* deleteRows = new QAction(&table);
    deleteRows->setShortcuts({ QKeySequence::Delete, QKeySequence(Qt::Key_Backspace) });
    // The keys act only while the table itself has the focus, so Backspace in the set name field
    // or in a name being edited still deletes a character.
    deleteRows->setShortcutContext(Qt::WidgetShortcut);
    table.addAction(deleteRows);
    connect(deleteRows, &QAction::triggered, this,
        [&table, &rows] { rows.deleteSelectedRows(selectedRows(table)); });
    // By the time this arrives the dictionary is already unloaded; only its file is left, and the
    // alert gives its path.
    connect(&rows, &DictListData::removalFailed, this, [](const QString& path) {
        runAlert({ AlertStyle::Warning,
            tr("The dictionary was unloaded, but its file could not be moved or deleted: %1").arg(path),
            { tr("OK") } });
    });

    // Loaded after the connections are made, and before the indicator, which reads the first
    // descriptor.
    rows.loadSortDescriptors();
    showSortIndicator(table, rows);
}

// Item 0 is the current folder and item 1 the command to choose one; the handler and
// chooseDictFolder rely on these positions.
void DictionariesPage::setUpFolderPopup(QComboBox& popup)
{
    popup.clear();
    popup.addItem(QString::fromStdString(extraDictsFolder()));
    popup.addItem(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Choose Folder…")));
    connect(&popup, &QComboBox::activated, this, [this](int item) {
        if (item == 1)
            chooseDictFolder();
        // Runs after either item, so the pop-up never rests on the command.
        if (fDictsFolderPopup)
            fDictsFolderPopup->setCurrentIndex(0);
    });
}

void DictionariesPage::chooseDictFolder()
{
    if (!fDictsFolderPopup)
        return;
    // Put back before the dialog opens, so the pop-up shows the folder and not the command while
    // the dialog is up.
    fDictsFolderPopup->setCurrentIndex(0);
    QString chosen = QFileDialog::getExistingDirectory(fDictsFolderPopup->window(),
        yomiraText(QT_TRANSLATE_NOOP("Yomira", "Dictionary Folder")),
        QString::fromStdString(extraDictsFolder()));
    // A cancelled dialog gives an empty path and the folder stays as it was.
    if (!chosen.isEmpty()) {
        // The folder is stored with a closing slash: "/data/dicts" becomes "/data/dicts/", while
        // the root "/" is left alone.
        if (!chosen.endsWith(u'/'))
            chosen += u'/';
        setExtraDictsFolder(chosen.toStdString());
        fDictsFolderPopup->setItemText(0, chosen);
    }
    fDictsFolderPopup->setCurrentIndex(0);
}

// --- An index build ---

void DictionariesPage::setDictListEnabled(bool enabled)
{
    // A disabled table takes no clicks, drags or keys, so the order cannot be changed from it in
    // the meantime.
    if (fDictList)
        fDictList->setEnabled(enabled);
}

void DictionariesPage::reloadDictList()
{
    // Sorts again by the descriptors in force but leaves the header's indicator alone;
    // sortDictList renews that too.
    if (mDictListData)
        mDictListData->doSort();
}

void DictionariesPage::sortDictList()
{
    if (fDictList && mDictListData) {
        mDictListData->doSort();
        showSortIndicator(*fDictList, *mDictListData);
    }
}

void DictionariesPage::selectDictRow(int row)
{
    // A row outside the table, -1 included, leaves the selection unchanged.
    if (fDictList && row >= 0 && row < fDictList->model()->rowCount())
        fDictList->selectRow(row);
}

void DictionariesPage::updateSetInfo()
{
    mSets.updateSetInfo();
}

// --- The table's menu ---

void DictionariesPage::TableCommands::clearInfo()
{
    mPage.mWindow.clearInfo();
}

void DictionariesPage::TableCommands::openInYomira(const QString& path)
{
    DictRowCommands::openInYomira(mPage.mDictionaries, path);
}

void DictionariesPage::TableCommands::getInfo(const QString& ifoPath)
{
    DictRowCommands::getInfo(ifoPath);
}

void DictionariesPage::TableCommands::reIndexStarted()
{
    // The button comes back only with the next selection change, when canReIndexSet is asked
    // again.
    if (mPage.fReindexButton)
        mPage.fReindexButton->setEnabled(false);
}
