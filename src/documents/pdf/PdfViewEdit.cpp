/*
 * Shows a PDF as one scrolling column of pages, with text selection, search hits and zoom. Loading
 * goes through adoptDocument, which resets the state tied to the old document and rebuilds the
 * per-page lists. updateLayout turns page sizes and zoom into page tops and scroll ranges, and
 * pageRect derives each page's place in the viewport from them; painting, hit testing and
 * scrolling rely on that mapping. Page images and characters are produced on demand and cached:
 * the images last until the zoom or document changes, the characters until the document does.
 * Mouse events turn viewport points into character indexes, which form the selection.
 */
#include "documents/pdf/PdfViewEdit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimerEvent>

#include <poppler-qt6.h>

namespace {
// The gap and the margin are in viewport pixels and do not grow with the zoom.
constexpr double kPageGap = 10.0;
constexpr double kMargin = 10.0;
// These outlive every call, so highlights() and pageChars() can return a reference for a page out
// of range.
const QList<QRectF> kNoRects;
const std::vector<PdfViewEdit::PageChar> kNoChars;
} // namespace

PdfViewEdit::PdfViewEdit(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    // Tracked for the pointer's shape.
    viewport()->setMouseTracking(true);
    // Always there, so that fitting the width never makes it come and go.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    connect(&mSearch, &PdfSearch::pageHits, this, &PdfViewEdit::showSearchHits);
    connect(&mSearch, &PdfSearch::finished, this, &PdfViewEdit::searchFinished);
}

PdfViewEdit::~PdfViewEdit() = default;

// A document that still needs a password counts as unreadable. On failure the view is emptied and
// does not go back to the document shown before.
bool PdfViewEdit::loadFile(const QString& path)
{
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    const bool readable = document && !document->isLocked();
    adoptDocument(readable ? std::move(document) : nullptr);
    mFilePath = readable ? path : QString();
    // Searches prefer bytes over the path, so bytes left from an earlier loadData would be
    // searched in place of this file.
    mData.clear();
    return readable;
}

bool PdfViewEdit::loadData(const QByteArray& data)
{
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(data);
    const bool readable = document && !document->isLocked();
    adoptDocument(readable ? std::move(document) : nullptr);
    mData = readable ? data : QByteArray();
    return readable;
}

void PdfViewEdit::adoptDocument(std::unique_ptr<Poppler::Document> document)
{
    // Cancelled before anything is replaced, so that hits found in the old document are not drawn
    // on the new one.
    mSearch.cancel();
    mSearchText.clear();
    mCurrentHit = {};
    mAnnotationsAdded = false;
    mDocument = std::move(document);
    if (mDocument) {
        mDocument->setRenderHint(Poppler::Document::Antialiasing);
        mDocument->setRenderHint(Poppler::Document::TextAntialiasing);
    }
    mPageSizes.clear();
    for (int i = 0; i < pageCount(); ++i) {
        const std::unique_ptr<Poppler::Page> page = mDocument->page(i);
        // A page that poppler cannot give still gets a size, which keeps the list index equal to
        // the page number.
        mPageSizes.push_back(page ? page->pageSizeF() : QSizeF(612, 792));
    }
    mPageChars.clear();
    // A null entry means that the page's characters have not been read yet; pageChars() fills it
    // on first use.
    mPageChars.resize(mPageSizes.size());
    mHighlights.assign(mPageSizes.size(), {});
    mRendered.clear();
    mSelection = {};
    mSelecting = false;
    mAutoScroll.stop();
    // Matches no page, so the next scroll reports its page even if the number is the same as in
    // the old document.
    mLastPage = -1;
    // Needed although setAutoScales follows: applyZoom returns early when the fitted zoom equals
    // the present one, and the tops would then still be those of the old document.
    updateLayout();
    setAutoScales(true);
    verticalScrollBar()->setValue(0);
    emit documentChanged();
    emit selectionChanged();
}

int PdfViewEdit::pageCount() const
{
    return mDocument ? mDocument->numPages() : 0;
}

QSizeF PdfViewEdit::pageSize(int page) const
{
    return page >= 0 && page < int(mPageSizes.size()) ? mPageSizes[page] : QSizeF();
}

