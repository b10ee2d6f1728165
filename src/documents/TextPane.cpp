#include "documents/TextPane.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QSet>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "documents/Document.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "documents/MyTextView.h"
#include "documents/RtfReader.h"
#include "documents/RtfWriter.h"
#include "documents/TextAttachments.h"
#include "documents/TextWebPreferences.h"
#include "documents/UnicodeTextDecoding.h"
#include "gui/core/TextFonts.h"
#include "japanese/EncodingDetection.h"
#include "japanese/UserTextEncoding.h"
#include "japanese/gui/EncodingMenus.h"
#include "util/files/ReplacementFile.h"
#include "util/process/Defaults.h"
#include "util/process/UiBridge.h"
#include "util/text/PlainText.h"
#include "util/text/StringUtils.h"

Q_LOGGING_CATEGORY(lcTextPane, "yomira.documents.text")

using namespace DocumentTypes;

namespace {

void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

// The messages keep the translations they had in the text document.
QString textDocumentText(const char* text)
{
    return QCoreApplication::translate("TextDocument", text);
}

// The text of an .rtfd package; its other files are the pictures and attachments it names.
const QString kPackageText = QStringLiteral("TXT.rtf");
// Larger attachments are left out rather than read into memory whole.
constexpr qint64 kLargestAttachment = 256 * 1024 * 1024;

// The files of the package by the names its text gives: only plain files directly in it.
RtfAttachmentSource packageFiles(const QString& folder)
{
    return [package = QDir(folder)](const QString& name) -> std::optional<QByteArray> {
        if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..")
            return std::nullopt;
        const QFileInfo info(package.filePath(name));
        if (info.isSymLink() || !info.isFile() || info.size() > kLargestAttachment)
            return std::nullopt;
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    };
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

// The byte-order mark of the encoding as the file had it; for a new text, UTF-16's: without one,
// the reading here tells Japanese text in it from a byte encoding only by chance.
QByteArray byteOrderMark(CFStringEncoding encoding, std::optional<bool> kept)
{
    switch (encoding) {
    case Encoding::UTF8:
        return kept.value_or(false) ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArray();
    case Encoding::Unicode:
    case Encoding::UTF16LE:
        return kept.value_or(true) ? QByteArrayLiteral("\xFF\xFE") : QByteArray();
    case Encoding::UTF16BE:
        return kept.value_or(true) ? QByteArrayLiteral("\xFE\xFF") : QByteArray();
    default:
        return {};
    }
}

// The text in the chosen encoding when it holds every character, else in UTF-8, which holds
// any text (so the longer list of fallbacks that follows it could never apply).
QByteArray encodePlainText(
    const MarkedText& text, CFStringEncoding chosen, std::optional<bool> byteOrderMarkKept)
{
    if (chosen != Encoding::DetectAutomatically) {
        if (std::optional<QByteArray> bytes = encodeUserText(text, chosen))
            return byteOrderMark(chosen, byteOrderMarkKept) + *bytes;
        qCInfo(lcTextPane) << "the text does not fit" << ianaNameOfEncoding(chosen)
                           << "and is written as UTF-8";
    }
    return byteOrderMark(Encoding::UTF8, byteOrderMarkKept) + text.text.toUtf8();
}

// A byte of the file that read as no character, on the format of its U+FFFD: a Save in the
// encoding read writes the byte back. The mark keeps it while the text around it is edited,
// takes it along when it is deleted, and brings it back on Undo.
constexpr int kUndecodedByteProperty = QTextFormat::UserProperty + 0x122;

// The read text as a document, each mark of an undecoded byte carrying its byte.
void setMarkedText(QTextDocument& document, const MarkedText& read)
{
    if (read.undecoded.isEmpty()) {
        document.setPlainText(read.text);
        return;
    }
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    qsizetype from = 0;
    for (const UndecodedByte& kept : read.undecoded) {
        cursor.insertText(read.text.sliced(from, kept.at - from), QTextCharFormat());
        QTextCharFormat mark;
        mark.setProperty(kUndecodedByteProperty, static_cast<int>(static_cast<uchar>(kept.byte)));
        cursor.insertText(QString(QChar::ReplacementCharacter), mark);
        from = kept.at + 1;
    }
    cursor.insertText(read.text.sliced(from), QTextCharFormat());
}

// The undecoded bytes still in the document by the positions of their marks. Text typed just
// after a mark takes its format, so only a U+FFFD stands for the byte.
QHash<int, char> keptBytes(const QTextDocument& document)
{
    QHash<int, char> kept;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QVariant byte = fragment.charFormat().property(kUndecodedByteProperty);
            if (!byte.isValid())
                continue;
            const QString text = fragment.text();
            for (int i = 0; i < text.size(); ++i) {
                if (text[i] == QChar::ReplacementCharacter)
                    kept.insert(fragment.position() + i, static_cast<char>(byte.toInt()));
            }
        }
    }
    return kept;
}

