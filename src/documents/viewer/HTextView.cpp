/*
 * Shows a window of lines out of a file too long to lay out, with mLineScroll, the first visible
 * line, as the one true vertical position. Keys, the wheel and the slider change that number,
 * updateLineScroll clamps it and mirrors it to the slider, and refreshCurrentText replaces the
 * document with the lines read from the controller. That order matters, because the refresh reads
 * from mLineScroll as it stands. Two flags stop loops: one while the view moves its own slider,
 * one while a refresh is laying out text.
 */
#include "documents/viewer/HTextView.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWheelEvent>

namespace {

// QScrollBar counts in int: longer files map their lines onto this many steps.
constexpr int64_t kScrollerSteps = 1'000'000'000;

} // namespace

HTextView::HTextView(QWidget* parent)
    : MyTextView(parent)
    , mScroller(new QScrollBar(Qt::Vertical, this))
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // One line of the file must be one row on screen; wrapping would break the counting of visible
    // lines.
    setLineWrapMode(QTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    document()->setDocumentMargin(kInset);
    // Keeps a strip free at the right of the viewport, where placeScroller puts the slider.
    setViewportMargins(0, 0, mScroller->sizeHint().width(), 0);
    connect(mScroller, &QScrollBar::valueChanged, this, &HTextView::scrollerMoved);
    updateLineScroll();
}

HTextView::~HTextView() = default;

void HTextView::setController(HTextViewController* controller)
{
    mController = controller;
}

int64_t HTextView::visibleLinesFor(double height, double inset, double rowHeight)
{
    if (rowHeight <= 0)
        return 0;
    // Adding 0.4 before truncating counts a last row that is at least 0.6 visible: height 165,
    // inset 3 and rows of 17 give 9.35 + 0.4, so 9 rows, while height 170 gives 9.65 + 0.4, so 10.
    return std::max<int64_t>(static_cast<int64_t>((height - 2 * inset) / rowHeight + 0.4), 0);
}

std::vector<int64_t> HTextView::wheelChunks(double delta)
{
    std::vector<int64_t> chunks;
    double left = std::abs(delta);
    for (const int64_t step : { 32, 16, 8, 4, 2, 1 }) {
        // The test is strictly greater than 1, so something is always left for the closing loop,
        // which rounds a fraction up to a whole line: 2.5 gives 2 and then 1. A delta of 0 gives
        // no chunks.
        while (left / static_cast<double>(step) > 1) {
            left -= static_cast<double>(step);
            chunks.push_back(step);
        }
    }
    for (; left > 0; left -= 1)
        chunks.push_back(1);
    return chunks;
}

double HTextView::rowHeight() const
{
    const QFont font = mController ? mController->textFont() : this->font();
    const double height = QFontMetricsF(font).lineSpacing() - 1;
    const double spaced = std::trunc(font.pointSizeF() + lineSpacing() - 1);
    // The larger of the font's own spacing less 1 and the point size plus the extra spacing less
    // 1. With a font spacing of 16, 12 points and an extra spacing of 6 that is max(15, 17) = 17.
    // Both the count of visible lines and the block heights use this value and must agree.
    return std::max(height, spaced);
}

int64_t HTextView::visibleLines() const
{
    return visibleLinesFor(viewport()->height(), kInset, rowHeight());
}

int64_t HTextView::bytesPerLineForWidth(double width) const
{
    const QFont font = mController ? mController->textFont() : this->font();
    const QString sample = QStringLiteral("Example");
    // Uses the mean width of the sample's seven letters: if it is 49 wide, a character counts as 7
    // and a width of 700 holds 100.
    const double characterWidth = QFontMetricsF(font).horizontalAdvance(sample) / sample.size();
    return characterWidth > 0 ? static_cast<int64_t>(width / characterWidth) : 0;
}

int64_t HTextView::lines() const
{
    return mController ? mController->lineCount() : 0;
}

int64_t HTextView::fileLength() const
{
    return mController ? mController->fileLength() : 0;
}

int64_t HTextView::scrollRange() const
{
    const int64_t total = lines();
    const int64_t visible = visibleLines();
    return total > visible ? total - visible : 0;
}

void HTextView::fixLocation()
{
    const int64_t total = lines();
    const int64_t visible = visibleLines();
    // Pulls a position past the end back so that the last line sits at the bottom: 100 lines, 10
    // visible and position 95 give 90. A file shorter than the view gives 0.
    if (mLineScroll + visible >= total)
        mLineScroll = std::max<int64_t>(total - visible, 0);
}

