#pragma once

// Pictures and other attached files of a rich text document, as the text keeps them: a picture
// is an image format whose name is a resource of the document (the shown QImage, and the bytes
// it was read from, so that a save writes them unchanged); a file that is no picture is a run
// of its name carrying kAttachmentNameProperty, its bytes under the same resource kind.
//
//   document.addResource(QTextDocument::ImageResource, QUrl(u"Picture 1.png"_s), image);
//   document.addResource(kAttachmentDataResource, attachmentDataUrl(u"Picture 1.png"_s), png);

#include <vector>

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

// The bytes of a picture or an attachment, under attachmentDataUrl of its name (a document
// keeps one resource a URL, whatever its kind).
inline constexpr int kAttachmentDataResource = QTextDocument::UserResource + 1;
QUrl attachmentDataUrl(const QString& name);
// On a run that stands for an attached file that is no picture: the file's name.
inline constexpr int kAttachmentNameProperty = QTextFormat::UserProperty + 0x121;

// A name that is safe as a file name in a package folder: no folder separators, no leading
// dot, no characters that would read as a URL scheme; "Attachment" when nothing is left.
//   "../x/y.png" -> "y.png", "a:b.png" -> "a_b.png", ".." -> "Attachment"
QString attachmentFileName(const QString& name);

// Names given out once each, safe as file names; compared ignoring case, as some file systems
// that packages are copied to do: "a.png", "A.png" -> "a.png", "A 2.png".
class AttachmentNames {
public:
    QString take(const QString& name);

private:
    QSet<QString> mTaken; // folded to lower case
};

struct TextAttachment {
    QString name;
    QByteArray data; // as read, or the picture as PNG when no bytes were kept
    bool isPicture = false;
};

// The pictures and attachments the text shows, each name once, in the order of the text.
std::vector<TextAttachment> attachmentsOf(const QTextDocument& document);

// The bytes a picture or an attachment of the document was read from, or the picture encoded
// as PNG; empty when the document holds neither.
QByteArray attachmentData(const QTextDocument& document, const QString& name, bool isPicture);

// Carries the resources of the pictures and attachments of one document over to another, before
// the text is moved there (a text fragment takes formats, not resources).
void copyAttachments(const QTextDocument& from, QTextDocument& to);
