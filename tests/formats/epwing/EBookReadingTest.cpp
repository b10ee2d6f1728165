#include <gtest/gtest.h>

#include "EBookTestSupport.h"
#include "formats/epwing/EBookAttributes.h"
#include "support/EngineTestSupport.h"
#include "support/QStringPrinters.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;

TEST_F(SampleBookTest, ReadsAnEntryWithItsMarksLinksAndGraphics)
{
    const DictionaryElement eat = firstHit(u"たべる"_s);
    const EBLocation see = firstHit(u"みる"_s).anchor();
    const AttributedText entry = book.getEntry(eat.anchor());
    const QString jump = EBookAnchorReference(EBookReference::Jump, see).url();
    const QString shown = withLinks(entry);
    const QString soundStart = u"音[見|%1][声|"_s.arg(jump);
    EXPECT_EQ(shown.left(shown.indexOf(soundStart)),
        u" たべる【食べる】\rto eat 強調2x\r 参照[→見る|%1]\r1１\\\uFFFC\uFFFC\r\uFFFC\r図\r"_s.arg(
            jump));

    // The sound's link covers what follows the reference inside it.
    const qsizetype koe = entry.text().indexOf(u"声");
    const auto sound = EBookReference::fromUrl(entry.attributesAt(koe).link);
    ASSERT_TRUE(sound);
    ASSERT_EQ(sound->referenceType(), EBookReference::Sound);
    const auto& data = static_cast<const EBookDataReference&>(*sound);
    EXPECT_EQ(data.beginLocation().ebook, book.ebookNumber());
    EXPECT_LT(data.beginLocation().page * 2048 + data.beginLocation().offset,
        data.endLocation().page * 2048 + data.endLocation().offset);

    const qsizetype emphasis = entry.text().indexOf(u"強調");
    EXPECT_EQ(entry.attributesAt(emphasis).custom.value(kUnderlineKey), 1);
    EXPECT_TRUE(entry.attributesAt(emphasis + 2).superscript);
    EXPECT_EQ(entry.attributesAt(emphasis + 3).custom.value(kBaselineOffsetKey), -2.0);
    // Keyword runs stay uncoloured while the user has chosen no keyword colour.
    EXPECT_FALSE(entry.attributesAt(1).color);
    const QVariantMap image = entry.attributesAt(entry.text().indexOf(u"\uFFFC\r図"))
                                  .custom.value(u"ebImage"_s)
                                  .toMap();
    EXPECT_EQ(image.value(u"type"_s), EBookReference::ColorGraphic);
    EXPECT_EQ(image.value(u"book"_s), book.ebookNumber());
    // The graphic and both gaiji glyphs are in place as BMP data.
    const qsizetype graphic = entry.text().indexOf(u"\uFFFC\r図");
    EXPECT_TRUE(
        entry.attributesAt(graphic).custom.value(u"imageData"_s).toByteArray().startsWith("BM"));
    const qsizetype gaiji = entry.text().indexOf(u"\uFFFC\uFFFC");
    for (const qsizetype glyph : { gaiji, gaiji + 1 })
        EXPECT_TRUE(
            entry.attributesAt(glyph).custom.value(u"imageData"_s).toByteArray().startsWith("BM"));
}

TEST_F(SampleBookTest, PlainTextHasNoMarksAndDropsOneLeadingSpace)
{
    EXPECT_EQ(book.getPlainTextForHit(hitOf(firstHit(u"たべる"_s))),
        u"たべる【食べる】\rto eat 強調2x\r 参照→見る\r1１\\[🔴a121][🔴a121]\r図\r音見声\r "_s);
    // Its text begins with the entry's indent and a space of its own.
    EXPECT_TRUE(book.getPlainTextForHit(hitOf(firstHit(u"くうはく"_s))).startsWith(u" two spaces"));
}

TEST_F(SampleBookTest, EachReadChoosesItsModeAndTheSwitchesOnlySetTheDefault)
{
    const EBLocation eat = firstHit(u"たべる"_s).anchor();
    const AttributedText linked = book.getEntry(eat, { false, false });
    {
        // A plain-text read elsewhere in the process leaves a read that says otherwise alone.
        const ScopedGlobal plain(gEBPlainText, true);
        EXPECT_EQ(book.getEntry(eat, { false, false }), linked);
        EXPECT_EQ(book.getEntry(eat).runs().size(), 1);
    }
    const AttributedText unlinked = book.getEntry(eat, { false, true });
    EXPECT_EQ(withLinks(unlinked), linked.text());
    EXPECT_GT(unlinked.runs().size(), 1); // attributes stay
}

TEST_F(SampleBookTest, SecondReadAddsTheNextPieceWhenThereIsOne)
{
    const EBLocation see = firstHit(u"みる"_s).anchor();
    const std::optional<AttributedText> both = book.getEntry2(see);
    ASSERT_TRUE(both);
    EXPECT_TRUE(both->text().startsWith(book.getEntry(see).text()));
    EXPECT_TRUE(both->text().contains(u"two spaces"));

    const QList<DictionaryElement> numbered = book.search(u"れんばん60"_s, EBook::kWordSearch, 2);
    ASSERT_EQ(numbered.size(), 2);
    const EBLocation last = numbered[1].anchor();
    EXPECT_EQ(book.getEntry2(last)->text(), book.getEntry(last).text());

    // Positions the library cannot seek: no second read, an empty heading and entry; one it
    // can seek but not read: an empty entry.
    EXPECT_FALSE(book.getEntry2({ 0, 0, 0 }));
    EXPECT_EQ(book.stringHeading({ -1, 0 }).text(), u"");
    EXPECT_EQ(book.getEntry({ 0, 0, 0 }).text(), u"");
    EXPECT_EQ(book.getEntry({ 0, 0x7FFFFFF, 0 }).text(), u"");
}
