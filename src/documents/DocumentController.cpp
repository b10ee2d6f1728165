/*
 * Holds the open documents and decides how each file is opened. Factories registered by type make
 * documents; addDocument puts them into mDocuments, which owns them, and only then are their
 * windows made and shown. Look-ups such as yomira and documentForWindow walk that list in the
 * order of adding and take the first match. openFile sorts files by extension, name and size into
 * conversion, unzipping, viewers, word lists or documents, and leaves the rest to the system. A
 * document leaves the list through removeDocument, which deletes it later from the event loop.
 */
#include "documents/DocumentController.h"

#include <algorithm>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QUrl>

#include "dictset/DictCenter.h"
#include "dictset/DictSetInUse.h"
#include "dictset/DslConversion.h"
#include "documents/Document.h"
#include "documents/DocumentInterfaces.h"
#include "documents/DocumentPanels.h"
#include "documents/DocumentServices.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "documents/MainWindowDocument.h"
#include "documents/TextDocument.h"
#include "documents/Translator.h"
#include "documents/viewer/TextViewer.h"
#include "engine/prefs/WordListServices.h"
#include "util/files/FileManagerUtils.h"
#include "util/process/UiBridge.h"
#include "util/text/StringUtils.h"

Q_LOGGING_CATEGORY(lcDocuments, "yomira.documents.controller")

CFStringEncoding gDocumentEncoding = Encoding::Undetermined;

using namespace DocumentTypes;

namespace {

// Candidates are given without a dot and compared whole, ignoring case: "HTML" matches "html",
// "xhtml" does not.
bool isOneOf(const QString& extension, std::initializer_list<const char*> candidates)
{
    return std::any_of(candidates.begin(), candidates.end(), [&](const char* candidate) {
        return extension.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0;
    });
}

// A generous guess from the name: "checklist.txt" passes because it contains "list".
// loadWordListFile has the final say, and openFile goes on when it answers false.
bool isWordListFile(const QString& name, const QString& extension)
{
    return Utils::strstrl(name, QStringLiteral("word"))
        || Utils::strstrl(name, QStringLiteral("list")) || extension == QLatin1String("wks")
        || extension == QLatin1String("csv") || extension == QLatin1String("tsv")
        || Utils::strstrl(name, QStringLiteral("userdict.u"));
}

} // namespace

DocumentController& DocumentController::shared()
{
    // Never destroyed: documents own windows, which must not outlive the application object
    // by being deleted from a static destructor.
    static DocumentController* const controller = new DocumentController;
    return *controller;
}

// kYomira, kHtml, kPdf and kWebArchive get no factory here; until registerType is called for them,
// makeUntitledDocumentOfType logs a warning and answers null.
DocumentController::DocumentController()
{
    for (const QString& type : { kUtf8, kRtf, kRtfd, kUnicode, kHtmlSource })
        registerType(type, [type] { return std::make_unique<TextDocument>(type); });
    registerType(kTranslator, [] { return std::make_unique<Translator>(kTranslator); });
    // The dictionary center is looked up when a viewer is made, not now, so it comes from the set
    // then in use.
    registerType(kTextViewer,
        [] { return std::make_unique<TextViewer>(&DictSetInUse::current()->center()); });
    // The lambda must not run before the constructor ends: shared() would re-enter the
    // initialization of its own static.
    MainWindowDocument::setProvider([] { return DocumentController::shared().yomira(); });
}

DocumentController::Factory DocumentController::registerType(const QString& type, Factory factory)
{
    // The factory replaced goes back to the caller, who can register it again later; for a new
    // type it is a default-constructed one.
    Factory replaced = mFactories.take(type);
    mFactories.insert(type, std::move(factory));
    return replaced;
}

void DocumentController::unregisterType(const QString& type)
{
    mFactories.remove(type);
}

QString DocumentController::defaultType()
{
    return kYomira;
}

QList<Document*> DocumentController::documents() const
{
    QList<Document*> list;
    list.reserve(static_cast<qsizetype>(mDocuments.size()));
    for (const auto& document : mDocuments)
        list.append(document.get());
    return list;
}

Document* DocumentController::addDocument(std::unique_ptr<Document> document)
{
    // Taken before the move empties the pointer. A null document is not stored, because the loops
    // over mDocuments dereference every entry.
    Document* added = document.get();
    if (added)
        mDocuments.push_back(std::move(document));
    return added;
}

