#include "documents/RtfReader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

#include <QColor>
#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QTextCursor>
#include <QTextDocument>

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
constexpr int kAnsiCodePage = 1252;

enum class Word : uint8_t {
    Skip, // a destination whose text is not part of the document
    Ansi,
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

struct WordRow {
    std::string_view name;
    Word word;
    char16_t character = 0; // or the alignment of \ql, \qc, \qr, \qj
};

// Sorted by name. Indents, tabs, tables and the rest not listed are ignored; their
// text still reads.
constexpr std::array kWords {
    WordRow { "annotation", Word::Skip },
    WordRow { "ansi", Word::Ansi },
    WordRow { "ansicpg", Word::AnsiCodePage },
    WordRow { "atnauthor", Word::Skip },
    WordRow { "atnid", Word::Skip },
    WordRow { "author", Word::Skip },
    WordRow { "b", Word::Bold },
    WordRow { "bin", Word::Bin },
    WordRow { "blue", Word::Blue },
    WordRow { "bullet", Word::Character, u'\u2022' },
    WordRow { "buptim", Word::Skip },
    WordRow { "cell", Word::Character, u'\t' },
    WordRow { "cf", Word::Foreground },
    WordRow { "colortbl", Word::ColorTable },
    WordRow { "comment", Word::Skip },
    WordRow { "cpg", Word::CodePage },
    WordRow { "creatim", Word::Skip },
    WordRow { "datastore", Word::Skip },
    WordRow { "deff", Word::DefaultFont },
    WordRow { "doccomm", Word::Skip },
    WordRow { "emdash", Word::Character, u'\u2014' },
    WordRow { "emspace", Word::Character, u'\u2003' },
    WordRow { "endash", Word::Character, u'\u2013' },
    WordRow { "enspace", Word::Character, u'\u2002' },
    WordRow { "f", Word::Font },
    WordRow { "fcharset", Word::CharSet },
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
    WordRow { "i", Word::Italic },
    WordRow { "info", Word::Skip },
    WordRow { "keywords", Word::Skip },
    WordRow { "ldblquote", Word::Character, u'\u201C' },
    WordRow { "line", Word::Character, u'\u2028' },
    WordRow { "listoverridetable", Word::Skip },
    WordRow { "listtable", Word::Skip },
    WordRow { "lquote", Word::Character, u'\u2018' },
    WordRow { "ltrmark", Word::Character, u'\u200E' },
    WordRow { "mac", Word::Mac },
    WordRow { "nonshppict", Word::Skip },
    WordRow { "object", Word::Skip },
    WordRow { "operator", Word::Skip },
    WordRow { "page", Word::Paragraph },
    WordRow { "par", Word::Paragraph },
    WordRow { "pard", Word::ParagraphDefaults },
    WordRow { "pc", Word::Pc },
    WordRow { "pca", Word::Pca },
    WordRow { "pict", Word::Skip },
    WordRow { "plain", Word::Plain },
    WordRow { "pn", Word::Skip },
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
    WordRow { "row", Word::Paragraph },
    WordRow { "rquote", Word::Character, u'\u2019' },
    WordRow { "rsidtbl", Word::Skip },
    WordRow { "rtlmark", Word::Character, u'\u200F' },
    WordRow { "rxe", Word::Skip },
    WordRow { "sect", Word::Paragraph },
    WordRow { "strike", Word::Strike },
    WordRow { "stylesheet", Word::Skip },
    WordRow { "subject", Word::Skip },
    WordRow { "tab", Word::Character, u'\t' },
    WordRow { "tc", Word::Skip },
    WordRow { "template", Word::Skip },
    WordRow { "title", Word::Skip },
    WordRow { "txe", Word::Skip },
    WordRow { "u", Word::Unicode },
    WordRow { "uc", Word::UnicodeSkip },
    WordRow { "ul", Word::Underline },
    WordRow { "uld", Word::Underline },
    WordRow { "uldb", Word::Underline },
    WordRow { "ulnone", Word::UnderlineNone },
    WordRow { "ulw", Word::Underline },
    WordRow { "xe", Word::Skip },
    WordRow { "zwj", Word::Character, u'\u200D' },
    WordRow { "zwnj", Word::Character, u'\u200C' },
};

static_assert(std::is_sorted(kWords.begin(), kWords.end(),
    [](const WordRow& a, const WordRow& b) { return a.name < b.name; }));

const WordRow* findWord(std::string_view name)
{
    const auto it = std::lower_bound(kWords.begin(), kWords.end(), name,
        [](const WordRow& row, std::string_view value) { return row.name < value; });
    return it != kWords.end() && it->name == name ? &*it : nullptr;
}

// The Windows code page of a font's character set; 0 for the ANSI, default and symbol sets,
// which read in the document's code page.
int codePageOfCharSet(int charSet)
{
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
    if (!TextDecoder::forThisThread(encoding))
        return QString::fromLatin1(bytes);
    return decodedWithReplacements(bytes.constData(), bytes.size(), encoding);
}

// Unpaired surrogates, which a damaged \uN pair leaves, become U+FFFD.
void replaceLoneSurrogates(QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (unit.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
}

enum class Destination : uint8_t { Text, FontTable, ColorTable, Skipped };

// What a group inherits from its parent and gets back when it closes.
struct GroupState {
    Destination destination = Destination::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int halfPoints = 0; // 0: the document's own size
    int colorIndex = -1; // -1: the document's own colour
    int fontNumber = -1; // -1: the document's own font
    int unicodeSkip = 1; // fallback characters that follow \uN
    Qt::Alignment alignment = Qt::AlignLeft;

    void resetCharacterFormat()
    {
        bold = italic = underline = strikeOut = false;
        halfPoints = 0;
        colorIndex = fontNumber = -1;
    }
};

struct FontEntry {
    QString name;
    int codePage = 0; // 0: the document's code page
};

struct Run {
    QString text;
    QTextCharFormat format;
};
struct Paragraph {
    std::vector<Run> runs;
    Qt::Alignment alignment = Qt::AlignLeft;
};

class RtfParser {
public:
    explicit RtfParser(const QByteArray& data)
        : mData(data)
    {
    }

    // False with the message when the data is not RTF or cannot be read safely.
    bool parse(QString* error);
    const std::vector<Paragraph>& paragraphs() const { return mParagraphs; }

private:
    bool atEnd() const { return mPosition >= mData.size(); }
    char peek() const { return mData.at(mPosition); }
    GroupState& state() { return mGroups.back(); }

    void readControl();
    void controlWord(std::string_view name, bool hasParameter, int parameter);
    void controlSymbol(char symbol);
    void readHexByte();
    // A fallback character of \uN: true when it is to be passed over.
    bool skipFallback();

    void addByte(char byte);
    void addText(const QString& text);
    void flushBytes();
    void deliver(const QString& text);
    void newParagraph();
    int currentCodePage() const;
    QTextCharFormat currentFormat() const;

    const QByteArray& mData;
    qsizetype mPosition = 0;
    std::vector<GroupState> mGroups;
    int mFallbackToSkip = 0;

    int mDocumentCodePage = kAnsiCodePage;
    int mDefaultFont = 0;
    QHash<int, FontEntry> mFonts;
    int mFontEntry = -1; // the font the font table is describing
    QString mFontName;
    std::vector<QColor> mColors;
    int mRed = 0, mGreen = 0, mBlue = 0;
    bool mColorGiven = false;

    QByteArray mPendingBytes; // text bytes still to be decoded, in the current code page
    std::vector<Paragraph> mParagraphs { Paragraph() };
};

bool RtfParser::parse(QString* error)
{
    const auto fail = [error](const QString& message) {
        qCInfo(lcRtf) << message;
        if (error)
            *error = message;
        return false;
    };
    while (!atEnd() && QChar::isSpace(static_cast<uchar>(peek())))
        ++mPosition;
    if (!QByteArrayView(mData).sliced(mPosition).startsWith("{\\rtf"))
        return fail(QCoreApplication::translate("RtfReader", "The file is not in the RTF format."));

    while (!atEnd()) {
        const char c = mData.at(mPosition++);
        switch (c) {
        case '{':
            flushBytes();
            if (mGroups.size() >= kMaxGroupDepth)
                return fail(QCoreApplication::translate(
                    "RtfReader", "The RTF groups are nested too deeply."));
            mGroups.push_back(mGroups.empty() ? GroupState() : state());
            mFallbackToSkip = 0;
            break;
        case '}':
            flushBytes();
            mGroups.pop_back();
            mFallbackToSkip = 0;
            if (mGroups.empty())
                return true; // whatever follows the document's group is not part of it
            break;
        case '\\':
            readControl();
            break;
        case '\r':
        case '\n':
        case '\0':
            break;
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
    if (!atEnd() && peek() == '-' && mPosition + 1 < mData.size()
        && std::isdigit(static_cast<uchar>(mData.at(mPosition + 1)))) {
        negative = true;
        ++mPosition;
    }
    bool hasParameter = false;
    int parameter = 0;
    while (!atEnd() && std::isdigit(static_cast<uchar>(peek()))) {
        hasParameter = true;
        const int digit = peek() - '0';
        parameter
            = parameter > (kMaxParameter - digit) / 10 ? kMaxParameter : parameter * 10 + digit;
        ++mPosition;
    }
    if (!atEnd() && peek() == ' ')
        ++mPosition;
    controlWord(name, hasParameter, negative ? -parameter : parameter);
}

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
        // An optional destination: none that we know of carries document text.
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
        const int nibble = atEnd() ? -1 : hexValue(peek());
        if (nibble < 0)
            return; // a damaged escape is dropped; what follows reads as text
        value = value * 16 + nibble;
        ++mPosition;
    }
    addByte(static_cast<char>(value));
}

void RtfParser::controlWord(std::string_view name, bool hasParameter, int parameter)
{
    flushBytes();
    const WordRow* row = findWord(name);
    if (row && row->word == Word::Bin) {
        // Raw bytes, which may hold braces and backslashes.
        mPosition += std::clamp<qsizetype>(parameter, 0, mData.size() - mPosition);
        return;
    }
    GroupState& group = state();
    if (group.destination == Destination::Skipped || skipFallback() || !row)
        return;
    const bool on = !hasParameter || parameter != 0;
    switch (row->word) {
    case Word::Skip:
        group.destination = Destination::Skipped;
        break;
    case Word::Ansi:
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
        if (group.destination == Destination::FontTable) {
            mFontEntry = parameter;
            mFontName.clear();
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
    case Word::ParagraphAlignment:
        group.alignment = Qt::Alignment(row->character);
        break;
    case Word::ParagraphDefaults:
        group.alignment = Qt::AlignLeft;
        break;
    case Word::Paragraph:
        newParagraph();
        break;
    case Word::Character:
        addText(QString(QChar(row->character)));
        break;
    case Word::Bin:
        break;
    }
}

void RtfParser::addByte(char byte)
{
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
    const QByteArray bytes = std::exchange(mPendingBytes, QByteArray());
    deliver(decodeBytes(bytes, currentCodePage()));
}

void RtfParser::deliver(const QString& text)
{
    if (mGroups.empty())
        return;
    switch (state().destination) {
    case Destination::Text: {
        Paragraph& paragraph = mParagraphs.back();
        // The alignment of the paragraph's text, even when its group closes before \par.
        paragraph.alignment = state().alignment;
        const QTextCharFormat format = currentFormat();
        if (!paragraph.runs.empty() && paragraph.runs.back().format == format)
            paragraph.runs.back().text += text;
        else
            paragraph.runs.push_back({ text, format });
        break;
    }
    case Destination::FontTable:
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
        for (const QChar c : text) {
            if (c != u';')
                continue;
            mColors.push_back(mColorGiven ? QColor(mRed, mGreen, mBlue) : QColor());
            mColorGiven = false;
            mRed = mGreen = mBlue = 0;
        }
        break;
    case Destination::Skipped:
        break;
    }
}

void RtfParser::newParagraph()
{
    if (mGroups.empty() || state().destination != Destination::Text)
        return;
    if (mParagraphs.back().runs.empty())
        mParagraphs.back().alignment = state().alignment;
    mParagraphs.emplace_back();
}

int RtfParser::currentCodePage() const
{
    const GroupState& group = mGroups.back();
    const int font = group.destination == Destination::FontTable ? mFontEntry
        : group.fontNumber >= 0                                  ? group.fontNumber
                                                                 : mDefaultFont;
    const auto it = mFonts.constFind(font);
    return it != mFonts.constEnd() && it->codePage != 0 ? it->codePage : mDocumentCodePage;
}

QTextCharFormat RtfParser::currentFormat() const
{
    const GroupState& group = mGroups.back();
    QTextCharFormat format;
    if (group.bold)
        format.setFontWeight(QFont::Bold);
    if (group.italic)
        format.setFontItalic(true);
    if (group.underline)
        format.setFontUnderline(true);
    if (group.strikeOut)
        format.setFontStrikeOut(true);
    if (group.halfPoints > 0)
        format.setFontPointSize(group.halfPoints / 2.0);
    if (group.colorIndex >= 0 && static_cast<size_t>(group.colorIndex) < mColors.size()
        && mColors[static_cast<size_t>(group.colorIndex)].isValid())
        format.setForeground(mColors[static_cast<size_t>(group.colorIndex)]);
    if (group.fontNumber >= 0) {
        const QString family = mFonts.value(group.fontNumber).name;
        if (!family.isEmpty())
            format.setFontFamilies(QStringList { family });
    }
    return format;
}

} // namespace

bool readRtf(const QByteArray& data, QTextDocument& document, QString* error)
{
    RtfParser parser(data);
    if (!parser.parse(error))
        return false;

    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    bool first = true;
    for (const Paragraph& paragraph : parser.paragraphs()) {
        const QTextCharFormat charFormat
            = paragraph.runs.empty() ? QTextCharFormat() : paragraph.runs.front().format;
        QTextBlockFormat blockFormat;
        if (paragraph.alignment != Qt::AlignLeft)
            blockFormat.setAlignment(paragraph.alignment);
        if (first) {
            cursor.setBlockFormat(blockFormat);
            cursor.setBlockCharFormat(charFormat);
        } else {
            cursor.insertBlock(blockFormat, charFormat);
        }
        first = false;
        for (const Run& run : paragraph.runs) {
            QString text = run.text;
            replaceLoneSurrogates(text);
            cursor.insertText(text, run.format);
        }
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
    document.setModified(false);
    return true;
}
