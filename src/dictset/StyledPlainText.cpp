#include "dictset/StyledPlainText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include <QString>
#include <QThread>

#include "engine/dict/ArticlePlainText.h"
#include "engine/styled/StyleTextHandler.h"
#include "japanese/EncodingConversion.h"
#include "japanese/EncodingTable.h"
#include "util/process/ParallelWork.h"
#include "util/text/PlainText.h"
#include "util/text/Utf8Validity.h"

namespace {

bool isHtmlFont(int16_t font)
{
    switch (font) {
    case kFontCodeHtmlFirst:
    case kFontCodeHtmlSecond:
    case kFontCodeHtml:
    case kFontCodeUTF16Html:
    case kFontCodeCyrillicHtml:
    case kFontCodeHtmlOwnBase:
        return true;
    default:
        return false;
    }
}

CFStringEncoding encodingOfFont(int16_t font)
{
    switch (font) {
    case kFontCodeUTF8:
    case kFontCodeHtmlFirst:
    case kFontCodeHtmlSecond:
    case kFontCodeHtml:
    case kFontCodeHtmlOwnBase:
        return Encoding::UTF8;
    case kFontCodeLatin1:
        return Encoding::ISOLatin1;
    case kFontCodeEUCJP:
        return Encoding::EUCJP;
    case kFontCodeMacCyrillic:
        return Encoding::MacCyrillic;
    case kFontCodeCyrillicHtml:
        return Encoding::WindowsCyrillic;
    case kFontCodeUTF16:
    case kFontCodeUTF16Second:
    case kFontCodeUTF16Html:
        return Encoding::Unicode;
    default:
        return Encoding::ShiftJISX0213; // a font number: the engine's own text
    }
}

// UTF-8 that decoding and encoding again would give back byte for byte: valid, and without a
// byte-order mark, which a converter may drop.
bool passesThrough(std::string_view bytes)
{
    return isWellFormedUtf8(bytes) && bytes.find("\xEF\xBB\xBF") == std::string_view::npos;
}

// Shift_JIS X0213 that reads as ASCII, as the engine's own messages do: decoding it would load
// a converter for nothing. Its yen sign and overline stand where ASCII has a backslash and a
// tilde.
bool isShiftJisAsAscii(std::string_view bytes)
{
    return std::ranges::all_of(bytes, [](char byte) {
        return static_cast<unsigned char>(byte) < 0x80 && byte != '\\' && byte != '~';
    });
}

// appendBytesAsUtf8 of Shift_JIS X0213 bytes: false, and the target as it was, when they do not
// decode completely.
bool appendShiftJisAsUtf8(std::string& target, std::string_view bytes)
{
    if (isShiftJisAsAscii(bytes)) {
        target += bytes;
        return true;
    }
    return appendBytesAsUtf8(
        target, bytes.data(), static_cast<int64_t>(bytes.size()), Encoding::ShiftJISX0213);
}

// The bytes in the encoding appended as UTF-8; nothing when they do not decode. Text already in
// UTF-8 is copied: most of a result is, and a round trip through UTF-16 cost more than the
// search that found it. True when the bytes were copied as they stand.
bool appendDecoded(std::string& target, std::string_view bytes, CFStringEncoding encoding)
{
    if ((encoding == Encoding::UTF8 && passesThrough(bytes))
        || (encoding == Encoding::ShiftJISX0213 && isShiftJisAsAscii(bytes))) {
        target += bytes;
        return true;
    }
    appendBytesAsUtf8(target, bytes.data(), static_cast<int64_t>(bytes.size()), encoding);
    return false;
}

// True when every offset in starts (ascending, inside the bytes) begins a Shift-JIS character.
bool startsCharacters(std::string_view bytes, std::span<const int64_t> starts)
{
    int64_t at = 0;
    for (const int64_t start : starts) {
        while (at < start) {
            const auto byte = static_cast<unsigned char>(bytes[static_cast<size_t>(at)]);
            at += (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC) ? 2 : 1;
        }
        if (at != start)
            return false;
    }
    return true;
}

// The byte where run i begins; the text's length for the run count.
int64_t runStart(const CStyleTextHandler& text, int i)
{
    return i < text.GetRunCount() ? text.GetRun(i).scrpStartChar : text.GetLength();
}

// The plain text of the runs first .. end - 1, control characters still in. Starting anywhere
// but inside a stretch of HTML runs (stripped together) gives the text the runs make in the
// whole: engine text decodes the same run by run as in neighbours.
std::string plainTextOfRuns(const CStyleTextHandler& text, int first, int last)
{
    std::string plain;
    std::string html; // consecutive HTML runs, UTF-8, stripped together
    bool htmlCopied = true; // every run of it copied as it stood
    const auto flushHtml = [&] {
        if (html.empty())
            return;
        // Stripping keeps UTF-8 that passed through as it is: tags and entities go or become
        // ASCII between whole characters. Only a four-digit unit (it ends in ';') or a text
        // cut to its length (list numbers past 9 write more than their tag) bring other bytes.
        const size_t before = std::strlen(html.c_str());
        const bool kept = htmlCopied && html.find(';') == std::string::npos;
        const auto stripped = std::string_view(
            html.data(), static_cast<size_t>(htmlToPlainText(html.data(), nullptr)));
        if (kept && stripped.size() < before)
            plain += stripped;
        else
            appendDecoded(plain, stripped, Encoding::UTF8);
        html.clear();
        htmlCopied = true;
    };
    const auto runBytes = [&](int from, int end) {
        return std::string_view(text.GetText() + runStart(text, from),
            static_cast<size_t>(runStart(text, end) - runStart(text, from)));
    };
    const auto isEngineText = [&](int i) {
        const int16_t font = text.GetRun(i).scrpFont;
        return font != kFontCodeRecord && !isHtmlFont(font)
            && encodingOfFont(font) == Encoding::ShiftJISX0213;
    };
    std::vector<int64_t> joints;
    for (int i = first; i < last;) {
        const ScrpSTElement& run = text.GetRun(i);
        if (run.scrpFont == kFontCodeRecord) {
            flushHtml();
            const std::string_view bytes = runBytes(i, i + 1);
            const int32_t record
                = recordIndexOfRun(bytes.data(), static_cast<int64_t>(bytes.size()));
            if (record >= 0 && record < text.Records().size())
                plain += text.Records()[record].text().toStdString();
            ++i;
            continue;
        }
        if (isHtmlFont(run.scrpFont)) {
            if (!appendDecoded(html, runBytes(i, i + 1), encodingOfFont(run.scrpFont)))
                htmlCopied = false;
            ++i;
            continue;
        }
        flushHtml();
        // The engine's own text comes in many short runs of one encoding: a converter call
        // costs about as much as a short run, so neighbours are decoded together. Each run
        // decodes on its own as before when a character spans two runs or the whole does
        // not decode, so that a bad run still drops only itself.
        int end = i + 1;
        if (isEngineText(i)) {
            while (end < last && isEngineText(end))
                ++end;
        }
        joints.clear();
        for (int j = i + 1; j < end; ++j)
            joints.push_back(runStart(text, j) - runStart(text, i));
        const std::string_view joined = runBytes(i, end);
        const bool whole = end - i > 1 && startsCharacters(joined, joints)
            && appendShiftJisAsUtf8(plain, joined);
        if (!whole) {
            for (int j = i; j < end; ++j)
                appendDecoded(plain, runBytes(j, j + 1), encodingOfFont(text.GetRun(j).scrpFont));
        }
        i = end;
    }
    flushHtml();
    return plain;
}

// Where to cut the runs first .. last - 1 into parts of about equal bytes, each beginning with
// a run that is not HTML: the first run of every part, and last last. One part for a short
// text, where a thread would cost more than it saves, and no more parts than the cores the
// process may run on: on one core the others would only wait for it, and a one-off process
// would start a pool thread for nothing.
std::vector<int> partsOfRuns(const CStyleTextHandler& text, int first, int last)
{
    constexpr int64_t kPartBytes = 32 * 1024;
    constexpr int kMostParts = 4;
    const int64_t from = runStart(text, first);
    const int64_t length = runStart(text, last) - from;
    const int mostParts = std::clamp(QThread::idealThreadCount(), 1, kMostParts);
    const int parts = static_cast<int>(std::clamp<int64_t>(length / kPartBytes, 1, mostParts));
    std::vector<int> cuts { first };
    int i = first + 1;
    for (int part = 1; part < parts; ++part) {
        const int64_t target = from + length * part / parts;
        while (i < last && (runStart(text, i) < target || isHtmlFont(text.GetRun(i).scrpFont)))
            ++i;
        if (i >= last)
            break;
        cuts.push_back(i++);
    }
    cuts.push_back(last);
    return cuts;
}

// The plain text of the runs first .. last - 1 in parts that follow one another, a long
// stretch decoded in parts at once: it is the last step of a look-up.
std::vector<std::string> plainTextOfStretch(const CStyleTextHandler& text, int first, int last)
{
    const std::vector<int> cuts = partsOfRuns(text, first, last);
    std::vector<std::string> parts(cuts.size() - 1);
    runEach(static_cast<int>(parts.size()), [&](int part) {
        const auto at = static_cast<size_t>(part);
        std::string& plain = parts[at];
        plain = plainTextOfRuns(text, cuts[at], cuts[at + 1]);
        // The engine's own marks (around notes, before romaji) are no text.
        makePlainText(plain);
    });
    return parts;
}

} // namespace

std::vector<std::string> styledPlainTextParts(const CStyleTextHandler& text)
{
    return plainTextOfStretch(text, 0, text.GetRunCount());
}

std::string styledPlainText(const CStyleTextHandler& text)
{
    std::vector<std::string> parts = styledPlainTextParts(text);
    std::string plain = std::move(parts.front());
    for (size_t part = 1; part < parts.size(); ++part)
        plain += parts[part];
    return plain;
}