void HTextView::updateLineScroll()
{
    if (lines() == 0)
        mLineScroll = 0;
    fixLocation();
    const int64_t range = scrollRange();
    // setRange and setValue emit valueChanged at once; the flag makes scrollerMoved ignore it, or
    // a rounded slider value would overwrite the exact line.
    mSettingScroller = true;
    if (range <= kScrollerSteps) {
        mScroller->setRange(0, static_cast<int>(range));
        mScroller->setPageStep(static_cast<int>(std::max<int64_t>(visibleLines() - 1, 1)));
        mScroller->setValue(static_cast<int>(mLineScroll));
    } else {
        const double scale = static_cast<double>(kScrollerSteps) / static_cast<double>(range);
        mScroller->setRange(0, static_cast<int>(kScrollerSteps));
        mScroller->setPageStep(std::max(1, static_cast<int>(visibleLines() * scale)));
        mScroller->setValue(static_cast<int>(static_cast<double>(mLineScroll) * scale));
    }
    mScroller->setEnabled(range > 0);
    mScroller->show();
    mSettingScroller = false;
}

double HTextView::scrollerValue() const
{
    const int64_t range = scrollRange();
    return range > 0 ? static_cast<double>(mLineScroll) / static_cast<double>(range) : 1.0;
}

bool HTextView::scrollerEnabled() const
{
    return mScroller->isEnabled();
}

void HTextView::scrollByLines(int64_t count)
{
    const int64_t total = lines();
    const int64_t visible = visibleLines();
    if (visible >= total)
        mLineScroll = 0;
    else if (count < 0)
        mLineScroll = std::max<int64_t>(mLineScroll + count, 0);
    else
        mLineScroll = std::min(mLineScroll + count, total - visible);
    updateLineScroll();
    refreshCurrentText();
}

void HTextView::scrollToLine(int64_t line)
{
    if (line < mLineScroll || line >= mLineScroll + visibleLines())
        mLineScroll = std::max<int64_t>(line, 0);
    updateLineScroll();
    refreshCurrentText();
}

void HTextView::scrollToLocation(int64_t location)
{
    // Turns a byte offset into a row of mBytesPerLine bytes: offset 12345 at 100 per line is row
    // 123. Coming from above with 40 rows visible, the position becomes 84, which makes row 123
    // the last one shown.
    const int64_t row = location / std::max<int64_t>(mBytesPerLine, 1);
    const int64_t visible = visibleLines();
    if (row < mLineScroll)
        mLineScroll = row;
    else if (row >= mLineScroll + visible)
        mLineScroll = std::max<int64_t>(row - visible + 1, 0);
    updateLineScroll();
}

void HTextView::scrollByKnob()
{
    scrollerMoved(mScroller->value());
}

void HTextView::scrollerMoved(int value)
{
    if (mSettingScroller)
        return;
    const int64_t range = scrollRange();
    mLineScroll = range <= kScrollerSteps
        ? value
        : static_cast<int64_t>(static_cast<double>(value) / kScrollerSteps * range);
    updateLineScroll();
    refreshCurrentText();
}

