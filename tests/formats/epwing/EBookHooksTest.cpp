/*
 * Replays the text library's hook codes into an EBookContainer and checks the text, attributes,
 * links and image references that result. A test lists the calls in reading order and run() passes
 * them through textHooks() one by one; the container gathers text and keeps markers and stocked
 * arguments, from which an end code works out its span. The read mode decides how much beyond the
 * characters is kept. Other tests drive the container directly, to replace image placeholders or
 * to read its markers and stock.
 */
#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include <eb/binary.h>
#include <eb/error.h>

#include "EBookTestSupport.h"
#include "formats/epwing/EBookAttributes.h"
#include "formats/epwing/EBookContainer.h"
#include "formats/epwing/EBookHooks.h"
#include "support/MessageCapture.h"
#include "support/QStringPrinters.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;

namespace {

// Appears as book=7 in the link URLs expected below.
constexpr int32_t kBook = 7;

// One hook call: the code and its argument words.
struct Call {
    EB_Hook_Code code;
    // For a character or font hook the first word is the character code itself; for the others it
    // is a code word, with any parameters after it.
    std::vector<unsigned int> argv;
};

// Wide JIS X 0208 characters of the cases: 音 見 声 and the full-width one.
constexpr unsigned int kOn = 0xB2BB;
constexpr unsigned int kMi = 0xB8AB;
constexpr unsigned int kKoe = 0xC0BC;

// Without `into` the calls go to a fresh container built from the other arguments. With it, those
// arguments have no effect, since the container was set up with its own, and text from earlier
// runs stays in front of the new text until reset().
AttributedText run(const std::vector<Call>& calls, EBookReadMode mode, bool showCode = false,
    const FontAttributes* attributes = &ContentAttributes::shared(), EBookContainer* into = nullptr)
{
    EBookContainer local(kBook, attributes, showCode, mode);
    EBookContainer& container = into ? *into : local;
    for (const Call& call : calls)
        runHook(textHooks(), container, call.code, call.argv);
    return container.attributedString();
}

// The first flag asks for plain text without attributes, the second leaves out links; the third
// keeps its default here.
const EBookReadMode kLinks { false, false };
const EBookReadMode kNoLinks { false, true };
const EBookReadMode kPlain { true, false };

} // namespace

TEST(EBookHooks, CharactersAndLineBreaks)
{
    // A narrow code is folded to its Latin form where there is one: 0xA3B1 is "1" when narrow and
    // "１" when wide. A code without a character, such as 0xA9A1, adds nothing, while a font code
    // is spelled out in unpadded lower-case hex, so 0 gives a single digit. An indent of 4 still
    // gives one space.
    const struct {
        Call call;
        QString text;
    } cases[] = {
        { { EB_HOOK_SET_INDENT, { EB_HOOK_SET_INDENT, 4 } }, u" "_s },
        { { EB_HOOK_NEWLINE, { EB_HOOK_NEWLINE } }, u"\r"_s },
        { { EB_HOOK_NARROW_JISX0208, { 0xA3B1 } }, u"1"_s },
        { { EB_HOOK_WIDE_JISX0208, { 0xA3B1 } }, u"１"_s },
        { { EB_HOOK_NARROW_JISX0208, { 0xA1EF } }, u"\\"_s },
        { { EB_HOOK_NARROW_JISX0208, { 0xA1A1 } }, u" "_s },
        { { EB_HOOK_NARROW_JISX0208, { 0xA3E1 } }, u"a"_s },
        // Row 1 characters without a Latin-1 form keep their JIS form.
        { { EB_HOOK_NARROW_JISX0208, { 0xA1A2 } }, u"、"_s },
        { { EB_HOOK_NARROW_JISX0208, { 0xB0A1 } }, u"亜"_s },
        // Codes outside the two EUC planes decode too: a half-width katakana, bits above 16.
        { { EB_HOOK_WIDE_JISX0208, { 0x8EB1 } }, u"ｱ"_s },
        { { EB_HOOK_WIDE_JISX0208, { 0x1B0A1 } }, u"亜"_s },
        { { EB_HOOK_WIDE_JISX0208, { 0xA9A1 } }, u""_s },
        { { EB_HOOK_NARROW_JISX0208, { 0xA131 } }, u""_s },
        { { EB_HOOK_GB2312, { 0xB0A1 } }, u"啊"_s },
        { { EB_HOOK_NARROW_FONT, { 0xA121 } }, u"[🔴a121]"_s },
        { { EB_HOOK_WIDE_FONT, { 0xB03F } }, u"[🔴b03f]"_s },
        { { EB_HOOK_WIDE_FONT, { 0 } }, u"[🔴0]"_s },
        { { EB_HOOK_NARROW_FONT, { 0xFFFFFFFF } }, u"[🔴ffffffff]"_s },
    };
    // Each case is read in both modes, since these characters must not depend on whether
    // attributes are kept.
    for (const auto& c : cases) {
        for (const EBookReadMode mode : { kLinks, kPlain })
            EXPECT_EQ(run({ c.call }, mode).text(), c.text)
                << "code " << c.call.code << " " << run({ c.call }, mode).text().toStdString();
    }
    // Codes outside the planes one after another, each its own character.
    EXPECT_EQ(
        run({ { EB_HOOK_WIDE_JISX0208, { 0x8EB1 } }, { EB_HOOK_WIDE_JISX0208, { 0x8EB2 } },
                { EB_HOOK_NARROW_JISX0208, { 0xA3B1 } }, { EB_HOOK_WIDE_JISX0208, { 0x8EB3 } } },
            kLinks)
            .text(),
        u"ｱｲ1ｳ"_s);
}

