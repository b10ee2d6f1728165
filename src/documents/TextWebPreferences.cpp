#include "documents/TextWebPreferences.h"

#include <cmath>

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocument>

#include "japanese/EncodingConversion.h"
#include "japanese/gui/EncodingMenus.h"

namespace {

const QString kHelvetica = QStringLiteral("Helvetica");
// The size of the Helvetica sets when the text font has none.
constexpr double kFallbackFontSize = 14.0;
// How far into the bytes a meta charset is looked for.
constexpr qsizetype kCharsetSearchLength = 1024;

QString utf8Name()
{
    return ianaNameFromEncoding(Encoding::UTF8).value_or(QStringLiteral("UTF-8"));
}

// A font sized in pixels has no point size: 0.
double pointSizeOf(const QFont& font)
{
    return std::max(0.0, font.pointSizeF());
}

WebPreferenceSet& textSet()
{
    static WebPreferenceSet set { QStringLiteral("TextWebPreferences"), {}, 0, {} };
    return set;
}

WebPreferenceSet& helveticaSet()
{
    static WebPreferenceSet set { QStringLiteral("HelvWebPreferences"), {}, 0, {} };
    return set;
}

WebPreferenceSet& utf8Set()
{
    static WebPreferenceSet set { QStringLiteral("TextWebPreferencesUTF8"), {}, 0, {} };
    return set;
}

// Helvetica at the scaled size of the font, or of 14 points for a font without a point size.
void fillHelvetica(WebPreferenceSet& set, double scale, const QFont& font)
{
    const double size = pointSizeOf(font);
    set.standardFontFamily = kHelvetica;
    set.defaultFontSize = static_cast<int>(scale * (size > 0 ? size : kFallbackFontSize));
    set.defaultTextEncodingName = utf8Name();
}

// Whether each set was filled; it is before its first use.
bool gTextFilled = false;
bool gHelveticaFilled = false;
bool gUtf8Filled = false;

// The decoder of bytes that name their encoding (a byte-order mark or a meta charset); none
// when they name none, or one this system cannot read.
std::optional<QStringDecoder> declaredDecoder(const QByteArray& html)
{
    static const QRegularExpression kMetaCharset(
        QStringLiteral(R"(<meta[^>]*charset\s*=)"), QRegularExpression::CaseInsensitiveOption);
    const bool bom = html.startsWith("\xEF\xBB\xBF") || html.startsWith("\xFE\xFF")
        || html.startsWith("\xFF\xFE");
    if (!bom
        && !kMetaCharset.match(QString::fromLatin1(html.left(kCharsetSearchLength))).hasMatch())
        return std::nullopt;
    QStringDecoder decoder = QStringDecoder::decoderForHtml(html);
    if (!decoder.isValid())
        return std::nullopt;
    return decoder;
}

QString decodedHtml(const QByteArray& html, const HtmlImportOptions& options)
{
    if (std::optional<QStringDecoder> decoder = declaredDecoder(html))
        return decoder->decode(html);
    const QString name
        = options.textEncodingName.value_or(options.preferences.defaultTextEncodingName);
    if (const std::optional<CFStringEncoding> encoding = encodingFromIANAName(name)) {
        if (std::optional<QString> text
            = createCFStringFromBytes(html.constData(), html.size(), *encoding))
            return *text;
    }
    return QString::fromUtf8(html);
}

} // namespace

const WebPreferenceSet& TextWebPreferences::textWebPreferences()
{
    if (!gTextFilled)
        update();
    return textSet();
}

const WebPreferenceSet& TextWebPreferences::helveticaWebPreferences()
{
    if (!gHelveticaFilled)
        updateHelv();
    return helveticaSet();
}

const WebPreferenceSet& TextWebPreferences::utf8TextWebPreferences()
{
    if (!gUtf8Filled)
        updateUTF8();
    return utf8Set();
}

void TextWebPreferences::update(const QFont& font)
{
    gTextFilled = true;
    WebPreferenceSet& set = textSet();
    set.standardFontFamily = font.family();
    set.defaultFontSize = static_cast<int>(pointSizeOf(font));
    set.defaultTextEncodingName = utf8Name();
}

void TextWebPreferences::updateHelv(const QFont& font)
{
    gHelveticaFilled = true;
    fillHelvetica(helveticaSet(), 1.0, font);
}

void TextWebPreferences::updateUTF8(const QFont& font)
{
    gUtf8Filled = true;
    fillHelvetica(utf8Set(), 0.95, font);
}

HtmlImportOptions TextWebPreferences::webOption()
{
    return { textWebPreferences(), std::nullopt, std::nullopt };
}

HtmlImportOptions TextWebPreferences::webOptionWithEncoding(
    CFStringEncoding encoding, const std::optional<QUrl>& baseURL)
{
    // The encoding does not depend on there being a base.
    return { helveticaWebPreferences(), baseURL, ianaNameFromEncoding(encoding) };
}

CFStringEncoding TextWebPreferences::encoding()
{
    return encodingFromIANAName(textWebPreferences().defaultTextEncodingName)
        .value_or(Encoding::Undetermined);
}

void TextWebPreferences::setEncoding(CFStringEncoding encoding)
{
    textWebPreferences();
    if (const std::optional<QString> name = ianaNameFromEncoding(encoding))
        textSet().defaultTextEncodingName = *name;
}

void TextWebPreferences::setUTF8Encoding()
{
    setEncoding(Encoding::UTF8);
}

std::unique_ptr<QTextDocument> readHtmlWithOptions(
    const QByteArray& html, const HtmlImportOptions& options)
{
    const WebPreferenceSet& set = options.preferences;
    QFont font = textFont();
    if (!set.standardFontFamily.isEmpty())
        font.setFamily(set.standardFontFamily);
    if (set.defaultFontSize > 0)
        font.setPointSize(set.defaultFontSize);
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(font);
    if (options.baseUrl)
        document->setBaseUrl(*options.baseUrl);
    document->setHtml(decodedHtml(html, options));
    return document;
}
