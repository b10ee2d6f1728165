/*
 * Connects a document's window and file operations to its text pane, which does the actual
 * decoding, encoding and printing. Reading may come before or after the window is made: text read
 * early waits in the pane until windowDidLoad places it in the view that createWindow supplied.
 * RTF packages are folders, so they go straight to the pane, while other reads and writes take the
 * base class's route.
 */
#include "documents/TextDocument.h"

#include <QLoggingCategory>
#include <QScopedValueRollback>

#include "documents/DocumentController.h"
#include "documents/DocumentInterfaces.h"
#include "documents/DocumentWindow.h"
#include "documents/MyTextView.h"
#include "util/process/Defaults.h"

Q_LOGGING_CATEGORY(lcTextDocument, "yomira.documents.text")

TextDocument::TextDocument(QString typeName)
    : Document(std::move(typeName))
    , mText(*this)
{
}

TextDocument::~TextDocument() = default;

void TextDocument::setTitle(const QString& title)
{
    if (window())
        window()->setTitle(title);
}

std::unique_ptr<DocumentWindow> TextDocument::createWindow()
{
    auto window = std::make_unique<DocumentWindow>();
    auto* view = new MyTextView(window.get());
    window->setCentralWidget(view);
    // The window owns the view; the pane holds only a guarded pointer, which turns null when the
    // view is destroyed.
    mText.setTextView(view);
    return window;
}

void TextDocument::windowDidLoad()
{
    window()->addFileMenu();
    // Needs the view from createWindow; does nothing when no read text is waiting.
    mText.loadFileContents();
    if (!dynamic_cast<BrowserDocument*>(this))
        window()->setFrameAutosaveName(kWindowAutosaveName);
    mTextFormat = static_cast<int>(defaultsIntegerForKey(QStringLiteral("saveTextFormat")));
}

// --- Reading ---

bool TextDocument::readFromFile(const QString& path, const QString& type, QString* error)
{
    if (TextPane::isRtfPackage(path, type))
        return mText.readRtfPackage(path, error);
    return Document::readFromFile(path, type, error);
}

bool TextDocument::readFromData(const QByteArray& data, const QString& type, QString* error)
{
    return mText.readFromData(data, type, error);
}

// --- Writing ---

std::optional<QByteArray> TextDocument::dataOfType(const QString& type) const
{
    return mText.dataOfType(type);
}

bool TextDocument::writeToFile(const QString& path, const QString& type, QString* error) const
{
    // A new path "a.rtfd" becomes a folder, but an existing plain file of that name is written as
    // flat RTF.
    if (TextPane::isRtfPackage(path, type))
        return mText.writeRtfPackage(path, error);
    return Document::writeToFile(path, type, error);
}

QStringList TextDocument::writableTypes() const
{
    return TextPane::writableTypes();
}

void TextDocument::saveToFile(const QString& path, const QString& type, SaveOperation operation,
    const SaveCompletion& completion)
{
    // Must run before the base class saves: agreeing switches the write encoding to UTF-8, which
    // dataOfType then uses.
    if (!mText.agreeOnEncodingToWrite(type)) {
        if (completion)
            completion(*this, false);
        return;
    }
    Document::saveToFile(path, type, operation, completion);
}

bool TextDocument::revert()
{
    // Plain text is read again in the encoding it was read in or last saved in: the one of the
    // file opened last would show a text read right at first as another encoding's characters.
    const QScopedValueRollback encoding(gDocumentEncoding, writeEncoding());
    // The borrowed encoding is only the first one tried: self-evident Unicode and word list file
    // names still override it.
    const bool reverted = Document::revert();
    qCInfo(lcTextDocument) << "revertDocumentToSaved";
    return reverted;
}

// --- Printing ---

bool TextDocument::print(bool modal)
{
    return mText.print(modal);
}
