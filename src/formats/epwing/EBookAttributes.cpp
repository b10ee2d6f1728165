/*
 * Builds the tables of text attributes that e-book runs look up by key, one for article text and
 * one for headings. Each rebuild reads the current text size (and, for articles, the keyword
 * colour), fills a local table without the lock, and hands it to store(), which swaps it in under
 * the mutex. Lookups from other threads therefore see the old table or the new one, not a
 * half-filled one. The shared instances fill themselves once on first use; a later change of
 * preferences shows only after another updateAttributesWith().
 */
#include "formats/epwing/EBookAttributes.h"

#include "engine/prefs/EngineGlobals.h"
#include "util/process/Defaults.h"
#include "util/text/TextMeasure.h"

namespace {

constexpr double kFallbackTextSize = 12;
constexpr double kHeadingSmallScale = 0.75;
constexpr double kContentSubscriptOffset = -2.0;
constexpr int kSingleUnderline = 1;

TextAttributes fontAttributes(const EBookFont& font)
{
    TextAttributes attributes;
    attributes.fontFamily = font.family;
    attributes.pointSize = font.pointSize;
    return attributes;
}

// A colour stored as "#rrggbb" under "eb:keyword"; nothing for any other value.
std::optional<RGBColor> keywordColor()
{
    const QString text = defaultsObjectForKey(QStringLiteral("eb:keyword")).toString();
    if (text.size() != 7 || !text.startsWith(u'#'))
        return std::nullopt;
    bool ok = false;
    const uint32_t rgb = text.mid(1).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // Widens 8 bits to 16 by repeating the byte, so full intensity stays full: 0xFF becomes 0xFFFF
    // and 0x80 becomes 0x8080. "#FF8000" gives 0xFFFF, 0x8080, 0.
    constexpr int kByteToComponent = 0x101;
    return makeRGBColor(((rgb >> 16) & 0xFF) * kByteToComponent,
        ((rgb >> 8) & 0xFF) * kByteToComponent, (rgb & 0xFF) * kByteToComponent);
}

} // namespace

EBookFont defaultEBookFont()
{
    return { {}, gTextSize > 0 ? double(gTextSize) : kFallbackTextSize };
}

FontAttributes::~FontAttributes() = default;

std::optional<TextAttributes> FontAttributes::attributeForKey(const QString& key) const
{
    std::lock_guard lock(mMutex);
    const auto found = mContentAttributes.constFind(key);
    if (found == mContentAttributes.constEnd())
        return std::nullopt;
    // Returned as a copy made under the lock, so the caller's attributes outlive a later store().
    return *found;
}

EBookFont FontAttributes::baseFont() const
{
    std::lock_guard lock(mMutex);
    return mBaseFont;
}

// The table is compared as well as the font because the keyword colour can change while the font
// stays the same.
void FontAttributes::store(EBookFont base, QHash<QString, TextAttributes> table)
{
    std::lock_guard lock(mMutex);
    // Every article asks for a rebuild; while the font is unchanged nothing is written, so
    // articles rendered on several threads only read.
    if (base == mBaseFont && table == mContentAttributes)
        return;
    mBaseFont = std::move(base);
    mContentAttributes = std::move(table);
}

ContentAttributes::ContentAttributes()
{
    updateAttributesWith(std::nullopt);
}

ContentAttributes& ContentAttributes::shared()
{
    static ContentAttributes instance;
    return instance;
}

void ContentAttributes::updateAttributesWith(const std::optional<EBookFont>& font)
{
    const EBookFont base = font.value_or(defaultEBookFont());
    const EBookFont small = base; // the same size: the text system's superscript shrinks it
    QHash<QString, TextAttributes> table;
    table.insert(QStringLiteral("eb:text"), fontAttributes(base));

    TextAttributes superscript = fontAttributes(small);
    superscript.superscript = true;
    table.insert(QStringLiteral("eb:superscript"), superscript);

    TextAttributes subscript = fontAttributes(small);
    subscript.custom.insert(kBaselineOffsetKey, kContentSubscriptOffset);
    table.insert(QStringLiteral("eb:subscript"), subscript);

    // Copied after the subscript has its offset, so gaiji codes are lowered by 2 points as well as
    // underlined.
    TextAttributes gaijiCode = subscript;
    gaijiCode.custom.insert(kUnderlineKey, kSingleUnderline);
    table.insert(QStringLiteral("eb:gaijicode"), gaijiCode);

    // Starts from empty attributes rather than the base font: merged into a run, it adds the
    // underline and leaves the run's family and size alone.
    TextAttributes emphasis;
    emphasis.custom.insert(kUnderlineKey, kSingleUnderline);
    table.insert(QStringLiteral("eb:emphasis"), emphasis);

    TextAttributes keyword;
    // Without a valid colour this entry sets nothing, and keyword runs keep the colour they have.
    keyword.color = keywordColor();
    table.insert(QStringLiteral("eb:keyword"), keyword);

    store(base, std::move(table));
}

HeadingAttributes::HeadingAttributes()
{
    updateAttributesWith(std::nullopt);
}

HeadingAttributes& HeadingAttributes::shared()
{
    static HeadingAttributes instance;
    return instance;
}

void HeadingAttributes::updateAttributesWith(const std::optional<EBookFont>&)
{
    const EBookFont base = defaultEBookFont();
    // Three quarters of the text size: 12 points give 9. Unlike article text, the reduction is
    // made here, so the superscript flag stays unset and the offsets below do the raising and
    // lowering.
    const EBookFont small { base.family, base.pointSize * kHeadingSmallScale };
    const FontVerticalMetrics baseMetrics = measureVerticalMetrics(FontRole::Text, base.pointSize);
    const FontVerticalMetrics smallMetrics
        = measureVerticalMetrics(FontRole::Text, small.pointSize);
    QHash<QString, TextAttributes> table;
    table.insert(QStringLiteral("eb:text"), fontAttributes(base));

    // Raised so that the small font's top meets the text's top, and lowered so that the
    // bottoms meet; offsets are stored in single precision as the text system keeps them.
    TextAttributes superscript = fontAttributes(small);
    superscript.custom.insert(kBaselineOffsetKey, float(baseMetrics.ascent - smallMetrics.ascent));
    table.insert(QStringLiteral("eb:superscript"), superscript);

    TextAttributes subscript = fontAttributes(small);
    subscript.custom.insert(kBaselineOffsetKey, float(baseMetrics.descent - smallMetrics.descent));
    table.insert(QStringLiteral("eb:subscript"), subscript);

    TextAttributes dictionary = fontAttributes(base);
    // Full green, on the same 16-bit component scale as the keyword colour.
    dictionary.color = makeRGBColor(0, 0xFFFF, 0);
    table.insert(QStringLiteral("eb:dictionary"), dictionary);

    store(base, std::move(table));
}
