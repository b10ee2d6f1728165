#include "documents/pdf/PdfViewEdit.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <poppler-qt6.h>

namespace {
constexpr double kPageGap = 10.0;
constexpr double kMargin = 10.0;
const QList<QRectF> kNoRects;
const std::vector<PdfViewEdit::PageChar> kNoChars;
} // namespace

PdfViewEdit::PdfViewEdit(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    viewport()->setMouseTracking(false);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
}

PdfViewEdit::~PdfViewEdit() = default;

bool PdfViewEdit::loadFile(const QString& path)
{
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    const bool readable = document && !document->isLocked();
    adoptDocument(readable ? std::move(document) : nullptr);
    mFilePath = readable ? path : QString();
    return readable;
}

bool PdfViewEdit::loadData(const QByteArray& data)
{
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(data);
    const bool readable = document && !document->isLocked();
    adoptDocument(readable ? std::move(document) : nullptr);
    return readable;
}

void PdfViewEdit::adoptDocument(std::unique_ptr<Poppler::Document> document)
{
    mDocument = std::move(document);
    if (mDocument) {
        mDocument->setRenderHint(Poppler::Document::Antialiasing);
        mDocument->setRenderHint(Poppler::Document::TextAntialiasing);
    }
    mPageSizes.clear();
    for (int i = 0; i < pageCount(); ++i) {
        const std::unique_ptr<Poppler::Page> page = mDocument->page(i);
        mPageSizes.push_back(page ? page->pageSizeF() : QSizeF(612, 792));
    }
    mPageChars.clear();
    mPageChars.resize(mPageSizes.size());
    mHighlights.assign(mPageSizes.size(), {});
    mRendered.clear();
    mSelection = {};
    mAllSelected = false;
    mLastPage = -1;
    updateLayout();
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

QRectF PdfViewEdit::pageRect(int page) const
{
    if (page < 0 || page >= int(mPageTops.size()))
        return {};
    const QSizeF size = mPageSizes[page] * mZoom;
    const double contentWidth = std::max<double>(viewport()->width(), size.width() + 2 * kMargin);
    const double x = (contentWidth - size.width()) / 2 - horizontalScrollBar()->value();
    return { x, mPageTops[page] - verticalScrollBar()->value(), size.width(), size.height() };
}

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

QPoint PdfViewEdit::viewportPointOf(int page, const QPointF& point) const
{
    return (pageRect(page).topLeft() + point * mZoom).toPoint();
}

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
    verticalScrollBar()->setValue(int(mPageTops[page] - kMargin));
}

void PdfViewEdit::setZoom(double zoom)
{
    zoom = std::clamp(zoom, 0.1, 8.0);
    if (zoom == mZoom)
        return;
    const int page = currentPage();
    mZoom = zoom;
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
    const double dpi = 72.0 * mZoom * ratio;
    QImage image = popplerPage->renderToImage(dpi, dpi);
    image.setDevicePixelRatio(ratio);
    mRendered.insert(page, new QImage(image));
    return image;
}

const QList<QRectF>& PdfViewEdit::highlights(int page) const
{
    return page >= 0 && page < int(mHighlights.size()) ? mHighlights[page] : kNoRects;
}

int PdfViewEdit::search(const QString& text)
{
    for (QList<QRectF>& hits : mHighlights)
        hits.clear();
    viewport()->update();
    if (text.isEmpty())
        return 0;
    int count = 0;
    int firstPage = -1;
    for (int i = 0; i < pageCount(); ++i) {
        const std::unique_ptr<Poppler::Page> page = mDocument->page(i);
        if (!page)
            continue;
        mHighlights[i] = page->search(text, Poppler::Page::IgnoreCase);
        count += int(mHighlights[i].size());
        if (firstPage < 0 && !mHighlights[i].isEmpty())
            firstPage = i;
    }
    if (firstPage >= 0) {
        const QRectF hit = mHighlights[firstPage].first();
        const QRectF rect = pageRect(firstPage);
        if (hit.top() * mZoom + rect.top() < 0
            || hit.bottom() * mZoom + rect.top() > viewport()->height())
            verticalScrollBar()->setValue(
                int(mPageTops[firstPage] + hit.top() * mZoom - kMargin * 4));
    }
    return count;
}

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
                    chars->push_back({ QString(word[i]).normalized(QString::NormalizationForm_KC),
                        box->charBoundingBox(i) });
                }
                if (box->hasSpaceAfter())
                    chars->push_back({ QStringLiteral(" "), QRectF() });
            }
        }
        mPageChars[page] = std::move(chars);
    }
    return *mPageChars[page];
}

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
    mAllSelected = false;
    viewport()->update();
    emit selectionChanged();
}

