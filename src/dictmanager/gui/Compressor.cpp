/*
 * Packs the checked dictionaries into one archive in the data folder. loadDicts() fills the rows
 * from the dictionary list for the chosen filter; each row keeps its dictionary's path, which
 * doZip() uses to look the dictionary up again when Export is clicked. doZip() asks before it
 * replaces an earlier archive, writes the new one, tells what was left out and shows the file. The
 * filter box decides both the rows and the archive's name, so the two must agree.
 */
#include "dictmanager/gui/Compressor.h"

#include <algorithm>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "dictmanager/install/DictionaryExport.h"
#include "dictset/DictCenter.h"
#include "engine/dict/ZDict.h"
#include "gui/core/FileManagerReveal.h"
#include "util/files/DataFolder.h"
#include "util/process/ReplaceFileQuestion.h"
#include "util/process/UiBridge.h"
#include "util/text/FinderCompare.h"

namespace {

enum Column { kArchive, kName };
// The path sits on the check box item in kArchive; the name column shows only the file name.
constexpr int kPathRole = Qt::UserRole + 1;

} // namespace

Compressor::Compressor(DictCenter& dictionaries, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , mDictionaries(dictionaries)
    , mRows(new QStandardItemModel(0, 2, this))
    , mTable(new QTableView(this))
    , mFilter(new QComboBox(this))
    , mSizeField(new QLabel(this))
    , mReveal([](const QString& path) { revealInFinder(path); })
{
    setWindowTitle(tr("Dictionary Export Window"));
    setObjectName(QStringLiteral("compressDicts"));
    resize(680, 800);
    mRows->setHorizontalHeaderLabels({ tr("Archive"), tr("Dictionary") });
    mTable->setModel(mRows);
    mTable->setAlternatingRowColors(true);
    mTable->verticalHeader()->hide();
    mTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    mTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTable->horizontalHeader()->setSectionResizeMode(kArchive, QHeaderView::Fixed);
    mTable->horizontalHeader()->resizeSection(kArchive, 60);
    mTable->horizontalHeader()->setStretchLastSection(true);

    auto* selectAllButton = new QPushButton(tr("Select All"), this);
    auto* selectNoneButton = new QPushButton(tr("Select None"), this);
    auto* exportButton = new QPushButton(tr("Export"), this);
    for (int filter = 0; filter < kExportFilterCount; ++filter)
        mFilter->addItem(exportFilterTitle(filter));
    connect(selectAllButton, &QPushButton::clicked, this, &Compressor::selectAll);
    connect(selectNoneButton, &QPushButton::clicked, this, &Compressor::selectNone);
    connect(exportButton, &QPushButton::clicked, this, &Compressor::doZip);
    // activated comes only from the user's choice, so the setCurrentIndex() in loadDicts() does
    // not call loadDicts() again.
    connect(mFilter, &QComboBox::activated, this, &Compressor::loadDicts);

    auto* buttons = new QHBoxLayout;
    for (QWidget* widget :
        std::initializer_list<QWidget*> { selectAllButton, selectNoneButton, mFilter, mSizeField })
        buttons->addWidget(widget);
    buttons->addStretch();
    buttons->addWidget(exportButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mTable);
    layout->addLayout(buttons);
    // Comes last, since it fills the model and sets the size label and filter box made above.
    loadDicts(0);
}

Compressor::~Compressor() = default;

// Shows the dictionaries the filter lets through, sorted by file name, and returns their number.
// The list is read anew on each call and the rows are replaced, so earlier check marks are lost.
int Compressor::loadDicts(int filter)
{
    QStringList paths;
    int64_t sum = 0;
    for (int index = 0; index < mDictionaries.countDicts(); ++index) {
        const QString path = mDictionaries.dictPathAtIndex(index);
        CZDict* dict = mDictionaries.dictAtPath(path);
        // A path with no dictionary object is left out of both the rows and the sum.
        if (!dict || !isListedForExport(filter, *dict))
            continue;
        paths << path;
        // The sum covers the listed dictionaries, checked or not: two with sizes 10 and 30 show
        // the text for 40.
        sum += dict->GetTotalSize();
    }
    std::sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
        return FinderCompare::finderCompareLastComponent(a, b) < 0;
    });
    mRows->removeRows(0, mRows->rowCount());
    for (const QString& path : paths) {
        auto* check = new QStandardItem;
        check->setCheckable(true);
        check->setCheckState(Qt::Unchecked);
        check->setData(path, kPathRole);
        auto* name = new QStandardItem(QFileInfo(path).fileName());
        name->setToolTip(path);
        mRows->appendRow({ check, name });
    }
    mSizeField->setText(exportSizeText(sum));
    // A caller may pass a filter the box does not show; archivePath() reads the box, so it has to
    // follow.
    if (mFilter->currentIndex() != filter)
        mFilter->setCurrentIndex(filter);
    return mRows->rowCount();
}