// The character tables are built whole at their first use, by whichever read comes first:
// reads on other threads at that moment wait for the table and see every character.
TEST(EBookHooks, ReadsOnTwoThreadsAtTheTablesFirstUseDecodeAlike)
{
    std::vector<Call> calls;
    // 0xA1 to 0xFE are the 94 cells of a row, so the list has 282 calls, spread over the wide,
    // narrow and GB 2312 decoding.
    for (unsigned int second = 0xA1; second <= 0xFE; ++second) {
        calls.push_back({ EB_HOOK_WIDE_JISX0208, { 0xB000 | second } });
        calls.push_back({ EB_HOOK_NARROW_JISX0208, { 0xA300 | second } });
        calls.push_back({ EB_HOOK_GB2312, { 0xB000 | second } });
    }
    // Holds both threads until the second arrives, so that they start decoding at nearly the same
    // moment.
    std::latch start(2);
    QString texts[2];
    // Each thread writes only its own element of texts, so the array needs no lock.
    const auto read = [&](int i) {
        start.arrive_and_wait();
        texts[i] = run(calls, kPlain).text();
    };
    std::thread other(read, 1);
    read(0);
    // The join must come before texts[1] is read; it is what makes the other thread's write
    // visible here.
    other.join();
    EXPECT_EQ(texts[0], texts[1]);
    // Two equal texts could still lack the same characters, so they are also compared with a read
    // made after both threads are done, and with a known beginning.
    EXPECT_EQ(texts[0], run(calls, kPlain).text());
    // Cells 0xA1 and 0xA2 give one JIS and one GB character each; the narrow codes 0xA3A1 and
    // 0xA3A2 between them add nothing.
    EXPECT_TRUE(texts[0].startsWith(u"亜啊唖阿"_s)) << texts[0].first(8).toStdString();
}

