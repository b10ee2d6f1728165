/*
 * Converts byte text with style runs into rich text documents. Each run goes through makePiece,
 * whose font code decides whether the bytes are a record index, HTML, UTF-16 or text in an 8-bit
 * or multi-byte encoding. convertStyledText cuts the text at the run starts, applies the file link
 * rule to each piece and appends it to the result. The view and window state is gathered once by
 * contextOf and passed along as a Context, so the later steps need no view.
 */
#include "documents/StyleConverter.h"

#include <vector>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "documents/ExtTextView.h"
#include "documents/LinkedFiles.h"
#include "documents/MainWindowDocument.h"
#include "documents/MyTextView.h"
#include "engine/styled/StyleTextHandler.h"
#include "japanese/EncodingConversion.h"
#include "gui/core/AttributedTextDocument.h"
#include "gui/core/StyleAttributes.h"
#include "gui/core/TextFonts.h"
#include "util/process/Defaults.h"

namespace StyleConverter {

namespace {

constexpr int kSmallestDrawerSize = 9;
constexpr int kLargestDrawerSize = 16;
constexpr int kDefaultDrawerSize = 11;
constexpr char16_t kSpanMarker = u'\u0004';

// A converted run and, for decoded text, the format of its paragraphs.
struct Piece {
    std::unique_ptr<QTextDocument> text;
    std::optional<QTextBlockFormat> paragraph;
};

// Gives no font for a null view or one of another class; htmlDocument then falls back to the
// default font of the place.
std::optional<QFont> viewFont(const QTextEdit* view)
{
    if (const auto* textView = qobject_cast<const ExtTextView*>(view))
        return textView->defaultFont();
    return std::nullopt;
}

// The main window whose last result the view's links resolve against.
const MainWindowDocument* mainWindowOfView(const QTextEdit* view)
{
    if (const auto* textView = dynamic_cast<const MyTextView*>(view))
        return textView->fDocument();
    return view ? mainWindowFor(*view) : nullptr;
}

// The file name only fills the last path segment, which resolving a relative name replaces:
// "x.png" leads to x.png in the dictionaries folder.
QUrl ownBaseUrl()
{
    return QUrl::fromLocalFile(dictsFolderString() + QStringLiteral("amer.dic"));
}

CFStringEncoding encodingOfRun(int16_t font)
{
    switch (font) {
    case kFontCodeUTF8:
        return Encoding::UTF8;
    case kFontCodeLatin1:
        return Encoding::ISOLatin1;
    case kFontCodeEUCJP:
        return Encoding::EUCJP;
    // Every other font code counts as Shift JIS, which in makePiece also turns on the styling of
    // marked spans.
    default:
        return Encoding::ShiftJISX0213;
    }
}

// Engine text ends its lines with CR.
QString withLineFeeds(QString text)
{
    // Pairs go first; otherwise the CR of a CR LF would become a line feed of its own and double
    // the line break.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

Piece decodedPiece(const Context& context, const QString& text, const ScrpSTElement& run)
{
    const TextStyleAttributes attributes = attributesForStyleRun(
        fontForStyleRun(context.font, run, context.place), run, context.place);
    // The paragraph format travels beside the text, because insertText takes only the character
    // format here. convertStyledText merges it in once the piece has its place in the result.
    Piece piece { std::make_unique<QTextDocument>(), attributes.paragraph };
    QTextCursor(piece.text.get()).insertText(withLineFeeds(text), attributes.character);
    return piece;
}

// At most one unit per byte; none when nothing decodes.
std::optional<QString> decodedText(const char* bytes, int64_t length, CFStringEncoding encoding)
{
    // The buffer has one unit more than the limit passed on, so it is never empty, even for a
    // length of 0.
    std::vector<char16_t> units(static_cast<size_t>(length) + 1);
    const int64_t count = cStringToUniChars(bytes, length, encoding, units.data(), length);
    if (count <= 0)
        return std::nullopt;
    return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(count));
}

std::optional<Piece> recordPiece(const char* bytes, int64_t length, const CStyleTextHandler* scrap)
{
    // The bytes of such a run hold the number of a record, not text. Without a handler, or with a
    // number outside its records, the run gives no piece.
    const int32_t index = recordIndexOfRun(bytes, length);
    if (!scrap || index < 0 || index >= scrap->Records().size())
        return std::nullopt;
    Piece piece { std::make_unique<QTextDocument>(), std::nullopt };
    QTextCursor cursor(piece.text.get());
    insertAttributedText(cursor, scrap->Records()[index]);
    return piece;
}

// Relative links and images point into the base folder; the piece is laid out in another
// document later, which does not know the base.
void resolveAgainstBase(QTextDocument& document, const QUrl& base)
{
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            bool changed = false;
            if (format.isImageFormat()) {
                QTextImageFormat image = format.toImageFormat();
                const QUrl name(image.name());
                if (name.isRelative()) {
                    image.setName(base.resolved(name).toString());
                    // The image format is a full copy of the fragment's format, so a picture
                    // inside a link keeps its anchor and the test below can still resolve the link
                    // target.
                    format = image;
                    changed = true;
                }
            }
            if (format.isAnchor() && QUrl(format.anchorHref()).isRelative()) {
                format.setAnchorHref(base.resolved(QUrl(format.anchorHref())).toString());
                changed = true;
            }
            if (changed) {
                cursor.setPosition(fragment.position());
                // Selects exactly the fragment. Only its format changes and not its length, so
                // positions after it stay valid.
                cursor.setPosition(
                    fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
                cursor.setCharFormat(format);
            }
        }
    }
}

std::unique_ptr<QTextDocument> htmlDocument(const Context& context, const QByteArray& html,
    CFStringEncoding encoding, const std::optional<QUrl>& baseUrl)
{
    QFont font = context.font.value_or(defaultTextFont(context.place));
    // The fraction is cut off, not rounded: 12.8 becomes 12.
    font.setPointSize(static_cast<int>(font.pointSizeF()));
    const std::optional<QString> text
        = createCFStringFromBytes(html.constData(), html.size(), encoding);
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(font);
    if (baseUrl)
        document->setBaseUrl(*baseUrl);
    // Bytes that do not decode in the given encoding are read as UTF-8 instead. The default font
    // and base URL are set before this, so they already hold while the HTML is laid out.
    document->setHtml(text ? *text : QString::fromUtf8(html));
    giveFontToUnstyledText(*document, font);
    if (baseUrl)
        resolveAgainstBase(*document, *baseUrl);
    return document;
}

// Scans for pairs of markers and styles what lies between them. In marker, "a:b", marker at
// positions 0 to 4, both markers become blanks, positions 0 to 3 take the label format because of
// the colon, and the closing blank at 4 keeps its own. A pair may reach over a paragraph end,
// since only a second marker closes it.
int styleSpans(const std::optional<QFont>& font, QTextDocument& text)
{
    const QTextCharFormat plainNote = boldItalicGreenAttributes(font);
    const QTextCharFormat labelNote = italicTextAttributes(font);
    int count = 0;
    int open = -1; // the opening marker of the pair being read
    bool colon = false;
    QTextCursor cursor(&text);
    // Replaces one character by one blank, so no position shifts and the scan can go on. With the
    // cursor just behind the marker, charFormat gives the marker's own format, which the blank
    // then keeps.
    const auto blankOut = [&](int position) {
        cursor.setPosition(position + 1);
        const QTextCharFormat format = cursor.charFormat();
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        cursor.insertText(QStringLiteral(" "), format);
    };
    for (int position = 0; position < text.characterCount(); ++position) {
        const QChar character = text.characterAt(position);
        if (character == kSpanMarker) {
            if (open < 0) {
                open = position;
                continue;
            }
            blankOut(position);
            blankOut(open);
            cursor.setPosition(open);
            cursor.setPosition(position, QTextCursor::KeepAnchor);
            // This replaces the whole character format of the run instead of merging into it.
            cursor.setCharFormat(colon ? labelNote : plainNote);
            ++count;
            open = -1;
            colon = false;
        } else if (character == u':' && open >= 0) {
            // Counts only inside an open pair; a colon before the opening marker has no effect.
            colon = true;
        }
    }
    return count;
}


// Chooses the reading of a run's bytes by its font code. Only decoded text carries a paragraph
// format; records and HTML bring their own formatting.
std::optional<Piece> makePiece(const Context& context, const char* bytes, int64_t length,
    const ScrpSTElement& run, const CStyleTextHandler* scrap)
{
    // Also catches runs whose start lies behind the next one's, for which convertStyledText
    // computes a negative length.
    if (length <= 0)
        return std::nullopt;
    const QByteArray data(bytes, static_cast<qsizetype>(length));
    switch (run.scrpFont) {
    case kFontCodeRecord:
        return recordPiece(bytes, length, scrap);
    case kFontCodeHtmlSecond:
    case kFontCodeHtml:
        return Piece { htmlDocument(context, data, Encoding::UTF8, context.htmlBase),
            std::nullopt };
    case kFontCodeHtmlOwnBase:
        return Piece {
            attributedStringFromHTML(data, Encoding::UTF8, context.ownBase, context.place),
            std::nullopt
        };
    case kFontCodeUTF16:
    case kFontCodeUTF16Second: {
        // Two bytes make a unit, in the machine's byte order. An odd last byte is dropped: 5 bytes
        // give 2 units, and a single byte gives no piece.
        const QString text(
            reinterpret_cast<const QChar*>(bytes), static_cast<qsizetype>(length / 2));
        if (text.isEmpty())
            return std::nullopt;
        Piece piece = decodedPiece(context, text, run);
        styleSpans(context.font, *piece.text);
        return piece;
    }
    default: {
        const CFStringEncoding encoding = encodingOfRun(run.scrpFont);
        const std::optional<QString> text = decodedText(bytes, length, encoding);
        if (!text)
            return std::nullopt;
        Piece piece = decodedPiece(context, *text, run);
        // Text in the other encodings keeps its U+0004 characters as they are.
        if (encoding == Encoding::ShiftJISX0213)
            styleSpans(context.font, *piece.text);
        return piece;
    }
    }
}

} // namespace

