// The links of result text: linked text files open and close in place, dictionary switches,
// StarDict cross-references; the main window takes the rest.

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

#include "dictset/DictCenter.h"
#include "dictset/DictSetInUse.h"
#include "documents/LinkedFiles.h"
#include "documents/MainWindowDocument.h"
#include "documents/MyTextView.h"
#include "engine/names/DictKinds.h"
#include "engine/prefs/EngineGlobals.h"
#include "japanese/EncodingTable.h"
#include "japanese/TextConverter.h"
#include "gui/core/StyleAttributes.h"
#include "util/process/Defaults.h"

Q_LOGGING_CATEGORY(lcLinks, "yomira.documents.links")

namespace {

const QChar kClosedArrow = QChar(0x25B6);
const QChar kOpenArrow = QChar(0x25BC);
// Linked text files are kept in the dictionary's own code page.
constexpr CFStringEncoding kLinkedFileEncoding = Encoding::DOSJapanese;
// Colour of an opened file's text.
constexpr RGBColor kLinkedTextColor { 0x1111, 0x1111, 0x6666 };

// The function-local static is built on first use and shared by every view. It is returned by
// reference, so setJMdictChooser assigns the same object that handleDictionarySwitch calls; until
// then it is an empty function.
std::function<void()>& jmdictChooser()
{
    static std::function<void()> chooser;
    return chooser;
}

// The format of the character at index (the cursor after it carries it).
QTextCharFormat formatAt(QTextDocument& text, int index)
{
    QTextCursor cursor(&text);
    cursor.setPosition(index + 1);
    return cursor.charFormat();
}

// The run around index whose characters carry the same link.
TextRange linkRunAt(QTextDocument& text, int index)
{
    // Grows outward from index one character at a time. With a link on characters 5 to 7 and index
    // 6, start stops at 5 and end at 8, which gives { 5, 3 }.
    const QString link = formatAt(text, index).anchorHref();
    int start = index;
    while (start > 0 && formatAt(text, start - 1).anchorHref() == link)
        --start;
    int end = index + 1;
    // characterCount() includes the final paragraph separator, so last is the highest valid cursor
    // position; formatAt(end) needs position end + 1, hence the strict comparison below.
    const int last = text.characterCount() - 1;
    while (end < last && formatAt(text, end).anchorHref() == link)
        ++end;
    return { start, end - start };
}

} // namespace

void MyTextView::setJMdictChooser(std::function<void()> chooser)
{
    jmdictChooser() = std::move(chooser);
}

void MyTextView::setLinkedTextFolder(std::optional<QString> folder)
{
    mLinkedTextFolder = std::move(folder);
}

// Tries the handlers from the most specific to the most general: in-place files, dictionary
// switches, two-part "&" links, then the main window. The order matters because a path containing
// "mjrd" is taken as a switch before it is ever split.
void MyTextView::clickedOnLink(const QString& link, int index)
{
    const QUrl url(link);
    MainWindowDocument* document = fDocument();
    if (!url.isValid()) {
        if (document)
            document->clickedOnLink(url, index);
        return;
    }
    const QString path = url.path();
    // Only a click on one of the two arrows is consumed here; a file link under any other
    // character falls through to the checks below.
    if (url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0
        && toggleLinkedFile(url.toLocalFile(), index))
        return;
    if (handleDictionarySwitch(path))
        return;
    const QStringList parts = path.split(u'&');
    if (parts.size() == 2) {
        if (path.contains(QLatin1String("jmdict"), Qt::CaseInsensitive)) {
            // Keeps what stands before the first middle dot: "食べる・たべる" searches for "食べる", and a
            // word without a dot is used whole.
            const QString word = parts[1].section(QChar(0x30FB), 0, 0);
            if (document)
                document->searchHeadword(word);
        } else if (QFileInfo(parts[0]).isFile()) {
            insertStarDictArticle(parts[0], parts[1], index);
        }
        // A two-part link ends here even when neither branch acted, for example when parts[0]
        // names no existing file.
        return;
    }
    if (document)
        document->clickedOnLink(url, index);
}

// The arrow in the text is itself the open or closed state. True means an arrow was clicked, even
// if expanding then refused the file, so such a link does not go on to the main window.
bool MyTextView::toggleLinkedFile(const QString& path, int index)
{
    const QChar clicked = document()->characterAt(index);
    if (clicked == kClosedArrow) {
        expandLinkedFile(path, index);
        return true;
    }
    if (clicked == kOpenArrow) {
        collapseLinkedFile(index);
        return true;
    }
    return false;
}