// A damaged text can hold a code without a character at every position: one line per read,
// with the count and the first code, not one per code.
TEST(EBookHooks, UndecodableCodesAreLoggedOncePerReadWithTheirCount)
{
    // Created before the container and outliving it, so messages written as the container ends are
    // captured too.
    const MessageCapture log;
    const auto undecodableLines = [&log] { return log.lines().filter(u"undecodable"_s); };
    {
        EBookContainer container(kBook, &ContentAttributes::shared(), false, kLinks);
        const std::vector<Call> calls = { { EB_HOOK_WIDE_JISX0208, { 0xA9A1 } },
            { EB_HOOK_WIDE_JISX0208, { kOn } }, { EB_HOOK_WIDE_JISX0208, { 0xA9A2 } },
            { EB_HOOK_NARROW_JISX0208, { 0xA9A3 } }, { EB_HOOK_NARROW_JISX0208, { 0xA3B1 } } };
        EXPECT_EQ(
            run(calls, kLinks, false, &ContentAttributes::shared(), &container).text(), u"音1"_s);
        // Nothing may be logged while the read goes on, as its count is not yet final.
        EXPECT_TRUE(undecodableLines().isEmpty());
        // A reused container ends one read and begins the next at its reset.
        container.reset();
        // Wide and narrow codes share one count: 0xA9A1, 0xA9A2 and 0xA9A3 make three, and the
        // first is printed as two hex bytes.
        EXPECT_EQ(undecodableLines(),
            QStringList {
                u"3 undecodable character code(s) in the text read; the first: A9 A1"_s });
        // The container keeps its own mode and attributes whatever is passed here. Its count must
        // start again after the reset, giving 1 and not 4.
        run({ { EB_HOOK_WIDE_JISX0208, { 0xA9B0 } } }, kPlain, false, nullptr, &container);
        container.reset();
        run({ { EB_HOOK_WIDE_JISX0208, { kMi } } }, kPlain, false, nullptr, &container);
    }
    // The last read decoded fully, so neither it nor the end of the container may have added a
    // third line.
    EXPECT_EQ(undecodableLines(),
        (QStringList { u"3 undecodable character code(s) in the text read; the first: A9 A1"_s,
            u"1 undecodable character code(s) in the text read; the first: A9 B0"_s }));
}

// The sound's begin code brings both its locations, 20.6 and 21.100, which must be held until its
// end code. The reference works the other way: its target, page 5 and offset 7, comes with the end
// code.
TEST(EBookHooks, SpansSharingTheLinkMarkerDoNotNest)
{
    // A reference inside a sound moves the link marker: the sound keeps only what follows the
    // reference.
    const std::vector<Call> calls = {
        { EB_HOOK_BEGIN_WAVE, { 0x1F4A, 0, 20, 6, 21, 100 } },
        { EB_HOOK_WIDE_JISX0208, { kOn } },
        { EB_HOOK_BEGIN_REFERENCE, { 0x1F42 } },
        { EB_HOOK_WIDE_JISX0208, { kMi } },
        { EB_HOOK_END_REFERENCE, { 0x1F62, 5, 7 } },
        { EB_HOOK_WIDE_JISX0208, { kKoe } },
        { EB_HOOK_END_WAVE, { 0x1F6A } },
    };
    EXPECT_EQ(withLinks(run(calls, kLinks)),
        u"音[見|x-yomira-eb:jump?book=7&page=5&offset=7]"
        u"[声|x-yomira-eb:sound?book=7&from=20.6&to=21.100]");
    EXPECT_EQ(withLinks(run(calls, kNoLinks)), u"音見声");
    // Compares attributes as well as characters, so a plain read may leave neither links nor
    // styles.
    EXPECT_EQ(run(calls, kPlain), AttributedText(u"音見声"_s));
}

TEST(EBookHooks, AMovieIsALinkedMarkUnlessLinksAreOff)
{
    // The library packs the name into the four words, which the hook then finds at argv[2] to
    // argv[5].
    unsigned int name[4] = {};
    ASSERT_EQ(eb_decompose_movie_file_name(name, "M0001"), EB_SUCCESS);
    const std::vector<Call> calls = {
        { EB_HOOK_BEGIN_MPEG, { 0x1F39, 0, name[0], name[1], name[2], name[3] } },
        { EB_HOOK_END_MPEG, { 0x1F59 } },
    };
    // The library composes movie names in small letters.
    EXPECT_EQ(withLinks(run(calls, kLinks)), u"[[MPEG]|x-yomira-eb:movie?book=7&name=m0001]\r");
    // Capturing starts after the linked read, so the message looked for can only come from the
    // read without links. That read leaves neither the mark nor its line break.
    const MessageCapture log;
    EXPECT_EQ(run(calls, kNoLinks).text(), u"");
    EXPECT_TRUE(log.lines().contains(u"compose_movie_file_name"_s));
    EXPECT_EQ(run(calls, kPlain).text(), u"");
}

