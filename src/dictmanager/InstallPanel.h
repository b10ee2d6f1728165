#pragma once

// The open panel of the install command: one existing file at a time, Qt's own dialog (so the
// file list can be filtered and the encoding accessory sits below it), a list that shows
// folders and the files the owner calls installable, and an accept button that takes only
// files the owner calls valid; any other file chosen is refused with the kinds taken
// (notInstallableMessage).
//
//   InstallPanel panel(window, [](const QString& p) { return show(p); }, valid);
//   panel.setAccessory(Encodings::sharedInstance().createAccessoryView(&panel));
//   if (panel.exec() == QDialog::Accepted) install(panel.selectedFiles().value(0));

#include <functional>

#include <QFileDialog>
#include <QSortFilterProxyModel>

using PathTest = std::function<bool(const QString& path)>;

// Rows of the panel's file-system model that the test keeps.
class InstallableFilesFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    InstallableFilesFilter(PathTest shows, QObject* parent);

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    PathTest mShows;
};

class InstallPanel : public QFileDialog {
    Q_OBJECT

public:
    InstallPanel(QWidget* parent, PathTest shows, PathTest isValid);

    // Below the file list, as wide as the panel, growing with it.
    void setAccessory(QWidget* accessory);
    // "Install" for a file, "Open" for a folder or nothing.
    void showButtonFor(const QString& path);

public slots:
    void accept() override;

private:
    PathTest mIsValid;
};
