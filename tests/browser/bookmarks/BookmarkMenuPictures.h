#pragma once

// A picture of open menus as the user sees them: each menu beside the one before it, tops
// aligned, grabbed into YOMIRA_GRAB_DIR when that is set.

#include <initializer_list>

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QWidget>

#include "gui/core/WindowGrab.h"

inline void grabMenusSideBySide(std::initializer_list<QMenu*> menus, const QString& name)
{
    QWidget picture;
    auto* row = new QHBoxLayout(&picture);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (QMenu* menu : menus) {
        auto* label = new QLabel(&picture);
        label->setPixmap(menu->grab());
        row->addWidget(label, 0, Qt::AlignTop);
    }
    grabWhenAsked(picture, name);
}
