/*
 * Checks how the heading and article attribute providers turn a font, the text size and the user's
 * defaults into attributes by key, and how book references survive being written as a URL and read
 * back. The providers are shared objects: a test sets the globals and defaults first, calls
 * updateAttributesWith, and only then asks for attributes. The reference tests share no state;
 * they compare url() with a literal and hand the result to fromUrl.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "engine/prefs/EngineGlobals.h"
#include "formats/epwing/EBookAttributes.h"
#include "formats/epwing/EBookReference.h"
#include "support/EngineTestSupport.h"
#include "util/process/Defaults.h"
#include "util/text/TextMeasure.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;

namespace {

// Fonts whose ascent is the point size and whose descent is a quarter of it.
class SquareMetrics : public TextMeasure {
public:
    // The font role is ignored, so expected offsets follow from the size alone: 20 points give 20
    // and 5, 15 points give 15 and 3.75.
    FontVerticalMetrics verticalMetrics(FontRole, double pointSize) const override
    {
        return { pointSize, pointSize / 4 };
    }
};

// Missing attributes and a missing offset key both read as 0, so only a nonzero expectation proves
// that an offset was set.
double offsetOf(const std::optional<TextAttributes>& attributes)
{
    return attributes ? attributes->custom.value(kBaselineOffsetKey).toDouble() : 0;
}

} // namespace

TEST(EBookAttributes, HeadingsHaveTheirOwnKeysAndRaiseBySmallerFontMetrics)
{
    const ScopedGlobal size(gTextSize, int16_t(20));
    const TextMeasure::Installed metrics(std::make_shared<const SquareMetrics>());
    HeadingAttributes& heading = HeadingAttributes::shared();
    // Neither part of the given font is used: the base font comes out without a family and at 20
    // points, the global text size, not 40.
    heading.updateAttributesWith(EBookFont { u"Ignored"_s, 40 });
    EXPECT_EQ(heading.baseFont(), (EBookFont { {}, 20 }));
    for (const char16_t* key : { u"eb:emphasis", u"eb:keyword", u"eb:gaijicode" })
        EXPECT_FALSE(heading.attributeForKey(QString::fromUtf16(key)))
            << QString::fromUtf16(key).toStdString();
    // Small font 15 points: raised by 20 - 15, the subscript by 5 - 3.75.
    EXPECT_DOUBLE_EQ(offsetOf(heading.attributeForKey(u"eb:superscript"_s)), 5.0);
    EXPECT_DOUBLE_EQ(offsetOf(heading.attributeForKey(u"eb:subscript"_s)), 1.25);
    EXPECT_EQ(heading.attributeForKey(u"eb:subscript"_s)->pointSize, 15.0);
    EXPECT_EQ(heading.attributeForKey(u"eb:dictionary"_s)->color, makeRGBColor(0, 0xFFFF, 0));
}

TEST(EBookAttributes, ArticlesUseTheGivenFontAndColourKeywordsOnlyWhenTheUserChoseOne)
{
    ContentAttributes& content = ContentAttributes::shared();
    // An empty value leaves no colour to find, so the update after it must give keywords none.
    defaultsSetObjectForKey({}, u"eb:keyword"_s);
    content.updateAttributesWith(EBookFont { u"Serif"_s, 18 });
    EXPECT_EQ(content.attributeForKey(u"eb:text"_s)->fontFamily, u"Serif");
    EXPECT_FALSE(content.attributeForKey(u"eb:keyword"_s)->color);
    // An article superscript carries the flag and keeps the full 18 points, where a heading
    // shrinks to 15 and shifts the baseline.
    const std::optional<TextAttributes> superscript = content.attributeForKey(u"eb:superscript"_s);
    EXPECT_TRUE(superscript->superscript);
    EXPECT_EQ(superscript->pointSize, 18.0);
    EXPECT_DOUBLE_EQ(offsetOf(content.attributeForKey(u"eb:subscript"_s)), -2.0);
    EXPECT_EQ(content.attributeForKey(u"eb:emphasis"_s)->custom.value(kUnderlineKey), 1);

    defaultsSetObjectForKey(u"#ff8000"_s, u"eb:keyword"_s);
    content.updateAttributesWith(std::nullopt);
    // Each 8-bit channel is widened by repeating its byte: 0x80 becomes 0x8080 and 0xFF becomes
    // 0xFFFF.
    EXPECT_EQ(content.attributeForKey(u"eb:keyword"_s)->color, makeRGBColor(0xFFFF, 0x8080, 0));
    EXPECT_EQ(content.baseFont(), defaultEBookFont());
    // The provider and the defaults outlive this test, so the colour is cleared and the attributes
    // computed again; otherwise later tests would meet orange keywords.
    defaultsSetObjectForKey({}, u"eb:keyword"_s);
    content.updateAttributesWith(std::nullopt);
}

TEST(EBookReference, UrlsRoundTripAndOthersAreRefused)
{
    const EBookAnchorReference jump(EBookReference::Jump, { 3, 12, 40 });
    // A gaiji reuses the anchor's fields: the page holds the kind and the offset holds the code,
    // so 0xA121 is written as code=41249.
    const EBookAnchorReference gaiji(EBookReference::GaijiCode, { 3, 1, 0xA121 });
    const EBookDataReference sound(EBookReference::Sound, { 3, 20, 6 }, { 3, 21, 100 });
    const EBookFileReference movie(EBookReference::Movie, u"M 01&x"_s, 3);
    EXPECT_EQ(jump.url(), u"x-yomira-eb:jump?book=3&page=12&offset=40");
    EXPECT_EQ(sound.url(), u"x-yomira-eb:sound?book=3&from=20.6&to=21.100");
    EXPECT_EQ(gaiji.url(), u"x-yomira-eb:gaiji?book=3&kind=1&code=41249");

    const auto readJump = EBookReference::fromUrl(jump.url());
    ASSERT_TRUE(readJump);
    EXPECT_EQ(readJump->referenceType(), EBookReference::Jump);
    // A dynamic_cast to a reference throws when the class is wrong, so the cast also checks which
    // class fromUrl chose.
    EXPECT_EQ(dynamic_cast<const EBookAnchorReference&>(*readJump).anchor(), jump.anchor());
    const auto readGaiji = EBookReference::fromUrl(gaiji.url());
    EXPECT_EQ(readGaiji->referenceType(), EBookReference::GaijiCode);
    EXPECT_EQ(dynamic_cast<const EBookAnchorReference&>(*readGaiji).anchor(), gaiji.anchor());
    const auto readSound = EBookReference::fromUrl(sound.url());
    EXPECT_EQ(
        dynamic_cast<const EBookDataReference&>(*readSound).endLocation(), sound.endLocation());
    const auto readMovie = EBookReference::fromUrl(movie.url());
    EXPECT_EQ(dynamic_cast<const EBookFileReference&>(*readMovie).filename(), u"M 01&x");
    EXPECT_EQ(dynamic_cast<const EBookFileReference&>(*readMovie).ebookNumber(), 3);

    // Positions read from a damaged book may be negative.
    const EBookAnchorReference far(EBookReference::Jump, { 3, -1, INT32_MIN });
    EXPECT_EQ(far.url(), u"x-yomira-eb:jump?book=3&page=-1&offset=-2147483648");
    const auto readFar = EBookReference::fromUrl(far.url());
    ASSERT_TRUE(readFar);
    EXPECT_EQ(dynamic_cast<const EBookAnchorReference&>(*readFar).anchor(), far.anchor());

    // One defect per URL: a foreign scheme, no book, a page that is no number, a start without an
    // offset, an unknown type, and an empty string.
    for (const char* url : { "https://example.org/jump?book=1&page=2&offset=3",
             "x-yomira-eb:jump?page=2&offset=3", "x-yomira-eb:jump?book=1&page=x&offset=3",
             "x-yomira-eb:sound?book=1&from=2&to=3.4", "x-yomira-eb:erase?book=1", "" })
        EXPECT_FALSE(EBookReference::fromUrl(QString::fromUtf8(url))) << url;
}

// Reading must undo the escapes exactly once and leave "+" alone. The name "%41+=#!" is written
// with "%2541"; decoding that twice would give "A", and taking the plus for a space would change
// the name too.
TEST(EBookReference, MovieNamesAreEscapedAsQueryValuesAndComeBackWhole)
{
    struct Case {
        QString name;
        QString url;
    };
    // The library composes names of small letters and digits; others come from links. A "%"
    // is the name's own, never the start of an escape ("%41" stays "%41", not "A").
    for (const Case& row : { Case { u"m0001"_s, u"x-yomira-eb:movie?book=3&name=m0001"_s },
             Case { u"M 01&x"_s, u"x-yomira-eb:movie?book=3&name=M%2001%26x"_s },
             Case { u"%41+=#!"_s, u"x-yomira-eb:movie?book=3&name=%2541+%3D%23!"_s },
             Case { u"映画é"_s, u"x-yomira-eb:movie?book=3&name=%E6%98%A0%E7%94%BB%C3%A9"_s },
             Case { u""_s, u"x-yomira-eb:movie?book=3&name="_s } }) {
        const EBookFileReference movie(EBookReference::Movie, row.name, 3);
        EXPECT_EQ(movie.url(), row.url) << row.name.toStdString();
        const auto read = EBookReference::fromUrl(movie.url());
        ASSERT_TRUE(read) << row.name.toStdString();
        EXPECT_EQ(dynamic_cast<const EBookFileReference&>(*read).filename(), row.name);
    }
}
