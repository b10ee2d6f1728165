/*
 * Turns the bytes of an RTF file into paragraphs, tables and resources, which then replace the
 * text of a QTextDocument. A single pass keeps a stack of group states: braces push and pop it,
 * control words change its top, and text bytes collect until something ends them. The collected
 * bytes are decoded in the code page of the font in effect and go where the group's destination
 * sends them. Finished paragraphs go to the content, or to a cell while a table row is being read.
 * parse must come before takeContent, which moves the result out.
 */
#include "documents/RtfReader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include <QColor>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QLoggingCategory>
#include <QTextDocument>
#include <QTextOption>

#include "documents/RtfContent.h"
#include "documents/TextAttachments.h"
#include "japanese/EncodingTable.h"
#include "japanese/TextConverter.h"
#include "japanese/TextDecoding.h"

namespace {

Q_LOGGING_CATEGORY(lcRtf, "yomira.documents.rtf")

// Far beyond what word processors write; it bounds the memory a crafted file can take.
constexpr int kMaxGroupDepth = 512;
// Parameters are 16-bit in practice; larger values are clamped so that sums cannot overflow.
constexpr int kMaxParameter = 1'000'000'000;
// Sizes in half-points: 0.5 to 1638 points.
constexpr int kMaxHalfPoints = 3276;
// The code page text reads in until \ansicpg, \mac, \pc or \pca names another, or a font brings
// its own.
constexpr int kAnsiCodePage = 1252;
// Bounds on lengths (22 inches), borders, scales, tab stops and cells, against crafted files.
constexpr int kMaxTwips = 31680;
// 75 twips are 5 pixels.
constexpr int kMaxBorderTwips = 75;
// In per cent, so a picture is scaled to ten times its size at most, before the page bound
// applies.
constexpr int kMaxScale = 1000;
constexpr qsizetype kMaxTabStops = 64;
constexpr size_t kMaxCellDefinitions = 64;
// Checked before more text is added to a \NeXTGraphic name, so that a group that never closes does
// not grow the name without end.
constexpr qsizetype kMaxAttachmentName = 255;

enum class Word : uint8_t {
    Skip, // a destination whose text is not part of the document
    Ansi,
    Attachment, // \NeXTGraphic: a file of the .rtfd package
    AttachmentHeight,
    AttachmentWidth,
    BorderColor,
    BorderStyle, // the style of the border being described, in the row's character
    BorderWidth,
    Cell,
    CellBackground,
    CellBorder, // the side of the cell whose border follows, in the row's character
    CellEdge, // \cellx
    CellMergeContinue,
    CellMergeFirst,
    CharacterBackground,
    FirstLineIndent,
    Highlight,
    InTable,
    LeftIndent,
    NoBorder, // border words of paragraphs and whole rows, which a table cell does not take
    ParagraphBackground,
    Picture,
    PictureGoalHeight,
    PictureGoalWidth,
    PictureKind, // the picture's data format, in the row's character
    PictureScaleX,
    PictureScaleY,
    RightIndent,
    Row,
    RowDefaults,
    RowGap,
    RowLeft,
    ShapePicture, // \shppict: an optional destination whose picture is read
    SpaceAfter,
    SpaceBefore,
    TabKind, // the kind of the next tab stop, in the row's character
    TabStop,
    AnsiCodePage,
    Bin,
    Blue,
    Bold,
    Character, // a special character: \tab, \emdash, ...
    CharSet,
    CodePage,
    ColorTable,
    DefaultFont,
    Font,
    FontSize,
    FontTable,
    Foreground,
    Green,
    Italic,
    Mac,
    Paragraph,
    ParagraphAlignment,
    ParagraphDefaults,
    Pc,
    Pca,
    Plain,
    Red,
    Strike,
    Underline,
    UnderlineNone,
    Unicode,
    UnicodeSkip,
};

// One row of the lookup table. The character field keeps words that differ only in a value, such
// as \qc and \qr, in a single case of the switch, which casts the field back to the Qt type it
// came from.
struct WordRow {
    std::string_view name;
    Word word;
    // The character of \tab, \emdash ...; or the alignment, border style, border side, tab
    // kind or picture format the word stands for.
    char16_t character = 0;
};

// Sorted by name (as bytes: capitals first). Words not listed are passed over; their text
// still reads.
constexpr std::array kWords {
    WordRow { "NeXTGraphic", Word::Attachment },
    WordRow { "annotation", Word::Skip },
    WordRow { "ansi", Word::Ansi },
    WordRow { "ansicpg", Word::AnsiCodePage },
    WordRow { "atnauthor", Word::Skip },
    WordRow { "atnid", Word::Skip },
    WordRow { "author", Word::Skip },
    WordRow { "b", Word::Bold },
    WordRow { "bin", Word::Bin },
    WordRow { "blue", Word::Blue },
    WordRow { "box", Word::NoBorder },
    WordRow { "brdrb", Word::NoBorder },
    WordRow { "brdrcf", Word::BorderColor },
    WordRow { "brdrdash", Word::BorderStyle, QTextFrameFormat::BorderStyle_Dashed },
    WordRow { "brdrdb", Word::BorderStyle, QTextFrameFormat::BorderStyle_Double },
    WordRow { "brdrdot", Word::BorderStyle, QTextFrameFormat::BorderStyle_Dotted },
    WordRow { "brdrl", Word::NoBorder },
    WordRow { "brdrnone", Word::BorderStyle, QTextFrameFormat::BorderStyle_None },
    WordRow { "brdrr", Word::NoBorder },
    WordRow { "brdrs", Word::BorderStyle, QTextFrameFormat::BorderStyle_Solid },
    WordRow { "brdrt", Word::NoBorder },
    WordRow { "brdrth", Word::BorderStyle, QTextFrameFormat::BorderStyle_Solid },
    WordRow { "brdrw", Word::BorderWidth },
    WordRow { "bullet", Word::Character, u'\u2022' },
    WordRow { "buptim", Word::Skip },
    WordRow { "cbpat", Word::ParagraphBackground },
    WordRow { "cell", Word::Cell },
    WordRow { "cellx", Word::CellEdge },
    WordRow { "cf", Word::Foreground },
    WordRow { "chcbpat", Word::CharacterBackground },
    WordRow { "clbrdrb", Word::CellBorder, 2 },
    WordRow { "clbrdrl", Word::CellBorder, 1 },
    WordRow { "clbrdrr", Word::CellBorder, 3 },
    WordRow { "clbrdrt", Word::CellBorder, 0 },
    WordRow { "clcbpat", Word::CellBackground },
    WordRow { "clvmgf", Word::CellMergeFirst },
    WordRow { "clvmrg", Word::CellMergeContinue },
    WordRow { "colortbl", Word::ColorTable },
    WordRow { "comment", Word::Skip },
    WordRow { "cpg", Word::CodePage },
    WordRow { "creatim", Word::Skip },
    WordRow { "datastore", Word::Skip },
    WordRow { "deff", Word::DefaultFont },
    WordRow { "dibitmap", Word::PictureKind, 0 },
    WordRow { "doccomm", Word::Skip },
    WordRow { "emdash", Word::Character, u'\u2014' },
    WordRow { "emfblip", Word::PictureKind, 0 },
    WordRow { "emspace", Word::Character, u'\u2003' },
    WordRow { "endash", Word::Character, u'\u2013' },
    WordRow { "enspace", Word::Character, u'\u2002' },
    WordRow { "f", Word::Font },
    WordRow { "fcharset", Word::CharSet },
    WordRow { "fi", Word::FirstLineIndent },
    WordRow { "filetbl", Word::Skip },
    WordRow { "fldinst", Word::Skip },
    WordRow { "fonttbl", Word::FontTable },
    WordRow { "footer", Word::Skip },
    WordRow { "footerf", Word::Skip },
    WordRow { "footerl", Word::Skip },
    WordRow { "footerr", Word::Skip },
    WordRow { "footnote", Word::Skip },
    WordRow { "fs", Word::FontSize },
    WordRow { "ftncn", Word::Skip },
    WordRow { "ftnsep", Word::Skip },
    WordRow { "ftnsepc", Word::Skip },
    WordRow { "green", Word::Green },
    WordRow { "header", Word::Skip },
    WordRow { "headerf", Word::Skip },
    WordRow { "headerl", Word::Skip },
    WordRow { "headerr", Word::Skip },
    WordRow { "height", Word::AttachmentHeight },
    WordRow { "highlight", Word::Highlight },
    WordRow { "i", Word::Italic },
    WordRow { "info", Word::Skip },
    WordRow { "intbl", Word::InTable },
    WordRow { "jpegblip", Word::PictureKind, 'j' },
    WordRow { "keywords", Word::Skip },
    WordRow { "ldblquote", Word::Character, u'\u201C' },
    WordRow { "li", Word::LeftIndent },
    WordRow { "lin", Word::LeftIndent },
    WordRow { "line", Word::Character, u'\u2028' },
    WordRow { "listoverridetable", Word::Skip },
    WordRow { "listtable", Word::Skip },
    WordRow { "lquote", Word::Character, u'\u2018' },
    WordRow { "ltrmark", Word::Character, u'\u200E' },
    WordRow { "mac", Word::Mac },
    WordRow { "macpict", Word::PictureKind, 0 },
    WordRow { "nestcell", Word::Character, u'\t' },
    WordRow { "nestrow", Word::Paragraph },
    WordRow { "nonesttables", Word::Skip },
    WordRow { "nonshppict", Word::Skip },
    WordRow { "object", Word::Skip },
    WordRow { "operator", Word::Skip },
    WordRow { "page", Word::Paragraph },
    WordRow { "par", Word::Paragraph },
    WordRow { "pard", Word::ParagraphDefaults },
    WordRow { "pc", Word::Pc },
    WordRow { "pca", Word::Pca },
    WordRow { "pichgoal", Word::PictureGoalHeight },
    WordRow { "picscalex", Word::PictureScaleX },
    WordRow { "picscaley", Word::PictureScaleY },
    WordRow { "pict", Word::Picture },
    WordRow { "picwgoal", Word::PictureGoalWidth },
    WordRow { "plain", Word::Plain },
    WordRow { "pmmetafile", Word::PictureKind, 0 },
    WordRow { "pn", Word::Skip },
    WordRow { "pngblip", Word::PictureKind, 'p' },
    WordRow { "printim", Word::Skip },
    WordRow { "private", Word::Skip },
    WordRow { "qc", Word::ParagraphAlignment, Qt::AlignHCenter },
    WordRow { "qj", Word::ParagraphAlignment, Qt::AlignJustify },
    WordRow { "ql", Word::ParagraphAlignment, Qt::AlignLeft },
    WordRow { "qmspace", Word::Character, u'\u2005' },
    WordRow { "qr", Word::ParagraphAlignment, Qt::AlignRight },
    WordRow { "rdblquote", Word::Character, u'\u201D' },
    WordRow { "red", Word::Red },
    WordRow { "revtbl", Word::Skip },
    WordRow { "revtim", Word::Skip },
    WordRow { "ri", Word::RightIndent },
    WordRow { "rin", Word::RightIndent },
    WordRow { "row", Word::Row },
    WordRow { "rquote", Word::Character, u'\u2019' },
    WordRow { "rsidtbl", Word::Skip },
    WordRow { "rtlmark", Word::Character, u'\u200F' },
    WordRow { "rxe", Word::Skip },
    WordRow { "sa", Word::SpaceAfter },
    WordRow { "sb", Word::SpaceBefore },
    WordRow { "sect", Word::Paragraph },
    WordRow { "shppict", Word::ShapePicture },
    WordRow { "strike", Word::Strike },
    WordRow { "stylesheet", Word::Skip },
    WordRow { "subject", Word::Skip },
    WordRow { "tab", Word::Character, u'\t' },
    WordRow { "tc", Word::Skip },
    WordRow { "template", Word::Skip },
    WordRow { "title", Word::Skip },
    WordRow { "tqc", Word::TabKind, QTextOption::CenterTab },
    WordRow { "tqdec", Word::TabKind, QTextOption::DelimiterTab },
    WordRow { "tqr", Word::TabKind, QTextOption::RightTab },
    WordRow { "trbrdrb", Word::NoBorder },
    WordRow { "trbrdrh", Word::NoBorder },
    WordRow { "trbrdrl", Word::NoBorder },
    WordRow { "trbrdrr", Word::NoBorder },
    WordRow { "trbrdrt", Word::NoBorder },
    WordRow { "trbrdrv", Word::NoBorder },
    WordRow { "trgaph", Word::RowGap },
    WordRow { "trleft", Word::RowLeft },
    WordRow { "trowd", Word::RowDefaults },
    WordRow { "tx", Word::TabStop },
    WordRow { "txe", Word::Skip },
    WordRow { "u", Word::Unicode },
    WordRow { "uc", Word::UnicodeSkip },
    WordRow { "ul", Word::Underline },
    WordRow { "uld", Word::Underline },
    WordRow { "uldb", Word::Underline },
    WordRow { "ulnone", Word::UnderlineNone },
    WordRow { "ulw", Word::Underline },
    WordRow { "wbitmap", Word::PictureKind, 0 },
    WordRow { "width", Word::AttachmentWidth },
    WordRow { "wmetafile", Word::PictureKind, 0 },
    WordRow { "xe", Word::Skip },
    WordRow { "zwj", Word::Character, u'\u200D' },
    WordRow { "zwnj", Word::Character, u'\u200C' },
};

// findWord searches by halves, so a row out of order would make it miss words that are in the
// table. A new row in the wrong place stops the build here.
static_assert(std::is_sorted(kWords.begin(), kWords.end(),
    [](const WordRow& a, const WordRow& b) { return a.name < b.name; }));

// Returns a row of the static table, or null for a word that is not listed. Case counts, as it
// does in RTF: \NeXTGraphic is found only as written.
const WordRow* findWord(std::string_view name)
{
    // lower_bound gives the first row not less than the name, which may be a longer word or the
    // end of the table, so the match is tested before the row is returned.
    const auto it = std::lower_bound(kWords.begin(), kWords.end(), name,
        [](const WordRow& row, std::string_view value) { return row.name < value; });
    return it != kWords.end() && it->name == name ? &*it : nullptr;
}

// The Windows code page of a font's character set; 0 for the ANSI, default and symbol sets,
// which read in the document's code page.
int codePageOfCharSet(int charSet)
{
    // For example \fcharset128 gives 932, Japanese Shift-JIS. The 0 for a set not listed is the
    // value currentCodePage tests for to fall back on the document's code page.
    switch (charSet) {
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 0;
    }
}

// The bytes in the code page; a byte the code page lacks, or a character cut off at the end,
// becomes U+FFFD and the rest still reads. An unknown code page reads as Windows Latin 1.
QString decodeBytes(const QByteArray& bytes, int codePage)
{
    CFStringEncoding encoding = encodingOfWindowsCodePage(codePage);
    if (!isEncodingAvailable(encoding))
        encoding = Encoding::WindowsLatin1;
    // With no decoder to be had on this thread, each byte becomes the Latin 1 character of the
    // same value, so text is still shown and no error reaches the caller.
    if (!TextDecoder::forThisThread(encoding))
        return QString::fromLatin1(bytes);
    return decodedWithReplacements(bytes.constData(), bytes.size(), encoding);
}

// Where a group's text goes. Nested groups inherit it with the rest of GroupState, so a font entry
// in braces inside \fonttbl is still read as part of the font table, and all groups inside a
// skipped one are skipped too.
enum class Destination : uint8_t {
    Text,
    FontTable,
    ColorTable,
    Skipped,
    Picture, // the data of a \pict
    Attachment, // the file name of a \NeXTGraphic
};

// The paragraph properties in effect; \pard restores them.
struct ParagraphState {
    // The defaults here are what \pard gives back, since it assigns a fresh ParagraphState.
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftIndent = 0, rightIndent = 0, firstLineIndent = 0; // twips
    int spaceBefore = 0, spaceAfter = 0;
    QList<QTextOption::Tab> tabs; // positions in pixels
    // Set by \tqc, \tqr or \tqdec for the one \tx that follows, then back to a left tab.
    QTextOption::TabType nextTabKind = QTextOption::LeftTab;
    // An index into the colour table; -1 has no entry there, so no background is set.
    int backgroundIndex = -1;
    // Set by \intbl and cleared by \pard. It decides whether a finished paragraph goes into a cell
    // or into the document.
    bool inTable = false;
};

// What a group inherits from its parent and gets back when it closes.
struct GroupState {
    Destination destination = Destination::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int halfPoints = 0; // 0: the document's own size
    int colorIndex = -1; // -1: the document's own colour
    int backgroundIndex = -1; // \chcbpat; -1: none
    int highlightIndex = -1; // \highlight; -1: none
    int fontNumber = -1; // -1: the document's own font
    int unicodeSkip = 1; // fallback characters that follow \uN
    ParagraphState paragraph;

