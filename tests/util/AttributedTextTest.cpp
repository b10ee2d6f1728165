#include "util/text/AttributedText.h"

#include <gtest/gtest.h>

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
