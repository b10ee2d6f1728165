/*
 * Shows a table's context menu by filtering the events of its viewport. eventFilter hands a
 * ContextMenu event to menuForEvent, which calls the stored provider; the menu runs in exec and is
 * destroyed when that returns. The handler is a direct child of the table, which is how a later
 * install finds it.
 */
#include "widgets/TableContextMenu.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>

TableContextMenu::TableContextMenu(QAbstractItemView* table)
    : QObject(table)
    , mTable(table)
{
    table->setContextMenuPolicy(Qt::DefaultContextMenu);
    table->viewport()->installEventFilter(this);
}

TableContextMenu* TableContextMenu::install(QAbstractItemView* table, MenuProvider provider)
{
    // Reusing the handler keeps one filter per table.
    TableContextMenu* handler = of(table);
    if (!handler)
        handler = new TableContextMenu(table);
    handler->setProvider(std::move(provider));
    return handler;
}

TableContextMenu* TableContextMenu::of(const QAbstractItemView* table)
{
    return table->findChild<TableContextMenu*>(QString(), Qt::FindDirectChildrenOnly);
}

std::unique_ptr<QMenu> TableContextMenu::menuForEvent(const QContextMenuEvent& event) const
{
    return mProvider ? mProvider(*mTable, event) : nullptr;
}

bool TableContextMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ContextMenu)
        return QObject::eventFilter(watched, event);
    const auto& request = static_cast<const QContextMenuEvent&>(*event);
    if (const std::unique_ptr<QMenu> menu = menuForEvent(request))
        menu->exec(request.globalPos());
    // True even without a menu, so the event stops here.
    return true;
}