    void resetCharacterFormat()
    {
        bold = italic = underline = strikeOut = false;
        halfPoints = 0;
        colorIndex = backgroundIndex = highlightIndex = fontNumber = -1;
    }
};

// Made empty when \fN opens an entry in the font table, then filled in by \fcharset or \cpg and by
// the name, which ends at a semicolon.
struct FontEntry {
    QString name;
    int codePage = 0; // 0: the document's code page
};

// A picture being read: its format, sizes and data.
struct PictureState {
    // The size of the group stack when \pict was read. closeGroup compares it with the depth being
    // closed, which is at least 1, so 0 never matches.
    size_t depth = 0; // the group that holds it; 0: no picture
    char16_t kind = 0; // 'p' PNG, 'j' JPEG, 0 a format not shown
    int goalWidth = 0, goalHeight = 0; // twips
    int scaleX = 100, scaleY = 100; // per cent
    QByteArray data;
    // The first digit of a byte whose second has not come yet, or -1. It is kept between calls
    // because a line break may fall between the two digits.
    int highNibble = -1;

    // Takes the picture's data a digit at a time: '4' waits in highNibble, then 'A' completes 4 *
    // 16 + 10 = 74, the byte 0x4A. A last digit without a partner adds no byte.
    void addHexDigit(char c)
    {
        const int value = c >= '0' && c <= '9' ? c - '0'
            : c >= 'a' && c <= 'f'             ? c - 'a' + 10
            : c >= 'A' && c <= 'F'             ? c - 'A' + 10
                                               : -1;
        if (value < 0)
            return; // line breaks and blanks between the digits
        if (highNibble < 0) {
            highNibble = value;
            return;
        }
        data.append(static_cast<char>(highNibble * 16 + value));
        highNibble = -1;
    }
};

// A \NeXTGraphic being read: the name of the package's file and the size it is shown at.
struct AttachmentState {
    // The size of the group stack at \NeXTGraphic, used as in PictureState.
    size_t depth = 0; // 0: none
    QString name;
    int width = 0, height = 0; // twips
};

// Reads one file, once. It keeps references to the data and to the attachment source, so both must
// outlive it, and takeContent moves the content out of it.
class RtfParser {
public:
    RtfParser(const QByteArray& data, const RtfAttachmentSource& attachments)
        : mData(data)
        , mAttachments(attachments)
    {
    }

