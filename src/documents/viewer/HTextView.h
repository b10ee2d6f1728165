#pragma once

// The text view of the file viewer. A file of millions of lines cannot be laid out whole, so
// the view holds only the lines that fit its height: it keeps the number of the first visible
// line itself, asks its controller for exactly the visible lines whenever it scrolls, resizes
// or is told to refresh, and replaces its whole text with them. Its vertical scroll bar is a
// position slider over the lines of the whole file. Fonts, spacing, the context menu and the
// double-click look-up are those of the result views. Main thread only.
//
//   HTextView view;
//   view.setController(&viewer);      // lineCount, readLines, ...
//   view.scrollToLine(168'926);       // that line becomes the first visible one

#include <cstdint>
#include <vector>

#include <QFont>
#include <QString>
#include <QTextCharFormat>

#include "documents/MyTextView.h"

class QScrollBar;

// A piece of the viewer's text in one format; lines inside end with '\n'.
struct ViewerRun {
    QString text;
    QTextCharFormat format;
};
using ViewerText = std::vector<ViewerRun>;

// What the view asks of the viewer that fills it.
class HTextViewController {
public:
    virtual ~HTextViewController() = default;
    // The number of lines of the file in the current mode.
    virtual int64_t lineCount() = 0;
    // The file's size in bytes.
    virtual int64_t fileLength() const = 0;
    virtual QFont textFont() const = 0;
    // The lines first .. first + count - 1.
    virtual ViewerText readLines(int64_t first, int64_t count) = 0;
    static constexpr int kFindTag = 1;
    static constexpr int kFindNextTag = 2;
    // Find (kFindTag) and Find Next (kFindNextTag).
    virtual void performFindPanelAction(int tag) = 0;
};

class HTextView : public MyTextView {
    Q_OBJECT

public:
    // The text's inset from the top and bottom.
    static constexpr double kInset = 3;

    explicit HTextView(QWidget* parent = nullptr);
    ~HTextView() override;

    // Not owned; null detaches.
    void setController(HTextViewController* controller);

    // Lines that fit a height: a row at least 60 % visible counts. 170 points with inset 3
    // and rows of 17 give 10.
    static int64_t visibleLinesFor(double height, double inset, double rowHeight);
    // The steps in which a wheel delta of that many lines scrolls: 40 gives 32, 4, 2, 1, 1;
    // 0.5 gives 1.
    static std::vector<int64_t> wheelChunks(double delta);

    double rowHeight() const;
    int64_t visibleLines() const;
    // Characters of the view's font that fit the width.
    int64_t bytesPerLineForWidth(double width) const;
    int64_t lines() const;
    int64_t lineScroll() const { return mLineScroll; }
    int64_t fileLength() const;

    // These end with a refresh.
    void scrollByLines(int64_t count);
    void scrollToLine(int64_t line);
    void scrollByKnob();
    // These only move the position.
    void scrollToLocation(int64_t location);
    void fixLocation();
    void updateLineScroll();
    // Reads the visible lines from the controller and shows them; the selection stays when the
    // text is the same as before.
    void refreshCurrentText() override;

    QScrollBar* scroller() const { return mScroller; }
    // The scroller's position over the file: 0 at the top, 1 at the end (and when all fits).
    double scrollerValue() const;
    bool scrollerEnabled() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void scrollerMoved(int value);
    int64_t scrollRange() const;
    void placeScroller();

    HTextViewController* mController = nullptr;
    QScrollBar* mScroller = nullptr;
    int64_t mLineScroll = 0;
    int64_t mBytesPerLine = 100;
    // Set while the view itself moves the scroller.
    bool mSettingScroller = false;
    bool mRefreshing = false;
    bool mRefreshQueued = false;
};
