#pragma once

// The result outline of the word-search page: one top-level row per active dictionary (those
// with rows in the results it shows first, each with its entry count), the found
// headwords as children of their dictionary's row, then a "Disabled dictionaries" row whose
// children are the disabled dictionaries. Rows are computed from the dictionary set whenever
// they are asked for; a row is named by its table row and word index, so it keeps its identity
// across reloads. Dragging a row onto another reorders the set and activates or disables the
// dragged dictionary. Main thread only.
//
//   ResultOutlineModel model(center);
//   view.setModel(&model);
//   model.showResults(owner.FindHeadwords(u"食べる"_s, nullptr));
//   CZDict* shown = model.dict(view.currentIndex());

#include <cstdint>
#include <memory>
#include <optional>

#include <QAbstractItemModel>
#include <QByteArray>

#include "engine/dict/Results.h"
#include "engine/dict/SearchResult.h"

class CZDict;
class DictCenter;

// One row: its top-level table row (0 to A-1 the active dictionaries, A the separator, A+1 on
// the disabled ones; a headword row carries its dictionary row's number) and its word index
// (-1 for a top-level row, else the 1-based record of its headword in the dictionary's result
// list, 2 and up).
struct DictObject {
    int tableRow = 0;
    int wordIndex = -1;

    bool isTopLevel() const { return wordIndex < 0; }
    friend bool operator==(const DictObject&, const DictObject&) = default;
};

class ResultOutlineModel : public QAbstractItemModel {
    Q_OBJECT

public:
    static constexpr char kRowMimeType[] = "application/x-yomira-HWPasteboardType";

    enum class RowKind { Dictionary, Headword, Separator, Disabled };
    enum Role {
        RowKindRole = Qt::UserRole + 1, // RowKind as int
        TitleRole, // the row's text without the count
        CountRole, // the entry count of a top-level row with results; none otherwise
        // The source and target languages (QList<int>) of an active dictionary's row while
        // "dict:useFlag" is on, for its flags; none otherwise.
        FlagLanguagesRole,
    };

    explicit ResultOutlineModel(DictCenter& center, QObject* parent = nullptr);

    // Rows are recomputed from the dictionary set: the views forget their rows.
    void reload();
    // The results of a search (or those of its dictionaries in so far) become the outline's,
    // then reload.
    void showResults(RequestResults results);
    void showResults(std::shared_ptr<const RequestResults> results);
    const RequestResults& results() const { return *mResults; }

    // --- Rows ---
    DictObject objectAt(const QModelIndex& index) const;
    QModelIndex indexOf(const DictObject& object) const;
    // The row of that dictionary (its headword row at a word index of 2 and up) as the rows
    // stand now: rows move as results come in. Invalid when no row shows it.
    QModelIndex indexOfDict(const CZDict* wanted, int wordIndex = -1) const;
    // The dictionary a row shows; null for the separator and rows whose dictionary is gone.
    CZDict* dict(const DictObject& object) const;
    CZDict* dict(const QModelIndex& index) const { return dict(objectAt(index)); }
    // The index of the row's dictionary in the whole set; -1 when none.
    int actualDictIndex(const DictObject& object) const;
    RowKind kindOf(const DictObject& object) const;
    // The record an article renders for the row: its headword's record when the word index
    // lies within the list, else the dictionary's own record; none without results.
    std::optional<Result> recordFor(const DictObject& object) const;
    // The entry count shown after a top-level row with results.
    std::optional<int> foundCount(const DictObject& object) const;
    // The row's text: the title (with the reason when its dictionary could not be searched),
    // or two blanks and the headword; the separator's line.
    QString title(const DictObject& object) const;
    // The separator row, invalid when no dictionary is disabled.
    QModelIndex separatorIndex() const;
    static QString separatorLine();

    // --- Reordering ---
    // Drops the dragged row on a top-level table row (none: the drop landed on no row): the
    // dragged dictionary becomes active above the separator and disabled below it, and moves
    // after the target's dictionary (to the last place when the target is last). False, with
    // nothing changed, when the dragged row has no dictionary.
    bool dropRow(const DictObject& dragged, std::optional<int> targetTableRow);

    // --- QAbstractItemModel ---
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(
        int section, Qt::Orientation orientation, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
        const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
        const QModelIndex& parent) override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;

signals:
    // After a drop changed the order or the active flags of the set.
    void dictionariesRearranged();

private:
    int activeCount() const;
    int disabledCount() const;
    // The position among the active dictionaries that top-level row r shows.
    int activePositionOfRow(int tableRow) const;
    const CResults* resultsOf(const DictObject& object) const;
    // The table row a drop lands on, from Qt's proposal; none when it lands on no row.
    std::optional<int> dropTarget(int row, const QModelIndex& parent) const;
    bool isOwnDrag(const QMimeData* data) const;

    DictCenter& mCenter;
    // Shared with the search that delivered them; never null.
    std::shared_ptr<const RequestResults> mResults;
    QString mHeader;
    // "dict:useFlag", read when it changes: the views ask for every row's flags at each
    // layout and paint, and a settings read costs a file check.
    bool mUseFlag;
    // Names drags of this outline, so a drop from another outline or program is refused.
    QByteArray mDragToken;
    mutable std::optional<DictObject> mDragged;
};