    // False with the message when the data is not RTF or cannot be read safely.
    bool parse(QString* error);
    // What was read; call once, after parse.
    RtfContent takeContent();

private:
    bool atEnd() const { return mPosition >= mData.size(); }
    char peek() const { return mData.at(mPosition); }
    // Needs an open group. parse makes sure of one for everything between the outer braces, but
    // once the last group has closed there is none, so code that runs after a group is popped
    // tests mGroups first. The reference does not survive a push or pop.
    GroupState& state() { return mGroups.back(); }
    const GroupState& state() const { return mGroups.back(); }

    void closeGroup();
    void readControl();
    void controlWord(std::string_view name, bool hasParameter, int parameter);
    void paragraphWord(Word word, char16_t character, int parameter);
    void tableWord(Word word, char16_t character, int parameter);
    void pictureWord(Word word, char16_t character, int parameter);
    void controlSymbol(char symbol);
    void readHexByte();
    // A fallback character of \uN: true when it is to be passed over.
    bool skipFallback();

    // Bytes and ready characters take separate ways in: addByte collects bytes to be decoded
    // together, while addText first flushes those and then delivers, so that the order of the file
    // is kept.
    void addByte(char byte);
    void addText(const QString& text);
    // Must run before anything that changes the code page, the format or the destination, since
    // the pending bytes belong to the state they were read in.
    void flushBytes();
    // Sends decoded text to the destination of the current group.
    void deliver(const QString& text);
    QColor colorAt(int index) const;
    int currentCodePage() const;
    QTextCharFormat currentFormat() const;
    QTextBlockFormat currentBlockFormat() const;

    // Paragraphs, cells and rows as their ends are read.
    void newParagraph();
    void endCell();
    void endRow();
    // The last cell of the row being read, opening the first one when the row has none.
    std::vector<RtfParagraph>& currentCell();
    // Hands over the paragraph being read and leaves an empty one in its place.
    RtfParagraph takeParagraph();

    // Pictures and attachments as their groups close.
    void finishPicture();
    void finishAttachment();
    void addPicture(const QByteArray& data, QImage image, QString name, int width, int height);