void DocumentController::removeDocument(Document* document)
{
    const auto found = std::find_if(mDocuments.begin(), mDocuments.end(),
        [document](const auto& held) { return held.get() == document; });
    // Not an error: closeAllDocuments asks again for a document whose close has already removed
    // it.
    if (found == mDocuments.end())
        return;
    // The document may be on the call stack (its window's close event): delete it later.
    found->release()->deleteLater();
    mDocuments.erase(found);
}

void DocumentController::closeAllDocuments()
{
    while (!mDocuments.empty()) {
        Document* last = mDocuments.back().get();
        last->close();
        // Repeats what close normally did, so the loop also ends for a document already closing or
        // an override that stays in the list. The pointer is still good, as deletion waits for the
        // event loop.
        removeDocument(last);
    }
}

Document* DocumentController::currentDocument() const
{
    return documentForWindow(QApplication::activeWindow());
}

Document* DocumentController::documentForWindow(const QWidget* window) const
{
    if (!window)
        return nullptr;
    // Any widget inside a document's window finds it, as the comparison is by top-level window.
    // Documents without a window are passed over.
    const QWidget* topLevel = window->window();
    for (const auto& document : mDocuments) {
        if (document->window() && document->window() == topLevel)
            return document.get();
    }
    return nullptr;
}

std::unique_ptr<Document> DocumentController::makeUntitledDocumentOfType(const QString& type) const
{
    const auto factory = mFactories.constFind(type);
    if (factory == mFactories.cend()) {
        qCWarning(lcDocuments) << "no document class for the type" << type;
        return nullptr;
    }
    std::unique_ptr<Document> made = (*factory)();
    // The views of its window talk to this controller's main window.
    if (made)
        made->setMainWindowSource([this] { return yomira(); });
    return made;
}

std::unique_ptr<Document> DocumentController::makeDocumentWithContentsOfFile(
    const QString& path, const QString& type, QString* error) const
{
    std::unique_ptr<Document> document = makeUntitledDocumentOfType(type);
    // An unknown type leaves error as it was; only a failed read fills it.
    if (!document)
        return nullptr;
    document->setFilePath(path);
    QString reason;
    if (!document->readFromFile(path, type, &reason)) {
        qCWarning(lcDocuments) << "could not read" << path << "as" << type << ":" << reason;
        if (error)
            *error = reason;
        return nullptr;
    }
    return document;
}

Document* DocumentController::openUntitledDocumentOfTypeAndDisplay(
    const QString& type, bool display)
{
    std::unique_ptr<Document> made = makeUntitledDocumentOfType(type);
    if (!made)
        return nullptr;
    return addUntitledDocument(std::move(made), display);
}

Document* DocumentController::addUntitledDocument(std::unique_ptr<Document> made, bool display)
{
    // made must not be null. A type without a default name, such as kPrefWindow, keeps the one it
    // has.
    if (const std::optional<QString> name = makeNewDocumentName(made->typeName()))
        made->setDisplayName(*name);
    Document* document = addDocument(std::move(made));
    if (display) {
        document->makeWindowControllers();
        document->showWindows();
    }
    return document;
}

std::optional<QString> DocumentController::makeNewDocumentName(const QString& type) const
{
    if (type == kPrefWindow)
        return std::nullopt;
    if (type == kTutor)
        return QStringLiteral("Tutor");
    const bool mainWindow = type == kYomira;
    const QString base = mainWindow ? QStringLiteral("Yomira") : tr("Untitled");
    // Counts on from the highest number in use and fills no gaps: with no such title the name is
    // "Untitled", with "Untitled" open it is "Untitled 2", and with "Untitled 5" alone it is
    // "Untitled 6".
    const int count = titleCount(mainWindow ? QStringLiteral("yomira") : base);
    if (count == 0)
        return base;
    return QStringLiteral("%1 %2").arg(base).arg(count + 1);
}

int DocumentController::titleCount(const QString& prefix) const
{
    int count = 0;
    for (const auto& document : mDocuments) {
        if (!document->window())
            continue;
        const QString title = document->window()->title();
        if (!Utils::startWithL(title, prefix))
            continue;
        // The number behind the prefix, leading blanks skipped, as "%d" reads it.
        const QString rest = title.mid(prefix.size()).trimmed();
        qsizetype digits = 0;
        while (digits < rest.size() && rest.at(digits).isDigit())
            ++digits;
        // "Untitled 3 draft" gives 3. A title with no digits there, or with a number too large for
        // int, counts as 1.
        bool isNumber = false;
        const int number = rest.left(digits).toInt(&isNumber);
        count = std::max(count, isNumber ? number : 1);
    }
    return count;
}

