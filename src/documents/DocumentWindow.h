#pragma once

// The window of one document. Its edited mark is isWindowModified (the title shows "*" while
// it is set); closing it with unsaved changes asks whether to save them. A frame autosave name
// keeps the window's geometry in the settings under "frame:<name>". Main thread only.
//
//   window->setFrameAutosaveName(u"TextWindow"_s);   // restored now, stored as it changes

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QString>

class Document;

class DocumentWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit DocumentWindow(QWidget* parent = nullptr);
    ~DocumentWindow() override;

    Document* document() const { return mDocument; }
    void setDocument(Document* document) { mDocument = document; }

    // The title without the edited mark's placeholder.
    QString title() const;
    void setTitle(const QString& title);

    // Restores the geometry stored under the name, and stores it under it from now on; an
    // empty name stops storing. The geometry is stored whenever the window is hidden or closed.
    void setFrameAutosaveName(const QString& name);
    QString frameAutosaveName() const { return mAutosaveName; }
    static QString frameKey(const QString& name) { return QStringLiteral("frame:") + name; }

    // A File menu acting on the document: Save (enabled only while the window is edited),
    // Save As, Revert to Saved (only while a document with a file is edited), Print and Close.
    // Made once.
    void addFileMenu();
    // Ctrl+Shift+S, as the shared File menu binds it: the key scheme of an X11 desktop binds
    // no key to the standard Save As, which would leave a window's own Save As without one.
    static QKeySequence saveAsShortcut() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S); }
    QAction* saveAction() const { return mSaveAction; }
    QAction* saveAsAction() const { return mSaveAsAction; }
    QAction* revertAction() const { return mRevertAction; }

    // While the window is edited, asks whether to save the document's changes: Save saves
    // them, Don't Save leaves them to be dropped when the window closes. False for Cancel
    // (Escape) and for a save that did not happen; nothing is closed either way.
    bool askToSaveChanges();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void storeFrame() const;
    // Save and Revert to Saved follow the edited mark.
    void updateEditedItems();

    QPointer<Document> mDocument;
    QString mAutosaveName;
    QPointer<QAction> mSaveAction;
    QPointer<QAction> mSaveAsAction;
    QPointer<QAction> mRevertAction;
};
