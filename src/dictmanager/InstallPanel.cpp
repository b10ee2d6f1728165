#include "dictmanager/InstallPanel.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>

#include "util/process/UiBridge.h"

InstallableFilesFilter::InstallableFilesFilter(PathTest shows, QObject* parent)
    : QSortFilterProxyModel(parent), mShows(std::move(shows))
{
}

bool InstallableFilesFilter::filterAcceptsRow(int row, const QModelIndex& parent) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files)
        return true;
    return mShows(files->filePath(files->index(row, 0, parent)));
}

InstallPanel::InstallPanel(QWidget* parent, PathTest shows, PathTest isValid)
    : QFileDialog(parent), mIsValid(std::move(isValid))
{
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setWindowTitle(tr("Install Dictionary"));
    setProxyModel(new InstallableFilesFilter(std::move(shows), this));
    showButtonFor({});
    connect(this, &QFileDialog::currentChanged, this, &InstallPanel::showButtonFor);
}

void InstallPanel::setAccessory(QWidget* accessory)
{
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
        runAlert({ AlertStyle::Warning, refusalMessage(QFileInfo(chosen.front()).fileName()),
            { tr("OK") } });
        return;
    }
    QFileDialog::accept();
}

QString InstallPanel::refusalMessage(const QString& fileName)
{
    return tr("\"%1\" is no dictionary file Yomira can install. It takes EDICT-family files "
              "(edict, enamdict, kanjidic...), tab-separated word lists (.txt), StarDict "
              "dictionaries (.ifo, .idx, .dict), dictd files (.dict.dz), XDXF (.xdxf) and DSL "
              "(.dsl) files, EPWING books (their CATALOGS file), and any of these packed as .gz, "
              ".zip, .bz2, .xz or .tar.")
        .arg(fileName);
}