void PdfViewEdit::clearSelection()
{
    setSelection({});
}

void PdfViewEdit::selectAll()
{
    mSelection = {};
    mAllSelected = pageCount() > 0;
    viewport()->update();
    emit selectionChanged();
}

QString PdfViewEdit::selectedText() const
{
    if (mAllSelected) {
        QStringList pages;
        for (int i = 0; i < pageCount(); ++i) {
            QString text;
            for (const PageChar& c : pageChars(i))
                text += c.text;
            pages << text;
        }
        return pages.join(QLatin1Char('\n'));
    }
    if (mSelection.isEmpty())
        return {};
    const std::vector<PageChar>& chars = pageChars(mSelection.page);
    QString text;
    for (int i = mSelection.first; i <= mSelection.last && i < int(chars.size()); ++i)
        text += chars[i].text;
    return text;
}

QRectF PdfViewEdit::selectionBounds() const
{
    if (mSelection.isEmpty())
        return {};
    const std::vector<PageChar>& chars = pageChars(mSelection.page);
    QRectF bounds;
    for (int i = mSelection.first; i <= mSelection.last && i < int(chars.size()); ++i) {
        if (!chars[i].box.isEmpty())
            bounds = bounds.isNull() ? chars[i].box : bounds.united(chars[i].box);
    }
    return bounds;
}

QString PdfViewEdit::documentText() const
{
    QStringList pages;
    for (int i = 0; i < pageCount(); ++i) {
        const std::unique_ptr<Poppler::Page> page = mDocument->page(i);
        pages << (page ? page->text(QRectF()) : QString());
    }
    return pages.join(QLatin1Char('\n'));
}

void PdfViewEdit::copy() const
{
    const QString text = selectedText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void PdfViewEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
    const QRectF shown = viewport()->rect();
    const QColor highlight(255, 200, 0, 110);
    QColor selected = palette().color(QPalette::Highlight);
    selected.setAlpha(90);
    for (int i = 0; i < pageCount(); ++i) {
        const QRectF rect = pageRect(i);
        if (!rect.intersects(shown))
            continue;
        painter.fillRect(rect, Qt::white);
        painter.drawImage(rect.topLeft(), renderedPage(i));
        const auto toView = [&](const QRectF& r) {
            return QRectF(rect.topLeft() + r.topLeft() * mZoom, r.size() * mZoom);
        };
        for (const QRectF& hit : mHighlights[i])
            painter.fillRect(toView(hit), highlight);
        const bool wholePage = mAllSelected;
        if (wholePage || mSelection.page == i) {
            const std::vector<PageChar>& chars = pageChars(i);
            const int first = wholePage ? 0 : mSelection.first;
            const int last = wholePage ? int(chars.size()) - 1 : mSelection.last;
            for (int c = first; c <= last && c < int(chars.size()); ++c) {
                if (!chars[c].box.isEmpty())
                    painter.fillRect(toView(chars[c].box), selected);
            }
        }
        drawPageOverlay(painter, i, rect);
    }
}

void PdfViewEdit::drawPageOverlay(QPainter& painter, int page, const QRectF& rect)
{
    if (!mEditMode)
        return;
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
    updateLayout();
}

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
    mSelecting = false;
    mAnchorChar = -1;
    if (pagePointAt(event->position().toPoint(), &page, &point)) {
        mAnchorChar = charIndexAt(page, point);
        mSelecting = mAnchorChar >= 0;
        mPressPoint = event->position().toPoint();
        mSelection = { page, 0, -1 };
    }
    if (!mSelecting)
        mSelection = {};
    mAllSelected = false;
    viewport()->update();
    emit selectionChanged();
}

void PdfViewEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (!mSelecting)
        return;
    const QPointF local = (event->position() - pageRect(mSelection.page).topLeft()) / mZoom;
    const int index = charIndexAt(mSelection.page, local);
    if (index < 0)
        return;
    mSelection.first = std::min(mAnchorChar, index);
    mSelection.last = std::max(mAnchorChar, index);
    viewport()->update();
    emit selectionChanged();
}

void PdfViewEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // A click without a drag selects nothing.
    if (mSelecting && event->position().toPoint() != mPressPoint)
        mouseMoveEvent(event);
    mSelecting = false;
}

void PdfViewEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy))
        copy();
    else if (event->matches(QKeySequence::SelectAll))
        selectAll();
    else
        QAbstractScrollArea::keyPressEvent(event);
}
