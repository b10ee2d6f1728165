#pragma once

// The document of type "PDFDocumentType": a window holding a PdfViewEdit with a search field,
// page navigation and zoom. The document controller opens it untitled and hands it the file
// through loadUrl; a file poppler cannot read fails the load. The machinery of documents
// cannot write it (dataOfType gives nothing): the view's own commands save. Its window's
// place is remembered under "PDFViewer". Main thread only.
//
//   controller.registerType(u"PDFDocumentType"_s, [] { return std::make_unique<PdfDocument>(); });

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "documents/Document.h"
#include "documents/DocumentInterfaces.h"
#include "documents/pdf/PdfViewEdit.h"

class PdfDocument : public Document, public PdfViewerDocument {
    Q_OBJECT

public:
    PdfDocument();
    ~PdfDocument() override;

    // The view; null before the window is made.
    PdfViewEdit* pdfView() const { return mView; }
    QLineEdit* searchField() const { return mSearchField; }

    // False, the view left empty, when the file cannot be read as a PDF.
    bool loadUrl(const QUrl& url) override;
    bool readFromData(const QByteArray& data, const QString& type, QString* error) override;
    std::optional<QByteArray> dataOfType(const QString& type) const override;
    // Saving goes through the view: the document with its annotations, as a PDF.
    void save() override;
    void saveAs() override;
    bool print(bool modal) override;

protected:
    std::unique_ptr<DocumentWindow> createWindow() override;
    void windowDidLoad() override;

private:
    // Return in the search field, Find Next and Find Previous.
    void findAgain(bool forward);
    void updatePageLabel();

    QPointer<PdfViewEdit> mView;
    QPointer<QLineEdit> mSearchField;
    QPointer<QLabel> mPageLabel;
    QByteArray mPendingData;
};

class DocumentController;
// Binds "PDFDocumentType" to PdfDocument.
void registerPdfDocumentType(DocumentController& controller);
