/*
 * Shows converted result text and turns mouse, key and drag events over it into selections,
 * look-ups, link clicks and edited marks. Text comes in as a QTextDocument fragment inserted
 * through a cursor, so each setter decides by its cursor what is replaced and whether the view
 * returns to the start. The document's undo signals and the setters both end in markEdited, except
 * while setText holds mPlacingText. Clicks become a character index, then a run of one kind of
 * characters, then a look-up in the window fDocument finds. Drags the view does not take are
 * translated for the surrounding tab widget.
 */
#include "documents/MyTextView.h"

#include <algorithm>

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "documents/MainWindowDocument.h"
#include "documents/StyleConverter.h"
#include "engine/prefs/PreferenceGlobals.h"
#include "engine/styled/StyleTextHandler.h"
#include "gui/core/AttributedTextDocument.h"
#include "gui/core/DocumentFeed.h"
#include "gui/core/DragSource.h"
#include "gui/core/Pasteboard.h"
#include "gui/core/ViewHierarchy.h"
#include "util/containers/CountingMaps.h"
#include "util/process/Defaults.h"
#include "util/process/LogFile.h"
#include "util/text/PlainText.h"
#include "util/text/UniChars.h"
#include "widgets/TabDrop.h"

namespace {

// How far around a click the word is looked for, on either side.
constexpr int64_t kWordWindow = 64;
// The handwriting pad's strip along its bottom edge keeps the arrow cursor.
constexpr int kPadButtonStrip = 22;

} // namespace

MyTextView::MyTextView(QWidget* parent)
    : ExtTextView(parent)
{
    setAcceptRichText(true);
    // Without tracking, Qt sends moves only while a button is held, and the cursor would not
    // change over links.
    viewport()->setMouseTracking(true);
    // Lets eventFilter see children being added to the viewport, such as the handwriting pad.
    viewport()->installEventFilter(this);
    // Each edit of the user's is an undo step, however it came: typed, committed by an input
    // method, pasted or cut from a menu, dropped. Each marks the window, so that closing it asks.
    connect(document(), &QTextDocument::undoCommandAdded, this, [this] {
        if (!mPlacingText)
            markEdited();
    });
    // Undo and Redo, from the Edit menu or the context menu, add no step: the steps move.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        // An undo shifts the pair, say from (3, 0) to (2, 1), although no command was added.
        const std::pair steps { document()->availableUndoSteps(), document()->availableRedoSteps() };
        // The exchange stands first so that the stored steps stay current even while text is being
        // placed; otherwise the next change would be compared with stale counts.
        if (std::exchange(mUndoSteps, steps) != steps && !mPlacingText)
            markEdited();
    });
}

MyTextView::~MyTextView() = default;

// --- Text setters ---

void MyTextView::markEdited()
{
    // A read-only view shows what the program made, no change of the user's; clearing the mark
    // here would drop the edits of the window's editable view (the main window's text) unasked.
    if (QWidget* owner = window(); owner && !isReadOnly())
        owner->setWindowModified(true);
}