    const QByteArray& mData;
    const RtfAttachmentSource& mAttachments;
    qsizetype mPosition = 0;
    // The open groups, the document's own first and the innermost last.
    std::vector<GroupState> mGroups;
    int mFallbackToSkip = 0;
    // \* was read: the next control word names a destination to skip unless it is known.
    bool mOptionalDestination = false;
    // What \* replaced with Skipped, so that \shppict can put it back.
    Destination mDestinationBeforeOptional = Destination::Text;

    int mDocumentCodePage = kAnsiCodePage;
    // Used only to find the code page of text without a \f of its own; the font's name is not put
    // on such text.
    int mDefaultFont = 0;
    QHash<int, FontEntry> mFonts;
    int mFontEntry = -1; // the font the font table is describing
    // The part of a font's name read so far; it may come in pieces, when a group or a control word
    // splits it.
    QString mFontName;
    // In the order of the colour table, so that \cfN is entry N. An entry without components is
    // kept as an invalid colour, or the later ones would shift.
    std::vector<QColor> mColors;
    int mRed = 0, mGreen = 0, mBlue = 0;
    // Whether \red, \green or \blue was read since the last semicolon. It tells black, given as
    // three zeros, from an entry left empty.
    bool mColorGiven = false;

    QByteArray mPendingBytes; // text bytes still to be decoded, in the current code page

    RtfContent mContent;
    RtfParagraph mParagraph; // the paragraph being read
    bool mParagraphInTable = false; // whether its text was read inside a table
    RtfRowDefinition mRowDefinition; // kept from row to row until \trowd
    RtfCellDefinition mCellDefinition; // the cell being described, until its \cellx
    int mBorderSide = -1; // the side of that cell whose border is being described
    std::vector<std::vector<RtfParagraph>> mRowCells; // the cells of the row being read
    // Adjoining rows form one table. A paragraph outside the table clears this, so the row after
    // it starts a new table.
    bool mTableOpen = false; // the last block is a table that the next row continues

