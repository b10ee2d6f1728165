#pragma once

// A document: a type name, the file it was read from or saved to, a display name and one
// window. The document controller owns every open document; a document leaves it when it
// closes. Subclasses read and write their types; saving goes through QSaveFile, so a failed
// save leaves the file on disk as it was. The edited mark is the window's (isWindowModified),
// not a change count. Main thread only.
//
//   auto document = controller.makeUntitledDocumentOfType(u"UTF8 document"_s);
//   document->makeWindowControllers();
//   document->showWindows();

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "japanese/EncodingTable.h"

class DocumentWindow;

class MainWindowDocument;

class Document : public QObject {
    Q_OBJECT

public:
    enum class SaveOperation { Save, SaveAs, SaveTo };
    // Called after a save with the document and whether the file was written.
    using SaveCompletion = std::function<void(Document& document, bool saved)>;

    explicit Document(QString typeName);
    ~Document() override;

    QString typeName() const { return mTypeName; }
    void setTypeName(const QString& typeName) { mTypeName = typeName; }
    // Empty for an untitled document.
    QString filePath() const { return mFilePath; }
    void setFilePath(const QString& path);
    // The file Save writes and Save As proposes: the document's file. A window showing more
    // than its file may answer none while it shows something else.
    virtual QUrl fileURL() const;
    // The name set, else the file's name, else "Untitled".
    QString displayName() const;
    // Also the window's title.
    void setDisplayName(const QString& name);

    DocumentWindow* window() const { return mWindow.get(); }
    // Makes the window once; later calls do nothing.
    virtual void makeWindowControllers();
    void showWindows();
    // Leaves the controller and goes (later, from the event loop) with its window.
    virtual void close();

    // --- Reading and writing by type ---
    // The file's data handed to readFromData; false (with a message) when it cannot be read.
    virtual bool readFromFile(const QString& path, const QString& type, QString* error);
    virtual bool readFromData(const QByteArray& data, const QString& type, QString* error);
    // The document as data of the type; nothing when it cannot be written so.
    virtual std::optional<QByteArray> dataOfType(const QString& type) const;
    // The types a save may choose, the first the default.
    virtual QStringList writableTypes() const;
    // The encoding plain text is written in: the one the text was read in, automatic
    // detection (UTF-8) for a new text, until a Save As writes the file in another.
    CFStringEncoding writeEncoding() const { return mWriteEncoding; }
    void setWriteEncoding(CFStringEncoding encoding) { mWriteEncoding = encoding; }
    // Writes dataOfType(type) to the path atomically; false with a message when it failed.
    virtual bool writeToFile(const QString& path, const QString& type, QString* error) const;

    // --- Edited mark, Save, Save As, Revert ---
    virtual bool isDocumentEdited() const;
    void setDocumentEdited(bool edited);
    // Writes the file; on success a Save or Save As makes it the document's file and type and
    // clears the edited mark. The completion hears the result after that work.
    virtual void saveToFile(const QString& path, const QString& type, SaveOperation operation,
        const SaveCompletion& completion = {});
    // Save: to the document's file, else as Save As.
    virtual void save();
    // Save As: asks for a file and a type, the document's own type chosen at first.
    virtual void saveAs();
    // Reads the document's file again; false when there is none or it cannot be read, which
    // is reported.
    virtual bool revert();
    // Revert to Saved: an edited document asks first, and Cancel keeps the edits. True when
    // the file was read.
    bool revertToSaved();
    // Whether Revert to Saved has anything to do: edits, and a file to go back to.
    bool canRevertToSaved() const { return !mFilePath.isEmpty() && isDocumentEdited(); }
    // What the edited mark is about, for a window that shows more than that: the name the
    // question about unsaved changes gives, and its Save. The document itself by default.
    virtual QString editedContentName() const { return displayName(); }
    virtual void saveEditedContent() { save(); }

    // --- The main window ---
    // The main window that the views of this document's window talk to (their look-ups, the
    // dictionary of the shown result): the one its controller handed in, asked at each call
    // because main windows come and go; null for none.
    using MainWindowSource = std::function<MainWindowDocument*()>;
    void setMainWindowSource(MainWindowSource source) { mMainWindowSource = std::move(source); }
    MainWindowDocument* mainWindow() const
    {
        return mMainWindowSource ? mMainWindowSource() : nullptr;
    }

    // --- Printing ---
    // Prints the document; false when it failed or was cancelled.
    virtual bool print(bool modal);

    // The parts the document holds that answer interfaces on its behalf (a main window's
    // browser, its menu commands), in the order added; a part gone is skipped.
    const std::vector<QPointer<QObject>>& parts() const { return mParts; }

signals:
    // The document has left the controller.
    void closed(Document* document);

protected:
    // The window a subclass shows; called once by makeWindowControllers.
    virtual std::unique_ptr<DocumentWindow> createWindow();
    // After the window was made: fill it.
    virtual void windowDidLoad() { }
    // The end of a save, for saves that write the file themselves: on success a Save or Save
    // As makes it the document's file and type; a failure is reported. Then the completion.
    void finishSave(const QString& path, const QString& type, SaveOperation operation, bool saved,
        const QString& error, const SaveCompletion& completion);
    // A part the document owns; it must live as long as the document or go first.
    void addPart(QObject& part) { mParts.emplace_back(&part); }

private:
    std::vector<QPointer<QObject>> mParts;
    QString mTypeName;
    QString mFilePath;
    QString mDisplayName;
    std::unique_ptr<DocumentWindow> mWindow;
    CFStringEncoding mWriteEncoding = Encoding::DetectAutomatically;
    bool mClosing = false;
    MainWindowSource mMainWindowSource;
};

// The document, or else the first of its parts, as the interface (declared with
// Q_DECLARE_INTERFACE); null for none. The one way to ask a document for an interface:
//
//   if (auto* host = documentAs<BrowserHost>(controller.currentDocument()))
//       host->openLocation();   // the main window answers through its browser part
template <class Interface> Interface* documentAs(QObject* object)
{
    if (auto* itself = qobject_cast<Interface*>(object))
        return itself;
    if (const auto* document = qobject_cast<const Document*>(object)) {
        for (const QPointer<QObject>& part : document->parts()) {
            if (auto* answer = qobject_cast<Interface*>(part.data()))
                return answer;
        }
    }
    return nullptr;
}