int drawerTextSize()
{
    const int64_t size = defaultsIntegerForKey(QStringLiteral("search:drawerTextSize"));
    // A size out of range is replaced by the default, not moved to the nearest limit: 20 gives 11,
    // not 16.
    return size < kSmallestDrawerSize || size > kLargestDrawerSize ? kDefaultDrawerSize
                                                                   : static_cast<int>(size);
}

Context contextOf(const QTextEdit* view, TextPlace place)
{
    return { viewFont(view), lastResultDictFolderURL(mainWindowOfView(view)), ownBaseUrl(), linkedTextFolder(),
        drawerTextSize(), place };
}

std::unique_ptr<QTextDocument> convertScrap(
    const QTextEdit* view, CStyleTextHandler& scrap, TextPlace place)
{
    return convertScrap(contextOf(view, place), scrap);
}

std::unique_ptr<QTextDocument> convertScrap(const Context& context, CStyleTextHandler& scrap)
{
    // The handler is passed as the source of records as well, so they may be cleared only after
    // the conversion has read them.
    std::unique_ptr<QTextDocument> text = convertStyledText(
        context, scrap.GetText(), scrap.GetLength(), &scrap.GetRuns(), &scrap);
    scrap.Records().clear();
    return text;
}

std::unique_ptr<QTextDocument> convertStyledText(const QTextEdit* view, const char* text,
    int64_t length, const StScrpRec* style, const CStyleTextHandler* scrap, TextPlace place)
{
    return convertStyledText(contextOf(view, place), text, length, style, scrap);
}

