#pragma once

// The Edit menu's commands that act on the widget with the keyboard focus, or on its nearest
// parent that does them: Qt's text fields and editors do them all, item views and spin boxes
// Select All, and a widget of ours the ones it takes as an EditCommandTarget. Main thread only.
//
//   if (const auto copy = editActionFor(EditCommand::Copy))
//       copy();

#include <functional>

#include <QString>

class QWidget;

enum class EditCommand { Undo, Redo, Cut, Copy, Paste, SelectAll };

class EditCommandTarget {
public:
    virtual ~EditCommandTarget() = default;

    virtual bool takesEditCommand(EditCommand command) const = 0;
    // Called only for a command it takes.
    virtual void performEditCommand(EditCommand command) = 0;
};

// The widget's own doing of the command; empty when it has none, or nothing to act on (Cut
// and Copy without a selection).
std::function<void()> editActionOf(QWidget* widget, EditCommand command);

// That of the focus widget or its nearest parent that has one; empty when none has.
std::function<void()> editActionFor(EditCommand command);

// The selected text of a Qt text field or editor (paragraphs ended by '\n'); empty for none and
// for any other widget.
QString selectedTextOf(const QWidget* widget);
