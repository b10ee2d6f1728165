/*
 * Builds hidden template menus from JSON and makes independent action copies from them, each wired
 * to a receiver. A template is loaded on first request and kept in a shared static array; the copy
 * functions then pick items by tag and carry the action name along as a dynamic property.
 * Triggering a copy sends that name to its target, or searches upward from the focus widget if it
 * was copied without one. The list helpers at the end edit a caller's own action list by the same
 * tags.
 */
#include "widgets/ContextMenu.h"

#include <algorithm>
#include <array>

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMenu>
#include <QPointer>

#include "util/files/FileManagerUtils.h"

Q_LOGGING_CATEGORY(lcContextMenu, "yomira.widgets.contextmenu")

namespace ContextMenu {
namespace {

// The order must match the Template enumerators, whose values index the array built from these
// names: Tab is 4, so "tab" comes last.
constexpr std::array<const char*, 5> kTemplateNames { "webView", "bookmark", "history", "download",
    "tab" };
const char kActionNameProperty[] = "yomiraActionName";

std::array<std::unique_ptr<QMenu>, 5>& loadedTemplates()
{
    static std::array<std::unique_ptr<QMenu>, 5> templates;
    return templates;
}

// On a read failure the array stays as it was, so a template that is still null is tried again at
// the next request. A successful read replaces all five menus, which ends the life of any handed
// out before.
void loadTemplatesFromResources()
{
    QFile file(resourcesPath() + QStringLiteral("menus/context-menus.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcContextMenu) << "cannot read the context menu templates:" << file.fileName();
        return;
    }
    loadedTemplates() = templatesFromJson(file.readAll());
}

std::unique_ptr<QMenu> templateFromJson(const QJsonArray& items)
{
    auto menu = std::make_unique<QMenu>();
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        if (item.value(QLatin1String("separator")).toBool()) {
            menu->addSeparator();
            continue;
        }
        const QByteArray title = item.value(QLatin1String("title")).toString().toUtf8();
        // Translated once at load, so a cached template keeps the language that was active then.
        QAction* action = menu->addAction(QCoreApplication::translate("Yomira", title.constData()));
        action->setData(item.value(QLatin1String("tag")).toInt());
        action->setProperty(kActionNameProperty, item.value(QLatin1String("action")).toString());
        action->setShortcut(QKeySequence(item.value(QLatin1String("shortcut")).toString()));
        action->setCheckable(item.value(QLatin1String("checkable")).toBool());
    }
    return menu;
}

// The object that takes the action: the target itself, or along the focus chain.
ContextActionReceiver* receiverFor(QObject* target, const QString& action)
{
    // The cast goes sideways from QObject, so a receiver must inherit both classes; any other
    // object counts as not taking the action.
    const auto taker = [&action](QObject* object) -> ContextActionReceiver* {
        auto* receiver = dynamic_cast<ContextActionReceiver*>(object);
        return receiver && receiver->takesContextAction(action) ? receiver : nullptr;
    };
    // An explicit target gets no fallback: if it declines, its parents are not asked.
    if (target)
        return taker(target);
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (ContextActionReceiver* receiver = taker(widget))
            return receiver;
    }
    return nullptr;
}

void sendAction(QObject* target, bool chain, const QString& action, const QAction& item)
{
    // The chain flag is fixed at copying time, because a target deleted since then also arrives as
    // null and must not divert the action to the focus widget.
    if (action.isEmpty() || (!chain && !target))
        return;
    if (ContextActionReceiver* receiver = receiverFor(target, action))
        receiver->performContextAction(action, item);
    else
        qCDebug(lcContextMenu) << "no receiver for the menu action" << action;
}

// The copy has no parent, so the caller owns it. Only the checkable flag is carried over, so a
// copy starts unchecked.
std::unique_ptr<QAction> copyItem(const QAction& item, QObject* target)
{
    auto copy = std::make_unique<QAction>(item.text());
    copy->setData(item.data());
    copy->setShortcut(item.shortcut());
    copy->setCheckable(item.isCheckable());
    const QString action = item.property(kActionNameProperty).toString();
    copy->setProperty(kActionNameProperty, action);
    // A null target means the focus chain; a target that has gone means nothing.
    QAction* sender = copy.get();
    // The copy is also the connection's context, so the captured sender pointer is not used after
    // its deletion.
    QObject::connect(sender, &QAction::triggered, sender,
        [receiver = QPointer(target), chain = target == nullptr, action, sender] {
            sendAction(receiver, chain, action, *sender);
        });
    return copy;
}

qsizetype indexOfTag(const QList<QAction*>& items, int tag)
{
    const auto found = std::find_if(items.begin(), items.end(),
        [tag](const QAction* item) { return item && tagOf(*item) == tag; });
    return found == items.end() ? -1 : found - items.begin();
}

} // namespace