// The line end a Save writes: the one the text's lines end in, or the most common one when
// they differ (one kind is written); LF for a text of one line, and on a tie.
QString lineEndOf(QStringView text)
{
    qsizetype crlf = 0;
    qsizetype cr = 0;
    qsizetype lf = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            ++lf;
        } else if (text[i] == u'\r') {
            const bool pair = i + 1 < text.size() && text[i + 1] == u'\n';
            ++(pair ? crlf : cr);
            i += pair ? 1 : 0;
        }
    }
    if (crlf > lf && crlf > cr)
        return QStringLiteral("\r\n");
    if (cr > lf && cr > crlf)
        return QStringLiteral("\r");
    return QStringLiteral("\n");
}

// The first few characters of the text, each once, that the encoding cannot hold.
QStringList charactersOutside(const QString& text, CFStringEncoding encoding)
{
    constexpr qsizetype kMostNamed = 5;
    QStringList outside;
    QSet<char32_t> tried;
    for (const char32_t character : QStringView(text).toUcs4()) {
        if (tried.contains(character))
            continue;
        tried.insert(character);
        const QString alone = QString::fromUcs4(&character, 1);
        if (encodeUserText(alone, encoding))
            continue;
        outside.append(alone);
        if (outside.size() == kMostNamed)
            break;
    }
    return outside;
}

// The text as toPlainText gives it, lines ending in LF, but with its no-break spaces, which
// toPlainText makes plain spaces.
QString textAsWritten(const QTextDocument& document)
{
    QString text = document.toRawText();
    for (QChar& character : text) {
        switch (character.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xFDD0: // the beginning and end of a frame
        case 0xFDD1:
            character = u'\n';
            break;
        default:
            break;
        }
    }
    return text;
}

} // namespace

TextPane::TextPane(Document& document)
    : mDocument(document)
{
}

TextPane::~TextPane() = default;

MyTextView* TextPane::textView() const
{
    return mTextView;
}

void TextPane::setTextView(MyTextView* view)
{
    mTextView = view;
}

void TextPane::loadString(const QString& string)
{
    if (string.isNull() || !mTextView)
        return;
    QTextCursor cursor(mTextView->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(string);
    mDocument.setDocumentEdited(!mTextView->isReadOnly());
}

TextRange TextPane::rangeOfEntireDocument() const
{
    if (!mTextView)
        return { 0, 0 };
    return { 0, mTextView->toPlainText().size() };
}

// --- Reading ---

bool TextPane::isRtfPackage(const QString& path, const QString& type)
{
    // What is there decides; a new file is a package by its extension.
    const QFileInfo info(path);
    return type == kRtf
        && (info.isDir() || (!info.exists() && path.endsWith(u".rtfd", Qt::CaseInsensitive)));
}

bool TextPane::readFromData(const QByteArray& data, const QString& type, QString* error)
{
    // A read that fails leaves the text and its form as they were: a later Save of the text
    // kept writes the line ends, mark and bytes its file had.
    PlainTextForm form;
    std::unique_ptr<QTextDocument> read;
    if (type == kUtf8)
        read = readPlainText(data, error, form);
    else if (type == kHtml || type == kHtmlSource)
        read = readHtml(data, error);
    else if (type == kRtf)
        read = readRichText(data, error);
    else if (type == kRtfd)
        setError(error,
            textDocumentText(QT_TRANSLATE_NOOP(
                "TextDocument", "Flat RTFD data cannot be read; open the .rtfd package instead.")));
    else
        setError(error,
            textDocumentText(
                QT_TRANSLATE_NOOP("TextDocument", "Documents of type %1 cannot be read."))
                .arg(type));
    if (!read)
        return false;
    if (type == kUtf8) {
        // Saved back as it came, until the user chooses another encoding.
        mDocument.setWriteEncoding(form.readEncoding);
    }
    showRead(std::move(read), std::move(form));
    return true;
}

std::unique_ptr<QTextDocument> TextPane::readPlainText(
    const QByteArray& data, QString* error, PlainTextForm& form) const
{
    const QString path = mDocument.filePath();
    if (path.isEmpty()) {
        setError(error,
            textDocumentText(
                QT_TRANSLATE_NOOP("TextDocument", "A text document is read from a file.")));
        return nullptr;
    }
    CFStringEncoding readIn = Encoding::DetectAutomatically;
    std::optional<MarkedText> text;
    std::optional<bool> marked;
    if (std::optional<SelfEvidentUnicode> unicode = decodeSelfEvidentUnicode(data)) {
        text = MarkedText { std::move(unicode->text), {} };
        readIn = unicode->encoding;
        marked = unicode->marked;
    } else {
        text = stringFromDataTryingEncodings(data, firstEncodingForFile(path), &readIn);
        if (readIn == Encoding::UTF8)
            marked = false;
    }
    if (!text) {
        setError(error,
            textDocumentText(
                QT_TRANSLATE_NOOP("TextDocument", "The text is in none of the encodings tried.")));
        return nullptr;
    }
    if (!text->undecoded.isEmpty())
        qCInfo(lcTextPane) << path << "bytes that read in no way, kept as they are:"
                           << text->undecoded.size();
    auto document = std::make_unique<QTextDocument>();
    setMarkedText(*document, *text);
    form = { lineEndOf(text->text), marked, readIn };
    return document;
}

std::unique_ptr<QTextDocument> TextPane::readHtml(const QByteArray& data, QString* error)
{
    std::unique_ptr<QTextDocument> document
        = readHtmlWithOptions(data, TextWebPreferences::webOption());
    if (document->isEmpty()) {
        setError(error,
            textDocumentText(QT_TRANSLATE_NOOP(
                "TextDocument", "The file holds no HTML text that can be shown.")));
        return nullptr;
    }
    return document;
}

std::unique_ptr<QTextDocument> TextPane::readRichText(
    const QByteArray& data, QString* error, const RtfAttachmentSource& attachments)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(textFont());
    if (!readRtf(data, *document, error, attachments))
        return nullptr;
    return document;
}

