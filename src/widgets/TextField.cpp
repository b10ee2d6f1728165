/*
 * Needs setAcceptDrops to receive the enter event, in which it focuses its parent and refuses the
 * drag.
 */
#include "widgets/TextField.h"

#include <QDragEnterEvent>

TextField::TextField(QWidget* parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
}

void TextField::dragEnterEvent(QDragEnterEvent* event)
{
    if (QWidget* parent = parentWidget())
        parent->setFocus(Qt::OtherFocusReason);
    event->ignore();
}