MainWindowDocument* DocumentController::yomira() const
{
    for (const auto& document : mDocuments) {
        if (auto* mainWindow = dynamic_cast<MainWindowDocument*>(document.get()))
            return mainWindow;
    }
    return nullptr;
}

void DocumentController::forEachYomira(const std::function<void(MainWindowDocument&)>& call) const
{
    // Counted afresh on every step: a call may open or close windows.
    for (size_t i = 0; i < mDocuments.size(); ++i) {
        // A call may close its own document: removeDocument defers the deletion, so the reference
        // lasts until control returns to the event loop.
        if (auto* mainWindow = dynamic_cast<MainWindowDocument*>(mDocuments[i].get()))
            call(*mainWindow);
    }
}

CProgressT* DocumentController::progressBar() const
{
    MainWindowDocument* mainWindow = yomira();
    return mainWindow ? mainWindow->progressBar() : nullptr;
}

QWidget* DocumentController::topWebView() const
{
    auto* browser = documentAs<BrowserDocument>(currentDocument());
    return browser ? browser->webView() : nullptr;
}

Translator* DocumentController::sharedTranslator()
{
    for (const auto& document : mDocuments) {
        if (auto* translator = dynamic_cast<Translator*>(document.get()))
            return translator;
    }
    std::unique_ptr<Document> made = makeUntitledDocumentOfType(kTranslator);
    auto* translator = dynamic_cast<Translator*>(made.get());
    if (!translator)
        return nullptr;
    // Named here rather than by addUntitledDocument, so it gets a fixed name without a number.
    translator->setDisplayName(QStringLiteral("Yomira Translator"));
    addDocument(std::move(made));
    translator->makeWindowControllers();
    translator->showWindows();
    return translator;
}

Document* DocumentController::openNewYomira()
{
    return openUntitledDocumentOfTypeAndDisplay(kYomira, true);
}

BrowserDocument* DocumentController::openNewBrowser()
{
    return documentAs<BrowserDocument>(openUntitledDocumentOfTypeAndDisplay(kHtml, true));
}

void DocumentController::newDocument()
{
    // The first new document is the main window; while one is open, each further one is an HTML
    // document.
    openUntitledDocumentOfTypeAndDisplay(yomira() ? kHtml : kYomira, true);
}

void DocumentController::newDocumentOfType(int tag)
{
    const QString type = tag == 1 ? kYomira : tag == 2 ? kHtml : kUtf8;
    openUntitledDocumentOfTypeAndDisplay(type, true);
}

void DocumentController::openDocument()
{
    const std::optional<OpenChoice> choice = runOpenPanel(QApplication::activeWindow());
    if (!choice)
        return;
    for (const QString& path : choice->paths)
        openFile(path, choice->encoding);
}

DslConversion* DocumentController::convertDSL(const QString& path)
{
    return DslConversion::start(path);
}

