/*
 * Adapts Qt's file dialog with two tests from the caller: one decides which rows the list shows,
 * the other is asked when a file is about to be accepted. Each change of the current entry also
 * relabels the accept button.
 */
#include "dictmanager/InstallPanel.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>

#include "dictset/InstallAlerts.h"

InstallableFilesFilter::InstallableFilesFilter(PathTest shows, QObject* parent)
    : QSortFilterProxyModel(parent), mShows(std::move(shows))
{
}

bool InstallableFilesFilter::filterAcceptsRow(int row, const QModelIndex& parent) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // Paths can be asked only of a file-system model; over another source all rows are kept.
    if (!files)
        return true;
    // Folders are put to the test as well, and one it refuses disappears with everything below it.
    return mShows(files->filePath(files->index(row, 0, parent)));
}

InstallPanel::InstallPanel(QWidget* parent, PathTest shows, PathTest isValid)
    : QFileDialog(parent), mIsValid(std::move(isValid))
{
    // This comes first because the proxy model and the grid layout used below belong to Qt's own
    // dialog, not to the platform's.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setWindowTitle(tr("Install Dictionary"));
    setProxyModel(new InstallableFilesFilter(std::move(shows), this));
    // Nothing is chosen yet, so the button starts as "Open".
    showButtonFor({});
    connect(this, &QFileDialog::currentChanged, this, &InstallPanel::showButtonFor);
}

void InstallPanel::setAccessory(QWidget* accessory)
{
    // Qt's dialog is expected to lay itself out in a grid; with another layout the accessory is
    // not placed. It goes into a new row after the last and spans all columns.
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (!grid || !accessory)
        return;
    accessory->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    grid->addWidget(accessory, grid->rowCount(), 0, 1, grid->columnCount());
}

void InstallPanel::showButtonFor(const QString& path)
{
    const bool file = !path.isEmpty() && QFileInfo(path).isFile();
    setLabelText(QFileDialog::Accept, file ? tr("Install") : tr("Open"));
}

void InstallPanel::accept()
{
    const QStringList chosen = selectedFiles();
    // A folder opens as the dialog does; a file must be one the owner takes. The panel stays
    // for another choice.
    if (chosen.size() == 1 && QFileInfo(chosen.front()).isFile() && !mIsValid(chosen.front())) {
        // Returning without calling the base class keeps the dialog open.
        showNotInstallable(chosen.front());
        return;
    }
    QFileDialog::accept();
}
