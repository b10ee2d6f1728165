#pragma once

// The main window's frame. It sees every key press and left click before the window hands it
// to the focused widget, and offers some to its document first (YomiraWindowDelegate): Tab,
// Space and the scrolling keys (Up, Down, Home, End, Page Up, Page Down) end there when the
// document takes them. Then the window dispatches the event as usual, gives a focused table
// or list the keys all tables share (keyDownExtra), and lets the document see every key that
// has a character (arrows and other function keys count) after the fact. Its least size is
// 150 in each direction. "common:texturedWindow" is kept as the flat look's value; there is
// no textured look to choose on this platform. Main thread only.
//
//   auto window = std::make_unique<YomiraWindow>();   // its document is its delegate

#include <QPointer>
#include <QSize>

#include "documents/DocumentWindow.h"

class QKeyEvent;
class QMouseEvent;
class QWindow;

// What a document answers to the window's events. A hook answering true took the event.
class YomiraWindowDelegate {
public:
    virtual ~YomiraWindowDelegate() = default;

    // Every left mouse press, before the window handles it.
    virtual void mouseClick(const QMouseEvent&) { }
    virtual bool handleTab(const QKeyEvent&) { return false; }
    virtual bool playNext(const QKeyEvent&) { return false; }
    virtual bool handleScroll(const QKeyEvent&) { return false; }
    // After the window's own handling, for keys with a character.
    virtual bool keyRedirect(const QKeyEvent&) { return false; }
    virtual void performFindPanelAction(int /*tag*/) { }
    // The window's new size, before and after its controls are laid out.
    virtual void windowWillResize(QSize) { }
    virtual void windowDidResize() { }
};

Q_DECLARE_INTERFACE(YomiraWindowDelegate, "com.yomirax.Yomira.YomiraWindowDelegate")

class YomiraWindow : public DocumentWindow {
    Q_OBJECT

public:
    static constexpr int kLeastSize = 150;
    static inline const QString kTexturedWindowKey = QStringLiteral("common:texturedWindow");

    // The flat look's value read from "common:texturedWindow".
    explicit YomiraWindow(QWidget* parent = nullptr);
    YomiraWindow(int flat, QWidget* parent = nullptr);

    int flat() const { return mFlat; }
    void setFlat(int flat) { mFlat = flat; }

    // Each side raised to at least 150.
    void setMinSize(QSize size);

    // False for a widget of another window; otherwise it takes the focus (null clears it).
    bool makeFirstResponder(QWidget* responder);
    // Handed to the document.
    void performFindPanelAction(int tag);

    // The document, or the part of it, that answers the window's events (documentAs).
    YomiraWindowDelegate* delegate() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Watches the native window, where events arrive before they reach a widget.
    void watchWindowHandle();
    // The hooks before and after the usual dispatch; true when the event was handled.
    bool sendKeyEvent(QWindow& handle, QKeyEvent& event);

    int mFlat = 0;
    QPointer<QWindow> mWatched;
};