// Must run after a change of the page sizes, the zoom or the viewport's size. Two pages 800 points
// high at zoom 0.5 get their tops at 10 and 420, and the content ends at 840; a viewport 500
// pixels high then scrolls from 0 to 340.
void PdfViewEdit::updateLayout()
{
    mPageTops.clear();
    double y = kMargin;
    double widest = 0;
    for (const QSizeF& size : mPageSizes) {
        mPageTops.push_back(y);
        y += size.height() * mZoom + kPageGap;
        widest = std::max(widest, size.width() * mZoom);
    }
    const QSize shown = viewport()->size();
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(y + kMargin)) - shown.height()));
    verticalScrollBar()->setPageStep(shown.height());
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setRange(
        0, std::max(0, int(std::ceil(widest + 2 * kMargin)) - shown.width()));
    horizontalScrollBar()->setPageStep(shown.width());
    viewport()->update();
}

// The result is in viewport pixels with the scroll position already taken off. A page narrower
// than the viewport is centred: 612 pixels in 800 start at x = 94. A page that is too wide starts
// at the margin, less the horizontal scroll.
QRectF PdfViewEdit::pageRect(int page) const
{
    if (page < 0 || page >= int(mPageTops.size()))
        return {};
    const QSizeF size = mPageSizes[page] * mZoom;
    const double contentWidth = std::max<double>(viewport()->width(), size.width() + 2 * kMargin);
    const double x = (contentWidth - size.width()) / 2 - horizontalScrollBar()->value();
    return { x, mPageTops[page] - verticalScrollBar()->value(), size.width(), size.height() };
}

// Fails only when there are no pages. A point above the first page counts as belonging to it, and
// one in a gap belongs to the page above, so the resulting page point can lie outside the page's
// area.
bool PdfViewEdit::pagePointAt(const QPoint& viewportPoint, int* page, QPointF* point) const
{
    // The nearest page: the last whose top lies above the point.
    int found = -1;
    for (int i = 0; i < pageCount(); ++i) {
        if (pageRect(i).top() <= viewportPoint.y() || found < 0)
            found = i;
    }
    if (found < 0)
        return false;
    const QRectF rect = pageRect(found);
    *page = found;
    *point = (QPointF(viewportPoint) - rect.topLeft()) / mZoom;
    return true;
}

// The inverse of pagePointAt, rounded to whole pixels: at zoom 2 the page point (100, 50) lies 200
// pixels right of and 100 below the page's corner.
QPoint PdfViewEdit::viewportPointOf(int page, const QPointF& point) const
{
    return (pageRect(page).topLeft() + point * mZoom).toPoint();
}

// The page a quarter of the way down the viewport counts as current, so a page takes over before
// its top reaches the upper edge. Gives -1 without pages.
int PdfViewEdit::currentPage() const
{
    if (pageCount() == 0)
        return -1;
    int page = 0;
    QPointF unused;
    pagePointAt(QPoint(0, viewport()->height() / 4), &page, &unused);
    return page;
}

void PdfViewEdit::goToPage(int page)
{
    if (page < 0 || page >= pageCount())
        return;
    // The margin stays visible above the page. The scroll bar limits the value to its range, so a
    // page near the end may not reach the top.
    verticalScrollBar()->setValue(int(mPageTops[page] - kMargin));
}

void PdfViewEdit::setZoom(double zoom)
{
    // A zoom that is set explicitly ends the fitting; otherwise the next resize would overwrite
    // it.
    mAutoScales = false;
    applyZoom(zoom);
}

void PdfViewEdit::setAutoScales(bool on)
{
    mAutoScales = on;
    if (on)
        fitWidth();
}

void PdfViewEdit::fitWidth()
{
    double widest = 0;
    for (const QSizeF& size : mPageSizes)
        widest = std::max(widest, size.width());
    // The widest page decides: a viewport of 632 pixels and a page of 612 points give (632 - 20) /
    // 612 = 1. Without pages the zoom stays as it is.
    if (widest > 0)
        applyZoom((viewport()->width() - 2 * kMargin) / widest);
}