TEST(EBookHooks, GraphicsLeaveAPlaceholderAndALineBreak)
{
    // Passed in rather than left to run(), which returns only the text, so that the image
    // references can be looked at afterwards.
    EBookContainer colour(kBook, &ContentAttributes::shared(), false, kLinks);
    const AttributedText text = run({ { EB_HOOK_BEGIN_COLOR_BMP, { 0x1F4C, 0, 30, 40 } },
                                        { EB_HOOK_END_COLOR_GRAPHIC, { 0x1F6C } } },
        kLinks, false, &ContentAttributes::shared(), &colour);
    EXPECT_EQ(text.text(), u"\uFFFC\r");
    const QVariantMap image = text.attributesAt(0).custom.value(u"ebImage"_s).toMap();
    EXPECT_EQ(image.value(u"type"_s), 4);
    EXPECT_EQ(image.value(u"page"_s), 30);
    ASSERT_EQ(colour.imageReferences().size(), 1u);
    // The range covers the placeholder alone; the line break after it stays when the image is put
    // in.
    EXPECT_EQ(colour.imageReferences()[0].range(), (TextRange { 0, 1 }));

    // A monochrome graphic's range runs from its begin, over the book's text, to the
    // placeholder; its size is width x height from the begin code.
    EBookContainer mono(kBook, &ContentAttributes::shared(), false, kLinks);
    run({ { EB_HOOK_WIDE_JISX0208, { kOn } }, { EB_HOOK_BEGIN_MONO_GRAPHIC, { 0x1F44, 0, 16, 32 } },
            { EB_HOOK_WIDE_JISX0208, { kMi } }, { EB_HOOK_END_MONO_GRAPHIC, { 0x1F64, 50, 60 } } },
        kLinks, false, &ContentAttributes::shared(), &mono);
    EXPECT_EQ(mono.string(), u"音見\uFFFC\r");
    ASSERT_EQ(mono.imageReferences().size(), 1u);
    const EBookImageReference& reference = mono.imageReferences()[0];
    EXPECT_EQ(reference.referenceType(), EBookReference::MonoGraphic);
    // Starts after 音 and takes in both 見 and the placeholder, so replacing the graphic also
    // removes the text between its codes.
    EXPECT_EQ(reference.range(), (TextRange { 1, 2 }));
    // The begin code gives 16 and then 32; the size holds them in the opposite order.
    EXPECT_EQ(reference.size(), (SSize { 32, 16 }));
    // Page and offset come from the end code here, while the colour graphic above had them in its
    // begin code.
    EXPECT_EQ(reference.anchor(), (EBLocation { kBook, 50, 60 }));

    EXPECT_EQ(run({ { EB_HOOK_BEGIN_COLOR_BMP, { 0x1F4C, 0, 30, 40 } } }, kPlain).text(), u"");
}

TEST(EBookHooks, GraphicsAreReplacedFromTheLastSoLongRangesShiftNothing)
{
    EBookContainer container(kBook, &ContentAttributes::shared(), false, kLinks);
    const std::vector<Call> graphic = {
        { EB_HOOK_BEGIN_MONO_GRAPHIC, { 0x1F44, 0, 16, 32 } },
        { EB_HOOK_WIDE_JISX0208, { kMi } },
        { EB_HOOK_WIDE_JISX0208, { kMi } },
        { EB_HOOK_END_MONO_GRAPHIC, { 0x1F64, 50, 60 } },
    };
    run(graphic, kLinks, false, &ContentAttributes::shared(), &container);
    run({ { EB_HOOK_WIDE_JISX0208, { kOn } } }, kLinks, false, &ContentAttributes::shared(),
        &container);
    run(graphic, kLinks, false, &ContentAttributes::shared(), &container);
    ASSERT_EQ(container.string(), u"見見\uFFFC\r音見見\uFFFC\r");
    // The ranges are { 0, 3 } and { 5, 3 }. Replacing the first one first would shorten the text
    // by two and leave the second pointing two characters too far. The counter records the order:
    // the later graphic gets "1" and the earlier one "2".
    int served = 0;
    container.replaceImages(
        [&](const EBookImageReference&) { return QByteArray::number(++served); });
    const AttributedText& text = container.attributedString();
    EXPECT_EQ(text.text(), u"\uFFFC\r音\uFFFC\r");
    EXPECT_EQ(text.attributesAt(0).custom.value(u"imageData"_s).toByteArray(), "2");
    EXPECT_EQ(text.attributesAt(3).custom.value(u"imageData"_s).toByteArray(), "1");

    // No data keeps the placeholder; a range beyond the text changes nothing.
    container.replaceInlineImage({}, { 0, 1 });
    // Position 4 is still inside the five characters, but the range ends at 13; it must be refused
    // whole and not cut to fit.
    container.replaceInlineImage("x", { 4, 9 });
    EXPECT_EQ(container.string(), u"\uFFFC\r音\uFFFC\r");
}

