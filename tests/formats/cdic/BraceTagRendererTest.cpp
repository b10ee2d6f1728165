#include <gtest/gtest.h>

#include "formats/cdic/BraceTagRenderer.h"

namespace {

struct RenderCase {
    const char* article;
    const char* headword;
    const char* html;
};

TEST(BraceTagRenderer, RendersArticles)
{
    const RenderCase cases[] = {
        // One sense: no list markup.
        { "{s}{ps}n{/ps}{ss}to eat{/ss}{/s}", "X",
            "<font color=\"#aa0000\">X</font> <i><font color=#007070>n</font></i><p>to eat</p>" },
        // Two senses: an ordered list.
        { "{s}{ss}a{/ss}{ss}b{/ss}{/s}", "X",
            "<font color=\"#aa0000\">X</font><ol><li><p>a</p></li><li><p>b</p></li></ol>" },
        // A line feed inside a sense gives two paragraphs in one item.
        { "{s}{ss}a\nb{/ss}{ss}c{/ss}{/s}", "X",
            "<font color=\"#aa0000\">X</font><ol><li><p>a</p><p>b</p></li><li><p>c</p></li></ol>" },
        { "{ss}x{ex}e{/ex}{/ss}", "", "<li><p>x<i><font color=#006000>e</font></i></p></li>" },
        { "{ex}e{/ex}", "", "<p><font color=#006060>e</font></p>" },
        // A note outside a sense is printed at the end of the next {s}.
        { "{ct}note{/ct}{s}{ss}a{/ss}{/s}", "X",
            "<font color=\"#aa0000\">X</font> <font color=#707040>note</font><p>a</p>" },
        { "{sa}word{/sa}", "", "<a href=\"word\">word</a>" },
        { "{sa other}word{/sa}", "", "<a href=\"other\">word</a>" },
        // Attribute text is escaped; foreign targets stay text.
        { "{sa a\"b}w{/sa}", "", "<a href=\"a&quot;b\">w</a>" },
        { "{sa file:/etc/passwd}w{/sa}", "", "w" },
        { "{sa /etc/passwd}w{/sa}", "", "w" },
        { "a \\{b\\} c", "", "a {b} c" },
        { "{hw/} {hw}Y{/hw}{hw/}", "H", "<b>H</b> <b>Y</b>" },
        { "a{pr}x{/pr}b", "", "ab" },
        { "a{br/}b{em}c{/em}{de}d{/de}", "", "a<br/>b<b>c</b><font color=#606060>d</font>" },
        // An empty closing tag ends the article.
        { "a{/}b", "", "a" },
        // Unreadable articles come back unchanged, backslashes included.
        { "{xyz}text{/xyz}", "", "{xyz}text{/xyz}" },
        { "a{b", "", "a{b" },
        { "{/s}\\{", "", "{/s}\\{" },
        { "{s}{xyz}a{/xyz}{/s}", "", "{s}{xyz}a{/xyz}{/s}" },
        // An unclosed tag takes the rest as its content.
        { "{em}bold", "", "<b>bold</b>" },
    };
    for (const RenderCase& c : cases) {
        BraceTagRenderer renderer;
        EXPECT_EQ(renderer.Render(c.article, c.headword), c.html) << c.article;
    }
}

TEST(BraceTagRenderer, NoteDoesNotReachTheNextArticle)
{
    BraceTagRenderer renderer;
    EXPECT_EQ(renderer.Render("{ct}note{/ct}", "X"), "");
    EXPECT_EQ(
        renderer.Render("{s}{ss}a{/ss}{/s}", "Y"), "<font color=\"#aa0000\">Y</font><p>a</p>");
}

TEST(BraceTagRenderer, StepLimitReturnsTheArticle)
{
    BraceTagRenderer renderer;
    // The article's own step and one per tag: 998 tags make 999 steps, one more fails.
    std::string most;
    for (int i = 0; i < 998; ++i)
        most += "{em}a{/em}";
    const std::string tooMany = most + "{em}a{/em}";
    EXPECT_NE(renderer.Render(most, ""), most);
    EXPECT_EQ(renderer.Render(tooMany, ""), tooMany);
    // Deep nesting stops at the step limit instead of exhausting the stack.
    std::string nested;
    for (int i = 0; i < 20000; ++i)
        nested += "{em}";
    EXPECT_EQ(renderer.Render(nested, ""), nested);
}

TEST(BraceTagRenderer, WorkStaysProportionalToTheArticle)
{
    // Unknown tags before a part of speech and two senses: each failed tag used to re-render
    // the rest with the part of speech kept, doubling it per tag (six tags: minutes, gigabytes).
    const std::string hostile = "{}{}{}{}{}{}{ps}{s}{s}";
    ASSERT_EQ(hostile.size(), 22U);
    // The unknown tags make it unreadable: it comes back unchanged, at once.
    BraceTagRenderer renderer;
    EXPECT_EQ(renderer.Render(hostile, "H"), hostile);
    EXPECT_FALSE(renderer.WasCut());
    // Forty such tags are as quick.
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += "{}";
    many += "{ps}{s}{s}";
    EXPECT_EQ(renderer.Render(many, "H"), many);

    // Output beyond the budget (a long headword repeated by every sense group): the text so
    // far comes back, marked as cut; the next rendering starts afresh.
    std::string groups;
    for (int i = 0; i < 100; ++i)
        groups += "{s}{/s}";
    const std::string headword(100000, 'h');
    const std::string cut = renderer.Render(groups, headword);
    EXPECT_TRUE(renderer.WasCut());
    EXPECT_LE(cut.size(), 64 * groups.size() + 64 * 1024 + headword.size() + 64);
    EXPECT_TRUE(cut.starts_with("<font color=\"#aa0000\">hhh")) << cut.substr(0, 40);
    EXPECT_EQ(renderer.Render("{em}a{/em}", "X"), "<b>a</b>");
    EXPECT_FALSE(renderer.WasCut());
}

TEST(TagString, SlicesClamp)
{
    const TagString text(std::string("abcdef"));
    EXPECT_EQ(text.Left(-1).Str(), "");
    EXPECT_EQ(text.Left(9).Str(), "abcdef");
    EXPECT_EQ(text.Right(2).Str(), "ef");
    EXPECT_EQ(text.Right(9).Str(), "abcdef");
    EXPECT_EQ(text.Mid(-3, 2).Str(), "ab");
    EXPECT_EQ(text.Mid(9, 2).Str(), "f");
    EXPECT_EQ(text.Mid(2, -1).Str(), "cdef");
    EXPECT_EQ(text.Mid(4, 9).Str(), "ef");
    EXPECT_EQ(TagString().Mid(0, 1).Str(), "");
    const TagString escaped(std::string("{a\\{b{"));
    EXPECT_EQ(escaped.FindUnescaped('{', 0), 0);
    EXPECT_EQ(escaped.FindUnescaped('{', 1), 5);
    EXPECT_EQ(escaped.FindUnescaped('x', 0), -1);
}

} // namespace