void MyTextView::expandLinkedFile(const QString& path, int index)
{
    // A folder given through setLinkedTextFolder takes the place of the default one.
    const std::optional<QString> folder
        = mLinkedTextFolder ? *mLinkedTextFolder : linkedTextFolder();
    const std::optional<QString> file = fileInsideFolder(path, folder);
    if (!file) {
        // Result text may carry links of its own; only the linked-text folder is opened.
        qCWarning(lcLinks) << "Not opening a linked file outside the linked-text folder:" << path;
        return;
    }
    // Stays empty when the file can't be read or decoded. The arrow still opens then, with just
    // the line break below it, and can be closed again.
    std::optional<QString> text;
    if (QFile input(*file); input.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = input.readAll();
        text = decodeCompletely(bytes.constData(), bytes.size(), kLinkedFileEncoding);
        if (text)
            text->replace(QLatin1String("\r\n"), QLatin1String("\n"));
        else
            qCWarning(lcLinks) << "Linked file is not in Shift_JIS:" << *file;
    }
    QTextCursor cursor(document());
    // Groups the changes into a single undo step.
    cursor.beginEditBlock();
    cursor.setPosition(index);
    cursor.setPosition(index + 1, QTextCursor::KeepAnchor);
    // The arrow's own format holds the link, so reusing it keeps the new arrow clickable.
    QTextCharFormat marker = cursor.charFormat();
    cursor.insertText(QString(kOpenArrow), marker);
    const int after = index + 1;
    cursor.insertText(QStringLiteral("\r"), marker);
    if (text)
        cursor.insertText(*text, textAttributesWithColor(kLinkedTextColor));
    // Measured from the cursor, not from the text, so it counts document positions including the
    // line break. With the arrow at 10 and 20 characters of text, after is 11, the cursor ends at
    // 32 and 21 is stored.
    const int inserted = cursor.position() - after;
    cursor.setPosition(index);
    cursor.setPosition(index + 1, QTextCursor::KeepAnchor);
    // The length is known only after the insertion, so the arrow is selected again to receive it.
    // collapseLinkedFile relies on this property to find the end of the text.
    marker.setProperty(kBlockLengthProperty, inserted);
    cursor.setCharFormat(marker);
    cursor.endEditBlock();
}

void MyTextView::collapseLinkedFile(int index)
{
    QTextCharFormat marker = formatAt(*document(), index);
    // An arrow without the property reads as 0, and nothing is removed.
    const int length = marker.property(kBlockLengthProperty).toInt();
    if (length < 1)
        return;
    // The closed arrow must not carry the length of text that is gone.
    marker.clearProperty(kBlockLengthProperty);
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.setPosition(index);
    // The selection covers the arrow and the opened text, 10 to 32 in the example above, and is
    // capped at the last valid position in case the document has become shorter.
    cursor.setPosition(
        std::min(index + 1 + length, document()->characterCount() - 1), QTextCursor::KeepAnchor);
    cursor.insertText(QString(kClosedArrow), marker);
    cursor.endEditBlock();
}

bool MyTextView::handleDictionarySwitch(const QString& path)
{
    if (path.contains(QLatin1String("mjrd"), Qt::CaseInsensitive)) {
        gShowMJRDSamples = !gShowMJRDSamples;
        defaultsSetIntegerForKey(gShowMJRDSamples, QStringLiteral("showMJRDSamples"));
        reloadMainWindowText();
        return true;
    }
    // An exact match, unlike the one above, so a "jmdict" link with "&" and a word passes on to
    // the headword search.
    if (path == QLatin1String("/jmdict")) {
        if (jmdictChooser())
            jmdictChooser()();
        reloadMainWindowText();
        return true;
    }
    return false;
}

void MyTextView::insertStarDictArticle(const QString& file, const QString& word, int index)
{
    // The dictionary is looked up by file name alone, without its folder, among those of the
    // current set.
    CZDict* dict = DictSetInUse::current()->center().getDictByName(
        QFileInfo(file).fileName().toUtf8().constData());
    if (!dict || dict->GetKind() != DictKind::StarDict)
        return;
    const std::optional<QString> article = dict->ArticleForLink(word);
    if (!article)
        return;
    const std::unique_ptr<QTextDocument> html
        = attributedStringFromHTML(article->toUtf8(), Encoding::UTF8, QUrl());
    // Up to here each failure leaves the link text as it was.
    if (!html || html->isEmpty())
        return;
    // The whole link is selected, not just the clicked character, because insertFragment replaces
    // the selection with the article.
    const TextRange run = linkRunAt(*document(), index);
    QTextCursor cursor(document());
    cursor.setPosition(static_cast<int>(run.location));
    cursor.setPosition(static_cast<int>(run.end()), QTextCursor::KeepAnchor);
    qCInfo(lcLinks, "location =%d %s newLen =%d charIndex =%d", static_cast<int>(run.location),
        qUtf8Printable(cursor.selectedText()), document()->characterCount() - 1, index);
    cursor.beginEditBlock();
    cursor.insertFragment(QTextDocumentFragment(html.get()));
    cursor.endEditBlock();
}
