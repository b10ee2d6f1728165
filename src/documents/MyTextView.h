#pragma once

// The text view of dictionary results and documents: the main window's article view and
// drawer, the text and translator windows and smaller panels. Setting its text keeps whether
// the user may edit it and marks the window edited when so. It handles the links of result
// text (linked text files open and close in place; dictionary switches; StarDict
// cross-references), selects whole Japanese words (a run of one kind of characters) and looks
// a double-clicked word up, offers look-up, user-dictionary and word-list commands in its
// context menu, and hands text drags it does not take to the tab widget around it. Main
// thread only.
//
//   MyTextView view;
//   view.attachDocument(mainWindow);
//   view.setScrap(handler);        // a search result, in the view's line spacing

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QTextFormat>

#include "documents/ExtTextView.h"
#include "engine/styled/StyledText.h"
#include "gui/core/TextPlace.h"
#include "util/text/TextRange.h"

class CStyleTextHandler;
class DocumentFeed;
class TextTranslation;
class MainWindowDocument;
class QDropEvent;
class QMenu;
class QTextDocument;

class MyTextView : public ExtTextView {
    Q_OBJECT

public:
    // "block_length" on the ▼ of an expanded linked file: the characters inserted after it.
    static constexpr int kBlockLengthProperty = QTextFormat::UserProperty + 0x103;
    // Longest selection offered as a look-up word by itself.
    static constexpr int kLongestMenuWord = 31;

    explicit MyTextView(QWidget* parent = nullptr);
    ~MyTextView() override;

    // --- Text setters; each keeps the read-only state ---
    // Replaces the whole text; an editable view sets the window's edited mark, a read-only one
    // leaves it.
    bool setAttributedString(const QTextDocument& text);
    // False for null; else appends and sets the edited mark as above.
    bool appendAttributedString(const QTextDocument* text);
    // Null clears; a QTextDocument* shows unchanged; a string or number shows as plain text;
    // anything else shows an empty text. The selection goes to the start; the edited mark
    // stays.
    void setText(const QVariant& text);
    // The styled result text converted; the selection goes to the start.
    void setStyledText(const char* text, int64_t length, const StScrpRec* style,
        TextPlace place = TextPlace::Article);
    // The scrap's text for the place, then the view's line spacing over all of it.
    void setScrap(const CStyleTextHandler& scrap, TextPlace place = TextPlace::Article);
    // The scrap converted in place of the selection.
    void insertScrap(CStyleTextHandler& scrap);
    // The scrap converted after the text.
    void addScrap(CStyleTextHandler& scrap);
    // A finished document appended after the text a slice per turn of the event loop, so a
    // long one does not hold the window (DocumentFeed); then the selection goes to the start,
    // as addScrap leaves it, and appended() follows. A newer call drops the rest of the last.
    void appendInSlices(std::unique_ptr<QTextDocument> text);
    // Drops what appendInSlices has not appended yet.
    void stopAppending();
    bool isAppending() const;

    // --- The main window ---
    // Not owned; the owner detaches (null) before it goes.
    void attachDocument(MainWindowDocument* document);
    // The attached document, else the main window the view belongs to (mainWindowFor).
    MainWindowDocument* fDocument() const;

    // Opens the JMdict language chooser; none until the preferences install it.
    static void setJMdictChooser(std::function<void()> chooser);
    // The folder whose files a ▶ may open; linkedTextFolder() unless set.
    void setLinkedTextFolder(std::optional<QString> folder);

    // --- Links ---
    void clickedOnLink(const QString& link, int index);

    // --- Words ---
    // The run of one kind of characters at range.location (from there on while
    // gRightClickSelect is set); the range unchanged when there is none.
    TextRange wordRange(TextRange range) const;
    // The look-up word of the selection's word range; none for no selection or 64 units or
    // more.
    std::optional<QString> selectedWord() const;
    // The character under a viewport point, or -1.
    int characterIndexAt(const QPoint& position) const;

    // --- Context menu ---
    std::unique_ptr<QMenu> menuForEvent(const QPoint& position);

public slots:
    // Each takes the menu item's object and does nothing without one.
    void searchSelection(const QVariant& word);
    void searchKanji(const QVariant& word);
    void sendToUserDict(const QVariant& line);
    void sendToUserDictSilently(const QVariant& line);
    void sendToWordList(const QVariant& line);
    // The interlinear translation of the text after the selection, made on a worker with a
    // progress panel (TextTranslation: Escape in this window cancels it) and inserted when
    // done; for no text, editable views take its reading.
    void transliterate(const QVariant& text);
    // The translation transliterate started last, while it lives; null before.
    TextTranslation* translation() const { return mTranslation.get(); }
    // Display switches; each renders the main window's entry again.
    void toggleFurigana();
    void toggleBLine();
    void gaijiAction();

signals:
    // Everything appendInSlices was given is in.
    void appended();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void markEdited();
    // Renders the main window's entry again after a display switch.
    void reloadMainWindowText() const;
    void showConverted(const QTextDocument& text, bool replaceAll);
    // The selection at the start, shown; an editable view marks the window edited.
    void showFromStart();
    void selectRange(TextRange range);
    // The cursor over a viewport point: its children's (the handwriting pad's) or the text's.
    Qt::CursorShape cursorShapeAt(const QPoint& position) const;
    // Link steps (MyTextViewLinks.cpp).
    bool toggleLinkedFile(const QString& path, int index);
    void expandLinkedFile(const QString& path, int index);
    void collapseLinkedFile(int index);
    bool handleDictionarySwitch(const QString& path);
    void insertStarDictArticle(const QString& file, const QString& word, int index);
    void passDragOn(QDropEvent* event, bool drop);

    std::unique_ptr<DocumentFeed> mFeed;
    std::unique_ptr<TextTranslation> mTranslation;
    MainWindowDocument* mDocument = nullptr;
    std::optional<std::optional<QString>> mLinkedTextFolder;
    QString mPressedAnchor;
    QPoint mPressPosition;
    // Text the program puts in place of the whole, which is no edit of the user's.
    bool mPlacingText = false;
    // The document's undo and redo steps when its text last changed.
    std::pair<int, int> mUndoSteps;
};
