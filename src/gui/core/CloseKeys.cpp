#include "gui/core/CloseKeys.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

void closeOnKeys(QWidget& window)
{
    auto* close = new QAction(&window);
    close->setObjectName(QStringLiteral("closeWindow"));
    close->setShortcuts({ QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape) });
    close->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(close, &QAction::triggered, &window, &QWidget::close);
    window.addAction(close);
}
