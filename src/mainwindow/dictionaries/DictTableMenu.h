#pragma once

// The dictionaries table's context menu, built afresh at each right click for the row under the
// mouse, and the commands it offers: reveal the file, switch a language pair on or off, delete,
// open in a viewer window or the text editor, re-index, switch the selected rows, update an
// EDICT-family file and show a dictionary's information. Items carry the dictionary's path as
// their "representedObject" property and are named after their command (objectName).
// Main thread only.
//
//   DictTableMenu menu(rows, table, commands);
//   TableContextMenu::install(&table, [&menu](QAbstractItemView& view, const QContextMenuEvent& e) {
//       return menu.menuForEvent(view, e);
//   });

#include <functional>
#include <memory>

#include <QMenu>
#include <QObject>
#include <QString>

class CZDict;
class DictListData;
class QAbstractItemView;
class QContextMenuEvent;
struct EdictStatistics;

// What the menu asks of the main window; each does nothing unless the window says otherwise.
class DictTableCommands {
public:
    virtual ~DictTableCommands() = default;

    // Empties the window's info line.
    virtual void clearInfo() { }
    // A new viewer window showing the dictionary at the path.
    virtual void openInYomira(const QString& /*path*/) { }
    // Shows a StarDict dictionary's information file.
    virtual void getInfo(const QString& /*ifoPath*/) { }
    // Whether updateEdict downloads; when not, the application's update (setEdictUpdate), and
    // without that no item.
    virtual bool updatesEdict() const { return false; }
    // Downloads the EDICT-family file of that display name anew.
    virtual void updateEdict(const QString& /*displayName*/) { }
    // Disables the re-index button until the selection changes.
    virtual void reIndexStarted() { }
};

// The statistics of an EDICT file as its information alert shows them.
QString dictStatisticsText(const EdictStatistics& statistics);

class DictTableMenu : public QObject {
    Q_OBJECT

public:
    // The commands outlive the menu.
    DictTableMenu(DictListData& rows, QAbstractItemView& table, DictTableCommands& commands,
        QObject* parent = nullptr);

    // The menu of the row at the event; null for no dictionary there or one without a path.
    std::unique_ptr<QMenu> menuForEvent(QAbstractItemView& view, const QContextMenuEvent& event);
    // The menu of the row on top of the base menu; null as above.
    std::unique_ptr<QMenu> menuForRow(int row, std::unique_ptr<QMenu> base);

    // The EDICT update of every menu whose commands have none; the application sets it once.
    static void setEdictUpdate(std::function<void(const QString& displayName)> update);

    // --- Commands ---
    // The dictionaries of the pair (first language x 65536 + second) take the flag; with both,
    // also the explanatory dictionaries of the second language.
    void setLangPairActive(int tag, bool active, bool both);
    // Every selected row takes the opposite of the dictionary's flag at the path.
    void toggleSelected(const QString& path);
    void reIndex(const QString& path);
    // The dictionary's file in the desktop's text editor.
    void openInEditor(const QString& path);
    // The line statistics of the EDICT file at the path, in an alert.
    void showStatistics(const QString& path);

private:
    void addLangPairItems(QMenu& menu, const CZDict& dict);
    QAction* addItem(QMenu& menu, const QString& title, const QString& name,
        std::function<void()> command);

    DictListData& mRows;
    QAbstractItemView& mTable;
    DictTableCommands& mCommands;
};
