#pragma once

// The main window's dictionaries page: the table of the loaded dictionaries (sorted by its
// headers, rows dragged to change the search order, a menu per row, Delete removes), the set
// controls, the extra dictionary folder's pop-up, the re-index and install buttons above it
// and the room for the language-pair buttons beside it. It owns those widgets and answers an
// index build for the table (IndexingHooks); the sets are the window's DictSetControls, the
// install panel the window's DictInstallPanel. Main thread only.
//
//   DictionariesPage page(window, dictionaries, sets, installer, statusBar);
//   page.setUp(*widget);                            // when the window is made
//   page.dictListView()->selectRow(0);              // Get Info names its information file

#include <optional>

#include <QComboBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include "mainwindow/IndexingProgress.h"
#include "mainwindow/MainWindowPage.h"
#include "mainwindow/dictionaries/DictListData.h"
#include "mainwindow/dictionaries/DictTableMenu.h"

class BrowserPane;
class DictCenter;
class DictInstallPanel;
class DictSetControls;
class MainWindowDocument;

class DictionariesPage final : public QObject, public MainWindowPage, public IndexingHooks {
    Q_OBJECT

public:
    // The window empties its info line for the table's menu; the status bar's progress bar
    // and info line show the chosen dictionary's file.
    DictionariesPage(MainWindowDocument& window, DictCenter& dictionaries, DictSetControls& sets,
        DictInstallPanel& installer, BrowserPane& statusBar);
    ~DictionariesPage() override;

    QString name() const override;
    // Find has nothing to search here; Get Info names the selected StarDict dictionary.
    std::optional<bool> validateUserInterfaceItem(QAction& item) const override;
    // The first selected row's StarDict information file.
    std::optional<QString> informationFile() const override;
    ScrollTarget scrollTarget(const QWidget&, int) const override { return { fDictList }; }

    // Fills the window's page.
    void setUp(QWidget& page);

    QTableView* dictListView() const { return fDictList; }
    DictListData* dictListData() const { return mDictListData; }
    DictTableMenu* dictTableMenu() const { return mDictTableMenu; }
    // Room for the language-pair buttons, which the window's selector fills.
    QWidget* dictSelectorView() const { return fDictSelectorView; }

    // An index build: the table waits while the indexer works and takes the new rows at the
    // end; the set controls follow. Before the page is set up, and after its table went,
    // the table's part does nothing.
    void setDictListEnabled(bool enabled) override;
    void reloadDictList() override;
    void sortDictList() override;
    void selectDictRow(int row) override;
    void updateSetInfo() override;

    // The extra dictionary folder: its pop-up's first item shows it, the second chooses
    // another one (a folder dialog); the first item is shown again either way.
    void chooseDictFolder();

private:
    // What the table's menu asks of the page.
    class TableCommands final : public DictTableCommands {
    public:
        explicit TableCommands(DictionariesPage& page)
            : mPage(page)
        {
        }
        void clearInfo() override;
        void openInYomira(const QString& path) override;
        void getInfo(const QString& ifoPath) override;
        void reIndexStarted() override;

    private:
        DictionariesPage& mPage;
    };

    MainWindowDocument& mWindow;
    DictCenter& mDictionaries;
    DictSetControls& mSets;
    DictInstallPanel& mInstaller;
    BrowserPane& mStatusBar;
    TableCommands mTableCommands { *this };

    QPointer<QTableView> fDictList;
    // The table's rows and its menu.
    QPointer<DictListData> mDictListData;
    QPointer<DictTableMenu> mDictTableMenu;
    QPointer<QComboBox> fDictsFolderPopup;
    // Re-indexes the selected rows; enabled while they can be.
    QPointer<QPushButton> fReindexButton;
    QPointer<QWidget> fDictSelectorView;

    // The table's behaviour: sorting, dragging, selection, its menu and the delete command.
    void setUpDictList(QTableView& table);
    // The folder pop-up's items and its action.
    void setUpFolderPopup(QComboBox& popup);
};
