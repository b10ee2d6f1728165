// What a catalogued dictionary writes for a kept record: by its shape (sort-key XML, American
// HTML, brace-tag articles, plain lines formatted by language), and its records as plain text
// for the dictionary viewer.

#include <cstring>
#include <memory>

#include "engine/dict/ArticlePlainText.h"
#include "engine/dict/CFileBlock.h"
#include "engine/styled/StyleTextHandler.h"
#include "engine/styled/StyledText.h"
#include "formats/cdic/BraceTagRenderer.h"
#include "formats/cdic/CDictionary.h"
#include "formats/cdic/CDictionaryLogging.h"
#include "formats/cdic/LatinPieces.h"
#include "formats/cdic/LinkTargets.h"
#include "formats/udict/OxfordHtml.h"
#include "japanese/DictdLines.h"
#include "japanese/EdictEntries.h"
#include "japanese/EdictFormat.h"
#include "kanji/KanjidicFormat.h"

namespace {

constexpr int kRussianStyle = 11;
// Not a language: kanjidic lines have a layout of their own.
constexpr int16_t kKanjidicLanguage = -1;

// Every empty attribute value closing a tag ("">) takes the link text that follows it.
std::string fillEmptyLinkTargets(const std::string& body)
{
    // Works on a copy. In <a href="">dog</a> the text up to the first quote is copied, then dog,
    // then the rest of the tag and the link text, giving <a href="dog">dog</a>. A target that
    // isForeignTarget picks out stays empty.
    std::string filled;
    size_t from = 0;
    for (size_t place = body.find("\"\">"); place != std::string::npos;
         place = body.find("\"\">", from)) {
        const size_t textStart = place + 3;
        const size_t textEnd = body.find('<', textStart);
        // With no "<" after the link text there is nothing to delimit it; the remainder is copied
        // unchanged below.
        if (textEnd == std::string::npos)
            break;
        const std::string linkText = body.substr(textStart, textEnd - textStart);
        filled.append(body, from, place + 1 - from);
        if (!isForeignTarget(linkText))
            filled += escapedAttribute(linkText);
        filled += "\">" + linkText + "<";
        // The "<" was already written above, so copying resumes just after it.
        from = textEnd + 1;
    }
    filled.append(body, from, std::string::npos);
    return filled;
}

} // namespace

// Turns one raw record into display text in out, which must hold kFormatSize bytes, and returns
// its length without the terminator. The kanjidic kind overrides the language passed in.
int64_t CDictionary::FormatByLanguage(
    const char* record, int64_t length, int16_t language, char* out, bool romaji) const
{
    int64_t formattedLength;
    const uint16_t pair = languagePairCode(*this);
    switch (mDictKind == DictKind::Kanj ? kKanjidicLanguage : language) {
    case kKanjidicLanguage:
        // The length goes in and comes back through the same variable, so it must be limited
        // before the call.
        formattedLength = std::min(length, kKanjidicEntryLineLimit);
        formatKanjidicEntry(record, &formattedLength, out, false);
        break;
    case DictLanguage::Japanese:
        formattedLength
            = formatEdictEntry(record, length, out, kFormatSize, false, true, nullptr, romaji);
        break;
    case DictLanguage::Russian:
        formattedLength = mIsSokr ? formatDictdLine(record, out, length, pair, kFormatSize)
                                  : edictGlossToText(record, out, length, kFormatSize);
        break;
    case DictLanguage::French:
        formattedLength = formatDictdLine(record, out, length, pair, kFormatSize);
        break;
    default:
        // Leaves one byte for the terminator; a longer record is cut.
        formattedLength = std::min(length, kFormatSize - 1);
        std::memcpy(out, record, static_cast<size_t>(formattedLength));
        break;
    }
    // Holds whatever a formatter returned, negative or too large, to a range where the terminator
    // below stays inside out.
    formattedLength = std::clamp<int64_t>(formattedLength, 0, kFormatSize - 1);
    out[formattedLength] = 0;
    blankTrailingDigit(out);
    return formattedLength;
}

