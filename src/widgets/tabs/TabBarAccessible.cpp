/*
 * Presents the cells of a tab bar to QAccessible as page tabs, numbered ahead of the bar's real
 * child widgets. factory wraps the bar in a BarAccessible, which creates a TabAccessible for a
 * position when it is first asked for and keeps its id in mTabs. A TabAccessible holds a guarded
 * pointer to the bar and an index, and looks up the cell on each call, so it describes whichever
 * tab stands at that position now.
 */
#include "widgets/tabs/TabBarAccessible.h"

#include <QAccessibleWidget>

#include "widgets/tabs/TabBarView.h"

namespace {

class TabAccessible : public QAccessibleInterface {
public:
    TabAccessible(TabBarView* bar, int index)
        : mBar(bar)
        , mIndex(index)
    {
    }

    // An interface can outlast its tab or the bar, so text, rect and state check this before they
    // index the cells.
    bool isValid() const override { return mBar && mIndex < int(mBar->cells().size()); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return mBar ? mBar->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(mBar);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    void setText(QAccessible::Text, const QString&) override { }

    QString text(QAccessible::Text kind) const override
    {
        return isValid() && kind == QAccessible::Name ? mBar->cells()[mIndex]->stringValue()
                                                      : QString();
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // The frame is in the bar's coordinates, while accessibility rectangles are in screen
        // coordinates.
        const QRect frame = mBar->cells()[mIndex]->frame().toRect();
        return QRect(mBar->mapToGlobal(frame.topLeft()), frame.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.selected = isValid() && mBar->cells()[mIndex]->isSelected();
        state.invisible = !mBar || !mBar->isVisible();
        return state;
    }

private:
    QPointer<TabBarView> mBar;
    int mIndex;
};

class BarAccessible : public QAccessibleWidget {
public:
    explicit BarAccessible(TabBarView* bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList)
    {
    }

    TabBarView* bar() const { return static_cast<TabBarView*>(widget()); }

    int childCount() const override
    {
        return int(bar()->cells().size()) + QAccessibleWidget::childCount();
    }

    QAccessibleInterface* child(int index) const override
    {
        const int tabs = int(bar()->cells().size());
        if (index < 0)
            return nullptr;
        // The base class counts its widgets from 0: with 3 tabs, index 4 is its child 1.
        if (index >= tabs)
            return QAccessibleWidget::child(index - tabs);
        // Tabs are made anew on every layout; their interfaces live as long as the bar's.
        while (int(mTabs.size()) <= index) {
            // Filled in order so that mTabs[i] stands for position i: asking for child 2 first
            // creates 0, 1 and 2. Registering hands the object to QAccessible, which then owns it.
            auto* tab = new TabAccessible(bar(), int(mTabs.size()));
            mTabs.push_back(QAccessible::registerAccessibleInterface(tab));
        }
        return QAccessible::accessibleInterface(mTabs[index]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < int(mTabs.size()); ++i) {
            if (QAccessible::accessibleInterface(mTabs[i]) == child)
                return i;
        }
        // The reverse of child: widget 1 beside 3 tabs becomes 4, and -1 for an unknown child
        // stays -1.
        const int widgetIndex = QAccessibleWidget::indexOfChild(child);
        return widgetIndex < 0 ? -1 : widgetIndex + int(bar()->cells().size());
    }

    ~BarAccessible() override
    {
        // The registered tabs do not go away with this object by themselves, so each is released
        // by its id.
        for (QAccessible::Id id : mTabs)
            QAccessible::deleteAccessibleInterface(id);
    }

private:
    mutable std::vector<QAccessible::Id> mTabs;
};

} // namespace

namespace TabBarAccessible {

QAccessibleInterface* factory(const QString&, QObject* object)
{
    auto* bar = qobject_cast<TabBarView*>(object);
    return bar ? new BarAccessible(bar) : nullptr;
}

} // namespace TabBarAccessible
