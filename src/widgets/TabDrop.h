#pragma once

// Text dragged onto the tabs of a tab widget. Each tab's drop flags are an int in its
// QTabBar::tabData (set by the window that owns the tabs; a tab without one takes no part):
// kAcceptsText lets text be dropped on the tab as a copy, kSelectsOnDrag shows the tab's page
// while text hovers over the tab and when it is dropped. A drop is announced by the
// application-wide TabDropNotifier; the owning window decides what the text does. Text cannot
// be dropped back onto the view it was dragged from. Main thread only.
//
//   TabDrop::install(tabs);
//   tabs.tabBar()->setTabData(0, TabDrop::kAcceptsText | TabDrop::kSelectsOnDrag);

#include <QObject>

class QDropEvent;
class QTabWidget;
class TabView;

class TabDropNotifier : public QObject {
    Q_OBJECT

public:
    static TabDropNotifier& instance();

signals:
    void textDroppedOnTabItem(QTabWidget* tabView, const QString& text);
    // The same for the pages of a TabView, whose bar keeps these rules per page.
    void textDroppedOnTabView(TabView* tabView, const QString& text);
};

class TabDrop : public QObject {
    Q_OBJECT

public:
    static constexpr int kAcceptsText = 1;
    static constexpr int kSelectsOnDrag = 2;

    // Gives the tab widget these rules; the filter is the widget's child.
    static TabDrop* install(QTabWidget& tabs);
    // The rules given to the tab widget, or null.
    static TabDrop* of(const QTabWidget& tabs);

    // Positions are in the tab widget's coordinates.
    // False when the text would land on the view it was dragged from.
    bool dropOnSender(const QDropEvent& event) const;
    // The operation of a drag over the tabs (copy or none); selects the tab when its flags say.
    Qt::DropAction draggingUpdated(const QDropEvent& event);
    // Announces the text dropped on a tab that takes it; false when refused.
    bool performDragOperation(const QDropEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TabDrop(QTabWidget& tabs);
    // The tab under the point and its flags; -1 when none takes part.
    int tabAt(const QPointF& position, int* flags) const;
    bool refusesAll() const;

    QTabWidget& mTabs;
};
