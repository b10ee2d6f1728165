#include "util/text/AttributedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using TextRun = AttributedText::Run;

TextAttributes boldAttributes()
{
    TextAttributes attributes;
    attributes.bold = true;
    return attributes;
}

TextAttributes linkAttributes(const QString& url)
{
    TextAttributes attributes;
    attributes.link = url;
    attributes.color = RGBColor { 0, 0, 0xFFFF };
    return attributes;
}

// "見る" bold, " to see" plain, "(v1)" a link.
AttributedText sample()
{
    AttributedText text;
    text.append(QStringLiteral("見る"), boldAttributes());
    text.append(QStringLiteral(" to see"));
    text.append(QStringLiteral("(v1)"), linkAttributes(QStringLiteral("yomira:pos/v1")));
    return text;
}

} // namespace

TEST(AttributedText, AppendMergesEqualNeighboursAndSkipsEmptyText)
{
    AttributedText text;
    text.append(QStringLiteral("ab"), boldAttributes());
    text.append(QString(), {}); // no empty run
    text.append(QStringLiteral("cd"), boldAttributes());
    text.append(QStringLiteral("e"));
    EXPECT_EQ(text.toPlainText(), QStringLiteral("abcde"));
    EXPECT_EQ(text.runs(), (QList<TextRun> { { 0, 4, boldAttributes() }, { 4, 1, {} } }));

    // Every attribute takes part in the comparison, custom keys included.
    TextAttributes shadow;
    shadow.custom.insert(QStringLiteral("shadow"), true);
    text.append(QStringLiteral("f"), shadow);
    TextAttributes background;
    background.background = RGBColor {};
    text.append(QStringLiteral("g"), background); // black is set, unlike no background
    EXPECT_EQ(text.runs().size(), 4);
}

TEST(AttributedText, AppendingATextJoinsItsFirstRun)
{
    AttributedText text(QStringLiteral("x"), boldAttributes());
    text.append(sample());
    EXPECT_EQ(text.toPlainText(), QStringLiteral("x見る to see(v1)"));
    ASSERT_EQ(text.runs().size(), 3);
    EXPECT_EQ(text.runs()[0], (TextRun { 0, 3, boldAttributes() }));
    EXPECT_EQ(text.runs()[2].start, 10);

    AttributedText twice = sample();
    twice.append(twice);
    EXPECT_EQ(twice.toPlainText(), QStringLiteral("見る to see(v1)見る to see(v1)"));
    EXPECT_EQ(twice.runs().size(), 6);
    EXPECT_EQ(twice.mid(13), sample());

    // An empty text takes the other whole, and stays independent of it.
    const AttributedText original = sample();
    AttributedText taken;
    taken.append(original);
    EXPECT_EQ(taken, original);
    taken.editAttributes(0, 1, [](TextAttributes& attributes) { attributes.italic = true; });
    taken.append(QStringLiteral("!"));
    EXPECT_EQ(original, sample());
    taken.append(AttributedText());
    EXPECT_EQ(taken.toPlainText(), QStringLiteral("見る to see(v1)!"));
}

TEST(AttributedText, MidCutsRunsAndEqualsTheSameTextBuiltDirectly)
{
    const AttributedText text = sample();
    AttributedText expected;
    expected.append(QStringLiteral("る"), boldAttributes());
    expected.append(QStringLiteral(" t"));
    EXPECT_EQ(text.mid(1, 3), expected);

    const struct {
        qsizetype position;
        qsizetype length;
        QString text;
        qsizetype runs;
    } cases[] = {
        { 0, -1, QStringLiteral("見る to see(v1)"), 3 },
        { 2, 7, QStringLiteral(" to see"), 1 },
        { 6, 100, QStringLiteral("see(v1)"), 2 },
        { -3, 2, QStringLiteral("見る"), 1 },
        { 13, 5, QString(), 0 },
        { 40, 1, QString(), 0 },
    };
    for (const auto& c : cases) {
        const AttributedText part = text.mid(c.position, c.length);
        EXPECT_EQ(part.toPlainText(), c.text) << c.position << "," << c.length;
        EXPECT_EQ(part.runs().size(), c.runs) << c.position << "," << c.length;
        if (!part.isEmpty()) {
            EXPECT_EQ(part.runs().first().start, 0);
        }
    }
}

