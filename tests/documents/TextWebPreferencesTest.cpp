/*
 * Checks the three process-wide preference sets that HTML reading draws on: sizes and families
 * derived from a font, the encoding kept by the text set, and what both do to documents read from
 * bytes. Options go by two routes: webOption carries the text set with its current encoding, while
 * webOptionWithEncoding carries the Helvetica set with an encoding and base URL given per call.
 * Since the sets outlive a test, a test that changes them first declares a RestoredSets, and its
 * expectations depend on the order of update and setEncoding calls.
 */
#include "documents/TextWebPreferences.h"

#include <QFont>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "documents/DocumentTypes.h"
#include "documents/TextDocument.h"
#include "japanese/TextConverter.h"
#include "japanese/gui/EncodingMenus.h"
#include "support/QStringPrinters.h"

namespace {

// The QFont constructor takes whole points only, so a size such as 13.5 has to be set afterwards.
QFont fontOfPoints(const QString& family, double points)
{
    QFont font(family);
    font.setPointSizeF(points);
    return font;
}

// The sets are the process's: each test leaves them as the text font made them.
struct RestoredSets {
    // A destructor does this so that the sets are put back even when a failed ASSERT returns from
    // the test early.
    ~RestoredSets()
    {
        TextWebPreferences::update();
        TextWebPreferences::updateHelv();
        TextWebPreferences::updateUTF8();
    }
};

QByteArray encoded(const QString& text, CFStringEncoding encoding)
{
    // Text that cannot be encoded completely becomes an empty array, so the caller's comparison of
    // the read text fails instead of an empty optional being dereferenced.
    return encodeCompletely(text, encoding).value_or(QByteArray());
}

TEST(TextWebPreferencesTest, SizesFollowTheTextFont)
{
    const RestoredSets restore;
    // The last three numbers are the sizes expected in the text, Helvetica and UTF-8 sets.
    // Fractions are dropped, not rounded: 13.5 gives 13, and 0.95 × 12 = 11.4 gives 11.
    struct Case {
        const char* what;
        QFont font;
        int text, helvetica, utf8;
    };
    QFont pixelSized(QStringLiteral("DejaVu Serif"));
    // A QFont sized in pixels reports -1 as its point size, which must not reach a set as a size.
    pixelSized.setPixelSize(18);
    const Case cases[] = {
        // 0.95 × 13.5 = 12.825
        { "13.5 points", fontOfPoints(QStringLiteral("DejaVu Serif"), 13.5), 13, 13, 12 },
        { "12 points", fontOfPoints(QStringLiteral("DejaVu Serif"), 12), 12, 12, 11 },
        // No point size: the Helvetica sets take 14 (0.95 × 14 = 13.3), the text set 0.
        { "sized in pixels", pixelSized, 0, 14, 13 },
    };
    for (const Case& c : cases) {
        // Each set has its own update call; all three are needed before the sizes are compared.
        TextWebPreferences::update(c.font);
        TextWebPreferences::updateHelv(c.font);
        TextWebPreferences::updateUTF8(c.font);
        EXPECT_EQ(TextWebPreferences::textWebPreferences().defaultFontSize, c.text) << c.what;
        EXPECT_EQ(TextWebPreferences::helveticaWebPreferences().defaultFontSize, c.helvetica)
            << c.what;
        EXPECT_EQ(TextWebPreferences::utf8TextWebPreferences().defaultFontSize, c.utf8) << c.what;
    }
    // The last case's font is still in force here. The text set takes its family from that font,
    // while the other two stay with Helvetica although they were given DejaVu Serif.
    EXPECT_EQ(TextWebPreferences::textWebPreferences().standardFontFamily, "DejaVu Serif");
    EXPECT_EQ(TextWebPreferences::helveticaWebPreferences().standardFontFamily, "Helvetica");
    EXPECT_EQ(TextWebPreferences::utf8TextWebPreferences().standardFontFamily, "Helvetica");
    EXPECT_EQ(TextWebPreferences::textWebPreferences().identifier, "TextWebPreferences");
    EXPECT_EQ(TextWebPreferences::helveticaWebPreferences().identifier, "HelvWebPreferences");
    EXPECT_EQ(TextWebPreferences::utf8TextWebPreferences().identifier, "TextWebPreferencesUTF8");
}

TEST(TextWebPreferencesTest, TheTextSetKeepsTheEncodingItIsGiven)
{
    const RestoredSets restore;
    TextWebPreferences::update(fontOfPoints(QStringLiteral("DejaVu Sans"), 12));
    EXPECT_EQ(TextWebPreferences::encoding(), Encoding::UTF8);
    TextWebPreferences::setEncoding(Encoding::ShiftJIS);
    EXPECT_EQ(TextWebPreferences::encoding(), Encoding::ShiftJIS);
    // The encoding is kept as a number but handed to the HTML reader as an IANA name, so both
    // forms have to agree.
    EXPECT_EQ(TextWebPreferences::webOption().preferences.defaultTextEncodingName,
        *ianaNameFromEncoding(Encoding::ShiftJIS));
    // A number without a name changes nothing.
    TextWebPreferences::setEncoding(0x7777);
    EXPECT_EQ(TextWebPreferences::encoding(), Encoding::ShiftJIS);
    TextWebPreferences::setEncoding(Encoding::DetectAutomatically);
    EXPECT_EQ(TextWebPreferences::encoding(), Encoding::DetectAutomatically);
    TextWebPreferences::setUTF8Encoding();
    EXPECT_EQ(TextWebPreferences::encoding(), Encoding::UTF8);
    // The font changing again sets UTF-8 as well.
    TextWebPreferences::setEncoding(Encoding::EUCJP);
    // EUC-JP was set just before, so the UTF-8 found next can only come from this update. Code
    // that changes the font and wants another encoding must therefore call setEncoding after
    // update, not before.
    TextWebPreferences::update(fontOfPoints(QStringLiteral("DejaVu Sans"), 14));
    EXPECT_EQ(TextWebPreferences::encoding(), Encoding::UTF8);
}

TEST(TextWebPreferencesTest, TheEncodingIsPassedWithAndWithoutABase)
{
    const QUrl base = QUrl::fromLocalFile(QStringLiteral("/tmp/dicts/amer.dic"));
    const HtmlImportOptions withBase
        = TextWebPreferences::webOptionWithEncoding(Encoding::EUCJP, base);
    const HtmlImportOptions withoutBase
        = TextWebPreferences::webOptionWithEncoding(Encoding::EUCJP, std::nullopt);
    EXPECT_EQ(withBase.baseUrl, base);
    EXPECT_EQ(withoutBase.baseUrl, std::nullopt);
    for (const HtmlImportOptions& options : { withBase, withoutBase }) {
        ASSERT_TRUE(options.textEncodingName.has_value());
        // The name is turned back into a number before comparing, so the check does not depend on
        // which spelling of the name is used.
        EXPECT_EQ(encodingFromIANAName(*options.textEncodingName), Encoding::EUCJP);
        EXPECT_EQ(options.preferences.identifier, "HelvWebPreferences");
    }
    // And it decides how bytes without a charset of their own are read.
    const QByteArray html
        = QByteArray("<p>") + encoded(QStringLiteral("辞書"), Encoding::EUCJP) + "</p>";
    // These EUC-JP bytes are not valid UTF-8 and the markup declares no charset, so the two
    // characters come out right only if the encoding in the options is used.
    EXPECT_EQ(readHtmlWithOptions(html, withoutBase)->toPlainText(), "辞書");
}

TEST(TextWebPreferencesTest, BytesAreReadInTheEncodingTheyDeclareElseTheSets)
{
    const RestoredSets restore;
    TextWebPreferences::update(fontOfPoints(QStringLiteral("DejaVu Sans"), 12));
    // The declared charset and the set's encoding disagree in this sample and in sjisMeta, which
    // shows that the declaration wins in both directions; sjisPlain declares nothing and leaves
    // the choice to the set.
    const QByteArray utf8Meta
        = "<html><head><meta charset=\"utf-8\"></head><body>日本語</body></html>";
    const QByteArray sjisPlain
        = "<html><body>" + encoded(QStringLiteral("日本語"), Encoding::ShiftJIS) + "</body></html>";
    const QByteArray sjisMeta
        = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"
          "</head><body>"
        + encoded(QStringLiteral("日本語"), Encoding::ShiftJIS) + "</body></html>";
    struct Case {
        const char* what;
        CFStringEncoding setEncoding;
        QByteArray html;
    };
    const Case cases[] = {
        { "declared UTF-8, set Shift-JIS", Encoding::ShiftJIS, utf8Meta },
        { "undeclared Shift-JIS, set Shift-JIS", Encoding::ShiftJIS, sjisPlain },
        { "declared Shift-JIS, set UTF-8", Encoding::UTF8, sjisMeta },
        { "byte-order mark, set Shift-JIS", Encoding::ShiftJIS, "\xEF\xBB\xBF<p>日本語</p>" },
    };
    for (const Case& c : cases) {
        TextWebPreferences::setEncoding(c.setEncoding);
        EXPECT_EQ(
            readHtmlWithOptions(c.html, TextWebPreferences::webOption())->toPlainText().trimmed(),
            "日本語")
            << c.what;
    }
    // Bytes that are not in the set's encoding are read as UTF-8.
    TextWebPreferences::setEncoding(Encoding::ShiftJIS);
    // The first three bytes are 日 in UTF-8, yet they would also pass as Shift-JIS and read 譌･. The
    // 0xFF, which is valid in neither encoding, is what rules Shift-JIS out. Only the first
    // character is compared because that stray byte follows it.
    EXPECT_EQ(readHtmlWithOptions("<p>\xE6\x97\xA5\xFF</p>", TextWebPreferences::webOption())
                  ->toPlainText()
                  .left(1),
        "日");
}

TEST(TextWebPreferencesTest, HtmlDocumentsAreLaidOutInTheTextSetsFont)
{
    const RestoredSets restore;
    TextWebPreferences::update(fontOfPoints(QStringLiteral("DejaVu Serif"), 13.5));
    TextDocument document(DocumentTypes::kHtml);
    QString error;
    ASSERT_TRUE(document.readFromData("<p>辞書</p>", DocumentTypes::kHtml, &error))
        << error.toStdString();
    ASSERT_NE(document.fileContents(), nullptr);
    EXPECT_EQ(document.fileContents()->defaultFont().family(), "DejaVu Serif");
    // QFont would round 13.5 points to 14, so 13 shows that the size came from the text set, where
    // the fraction is dropped.
    EXPECT_EQ(document.fileContents()->defaultFont().pointSize(), 13);

    // A font chosen later reaches documents read afterwards.
    TextWebPreferences::update(fontOfPoints(QStringLiteral("DejaVu Sans"), 16));
    // The same document object is read a second time: the new font arrives with the reading, and
    // the contents are fetched again afterwards.
    ASSERT_TRUE(document.readFromData("<p>辞書</p>", DocumentTypes::kHtml, &error));
    EXPECT_EQ(document.fileContents()->defaultFont().family(), "DejaVu Sans");
    EXPECT_EQ(document.fileContents()->defaultFont().pointSize(), 16);
}

} // namespace
