#pragma once

// The context menu of a table or list, asked of its owner each time: the owner's provider
// answers the menu for the table and the event, or null for none. A table without a provider
// shows no menu at all, not even a default one.
//
//   TableContextMenu::install(table, [](QAbstractItemView& view, const QContextMenuEvent&) {
//       return TableFonts::contextMenu(view);
//   });

#include <functional>
#include <memory>

#include <QMenu>
#include <QObject>

class QAbstractItemView;
class QContextMenuEvent;

class TableContextMenu : public QObject {
    Q_OBJECT

public:
    using MenuProvider
        = std::function<std::unique_ptr<QMenu>(QAbstractItemView&, const QContextMenuEvent&)>;

    // Owned by the table; replaces a provider installed before.
    static TableContextMenu* install(QAbstractItemView* table, MenuProvider provider);
    // The table's menu handler, or null when none was installed.
    static TableContextMenu* of(const QAbstractItemView* table);

    // What the provider answers for the event; null without a provider.
    std::unique_ptr<QMenu> menuForEvent(const QContextMenuEvent& event) const;
    void setProvider(MenuProvider provider) { mProvider = std::move(provider); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TableContextMenu(QAbstractItemView* table);

    QAbstractItemView* mTable;
    MenuProvider mProvider;
};