void PdfViewEdit::applyZoom(double zoom)
{
    zoom = std::clamp(zoom, 0.1, 8.0);
    if (zoom == mZoom)
        return;
    // Read before mZoom changes, because the scroll position and page tops still belong to the old
    // zoom. Afterwards the view returns to the top of that page, not to the exact place within it.
    const int page = currentPage();
    mZoom = zoom;
    // The cached images were rendered for the old zoom.
    mRendered.clear();
    updateLayout();
    goToPage(page);
}

QImage PdfViewEdit::renderedPage(int page)
{
    if (QImage* cached = mRendered.object(page))
        return *cached;
    const std::unique_ptr<Poppler::Page> popplerPage = mDocument->page(page);
    if (!popplerPage)
        return {};
    const double ratio = devicePixelRatioF();
    // A PDF point is 1/72 inch, so 72 dpi gives one pixel per point. Zoom 1.5 on a display with
    // ratio 2 renders at 216 dpi; setting the ratio on the image then makes it paint at 1.5 pixels
    // per point.
    const double dpi = 72.0 * mZoom * ratio;
    QImage image = popplerPage->renderToImage(dpi, dpi);
    image.setDevicePixelRatio(ratio);
    // The cache owns the copy it is given and may delete it when it needs room, so the caller gets
    // its own QImage, which shares the pixels.
    mRendered.insert(page, new QImage(image));
    return image;
}

const QList<QRectF>& PdfViewEdit::highlights(int page) const
{
    return page >= 0 && page < int(mHighlights.size()) ? mHighlights[page] : kNoRects;
}

void PdfViewEdit::search(const QString& text)
{
    for (QList<QRectF>& hits : mHighlights)
        hits.clear();
    viewport()->update();
    mSearchText = text;
    mCurrentHit = {};
    // Called for an empty text too, as this cancels the running search, whose later hits would
    // otherwise fill the highlights just cleared.
    mSearch.start({ mFilePath, mData }, text, pageCount());
    // Other programs' Find fields see the text where the platform shares one.
    if (!text.isEmpty() && QApplication::clipboard()->supportsFindBuffer())
        QApplication::clipboard()->setText(text, QClipboard::FindBuffer);
}

void PdfViewEdit::showSearchHits(int page, const QList<QRectF>& hits)
{
    if (page < 0 || page >= int(mHighlights.size()))
        return;
    mHighlights[page] = hits;
    viewport()->update();
    // Hits arrive page by page while the search runs. Only the first page with hits, when no hit
    // is current yet, moves the view; later ones just add highlights, so the view does not jump.
    if (mCurrentHit.page >= 0 || hits.isEmpty())
        return;
    mCurrentHit = { page, 0 };
    scrollToSearchHit(mCurrentHit);
}

bool PdfViewEdit::showNextSearchHit()
{
    return moveToSearchHit(1);
}

bool PdfViewEdit::showPreviousSearchHit()
{
    return moveToSearchHit(-1);
}

// The list is rebuilt on each call, in order of page and then of hit, so hits that have arrived
// since the last call take part. It wraps round at both ends.
bool PdfViewEdit::moveToSearchHit(int step)
{
    QList<SearchHit> hits;
    for (int page = 0; page < int(mHighlights.size()); ++page) {
        for (int index = 0; index < int(mHighlights[page].size()); ++index)
            hits.append({ page, index });
    }
    if (hits.isEmpty())
        return false;
    // Adding count keeps the remainder from going negative: with 3 hits, going back from 0 gives
    // (0 - 1 + 3) % 3 = 2, and going on from 2 gives 0.
    const qsizetype count = hits.size();
    const qsizetype at = hits.indexOf(mCurrentHit);
    // Without a current hit the first step lands on the first hit, or the last going back.
    const qsizetype next = at < 0 ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
    mCurrentHit = hits[next];
    scrollToSearchHit(mCurrentHit);
    viewport()->update();
    return true;
}

// The hit must exist in mHighlights, since its indexes are used unchecked. Only the vertical
// position is tested and changed; the hit ends up 40 pixels below the top where the range allows.
void PdfViewEdit::scrollToSearchHit(const SearchHit& hit)
{
    // Only a hit outside the view moves it.
    const QRectF box = mHighlights[hit.page][hit.index];
    const QRectF rect = pageRect(hit.page);
    if (box.top() * mZoom + rect.top() < 0
        || box.bottom() * mZoom + rect.top() > viewport()->height())
        verticalScrollBar()->setValue(int(mPageTops[hit.page] + box.top() * mZoom - kMargin * 4));
}