// Both ends are clamped, so a range reaching past the text selects up to its end. characterCount()
// includes the closing paragraph separator: "abc" counts 4, the last cursor position is 3, and the
// range {2, 10} selects only "c".
void MyTextView::selectRange(TextRange range)
{
    QTextCursor cursor(document());
    const int end = document()->characterCount() - 1;
    cursor.setPosition(std::clamp(static_cast<int>(range.location), 0, end));
    cursor.setPosition(std::clamp(static_cast<int>(range.end()), 0, end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

// insertFragment replaces whatever the cursor has selected: the whole document with replaceAll,
// else the view's current selection, or nothing when there is none.
void MyTextView::showConverted(const QTextDocument& text, bool replaceAll)
{
    QTextCursor cursor = textCursor();
    if (replaceAll)
        cursor.select(QTextCursor::Document);
    cursor.insertFragment(QTextDocumentFragment(&text));
    showFromStart();
}

void MyTextView::showFromStart()
{
    selectRange({ 0, 0 });
    ensureCursorVisible();
    markEdited();
}

bool MyTextView::setAttributedString(const QTextDocument& text)
{
    // A cursor separate from the view's; unlike showConverted, this does not go back to the start
    // afterwards.
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.insertFragment(QTextDocumentFragment(&text));
    markEdited();
    return true;
}

bool MyTextView::appendAttributedString(const QTextDocument* text)
{
    if (!text)
        return false;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertFragment(QTextDocumentFragment(text));
    markEdited();
    return true;
}

void MyTextView::setText(const QVariant& text)
{
    // Held until every return, the early one included, so that neither of the constructor's
    // handlers takes the new text for an edit.
    const QScopedValueRollback placing(mPlacingText, true);
    if (text.isNull()) {
        clear();
        return;
    }
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    // The type must match exactly: a variant holding a QTextDocument under another pointer type,
    // such as QObject*, falls through to the last branch and empties the view.
    const QTextDocument* shown = text.metaType() == QMetaType::fromType<QTextDocument*>()
        ? text.value<QTextDocument*>()
        : nullptr;
    if (shown)
        cursor.insertFragment(QTextDocumentFragment(shown));
    else if (text.typeId() == QMetaType::QString || Utils::isNumberValue(text))
        cursor.insertText(text.toString());
    else
        cursor.removeSelectedText();
    selectRange({ 0, 0 });
    ensureCursorVisible();
}

void MyTextView::setStyledText(
    const char* text, int64_t length, const StScrpRec* style, TextPlace place)
{
    const std::unique_ptr<QTextDocument> converted
        = StyleConverter::convertStyledText(this, text, length, style, nullptr, place);
    showConverted(*converted, true);
}

void MyTextView::setScrap(const CStyleTextHandler& scrap, TextPlace place)
{
    setStyledText(scrap.GetText(), scrap.GetLength(), &scrap.GetRuns(), place);
    // Comes after the text, because the inserted blocks bring formats of their own that would
    // replace a spacing set earlier.
    Strings::setLineSpacing(*document(), lineSpacing());
}

void MyTextView::insertScrap(CStyleTextHandler& scrap)
{
    const std::unique_ptr<QTextDocument> converted = StyleConverter::convertScrap(this, scrap);
    showConverted(*converted, false);
}

void MyTextView::addScrap(CStyleTextHandler& scrap)
{
    // Moving to the end also drops the selection, which insertScrap would otherwise replace.
    moveCursor(QTextCursor::End);
    insertScrap(scrap);
}

void MyTextView::appendInSlices(std::unique_ptr<QTextDocument> text)
{
    // Made on first use and kept, so the signal is connected once and appended() is not emitted
    // several times for one document.
    if (!mFeed) {
        mFeed = std::make_unique<DocumentFeed>(*this);
        connect(mFeed.get(), &DocumentFeed::shown, this, [this] {
            showFromStart();
            emit appended();
        });
    }
    mFeed->append(std::move(text));
}

void MyTextView::stopAppending()
{
    if (mFeed)
        mFeed->stop();
}

bool MyTextView::isAppending() const
{
    return mFeed && mFeed->isFeeding();
}

// --- The main window ---

void MyTextView::attachDocument(MainWindowDocument* document)
{
    mDocument = document;
}

// The fallback is looked up on each call, so a view moved to another window finds that window's
// document.
MainWindowDocument* MyTextView::fDocument() const
{
    return mDocument ? mDocument : mainWindowFor(*this);
}

void MyTextView::reloadMainWindowText() const
{
    if (MainWindowDocument* document = fDocument())
        document->reloadText();
}

// --- Words ---

TextRange MyTextView::wordRange(TextRange range) const
{
    // Raw text has one unit for each cursor position, so an index into it is a document position.
    const QString text = document()->toRawText();
    if (text.isEmpty())
        return range;
    const int64_t location = range.location;
    // At location 100 in a text of 300 units the offset is 64 and the window covers 36 to 164; at
    // location 10 the offset is 10 and it covers 0 to 74. A run reaching beyond the window is cut
    // at its edge.
    const int64_t offset = gRightClickSelect ? 0 : std::min(location, kWordWindow);
    const int64_t start = location - offset;
    const int64_t end = std::min<int64_t>(text.size(), location + kWordWindow);
    if (start < 0 || end <= start)
        return range;
    const QString window = text.mid(start, std::min(end - start, 2 * kWordWindow));
    int64_t first = 0;
    int64_t last = 0;
    if (!sameClassRun(reinterpret_cast<const char16_t*>(window.utf16()), window.size(), offset,
            &first, &last))
        return range;
    // The run's ends count from the window's start, and the last one is inclusive: with location
    // 100, offset 64, first 62 and last 66 the result is {98, 5}.
    return { location + first - offset, last - first + 1 };
}

std::optional<QString> MyTextView::selectedWord() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return std::nullopt;
    // The word comes from the selection's start, so selecting two characters inside a longer run
    // looks up the whole run. Without a run the selection itself is used.
    const TextRange range
        = wordRange({ cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart() });
    if (!range.found() || range.length <= 0 || range.length >= kWordWindow)
        return std::nullopt;
    const QString text = document()->toRawText();
    if (range.end() > text.size()) {
        logPrintf("Wrong range [%lld %lld]", static_cast<long long>(range.location),
            static_cast<long long>(range.length));
        return std::nullopt;
    }
    // An empty result becomes none, so that callers have a single case to test.
    std::optional<QString> word = lookupWordFromText(text.mid(range.location, range.length));
    if (word && word->isEmpty())
        return std::nullopt;
    return word;
}

// A click on the right half of character 4 gives cursor position 5, whose caret lies to the right
// of the click, so the answer is 4; on the left half, position 4 is already right. A click after
// the last character gives the end position and so -1.
int MyTextView::characterIndexAt(const QPoint& position) const
{
    const int index = cursorForPosition(position).position();
    // The nearest cursor position lies after the character when the click was on its right
    // half.
    QTextCursor before(document());
    before.setPosition(index);
    if (index > 0 && cursorRect(before).center().x() > position.x())
        return index - 1;
    return index < document()->characterCount() - 1 ? index : -1;
}

// --- Mouse and keys ---

void MyTextView::mousePressEvent(QMouseEvent* event)
{
    // The base class goes first, since its handling of the press places the caret and would undo a
    // selection made below.
    ExtTextView::mousePressEvent(event);
    mPressPosition = event->position().toPoint();
    // Another button empties the anchor, so its release cannot count as a click on a link.
    mPressedAnchor = event->button() == Qt::LeftButton ? anchorAt(mPressPosition) : QString();
    if (event->button() != Qt::LeftButton)
        return;
    // An Alt click only sends the line to the user dictionary; it returns before the one-click
    // selection.
    if (event->modifiers() & Qt::AltModifier) {
        if (const std::optional<QString> line = getSelectedLine())
            if (MainWindowDocument* document = fDocument())
                document->stringToUserDict(*line, true);
        return;
    }
    // Shift is left alone because it extends the selection.
    if (gOneClickSelect && !(event->modifiers() & Qt::ShiftModifier)) {
        const int index = characterIndexAt(event->position().toPoint());
        if (index >= 0) {
            const TextRange word = wordRange({ index, 0 });
            if (word.length > 0)
                selectRange(word);
        }
    }
}

void MyTextView::mouseReleaseEvent(QMouseEvent* event)
{
    ExtTextView::mouseReleaseEvent(event);
    const QPoint position = event->position().toPoint();
    const QString anchor = anchorAt(position);
    // A drag that selects text is no click, even when it ends on the link it began on.
    const bool click = !anchor.isEmpty() && anchor == mPressedAnchor
        && (position - mPressPosition).manhattanLength() < QApplication::startDragDistance();
    // Cleared on both paths, so a release without a left press of its own matches no link. In the
    // test above, with a drag distance of 10, a release 3 across and 4 down from the press (7 in
    // all) still counts as a click.
    mPressedAnchor.clear();
    if (!click)
        return;
    const int index = characterIndexAt(position);
    if (index >= 0)
        clickedOnLink(anchor, index);
}

void MyTextView::mouseDoubleClickEvent(QMouseEvent* event)
{
    ExtTextView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const int index = characterIndexAt(event->position().toPoint());
    if (index < 0)
        return;
    const TextRange word = wordRange({ index, 0 });
    // Must precede selectedWord, which reads the selection. Without a run, the selection the base
    // class made stays and is looked up.
    if (word.length > 0)
        selectRange(word);
    if (!gDoubleClickToFind)
        return;
    const std::optional<QString> selected = selectedWord();
    MainWindowDocument* document = fDocument();
    if (!selected || !document)
        return;
    logPrintf("NSTextView: double click. ");
    logPrintf(" selected text = <%s>\n", selected->toUtf8().constData());
    if (defaultsBoolForKey(QStringLiteral("search:doubleClickSearchInDrawer")))
        document->searchWordInDrawer(*selected);
    else
        document->searchWord(*selected);
}

// Takes viewport coordinates, the ones its children's geometry uses; the first visible child under
// the point decides, before any link beneath it.
Qt::CursorShape MyTextView::cursorShapeAt(const QPoint& position) const
{
    for (const QObject* child : viewport()->children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (!widget || !widget->isVisible() || !widget->geometry().contains(position))
            continue;
        // The handwriting pad draws with a cross; its button strip along the bottom does not.
        const QRect frame = widget->geometry();
        // The class is matched by its meta-object name, so renaming it would silently lose the
        // cross. QRect's bottom() is the last row inside: a pad at y 100, 200 high, has bottom 299
        // and shows the cross for y below 278.
        return widget->inherits("HandWriter") && position.y() < frame.bottom() + 1 - kPadButtonStrip
            ? Qt::CrossCursor
            : Qt::ArrowCursor;
    }
    return anchorAt(position).isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor;
}

void MyTextView::mouseMoveEvent(QMouseEvent* event)
{
    ExtTextView::mouseMoveEvent(event);
    // While a button is held, the cursor stays as it was when the drag began.
    if (event->buttons() == Qt::NoButton)
        viewport()->setCursor(cursorShapeAt(event->position().toPoint()));
}

bool MyTextView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport() && event->type() == QEvent::ChildAdded) {
        // The child may still be under construction here, so only what QWidget and QObject offer
        // is used; its class is checked later, when the mouse moves over it.
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) {
            child->installEventFilter(this);
            child->setMouseTracking(true);
        }
    } else if (event->type() == QEvent::MouseMove && watched->parent() == viewport()) {
        // Children take the moves over them, so their cursor is set here.
        auto* child = static_cast<QWidget*>(watched);
        // cursorShapeAt expects viewport coordinates, and the child's parent is the viewport.
        const QPoint position
            = child->mapToParent(static_cast<QMouseEvent*>(event)->position().toPoint());
        child->setCursor(cursorShapeAt(position));
    }
    return ExtTextView::eventFilter(watched, event);
}

