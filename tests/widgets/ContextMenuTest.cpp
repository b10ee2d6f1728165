// Menu templates: copying items by tag, separators between them, item lists, and the actions
// the copies send.

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "widgets/ContextMenu.h"

namespace {

using namespace ContextMenu;

// "A" (1), separator, separator, "B" (2), separator.
std::unique_ptr<QMenu> separatedTemplate()
{
    // The document has just a "tab" list, so the other templates come back null.
    auto [webView, bookmark, history, download, tab] = templatesFromJson(R"({"tab": [
        {"tag": 1, "title": "A", "action": "a"}, {"separator": true}, {"separator": true},
        {"tag": 2, "title": "B", "action": "b", "shortcut": "Ctrl+B"}, {"separator": true}]})");
    EXPECT_EQ(webView, nullptr);
    // A structured binding is not moved implicitly on return, and a unique_ptr can't be copied, so
    // std::move is needed.
    return std::move(tab);
}

// Writes a separator as "-". A null menu gives an empty list, because copyMenuFrom answers null
// when no tag matches.
QStringList titles(const QMenu* menu)
{
    QStringList result;
    if (menu) {
        for (const QAction* action : menu->actions())
            result.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return result;
}

TEST(ContextMenu, CopiesKeepTheTemplateOrderWithSingleInnerSeparators)
{
    const std::unique_ptr<QMenu> menu = separatedTemplate();
    ASSERT_NE(menu, nullptr);
    // The order comes from the template, so 2, 1 still gives A before B. The two separators
    // between them become one, and those left at either end are dropped: B alone has none, though
    // the template has separators on both sides of it.
    const struct {
        QList<int> tags;
        QStringList titles;
    } cases[] = {
        { { 1, 2 }, { "A", "-", "B" } },
        { { 2, 1 }, { "A", "-", "B" } },
        { { 2 }, { "B" } },
        { { 1 }, { "A" } },
        { { 3, 4 }, {} },
    };
    for (const auto& c : cases) {
        const std::unique_ptr<QMenu> copy = copyMenuFrom(menu.get(), c.tags, nullptr);
        EXPECT_EQ(titles(copy.get()), c.titles) << c.tags.size();
        // When nothing matches, the result must be a null pointer, not an empty menu.
        EXPECT_EQ(copy == nullptr, c.titles.isEmpty());
    }
    EXPECT_EQ(copyMenuFrom(nullptr, { 1 }, nullptr), nullptr);
    EXPECT_EQ(menu->actions().size(), 5) << "the template itself is left alone";
}

TEST(ContextMenu, TheShippedTemplatesHoldTheTagsTheBrowserAsksFor)
{
    for (const Template which : { Template::WebView, Template::Bookmark, Template::History,
             Template::Download, Template::Tab })
        EXPECT_NE(templateMenu(which), nullptr) << static_cast<int>(which);

    const std::unique_ptr<QMenu> background
        = copyMenuFrom(tabContextMenu(), { 4230, 4221, 4202, 4200 }, nullptr);
    ASSERT_NE(background, nullptr);
    QList<int> tags;
    for (const QAction* action : background->actions())
        tags.append(tagOf(*action));
    // tagOf() gives 0 for a separator. The tags were asked for in another order and come back in
    // the template's, which puts 4221 at index 3.
    EXPECT_EQ(tags, QList<int>({ 4200, 4202, 0, 4221, 0, 4230 }));
    EXPECT_TRUE(background->actions().at(3)->isCheckable());

    const QList<int> tabTags { 4200, 4201, 4202, 4210, 4211, 4212, 4220, 4221, 4222, 4223, 4230 };
    for (const int tag : tabTags)
        EXPECT_NE(copyMenuItemFrom(tabContextMenu(), tag, nullptr), nullptr) << tag;
    const std::unique_ptr<QAction> openInTabs
        = copyMenuItemFrom(bookmarkContextMenu(), 4003, nullptr);
    ASSERT_NE(openInTabs, nullptr);
    EXPECT_FALSE(openInTabs->text().isEmpty());
    // 4200 is a tag of the tab template; the bookmark template does not know it.
    EXPECT_EQ(copyMenuItemFrom(bookmarkContextMenu(), 4200, nullptr), nullptr);
}

TEST(ContextMenu, BrokenDocumentsGiveNoTemplates)
{
    // Empty text, cut-off JSON, a root that is not an object, and a menu that is not a list.
    for (const char* json : { "", "{", "[1, 2]", R"({"tab": 3})" }) {
        const auto templates = templatesFromJson(json);
        for (const auto& menu : templates)
            EXPECT_EQ(menu, nullptr) << json;
    }
}

// A line edit that takes the action "b" alone. Its expectations fail if an action is sent that
// takesContextAction() did not agree to.
class Receiver : public QLineEdit, public ContextActionReceiver {
public:
    int count = 0;

    bool takesContextAction(const QString& action) const override { return action == u"b"; }
    void performContextAction(const QString& action, const QAction& item) override
    {
        EXPECT_EQ(action, u"b");
        EXPECT_EQ(tagOf(item), 2);
        ++count;
    }
};

TEST(ContextMenu, CopiedItemsSendTheirActionToTheTargetOrAlongTheFocusChain)
{
    const std::unique_ptr<QMenu> menu = separatedTemplate();
    Receiver target;
    const std::unique_ptr<QAction> item = copyMenuItemFrom(menu.get(), 2, &target);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "B");
    EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+B")));
    EXPECT_EQ(tagOf(*item), 2);
    item->trigger();
    EXPECT_EQ(target.count, 1);

    // No target: the focus widget's parent answers.
    QWidget window;
    auto* focused = new QLineEdit;
    auto* holder = new Receiver;
    auto* layout = new QVBoxLayout(holder);
    // Adding to a layout also sets the parent: focused goes under holder, and holder under window.
    // The search for a receiver can then climb from focused to holder, and window deletes both.
    layout->addWidget(focused);
    (new QVBoxLayout(&window))->addWidget(holder);
    window.show();
    // A widget gets the focus only in an active window, so this comes before setFocus().
    QApplication::setActiveWindow(&window);
    focused->setFocus();
    // Without the focus there the rest would test nothing, so the test stops here.
    ASSERT_EQ(QApplication::focusWidget(), focused);
    // The copied action is a temporary that lives to the end of the statement, so trigger()
    // finishes before it is deleted.
    copyMenuItemFrom(menu.get(), 2, nullptr)->trigger();
    EXPECT_EQ(holder->count, 1);
    copyMenuItemFrom(menu.get(), 1, nullptr)->trigger(); // nobody has "a": nothing happens
}

TEST(ContextMenu, ItemListsInsertAfterAndRemoveByTag)
{
    const std::unique_ptr<QMenu> menu = separatedTemplate();
    // actions() returns a list of its own, so inserting and removing here leaves the menu as it
    // was. The menu still owns the actions.
    QList<QAction*> items = menu->actions();
    QAction extra(QStringLiteral("C"));
    // The tag is kept in the action's data, which is how removing 7 finds this item later.
    extra.setData(7);
    // Goes after the item with tag 1, which is at index 0, and so lands at index 1. No item has
    // tag 99, so the next insertion goes to the end.
    insertMenuItem(&extra, items, 1);
    EXPECT_EQ(items.indexOf(&extra), 1);
    QAction other(QStringLiteral("D"));
    insertMenuItem(&other, items, 99);
    EXPECT_EQ(items.last(), &other);

    removeMenuItem(items, 7);
    EXPECT_EQ(items.indexOf(&extra), -1);
    const qsizetype size = items.size();
    removeMenuItem(items, 99);
    EXPECT_EQ(items.size(), size);
}

} // namespace