std::unique_ptr<QTextDocument> convertStyledText(const Context& context, const char* text,
    int64_t length, const StScrpRec* style, const CStyleTextHandler* scrap)
{
    auto result = std::make_unique<QTextDocument>();
    // Null text or a negative length gives an empty document, so callers never get a null pointer.
    if (!text || length < 0)
        return result;
    QTextCursor cursor(result.get());
    // Appends one piece at the cursor, which stands at the end of the result after each insertion.
    // The link rule runs on the piece while it is still on its own, so it applies piece by piece.
    const auto append = [&](std::optional<Piece> piece) {
        if (!piece)
            return;
        applyFileLinkRule(*piece->text, context.linkFolder);
        const int start = cursor.position();
        cursor.insertFragment(QTextDocumentFragment(piece->text.get()));
        if (piece->paragraph) {
            QTextCursor span(result.get());
            span.setPosition(start);
            span.setPosition(cursor.position(), QTextCursor::KeepAnchor);
            // Block formats apply to whole paragraphs. A piece that starts in the middle of a
            // paragraph also changes the part an earlier run put there, and for properties both
            // set the later run wins.
            span.mergeBlockFormat(*piece->paragraph);
        }
    };
    if (!style) {
        append(makePiece(context, text, length, StyleRun(), nullptr));
        return result;
    }
    const ScrpSTElement* runs = style->runs();
    for (int i = 0; i < style->scrpNStyles; ++i) {
        // A copy, since the drawer's size may replace the run's own and the table is const.
        ScrpSTElement run = runs[i];
        // A table that points outside the text gives no bytes beyond it.
        const int64_t start = std::clamp<int64_t>(run.scrpStartChar, 0, length);
        // A run ends where the next one starts, and the last at the end of the text: starts 0 and
        // 4 in 10 bytes give 0 to 4 and 4 to 10. A start of 12 is moved to 10, which leaves no
        // bytes and so no piece.
        const int64_t end = std::clamp<int64_t>(
            i + 1 < style->scrpNStyles ? runs[i + 1].scrpStartChar : length, 0, length);
        if (context.place == TextPlace::Drawer)
            run.scrpSize = static_cast<int16_t>(context.drawerSize);
        append(makePiece(context, text + start, end - start, run, scrap));
    }
    return result;
}

std::optional<QTextDocumentFragment> makeString(const QTextEdit* view, const char* bytes,
    int64_t length, const ScrpSTElement& run, const CStyleTextHandler* scrap)
{
    // Makes the piece alone, always for the article place, without the link rule and paragraph
    // format that convertStyledText adds.
    const std::optional<Piece> piece
        = makePiece(contextOf(view, TextPlace::Article), bytes, length, run, scrap);
    if (!piece)
        return std::nullopt;
    return QTextDocumentFragment(piece->text.get());
}

std::unique_ptr<QTextDocument> attributedStringWithHTML(const QTextEdit* view,
    const QByteArray& html, CFStringEncoding encoding, const std::optional<QUrl>& baseUrl,
    TextPlace place)
{
    // Only font and place are filled in, as htmlDocument reads nothing else from the context; the
    // base comes as an argument.
    Context context;
    context.font = viewFont(view);
    context.place = place;
    return htmlDocument(context, html, encoding, baseUrl);
}

int updateSPP(const QTextEdit* view, QTextDocument& text)
{
    return styleSpans(viewFont(view), text);
}

} // namespace StyleConverter