void Compressor::selectAll()
{
    setAllChecked(true);
}

void Compressor::selectNone()
{
    setAllChecked(false);
}

void Compressor::setAllChecked(bool checked)
{
    for (int row = 0; row < mRows->rowCount(); ++row)
        setChecked(row, checked);
}

void Compressor::setChecked(int row, bool checked)
{
    // A row outside the model has no item, and the call then does nothing.
    if (QStandardItem* item = mRows->item(row, kArchive))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QStringList Compressor::listedPaths() const
{
    QStringList paths;
    for (int row = 0; row < mRows->rowCount(); ++row)
        paths << mRows->item(row, kArchive)->data(kPathRole).toString();
    return paths;
}

QString Compressor::sizeText() const
{
    return mSizeField->text();
}

// The name follows the filter box, not the checked rows.
QString Compressor::archivePath() const
{
    return QDir(dataFolderPath()).filePath(exportArchiveName(mFilter->currentIndex()));
}

// Replaces the default, which shows the archive in the file manager. An empty function turns that
// step off.
void Compressor::setRevealer(std::function<void(const QString& path)> reveal)
{
    mReveal = std::move(reveal);
}

void Compressor::doZip()
{
    QList<ExportChoice> chosen;
    for (int row = 0; row < mRows->rowCount(); ++row) {
        const QStandardItem* check = mRows->item(row, kArchive);
        if (check->checkState() != Qt::Checked)
            continue;
        const QString path = check->data(kPathRole).toString();
        // Looked up again because the dictionary may have left the list since the rows were
        // filled; leftOutNote() has a text for that case.
        chosen << exportChoice(QFileInfo(path).fileName(), mDictionaries.dictAtPath(path));
    }
    if (chosen.isEmpty()) {
        runAlert({ AlertStyle::Warning, tr("No dictionary is checked."), { tr("OK") } });
        return;
    }
    const QString archive = archivePath();
    // The earlier archive may be the user's only copy of what it holds (a user dictionary since
    // changed): it goes only when the user says so.
    const QFileInfo earlier(archive);
    // With no items in any choice there is nothing to replace the earlier archive with, so the
    // question is skipped.
    const bool anyItems = std::any_of(chosen.cbegin(), chosen.cend(),
        [](const ExportChoice& choice) { return !choice.items.isEmpty(); });
    // exists() follows a link and is false when its target is gone; isSymLink() catches that, so
    // the link is asked about too.
    if (anyItems && (earlier.exists() || earlier.isSymLink()) && !userAgreesToReplaceFile(archive))
        return;
    const ExportOutcome outcome = writeExportArchive(archive, chosen);
    if (!outcome.error.isEmpty()) {
        runAlert({ AlertStyle::Warning,
            tr("The dictionaries could not be exported to %1.").arg(outcome.error), { tr("OK") } });
        return;
    }
    QStringList notes;
    for (const ExportChoice& choice : outcome.leftOut)
        notes << leftOutNote(choice);
    for (const QString& name : outcome.asLastSaved)
        notes << tr("%1 is exported as last saved: its unsaved changes are not in the archive.")
                     .arg(name);
    const QString headline = outcome.written ? tr("The dictionaries were exported to %1.")
                                             : tr("No dictionary was exported to %1.");
    // The path goes in before the notes are added, so a "%1" in a dictionary's name is not taken
    // for a place marker.
    QString message = headline.arg(archive);
    if (!notes.isEmpty())
        message += QStringLiteral("\n\n") + notes.join(u'\n');
    runAlert({ notes.isEmpty() ? AlertStyle::Informational : AlertStyle::Warning, message,
        { tr("OK") } });
    if (outcome.written && mReveal)
        mReveal(archive);
}

QString Compressor::leftOutNote(const ExportChoice& choice)
{
    // A choice without a gap value is described as unlisted.
    switch (choice.gap.value_or(ExportGap::Unlisted)) {
    case ExportGap::Unlisted:
        return tr("%1 was left out: it is no longer in the dictionary list.").arg(choice.name);
    case ExportGap::NeverSaved:
        return tr("%1 was left out: the user dictionary has never been saved.").arg(choice.name);
    case ExportGap::FileMissing:
        return tr("%1 was left out: its file is missing.").arg(choice.name);
    // Shares the return after the switch, which also gives the function a value on every path.
    case ExportGap::NotIndexed:
        break;
    }
    return tr("%1 was left out: it has not been indexed yet.").arg(choice.name);
}
