#pragma once

// The text of a window, as a part the window's document holds: one MyTextView. It reads plain
// text in many encodings (Unicode that shows itself by a byte-order mark or UTF-16's zero
// bytes, else the first of a list that decodes the bytes, starting from gDocumentEncoding or
// the encoding the file name implies), RTF, .rtfd packages and HTML, and writes the view's
// text as plain text in the document's chosen encoding, UTF-16, RTF, an .rtfd package or
// HTML; plain text keeps the line ends and byte-order mark of the file it was read from, so
// that a Save changes no byte the user did not touch. It prints with fixed margins, laid out
// to the width of the page. Read text waits in fileContents until the
// view exists. The text window holds one, and so does the main window for its text page. Main
// thread only.
//
//   TextPane text(document);             // the document whose file and window it serves
//   text.setTextView(view);
//   text.readFromData(bytes, DocumentTypes::kUtf8, &error);

#include <memory>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QStringList>

#include "documents/RtfReader.h"
#include "japanese/UserTextEncoding.h"
#include "util/text/TextRange.h"

class Document;
class MyTextView;
class QPrinter;
class QTextDocument;
class QTextEdit;

class TextPane : public QObject {
    Q_OBJECT

public:
    // The document whose file, encoding, edited mark and window the text serves; it outlives
    // the pane.
    explicit TextPane(Document& document);
    ~TextPane() override;

    MyTextView* textView() const;
    void setTextView(MyTextView* view);
    // Replaces the whole text with the string; a null string is ignored.
    void loadString(const QString& string);
    // From 0 over the view's text; (0, 0) without a view.
    TextRange rangeOfEntireDocument() const;

    // --- Reading ---
    // Whether the path of a read or write of the type is an .rtfd package: "RTF document" and
    // a folder, or a new name ending in .rtfd.
    static bool isRtfPackage(const QString& path, const QString& type);
    bool readFromData(const QByteArray& data, const QString& type, QString* error);
    // The package's TXT.rtf with the pictures and attachments it names.
    bool readRtfPackage(const QString& folder, QString* error);
    // Text read and not yet shown, or null.
    const QTextDocument* fileContents() const { return mFileContents.get(); }
    // Moves the text read into the view (and switches undo on there).
    void loadFileContents();

    // --- Writing ---
    // The whole text of the view as data of the type; nothing for types that cannot be
    // written, or without a view.
    std::optional<QByteArray> dataOfType(const QString& type) const;
    // Before plain text is written in an encoding that cannot hold it: asks whether to write
    // it in UTF-8 instead, naming characters that do not fit; UTF-8 becomes the document's
    // encoding when the user agrees. False when the user would rather not write it; true at
    // once for other types and for text that fits.
    bool agreeOnEncodingToWrite(const QString& type);
    static QStringList writableTypes();
    // The view's text as an .rtfd package: each picture and attachment, then TXT.rtf, replaced
    // atomically one by one (the folder made when there is none). False with a message when a
    // file could not be written; the files written before it are complete.
    bool writeRtfPackage(const QString& folder, QString* error) const;

    // --- Printing ---
    // Asks for a printer and prints the view's text: modally (the result is whether it was
    // printed), or beside the window (true). False without a view.
    bool print(bool modal);
    // Fixed margins (36 points left, 72 right, 72 top, 24 bottom), whatever the printer had.
    static void applyPrintLayout(QPrinter& printer);
    // The text laid out to the printable width of the printer's page, ready to print.
    static std::unique_ptr<QTextDocument> layoutForPrinting(
        const QTextDocument& text, QPrinter& printer);
    // Prints the text to the printer with the layout above.
    static void printText(const QTextDocument& text, QPrinter& printer);

private:
    // The view's text as plain text writes it: results without the engine's marks, lines
    // ending as the file's did; written in the encoding the file was read in, the bytes that
    // read as no character stand again for their marks.
    MarkedText plainTextToWrite() const;

    // The form of the plain text file read, which a Save writes again; a new text's, or one read
    // from another type, is LF and the encoding's usual mark.
    struct PlainTextForm {
        QString lineEnd = QStringLiteral("\n");
        // Whether it began with a byte-order mark; nothing when it was not Unicode.
        std::optional<bool> byteOrderMark;
        // Its encoding, whose undecoded bytes the marks keep.
        CFStringEncoding readEncoding = Encoding::DetectAutomatically;
    };
    // The text of the data and its form; nothing, with the error, when it cannot be read.
    std::unique_ptr<QTextDocument> readPlainText(
        const QByteArray& data, QString* error, PlainTextForm& form) const;
    static std::unique_ptr<QTextDocument> readHtml(const QByteArray& data, QString* error);
    static std::unique_ptr<QTextDocument> readRichText(
        const QByteArray& data, QString* error, const RtfAttachmentSource& attachments = {});
    // Takes a text read in place of the one shown, with its form.
    void showRead(std::unique_ptr<QTextDocument> read, PlainTextForm form);

    Document& mDocument;
    QPointer<MyTextView> mTextView;
    std::unique_ptr<QTextDocument> mFileContents;
    PlainTextForm mForm;
};
