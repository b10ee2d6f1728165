/*
 * Gives a window one action that carries all its closing shortcuts and calls QWidget::close, so
 * the window's closeEvent can still refuse.
 */
#include "gui/core/CloseKeys.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

void closeOnKeys(QWidget& window)
{
    auto* close = new QAction(&window);
    close->setObjectName(QStringLiteral("closeWindow"));
    // A standard key's sequence is only its first binding: Ctrl+F4 on some desktops.
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Close);
    // Added only when missing, so that the list does not hold the same sequence twice.
    if (!keys.contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
        keys.append(QKeySequence(Qt::CTRL | Qt::Key_W));
    keys.append(QKeySequence(Qt::Key_Escape));
    close->setShortcuts(keys);
    close->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(close, &QAction::triggered, &window, &QWidget::close);
    window.addAction(close);
}
