/*
 * Collects the pictures and attached files that a text document names, with their bytes, and
 * copies them between documents. One walk over the text's fragments finds the names, and both
 * attachmentsOf and copyAttachments run on it. Bytes are kept as document resources under URLs
 * built by attachmentDataUrl. AttachmentNames is separate from this and turns names into distinct
 * file names.
 */
#include "documents/TextAttachments.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextFragment>
#include <QUrl>

namespace {

// Each picture and attachment name of the text, in order of first appearance; true for pictures.
template <typename Visit> void forEachAttachment(const QTextDocument& document, Visit visit)
{
    // Pictures and attachments share this set, so a name is visited once, with the kind of its
    // first appearance.
    QSet<QString> seen;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const bool isPicture = format.isImageFormat();
            const QString name = isPicture ? format.toImageFormat().name()
                                           : format.stringProperty(kAttachmentNameProperty);
            if (name.isEmpty() || seen.contains(name))
                continue;
            seen.insert(name);
            visit(name, isPicture);
        }
    }
}

// An image resource may be held as an image, a pixmap or encoded bytes; anything else gives a null
// image.
QImage imageOf(const QVariant& resource)
{
    if (resource.userType() == QMetaType::QImage)
        return resource.value<QImage>();
    if (resource.userType() == QMetaType::QPixmap)
        return resource.value<QPixmap>().toImage();
    if (resource.userType() == QMetaType::QByteArray)
        return QImage::fromData(resource.toByteArray());
    return {};
}

} // namespace

QUrl attachmentDataUrl(const QString& name)
{
    QUrl url;
    url.setScheme(QStringLiteral("yomira-attachment"));
    // Set as a path and not parsed, so a "?" or "#" in the name stays part of it.
    url.setPath(name);
    return url;
}

// Keeps what follows the last slash or backslash, then replaces characters and strips leading
// dots: "dir/..x?.png" becomes "..x_.png" and then "x_.png". A name of dots alone ends up empty
// and becomes "Attachment".
QString attachmentFileName(const QString& name)
{
    QString file = name.section(u'/', -1).section(u'\\', -1);
    for (QChar& c : file) {
        if (c.unicode() < 0x20 || c == u':' || c == u'?' || c == u'#' || c == u'%' || c == u'*'
            || c == u'"' || c == u'<' || c == u'>' || c == u'|')
            c = u'_';
    }
    while (file.startsWith(u'.'))
        file.remove(0, 1);
    file = file.trimmed();
    return file.isEmpty() ? QStringLiteral("Attachment") : file;
}

QString AttachmentNames::take(const QString& name)
{
    const QString file = attachmentFileName(name);
    const qsizetype dot = file.lastIndexOf(u'.');
    // The number goes before the last suffix: a second "pic.png" becomes "pic 2.png". A dot at the
    // very start does not begin a suffix.
    const QString stem = dot > 0 ? file.left(dot) : file;
    const QString suffix = dot > 0 ? file.mid(dot) : QString();
    QString unique = file;
    // Names are compared in lower case, so "Pic.png" and "pic.png" count as the same.
    for (int n = 2; mTaken.contains(unique.toLower()); ++n)
        unique = stem + u' ' + QString::number(n) + suffix;
    mTaken.insert(unique.toLower());
    return unique;
}

QByteArray attachmentData(const QTextDocument& document, const QString& name, bool isPicture)
{
    const QVariant kept = document.resource(kAttachmentDataResource, attachmentDataUrl(name));
    // Kept bytes come first, so a picture stays in its original encoding. Only a picture without
    // them is encoded anew as PNG below.
    if (kept.userType() == QMetaType::QByteArray && !kept.toByteArray().isEmpty())
        return kept.toByteArray();
    if (!isPicture)
        return {};
    const QImage image = imageOf(document.resource(QTextDocument::ImageResource, QUrl(name)));
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

std::vector<TextAttachment> attachmentsOf(const QTextDocument& document)
{
    std::vector<TextAttachment> attachments;
    forEachAttachment(document, [&](const QString& name, bool isPicture) {
        QByteArray data = attachmentData(document, name, isPicture);
        // Names without any data are left out of the list.
        if (!data.isEmpty())
            attachments.push_back({ name, std::move(data), isPicture });
    });
    return attachments;
}

void copyAttachments(const QTextDocument& from, QTextDocument& to)
{
    forEachAttachment(from, [&](const QString& name, bool isPicture) {
        const QUrl url(name);
        if (isPicture)
            to.addResource(QTextDocument::ImageResource, url,
                from.resource(QTextDocument::ImageResource, url));
        // The kept bytes go along with the picture, so attachmentData finds them in the target
        // too.
        const QUrl dataUrl = attachmentDataUrl(name);
        const QVariant data = from.resource(kAttachmentDataResource, dataUrl);
        if (data.isValid())
            to.addResource(kAttachmentDataResource, dataUrl, data);
    });
}