// Selections store indexes into this list, so its order must not change while a document is shown.
// The reference stays valid until another document is adopted.
const std::vector<PdfViewEdit::PageChar>& PdfViewEdit::pageChars(int page) const
{
    if (page < 0 || page >= int(mPageChars.size()))
        return kNoChars;
    if (!mPageChars[page]) {
        auto chars = std::make_unique<std::vector<PageChar>>();
        if (const std::unique_ptr<Poppler::Page> popplerPage = mDocument->page(page)) {
            for (const std::unique_ptr<Poppler::TextBox>& box : popplerPage->textList()) {
                const QString word = box->text();
                for (int i = 0; i < word.size(); ++i) {
                    // Compatibility normalization turns a ligature into its plain letters, so one
                    // entry may hold several characters of text. Its index therefore counts boxes,
                    // not positions in the copied text.
                    chars->push_back({ QString(word[i]).normalized(QString::NormalizationForm_KC),
                        box->charBoundingBox(i) });
                }
                // The space has an empty box: it appears in copied text, but cannot be hit and is
                // not painted.
                if (box->hasSpaceAfter())
                    chars->push_back({ QStringLiteral(" "), QRectF() });
            }
        }
        mPageChars[page] = std::move(chars);
    }
    return *mPageChars[page];
}

// Returns -1 only when the page has no character with a box.
int PdfViewEdit::charIndexAt(int page, const QPointF& point) const
{
    // The character whose box holds the point, else the nearest by its centre.
    const std::vector<PageChar>& chars = pageChars(page);
    int nearest = -1;
    double best = 0;
    for (int i = 0; i < int(chars.size()); ++i) {
        const QRectF& box = chars[i].box;
        if (box.isEmpty())
            continue;
        if (box.contains(point))
            return i;
        const QPointF delta = box.center() - point;
        // Lines weigh more than columns, so a point beside a line picks that line.
        const double distance = std::hypot(delta.x(), delta.y() * 4);
        if (nearest < 0 || distance < best) {
            nearest = i;
            best = distance;
        }
    }
    return nearest;
}

void PdfViewEdit::setSelection(const Selection& selection)
{
    mSelection = selection;
    viewport()->update();
    emit selectionChanged();
}

void PdfViewEdit::clearSelection()
{
    setSelection({});
}

void PdfViewEdit::selectAll()
{
    if (pageCount() == 0)
        return;
    // To the end of the last page, whatever its length.
    setSelection({ 0, 0, std::numeric_limits<int>::max(), pageCount() - 1 });
}

// Both ends are inclusive, and { 0, -1 } makes the callers' loops run zero times. For a selection
// from character 5 of page 1 to character 2 of page 3, page 1 gives 5 to its end, page 2 all of
// its characters and page 3 gives 0 to 2.
std::pair<int, int> PdfViewEdit::selectedChars(int page) const
{
    if (mSelection.isEmpty() || page < mSelection.page || page > mSelection.endPage)
        return { 0, -1 };
    const int count = int(pageChars(page).size());
    const int first = page == mSelection.page ? std::max(0, mSelection.first) : 0;
    const int last = page == mSelection.endPage ? std::min(mSelection.last, count - 1) : count - 1;
    return { first, last };
}

// Each page in the selection adds one entry, even without text, so a page without characters
// leaves an empty line.
QString PdfViewEdit::selectedText() const
{
    if (mSelection.isEmpty())
        return {};
    QStringList pages;
    for (int page = mSelection.page; page <= mSelection.endPage; ++page) {
        const std::vector<PageChar>& chars = pageChars(page);
        const auto [first, last] = selectedChars(page);
        QString text;
        for (int i = first; i <= last; ++i)
            text += chars[i].text;
        pages << text;
    }
    return pages.join(QLatin1Char('\n'));
}

// Covers only the selection's first page, in that page's points. Without selected boxes the result
// is a null rectangle.
QRectF PdfViewEdit::selectionBounds() const
{
    const std::vector<PageChar>& chars = pageChars(mSelection.page);
    const auto [first, last] = selectedChars(mSelection.page);
    QRectF bounds;
    for (int i = first; i <= last; ++i) {
        if (!chars[i].box.isEmpty())
            bounds = bounds.isNull() ? chars[i].box : bounds.united(chars[i].box);
    }
    return bounds;
}