void CDictionary::AddHtml(CStyleTextHandler& output, const std::string& html)
{
    output.AddTextWithColor(
        html.data(), static_cast<int64_t>(html.size()), kFontCodeHtmlSecond, 1, nullptr);
}

int64_t CDictionary::RenderArticle(std::string& body, const std::string& headword) const
{
    // A renderer per article: articles are rendered on several threads at once.
    BraceTagRenderer renderer;
    // Links are filled after rendering, since the empty targets are looked for in the HTML that
    // the renderer produces. body goes in as brace-tag markup and comes out as HTML.
    body = fillEmptyLinkTargets(renderer.Render(body, headword));
    // A cut article is still returned and shown; the warning is the only other trace of it.
    if (renderer.WasCut())
        qCWarning(lcCDictionary) << "Dictionary" << GetPath() << "entry"
                                 << QString::fromUtf8(headword)
                                 << "has markup too costly to render; shown cut";
    return static_cast<int64_t>(body.size());
}

// The shapes are tried in a fixed order and the first that fits writes the record: Oxford, then
// "amer" names, then compressed files. Only what is left goes through FormatByLanguage.
void CDictionary::RenderEntry(const char* record, int64_t length, const Match& match,
    CStyleTextHandler& output, const SearchSettings& settings)
{
    if (IsOxford()) {
        AddHtml(output, oxfordHtmlOfRecord(record, length) + "<br>");
        return;
    }
    if (std::strstr(GetName(), "amer")) {
        output.AddTextWithColor(record, length, kFontCodeHtmlOwnBase, 1, nullptr);
        return;
    }
    if (IsCompressed()) {
        // headword and body point into the walk's record buffer, so they are copied by length; the
        // headword has no terminator of its own.
        std::string body(match.body, static_cast<size_t>(match.bodyLength));
        RenderArticle(body, std::string(match.headword, static_cast<size_t>(match.headwordLength)));
        AddHtml(output, body);
        return;
    }
    // FormatByLanguage returns at most kFormatSize - 1, so the added line end and its terminator
    // reach index kFormatSize at the furthest, inside the two spare bytes.
    auto formatted = std::make_unique<char[]>(kFormatSize + 2);
    char* text = formatted.get();
    int64_t formattedLength = FormatByLanguage(
        record, length, GetSearchLanguage(), text, settings.format.romajiShown());
    // The length is tested first so that an empty result does not read text[-1]; it becomes a lone
    // line end.
    if (formattedLength == 0 || text[formattedLength - 1] != '\r') {
        text[formattedLength++] = '\r';
        text[formattedLength] = 0;
    }
    // One byte replaces one byte, so neither the length nor the positions in the text shift.
    if (std::strstr(GetName(), "gcid"))
        std::replace(text, text + formattedLength, '\t', '\r');

    // Such text mixes two alphabets, so it is split and the Latin pieces go out as ISO Latin 1,
    // the others in the Russian style. No match span is passed on this path.
    if (mIsSokr && HasLanguage(DictLanguage::French)) {
        forEachLatinPiece(text, formattedLength, [&](const char* piece, int64_t size, bool latin) {
            if (latin)
                output.AddEncodedText(piece, size, Encoding::ISOLatin1, 1);
            else
                output.AddRecord(piece, size, kRussianStyle);
        });
        return;
    }
    const int64_t from = match.from;
    // The span's end is inclusive: a match at 4 of length 3 runs from 4 to 6.
    const int64_t to = match.from + match.length - 1;
    if (GetEncoding() != 0)
        output.AddEncodedWithSpan(text, formattedLength, from, to, GetEncoding());
    else
        output.AddPairByKind(text, formattedLength, from, to, GetMainLanguage());
}

