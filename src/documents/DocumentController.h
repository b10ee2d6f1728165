#pragma once

// The one document controller. It binds document type names to the classes that serve them,
// owns the open documents (documents(), in the order they were added), names untitled
// windows, decides from a file's extension, name and size which window or tool opens it, and
// is where every other part finds the main dictionary window (yomira) or sends a message to
// all main windows. It keeps no state besides the documents: each answer is computed from
// them at the moment of the call. Main thread only.
//
//   DocumentController& controller = DocumentController::shared();
//   controller.openFile(u"/home/me/novel.txt"_s, Encoding::DetectAutomatically);
//   if (MainWindowDocument* main = controller.yomira())
//       main->searchWord(u"猫"_s);

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "japanese/EncodingTable.h"

class BrowserDocument;
class CProgressT;
class Document;
class DslConversion;
class ExtTextView;
class MainWindowDocument;
class QWidget;
class Translator;

// The encoding with which the next plain-text document is decoded; 0xFFFF (not determined)
// at first. Opening a file sets it to the encoding asked for; it is not reset after use.
extern CFStringEncoding gDocumentEncoding;

class DocumentController : public QObject {
    Q_OBJECT

public:
    using Factory = std::function<std::unique_ptr<Document>()>;

    // Plain text files above this size open in the large-file viewer.
    static constexpr int64_t kLargestTextDocument = 5'000'000;
    // Word-list files must be smaller than this.
    static constexpr int64_t kWordListLimit = 2'000'000;

    // The instance, made on first use; it lives as long as the process.
    static DocumentController& shared();

    // --- Types ---
    // Binds the type name to a factory; a later registration of the name replaces it. The
    // factory it replaced, or an empty one.
    Factory registerType(const QString& type, Factory factory);
    void unregisterType(const QString& type);
    bool hasType(const QString& type) const { return mFactories.contains(type); }
    static QString defaultType();

    // --- Documents ---
    QList<Document*> documents() const;
    // Takes ownership and adds the document at the end.
    Document* addDocument(std::unique_ptr<Document> document);
    // Drops the document (deleted from the event loop); nothing for one not held.
    void removeDocument(Document* document);
    // Closes every document.
    void closeAllDocuments();
    // The document of the active window, or null.
    Document* currentDocument() const;
    // The document whose window holds the widget, or null.
    Document* documentForWindow(const QWidget* window) const;

    // --- Making documents; a type without a class gives null and a logged line ---
    std::unique_ptr<Document> makeUntitledDocumentOfType(const QString& type) const;
    // The document read from the file; null (the reason logged, and given in error when one is
    // passed) when it cannot be read.
    std::unique_ptr<Document> makeDocumentWithContentsOfFile(
        const QString& path, const QString& type, QString* error = nullptr) const;
    // Made, named, added and, with display, given its window and shown; null when the type
    // has no class.
    Document* openUntitledDocumentOfTypeAndDisplay(const QString& type, bool display = true);
    // The same for a document made already.
    Document* addUntitledDocument(std::unique_ptr<Document> made, bool display);
    // The untitled name for a new document of the type ("Untitled 3", "Yomira 6"); none for
    // "PrefWindow".
    std::optional<QString> makeNewDocumentName(const QString& type) const;
    // The largest number behind the prefix (ignoring case) in the open windows' titles; a
    // title with the prefix and no number counts 1; 0 when no title has the prefix.
    int titleCount(const QString& prefix) const;

    // --- The main window and the other shared windows ---
    // The first document that is a main window, or null; it never opens one.
    MainWindowDocument* yomira() const;
    // Calls the function with each main window, in document order.
    void forEachYomira(const std::function<void(MainWindowDocument&)>& call) const;
    // The main window's progress bar, or null.
    CProgressT* progressBar() const;
    // The page view of the current document when it is a browser, else null.
    QWidget* topWebView() const;
    // The translator window, opened and shown when none is.
    Translator* sharedTranslator();
    Document* openNewYomira();
    BrowserDocument* openNewBrowser();

    // --- Menu actions ---
    // A browser window when a main window is open, else a main window.
    void newDocument();
    // 1 a main window, 2 a browser window, any other tag a text window.
    void newDocumentOfType(int tag);
    // Asks for files and an encoding, then opens each.
    void openDocument();

    // --- Opening a file; 0xF000 asks for automatic detection ---
    void openFile(const QString& path, CFStringEncoding encoding);
    // Converts a DSL dictionary (or a dictzipped one) with the user's "makedict" from the
    // data folder (DslConversion); it tells its end by finished().
    static DslConversion* convertDSL(const QString& path);

private:
    DocumentController();
    // A .dict file rendered as HTML into a new text window, opened only when it can be read.
    void openDictFile(const QString& path);
    // Tells the user that the file could not be read, and why.
    static void reportUnreadableFile(const QString& path, const QString& error);
    // The type of a file with none of the extensions that decide, or none when the file went
    // to the desktop.
    std::optional<QString> standardTypeOfFile(const QString& path) const;

    QHash<QString, Factory> mFactories;
    std::vector<std::unique_ptr<Document>> mDocuments;
};

// The main window's article view, or null.
ExtTextView* mainWordTextView();
// The browser whose window holds the widget, or null.
BrowserDocument* browserForWindow(const QWidget* window);