// Also limited to the first page. With a line box from 100 to 112, a character whose middle is at
// 106 widens it, and one at 120 starts the next box. The order of the characters matters, since
// only the last box is compared.
QList<QRectF> PdfViewEdit::selectionLineBoxes() const
{
    const std::vector<PageChar>& chars = pageChars(mSelection.page);
    const auto [first, last] = selectedChars(mSelection.page);
    QList<QRectF> lines;
    for (int i = first; i <= last; ++i) {
        const QRectF& box = chars[i].box;
        if (box.isEmpty())
            continue;
        // A character whose middle lies within the height of the line so far continues it.
        const double middle = box.center().y();
        if (!lines.isEmpty() && middle >= lines.last().top() && middle <= lines.last().bottom())
            lines.last() = lines.last().united(box);
        else
            lines << box;
    }
    return lines;
}

QString PdfViewEdit::documentText() const
{
    QStringList pages;
    for (int i = 0; i < pageCount(); ++i) {
        const std::unique_ptr<Poppler::Page> page = mDocument->page(i);
        // An empty rectangle asks poppler for the text of the whole page. This text does not pass
        // through pageChars(), so it is not normalized as selected text is.
        pages << (page ? page->text(QRectF()) : QString());
    }
    return pages.join(QLatin1Char('\n'));
}

void PdfViewEdit::copy() const
{
    const QString text = selectedText();
    // An empty selection leaves the clipboard's content alone.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void PdfViewEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
    const QRectF shown = viewport()->rect();
    const QColor highlight(255, 200, 0, 110);
    const QColor currentHighlight(255, 120, 0, 170);
    QColor selected = palette().color(QPalette::Highlight);
    selected.setAlpha(90);
    // The layers go from bottom to top: page image, search hits, selection, annotation frames. The
    // hit and selection colours are translucent, so the text stays readable beneath them.
    for (int i = 0; i < pageCount(); ++i) {
        const QRectF rect = pageRect(i);
        // Tested before renderedPage(), so pages out of view are not rendered.
        if (!rect.intersects(shown))
            continue;
        painter.fillRect(rect, Qt::white);
        painter.drawImage(rect.topLeft(), renderedPage(i));
        const auto toView = [&](const QRectF& r) {
            return QRectF(rect.topLeft() + r.topLeft() * mZoom, r.size() * mZoom);
        };
        for (int hit = 0; hit < int(mHighlights[i].size()); ++hit) {
            const bool current = mCurrentHit == SearchHit { i, hit };
            painter.fillRect(toView(mHighlights[i][hit]), current ? currentHighlight : highlight);
        }
        const auto [first, last] = selectedChars(i);
        for (int c = first; c <= last; ++c) {
            const QRectF& box = pageChars(i)[c].box;
            if (!box.isEmpty())
                painter.fillRect(toView(box), selected);
        }
        drawPageOverlay(painter, i, rect);
    }
}

void PdfViewEdit::drawPageOverlay(QPainter& painter, int page, const QRectF& rect)
{
    if (!mEditMode)
        return;
    // The pen and brush are restored because paintEvent goes on to the next page with the same
    // painter.
    painter.save();
    painter.setPen(QPen(QColor(0, 0, 0, 77), 1.0));
    painter.setBrush(Qt::NoBrush);
    for (const QRectF& bounds : annotationBounds(page))
        painter.drawRect(QRectF(rect.topLeft() + bounds.topLeft() * mZoom, bounds.size() * mZoom));
    painter.restore();
}

void PdfViewEdit::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (mAutoScales)
        fitWidth();
    // Needed even after fitWidth: a change of height alone leaves the fitted zoom as it was, and
    // applyZoom then returns without setting the scroll ranges.
    updateLayout();
}

// Qt calls this when a scroll bar moves. The whole viewport is repainted instead of shifting its
// pixels, and the page signal goes out only when the number differs from the last one reported.
void PdfViewEdit::scrollContentsBy(int, int)
{
    viewport()->update();
    const int page = currentPage();
    if (page != mLastPage) {
        mLastPage = page;
        emit currentPageChanged(page);
    }
}

void PdfViewEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    int page = -1;
    QPointF point;
    mAnchorPage = -1;
    mAnchorChar = -1;
    if (pagePointAt(event->position().toPoint(), &page, &point)) {
        mAnchorPage = page;
        mAnchorChar = charIndexAt(page, point);
        mPressPoint = event->position().toPoint();
    }
    mSelecting = mAnchorChar >= 0;
    // Starts as an empty range on the pressed page. The anchor is kept apart from it, so that a
    // drag can extend the selection in either direction.
    mSelection = mSelecting ? Selection { page, 0, -1 } : Selection {};
    viewport()->update();
    emit selectionChanged();
}

// Needs a valid anchor; the callers ensure this by running only while mSelecting is set.
void PdfViewEdit::extendSelectionTo(const QPoint& viewportPoint)
{
    int page = -1;
    QPointF point;
    if (!pagePointAt(viewportPoint, &page, &point))
        return;
    const int index = charIndexAt(page, point);
    // A page without text keeps the selection as it was.
    if (index < 0)
        return;
    const std::pair anchor(mAnchorPage, mAnchorChar);
    const std::pair here(page, index);
    // Pairs compare by page first and then by character. An anchor at page 2, character 5 and a
    // pointer at page 1, character 40 give a selection from (1, 40) to (2, 5), both ends included.
    const auto& [from, to] = anchor < here ? std::pair(anchor, here) : std::pair(here, anchor);
    mSelection = { from.first, from.second, to.second, to.first };
    viewport()->update();
    emit selectionChanged();
}

Qt::CursorShape PdfViewEdit::cursorShapeAt(const QPoint& viewportPoint) const
{
    int page = -1;
    QPointF point;
    if (!pagePointAt(viewportPoint, &page, &point))
        return Qt::ArrowCursor;
    // Unlike charIndexAt, this takes no nearest character: the text cursor shows only directly
    // over a character's box.
    for (const PageChar& c : pageChars(page)) {
        if (c.box.contains(point))
            return Qt::IBeamCursor;
    }
    return Qt::ArrowCursor;
}

void PdfViewEdit::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (!mSelecting) {
        viewport()->setCursor(cursorShapeAt(at));
        return;
    }
    // Kept for the timer, as a pointer resting outside the view sends no more move events.
    mDragPoint = at;
    const bool outside = at.y() < 0 || at.y() >= viewport()->height();
    // The timer is not restarted while it runs; a steady stream of moves would otherwise keep
    // putting off its next tick.
    if (outside && !mAutoScroll.isActive())
        mAutoScroll.start(50, this);
    else if (!outside)
        mAutoScroll.stop();
    extendSelectionTo(at);
}

void PdfViewEdit::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != mAutoScroll.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    // Scrolls by half the distance past the edge, so a farther pointer scrolls faster.
    const int past = mDragPoint.y() < 0 ? mDragPoint.y() : mDragPoint.y() - viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    // The extra pixel keeps the view moving when the halved distance is 0: a pointer 1 above the
    // edge scrolls by -1, and one 30 below it by 16.
    bar->setValue(bar->value() + past / 2 + (past < 0 ? -1 : 1));
    // Comes after the scrolling, because the same viewport point now lies over different text.
    extendSelectionTo(mDragPoint);
}

void PdfViewEdit::mouseReleaseEvent(QMouseEvent* event)
{
    mAutoScroll.stop();
    // A click without a drag selects nothing.
    if (mSelecting && event->position().toPoint() != mPressPoint)
        extendSelectionTo(event->position().toPoint());
    mSelecting = false;
}

void PdfViewEdit::keyPressEvent(QKeyEvent* event)
{
    // Keys not handled here go to the base class, which scrolls by the steps set in updateLayout.
    if (event->matches(QKeySequence::Copy))
        copy();
    else if (event->matches(QKeySequence::SelectAll))
        selectAll();
    else if (mEditMode && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete))
        // Deletes the active annotation, and none can be made active: kept from the window.
        event->accept();
    else
        QAbstractScrollArea::keyPressEvent(event);
}
