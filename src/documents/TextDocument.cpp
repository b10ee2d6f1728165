#include "documents/TextDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringEncoder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "documents/DocumentController.h"
#include "documents/DocumentInterfaces.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "documents/MyTextView.h"
#include "documents/RtfReader.h"
#include "documents/RtfWriter.h"
#include "documents/TextWebPreferences.h"
#include "japanese/EncodingDetection.h"
#include "japanese/TextConverter.h"
#include "japanese/gui/EncodingMenus.h"
#include "gui/core/TextFonts.h"
#include "util/process/Defaults.h"
#include "util/text/StringUtils.h"

Q_LOGGING_CATEGORY(lcTextDocument, "yomira.documents.text")

using namespace DocumentTypes;

namespace {

void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

// The encoding a plain text file is decoded in first.
CFStringEncoding firstEncodingForFile(const QString& path)
{
    CFStringEncoding encoding = gDocumentEncoding;
    const QByteArray utf8Path = path.toUtf8();
    if (encoding == Encoding::Undetermined)
        encoding = encodingFromDictFileName(utf8Path.constData());
    // Word lists and user dictionaries are written in UTF-8 by this program.
    if (Utils::strstrl(path, QStringLiteral("wordList.txt"))
        || Utils::strstrl(path, QStringLiteral("userdict")))
        encoding = Encoding::UTF8;
    return encoding;
}

// The text in the chosen encoding when it holds every character, else in UTF-8, which holds
// any text (so the longer list of fallbacks that follows it could never apply).
QByteArray encodePlainText(const QString& text, CFStringEncoding chosen)
{
    if (chosen != Encoding::DetectAutomatically) {
        if (std::optional<QByteArray> bytes = encodeCompletely(text, chosen))
            return *bytes;
        qCInfo(lcTextDocument) << "the text does not fit" << ianaNameOfEncoding(chosen)
                               << "and is written as UTF-8";
    }
    return text.toUtf8();
}

} // namespace

TextDocument::TextDocument(QString typeName)
    : Document(std::move(typeName))
{
}

TextDocument::~TextDocument() = default;

MyTextView* TextDocument::textView() const
{
    return mTextView;
}

void TextDocument::setTextView(MyTextView* view)
{
    mTextView = view;
}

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
    mTextView = view;
    return window;
}

void TextDocument::windowDidLoad()
{
    window()->addFileMenu();
    if (mFileContents)
        loadFileContents();
    if (!dynamic_cast<BrowserDocument*>(this))
        window()->setFrameAutosaveName(kWindowAutosaveName);
    mTextFormat = static_cast<int>(defaultsIntegerForKey(QStringLiteral("saveTextFormat")));
}

void TextDocument::loadString(const QString& string)
{
    if (string.isNull() || !mTextView)
        return;
    QTextCursor cursor(mTextView->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(string);
    setDocumentEdited(!mTextView->isReadOnly());
}

TextRange TextDocument::rangeOfEntireDocument() const
{
    if (!mTextView)
        return { 0, 0 };
    return { 0, mTextView->toPlainText().size() };
}

// --- Reading ---

bool TextDocument::readFromFile(const QString& path, const QString& type, QString* error)
{
    if (type != kRtf)
        return Document::readFromFile(path, type, error);
    // An .rtfd package is read through its text; its attachments are left out.
    const QFileInfo file(path);
    const QString rtfPath = file.isDir() ? QDir(path).filePath(QStringLiteral("TXT.rtf")) : path;
    return Document::readFromFile(rtfPath, type, error);
}

bool TextDocument::readFromData(const QByteArray& data, const QString& type, QString* error)
{
    mFileContents.reset();
    bool read = false;
    if (type == kUtf8)
        read = readPlainText(data, error);
    else if (type == kHtml || type == kHtmlSource)
        read = readHtml(data, error);
    else if (type == kRtf)
        read = readRichText(data, error);
    else if (type == kRtfd)
        setError(error, tr("Flat RTFD data cannot be read; open the .rtfd package instead."));
    else
        setError(error, tr("Documents of type %1 cannot be read.").arg(type));
    if (read && mTextView)
        loadFileContentsToTextView(*mTextView);
    return read;
}

bool TextDocument::readPlainText(const QByteArray& data, QString* error)
{
    const QString path = filePath();
    if (path.isEmpty()) {
        setError(error, tr("A text document is read from a file."));
        return false;
    }
    const std::optional<QString> text
        = stringFromDataTryingEncodings(data, firstEncodingForFile(path));
    if (!text) {
        setError(error, tr("The text is in none of the encodings tried."));
        return false;
    }
    mFileContents = std::make_unique<QTextDocument>();
    mFileContents->setPlainText(*text);
    return true;
}

bool TextDocument::readHtml(const QByteArray& data, QString* error)
{
    std::unique_ptr<QTextDocument> document
        = readHtmlWithOptions(data, TextWebPreferences::webOption());
    if (document->isEmpty()) {
        setError(error, tr("The file holds no HTML text that can be shown."));
        return false;
    }
    mFileContents = std::move(document);
    return true;
}

bool TextDocument::readRichText(const QByteArray& data, QString* error)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(textFont());
    if (!readRtf(data, *document, error))
        return false;
    mFileContents = std::move(document);
    return true;
}

