/*
 * Makes preset widgets as children of the given parent, which deletes them, so callers may keep
 * plain pointers but need not free them.
 */
#include "mainwindow/PageControls.h"

#include <QComboBox>

#include "documents/MyTextView.h"
#include "util/text/YomiraText.h"

MyTextView* makeTextView(QWidget& parent, int viewTag, bool readOnly)
{
    auto* view = new MyTextView(&parent);
    view->setViewTag(viewTag);
    view->setReadOnly(readOnly);
    return view;
}

QComboBox* makePopUp(QWidget& parent, const char* name, std::span<const char* const> items)
{
    auto* popUp = new QComboBox(&parent);
    popUp->setObjectName(QString::fromLatin1(name));
    // Items keep the order of the span, so an index in the pop-up is also the index in the
    // caller's array.
    for (const char* item : items)
        popUp->addItem(yomiraText(item));
    return popUp;
}