void HTextView::refreshCurrentText()
{
    // A hidden view skips the work; showEvent refreshes it when it appears.
    if (isHidden() || !mController)
        return;
    // Laying the new text out can resize the viewport (a horizontal scroll bar comes or
    // goes), which asks for a refresh: that one follows once this one is done.
    if (mRefreshing) {
        if (!mRefreshQueued) {
            mRefreshQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Cleared first, so that a resize during this refresh can queue another. The
                    // position is clamped again because the number of visible lines may have
                    // changed.
                    mRefreshQueued = false;
                    updateLineScroll();
                    refreshCurrentText();
                },
                Qt::QueuedConnection);
        }
        return;
    }
    const QScopedValueRollback<bool> refreshing(mRefreshing, true);
    const QFont font = mController->textFont();
    const ViewerText text = mController->readLines(mLineScroll, visibleLines());
    QTextDocument* shown = document();
    // The same text shown again (the viewport resized, a refresh queued before a search's hit
    // was selected) keeps its selection.
    const bool selected = textCursor().hasSelection();
    // Taken before clear(), which drops the selection and moves the cursor to the start.
    const int anchor = textCursor().anchor();
    const int position = textCursor().position();
    const QString before = shown->toPlainText();
    shown->clear();
    shown->setDefaultFont(font);
    shown->setDocumentMargin(kInset);
    QTextCursor cursor(shown);
    for (const ViewerRun& run : text) {
        QTextCharFormat format;
        format.setFont(font);
        // Merged over the base font, so a run's own properties win.
        format.merge(run.format);
        cursor.insertText(run.text, format);
    }
    // Every row the same height, so that the rows counted as visible are the rows shown.
    const double height = rowHeight();
    for (QTextBlock block = shown->begin(); block.isValid(); block = block.next()) {
        QTextCursor blockCursor(block);
        QTextBlockFormat format = block.blockFormat();
        format.setLineHeight(height, QTextBlockFormat::FixedHeight);
        blockCursor.setBlockFormat(format);
    }
    QTextCursor selection(shown);
    if (selected && shown->toPlainText() == before) {
        // The anchor is placed first and the position moved with KeepAnchor, which preserves the
        // direction in which the selection was made.
        selection.setPosition(anchor);
        selection.setPosition(position, QTextCursor::KeepAnchor);
    }
    setTextCursor(selection);
    // Setting the cursor may scroll the document; the built-in bar has to stay at 0, since
    // mLineScroll alone decides what is on top.
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void HTextView::keyPressEvent(QKeyEvent* event)
{
    const int64_t visible = visibleLines();
    switch (event->key()) {
    // Vertical keys are not passed on: the base class knows only the few lines in the document and
    // could not move beyond them.
    case Qt::Key_PageDown:
        scrollByLines(visible);
        return;
    case Qt::Key_PageUp:
        scrollByLines(-visible);
        return;
    case Qt::Key_Down:
        scrollByLines(1);
        return;
    case Qt::Key_Up:
        scrollByLines(-1);
        return;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) {
            scrollToLine(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            // The clamp turns this into the last full view, with the final line at the bottom.
            scrollToLine(std::max<int64_t>(lines() - 1, 0));
            return;
        }
        break;
    default:
        break;
    }
    if (event->matches(QKeySequence::Find) && mController) {
        mController->performFindPanelAction(HTextViewController::kFindTag);
        return;
    }
    if (event->matches(QKeySequence::FindNext) && mController) {
        mController->performFindPanelAction(HTextViewController::kFindNextTag);
        return;
    }
    MyTextView::keyPressEvent(event);
}

void HTextView::wheelEvent(QWheelEvent* event)
{
    if (event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    // In lines: pixel deltas of touchpads by the row height, wheel notches as the system
    // scrolls them.
    const QPointF delta = !event->pixelDelta().isNull()
        ? QPointF(event->pixelDelta()) / rowHeight()
        : QPointF(event->angleDelta()) / 120.0 * QApplication::wheelScrollLines();
    // A gesture counts as sideways only when its horizontal part exceeds 1.4 times the vertical
    // one; a slightly slanted one still scrolls lines.
    const double dx = std::abs(delta.x());
    const double dy = std::abs(delta.y());
    if (dx > 1.4 * dy) {
        MyTextView::wheelEvent(event);
        return;
    }
    const int64_t direction = delta.y() > 0 ? -1 : 1;
    // Each chunk is a scroll with its own refresh: one notch at 3 lines per notch moves 2 lines
    // and then 1.
    for (const int64_t chunk : wheelChunks(dy))
        scrollByLines(chunk * direction);
    event->accept();
}

void HTextView::placeScroller()
{
    const QRect area = viewport()->geometry();
    // QRect::right() is the last column inside the area, so the slider starts one further.
    mScroller->setGeometry(
        area.right() + 1, area.top(), mScroller->sizeHint().width(), area.height());
}

void HTextView::resizeEvent(QResizeEvent* event)
{
    MyTextView::resizeEvent(event);
    placeScroller();
    // A view too narrow for one character keeps the earlier value, so mBytesPerLine never becomes
    // 0.
    if (const int64_t perLine = bytesPerLineForWidth(viewport()->width()); perLine > 0)
        mBytesPerLine = perLine;
    // The first visible line stays; only a view grown past the end moves up.
    updateLineScroll();
    refreshCurrentText();
}

void HTextView::showEvent(QShowEvent* event)
{
    MyTextView::showEvent(event);
    placeScroller();
    updateLineScroll();
    refreshCurrentText();
}
