#pragma once

// The undoable row changes of the word-list editor: "Add Line" inserts a row (its undo removes
// it again), "Remove Line" removes one (its undo puts it back at its position).
//
//   undoStack.push(WordListRowCommand::insert(list, 3, DictEntry::withColumns(2)));
//   undoStack.push(WordListRowCommand::remove(list, 3));

#include <QUndoCommand>

#include "study/DictEntry.h"

class WordListModel;

class WordListRowCommand : public QUndoCommand {
public:
    static WordListRowCommand* insert(WordListModel& list, int row, DictEntry entry);
    static WordListRowCommand* remove(WordListModel& list, int row);

    void redo() override;
    void undo() override;

private:
    WordListRowCommand(
        const QString& text, WordListModel& list, int row, bool inserts, DictEntry entry);
    void insertRow();
    void removeRow();

    WordListModel& mList;
    int mRow;
    bool mInserts; // redo inserts the row, undo removes it; the other way round otherwise
    DictEntry mEntry;
};
