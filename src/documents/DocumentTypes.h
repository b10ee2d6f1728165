#pragma once

// The names of the document types. The document controller binds each to the class that
// serves it; the types of later windows are registered by those windows.

#include <QString>

namespace DocumentTypes {
// The main dictionary window; the default type.
inline const QString kYomira = QStringLiteral("YomiraType");
// The web browser window, and a saved web archive.
inline const QString kHtml = QStringLiteral("HTML document");
inline const QString kWebArchive = QStringLiteral("Web archive");
// Rich text, a file or an .rtfd package; flat RTFD data, read and saved by type name.
inline const QString kRtf = QStringLiteral("RTF document");
inline const QString kRtfd = QStringLiteral("RTFD document");
// Plain text in a chosen encoding; UTF-16 text (saving only).
inline const QString kUtf8 = QStringLiteral("UTF8 document");
inline const QString kUnicode = QStringLiteral("Unicode document");
// A reading type: HTML read into styled text.
inline const QString kHtmlSource = QStringLiteral("HTMLSource");
// The viewer of large text files, and the PDF viewer window.
inline const QString kTextViewer = QStringLiteral("TextViewer");
inline const QString kPdf = QStringLiteral("PDFDocumentType");
// The one translator window.
inline const QString kTranslator = QStringLiteral("TranslatorType");
// Named only: a window always titled "Tutor", and a window that gets no display name.
inline const QString kTutor = QStringLiteral("Tutor");
inline const QString kPrefWindow = QStringLiteral("PrefWindow");
} // namespace DocumentTypes
