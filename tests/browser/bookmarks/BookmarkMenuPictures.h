#pragma once

// Pictures of open menus as the user sees them, grabbed into YOMIRA_GRAB_DIR when that is
// set: a window with a menu over it, or menus side by side.

#include <initializer_list>

#include <QImage>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include "gui/core/WindowGrab.h"

// The pictures drawn in order at their places on a white ground, as one picture.
inline void grabLayered(const QList<QPair<QPoint, QPixmap>>& pictures, const QString& name)
{
    QRect extent;
    for (const auto& [position, pixmap] : pictures)
        extent |= QRect(position, pixmap.deviceIndependentSize().toSize());
    QImage picture(extent.size(), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        for (const auto& [position, pixmap] : pictures)
            painter.drawPixmap(position - extent.topLeft(), pixmap);
    }
    QLabel shown;
    shown.setPixmap(QPixmap::fromImage(picture));
    shown.resize(picture.size());
    grabWhenAsked(shown, name);
}

// Each menu beside the one before it, level with its item there.
inline void grabMenusSideBySide(std::initializer_list<QMenu*> menus, const QString& name)
{
    QList<QPair<QPoint, QPixmap>> pictures;
    QPoint at;
    const QMenu* previous = nullptr;
    for (QMenu* menu : menus) {
        if (previous)
            at += QPoint(previous->width(), previous->actionGeometry(menu->menuAction()).top());
        pictures.append({ at, menu->grab() });
        previous = menu;
    }
    grabLayered(pictures, name);
}
