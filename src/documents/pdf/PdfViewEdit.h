#pragma once

// The page view of the PDF viewer: every page of a poppler document one under the other,
// rendered when first shown at zoom × device pixel ratio and kept in a small cache. A mouse
// drag selects characters through the page's text boxes, across pages when it ends on another;
// search hits (found on a worker thread) and the selection are painted over the page. Coordinates
// on a page are points from its top-left corner, as poppler gives them. Main thread only.
//
//   auto* view = new PdfViewEdit(parent);
//   if (view->loadFile(path)) view->search(u"勉強"_s);   // hits arrive, then searchFinished

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QCache>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include "documents/pdf/PdfPrinting.h"
#include "documents/pdf/PdfSearch.h"
#include "engine/gui/ProgressJob.h"

class QMenu;
class QPrinter;
class QTextDocument;
struct TranslationRow;
class TextDocument;

namespace Poppler {
class Document;
}

class PdfViewEdit : public QAbstractScrollArea {
    Q_OBJECT

public:
    // One character of a page's text layer; a word's trailing blank has an empty box.
    struct PageChar {
        QString text;
        QRectF box;
    };
    // A run of characters in reading order: from character `first` of `page` to character
    // `last` of `endPage`, both included; a run within one page keeps endPage at page.
    struct Selection {
        int page = -1;
        int first = 0;
        int last = -1;
        int endPage = page;
        bool isEmpty() const
        {
            return page < 0 || endPage < page || (endPage == page && last < first);
        }
    };

    explicit PdfViewEdit(QWidget* parent = nullptr);
    ~PdfViewEdit() override;

    // Replaces the shown document; false (the view then empty) when poppler cannot read it or
    // it is locked.
    bool loadFile(const QString& path);
    bool loadData(const QByteArray& data);
    Poppler::Document* document() const { return mDocument.get(); }
    int pageCount() const;
    // Page sizes in points.
    QSizeF pageSize(int page) const;

    // --- Navigation and zoom ---
    // The page at the top of the viewport.
    int currentPage() const;
    void goToPage(int page);
    double zoom() const { return mZoom; }
    // A zoom of the user's: the view no longer scales with its width.
    void setZoom(double zoom);
    // While set (as after every load), the widest page fills the view's width.
    bool autoScales() const { return mAutoScales; }
    void setAutoScales(bool on);

    // --- Search ---
    // Cancels the running search and clears the highlights; for a non-empty text, searches
    // every page case-insensitively in the background, highlighting each page's hits as they
    // come and showing the first, then emits searchFinished.
    void search(const QString& text);
    bool isSearching() const { return mSearch.isRunning(); }
    const QList<QRectF>& highlights(int page) const;
    // The text of the search started last; empty once cleared.
    QString searchText() const { return mSearchText; }
    // A hit: its page and its place among that page's highlights; page -1 for none.
    struct SearchHit {
        int page = -1;
        int index = -1;
        bool operator==(const SearchHit&) const = default;
    };
    // The hit shown, drawn stronger than the others: the first found, then where the moves
    // below went.
    SearchHit currentSearchHit() const { return mCurrentHit; }
    // The next hit in reading order (after the last, the first) or the one before (before the
    // first, the last) becomes the current one and is scrolled into view; false without hits.
    bool showNextSearchHit();
    bool showPreviousSearchHit();

    // --- Selection ---
    const Selection& selection() const { return mSelection; }
    void setSelection(const Selection& selection);
    void clearSelection();
    // The whole document becomes the selection.
    void selectAll();
    // The selected text in reading order, the parts of successive pages separated by a line end.
    QString selectedText() const;
    // The bounding rectangle of the selection's part on its first page, in points.
    QRectF selectionBounds() const;
    // That part as one rectangle a line, in reading order.
    QList<QRectF> selectionLineBoxes() const;
    // The text layer of a page, in reading order; NFKC-normalised, as a Qt-written PDF maps
    // some kanji to radicals.
    const std::vector<PageChar>& pageChars(int page) const;
    // The text of every page as poppler gives it, pages separated by a line end.
    QString documentText() const;
    void copy() const;

    // --- Look-up ---
    // Selections shorter than this get the look-up items in the context menu.
    static constexpr int kLongestLookupText = 31;
    // The context menu: Copy and Select All, then, for a selection of 1 to 31 characters, the
    // quick gloss (when it holds a kanji and a gloss is known) and "Search in Yomira: %1".
    std::unique_ptr<QMenu> contextMenu();
    // Hands the word to the main window's search; nothing without a word or a main window.
    static void searchSelection(const QString& word);
    // The selection's text, else the whole document's, as an interlinear word-by-word
    // translation in the "TextTranslator" window; nothing for a document without text. The
    // words are looked up on the shared pool, with a progress panel whose Cancel drops this
    // translation; a new translation replaces a running one. The job, which the view owns until
    // it ends; null when there is nothing to translate.
    ProgressJob* translateSelection();
    // The "TextTranslator" window, or null when none is open.
    static TextDocument* textTranslatorDocument();

