#pragma once

// The document of plain and styled text windows: one window holding one MyTextView. It reads
// plain text in many encodings (the first of a list that decodes the bytes, starting from
// gDocumentEncoding or the encoding the file name implies), RTF (also an .rtfd package's text)
// and HTML, and writes the view's text as plain text in a chosen encoding, UTF-16, RTF or HTML; it
// prints with fixed margins, laid out to the width of the page. Read text waits in fileContents
// until the view exists. The base of the browser and the main window, which reuse its window
// handling, printing and conversion of a text view into file data. Main thread only.
//
//   auto document = std::make_unique<TextDocument>(DocumentTypes::kUtf8);
//   document->setFilePath(path);
//   document->readFromFile(path, DocumentTypes::kUtf8, &error);   // gDocumentEncoding first

#include <memory>
#include <optional>

#include <QPointer>

#include "documents/Document.h"
#include "util/text/TextRange.h"

class MyTextView;
class QPrinter;
class QTextDocument;
class QTextEdit;

class TextDocument : public Document {
    Q_OBJECT

public:
    // The frame autosave name of text windows.
    static inline const QString kWindowAutosaveName = QStringLiteral("TextWindow");

    explicit TextDocument(QString typeName);
    ~TextDocument() override;

    MyTextView* textView() const;
    void setTitle(const QString& title);
    // Replaces the whole text with the string; a null string is ignored.
    void loadString(const QString& string);
    // From 0 over the view's text; (0, 0) without a view.
    TextRange rangeOfEntireDocument() const;
    // The user default "saveTextFormat" read when the window was made; nothing acts on it.
    int textFormat() const { return mTextFormat; }

    // --- Reading ---
    // RTF files and .rtfd packages (through their TXT.rtf) for "RTF document"; the other
    // types through readFromData.
    bool readFromFile(const QString& path, const QString& type, QString* error) override;
    bool readFromData(const QByteArray& data, const QString& type, QString* error) override;
    // Text read and not yet shown, or null.
    const QTextDocument* fileContents() const { return mFileContents.get(); }
    // Moves the text read into the view (and switches undo on there).
    void loadFileContents();
    void loadFileContentsToTextView(QTextEdit& view);

    // --- Writing ---
    // The whole text of the view as data of the type; nothing for types that cannot be
    // written. Subclasses pass the other views of their windows.
    std::optional<QByteArray> dataOfTypeForTextView(
        const QString& type, const QTextEdit& view) const;
    std::optional<QByteArray> dataOfType(const QString& type) const override;
    QStringList writableTypes() const override;
    // The file read again, logged as "revertDocumentToSaved".
    bool revert() override;

    // --- Printing ---
    // Asks for a printer and prints the view's text: modally (the result is whether it was
    // printed), or beside the window (true).
    bool printView(QTextEdit& view, bool modal);
    bool print(bool modal) override;
    // Fixed margins (36 points left, 72 right, 72 top, 24 bottom), whatever the printer had.
    static void applyPrintLayout(QPrinter& printer);
    // The text laid out to the printable width of the printer's page, ready to print.
    static std::unique_ptr<QTextDocument> layoutForPrinting(
        const QTextDocument& text, QPrinter& printer);
    // Prints the text to the printer with the layout above.
    static void printText(const QTextDocument& text, QPrinter& printer);

protected:
    std::unique_ptr<DocumentWindow> createWindow() override;
    void windowDidLoad() override;
    // For windows that place the text view themselves.
    void setTextView(MyTextView* view);

private:
    bool readPlainText(const QByteArray& data, QString* error);
    bool readHtml(const QByteArray& data, QString* error);
    bool readRichText(const QByteArray& data, QString* error);

    QPointer<MyTextView> mTextView;
    std::unique_ptr<QTextDocument> mFileContents;
    int mTextFormat = 0;
};
