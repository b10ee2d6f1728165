/*
 * Shows a PDF in a document window and joins the view to the application's document handling.
 * createWindow builds the view, menus and toolbar, and the view and its widgets exist only from
 * then on. Loading, searching, zooming, annotating and printing are passed to the view, while this
 * class keeps the path, the display name and the edited mark. Bytes that arrive before the window
 * are held until windowDidLoad hands them to the view.
 */
#include "documents/pdf/PdfDocument.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QUrl>

#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "documents/pdf/PdfViewEdit.h"

PdfDocument::PdfDocument()
    : Document(DocumentTypes::kPdf)
{
}

PdfDocument::~PdfDocument() = default;

std::unique_ptr<DocumentWindow> PdfDocument::createWindow()
{
    auto window = std::make_unique<DocumentWindow>();
    // The window owns the view through Qt's parent link; mView only points to it.
    mView = new PdfViewEdit(window.get());
    window->setCentralWidget(mView);

    // The shared menus bind the same keys to items of these titles; a window menu of the same
    // name keeps those items out, so that each key has one action in the window.
    QMenu* file = window->menuBar()->addMenu(tr("&File"));
    file->addAction(tr("Save As…"), DocumentWindow::saveAsShortcut(), mView, [this] { saveAs(); });
    file->addAction(tr("Save As Text"), mView, [this] { mView->saveDocumentAsTextWithPanel(); });
    file->addAction(tr("Print…"), QKeySequence::Print, mView, [this] { print(true); });
    file->addSeparator();
    file->addAction(tr("Close"), QKeySequence::Close, window.get(), &QWidget::close);
    QMenu* edit = window->menuBar()->addMenu(tr("Edit"));
    // The search field is made further down, so the pointer is read when the action runs, not when
    // it is connected.
    edit->addAction(tr("Find…"), QKeySequence::Find, mView, [this] {
        if (mSearchField)
            mSearchField->setFocus(Qt::ShortcutFocusReason);
    });
    edit->addAction(
        tr("Find Next"), QKeySequence(Qt::CTRL | Qt::Key_G), mView, [this] { findAgain(true); });
    edit->addAction(tr("Find Previous"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), mView,
        [this] { findAgain(false); });
    QMenu* display = window->menuBar()->addMenu(tr("Display"));
    QAction* zoomOut = display->addAction(tr("Make Text Smaller"), QKeySequence::ZoomOut, mView,
        [this] { mView->setZoom(mView->zoom() / 1.25); });
    // The toolbar shares this action with the menu and shows the icon text, while the menu keeps
    // the longer title.
    zoomOut->setIconText(tr("Zoom Out"));
    QAction* zoomIn = display->addAction(tr("Make Text Bigger"), QKeySequence::ZoomIn, mView,
        [this] { mView->setZoom(mView->zoom() * 1.25); });
    zoomIn->setIconText(tr("Zoom In"));

    QToolBar* bar = window->addToolBar(tr("PDF"));
    bar->setMovable(false);
    QAction* previous = bar->addAction(
        tr("Previous"), mView, [this] { mView->goToPage(mView->currentPage() - 1); });
    previous->setShortcut(QKeySequence(Qt::Key_PageUp));
    QAction* next
        = bar->addAction(tr("Next"), mView, [this] { mView->goToPage(mView->currentPage() + 1); });
    next->setShortcut(QKeySequence(Qt::Key_PageDown));
    mPageLabel = new QLabel(bar);
    bar->addWidget(mPageLabel);
    bar->addSeparator();
    bar->addAction(zoomOut);
    bar->addAction(zoomIn);
    bar->addSeparator();
    bar->addAction(tr("Translate"), mView, [this] { mView->translateSelection(); });
    QAction* editMode = bar->addAction(tr("Edit Annotations"));
    editMode->setCheckable(true);
    connect(editMode, &QAction::toggled, mView, &PdfViewEdit::setEditMode);
    QMenu* annotations = new QMenu(tr("New Annotation"), bar);
    // Each number is the tag newAnnotation receives for the title beside it; the list order is the
    // menu order.
    const QList<std::pair<int, QString>> kinds
        = { { 10, tr("Note") }, { 3, tr("Free Text") }, { 7, tr("Highlight") }, { 8, tr("Square") },
              { 2, tr("Circle") }, { 5, tr("Line") }, { 4, tr("Ink") } };
    // The tag is copied into the lambda by name because C++ before C++20 does not let a structured
    // binding be captured directly.
    for (const auto& [tag, title] : kinds)
        annotations->addAction(title, mView, [this, tag = tag] { mView->newAnnotation(tag); });
    bar->addAction(annotations->menuAction());
    connect(mView, &PdfViewEdit::annotationsChanged, mView, [this] { setDocumentEdited(true); });
    bar->addSeparator();
    mSearchField = new QLineEdit(bar);
    mSearchField->setPlaceholderText(tr("Search"));
    mSearchField->setClearButtonEnabled(true);
    mSearchField->setMaximumWidth(220);
    bar->addWidget(mSearchField);
    connect(mSearchField, &QLineEdit::returnPressed, mView, [this] { findAgain(true); });
    // Clearing the field clears the highlights at once.
    connect(mSearchField, &QLineEdit::textChanged, mView, [this](const QString& text) {
        if (text.isEmpty())
            mView->search(text);
    });
    // With the search field as context, these connections end when the toolbar's widgets go.
    connect(mView, &PdfViewEdit::currentPageChanged, mSearchField, [this] { updatePageLabel(); });
    connect(mView, &PdfViewEdit::documentChanged, mSearchField, [this] { updatePageLabel(); });
    window->resize(760, 900);
    return window;
}