void MyTextView::leaveEvent(QEvent* event)
{
    ExtTextView::leaveEvent(event);
    viewport()->setCursor(Qt::ArrowCursor);
}

void MyTextView::keyPressEvent(QKeyEvent* event)
{
    // Only a key that changed the text marks the window: arrows, paging and copying do not.
    bool changed = false;
    // The lambda refers to a local variable, so the connection must be cut before this method
    // returns.
    const QMetaObject::Connection watch = connect(document(), &QTextDocument::contentsChange, this,
        [&changed](int, int, int) { changed = true; });
    ExtTextView::keyPressEvent(event);
    disconnect(watch);
    if (changed)
        markEdited();
}

// --- Drags ---

QMimeData* MyTextView::createMimeDataFromSelection() const
{
    QMimeData* data = ExtTextView::createMimeDataFromSelection();
    if (!data)
        return data;
    // Lets passDragOn recognise a drag that began in this view and not offer it to the tabs.
    markDragSource(*data, const_cast<MyTextView*>(this));
    // Text the program made leaves without the engine's marks; the user's own text as it is.
    if (isReadOnly()) {
        data->setText(plainText(data->text()));
        if (data->hasHtml())
            data->setHtml(plainText(data->html()));
    }
    return data;
}

void MyTextView::passDragOn(QDropEvent* event, bool drop)
{
    // A drag from this view itself, or one without a tab widget that takes drops, is refused.
    const QObject* source = dragSourceOf(*event);
    QTabWidget* tabs = enclosingTabView(this);
    TabDrop* tabDrop = tabs ? TabDrop::of(*tabs) : nullptr;
    if (source == this || source == viewport() || !tabDrop) {
        event->ignore();
        return;
    }
    // Asked directly: Qt would send the drag's moves back to this view, its current target.
    const QDropEvent passed(viewport()->mapTo(tabs, event->position()), event->possibleActions(),
        event->mimeData(), event->buttons(), event->modifiers());
    // A drop is carried out and reports success as a copy; a move only asks which action the tabs
    // would take. An answer of IgnoreAction leaves the event unaccepted.
    const Qt::DropAction action = drop
        ? (tabDrop->performDragOperation(passed) ? Qt::CopyAction : Qt::IgnoreAction)
        : tabDrop->draggingUpdated(passed);
    event->setDropAction(action);
    event->setAccepted(action != Qt::IgnoreAction);
}

void MyTextView::dragEnterEvent(QDragEnterEvent* event)
{
    ExtTextView::dragEnterEvent(event);
    if (event->isAccepted()) {
        // Always a copy: after a move, the source would delete the text dragged out of it.
        event->setDropAction(Qt::CopyAction);
        return;
    }
    // Taken so that the moves come here and can be handed on.
    event->acceptProposedAction();
    // Has to follow acceptProposedAction, which sets the drop action itself. The event stays
    // accepted, as Qt sends no moves after a refused enter, but no drop is promised yet.
    event->setDropAction(Qt::IgnoreAction);
}

void MyTextView::dragMoveEvent(QDragMoveEvent* event)
{
    ExtTextView::dragMoveEvent(event);
    if (event->isAccepted()) {
        event->setDropAction(Qt::CopyAction);
        return;
    }
    passDragOn(event, false);
}

void MyTextView::dropEvent(QDropEvent* event)
{
    // A read-only view skips the base class and offers each drop to the tabs; an editable one does
    // so only with what the base class refused.
    if (!isReadOnly()) {
        ExtTextView::dropEvent(event);
        if (event->isAccepted())
            return;
    }
    passDragOn(event, true);
}
