#pragma once

// A tab container: pages in a QStackedWidget with the tab bar along the top. Pages are added,
// removed and selected by index; the bar shows always or only for two or more pages. The
// container follows "tab:defaultWidth", "tab:minWidth" and "tab:styleClassName" as they
// change, chooses the page after the selected one is closed by "tab:selectionLogic" (0 the
// one selected before it, 1 its right neighbour), and turns the comma and period keys into
// the previousTabAction and nextTabAction of the nearest parent that is a TabKeyReceiver.
// Main thread only.
//
//   TabView tabs;
//   tabs.addItem(tr("Search"), searchPage, true);
//   tabs.addItem(tr("Web"), webView);   // its tab shows the page loading

#include <functional>
#include <memory>
#include <vector>

#include <QVariant>
#include <QWidget>

class QStackedWidget;
class TabBarView;
class TabViewItem;

// A window that answers the tab keys of a tab view inside it.
class TabKeyReceiver {
public:
    virtual ~TabKeyReceiver() = default;
    virtual void previousTabAction() = 0;
    virtual void nextTabAction() = 0;
};

class TabView : public QWidget {
    Q_OBJECT

public:
    explicit TabView(QWidget* parent = nullptr);
    ~TabView() override;

    // Adds a page; the view becomes the container's. A first page is selected anyway.
    void addItem(const QString& label, QWidget* view, bool select = false);
    // Removes the page and deletes its view; out-of-range indexes are ignored.
    void removeItemAtIndex(int index);
    // Selects the page, the index clamped to the pages.
    void selectItemAtIndex(int index);
    void removeAllItems();
    // Moves a page to another place, keeping the selected page selected.
    void moveItem(int from, int to);

    int selectedIndex() const;
    int numberOfItems() const;
    TabViewItem* itemAtIndex(int index) const;
    QWidget* viewAtIndex(int index) const;
    QWidget* viewOfSelectedTabViewItem() const;
    // -1 for null or a view that is no page.
    int indexOfView(const QWidget* view) const;
    int indexOfItem(const TabViewItem* item) const;
    QString labelAtIndex(int index) const;
    void setLabel(const QString& label, int index);

    QStackedWidget& tabView() const { return *mPages; }
    TabBarView& tabBarView() const { return *mBar; }

    bool isTabShown() const { return mTabShown; }
    void setTabShown(bool shown);
    bool isTabShownAlways() const { return mTabShownAlways; }
    void setTabShownAlways(bool always);
    bool isSeparatorShown() const { return mSeparatorShown; }
    void setSeparatorShown(bool shown);
    bool isAccordingToStringWidth() const;
    void setAccordingToStringWidth(bool according);
    int tabDefaultWidth() const { return mTabDefaultWidth; }
    int tabMinWidth() const { return mTabMinWidth; }

    // Shows or hides the bar and sizes the pages below it.
    void updateAppearance();

    QSize sizeHint() const override;

    // Asked before a page is selected by a click or by index; without one, every page may be.
    void setShouldSelectHandler(std::function<bool(int index)> handler);

signals:
    void willSelectTabViewItem(int index);
    void didSelectTabViewItem(int index);
    void numberOfTabViewItemsChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateSegment();
    void moveToRecent(TabViewItem* item);
    void showPage(int index);
    void followDefault(const QString& key);
    // Sends the action to the nearest parent that receives tab keys; false when none does.
    bool sendAction(void (TabKeyReceiver::*action)());

    QStackedWidget* mPages;
    TabBarView* mBar;
    std::vector<std::unique_ptr<TabViewItem>> mItems; // in page order
    std::vector<TabViewItem*> mSelectedItemsOrder; // the most recent last
    std::function<bool(int)> mShouldSelect;
    int mTabDefaultWidth = 180;
    int mTabMinWidth = 100;
    bool mTabShownAlways = true;
    bool mTabShown = true;
    bool mSeparatorShown = true;
};