// The text around a replaced range keeps its runs, cut where the range cuts them, and the
// image takes the attributes of the range's first character.
TEST(EBookHooks, ReplacedGraphicLeavesTheRunsAroundItAsTheyWere)
{
    TextAttributes marked;
    marked.custom.insert(u"mark"_s, 1);
    TextAttributes bold;
    bold.bold = true;
    AttributedText text;
    text.append(u"abc"_s);
    text.append(u"defg"_s, marked);
    text.append(u"hij"_s);
    text.append(u"kl"_s, bold);
    // The runs lie at 0-2, 3-6, 7-9 and 10-11. So { 2, 3 } crosses a border, { 3, 4 } is exactly
    // the marked run, { 5, 0 } inserts the image inside a run without removing anything, and { 12,
    // 0 } puts it at the very end.
    const TextRange ranges[] = { { 0, 1 }, { 0, 3 }, { 2, 3 }, { 3, 4 }, { 4, 2 }, { 5, 0 },
        { 6, 5 }, { 10, 2 }, { 11, 1 }, { 12, 0 }, { 0, 12 } };
    for (const TextRange range : ranges) {
        EBookContainer container(kBook, &ContentAttributes::shared(), false, kLinks);
        container.appendAttributedString(text);
        container.replaceInlineImage("x", range);
        // The expected text is pieced together from the untouched original: what precedes the
        // range, one placeholder, and what follows it.
        AttributedText expected = text.mid(0, range.location);
        // The image data is added to the attributes already there, so an image at 3 keeps the mark
        // beside its data.
        TextAttributes image = text.attributesAt(range.location);
        image.custom.insert(u"imageData"_s, QByteArray("x"));
        expected.append(u"\uFFFC"_s, image);
        expected.append(text.mid(range.end()));
        EXPECT_EQ(container.attributedString(), expected)
            << range.location << "+" << range.length << ": " << container.string().toStdString();
    }
}

// Replacing every graphic at once gives the text that replacing them one by one from the last
// gives, whether the ranges are apart, touch, overlap, are out of order, empty or past the end,
// and whether some have no data.
TEST(EBookHooks, AllGraphicsAtOnceAsOneByOneFromTheLast)
{
    TextAttributes marked;
    marked.custom.insert(u"mark"_s, 1);
    AttributedText text;
    text.append(u"abc"_s);
    text.append(u"defg"_s, marked);
    text.append(u"hij"_s);
    // Data is served from the last graphic to the first; the graphic at 7 has none.
    const auto imageFor = [](const EBookImageReference& reference, int& served) {
        ++served;
        return reference.range().location == 7 ? QByteArray() : QByteArray::number(served);
    };
    // The text has ten characters. Where ranges overlap, the earlier one applies to text already
    // shortened: { 4, 3 } turns "abcdefghij" into "abcd", image, "hij", and { 2, 4 } then swallows
    // that image too, leaving "ab", image, "ij". Ranges that pass the end or have a negative part
    // are there to show that both ways treat them alike.
    const std::vector<std::vector<TextRange>> cases = {
        {},
        { { 0, 10 } },
        { { 0, 1 }, { 3, 2 }, { 6, 4 } },
        { { 1, 2 }, { 3, 1 }, { 4, 3 } },
        { { 2, 3 }, { 7, 2 }, { 9, 1 } },
        { { 2, 4 }, { 4, 3 } },
        { { 6, 2 }, { 1, 2 } },
        { { 5, 0 }, { 5, 0 }, { 5, 2 } },
        { { 1, 2 }, { 8, 5 } },
        { { 1, 2 }, { 11, 1 }, { 12, 1 } },
        { { -1, 2 }, { 3, 1 } },
        { { 3, -1 }, { 4, 1 } },
    };
    for (const auto& ranges : cases) {
        EBookContainer all(kBook, &ContentAttributes::shared(), false, kLinks);
        EBookContainer oneByOne(kBook, &ContentAttributes::shared(), false, kLinks);
        all.appendAttributedString(text);
        oneByOne.appendAttributedString(text);
        std::vector<EBookImageReference> references;
        for (const TextRange range : ranges) {
            // Only the range matters here; the empty location and size are fillers that imageFor
            // never reads.
            references.emplace_back(EB_HOOK_BEGIN_COLOR_BMP, EBLocation {}, SSize {}, range);
            all.addImageReference(references.back());
        }
        int served = 0;
        all.replaceImages(
            [&](const EBookImageReference& reference) { return imageFor(reference, served); });
        // Numbering must start again, or the same graphic would get different data in the second
        // pass.
        served = 0;
        // Walks backwards so that each replacement leaves the positions of the graphics still to
        // come unchanged.
        for (auto it = references.rbegin(); it != references.rend(); ++it)
            oneByOne.replaceInlineImage(imageFor(*it, served), it->range());
        EXPECT_EQ(all.attributedString(), oneByOne.attributedString())
            << all.string().toStdString() << " vs " << oneByOne.string().toStdString();
    }
}

