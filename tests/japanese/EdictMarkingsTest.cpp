#include "japanese/EdictMarkings.h"

#include "japanese/EdictEntries.h"
#include "util/files/FileManagerUtils.h"

#include "support/TestSupport.h"

#include <cstring>
#include <string>

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

int64_t markLength(const EdictMarkings& table, const char* text)
{
    return table.FindMark(text, static_cast<int64_t>(std::strlen(text))).length;
}

int markCode(const EdictMarkings& table, const char* text)
{
    return table.FindMark(text, static_cast<int64_t>(std::strlen(text))).code;
}

} // namespace

TEST(EdictMarkings, FindsTheFirstMatchingLineOfTheTable)
{
    const EdictMarkings table("<b>heading</b>\nadj\tadjective\nadj-na\tna-adjective\nn\tnoun\n"
                              "v5\tgodan\nvs\tsuru\nvz\tzuru\nadj-i\tafter vz\n");
    const struct {
        const char* text;
        int64_t length;
        int code;
    } cases[] = {
        { "(n) cat", 3, posCode('n', ' ') },
        { "(n,vs) cat", 6, posCode('n', ' ') }, // n is followed by ','
        { "( n) cat", 4, posCode('n', ' ') }, // separators after '(' are stepped over
        { "(adj-na) x", 8, posCode('a', 'n') }, // adj comes first and '-' is a separator
        { "(vs) x", 4, posCode('v', ' ') },
        { "(v5k) x", 0, 0 }, // 'k' is no separator: never v5
        { "(adj-i) x", 7, posCode('a', 'n') }, // still the line adj
        { "(1) x", 0, 0 }, // sense numbers are no markings
        { "( 1) x", 0, 0 },
        { "(See: here) x", 11, EdictMarkings::kNoteCode },
        { "(arch: old form)", 16, EdictMarkings::kNoteCode },
        { "(n yyyyyyyyyyyyyyyyyyyy) x", 0, 0 }, // content above 20 bytes
        { "(n x", 0, 0 },
        { "(b) x", 0, 0 }, // a heading never matches
        { "n) x", 0, 0 },
    };
    for (const auto& c : cases) {
        const auto mark = table.FindMark(c.text, static_cast<int64_t>(std::strlen(c.text)));
        EXPECT_EQ(mark.length, c.length) << c.text;
        EXPECT_EQ(mark.code, c.code) << c.text;
        if (mark.length > 0) {
            EXPECT_EQ(mark.text, c.text);
        }
    }
    // The given length bounds the search: no ')' within it, no mark.
    EXPECT_EQ(table.FindMark("(n) x", 2).length, 0);
    EXPECT_EQ(table.lineCount(), 8);
}

TEST(EdictMarkings, CodesFollowTheLinesLettersAndTheVzLine)
{
    const EdictMarkings table("adj-pn\ta\nadj-na\tb\nadv-to\tc\nv5u\td\nvi\te\nexp\tf\nv1\tg\n"
                              "ctr\th\nvz\ti\nadj\tj\nuk\tk\n");
    EXPECT_EQ(markCode(table, "(adj-pn)"), 0x616A);
    EXPECT_EQ(markCode(table, "(adj-na)"), 0x616E);
    EXPECT_EQ(markCode(table, "(adv-to)"), 0x6176);
    EXPECT_EQ(markCode(table, "(v5u)"), 0x7635);
    EXPECT_EQ(markCode(table, "(vi)"), 0x7620);
    EXPECT_EQ(markCode(table, "(exp)"), 0x6578);
    EXPECT_EQ(markCode(table, "(v1)"), 0x7631);
    EXPECT_EQ(markCode(table, "(ctr)"), 8); // its line number
    EXPECT_EQ(markCode(table, "(vz)"), 0x7620); // the vz line keeps its own code
    EXPECT_EQ(markCode(table, "(adj)"), EdictMarkings::kNoteCode); // after vz
    EXPECT_EQ(markCode(table, "(uk)"), EdictMarkings::kNoteCode);
}

TEST(EdictMarkings, LinesEndAtTheFirstEmptyLine)
{
    EXPECT_EQ(EdictMarkings("n\tnoun\r\nvs\tsuru\r\n").lineCount(), 1);
    EXPECT_EQ(EdictMarkings("n\tnoun\rvs\tsuru\r").lineCount(), 2);
    EXPECT_EQ(EdictMarkings(std::string("n\tnoun\0vs\tsuru", 14)).lineCount(), 2);
    EXPECT_EQ(EdictMarkings("\nn\tnoun\n").lineCount(), 0);
    // A line without a TAB is a code with no description; a long line is cut at 255 bytes.
    const EdictMarkings plain("uk\n" + std::string(300, 'x') + "\n");
    EXPECT_EQ(plain.lineCount(), 2);
    EXPECT_EQ(markLength(plain, "(uk) x"), 4);
    EXPECT_EQ(markLength(EdictMarkings(), "(n) x"), 0); // an empty table knows only notes
    EXPECT_EQ(markCode(EdictMarkings(), "(See: x)"), EdictMarkings::kNoteCode);
}

TEST(EdictMarkings, HtmlTableHasARowPerLine)
{
    EXPECT_EQ(
        EdictMarkings().HtmlTable(), QStringLiteral("<h1>EDICT Markings</h1><table></table>"));
    EXPECT_EQ(EdictMarkings("<b>Verbs</b>\nvi\tintransitive <verb>\n").HtmlTable(),
        QStringLiteral("<h1>EDICT Markings</h1><table><tr><td><b>Verbs</b></td></tr>"
                       "<tr><td><font color=#008000>vi</font></td>"
                       "<td>intransitive &lt;verb&gt;</td></tr></table>"));
}

TEST(EdictMarkings, LoadsTheResourceFile)
{
    const yomira::test::TempDir folder;
    EdictMarkings table;
    {
        const yomira::test::ResourcesFolderGuard resources(folder.path());
        table.Load();
        EXPECT_EQ(table.lineCount(), 0); // missing: an empty table
        yomira::test::writeFile(folder.path() / "edict-markings.txt", "n\tnoun\nvs\tsuru\n");
        table.Load();
        EXPECT_EQ(table.lineCount(), 2);
    }

    // The program's own resource, which the build copies beside the binaries.
    ASSERT_TRUE(QFileInfo::exists(resourcesPath() + QStringLiteral("edict-markings.txt")));
    table.Load();
    EXPECT_GT(table.lineCount(), 50);
    const struct {
        const char* text;
        int code;
    } cases[] = {
        { "(n)", posCode('n', ' ') },
        { "(n-adv)", posCode('n', ' ') },
        { "(adj-na)", posCode('a', 'n') },
        { "(adj-i)", posCode('a', 'n') },
        { "(adj-pn)", posCode('a', 'j') },
        { "(adv-to)", posCode('a', 'v') },
        { "(v1,vt)", posCode('v', '1') },
        { "(v5k-s)", posCode('v', '5') },
        { "(vs)", posCode('v', ' ') },
        { "(exp)", posCode('e', 'x') },
        { "(uk)", EdictMarkings::kNoteCode },
        { "(vulg)", EdictMarkings::kNoteCode }, // not taken for a verb
        { "(col)", EdictMarkings::kNoteCode },
    };
    for (const auto& c : cases)
        EXPECT_EQ(markCode(table, c.text), c.code) << c.text;
    EXPECT_TRUE(table.HtmlTable().contains(QStringLiteral("adjectival noun")));
}