void DocumentController::openFile(const QString& path, CFStringEncoding encoding)
{
    const QString extension = Utils::pathExtension(path);
    const QString name = Utils::lastPathComponent(path);
    const QString folder = QFileInfo(path).path();
    const int64_t size = QFileInfo(path).size();

    // Each branch below either deals with the file and returns, or leaves a type for the document
    // made at the end. Still empty, it goes to standardTypeOfFile.
    std::optional<QString> type;
    // Before the "dz" test further down: for "x.dsl.dz" the extension is just "dz", which would
    // send it to the MIME look-up.
    if (isOneOf(extension, { "dsl" }) || Utils::strstrl(name, QStringLiteral("dsl.dz"))) {
        DslConversionStarter::current()->start(path);
        return;
    }
    if (isOneOf(extension, { "webloc", "html", "htm", "php" }))
        type = kHtml;
    else if (isOneOf(extension, { "rtf", "rtfd" }))
        type = kRtf;
    else if (isOneOf(extension, { "webarchive", "mhtml", "mht" }))
        type = kWebArchive;
    else if (isOneOf(extension, { "zip" })) {
        // Into a new folder of its own: never over the files beside the archive.
        if (const std::optional<QString> own = FileManagerAdditions::makeUniqueFilePath(
                QDir(folder).filePath(QFileInfo(path).completeBaseName())))
            ZipExtractor::current()->runUnzipThread(path, *own);
        return;
    } else if (!isOneOf(extension, { "dz" })) {
        if (isOneOf(extension, { "pdf" })) {
            Document* document = openUntitledDocumentOfTypeAndDisplay(kPdf, true);
            auto* viewer = dynamic_cast<PdfViewerDocument*>(document);
            if (viewer && !viewer->loadUrl(QUrl::fromLocalFile(path))) {
                // An empty window would look like an empty document.
                document->close();
                runAlert({ AlertStyle::Warning,
                    tr("The document \"%1\" could not be opened. It is not a readable PDF file.")
                        .arg(name),
                    { tr("OK") } });
            }
            return;
        }
        // A .plist skips the dictionary and word-list tests, so "wordlist.plist" goes to the MIME
        // look-up.
        if (!isOneOf(extension, { "plist" })) {
            if (extension == QLatin1String("dict")) {
                openDictFile(path);
                return;
            }
            // The size is tested before loading, so a large file is not read as a list. A file
            // that loadWordListFile refuses goes on to open as an ordinary file.
            if (isWordListFile(name, extension) && size < kWordListLimit
                && loadWordListFile(path, encoding))
                return;
        }
    }

    if (!type) {
        type = standardTypeOfFile(path);
        if (!type)
            return;
    }
    // Only plain text is diverted: HTML or RTF of the same size still becomes a document, and so
    // does text of exactly the limit.
    if (*type == kUtf8 && size > kLargestTextDocument) {
        Document* document = openUntitledDocumentOfTypeAndDisplay(kTextViewer, true);
        if (auto* viewer = dynamic_cast<FileViewerDocument*>(document))
            viewer->loadFile(path, encoding);
        return;
    }
    // Must come before the read: the reading calls take no encoding, so the user's choice travels
    // in this global.
    gDocumentEncoding = encoding;
    QString error;
    std::unique_ptr<Document> made = makeDocumentWithContentsOfFile(path, *type, &error);
    if (!made) {
        reportUnreadableFile(path, error);
        return;
    }
    // Added only once the read has succeeded, so a failed file leaves no document and no window.
    Document* document = addDocument(std::move(made));
    document->makeWindowControllers();
    document->showWindows();
}

void DocumentController::openDictFile(const QString& path)
{
    std::unique_ptr<Document> made = makeUntitledDocumentOfType(kUtf8);
    if (!made)
        return;
    // Read before the window is made: a file that cannot be read opens no empty window.
    QString error;
    // The document is made as kUtf8 but its content is read as HTML source. There is no
    // setFilePath here, unlike makeDocumentWithContentsOfFile, and addUntitledDocument names it
    // like a new text.
    if (!made->readFromFile(path, kHtmlSource, &error)) {
        qCWarning(lcDocuments) << "could not read" << path << "as HTML:" << error;
        reportUnreadableFile(path, error);
        return;
    }
    addUntitledDocument(std::move(made), true);
}

void DocumentController::reportUnreadableFile(const QString& path, const QString& error)
{
    runAlert({ AlertStyle::Warning,
        tr("The document \"%1\" could not be opened. %2")
            .arg(Utils::lastPathComponent(path), error),
        { tr("OK") } });
}

std::optional<QString> DocumentController::standardTypeOfFile(const QString& path) const
{
    const QMimeType mimeType = QMimeDatabase().mimeTypeForFile(path);
    // inherits follows the MIME parents, so source code and other text formats count as plain text
    // too.
    if (mimeType.inherits(QStringLiteral("text/plain")))
        return kUtf8;
    // Everything else goes to the system; the empty answer tells openFile there is nothing left to
    // open.
    SystemOpener::current()->openUrl(QUrl::fromLocalFile(path));
    return std::nullopt;
}

ExtTextView* mainWordTextView()
{
    MainWindowDocument* mainWindow = DocumentController::shared().yomira();
    return mainWindow ? mainWindow->wordTextView() : nullptr;
}

BrowserDocument* browserForWindow(const QWidget* window)
{
    // window may be null or any widget inside the window; the browser found may be a part of the
    // document.
    return documentAs<BrowserDocument>(DocumentController::shared().documentForWindow(window));
}