bool TextPane::readRtfPackage(const QString& folder, QString* error)
{
    QFile text(QDir(folder).filePath(kPackageText));
    if (!text.open(QIODevice::ReadOnly)) {
        setError(error, text.errorString());
        return false;
    }
    std::unique_ptr<QTextDocument> read
        = readRichText(text.readAll(), error, packageFiles(folder));
    if (!read)
        return false;
    showRead(std::move(read), {});
    return true;
}

void TextPane::showRead(std::unique_ptr<QTextDocument> read, PlainTextForm form)
{
    mFileContents = std::move(read);
    mForm = std::move(form);
    loadFileContents();
}

void TextPane::loadFileContents()
{
    if (!mFileContents || !mTextView)
        return;
    QTextEdit& view = *mTextView;
    // Placing the file's text is no edit, and not undoable.
    view.document()->setUndoRedoEnabled(false);
    copyAttachments(*mFileContents, *view.document());
    QTextCursor cursor(view.document());
    cursor.select(QTextCursor::Document);
    cursor.insertFragment(QTextDocumentFragment(mFileContents.get()));
    view.moveCursor(QTextCursor::Start);
    view.document()->setUndoRedoEnabled(true);
    mFileContents.reset();
    mDocument.setDocumentEdited(false);
}

// --- Writing ---

std::optional<QByteArray> TextPane::dataOfType(const QString& type) const
{
    if (!mTextView)
        return std::nullopt;
    const QTextDocument& text = *mTextView->document();
    if (type == kHtml || type == kHtmlSource)
        return (mTextView->isReadOnly() ? plainText(text.toHtml()) : text.toHtml()).toUtf8();
    if (type == kUnicode) {
        QStringEncoder encoder(QStringConverter::Utf16, QStringConverter::Flag::WriteBom);
        return QByteArray(encoder.encode(plainTextToWrite().text));
    }
    if (type == kUtf8)
        return encodePlainText(
            plainTextToWrite(), mDocument.writeEncoding(), mForm.byteOrderMark);
    if (type == kRtf)
        return writeRtf(text);
    if (type == kRtfd)
        return std::nullopt;
    return plainTextToWrite().text.toUtf8();
}

MarkedText TextPane::plainTextToWrite() const
{
    // Text the program made (results) is saved without the engine's marks; the user's own text
    // as written.
    if (mTextView->isReadOnly())
        return { plainText(mTextView->toPlainText()).replace(u'\n', mForm.lineEnd), {} };
    const QTextDocument& document = *mTextView->document();
    // Undecoded bytes are of the encoding read: in any other the marks are text.
    const QHash<int, char> kept
        = mDocument.writeEncoding() == mForm.readEncoding ? keptBytes(document) : QHash<int, char>();
    QString raw = textAsWritten(document);
    if (kept.isEmpty())
        return { raw.replace(u'\n', mForm.lineEnd), {} };
    MarkedText text;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == u'\n') {
            text.text += mForm.lineEnd;
            continue;
        }
        if (const auto byte = kept.constFind(static_cast<int>(i)); byte != kept.constEnd())
            text.undecoded.append({ text.text.size(), *byte });
        text.text += raw[i];
    }
    return text;
}

