#pragma once

// The strip of tabs along the top of a TabView: one tab per page, drawn by a tab style. Tabs
// take equal widths or follow their labels; those that do not fit go to a pull-down list. A
// click selects a tab, its close button closes it, a double click reloads a page that can
// reload, a drag moves it, and the context menu offers tab commands and the tab-style menu.
// Each visible tab shows a pie and a spinner while its page loads. Everything the bar does to
// the pages goes through its TabView. Main thread only.
//
//   TabView tabs;  // makes its bar
//   tabs.tabBarView().setHasCloseButton(false);
//   tabs.tabBarView().setContextMenuTags({ 4221, 4230 });

#include <functional>
#include <memory>
#include <vector>

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "widgets/tabs/TabBarItemCell.h"
#include "widgets/tabs/TabCanvas.h"

class LoadingSpinner;
class ProgressIndicator;
class QMenu;
class QToolButton;
class TabBarClippedPopUpButton;
class TabView;
struct TabStyle;

class TabBarView : public QWidget, public TabBarCellKeeper {
    Q_OBJECT

public:
    // The type of a tab being dragged; its data is the dragged tab's index as decimal text.
    static inline const QString kDragMimeType
        = QStringLiteral("application/x-yomira-TabBarViewItemPBType");
    static constexpr qreal kLeftMargin = 10;
    static constexpr qreal kRightMargin = 24;
    static constexpr float kAccordingMaxWidth = 320;
    static constexpr int kInsertionMarkerWidth = 4; // and a half

    // The style comes from "tab:styleClassName"; the bar takes its height from it.
    explicit TabBarView(QWidget* parent = nullptr);
    ~TabBarView() override;

    void setParentTabView(TabView* tabView);

    const TabStyle& cellClass() const { return *mCellClass; }
    // Changes the style, the bar's height (keeping its top) and the container's appearance.
    void setCellClass(const TabStyle& style);
    // The style stored under the name; the first style for an unknown name.
    void setCellClassWithName(const QString& name);

    bool hasCloseButton() const { return mHasCloseButton; }
    void setHasCloseButton(bool has);
    bool accordingToLabelWidth() const { return mAccordingToLabelWidth; }
    void setAccordingToLabelWidth(bool according);
    const QColor& color() const { return mColor; }
    // An invalid colour keeps the current one; the cells get it at the next layout.
    void setColor(const QColor& color);
    // Taken only below 1600.
    void setTabDefaultWidth(int width);
    // Taken only above 44.
    void setTabMinWidth(int width);
    int tabDefaultWidth() const { return mTabDefaultWidth; }
    int tabMinWidth() const { return mTabMinWidth; }
    // Off: a press on a tab never starts a drag.
    void setTabsMovable(bool movable) { mTabsMovable = movable; }
    // Only these tags of the tab context menu are offered; empty offers all.
    void setContextMenuTags(const QList<int>& tags) { mAllowedMenuTags = tags; }
    // The new-tab button shows only when the host handles it.
    void setNewTabHandler(std::function<void()> handler);

    qreal tabBarViewHeight() const;
    qreal leftMargin() const override { return kLeftMargin; }
    qreal cellSpaceWidth() const;
    QRectF cellSpaceRect() const;

    // Makes the cells anew from the container's pages.
    void updateMatrixAndMenu();
    // The container selected another page.
    void selectionRefresh();

    const std::vector<std::unique_ptr<TabBarItemCell>>& cells() const { return mCells; }
    int selectedCellIndex() const { return mSelectedCellIndex; }
    int destIndex() const { return mDestIndex; }
    // The index of the cell under the point and its frame; -1 for none.
    int cellForPoint(QPointF point, QRectF* frame = nullptr) const;

    // Ends of a press (see TabBarAction).
    void matrixAction();
    void matrixActionCloseBtn();
    void matrixActionNothing();
    // A tab chosen from the pull-down list.
    void clippedMenuAction(int index);

    // The context menu at a point of the bar: the tab's menu over a tab, else the bar's own.
    std::unique_ptr<QMenu> menuForEvent(QPoint position);
    // Called with the page's index in the container.
    void tabViewItemStartedLoading(int index);
    void tabViewItemFinishedLoading(int index);
    void tabViewItemEstimateChanged(int index, double progress);

    ProgressIndicator* progressIndicatorAt(int index) const;
    LoadingSpinner* spinnerAt(int index) const;
    QToolButton* clippedPopUpButton() const;
    QToolButton* newTabButton() const { return mNewTabButton; }
    // Notes every drawing step of the next paintings into the list (null stops).
    void setDrawingRecorder(std::vector<TabDrawStep>* steps) { mRecorder = steps; }

    // TabBarCellKeeper
    void setAction(TabBarAction action) override { mAction = action; }
    void display() override { repaint(); }
    void setNeedsDisplay() override { update(); }
    QPalette cellPalette() const override { return palette(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class Tracking { Idle, CloseButton, WaitingForDragOrRelease };

    int pageCount() const;
    void performAction(TabBarAction action);
    void placeIndicators(int index, const QRectF& rect, bool loading);
    void updateIndicator(int index, bool active);
    void hoverAt(QPointF point);
    void startDrag(QPointF point);
    // The operation of a drag over the bar; notes the insertion point of a tab move.
    Qt::DropAction draggingUpdated(const QDropEvent& event);
    bool isOwnTabDrag(const QDropEvent& event) const;
    // Text dragged onto a tab, by the page's drop flags; the page's index or -1.
    int textDropTab(const QDropEvent& event, int* flags) const;
    std::unique_ptr<QMenu> tabStyleMenu() const;

    QPointer<TabView> mParentTabView;
    const TabStyle* mCellClass;
    std::vector<std::unique_ptr<TabBarItemCell>> mCells;
    std::vector<ProgressIndicator*> mProgressIndicators; // children of the bar
    std::vector<LoadingSpinner*> mSpinners;
    TabBarClippedPopUpButton* mClippedPopUpButton = nullptr;
    QToolButton* mNewTabButton = nullptr;
    std::unique_ptr<QMenu> mClippedMenu;
    std::function<void()> mNewTabHandler;
    std::vector<TabDrawStep>* mRecorder = nullptr;

    int mSelectedCellIndex = -1;
    int mTabDefaultWidth = 0;
    int mTabMinWidth = 64;
    Tracking mTracking = Tracking::Idle;
    int mCloseTrackingCell = -1;
    int mHoverCell = -1;
    int mDestIndex = -1;
    QPointF mTrackingStartPoint;
    TabBarAction mAction = TabBarAction::None;
    bool mHasCloseButton = true;
    bool mAccordingToLabelWidth = false;
    bool mTabsMovable = true;
    QColor mColor;
    QList<int> mAllowedMenuTags;
};
