/*
 * Feeds short XML fragments to oxfordHtmlOfRecord and compares the complete HTML string: the o:
 * elements turn into fixed markup or vanish with their text, the plain a, b and c wrappers leave
 * only their text, and input without elements gives an empty string.
 */
#include "formats/udict/OxfordHtml.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

TEST(OxfordHtml, RendersElementsByName)
{
    struct Case {
        const char* xml;
        const char* html;
    } const cases[] = {
        { "<o:ent sortkey=\"word\"><o:hw>word</o:hw><o:ps>noun</o:ps></o:ent>",
            "<b><font size=+1>word</b></font><i>noun</i>" },
        { "<o:l>x</o:l>", "<b><br>x</b>" },
        { "<a><b>deep<c>text</c></b></a>", "deeptext" },
        { "<o:ex>a &amp; b</o:ex>", "<i> <font color=#006000>a &amp; b</i></font>" },
        { "<o:lbl>informal</o:lbl><o:x>skipped</o:x>", "informal  " },
        { "<o:MS><o:sn>1</o:sn><o:def>d</o:def></o:MS>",
            "<li><br><font size=+1><b>1</b></font>d</li>" },
        { "not xml at all", "" },
    };
    // The length excludes the terminating zero.
    for (const Case& c : cases)
        EXPECT_EQ(oxfordHtmlOfRecord(c.xml, static_cast<int64_t>(std::strlen(c.xml))), c.html)
            << c.xml;
}

} // namespace