// With codes shown, the glyph's text is followed by a label, "N:a121", linked by kind 0 and code
// 41249, which is 0xA121. The reference closes only after the label, yet must not put its own link
// over it.
TEST(EBookHooks, ShownGaijiCodesKeepTheirOwnLinkInsideAReference)
{
    const std::vector<Call> calls = {
        { EB_HOOK_BEGIN_REFERENCE, { 0x1F42 } },
        { EB_HOOK_WIDE_JISX0208, { kMi } },
        { EB_HOOK_NARROW_FONT, { 0xA121 } },
        { EB_HOOK_END_REFERENCE, { 0x1F62, 5, 7 } },
    };
    EXPECT_EQ(withLinks(run(calls, kLinks, true)).toStdString(),
        "[見[🔴a121]|x-yomira-eb:jump?book=7&page=5&offset=7]"
        "[N:a121|x-yomira-eb:gaiji?book=7&kind=0&code=41249]");
    // The label goes when links are off, as it does when codes are not shown; the bracketed code
    // stays in both cases.
    EXPECT_EQ(withLinks(run(calls, kNoLinks, true)), u"見[🔴a121]");
    EXPECT_EQ(withLinks(run(calls, kLinks, false)),
        u"[見[🔴a121]|x-yomira-eb:jump?book=7&page=5&offset=7]");
}

TEST(EBookHooks, SpansTakeTheProvidersAttributesHeadingsHavingNoEmphasis)
{
    const std::vector<Call> calls = {
        { EB_HOOK_BEGIN_EMPHASIS, { 0x1FE0 } },
        { EB_HOOK_WIDE_JISX0208, { kMi } },
        { EB_HOOK_END_EMPHASIS, { 0x1FE1 } },
        { EB_HOOK_BEGIN_KEYWORD, { 0x1F41 } },
        { EB_HOOK_WIDE_JISX0208, { kOn } },
        { EB_HOOK_END_KEYWORD, { 0x1F61 } },
        { EB_HOOK_BEGIN_SUPERSCRIPT, { 0x1F0E } },
        { EB_HOOK_WIDE_JISX0208, { kKoe } },
        { EB_HOOK_END_SUPERSCRIPT, { 0x1F0F } },
    };
    const AttributedText article = run(calls, kLinks);
    EXPECT_EQ(article.attributesAt(0).custom.value(kUnderlineKey), 1);
    // Without a keyword colour a keyword looks like the text around it.
    EXPECT_EQ(article.attributesAt(1), *ContentAttributes::shared().attributeForKey(u"eb:text"_s));
    EXPECT_TRUE(article.attributesAt(2).superscript);

    // The same calls with the heading provider: it has no emphasis or keyword key, so those
    // characters keep the plain heading text's look, and its superscript is a baseline offset
    // instead of a flag.
    const AttributedText heading = run(calls, kLinks, false, &HeadingAttributes::shared());
    const TextAttributes text = *HeadingAttributes::shared().attributeForKey(u"eb:text"_s);
    EXPECT_EQ(heading.attributesAt(0), text);
    EXPECT_EQ(heading.attributesAt(1), text);
    EXPECT_TRUE(heading.attributesAt(2).custom.contains(kBaselineOffsetKey));
    EXPECT_FALSE(heading.attributesAt(2).superscript);

    EXPECT_EQ(run(calls, kPlain), AttributedText(u"見音声"_s));
}

