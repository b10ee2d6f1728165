// The full-entry search over a slice of Debian's EDICT in UTF-8, in a file named as EDICT
// files are: every entry an attributed record.

#include "formats/udict/UDict.h"

#include "WordIndexTestSupport.h"
#include "engine/styled/EdictSenseFormat.h"
#include "engine/prefs/EngineGlobals.h"
#include "engine/styled/StyleTextHandler.h"
#include "japanese/EncodingConversion.h"
#include "support/EngineTestSupport.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"
#include "util/process/UserInput.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

using namespace yomira::test;

namespace {

// Must be large enough to give more than 300 hits for the query "to"; the test asserts this before
// it relies on the limit.
constexpr int kSliceLines = 4000;

// The first lines of the EUC-JP file as UTF-8, each ended by LF.
std::string utf8Slice(const std::filesystem::path& path, int lines)
{
    // Binary mode keeps the bytes as they are. Splitting at LF is sound because the bytes of a
    // multibyte EUC-JP character all have the high bit set.
    std::ifstream in(path, std::ios::binary);
    std::string slice;
    std::string line;
    for (int i = 0; i < lines && std::getline(in, line); ++i) {
        const std::optional<QString> text = createCFStringFromBytes(
            line.data(), static_cast<int64_t>(line.size()), Encoding::EUCJP);
        // A line that fails to convert is left out but still counts towards the limit, so the
        // slice can hold fewer lines than asked for.
        if (text)
            slice += text->toStdString() + '\n';
    }
    return slice;
}

// True if one run carries the key and its text equals part exactly; a run that merely contains
// part does not count. With an empty part, a run with the key is enough.
bool hasRunOf(const AttributedText& text, const char* key, const QString& part = {})
{
    for (const AttributedText::Run& run : text.runs()) {
        if (run.attributes.custom.contains(QLatin1String(key))
            && (part.isEmpty() || text.text().mid(run.start, run.length) == part))
            return true;
    }
    return false;
}

} // namespace

TEST(UDictRenderRealData, EdictSliceWritesOneRecordRunPerEntry)
{
    YOMIRA_REQUIRE_REAL_DATA(edict, "edict");
    const TempDir data;
    const std::filesystem::path path = data.file("edict-en.utf8");
    const std::string slice = utf8Slice(edict, kSliceLines);
    writeFile(path, slice);
    UDict dict(path.c_str(), DictKind::Unknown);
    RecordingProgress progress;
    ASSERT_TRUE(dict.MakeIndex(&progress));

    // The limit caps what is written, not what is counted: total goes past 300 while written stops
    // at 300.
    const ScopedGlobal limit(gMaxReturnedEntries, int16_t(300));
    CStyleTextHandler output(0x100000, 10000);
    int16_t fit = 0;
    int64_t total = 0;
    const int32_t written = dict.SearchString(u"to"_qs, output, nullptr, &fit, &total);
    ASSERT_GT(total, 300) << "the slice needs more hits for the limit to show";
    EXPECT_EQ(written, 300);
    ASSERT_EQ(output.GetRunCount(), 300);
    ASSERT_EQ(output.Records().size(), 300);
    std::vector<int32_t> hits;
    // The unlimited hit list must have the same count as the search's total. Its order pairs hit i
    // with record i below, so the loop also checks that the search writes in hit order.
    ASSERT_EQ(dict.FindWordHits(u"to"_qs, hits), total);
    const std::vector<std::string> lines = linesAt(slice, hits);
    for (int i = 0; i < 300; ++i) {
        const ScrpSTElement& run = output.GetRun(i);
        ASSERT_EQ(run.scrpFont, kFontCodeRecord) << i;
        // A run stores only its start, so its length is the distance to the next run's start, or
        // to the end of the text for the last run.
        const int32_t record = recordIndexOfRun(output.GetText() + run.scrpStartChar,
            (i + 1 < 300 ? output.GetRun(i + 1).scrpStartChar : output.GetLength())
                - run.scrpStartChar);
        // Asserted before record is used as an index into Records().
        ASSERT_EQ(record, i);
        // Run 300 shows entry 300: each record is its own hit's gloss.
        EXPECT_EQ(output.Records()[record],
            formattedTranslation(QString::fromStdString(lines[static_cast<size_t>(i)]), u"to"_qs))
            << lines[static_cast<size_t>(i)];
    }

    // Sense numbers and marks in their runs.
    int numbered = 0;
    // Only entries that show ① are checked; they are expected to number a second sense too, each
    // number forming a run of its own.
    for (const AttributedText& record : output.Records()) {
        if (!record.text().contains(u"①"_qs))
            continue;
        ++numbered;
        EXPECT_TRUE(hasRunOf(record, kGlossSenseNumberKey, u"①"_qs)) << record.text().toStdString();
        EXPECT_TRUE(hasRunOf(record, kGlossSenseNumberKey, u"②"_qs)) << record.text().toStdString();
        EXPECT_TRUE(hasRunOf(record, kGlossMarkKey)) << record.text().toStdString();
        EXPECT_EQ(record.runs().front().attributes, glossPlainAttributes(nullptr));
    }
    // Keeps the loop from passing without having checked anything, as records without ① are
    // skipped.
    EXPECT_GT(numbered, 10);
}
