#pragma once

// The export window: the installed dictionaries of a language-pair filter, each with a check
// box, the size of them all, and "Export", which packs the checked ones with their index files
// into "dicts-xx.zip" in the data folder (asking before an earlier one is replaced), names it
// and shows it in the file manager. Every listing starts with nothing checked. Main thread; the
// export runs while the window waits.
//
//   Compressor window(DictCenter::sharedInstance());
//   window.loadDicts(1);          // "Jp-Ru"
//   window.selectAll();
//   window.doZip();               // <data folder>/dicts-jr.zip

#include <functional>

#include <QString>
#include <QStringList>
#include <QWidget>

class DictCenter;
struct ExportChoice;
class QComboBox;
class QLabel;
class QStandardItemModel;
class QTableView;

class Compressor : public QWidget {
    Q_OBJECT

public:
    explicit Compressor(DictCenter& dictionaries, QWidget* parent = nullptr);
    ~Compressor() override;

    // Lists the dictionaries the filter keeps, sorted by file name, none checked: their number.
    int loadDicts(int filter);
    void selectAll();
    void selectNone();
    // Packs the checked rows into the archive of the chosen filter, replacing an earlier one only
    // when the user agrees; an alert names the archive written (or not written, with why) and
    // each checked dictionary it had to leave out (with why) or took without its unsaved changes.
    void doZip();

    // The data folder's archive of the chosen filter.
    QString archivePath() const;
    // The listed dictionaries' paths, in row order.
    QStringList listedPaths() const;
    void setChecked(int row, bool checked);
    QComboBox& filterPopUp() const { return *mFilter; }
    QTableView& table() const { return *mTable; }
    QString sizeText() const;
    // What shows a written archive (the file manager by default).
    void setRevealer(std::function<void(const QString& path)> reveal);

private:
    void setAllChecked(bool checked);
    static QString leftOutNote(const ExportChoice& choice);

    DictCenter& mDictionaries;
    QStandardItemModel* mRows;
    QTableView* mTable;
    QComboBox* mFilter;
    QLabel* mSizeField;
    std::function<void(const QString&)> mReveal;
};