// A span inside another adds its custom keys to the ones the outer span gave its runs.
TEST(EBookHooks, NestedSpansKeepTheCustomKeysOfBoth)
{
    // The inner span closes first, so the emphasis is applied last, over 見 and 声 together, and
    // must merge with the offset 声 already has. The second subscript follows the end of the
    // emphasis and must not inherit the underline.
    const std::vector<Call> calls = {
        { EB_HOOK_BEGIN_EMPHASIS, { 0x1FE0 } },
        { EB_HOOK_WIDE_JISX0208, { kMi } },
        { EB_HOOK_BEGIN_SUBSCRIPT, { 0x1F0A } },
        { EB_HOOK_WIDE_JISX0208, { kKoe } },
        { EB_HOOK_END_SUBSCRIPT, { 0x1F0B } },
        { EB_HOOK_END_EMPHASIS, { 0x1FE1 } },
        { EB_HOOK_BEGIN_SUBSCRIPT, { 0x1F0A } },
        { EB_HOOK_WIDE_JISX0208, { kOn } },
        { EB_HOOK_END_SUBSCRIPT, { 0x1F0B } },
    };
    const AttributedText article = run(calls, kLinks);
    const auto keys = [&](qsizetype at) { return article.attributesAt(at).custom.keys(); };
    EXPECT_EQ(keys(0), QStringList { kUnderlineKey });
    EXPECT_EQ(keys(1), (QStringList { kBaselineOffsetKey, kUnderlineKey }));
    EXPECT_EQ(keys(2), QStringList { kBaselineOffsetKey });
    // One run each for emphasis alone, both together and subscript alone.
    EXPECT_EQ(article.runs().size(), 3);
}

TEST(EBookContainer, MarkersAndStockByKey)
{
    // No attribute provider is needed, as this test adds text directly and opens no spans.
    EBookContainer container(kBook, nullptr, false, kLinks);
    container.appendString(u"ab"_s);
    container.setMarkerForKey(EBookContainer::kEmphasisMarker);
    container.setMarkerForKey(7); // ignored
    container.appendString(u"cd"_s);
    // The marker took the length at the time it was set, 2, and the range runs from there to the
    // present end.
    EXPECT_EQ(container.markeredRangeForKey(EBookContainer::kEmphasisMarker), (TextRange { 2, 2 }));
    EXPECT_EQ(container.markeredRangeForKey(7), (TextRange { 0, 0 }));
    // A known key whose marker was not set counts from the start of the text, unlike the unknown
    // key 7, which gives an empty range.
    EXPECT_EQ(container.markeredRangeForKey(EBookContainer::kKeywordMarker), (TextRange { 0, 4 }));
    container.setArgStock(3, 4, EBookContainer::kSoundEndStock);
    EXPECT_EQ(container.arg1ForKey(EBookContainer::kSoundEndStock), 3);
    EXPECT_EQ(container.arg2ForKey(EBookContainer::kSoundEndStock), 4);

    const MessageCapture log;
    container.appendString(std::nullopt);
    EXPECT_TRUE(log.lines().contains(u"appendString NULL string"_s));
    container.reset();
    EXPECT_EQ(container.string(), u"");
    // The marker has to go back to 0 with the text; left at 2, it would point past the end of an
    // empty string.
    EXPECT_EQ(container.markeredRangeForKey(EBookContainer::kEmphasisMarker), (TextRange { 0, 0 }));
}