// Every part of the sample (and parts reaching past its ends) replaced in place by texts that
// join the runs around it, break them, are empty or are the sample itself: the result is the
// text rebuilt from the part before, the replacement and the part after.
TEST(AttributedText, ReplacingAPartInPlaceEqualsRebuildingTheText)
{
    const AttributedText text = sample();
    const AttributedText replacements[] = {
        AttributedText(QStringLiteral("X"), boldAttributes()),
        AttributedText(QStringLiteral("YZ")),
        AttributedText(),
        sample(),
    };
    for (const AttributedText& with : replacements) {
        for (qsizetype position = -1; position <= text.length() + 1; ++position) {
            for (qsizetype length = -1; length <= text.length() + 1; ++length) {
                AttributedText replaced = text;
                replaced.replace(position, length, with);

                const qsizetype begin = std::clamp<qsizetype>(position, 0, text.length());
                AttributedText rebuilt = text.mid(0, begin);
                rebuilt.append(with);
                rebuilt.append(text.mid(begin + text.mid(begin, length).length()));
                ASSERT_EQ(replaced, rebuilt) << with.toPlainText().toStdString() << " at "
                                             << position << ", " << length;
            }
        }
    }
    EXPECT_EQ(text, sample());

    AttributedText itself = sample();
    itself.replace(2, 7, itself);
    EXPECT_EQ(itself.toPlainText(), QStringLiteral("見る見る to see(v1)(v1)"));
    EXPECT_EQ(itself.runs().size(), 3); // the bold and the link runs join
}

// Every part of the sample (and parts reaching past its ends), edited in place three ways:
// the result is the text rebuilt from the part before, the edited runs of the part and the
// part after, so runs are cut at the part's ends and equal neighbours join.
TEST(AttributedText, EditingAPartInPlaceEqualsRebuildingTheText)
{
    const std::function<void(TextAttributes&)> edits[] = {
        [](TextAttributes& a) { a.bold = true; }, // joins the bold run before it
        [](TextAttributes& a) { a = {}; }, // joins the plain runs around it
        [](TextAttributes& a) { a.link = QStringLiteral("yomira:x"); },
    };
    const AttributedText text = sample();
    for (size_t e = 0; e < std::size(edits); ++e) {
        for (qsizetype position = -1; position <= text.length() + 1; ++position) {
            for (qsizetype length = -1; length <= text.length() + 1; ++length) {
                AttributedText edited = text;
                edited.editAttributes(position, length, edits[e]);

                const qsizetype begin = std::clamp<qsizetype>(position, 0, text.length());
                const AttributedText part = text.mid(begin, length);
                AttributedText rebuilt = text.mid(0, begin);
                for (const TextRun& run : part.runs()) {
                    TextAttributes attributes = run.attributes;
                    edits[e](attributes);
                    rebuilt.append(part.text().mid(run.start, run.length), attributes);
                }
                rebuilt.append(text.mid(begin + part.length()));
                ASSERT_EQ(edited, rebuilt) << "edit " << e << " at " << position << ", " << length;
            }
        }
    }
    // The sample itself is untouched by edits of its copies.
    EXPECT_EQ(text, sample());

    AttributedText joined = sample();
    joined.editAttributes(2, 7, [](TextAttributes& a) { a.bold = true; });
    EXPECT_EQ(joined.runs(),
        (QList<TextRun> { { 0, 9, boldAttributes() },
            { 9, 4, linkAttributes(QStringLiteral("yomira:pos/v1")) } }));
}

TEST(AttributedText, AttributesAtFindsTheRunOfAPosition)
{
    const AttributedText text = sample();
    EXPECT_TRUE(text.attributesAt(0).bold);
    EXPECT_TRUE(text.attributesAt(1).bold);
    EXPECT_EQ(text.attributesAt(2), TextAttributes {});
    EXPECT_EQ(text.attributesAt(8), TextAttributes {});
    EXPECT_EQ(text.attributesAt(9).link, QStringLiteral("yomira:pos/v1"));
    EXPECT_EQ(text.attributesAt(12).color, (RGBColor { 0, 0, 0xFFFF }));
    EXPECT_EQ(text.attributesAt(13), TextAttributes {});
    EXPECT_EQ(text.attributesAt(-1), TextAttributes {});
}

TEST(AttributedText, CopiesAreIndependentValues)
{
    const AttributedText original = sample();
    AttributedText copy = original;
    EXPECT_EQ(copy, original);
    copy.append(QStringLiteral("!"));
    EXPECT_NE(copy, original);
    EXPECT_EQ(original.length(), 13);
    EXPECT_NE(
        AttributedText(QStringLiteral("a"), boldAttributes()), AttributedText(QStringLiteral("a")));
}