bool TextPane::agreeOnEncodingToWrite(const QString& type)
{
    const CFStringEncoding encoding = mDocument.writeEncoding();
    if (type != kUtf8 || !mTextView || encoding == Encoding::DetectAutomatically)
        return true;
    const MarkedText text = plainTextToWrite();
    if (encodeUserText(text, encoding))
        return true;
    // Written in UTF-8 unasked, the file would read as garbage in the encoding the user keeps
    // for it.
    const int answer = runAlert({ AlertStyle::Warning,
        textDocumentText(QT_TRANSLATE_NOOP("TextDocument",
                             "\"%1\" holds characters that %2 cannot hold: %3\n"
                             "Do you want to save it in UTF-8?"))
            .arg(mDocument.displayName(), Encodings::titleOfEncoding(encoding),
                charactersOutside(text.text, encoding).join(u' ')),
        { textDocumentText(QT_TRANSLATE_NOOP("TextDocument", "Save in UTF-8")),
            textDocumentText(QT_TRANSLATE_NOOP("TextDocument", "Cancel")) },
        1 });
    if (answer != kAlertFirstButton)
        return false;
    mDocument.setWriteEncoding(Encoding::UTF8);
    return true;
}

QStringList TextPane::writableTypes()
{
    return { kUtf8, kRtf, kUnicode, kHtml };
}

bool TextPane::writeRtfPackage(const QString& folder, QString* error) const
{
    if (!mTextView) {
        setError(error,
            textDocumentText(QT_TRANSLATE_NOOP("TextDocument", "There is no text to save.")));
        return false;
    }
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir()) {
        setError(error,
            textDocumentText(
                QT_TRANSLATE_NOOP("TextDocument", "A file that is no package is in the way.")));
        return false;
    }
    const QDir package(folder);
    if (!QDir().mkpath(folder)) {
        setError(error,
            textDocumentText(
                QT_TRANSLATE_NOOP("TextDocument", "The package folder cannot be made.")));
        return false;
    }
    const RtfPackage written = ::writeRtfPackage(*mTextView->document());
    // The text last, so that it never names a file that is not there yet.
    std::vector<std::pair<QString, QByteArray>> files;
    for (const TextAttachment& attachment : written.attachments)
        files.emplace_back(attachment.name, attachment.data);
    files.emplace_back(kPackageText, written.text);
    for (const auto& [name, bytes] : files) {
        const QString path = package.filePath(name);
        // A link in the package is replaced by a file of its own; what it named stays as it is.
        if (QFileInfo(path).isSymLink() && !QFile::remove(path)) {
            setError(error,
                textDocumentText(QT_TRANSLATE_NOOP("TextDocument", "%1 cannot be replaced."))
                    .arg(name));
            return false;
        }
        std::string why;
        if (!replaceFileWith(path.toStdString(),
                std::string_view(bytes.constData(), size_t(bytes.size())), &why)) {
            setError(error, QStringLiteral("%1: %2").arg(name, QString::fromStdString(why)));
            return false;
        }
    }
    return true;
}

// --- Printing ---

void TextPane::applyPrintLayout(QPrinter& printer)
{
    // QMarginsF runs left, top, right, bottom.
    printer.setPageMargins(QMarginsF(36, 72, 72, 24), QPageLayout::Point);
}

std::unique_ptr<QTextDocument> TextPane::layoutForPrinting(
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

void TextPane::printText(const QTextDocument& text, QPrinter& printer)
{
    applyPrintLayout(printer);
    layoutForPrinting(text, printer)->print(&printer);
}

bool TextPane::print(bool modal)
{
    if (!mTextView)
        return false;
    QTextEdit& view = *mTextView;
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    applyPrintLayout(*printer);
    if (modal) {
        QPrintDialog dialog(printer.get(), mDocument.window());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        printText(*view.document(), *printer);
        return true;
    }
    auto* dialog = new QPrintDialog(printer.get(), mDocument.window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QTextEdit> target(&view);
    connect(dialog, &QDialog::accepted, this, [printer, target] {
        if (target)
            printText(*target->document(), *printer);
    });
    dialog->open();
    return true;
}
