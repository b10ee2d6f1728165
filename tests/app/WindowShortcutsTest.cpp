#include <functional>
#include <memory>

#include <QAction>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include <gtest/gtest.h>

#include "app/MainMenu.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "documents/TextDocument.h"
#include "documents/pdf/PdfDocument.h"

using namespace Qt::StringLiterals;

namespace {

// Every action a key reaches in the window: its own, its menus' (submenus too) and those of
// the widgets inside it, toolbars among them.
QList<QAction*> actionsOfWindow(QMainWindow& window)
{
    QList<QAction*> found;
    QSet<QAction*> seen;
    const std::function<void(const QList<QAction*>&)> add = [&](const QList<QAction*>& actions) {
        for (QAction* action : actions) {
            if (seen.contains(action))
                continue;
            seen.insert(action);
            found << action;
            if (action->menu())
                add(action->menu()->actions());
        }
    };
    add(window.actions());
    add(window.menuBar()->actions());
    for (QWidget* inside : window.findChildren<QWidget*>())
        add(inside->actions());
    return found;
}

// Each key of the window and the titles of the actions it is bound to.
QMap<QString, QStringList> actionsByKey(QMainWindow& window)
{
    QMap<QString, QStringList> byKey;
    for (QAction* action : actionsOfWindow(window)) {
        for (const QKeySequence& key : action->shortcuts()) {
            if (!key.isEmpty())
                byKey[key.toString()] << action->text();
        }
    }
    return byKey;
}

} // namespace

// Two actions of one window on one key make the key do nothing (Qt calls it ambiguous): the
// document windows with the shared menus installed, as the application shows them.
TEST(WindowShortcuts, NoTwoActionsOfADocumentWindowShareAKey)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Document>()> make;
    };
    const Case cases[] = {
        { "PDF", [] { return std::make_unique<PdfDocument>(); } },
        { "text", [] { return std::make_unique<TextDocument>(DocumentTypes::kUtf8); } },
    };
    MainMenu menu;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Document> document = c.make();
        document->makeWindowControllers();
        menu.installIn(document->window()->menuBar());
        const QMap<QString, QStringList> byKey = actionsByKey(*document->window());
        for (auto key = byKey.begin(); key != byKey.end(); ++key)
            EXPECT_EQ(key.value().size(), 1)
                << key.key().toStdString() << ": " << key.value().join(u", "_s).toStdString();
        // Save As has its key, whatever the desktop's key scheme binds.
        ASSERT_TRUE(byKey.contains(u"Ctrl+Shift+S"_s));
        EXPECT_TRUE(byKey[u"Ctrl+Shift+S"_s].value(0).remove(u'&').startsWith(u"Save As"_s));
    }
}
