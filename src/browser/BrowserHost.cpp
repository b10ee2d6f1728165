/*
 * Applies a document's answers to a menu, leaving separators and the items it does not answer
 * unchanged.
 */
#include "browser/BrowserHost.h"

#include <QAction>
#include <QMenu>

void BrowserHost::validateMenu(QMenu& menu)
{
    for (QAction* item : menu.actions()) {
        if (item->isSeparator())
            continue;
        if (const std::optional<bool> enabled = validateUserInterfaceItem(item))
            item->setEnabled(*enabled);
    }
}
