// What an .ifo claims about its index is checked against the index itself.

#include "formats/stardict/StarDict.h"

#include <string>

#include <gtest/gtest.h>

#include "StarDictTestSupport.h"
#include "support/MessageCapture.h"

namespace {

using yomira::test::searchText;
using yomira::test::StarDictFiles;
using yomira::test::TempDir;
using yomira::test::writeStarDict;

TEST(StarDictSizes, ClaimsThatDisagreeWithTheIndexAreReportedAndTheRealSizeUsed)
{
    // Three headwords of three letters: a 36-byte index.
    const std::vector<std::pair<std::string, std::string>> entries
        = { { "cat", "a cat" }, { "dog", "a dog" }, { "owl", "an owl" } };
    const struct {
        const char* name;
        // A compressed index depends on the .ifo for its uncompressed size, so claims both too
        // large and too small are tried for it as well.
        bool gzip;
        const char* ifoLines;
        const char* reported; // a piece of the logged message
    } cases[] = {
        { "huge", false, "idxfilesize=4294967295\n", "claims idxfilesize 4294967295" },
        { "billion", false, "idxfilesize=1000000000\n", "claims idxfilesize 1000000000" },
        { "short", false, "idxfilesize=10\n", "claims idxfilesize 10" },
        { "gzhuge", true, "idxfilesize=1000000000\n", "claims idxfilesize 1000000000" },
        { "gzshort", true, "idxfilesize=10\n", "claims idxfilesize 10" },
        { "count", false, "idxfilesize=36\nwordcount=999\n", "claims wordcount 999" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        StarDictFiles files;
        files.gzipIndex = c.gzip;
        // Leaves out the size line that the writer would add, so the one in extraIfo is the only
        // claim.
        files.idxFileSizeLine = false;
        files.extraIfo = c.ifoLines;
        const auto path = writeStarDict(dir.path(), c.name, entries, files);
        // Created before the dictionary, so that messages logged while opening are caught as well
        // as those from indexing.
        MessageCapture messages;
        StarDict dict(path.c_str());
        ASSERT_TRUE(dict.IsValid());
        // Each record is the headword, a zero byte and two 32-bit numbers, 3 + 1 + 4 + 4 = 12
        // bytes, so three make 36 whatever the .ifo says.
        ASSERT_EQ(dict.IndexSize(), 36);
        ASSERT_TRUE(dict.MakeIndex(nullptr));
        EXPECT_EQ(dict.CountEntries(), 3);
        int32_t count = 0;
        // The record of owl is the last, at bytes 24 to 35; an index cut at the claimed 10 bytes
        // would lose it.
        EXPECT_NE(searchText(dict, "owl", SearchMode::WholeWord, &count).find("an owl"),
            std::string::npos);
        EXPECT_EQ(count, 1);
        const QString all = messages.lines().join(QLatin1Char('\n'));
        EXPECT_TRUE(all.contains(QString::fromUtf8(c.reported))) << all.toStdString();
        EXPECT_TRUE(all.contains(QString::fromStdString(dir.file(std::string(c.name) + ".ifo"))))
            << all.toStdString();
    }
}

} // namespace