const QMenu* templateMenu(Template which)
{
    const auto index = static_cast<size_t>(which);
    if (!loadedTemplates()[index])
        loadTemplatesFromResources();
    return loadedTemplates()[index].get();
}

std::array<std::unique_ptr<QMenu>, 5> templatesFromJson(const QByteArray& json)
{
    std::array<std::unique_ptr<QMenu>, 5> templates;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (!document.isObject()) {
        qCWarning(lcContextMenu) << "context menu templates do not parse:" << error.errorString();
        return templates;
    }
    const QJsonObject object = document.object();
    for (size_t i = 0; i < kTemplateNames.size(); ++i) {
        const QJsonValue items = object.value(QLatin1String(kTemplateNames[i]));
        if (items.isArray())
            templates[i] = templateFromJson(items.toArray());
    }
    return templates;
}

int tagOf(const QAction& item)
{
    return item.isSeparator() ? 0 : item.data().toInt();
}

std::unique_ptr<QMenu> copyMenuFrom(const QMenu* menu, const QList<int>& tags, QObject* target)
{
    if (!menu)
        return nullptr;
    auto copy = std::make_unique<QMenu>();
    for (const QAction* item : menu->actions()) {
        const QList<QAction*> copied = copy->actions();
        if (item->isSeparator()) {
            // With A, separator, B, separator, C and only C's tag listed, both separators are
            // skipped because nothing precedes them; with A and C listed, the second is skipped as
            // a double.
            if (!copied.isEmpty() && !copied.last()->isSeparator())
                copy->addSeparator();
        } else if (tags.contains(tagOf(*item))) {
            std::unique_ptr<QAction> action = copyItem(*item, target);
            // Adding an action to a widget does not transfer ownership, so the parent is set
            // before the pointer is released.
            action->setParent(copy.get());
            copy->addAction(action.release());
        }
    }
    const QList<QAction*> copied = copy->actions();
    if (copied.isEmpty())
        return nullptr;
    // Doubles were never added, so at most one separator trails; deleting the action also takes it
    // out of the menu.
    if (copied.last()->isSeparator())
        delete copied.last();
    return copy;
}

std::unique_ptr<QAction> copyMenuItemFrom(const QMenu* menu, int tag, QObject* target)
{
    if (!menu)
        return nullptr;
    const qsizetype index = indexOfTag(menu->actions(), tag);
    return index < 0 ? nullptr : copyItem(*menu->actions().at(index), target);
}

// The list holds plain pointers and takes no ownership. With tags 10, 20, 10, inserting after 10
// puts the item at index 1.
void insertMenuItem(QAction* item, QList<QAction*>& items, int tag)
{
    const qsizetype index = indexOfTag(items, tag);
    if (index < 0)
        items.append(item);
    else
        items.insert(index + 1, item);
}

// Only the pointer leaves the list; the action itself is not deleted.
void removeMenuItem(QList<QAction*>& items, int tag)
{
    if (const qsizetype index = indexOfTag(items, tag); index >= 0)
        items.removeAt(index);
}

} // namespace ContextMenu
