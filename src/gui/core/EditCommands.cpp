/*
 * Turns an edit command into a callable for a widget; an empty function means the widget has
 * nothing to do for it. editActionFor() walks from the focus widget up through its parents and
 * takes the first non-empty answer of editActionOf(), which asks the widget's own
 * EditCommandTarget before trying the Qt classes. The callables hold raw pointers, so they must
 * not be run after the widget is gone.
 */
#include "gui/core/EditCommands.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace {

bool hasSelection(const QLineEdit* field)
{
    return field->hasSelectedText();
}

// Serves QTextEdit and QPlainTextEdit, whose selection belongs to their cursor; for a QLineEdit
// the non-template overload above is preferred.
template <typename Editor> bool hasSelection(const Editor* editor)
{
    return editor->textCursor().hasSelection();
}

// The commands every Qt text widget has under the same names; Cut and Copy only with a
// selection to act on.
template <typename Editor>
std::function<void()> textAction(Editor* editor, EditCommand command)
{
    switch (command) {
    case EditCommand::Undo:
        return [editor] { editor->undo(); };
    case EditCommand::Redo:
        return [editor] { editor->redo(); };
    case EditCommand::Cut:
        // An empty result here lets editActionFor() go on to the parent widgets.
        if (!hasSelection(editor) || editor->isReadOnly())
            return {};
        return [editor] { editor->cut(); };
    case EditCommand::Copy:
        if (!hasSelection(editor))
            return {};
        return [editor] { editor->copy(); };
    case EditCommand::Paste:
        return [editor] { editor->paste(); };
    case EditCommand::SelectAll:
        return [editor] { editor->selectAll(); };
    }
    return {};
}

} // namespace

std::function<void()> editActionOf(QWidget* widget, EditCommand command)
{
    // The target is a plain class, not a QObject, hence dynamic_cast. One that declines the
    // command still falls through to the Qt classes below, so a subclass of an editor can take
    // over single commands and keep the rest.
    if (auto* target = dynamic_cast<EditCommandTarget*>(widget);
        target && target->takesEditCommand(command))
        return [target, command] { target->performEditCommand(command); };
    if (auto* field = qobject_cast<QLineEdit*>(widget))
        return textAction(field, command);
    if (auto* editor = qobject_cast<QTextEdit*>(widget))
        return textAction(editor, command);
    if (auto* editor = qobject_cast<QPlainTextEdit*>(widget))
        return textAction(editor, command);
    if (command != EditCommand::SelectAll)
        return {};
    if (auto* view = qobject_cast<QAbstractItemView*>(widget))
        return [view] { view->selectAll(); };
    if (auto* box = qobject_cast<QAbstractSpinBox*>(widget))
        return [box] { box->selectAll(); };
    return {};
}

std::function<void()> editActionFor(EditCommand command)
{
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (std::function<void()> action = editActionOf(widget, command))
            return action;
    }
    return {};
}

QString selectedTextOf(const QWidget* widget)
{
    if (const auto* field = qobject_cast<const QLineEdit*>(widget))
        return field->selectedText();
    QString text;
    if (const auto* editor = qobject_cast<const QTextEdit*>(widget))
        text = editor->textCursor().selectedText();
    else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        text = plain->textCursor().selectedText();
    // QTextCursor::selectedText() separates paragraphs with U+2029 instead of a newline.
    return text.replace(QChar::ParagraphSeparator, u'\n');
}
