#include "app/PagesToolbarCommands.h"

#include <QAction>
#include <QMenu>

#include "app/MainMenu.h"
#include "documents/DocumentController.h"
#include "mainwindow/PagesToolbar.h"
#include "mainwindow/YomiraDocument.h"
#include "util/text/YomiraText.h"

namespace {

const QString kToggleToolbar = QStringLiteral("toggleToolbarShown");

PagesToolbar* frontToolbar(DocumentController& documents)
{
    auto* main = dynamic_cast<YomiraDocument*>(documents.currentDocument());
    return main ? main->pagesToolbar() : nullptr;
}

} // namespace

void connectPagesToolbarCommands(MainMenu& menu, DocumentController& documents)
{
    PagesToolbar::setPreferencesHook([&menu] {
        if (QAction* preferences = menu.command(QStringLiteral("showPreferences")))
            preferences->trigger();
    });
    menu.setHook(kToggleToolbar, [&documents](QAction*) {
        if (auto* main = dynamic_cast<YomiraDocument*>(documents.currentDocument()))
            main->toggleToolbarShown();
    });
    QAction* toggle = menu.command(kToggleToolbar);
    QMenu* display = menu.viewMenu();
    if (!toggle || !display)
        return;
    // Until the menu first shows, nothing says a toolbar is in front.
    toggle->setEnabled(false);
    QObject::connect(display, &QMenu::aboutToShow, toggle, [toggle, &documents] {
        const PagesToolbar* toolbar = frontToolbar(documents);
        toggle->setEnabled(toolbar != nullptr);
        toggle->setText(toolbar && !toolbar->isHidden()
                ? yomiraText(QT_TRANSLATE_NOOP("Yomira", "Hide Toolbar"))
                : yomiraText(QT_TRANSLATE_NOOP("Yomira", "Show Toolbar")));
    });
}