void TextDocument::loadFileContents()
{
    if (mTextView)
        loadFileContentsToTextView(*mTextView);
}

void TextDocument::loadFileContentsToTextView(QTextEdit& view)
{
    if (!mFileContents)
        return;
    // Placing the file's text is no edit, and not undoable.
    view.document()->setUndoRedoEnabled(false);
    QTextCursor cursor(view.document());
    cursor.select(QTextCursor::Document);
    cursor.insertFragment(QTextDocumentFragment(mFileContents.get()));
    view.moveCursor(QTextCursor::Start);
    view.document()->setUndoRedoEnabled(true);
    mFileContents.reset();
    setDocumentEdited(false);
}

// --- Writing ---

std::optional<QByteArray> TextDocument::dataOfTypeForTextView(
    const QString& type, const QTextEdit& view) const
{
    const QTextDocument& text = *view.document();
    if (type == kHtml || type == kHtmlSource)
        return text.toHtml().toUtf8();
    if (type == kUnicode) {
        QStringEncoder encoder(QStringConverter::Utf16, QStringConverter::Flag::WriteBom);
        return QByteArray(encoder.encode(text.toPlainText()));
    }
    if (type == kUtf8)
        return encodePlainText(text.toPlainText(), writeEncoding());
    if (type == kRtf)
        return writeRtf(text);
    if (type == kRtfd)
        return std::nullopt;
    return text.toPlainText().toUtf8();
}

std::optional<QByteArray> TextDocument::dataOfType(const QString& type) const
{
    if (!mTextView)
        return std::nullopt;
    return dataOfTypeForTextView(type, *mTextView);
}

QStringList TextDocument::writableTypes() const
{
    return { kUtf8, kRtf, kUnicode, kHtml };
}

bool TextDocument::revert()
{
    const bool reverted = Document::revert();
    qCInfo(lcTextDocument) << "revertDocumentToSaved";
    return reverted;
}

// --- Printing ---

void TextDocument::applyPrintLayout(QPrinter& printer)
{
    // QMarginsF runs left, top, right, bottom.
    printer.setPageMargins(QMarginsF(36, 72, 72, 24), QPageLayout::Point);
}

std::unique_ptr<QTextDocument> TextDocument::layoutForPrinting(
    const QTextDocument& text, QPrinter& printer)
{
    std::unique_ptr<QTextDocument> copy(text.clone());
    // Laid out on the printer to the printable width, whatever width the window gave it, in
    // pages as tall as the printable height: printing then adds no margins or scaling of its
    // own.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    copy->documentLayout()->setPaintDevice(&printer);
    copy->setPageSize(page.size());
    return copy;
}

void TextDocument::printText(const QTextDocument& text, QPrinter& printer)
{
    applyPrintLayout(printer);
    layoutForPrinting(text, printer)->print(&printer);
}

bool TextDocument::printView(QTextEdit& view, bool modal)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    applyPrintLayout(*printer);
    if (modal) {
        QPrintDialog dialog(printer.get(), window());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        printText(*view.document(), *printer);
        return true;
    }
    auto* dialog = new QPrintDialog(printer.get(), window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QTextEdit> target(&view);
    connect(dialog, &QDialog::accepted, this, [printer, target] {
        if (target)
            printText(*target->document(), *printer);
    });
    dialog->open();
    return true;
}

bool TextDocument::print(bool modal)
{
    return mTextView && printView(*mTextView, modal);
}