void PdfDocument::windowDidLoad()
{
    window()->setFrameAutosaveName(QStringLiteral("PDFViewer"));
    // The exchange leaves mPendingData empty, so the bytes are loaded once and not kept here as a
    // second copy.
    if (!mPendingData.isEmpty())
        mView->loadData(std::exchange(mPendingData, {}));
    updatePageLabel();
}

// The direction counts only when the text is unchanged. After typing "cat", Return starts the
// search and a second Return moves to the next hit; Find Previous on a new text also just starts
// its search.
void PdfDocument::findAgain(bool forward)
{
    // A new text starts its search; the text searched already moves on to another hit.
    const QString text = mSearchField->text();
    if (text != mView->searchText())
        mView->search(text);
    else if (forward)
        mView->showNextSearchHit();
    else
        mView->showPreviousSearchHit();
}

void PdfDocument::updatePageLabel()
{
    // The label is null until createWindow has built the toolbar.
    if (!mPageLabel)
        return;
    // Pages count from 0 in the view and from 1 in the label: page 0 of 12 shows as 1 / 12.
    // Without pages the label is blank.
    const int count = mView->pageCount();
    mPageLabel->setText(
        count ? tr(" %1 / %2 ").arg(mView->currentPage() + 1).arg(count) : QString());
}

bool PdfDocument::loadUrl(const QUrl& url)
{
    // The window has to come first, since making it creates the view used below.
    makeWindowControllers();
    const QString path = url.toLocalFile();
    // A failed load returns before the path and name are set, so the document keeps its earlier
    // ones.
    if (!mView->loadFile(path))
        return false;
    setFilePath(path);
    setDisplayName(QFileInfo(path).fileName());
    return true;
}

// With a view the bytes go straight into it. Without one, a temporary view tries them, so that a
// bad file is reported now and not when the window opens.
bool PdfDocument::readFromData(const QByteArray& data, const QString&, QString* error)
{
    if (mView) {
        if (mView->loadData(data))
            return true;
    } else if (PdfViewEdit().loadData(data)) {
        // Shown once the window exists.
        mPendingData = data;
        return true;
    }
    if (error)
        *error = tr("The file is not a readable PDF document.");
    return false;
}

// The document offers no bytes of its own for any type; saving goes through the view's panel
// instead.
std::optional<QByteArray> PdfDocument::dataOfType(const QString&) const
{
    return std::nullopt;
}

// Asks for a place each time, even when the document already has a path.
void PdfDocument::save()
{
    saveAs();
}

void PdfDocument::saveAs()
{
    if (!mView)
        return;
    // When the panel reports no save, the path, the name and the edited mark stay as they were.
    if (!mView->saveDocumentAsWithPanel())
        return;
    // The path is taken from the view after the save, and must be set before the next line derives
    // the name from it.
    setFilePath(mView->filePath());
    setDisplayName(QFileInfo(filePath()).fileName());
    setDocumentEdited(false);
}

// The argument is ignored, so the dialog is shown either way. The result tells whether there was a
// view to print, not whether anything was printed.
bool PdfDocument::print(bool)
{
    if (mView)
        mView->printDocumentWithDialog();
    return mView != nullptr;
}

void registerPdfDocumentType(DocumentController& controller)
{
    // The controller gets a factory, and each call makes a new document without a window.
    controller.registerType(DocumentTypes::kPdf, [] { return std::make_unique<PdfDocument>(); });
}
