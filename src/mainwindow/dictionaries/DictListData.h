#pragma once

// The dictionaries page's table: one row per loaded dictionary of the set, nine columns keyed
// "index", "name", "size", "word", "active", "date", "title", "lang" and "type". The rows are
// dictionary numbers, sorted by a list of sort descriptors that survives launches
// ("savedDescriptors"); while the rows are sorted by "index" ascending they can be dragged to
// change the search order of the set. The name column is editable (the user's name is kept in
// the preferences), the active column checkable. Every change of the set reloads the rows.
// Main thread only.
//
//   DictListData model(DictCenter::sharedInstance());
//   table.setModel(&model);
//   model.loadSortDescriptors();
//   model.dictNumAtRow(0);   // the dictionary the first row shows, -1 for none

#include <functional>
#include <optional>
#include <vector>

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>

#include "dictset/DictStorage.h"
#include "engine/names/DictKinds.h"

class CDict;
class CZDict;
class DictCenter;

class DictListData : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { kIndex, kName, kSize, kWord, kActive, kDate, kTitle, kLang, kType, kColumnCount };
    struct SortDescriptor {
        QString key;
        bool ascending = true;
        bool operator==(const SortDescriptor&) const = default;
    };

    // What the dragged rows travel as.
    static inline const QString kPasteboardType
        = QStringLiteral("application/x-yomira-dictPasteboardType");
    static inline const QString kSavedDescriptorsKey = QStringLiteral("savedDescriptors");

    explicit DictListData(DictCenter& center, QObject* parent = nullptr);

    DictCenter& center() const { return mCenter; }

    // The column's key; empty outside the nine columns.
    static QString columnKey(int column);
    // -1 for an unknown key.
    static int columnOfKey(const QString& key);

    // The dictionary number a row shows; -1 for a row outside the set.
    int dictNumAtRow(int row) const;
    // The row showing the dictionary; -1 when none does.
    int rowOfDictNum(int number) const;
    // The dictionary a row shows; null for none.
    CZDict* dictAtRow(int row) const;

    // --- Cells and sort values of one dictionary ---
    // The dictionary is of the kind: its class's kind code (StarDict, EPWING) or the kind its
    // loader gave it (EDICT, Wadoku, examples...).
    static bool isKind(const CDict& dict, DictKindCode kind);
    // The display name as UTF-8, else EUC-JP; empty when neither decodes.
    static QString displayName(const CDict& dict);
    // The title as UTF-8, else Windows Cyrillic, else Shift-JIS; the display name when the
    // dictionary has none.
    static QString titleText(const CDict& dict);
    // One symbol for the way the dictionary is stored; "N/A" while it is not indexed.
    static QString dictTypeMarker(CZDict& dict);
    static QString storageMarker(DictStorage storage);
    // The date cell of a dictionary's date text: a day it reads as ("2021-02-03",
    // "Dec 15, 2026", "5 Mar 2012") in the locale's short form, any other text as it stands.
    static QString dateCellText(const QString& date);
    // The dictionary's information file (a StarDict ".ifo") when it exists.
    static std::optional<QString> informationFile(const CDict* dict);
    // The text a cell shows.
    static QString cellText(CZDict& dict, int number, const QString& key);
    // What a column sorts by; invalid (sorted first) for a dictionary not indexed yet, except
    // by "index".
    static QVariant sortValue(CZDict& dict, int number, const QString& key);

    // --- Sorting ---
    const std::vector<SortDescriptor>& sortDescriptors() const { return mDescriptors; }
    // Stores them under "savedDescriptors" and sorts the rows.
    void setSortDescriptors(std::vector<SortDescriptor> descriptors);
    // The stored descriptors (entries without a known key skipped; "index" ascending while none
    // are stored), then doSort.
    void loadSortDescriptors();
    // Rows brought up to date with the set, sorted, reloaded.
    void doSort();
    // The information file of the first of the rows.
    std::optional<QString> ifoFilePath(const QList<int>& rows) const;
    // Rows sorted by "index" ascending first: dragging is allowed.
    bool isSortedByIndex() const;
    // Drops row numbers the set no longer has and appends its new ones; false when nothing
    // changed.
    bool rebuildDictList();

    // --- Protected dictionaries and removal ---
    // False for null, for the user's own and the kanji dictionaries, for kinds that are not
    // files of their own, and for dictionaries outside the Dicts folder.
    static bool canDeleteDict(const CZDict* dict);
    // The answers of the delete question.
    enum DeleteAnswer { kMove = 1000, kDelete = 1001, kCancel = 1002 };
    // Asks whether to move the dictionary aside or delete it; kCancel for null.
    using DeleteQuestion = std::function<int(const QString& displayName)>;
    void setDeleteQuestion(DeleteQuestion question) { mDeleteQuestion = std::move(question); }
    int confirmDelete(const CZDict* dict) const;
    // The dictionary at the path after the question: false on Cancel or when there is none.
    bool deleteDictAction(const QString& path);
    // Every deletable dictionary of the rows, each after its question: the number removed.
    int deleteSelectedRows(const QList<int>& rows);

    // --- Dragging rows ---
    // The rows first dragged to row: the set's new order. False when refused.
    bool moveRows(const QList<int>& rows, int row);

    // --- QAbstractTableModel ---
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // Refused: a view clears the cells it dragged away through here, which would reset the
    // name and switch the dictionary off.
    bool setItemData(const QModelIndex&, const QMap<int, QVariant>&) override { return false; }
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The header's click: that column becomes the first descriptor.
    void sort(int column, Qt::SortOrder order) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
        const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
        const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;

signals:
    // After a drop: the moved rows, first and count, for the view to select.
    void rowsMovedTo(int first, int count);
    // A removal left the files in place (they stay; the dictionary is unloaded).
    void removalFailed(const QString& path);

private:
    // The dragged rows of drop data; none for data that is not ours or does not read.
    static std::optional<QList<int>> draggedRows(const QMimeData* data);
    void sortRows();
    // Every change of the set made here is announced as the set's own.
    void announceChange();
    // The row objects again, as the set is now.
    void reload();

    DictCenter& mCenter;
    std::vector<int> mDictIndexes;
    std::vector<SortDescriptor> mDescriptors;
    DeleteQuestion mDeleteQuestion;
};
