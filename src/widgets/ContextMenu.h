#pragma once

// The browser's context-menu templates (web view, bookmark, history, download, tab), read once
// from "menus/context-menus.json" in the resources. Callers never show a template: they copy
// the items they want, chosen by tag, into a menu of their own with their own target, a
// ContextActionReceiver. An item copied with a null target sends its action to the focus
// widget or the nearest of its parents that takes it. Main thread only.
//
//   auto menu = ContextMenu::copyMenuFrom(ContextMenu::tabContextMenu(), { 4230, 4200 }, bar);
//   // New Tab, separator, Tab Style: the template's order, not the request's

#include <array>
#include <memory>

#include <QByteArray>
#include <QList>
#include <QString>

class QAction;
class QMenu;
class QObject;

// What a copied item's action goes to. The action is the template's name for it ("newTab",
// "copyLink", ...).
class ContextActionReceiver {
public:
    virtual ~ContextActionReceiver() = default;

    virtual bool takesContextAction(const QString& action) const = 0;
    // Called only for an action it takes, with the copied item (whose data is the tag).
    virtual void performContextAction(const QString& action, const QAction& item) = 0;
};

namespace ContextMenu {

enum class Template { WebView, Bookmark, History, Download, Tab };

// The template, or null when the resources do not provide it (asked again on the next call).
const QMenu* templateMenu(Template which);
inline const QMenu* webViewContextMenu()
{
    return templateMenu(Template::WebView);
}
inline const QMenu* bookmarkContextMenu()
{
    return templateMenu(Template::Bookmark);
}
inline const QMenu* historyContextMenu()
{
    return templateMenu(Template::History);
}
inline const QMenu* downloadContextMenu()
{
    return templateMenu(Template::Download);
}
inline const QMenu* tabContextMenu()
{
    return templateMenu(Template::Tab);
}

// The five templates of a JSON document: an object of arrays of items
// {"tag": 4200, "title": "New Tab", "action": "newTab", "shortcut": "Ctrl+T", "checkable": true}
// and separators {"separator": true}. Titles are translated in the context "Yomira". A
// template missing from the document, or the whole document when it does not parse, is null.
std::array<std::unique_ptr<QMenu>, 5> templatesFromJson(const QByteArray& json);

// The items of the menu whose tags are listed, copied in the menu's order; separators of the
// menu are kept between copied items, never leading, trailing or doubled. Null when no item
// was copied or the menu is null.
std::unique_ptr<QMenu> copyMenuFrom(const QMenu* menu, const QList<int>& tags, QObject* target);

// A copy of the menu's first item with the tag, or null.
std::unique_ptr<QAction> copyMenuItemFrom(const QMenu* menu, int tag, QObject* target);

// The item's tag (its data); 0 for a separator or an untagged item.
int tagOf(const QAction& item);

// Inserts the item right after the first item with the tag, or appends it when there is none.
void insertMenuItem(QAction* item, QList<QAction*>& items, int tag);
// Removes the first item with the tag, when there is one.
void removeMenuItem(QList<QAction*>& items, int tag);

} // namespace ContextMenu