// Gives the record as one line of text. In a compressed file the first line is the headword and
// the rest is rendered to HTML, then reduced to plain text; a record without a line feed is taken
// wholly as body.
std::string CDictionary::PlainRecord(const char* record, int64_t length) const
{
    std::string text(record, static_cast<size_t>(length));
    if (IsCompressed()) {
        const size_t lf = text.find('\n');
        std::string headword = lf == std::string::npos ? std::string() : text.substr(0, lf);
        std::string body = lf == std::string::npos ? text : text.substr(lf + 1);
        RenderArticle(body, headword);
        // htmlToPlainText gets a bare pointer, so the text needs its zero; resizing to the
        // returned length then drops the leftover bytes.
        body.push_back(0);
        body.resize(static_cast<size_t>(htmlToPlainText(body.data(), " ")));
        text = std::move(body);
    }
    // Callers end each record with a carriage return, so one inside the text would look like a
    // record's end.
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

// Reads through a file object of its own, leaving the dictionary's reading position alone. Returns
// 0 when nothing can be read, without touching the buffer.
int64_t CDictionary::GetEntryTextAt(int64_t offset, char* buffer, int64_t capacity)
{
    CZFile file;
    // Three bytes are the least that hold one character, the line end and the terminator.
    if (!buffer || capacity < 3 || !OpenOwnReaderAt(file, offset, 0))
        return 0;
    auto record = std::make_unique<char[]>(kRecordSize);
    const int64_t length = ReadRecord(file, record.get(), kRecordSize);
    file.Close();
    if (length < 0)
        return 0;
    const std::string text = PlainRecord(record.get(), length);
    // With a capacity of 100, at most 98 bytes of text are copied and the returned length is at
    // most 99.
    const int64_t copied = std::min<int64_t>(static_cast<int64_t>(text.size()), capacity - 2);
    std::memcpy(buffer, text.data(), static_cast<size_t>(copied));
    buffer[copied] = '\r';
    buffer[copied + 1] = 0;
    return copied + 1;
}

int64_t CDictionary::ReadViewerLines(int64_t offset, int64_t count, char* buffer, int64_t capacity)
{
    if (!buffer || capacity < 1)
        return 0;
    buffer[0] = 0;
    CZFile file;
    if (!OpenOwnReaderAt(file, offset, 0))
        return 0;
    auto record = std::make_unique<char[]>(kRecordSize);
    int64_t written = 0;
    // Runs count + 1 times. Empty records use up a turn but write nothing.
    for (int64_t i = 0; i <= count; ++i) {
        const int64_t length = ReadRecord(file, record.get(), kRecordSize);
        if (length < 0)
            break;
        if (length == 0)
            continue;
        const std::string text = PlainRecord(record.get(), length);
        const auto size = static_cast<int64_t>(text.size());
        // Keeps room for the line end and the terminator: at capacity 100 with 90 written, 8 more
        // bytes fit and 9 do not. A record that does not fit is left out whole, and a shorter one
        // after it may still go in.
        if (written + size + 1 >= capacity)
            continue;
        std::memcpy(buffer + written, text.data(), static_cast<size_t>(size));
        written += size;
        buffer[written++] = '\r';
    }
    buffer[written] = 0;
    file.Close();
    return written;
}

bool CDictionary::ReadsViewerRanges() const
{
    // Tells the viewer that ReadViewerRange below supplies the page text.
    return true;
}

LineIndexDict CDictionary::LineIndexFacts()
{
    LineIndexDict about = CZDict::LineIndexFacts();
    // Only the first record's offset differs from the base's facts: it is set to the place given
    // by DataStart.
    about.firstRecordOffset = DataStart();
    return about;
}

CFStringEncoding CDictionary::ViewerRangeEncoding() const
{
    return GetEncoding();
}

std::optional<int64_t> CDictionary::ReadViewerRange(
    const CFileBlock& block, int64_t first, int64_t count, bool, char* text, int64_t size)
{
    // count + 1 records come back; the page asks for count.
    if (first >= block.lineCount() || count <= 0)
        return 0;
    // For a count of 20 this passes 19, and the loop there makes its 20 turns. A page past the
    // last line has already returned 0, which is an empty page and not a missing value.
    return ReadViewerLines(block.lineOffset(first), count - 1, text, size);
}
