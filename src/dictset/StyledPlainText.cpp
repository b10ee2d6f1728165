#include "dictset/StyledPlainText.h"

#include <optional>

#include <QString>

#include "engine/dict/ArticlePlainText.h"
#include "engine/styled/StyleTextHandler.h"
#include "japanese/EncodingConversion.h"
#include "japanese/EncodingTable.h"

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

QString decoded(const char* bytes, int64_t length, CFStringEncoding encoding)
{
    return createCFStringFromBytes(bytes, length, encoding).value_or(QString());
}

} // namespace

std::string styledPlainText(const CStyleTextHandler& text)
{
    QString plain;
    std::string html; // consecutive HTML runs, UTF-8, stripped together
    const auto flushHtml = [&] {
        if (html.empty())
            return;
        const int64_t length = htmlToPlainText(html.data(), nullptr);
        plain += QString::fromUtf8(html.data(), static_cast<qsizetype>(length));
        html.clear();
    };
    for (int i = 0; i < text.GetRunCount(); ++i) {
        const ScrpSTElement& run = text.GetRun(i);
        const int64_t start = run.scrpStartChar;
        const int64_t end
            = i + 1 < text.GetRunCount() ? text.GetRun(i + 1).scrpStartChar : text.GetLength();
        const char* bytes = text.GetText() + start;
        const int64_t length = end - start;
        if (run.scrpFont == kFontCodeRecord) {
            flushHtml();
            const int32_t record = recordIndexOfRun(bytes, length);
            if (record >= 0 && record < text.Records().size())
                plain += text.Records()[record].text();
            continue;
        }
        const QString part = decoded(bytes, length, encodingOfFont(run.scrpFont));
        if (isHtmlFont(run.scrpFont)) {
            html += part.toStdString();
        } else {
            flushHtml();
            plain += part;
        }
    }
    flushHtml();
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The engine's own marks (around notes, before romaji) are no text.
    plain.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n'; });
    return plain.toStdString();
}
