/*
 * Carries out a row's insertion and its removal as one command run in opposite directions, with
 * mInserts choosing which of the two redo performs. QUndoStack::push calls redo, so pushing the
 * command makes the first change.
 */
#include "study/gui/WordListRowCommands.h"

#include <QCoreApplication>

#include "study/WordListModel.h"

WordListRowCommand::WordListRowCommand(
    const QString& text, WordListModel& list, int row, bool inserts, DictEntry entry)
    : QUndoCommand(text)
    , mList(list)
    , mRow(row)
    , mInserts(inserts)
    , mEntry(std::move(entry))
{
}

WordListRowCommand* WordListRowCommand::insert(WordListModel& list, int row, DictEntry entry)
{
    return new WordListRowCommand(
        QCoreApplication::translate("WordList", "Add Line"), list, row, true, std::move(entry));
}

WordListRowCommand* WordListRowCommand::remove(WordListModel& list, int row)
{
    return new WordListRowCommand(
        QCoreApplication::translate("WordList", "Remove Line"), list, row, false, {});
}

void WordListRowCommand::redo()
{
    mInserts ? insertRow() : removeRow();
}

void WordListRowCommand::undo()
{
    mInserts ? removeRow() : insertRow();
}

void WordListRowCommand::insertRow()
{
    mList.insertEntry(mRow, mEntry);
}

void WordListRowCommand::removeRow()
{
    // A removal command starts with an empty entry; the row taken out here is what a later
    // insertRow puts back.
    if (std::optional<DictEntry> removed = mList.removeEntry(mRow))
        mEntry = std::move(*removed);
}
