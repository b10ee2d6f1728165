#pragma once

// The document of plain and styled text windows: one window holding one MyTextView, whose text
// the document's text pane reads, writes and prints (plain text in many encodings, UTF-16, RTF,
// also .rtfd packages, and HTML). Read text waits in fileContents until the view
// exists. The base of the browser window's document, which reuses its window handling. Main
// thread only.
//
//   auto document = std::make_unique<TextDocument>(DocumentTypes::kUtf8);
//   document->setFilePath(path);
//   document->readFromFile(path, DocumentTypes::kUtf8, &error);   // gDocumentEncoding first

#include <memory>
#include <optional>

#include "documents/Document.h"
#include "documents/TextPane.h"
#include "util/text/TextRange.h"

class MyTextView;
class QTextDocument;

class TextDocument : public Document {
    Q_OBJECT

public:
    // The frame autosave name of text windows.
    static inline const QString kWindowAutosaveName = QStringLiteral("TextWindow");

    explicit TextDocument(QString typeName);
    ~TextDocument() override;

    MyTextView* textView() const { return mText.textView(); }
    void setTitle(const QString& title);
    // Replaces the whole text with the string; a null string is ignored.
    void loadString(const QString& string) { mText.loadString(string); }
    // From 0 over the view's text; (0, 0) without a view.
    TextRange rangeOfEntireDocument() const { return mText.rangeOfEntireDocument(); }
    // The user default "saveTextFormat" read when the window was made; nothing acts on it.
    int textFormat() const { return mTextFormat; }

    // --- Reading ---
    // RTF files and .rtfd packages (their TXT.rtf with its pictures and attachments) for "RTF
    // document"; the other types through readFromData.
    bool readFromFile(const QString& path, const QString& type, QString* error) override;
    bool readFromData(const QByteArray& data, const QString& type, QString* error) override;
    // Text read and not yet shown, or null.
    const QTextDocument* fileContents() const { return mText.fileContents(); }

    // --- Writing ---
    std::optional<QByteArray> dataOfType(const QString& type) const override;
    // "RTF document" into a folder, or to a new path ending in .rtfd, is written as a package.
    bool writeToFile(const QString& path, const QString& type, QString* error) const override;
    QStringList writableTypes() const override;
    // Plain text that the document's encoding cannot hold is written only when the user agrees
    // to UTF-8; otherwise nothing is written and the completion hears that it was not saved.
    void saveToFile(const QString& path, const QString& type, SaveOperation operation,
        const SaveCompletion& completion = {}) override;
    // The file read again, plain text in the encoding the document has it in, logged as
    // "revertDocumentToSaved".
    bool revert() override;

    // --- Printing ---
    bool print(bool modal) override;

protected:
    std::unique_ptr<DocumentWindow> createWindow() override;
    void windowDidLoad() override;

private:
    TextPane mText;
    int mTextFormat = 0;
};
