#pragma once

// One tab of the tab bar. The bar makes a cell per visible tab on every layout, hands it its
// frame, label, state and tab-state bits, and routes presses to it; the cell follows a press
// on its close button and the pointer over that button, and tells the bar which action ends
// the press. How a tab looks belongs to the styles that derive from it (TabStyles.h).
//
//   cell.pressAt(frame, point);   // on the close button: true, the press is followed
//   cell.moveTo(point); cell.releaseAt(point);   // keeper->setAction(TabBarAction::Close)

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QRectF>
#include <QString>

class TabCanvas;

// What the bar does when a press ends.
enum class TabBarAction {
    None,
    Select, // the tab was clicked
    Close, // the close button was clicked
    Nothing, // the press ended elsewhere: lay the bar out again
};

// The bar as the cells see it.
class TabBarCellKeeper {
public:
    virtual ~TabBarCellKeeper() = default;
    virtual void setAction(TabBarAction action) = 0;
    // Repaints at once.
    virtual void display() = 0;
    virtual void setNeedsDisplay() = 0;
    virtual qreal leftMargin() const = 0;
    virtual QPalette cellPalette() const = 0;
};

class TabBarItemCell {
public:
    enum class TrackingMode { Idle = 0, CloseButtonPress = 1, OverCloseButton = 3 };

    explicit TabBarItemCell(TabBarCellKeeper* keeper);
    virtual ~TabBarItemCell() = default;
    TabBarItemCell(const TabBarItemCell&) = delete;
    TabBarItemCell& operator=(const TabBarItemCell&) = delete;

    virtual void setStringValue(const QString& label) { mLabel = label; }
    const QString& stringValue() const { return mLabel; }
    // The picture before the label.
    const QPixmap& image() const { return mImage; }
    void setImage(const QPixmap& image) { mImage = image; }

    int tag() const { return mTag; }
    void setTag(int tag) { mTag = tag; }
    int tabState() const { return mTabState; }
    void setTabState(int bits) { mTabState = bits; }
    bool isLoading() const { return mIsLoading; }
    void setIsLoading(bool loading) { mIsLoading = loading; }
    bool hasCloseButton() const { return mHasCloseButton; }
    void setHasCloseButton(bool has) { mHasCloseButton = has; }
    bool isSelected() const { return mSelected; }
    void setSelected(bool selected) { mSelected = selected; }
    bool isEnabled() const { return mEnabled; }
    void setEnabled(bool enabled) { mEnabled = enabled; }
    const QRectF& frame() const { return mFrame; }
    void setFrame(const QRectF& frame) { mFrame = frame; }
    qreal width() const { return mFrame.width(); }
    const QColor& color() const { return mColor; }
    // An invalid colour keeps the current one.
    void setColor(const QColor& color);

    TrackingMode trackingMode() const { return mTrackingMode; }
    bool trackingHilite() const { return mTrackingHilite; }

    // Where the close button and the loading indicators sit in a tab of the frame; empty here,
    // the styles place them.
    virtual QRectF closeButtonRect(const QRectF& frame) const;
    virtual QRectF indicatorRect(const QRectF& frame) const;

    // A press at the point (bar coordinates) on the tab of the frame. On the close button the
    // press is followed through moveTo and releaseAt and the answer is true. Elsewhere the tab
    // flashes highlighted once, the bar's action is Select and the answer is false: the bar
    // follows the press itself.
    bool pressAt(const QRectF& frame, QPointF point);
    void moveTo(QPointF point);
    // Ends the followed press and sets the bar's action.
    void releaseAt(QPointF point, bool mouseIsUp = true);

    // The pointer entered or left the close button while no press was followed.
    void mouseEntered();
    void mouseExited();

    // Draws the bar's background into the bar's bounds; the bar asks one cell only.
    virtual void drawBackground(const QRectF& bounds, TabCanvas& canvas) const;
    virtual void drawWithFrame(const QRectF& frame, TabCanvas& canvas) const = 0;
    void draw(TabCanvas& canvas) const { drawWithFrame(mFrame, canvas); }
    // The picture that follows the pointer while the tab is dragged.
    virtual QPixmap dragImage(const QRectF& frame) const;

protected:
    TabBarCellKeeper* keeper() const { return mKeeper; }
    // Follows the press that pressAt began on the close button.
    void startTracking(QPointF point);

private:
    TabBarCellKeeper* mKeeper;
    QString mLabel;
    QPixmap mImage;
    QRectF mFrame;
    QColor mColor;
    int mTag = 0;
    int mTabState = 0;
    bool mIsLoading = false;
    bool mHasCloseButton = false;
    bool mSelected = false;
    bool mEnabled = true;

    TrackingMode mTrackingMode = TrackingMode::Idle;
    bool mTrackingHilite = false;
    bool mTracking = false;
    QRectF mTrackingRect;
};