    // --- Saving, printing, annotations ---
    // The file the document was read from.
    QString filePath() const { return mFilePath; }
    // The whole text written to the path (UTF-8), asking before replacing a file, then opened
    // as a text document. False when not written (declined, no document, or failed: reported).
    bool saveDocumentAsText(const QString& path);
    // Asks where, offering "<name>.txt" beside the PDF, then saveDocumentAsText; false when
    // cancelled or not written.
    bool saveDocumentAsTextWithPanel();
    // The document with its new annotations written to the path through a temporary file,
    // then read back from it; false (reported) when it could not be written.
    bool saveDocumentAs(const QString& path);
    // Asks for a file, then saveDocumentAs; false when cancelled or not written.
    bool saveDocumentAsWithPanel();
    // Prints the document with its new annotations on a worker, with a progress panel whose
    // Cancel stops this print only: every page rendered at the printer's resolution (at most
    // kMaxPrintDpi) within the document margins. A failure is reported when the job ends. The
    // job, which the view owns until it ends; null without a document or while a print runs.
    ProgressJob* printDocument(std::unique_ptr<QPrinter> printer);
    // Asks for a printer, then printDocument.
    void printDocumentWithDialog();
    // Adds to the current page a new annotation of the kind the tag names: 2 circle, 3 free
    // text, 4 ink, 5 line, 7 highlight (yellow, over each selected line), 8 square, 10 note
    // (20 x 20). Over the selection (which goes), else 200 x 80 points 20 points inside the
    // page's lower-left corner. False for the other tags, which poppler cannot make.
    bool newAnnotation(int tag);
    // Frames every annotation while set; Delete and forward-delete then do nothing, as no
    // annotation can be made the one to delete.
    bool editMode() const { return mEditMode; }
    void setEditMode(bool on);
    // The bounds of the page's annotations, in points from the top-left corner.
    QList<QRectF> annotationBounds(int page) const;

    // Where a page lies in the content, in view pixels; and the view point's page and point on it.
    QRectF pageRect(int page) const;
    bool pagePointAt(const QPoint& viewportPoint, int* page, QPointF* point) const;
    QPoint viewportPointOf(int page, const QPointF& point) const;
    // The pointer over a view point: the text beam over a character of a page, else the arrow.
    Qt::CursorShape cursorShapeAt(const QPoint& viewportPoint) const;

signals:
    void documentChanged();
    // An annotation was added: the window's edited mark.
    void annotationsChanged();
    void currentPageChanged(int page);
    void selectionChanged();
    // The search started last ran to its end with this many hits.
    void searchFinished(int hits);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Drawn over a page after its image, search hits and selection, with the painter in view
    // pixels; the annotation frames of the edit mode live here.
    virtual void drawPageOverlay(QPainter& painter, int page, const QRectF& pageRect);

private:
    void adoptDocument(std::unique_ptr<Poppler::Document> document);
    void updateLayout();
    void applyZoom(double zoom);
    void fitWidth();
    QImage renderedPage(int page);
    int charIndexAt(int page, const QPointF& point) const;
    // The selected characters of a page, [first, second]; second < first when none.
    std::pair<int, int> selectedChars(int page) const;
    void showSearchHits(int page, const QList<QRectF>& hits);
    bool moveToSearchHit(int step);
    void scrollToSearchHit(const SearchHit& hit);
    // The selection from the anchor to the character nearest the view point.
    void extendSelectionTo(const QPoint& viewportPoint);
    void showTranslation(const QTextDocument& translation);
    // Where a printing worker reads the document; nothing when it cannot be written out.
    std::optional<PdfPrintSource> printSource() const;

    std::unique_ptr<Poppler::Document> mDocument;
    std::vector<QSizeF> mPageSizes;
    std::vector<double> mPageTops;
    mutable std::vector<std::unique_ptr<std::vector<PageChar>>> mPageChars;
    std::vector<QList<QRectF>> mHighlights;
    QCache<int, QImage> mRendered { 12 };
    Selection mSelection;
    bool mSelecting = false;
    int mAnchorPage = -1;
    int mAnchorChar = -1;
    QPoint mPressPoint;
    // While a drag selection is held above or below the view, the view scrolls.
    QBasicTimer mAutoScroll;
    QPoint mDragPoint;
    PdfSearch mSearch;
    QString mSearchText;
    SearchHit mCurrentHit;
    double mZoom = 1.0;
    bool mAutoScales = true;
    int mLastPage = -1;
    bool mEditMode = false;
    QString mFilePath;
    // The bytes of a document that came as data, for the search's own copy.
    QByteArray mData;
    // Annotations were added since the document was read: a worker's copy must be made from
    // the document as it is now, not from its file.
    bool mAnnotationsAdded = false;
    std::unique_ptr<ProgressJob> mPrint;
    std::unique_ptr<ProgressJob> mTranslation;
};
