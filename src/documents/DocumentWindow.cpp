/*
 * Ties a document to its window: title, stored geometry, File menu and the question on closing.
 * The window's modified flag drives most of it: a change of the flag refreshes the menu items, and
 * askToSaveChanges reads it both to decide whether to ask and to learn whether a save worked. The
 * document is held weakly and may vanish, so it is tested before use.
 */
#include "documents/DocumentWindow.h"

#include <QCloseEvent>
#include <QMenuBar>

#include "documents/Document.h"
#include "util/process/SaveChangesQuestion.h"
#include "util/process/Defaults.h"

namespace {
const QString kTitlePlaceholder = QStringLiteral("[*]");
} // namespace

DocumentWindow::DocumentWindow(QWidget* parent)
    : QMainWindow(parent)
{
    resize(640, 480);
}

DocumentWindow::~DocumentWindow() = default;

QString DocumentWindow::title() const
{
    QString title = windowTitle();
    title.remove(kTitlePlaceholder);
    return title;
}

void DocumentWindow::setTitle(const QString& title)
{
    // "[*]" written by the user must not turn into the edited mark.
    QString escaped = title;
    // "a[*]b" is set as "a[**]b[*]": the appended placeholder alone is left for Qt to turn into
    // the mark.
    escaped.replace(kTitlePlaceholder, QStringLiteral("[**]"));
    setWindowTitle(escaped + kTitlePlaceholder);
}

void DocumentWindow::setFrameAutosaveName(const QString& name)
{
    mAutosaveName = name;
    if (name.isEmpty())
        return;
    // With nothing stored under the name the window keeps its current geometry.
    const QVariant stored = defaultsObjectForKey(frameKey(name));
    if (stored.isValid())
        restoreGeometry(stored.toByteArray());
}

void DocumentWindow::storeFrame() const
{
    if (!mAutosaveName.isEmpty())
        defaultsSetObjectForKey(saveGeometry(), frameKey(mAutosaveName));
}

void DocumentWindow::hideEvent(QHideEvent* event)
{
    // An accepted close hides a visible window and so passes here too; closeEvent needs no storing
    // of its own.
    storeFrame();
    QMainWindow::hideEvent(event);
}

void DocumentWindow::addFileMenu()
{
    // The Save action doubles as the sign that the menu exists; a second call would otherwise add
    // another File menu.
    if (mSaveAction)
        return;
    QMenu* menu = menuBar()->addMenu(tr("&File"));
    // Each acts on the document the window shows at the time.
    const auto onDocument = [this](auto action) {
        // The document is looked up when the item is triggered, so the menu may be built before
        // setDocument; without a document the item does nothing.
        return [this, action] {
            if (mDocument)
                action(*mDocument);
        };
    };
    mSaveAction = menu->addAction(tr("&Save"), QKeySequence::Save, this,
        onDocument([](Document& document) { document.save(); }));
    mSaveAsAction = menu->addAction(tr("Save &As..."), saveAsShortcut(), this,
        onDocument([](Document& document) { document.saveAs(); }));
    mRevertAction = menu->addAction(tr("Revert to Saved"), this,
        onDocument([](Document& document) { document.revertToSaved(); }));
    // New actions start enabled and no change event has come for them, so their state is set once
    // here.
    updateEditedItems();
    menu->addSeparator();
    menu->addAction(tr("&Print..."), QKeySequence::Print, this,
        onDocument([](Document& document) { document.print(false); }));
    menu->addSeparator();
    menu->addAction(tr("&Close"), QKeySequence::Close, this, &QWidget::close);
}

void DocumentWindow::updateEditedItems()
{
    // The modified flag can change before addFileMenu is called, or without it, hence the null
    // tests.
    if (mSaveAction)
        mSaveAction->setEnabled(isWindowModified());
    // A document gets its file before its edits start or as they end (Save As), so the edited
    // mark's changes are the moments to look.
    if (mRevertAction)
        mRevertAction->setEnabled(mDocument && mDocument->canRevertToSaved());
}

void DocumentWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ModifiedChange)
        updateEditedItems();
    QMainWindow::changeEvent(event);
}

bool DocumentWindow::askToSaveChanges()
{
    // The document may go while the question is up (the program ends under it).
    const QPointer<Document> document = mDocument;
    if (!document || !isWindowModified())
        return true;
    // The leading :: picks the free function; the member of the same name would hide it.
    const SaveChangesAnswer answer = ::askToSaveChanges(
        tr("Do you want to save the changes you made in the document \"%1\"?")
            .arg(document->editedContentName()));
    if (answer == SaveChangesAnswer::Cancel || !document)
        return false;
    if (answer == SaveChangesAnswer::Save) {
        // The save hands back no result here, so the flag is the test: a window still modified
        // means nothing was saved, and the false answer keeps it open.
        document->saveEditedContent();
        return !isWindowModified();
    }
    return true;
}

void DocumentWindow::closeEvent(QCloseEvent* event)
{
    if (!askToSaveChanges()) {
        // Ignoring the event leaves the window open, and Document::close() is not reached.
        event->ignore();
        return;
    }
    event->accept();
    if (Document* document = mDocument)
        document->close();
}
