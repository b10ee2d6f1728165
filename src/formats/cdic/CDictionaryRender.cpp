// What a catalogued dictionary writes for a kept record: by its shape (sort-key XML, American
// HTML, brace-tag articles, plain lines formatted by language), and its records as plain text
// for the dictionary viewer.

#include <cstring>
#include <memory>

#include "engine/ArticlePlainText.h"
#include "engine/StyleTextHandler.h"
#include "engine/StyledText.h"
#include "formats/cdic/BraceTagRenderer.h"
#include "formats/cdic/CDictionary.h"
#include "formats/cdic/LinkTargets.h"
#include "formats/udict/OxfordHtml.h"
#include "japanese/DictdLines.h"
#include "japanese/EdictEntries.h"
#include "japanese/EdictFormat.h"

namespace {

constexpr int64_t kFormatSize = 64000;
constexpr char kLatinMarker = 3;
constexpr int kRussianStyle = 11;

// One renderer serves every article; rendering runs on one thread at a time.
BraceTagRenderer& braceTagRenderer()
{
    static BraceTagRenderer renderer;
    return renderer;
}

// Every empty attribute value closing a tag ("">) takes the link text that follows it.
std::string fillEmptyLinkTargets(const std::string& body)
{
    std::string filled;
    size_t from = 0;
    for (size_t place = body.find("\"\">"); place != std::string::npos;
         place = body.find("\"\">", from)) {
        const size_t textStart = place + 3;
        const size_t textEnd = body.find('<', textStart);
        if (textEnd == std::string::npos)
            break;
        const std::string linkText = body.substr(textStart, textEnd - textStart);
        filled.append(body, from, place + 1 - from);
        if (!isForeignTarget(linkText))
            filled += escapedAttribute(linkText);
        filled += "\">" + linkText + "<";
        from = textEnd + 1;
    }
    filled.append(body, from, std::string::npos);
    return filled;
}

} // namespace

void CDictionary::AddHtml(CStyleTextHandler& output, const std::string& html)
{
    output.AddTextWithColor(
        html.data(), static_cast<int64_t>(html.size()), kFontCodeHtmlSecond, 1, nullptr);
}

int64_t CDictionary::RenderArticle(std::string& body, const std::string& headword) const
{
    body = fillEmptyLinkTargets(braceTagRenderer().Render(body, headword));
    return static_cast<int64_t>(body.size());
}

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
        std::string body(match.body, static_cast<size_t>(match.bodyLength));
        RenderArticle(body, std::string(match.headword, static_cast<size_t>(match.headwordLength)));
        AddHtml(output, body);
        return;
    }
    auto formatted = std::make_unique<char[]>(kFormatSize + 2);
    int64_t formattedLength;
    const uint16_t pair = languagePairCode(*this);
    switch (GetSearchLanguage()) {
    case DictLanguage::Japanese:
        formattedLength = formatEdictEntry(record, length, formatted.get(), kFormatSize, false,
            true, nullptr, settings.format.romajiShown());
        break;
    case DictLanguage::Russian:
        formattedLength = mIsSokr
            ? formatDictdLine(record, formatted.get(), length, pair, kFormatSize)
            : edictGlossToText(record, formatted.get(), length, kFormatSize);
        break;
    case DictLanguage::French:
        formattedLength = formatDictdLine(record, formatted.get(), length, pair, kFormatSize);
        break;
    default:
        formattedLength = std::min(length, kFormatSize - 1);
        std::memcpy(formatted.get(), record, static_cast<size_t>(formattedLength));
        break;
    }
    formattedLength = std::clamp<int64_t>(formattedLength, 0, kFormatSize - 1);
    char* text = formatted.get();
    text[formattedLength] = 0;
    blankTrailingDigit(text);
    if (formattedLength == 0 || text[formattedLength - 1] != '\r') {
        text[formattedLength++] = '\r';
        text[formattedLength] = 0;
    }
    if (std::strstr(GetName(), "gcid"))
        std::replace(text, text + formattedLength, '\t', '\r');

    if (mIsSokr && HasLanguage(DictLanguage::French)) {
        // Latin-1 French between pairs of markers, Russian around them.
        const char* piece = text;
        const char* end = text + formattedLength;
        while (const char* open
            = static_cast<const char*>(std::memchr(piece, kLatinMarker, end - piece))) {
            const char* close
                = static_cast<const char*>(std::memchr(open + 1, kLatinMarker, end - open - 1));
            if (!close)
                break;
            output.AddRecord(piece, open - piece, kRussianStyle);
            output.AddEncodedText(open + 1, close - open - 1, Encoding::ISOLatin1, 1);
            piece = close + 1;
        }
        if (piece < end)
            output.AddRecord(piece, end - piece, kRussianStyle);
        return;
    }
    const int64_t from = match.from;
    const int64_t to = match.from + match.length - 1;
    if (GetEncoding() != 0)
        output.AddEncodedWithSpan(text, formattedLength, from, to, GetEncoding());
    else
        output.AddPairByKind(text, formattedLength, from, to, GetMainLanguage());
}

std::string CDictionary::PlainRecord(const char* record, int64_t length) const
{
    std::string text(record, static_cast<size_t>(length));
    if (IsCompressed()) {
        const size_t lf = text.find('\n');
        std::string headword = lf == std::string::npos ? std::string() : text.substr(0, lf);
        std::string body = lf == std::string::npos ? text : text.substr(lf + 1);
        RenderArticle(body, headword);
        body.push_back(0);
        body.resize(static_cast<size_t>(htmlToPlainText(body.data(), " ")));
        text = std::move(body);
    }
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

int64_t CDictionary::GetEntryTextAt(int64_t offset, char* buffer, int64_t capacity)
{
    if (!buffer || capacity < 3 || OpenRead(0) < 0)
        return 0;
    auto record = std::make_unique<char[]>(kRecordSize);
    const int64_t length = Seek(offset) < 0 ? -1 : ReadRecord(record.get(), kRecordSize);
    Close();
    if (length < 0)
        return 0;
    const std::string text = PlainRecord(record.get(), length);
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
    if (OpenRead(0) < 0)
        return 0;
    if (Seek(offset) < 0) {
        Close();
        return 0;
    }
    auto record = std::make_unique<char[]>(kRecordSize);
    int64_t written = 0;
    for (int64_t i = 0; i <= count; ++i) {
        const int64_t length = ReadRecord(record.get(), kRecordSize);
        if (length < 0)
            break;
        if (length == 0)
            continue;
        const std::string text = PlainRecord(record.get(), length);
        const auto size = static_cast<int64_t>(text.size());
        if (written + size + 1 >= capacity)
            continue;
        std::memcpy(buffer + written, text.data(), static_cast<size_t>(size));
        written += size;
        buffer[written++] = '\r';
    }
    buffer[written] = 0;
    Close();
    return written;
}