    PictureState mPicture;
    AttachmentState mAttachment;
    // Hands out the names that resources are stored under and that the runs in the text refer to.
    AttachmentNames mResourceNames;
};

// Drives the reading byte by byte. A file that ends early still gives true; what fails is a
// missing RTF header or groups nested beyond the limit.
bool RtfParser::parse(QString* error)
{
    // Logs the message and returns false, so that a check can fail in one statement. The caller
    // may pass a null error.
    const auto fail = [error](const QString& message) {
        qCInfo(lcRtf) << message;
        if (error)
            *error = message;
        return false;
    };
    // Blanks before the opening brace are tolerated. The position stops at the size of the data at
    // most, so the slice below stays in range even for an empty file.
    while (!atEnd() && QChar::isSpace(static_cast<uchar>(peek())))
        ++mPosition;
    // This also guarantees that the first character of the loop opens a group, and the loop
    // returns as soon as the last one closes, so state() has a group to return all the way
    // through.
    if (!QByteArrayView(mData).sliced(mPosition).startsWith("{\\rtf"))
        return fail(QCoreApplication::translate("RtfReader", "The file is not in the RTF format."));

    while (!atEnd()) {
        const char c = mData.at(mPosition++);
        switch (c) {
        case '{':
            // The bytes before the brace belong to the outer group and are delivered before its
            // state is copied.
            flushBytes();
            if (mGroups.size() >= kMaxGroupDepth)
                return fail(QCoreApplication::translate(
                    "RtfReader", "The RTF groups are nested too deeply."));
            // A group starts as a copy of its parent, and changes made inside it vanish when the
            // copy is popped.
            mGroups.push_back(mGroups.empty() ? GroupState() : state());
            mFallbackToSkip = 0;
            mOptionalDestination = false;
            break;
        case '}':
            // Flushed while the group is still open, because its text takes the format and code
            // page of the group about to be popped.
            flushBytes();
            closeGroup();
            mFallbackToSkip = 0;
            mOptionalDestination = false;
            if (mGroups.empty())
                return true; // whatever follows the document's group is not part of it
            break;
        case '\\':
            readControl();
            break;
        // Line breaks in the file are layout of the RTF source, not of the text. The pending bytes
        // are not flushed here, so a two-byte character split by a line break still decodes whole.
        case '\r':
        case '\n':
        case '\0':
            break;
        // A raw tab means the same as \tab, and like any other character it may be a fallback to
        // pass over.
        case '\t':
            if (!skipFallback())
                addText(QStringLiteral("\t"));
            break;
        default:
            addByte(c);
            break;
        }
    }
    // A file cut off before its closing braces keeps what was read.
    flushBytes();
    return true;
}

void RtfParser::closeGroup()
{
    const size_t depth = mGroups.size();
    // Popped before the finish methods run, since a picture or attachment takes its place in the
    // text of the enclosing group, and state() must return that one.
    mGroups.pop_back();
    if (mPicture.depth == depth)
        finishPicture();
    if (mAttachment.depth == depth)
        finishAttachment();
}

RtfContent RtfParser::takeContent()
{
    if (!mRowCells.empty())
        endRow(); // a row cut off before its \row keeps its cells
    // The text after the last \par has no end mark of its own. It is added even when empty, so the
    // content has at least one block.
    mContent.blocks.push_back(std::move(mParagraph));
    return std::move(mContent);
}

// Called after a backslash. A letter starts a control word with an optional signed number; any
// other character is a control symbol by itself. In "\b0 text" the word is "b", its parameter is
// 0, and the blank is used up.
void RtfParser::readControl()
{
    if (atEnd())
        return;
    if (!std::isalpha(static_cast<uchar>(peek()))) {
        controlSymbol(mData.at(mPosition++));
        return;
    }
    const qsizetype start = mPosition;
    while (!atEnd() && std::isalpha(static_cast<uchar>(peek())))
        ++mPosition;
    const std::string_view name(mData.constData() + start, mPosition - start);
    bool negative = false;
    // A minus sign belongs to the word only when a digit follows; otherwise it is left to be read
    // as text.
    if (!atEnd() && peek() == '-' && mPosition + 1 < mData.size()
        && std::isdigit(static_cast<uchar>(mData.at(mPosition + 1)))) {
        negative = true;
        ++mPosition;
    }
    bool hasParameter = false;
    int parameter = 0;
    while (!atEnd() && std::isdigit(static_cast<uchar>(peek()))) {
        hasParameter = true;
        // The test comes before the multiplication, so the sum never passes the limit: with
        // 100'000'000 read and 1 to come, (limit - 1) / 10 is 99'999'999, and the parameter
        // becomes the limit. Further digits leave it there.
        const int digit = peek() - '0';
        parameter
            = parameter > (kMaxParameter - digit) / 10 ? kMaxParameter : parameter * 10 + digit;
        ++mPosition;
    }
    // One blank ends the word and is not text. A second blank is.
    if (!atEnd() && peek() == ' ')
        ++mPosition;
    controlWord(name, hasParameter, negative ? -parameter : parameter);
}

// Counts as well as asks, so call it once for each character, symbol or word of the file.
bool RtfParser::skipFallback()
{
    if (mFallbackToSkip <= 0)
        return false;
    --mFallbackToSkip;
    return true;
}

void RtfParser::controlSymbol(char symbol)
{
    if (symbol == '\'') {
        readHexByte();
        return;
    }
    if (symbol == '\\' || symbol == '{' || symbol == '}') {
        addByte(symbol); // may be the second byte of a two-byte character
        return;
    }
    flushBytes();
    if (symbol == '*') {
        // An optional destination: skipped unless the word that follows is one we read.
        mOptionalDestination = true;
        // The whole group is skipped from here on, unless controlWord gives the destination back.
        // Setting it now also covers words that the table does not list.
        mDestinationBeforeOptional = state().destination;
        state().destination = Destination::Skipped;
        return;
    }
    if (skipFallback())
        return;
    switch (symbol) {
    case '~':
        addText(QString(QChar(0x00A0)));
        break;
    case '-':
        addText(QString(QChar(0x00AD)));
        break;
    case '_':
        addText(QString(QChar(0x2011)));
        break;
    // A backslash at the end of a line ends the paragraph, as \par does.
    case '\r':
    case '\n':
        newParagraph();
        break;
    default:
        break;
    }
}

void RtfParser::readHexByte()
{
    const auto hexValue = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    int value = 0;
    for (int digit = 0; digit < 2; ++digit) {
        // The end of the data counts as a character that is not a hex digit. A valid first digit
        // is used up even when the second is not: in \'4g the 4 is gone and the g reads as text.
        const int nibble = atEnd() ? -1 : hexValue(peek());
        if (nibble < 0)
            return; // a damaged escape is dropped; what follows reads as text
        value = value * 16 + nibble;
        ++mPosition;
    }
    // Added as a byte and not as a character, since it may be half of a two-byte one. For the same
    // reason the whole escape counts as one fallback character.
    addByte(static_cast<char>(value));
}

// Flushes the text before the word, then applies the word to the current group. The order of the
// tests matters: \bin comes first because its bytes must be jumped over in any destination, then
// skipped groups, and then the fallback count.
void RtfParser::controlWord(std::string_view name, bool hasParameter, int parameter)
{
    flushBytes();
    const WordRow* row = findWord(name);
    // The mark of \* holds for the next control word only, so it is cleared whatever that word is.
    if (std::exchange(mOptionalDestination, false) && row && row->word == Word::ShapePicture)
        state().destination = mDestinationBeforeOptional; // its \pict is read
    if (row && row->word == Word::Bin) {
        // Raw bytes, which may hold braces and backslashes.
        const qsizetype length = std::clamp<qsizetype>(parameter, 0, mData.size() - mPosition);
        if (state().destination == Destination::Picture)
            mPicture.data.append(mData.constData() + mPosition, length);
        mPosition += length;
        return;
    }
    GroupState& group = state();
    // A control word counts as one fallback character, and an unknown one does too, which is why
    // skipFallback is asked before the row is tested.
    if (group.destination == Destination::Skipped || skipFallback() || !row)
        return;
    // For words that switch something: \b and \b1 turn it on, \b0 turns it off.
    const bool on = !hasParameter || parameter != 0;
    switch (row->word) {
    case Word::Skip:
        // Holds until the group closes, when the parent's destination is back in effect.
        group.destination = Destination::Skipped;
        break;
    case Word::Ansi:
    case Word::ShapePicture:
        break;
    case Word::AnsiCodePage:
        if (hasParameter)
            mDocumentCodePage = parameter;
        break;
    case Word::Mac:
        mDocumentCodePage = 10000;
        break;
    case Word::Pc:
        mDocumentCodePage = 437;
        break;
    case Word::Pca:
        mDocumentCodePage = 850;
        break;
    case Word::DefaultFont:
        mDefaultFont = parameter;
        break;
    case Word::FontTable:
        group.destination = Destination::FontTable;
        break;
    case Word::ColorTable:
        group.destination = Destination::ColorTable;
        mColorGiven = false;
        mRed = mGreen = mBlue = 0;
        break;
    case Word::Font:
        // \fN has two meanings: in the font table it begins the description of font N, elsewhere
        // it selects that font for the text.
        if (group.destination == Destination::FontTable) {
            mFontEntry = parameter;
            mFontName.clear();
            // Creates the entry, or clears an earlier one with the same number. \fcharset and \cpg
            // check for it, so that they add nothing when no \f came before them.
            mFonts[mFontEntry] = FontEntry();
        } else {
            group.fontNumber = parameter;
        }
        break;
    case Word::CharSet:
        if (group.destination == Destination::FontTable && mFonts.contains(mFontEntry))
            mFonts[mFontEntry].codePage = codePageOfCharSet(parameter);
        break;
    case Word::CodePage:
        if (group.destination == Destination::FontTable && mFonts.contains(mFontEntry))
            mFonts[mFontEntry].codePage = parameter;
        break;
    case Word::Red:
    case Word::Green:
    case Word::Blue: {
        int& component = row->word == Word::Red ? mRed : row->word == Word::Green ? mGreen : mBlue;
        component = std::clamp(parameter, 0, 255);
        mColorGiven = true;
        break;
    }
    case Word::Plain:
        group.resetCharacterFormat();
        break;
    case Word::Bold:
        group.bold = on;
        break;
    case Word::Italic:
        group.italic = on;
        break;
    case Word::Underline:
        group.underline = on;
        break;
    case Word::UnderlineNone:
        group.underline = false;
        break;
    case Word::Strike:
        group.strikeOut = on;
        break;
    case Word::FontSize:
        group.halfPoints = std::clamp(parameter, 0, kMaxHalfPoints);
        break;
    case Word::Foreground:
        group.colorIndex = parameter;
        break;
    case Word::CharacterBackground:
        group.backgroundIndex = parameter;
        break;
    case Word::Highlight:
        group.highlightIndex = parameter;
        break;
    case Word::UnicodeSkip:
        group.unicodeSkip = std::max(0, parameter);
        break;
    case Word::Unicode:
        if (!hasParameter)
            break;
        if (parameter >= -32768 && parameter <= 65535)
            addText(QString(QChar(static_cast<char16_t>(parameter & 0xFFFF))));
        mFallbackToSkip = group.unicodeSkip;
        break;
    case Word::Paragraph:
        // Also reached by \nestrow, while \nestcell gives a tab. A table inside a cell so becomes
        // lines of text with tabs in the outer cell.
        newParagraph();
        break;
    case Word::Character:
        addText(QString(QChar(row->character)));
        break;
    case Word::ParagraphAlignment:
    case Word::ParagraphDefaults:
    case Word::LeftIndent:
    case Word::RightIndent:
    case Word::FirstLineIndent:
    case Word::SpaceBefore:
    case Word::SpaceAfter:
    case Word::TabKind:
    case Word::TabStop:
    case Word::ParagraphBackground:
    case Word::InTable:
        // Paragraph and table words have effect only in the document's text; in the font table,
        // say, they must not change the layout.
        if (group.destination == Destination::Text)
            paragraphWord(row->word, row->character, parameter);
        break;
    case Word::Cell:
    case Word::Row:
    case Word::RowDefaults:
    case Word::RowGap:
    case Word::RowLeft:
    case Word::CellEdge:
    case Word::CellBorder:
    case Word::CellBackground:
    case Word::CellMergeFirst:
    case Word::CellMergeContinue:
    case Word::NoBorder:
    case Word::BorderStyle:
    case Word::BorderWidth:
    case Word::BorderColor:
        if (group.destination == Destination::Text)
            tableWord(row->word, row->character, parameter);
        break;
    case Word::Picture:
    case Word::PictureKind:
    case Word::PictureGoalWidth:
    case Word::PictureGoalHeight:
    case Word::PictureScaleX:
    case Word::PictureScaleY:
    case Word::Attachment:
    case Word::AttachmentWidth:
    case Word::AttachmentHeight:
        pictureWord(row->word, row->character, parameter);
        break;
    case Word::Bin:
        break;
    }
}

// Changes the properties of the current group. They reach the paragraph later, through
// currentBlockFormat, when text is delivered or an empty paragraph is taken.
void RtfParser::paragraphWord(Word word, char16_t character, int parameter)
{
    ParagraphState& paragraph = state().paragraph;
    switch (word) {
    case Word::ParagraphAlignment:
        paragraph.alignment = Qt::Alignment(character);
        break;
    case Word::ParagraphDefaults:
        // Takes the paragraph out of the table and drops its tab stops as well; the character
        // format is left alone.
        paragraph = ParagraphState();
        break;
    case Word::LeftIndent:
        // Indents may be negative, unlike the spacing below: a negative first line indent makes a
        // hanging one.
        paragraph.leftIndent = parameter;
        break;
    case Word::RightIndent:
        paragraph.rightIndent = parameter;
        break;
    case Word::FirstLineIndent:
        paragraph.firstLineIndent = parameter;
        break;
    case Word::SpaceBefore:
        paragraph.spaceBefore = std::max(0, parameter);
        break;
    case Word::SpaceAfter:
        paragraph.spaceAfter = std::max(0, parameter);
        break;
    case Word::TabKind:
        paragraph.nextTabKind = QTextOption::TabType(character);
        break;
    case Word::TabStop:
        if (paragraph.tabs.size() < kMaxTabStops) {
            // For example \tx1440, one inch, becomes a stop at 1440 / 15 = 96 pixels.
            QTextOption::Tab tab(std::max(0, parameter) / kTwipsPerPixel, paragraph.nextTabKind);
            if (tab.type == QTextOption::DelimiterTab)
                tab.delimiter = u'.';
            paragraph.tabs.append(tab);
        }
        // Reset even when the stop was over the limit and dropped, so that its kind does not pass
        // to a later one.
        paragraph.nextTabKind = QTextOption::LeftTab;
        break;
    case Word::ParagraphBackground:
        paragraph.backgroundIndex = parameter;
        break;
    case Word::InTable:
        paragraph.inTable = true;
        break;
    default:
        break;
    }
}

// The row's layout is described by words that \cellx closes one cell at a time, apart from the
// cells' text, which \cell and \row end.
void RtfParser::tableWord(Word word, char16_t character, int parameter)
{
    switch (word) {
    case Word::Cell:
        endCell();
        break;
    case Word::Row:
        endRow();
        break;
    case Word::RowDefaults:
        // \trowd starts from nothing: cells, gap and left edge go, together with a cell
        // description that was never closed.
        mRowDefinition = RtfRowDefinition();
        mCellDefinition = RtfCellDefinition();
        mBorderSide = -1;
        break;
    case Word::RowGap:
        mRowDefinition.gap = std::clamp(parameter, 0, kMaxTwips);
        break;
    case Word::RowLeft:
        mRowDefinition.left = std::clamp(parameter, -kMaxTwips, kMaxTwips);
        break;
    case Word::CellEdge:
        if (mRowDefinition.cells.size() < kMaxCellDefinitions) {
            // \cellx comes last in the description of its cell, so the borders, background and
            // merging read before it are stored with the edge.
            mCellDefinition.right = std::clamp(parameter, -kMaxTwips, kMaxTwips);
            mRowDefinition.cells.push_back(mCellDefinition);
        }
        // The next cell starts clean; it does not take over the borders or background of this one.
        // This happens for cells over the limit too.
        mCellDefinition = RtfCellDefinition();
        mBorderSide = -1;
        break;
    case Word::CellBorder:
        // The row's character is the index into borders: 0 top, 1 left, 2 bottom, 3 right.
        mBorderSide = character;
        // A side named has a single line unless the words after it say otherwise.
        mCellDefinition.borders[character].style = QTextFrameFormat::BorderStyle_Solid;
        // 15 twips are one pixel.
        mCellDefinition.borders[character].widthTwips = 15;
        break;
    case Word::CellBackground:
        // Looked up at once, so the colour table must come before the row. An index it lacks gives
        // an invalid colour.
        mCellDefinition.background = colorAt(parameter);
        break;
    case Word::CellMergeFirst:
        mCellDefinition.mergeFirst = true;
        break;
    case Word::CellMergeContinue:
        mCellDefinition.mergeContinue = true;
        break;
    case Word::NoBorder:
        // The style, width and colour that follow belong to a paragraph or a whole row. Without
        // this they would change the cell side named last.
        mBorderSide = -1;
        break;
    case Word::BorderStyle:
    case Word::BorderWidth:
    case Word::BorderColor: {
        if (mBorderSide < 0)
            break;
        RtfBorder& border = mCellDefinition.borders[static_cast<size_t>(mBorderSide)];
        if (word == Word::BorderStyle)
            border.style = QTextFrameFormat::BorderStyle(character);
        else if (word == Word::BorderWidth)
            border.widthTwips = std::clamp(parameter, 0, kMaxBorderTwips);
        else
            border.color = colorAt(parameter);
        break;
    }
    default:
        break;
    }
}

void RtfParser::pictureWord(Word word, char16_t character, int parameter)
{
    GroupState& group = state();
    switch (word) {
    case Word::Picture:
        // A picture counts only where text does. Inside another destination the word is ignored
        // and no picture is opened.
        if (group.destination != Destination::Text)
            break;
        group.destination = Destination::Picture;
        mPicture = PictureState();
        // Records which group holds the picture, so that the closing of a group nested in it does
        // not end it early.
        mPicture.depth = mGroups.size();
        break;
    case Word::Attachment:
        if (group.destination != Destination::Text)
            break;
        group.destination = Destination::Attachment;
        mAttachment = AttachmentState();
        mAttachment.depth = mGroups.size();
        break;
    default:
        break;
    }
    // Words that describe a picture or a file are taken only in a group of that destination, so a
    // stray \width in the text has no effect. \pict and \NeXTGraphic pass through here as well and
    // match none of the tests.
    const int twips = std::clamp(parameter, 0, kMaxTwips);
    if (group.destination == Destination::Picture) {
        if (word == Word::PictureKind)
            mPicture.kind = character;
        else if (word == Word::PictureGoalWidth)
            mPicture.goalWidth = twips;
        else if (word == Word::PictureGoalHeight)
            mPicture.goalHeight = twips;
        else if (word == Word::PictureScaleX)
            mPicture.scaleX = std::clamp(parameter, 1, kMaxScale);
        else if (word == Word::PictureScaleY)
            mPicture.scaleY = std::clamp(parameter, 1, kMaxScale);
    } else if (group.destination == Destination::Attachment) {
        if (word == Word::AttachmentWidth)
            mAttachment.width = twips;
        else if (word == Word::AttachmentHeight)
            mAttachment.height = twips;
    }
}

void RtfParser::addByte(char byte)
{
    // Tested before the fallback count, since the digits are data and none may be lost.
    if (state().destination == Destination::Picture) {
        mPicture.addHexDigit(byte);
        return;
    }
    // Skipped destinations can hold megabytes of picture data: not worth decoding.
    if (skipFallback() || state().destination == Destination::Skipped)
        return;
    mPendingBytes.append(byte);
}

void RtfParser::addText(const QString& text)
{
    flushBytes();
    deliver(text);
}

void RtfParser::flushBytes()
{
    if (mPendingBytes.isEmpty())
        return;
    // The bytes since the last flush are decoded as one piece, so that two-byte characters stay
    // whole.
    const QByteArray bytes = std::exchange(mPendingBytes, QByteArray());
    deliver(decodeBytes(bytes, currentCodePage()));
}

void RtfParser::deliver(const QString& text)
{
    if (mGroups.empty())
        return;
    switch (state().destination) {
    case Destination::Text: {
        // The paragraph's format is the one of its text, even when its group closes before \par.
        mParagraph.format = currentBlockFormat();
        mParagraphInTable = state().paragraph.inTable;
        const QTextCharFormat format = currentFormat();
        // Text in an unchanged format joins the run before it, so a sentence split by control
        // words that change nothing stays one run. A picture's run never takes text, since its own
        // text must stay empty.
        if (!mParagraph.runs.empty() && !mParagraph.runs.back().format.isImageFormat()
            && mParagraph.runs.back().format == format)
            mParagraph.runs.back().text += text;
        else
            mParagraph.runs.push_back({ text, format });
        break;
    }
    case Destination::FontTable:
        // A semicolon ends the name. Pieces add up in mFontName until then, and blanks around the
        // name are dropped.
        for (const QChar c : text) {
            if (c != u';') {
                mFontName += c;
                continue;
            }
            if (mFonts.contains(mFontEntry))
                mFonts[mFontEntry].name = mFontName.trimmed();
            mFontName.clear();
        }
        break;
    case Destination::ColorTable:
        // Each semicolon ends one colour, and other text is ignored.
        // "{\colortbl;\red255\green0\blue0;}" gives an invalid colour at 0, the automatic one, and
        // red at 1.
        for (const QChar c : text) {
            if (c != u';')
                continue;
            mColors.push_back(mColorGiven ? QColor(mRed, mGreen, mBlue) : QColor());
            mColorGiven = false;
            mRed = mGreen = mBlue = 0;
        }
        break;
    case Destination::Attachment:
        if (mAttachment.name.size() < kMaxAttachmentName)
            mAttachment.name += text;
        break;
    case Destination::Picture:
    case Destination::Skipped:
        break;
    }
}

RtfParagraph RtfParser::takeParagraph()
{
    // An empty paragraph had no text to set its format, so it takes the one in effect at its end.
    // This calls for an open group; a paragraph with runs does not.
    if (mParagraph.runs.empty()) {
        mParagraph.format = currentBlockFormat();
        mParagraphInTable = state().paragraph.inTable;
    }
    return std::exchange(mParagraph, RtfParagraph());
}

std::vector<RtfParagraph>& RtfParser::currentCell()
{
    if (mRowCells.empty())
        mRowCells.emplace_back();
    return mRowCells.back();
}

void RtfParser::newParagraph()
{
    if (mGroups.empty() || state().destination != Destination::Text)
        return;
    // Taken before the tests below for two reasons: it brings mParagraphInTable up to date for an
    // empty paragraph, and it keeps endRow from moving this paragraph into the last cell of the
    // row it closes.
    RtfParagraph paragraph = takeParagraph();
    if (mParagraphInTable) {
        currentCell().push_back(std::move(paragraph));
        return;
    }
    if (!mRowCells.empty())
        endRow(); // a row whose \row is missing ends with the table
    mContent.blocks.push_back(std::move(paragraph));
    // Cleared after endRow, which sets it.
    mTableOpen = false;
}

void RtfParser::endCell()
{
    if (state().destination != Destination::Text)
        return;
    RtfParagraph paragraph = takeParagraph();
    // Added even when empty, so a finished cell holds at least one paragraph. endRow relies on
    // this to tell it from the cell opened next.
    currentCell().push_back(std::move(paragraph));
    // Opens the next cell ahead of its text. After "a\cell b\cell" there are three, the last of
    // them empty, and endRow removes that one.
    mRowCells.emplace_back();
}

void RtfParser::endRow()
{
    // The cell that the last \cell opened holds nothing; text before \row joins the last cell.
    if (!mParagraph.runs.empty())
        currentCell().push_back(takeParagraph());
    if (!mRowCells.empty() && mRowCells.back().empty())
        mRowCells.pop_back();
    // A \row without any cells adds nothing, not even an empty table.
    if (mRowCells.empty())
        return;
    // The definition is copied, since rows that follow may use it without a new \trowd; the cells
    // are moved out, which leaves none for the next row.
    RtfRow row { mRowDefinition, std::exchange(mRowCells, {}) };
    if (mTableOpen && std::holds_alternative<RtfTable>(mContent.blocks.back()))
        std::get<RtfTable>(mContent.blocks.back()).rows.push_back(std::move(row));
    else
        mContent.blocks.push_back(RtfTable { { std::move(row) } });
    mTableOpen = true;
}

// Stores the picture as a resource and puts a run that names it into the paragraph. Width and
// height are in twips; 0 leaves that side unset in the format.
void RtfParser::addPicture(
    const QByteArray& data, QImage image, QString name, int width, int height)
{
    // The name handed out may differ from the one asked for, so the run and the resource must both
    // use the new one.
    name = mResourceNames.take(name);
    QTextImageFormat format;
    format.setName(name);
    if (width > 0)
        format.setWidth(width / kTwipsPerPixel);
    if (height > 0)
        format.setHeight(height / kTwipsPerPixel);
    mContent.resources.push_back({ name, std::move(image), data });
    // Done here as deliver does it for text, or a paragraph that holds nothing but a picture would
    // have no format and would miss its cell.
    mParagraph.format = currentBlockFormat();
    mParagraphInTable = state().paragraph.inTable;
    mParagraph.runs.push_back({ QString(), format });
}

void RtfParser::finishPicture()
{
    // Taking the state also sets depth back to 0, so the picture is finished only once.
    const PictureState picture = std::exchange(mPicture, PictureState());
    // The group is already popped, so this is the destination of the enclosing one. A picture
    // whose surroundings are skipped is dropped before it is decoded.
    if (mGroups.empty() || state().destination != Destination::Text)
        return;
    const char* format = picture.kind == 'p' ? "PNG" : picture.kind == 'j' ? "JPEG" : nullptr;
    // Only PNG and JPEG are decoded. Other kinds, and damaged data, give a null image and leave no
    // trace in the text.
    QImage image = format ? QImage::fromData(picture.data, format) : QImage();
    if (image.isNull()) {
        qCInfo(lcRtf) << "a picture that cannot be shown is left out";
        return;
    }
    // The size asked for, scaled; without one, the picture's own. Never more than a page wide
    // or high: a picture drawn larger only costs memory.
    const auto shown = [](int goal, int pixels, int scale) {
        // A goal of 2880 twips at 50 per cent gives 1440, or 96 pixels. Without a goal, a picture
        // 200 pixels wide counts as 3000 twips and gives 1500, or 100 pixels.
        const double twips = goal > 0 ? goal : pixels * kTwipsPerPixel;
        return static_cast<int>(std::min<double>(kMaxTwips, std::lround(twips * scale / 100.0)));
    };
    // When the file gives neither goal nor scale, both sizes stay 0 and the format carries none.
    const bool sized = picture.goalWidth > 0 || picture.goalHeight > 0 || picture.scaleX != 100
        || picture.scaleY != 100;
    const int width = sized ? shown(picture.goalWidth, image.width(), picture.scaleX) : 0;
    const int height = sized ? shown(picture.goalHeight, image.height(), picture.scaleY) : 0;
    // The number counts all resources so far, attachments included, so the numbers of pictures may
    // have gaps.
    const QString name
        = QStringLiteral("Picture %1.%2")
              .arg(mContent.resources.size() + 1)
              .arg(picture.kind == 'p' ? QStringLiteral("png") : QStringLiteral("jpg"));
    addPicture(picture.data, std::move(image), name, width, height);
}

// Looks the file up by the name collected in the group. An image is shown as a picture, another
// file as its underlined name, and a file that is not found leaves nothing in the text.
void RtfParser::finishAttachment()
{
    const AttachmentState attachment = std::exchange(mAttachment, AttachmentState());
    // The group is already popped, so state() is the enclosing one. The rest of it is skipped only
    // when it is itself nested; in the document's own group that would drop all the text to come.
    if (mGroups.empty())
        return;
    // The character that stands in for the attachment follows in the enclosing group.
    if (mGroups.size() > 1)
        state().destination = Destination::Skipped;
    const QString name = attachment.name.trimmed();
    // Both the source and the name may be empty; then nothing is looked up and the attachment
    // counts as missing.
    const std::optional<QByteArray> data
        = mAttachments && !name.isEmpty() ? mAttachments(name) : std::nullopt;
    if (!data) {
        qCInfo(lcRtf) << "the attachment" << name << "is not in the package";
        return;
    }
    // No format is named, so the data itself decides whether the file is an image.
    QImage image = QImage::fromData(*data);
    if (!image.isNull()) {
        addPicture(*data, std::move(image), name, attachment.width, attachment.height);
        return;
    }
    const QString unique = mResourceNames.take(name);
    mContent.resources.push_back({ unique, QImage(), *data });
    QTextCharFormat format = currentFormat();
    // Ties the run to its resource: the property holds the same name that the resource was stored
    // under.
    format.setProperty(kAttachmentNameProperty, unique);
    format.setFontUnderline(true);
    mParagraph.format = currentBlockFormat();
    mParagraphInTable = state().paragraph.inTable;
    mParagraph.runs.push_back({ unique, format });
}

QColor RtfParser::colorAt(int index) const
{
    // An index outside the table, such as the -1 of the defaults, gives an invalid colour, which
    // callers take to mean that none is set.
    return index >= 0 && static_cast<size_t>(index) < mColors.size()
        ? mColors[static_cast<size_t>(index)]
        : QColor();
}

int RtfParser::currentCodePage() const
{
    const GroupState& group = mGroups.back();
    // A name in the font table reads in the code page of the font it describes, which works
    // because \fcharset comes before the name. Other text uses its own font, or the default one.
    const int font = group.destination == Destination::FontTable ? mFontEntry
        : group.fontNumber >= 0                                  ? group.fontNumber
                                                                 : mDefaultFont;
    const auto it = mFonts.constFind(font);
    // A font that is not in the table, or whose code page is 0, reads in the document's code page.
    return it != mFonts.constEnd() && it->codePage != 0 ? it->codePage : mDocumentCodePage;
}

QTextCharFormat RtfParser::currentFormat() const
{
    const GroupState& group = mGroups.back();
    // Only what differs from the defaults is set, so the rest follows the document's own font and
    // colour. It also lets deliver compare formats to join runs.
    QTextCharFormat format;
    if (group.bold)
        format.setFontWeight(QFont::Bold);
    if (group.italic)
        format.setFontItalic(true);
    if (group.underline)
        format.setFontUnderline(true);
    if (group.strikeOut)
        format.setFontStrikeOut(true);
    // \fs counts half-points: \fs24 is 12 points.
    if (group.halfPoints > 0)
        format.setFontPointSize(group.halfPoints / 2.0);
    if (const QColor color = colorAt(group.colorIndex); color.isValid())
        format.setForeground(color);
    // A highlight is drawn over the shading; index 0 of either means none.
    const QColor highlight = group.highlightIndex > 0 ? colorAt(group.highlightIndex) : QColor();
    const QColor shading = group.backgroundIndex > 0 ? colorAt(group.backgroundIndex) : QColor();
    if (highlight.isValid() || shading.isValid())
        format.setBackground(highlight.isValid() ? highlight : shading);
    // The font is looked up by number only now, so one the table lacks has an empty name and sets
    // no family.
    if (group.fontNumber >= 0) {
        const QString family = mFonts.value(group.fontNumber).name;
        if (!family.isEmpty())
            format.setFontFamilies(QStringList { family });
    }
    return format;
}

QTextBlockFormat RtfParser::currentBlockFormat() const
{
    const ParagraphState& paragraph = mGroups.back().paragraph;
    QTextBlockFormat format;
    if (paragraph.alignment != Qt::AlignLeft)
        format.setAlignment(paragraph.alignment);
    // For example \li720, half an inch, becomes a margin of 720 / 15 = 48 pixels.
    if (paragraph.leftIndent != 0)
        format.setLeftMargin(paragraph.leftIndent / kTwipsPerPixel);
    if (paragraph.rightIndent != 0)
        format.setRightMargin(paragraph.rightIndent / kTwipsPerPixel);
    if (paragraph.firstLineIndent != 0)
        format.setTextIndent(paragraph.firstLineIndent / kTwipsPerPixel);
    if (paragraph.spaceBefore != 0)
        format.setTopMargin(paragraph.spaceBefore / kTwipsPerPixel);
    if (paragraph.spaceAfter != 0)
        format.setBottomMargin(paragraph.spaceAfter / kTwipsPerPixel);
    if (!paragraph.tabs.isEmpty())
        format.setTabPositions(paragraph.tabs);
    if (const QColor color = colorAt(paragraph.backgroundIndex); color.isValid())
        format.setBackground(color);
    return format;
}

} // namespace

// Reads the whole file before it touches the document, so on false the document still has its old
// text.
bool readRtf(const QByteArray& data, QTextDocument& document, QString* error,
    const RtfAttachmentSource& attachments)
{
    RtfParser parser(data, attachments);
    if (!parser.parse(error))
        return false;
    const RtfContent content = parser.takeContent();

    const bool undo = document.isUndoRedoEnabled();
    // Loading is not an edit: with undo off no steps are recorded, and those of the old text are
    // dropped. The caller's setting is put back afterwards.
    document.setUndoRedoEnabled(false);
    document.clear();
    insertRtfContent(content, document);
    document.setUndoRedoEnabled(undo);
    // Filling in the text marked the document as changed, though it now matches the file.
    document.setModified(false);
    return true;
}
