/*
 * Walks a tree of widgets or menus and replaces each text by its translation, with the text itself
 * as the key. Windows go through localizeView, which handles one widget by its class and then
 * calls itself for the children; tool buttons hand their menus to localizeMenu. Run it once per
 * tree, since a second pass would look up the translations as keys.
 */
#include "app/NibStringsExtractor.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace {

QString localized(const QString& text, const char* table)
{
    if (text.isEmpty())
        return text;
    // translate gives back the source text when it finds no translation, so callers can set the
    // result without checking it.
    return QCoreApplication::translate(table, text.toUtf8().constData());
}

void localizeTableHeaders(QWidget* view, const char* table)
{
    if (auto* tableWidget = qobject_cast<QTableWidget*>(view)) {
        for (int column = 0; column < tableWidget->columnCount(); ++column) {
            // A column whose header item was never set gives null here and keeps its default
            // heading.
            if (QTableWidgetItem* header = tableWidget->horizontalHeaderItem(column))
                header->setText(localized(header->text(), table));
        }
    } else if (auto* tree = qobject_cast<QTreeWidget*>(view)) {
        if (QTreeWidgetItem* header = tree->headerItem()) {
            for (int column = 0; column < header->columnCount(); ++column)
                header->setText(column, localized(header->text(column), table));
        }
    }
}

} // namespace

namespace NibStringsExtractor {

bool localizeMenu(QMenu* menu, const char* table)
{
    // Null is accepted because a tool button without a menu passes it.
    if (!menu)
        return true;
    menu->setTitle(localized(menu->title(), table));
    for (QAction* item : menu->actions()) {
        if (item->isSeparator())
            continue;
        item->setText(localized(item->text(), table));
        // An item with no tool tip of its own reports its text, by now translated, without the
        // mnemonic mark; that becomes its explicit tool tip.
        item->setToolTip(localized(item->toolTip(), table));
        // The comparison keeps a menu that is its own item's submenu from recursing without end.
        if (item->menu() && item->menu() != menu)
            localizeMenu(item->menu(), table);
    }
    return true;
}

void localizeWindow(QWidget* window, const char* table)
{
    if (!window)
        return;
    if (const QString title = localized(window->windowTitle(), table); !title.isEmpty())
        window->setWindowTitle(title);
    if (const QString iconText = localized(window->windowIconText(), table); !iconText.isEmpty())
        window->setWindowIconText(iconText);
    localizeView(window, table);
}

void localizeView(QWidget* view, const char* table)
{
    if (!view)
        return;
    if (auto* button = qobject_cast<QAbstractButton*>(view)) {
        button->setText(localized(button->text(), table));
        // The button's menu is handled here because the loop over the children passes menus by.
        if (auto* toolButton = qobject_cast<QToolButton*>(view))
            localizeMenu(toolButton->menu(), table);
    } else if (auto* label = qobject_cast<QLabel*>(view)) {
        label->setText(localized(label->text(), table));
    } else if (auto* group = qobject_cast<QGroupBox*>(view)) {
        group->setTitle(localized(group->title(), table));
    } else if (auto* combo = qobject_cast<QComboBox*>(view)) {
        for (int index = 0; index < combo->count(); ++index)
            combo->setItemText(index, localized(combo->itemText(index), table));
    }
    // A separate chain from the one above: these classes take only a placeholder, so what the user
    // typed is left alone.
    if (auto* line = qobject_cast<QLineEdit*>(view))
        line->setPlaceholderText(localized(line->placeholderText(), table));
    else if (auto* text = qobject_cast<QTextEdit*>(view))
        text->setPlaceholderText(localized(text->placeholderText(), table));
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(view))
        plain->setPlaceholderText(localized(plain->placeholderText(), table));
    view->setToolTip(localized(view->toolTip(), table));
    if (auto* tabs = qobject_cast<QTabWidget*>(view)) {
        for (int index = 0; index < tabs->count(); ++index)
            tabs->setTabText(index, localized(tabs->tabText(index), table));
    }
    localizeTableHeaders(view, table);
    // Direct children only, as the recursion reaches the deeper ones; a recursive search here
    // would translate them again at every level.
    for (QWidget* child : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Menus are localised once, through their owner.
        if (!qobject_cast<QMenu*>(child))
            localizeView(child, table);
    }
}

} // namespace NibStringsExtractor
