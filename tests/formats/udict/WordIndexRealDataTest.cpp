// The word index over Debian's whole ENAMDICT (EUC-JP), in a temporary Dicts folder.

#include "formats/udict/UDict.h"
#include "formats/udict/UDictCreator.h"

#include "WordIndexTestSupport.h"
#include "support/Digest.h"
#include "japanese/EncodingConversion.h"
#include "support/EngineTestSupport.h"
#include "support/TestSupport.h"
#include "util/process/UserInput.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace yomira::test;

namespace {

// The dictionary lines at the offsets, decoded.
QStringList eucLinesAt(const std::string& text, const std::vector<int32_t>& offsets)
{
    // A line that does not decode becomes an empty string, so the list keeps one item per offset.
    QStringList lines;
    for (const std::string& line : linesAt(text, offsets))
        lines << createCFStringFromBytes(
            line.data(), static_cast<int64_t>(line.size()), Encoding::EUCJP)
                     .value_or(QString());
    return lines;
}

} // namespace

TEST(WordIndexRealData, BuildsLoadsAndSearchesEnamdict)
{
    YOMIRA_REQUIRE_REAL_DATA(source, "enamdict");
    TempDir data;
    const std::filesystem::path dicts = data.file("Dicts");
    std::filesystem::create_directory(dicts);
    const std::filesystem::path path = dicts / "enamdict";
    // The test works on a copy because the index is written beside the dictionary and the
    // dictionary itself is changed at the end.
    std::filesystem::copy_file(source, path);
    const std::string indexPath = path.string() + ".idxn";

    {
        // This object lives only inside the block, so the one created later has nothing but the
        // index file to start from.
        const auto dict = createUDict(path.c_str(), DictKind::Enamdic, UDictRoad::Factory);
        ASSERT_NE(dict, nullptr);
        RecordingProgress progress;
        ASSERT_TRUE(dict->MakeIndex(&progress));
        ASSERT_TRUE(std::filesystem::exists(indexPath));
        EXPECT_EQ(progress.count("start"), 1);
        EXPECT_EQ(progress.started, "Indexing...");
        ASSERT_GT(progress.infos.size(), 50u);
        const QRegularExpression info(QStringLiteral(
            "^Indexing enamdict: \\d{1,3}% - \\d+ (s|min|hours) elapsed - <[^>]*>$"));
        // Every report must have this form: name, percentage, elapsed time in one of its three
        // units, and a text in angle brackets.
        for (const QString& text : progress.infos)
            EXPECT_TRUE(info.match(text).hasMatch()) << text.toStdString();
        EXPECT_EQ(progress.count("stop"), 1);
    }
    {
        // The index bytes against those an earlier build wrote from the same ENAMDICT.
        Digest source;
        // In this block, source is a digest and hides the path of the same name.
        source.add("source", readFile(path));
        Digest index;
        index.add("index", readFile(indexPath));
        std::cout << "digest source " << source.hex() << "\ndigest index " << index.hex() << "\n";
        // The index digest belongs to one edition of ENAMDICT. With another source file the
        // comparison is left out, and the two digests printed above are all this block gives.
        if (source.hex() == "124d44d0e7f582db0194ac625fd68c9a") {
            EXPECT_EQ(index.hex(), "096fcb1b100085f830523ed9827bf0f3");
        }
    }

    // A fresh object loads the index as it is.
    const auto fresh = createUDict(path.c_str(), DictKind::Enamdic, UDictRoad::Factory);
    ASSERT_NE(fresh, nullptr);
    UDict& dict = *fresh;
    RecordingProgress progress;
    ASSERT_TRUE(dict.MakeIndex(&progress));
    // No start was reported, so MakeIndex() took the existing file and did not build a new one.
    EXPECT_EQ(progress.count("start"), 0);
    EXPECT_EQ(dict.GetEncoding(), Encoding::EUCJP);
    EXPECT_GT(dict.GetEntryCount(), 700000);
    EXPECT_GT(dict.Catalog().Count(), 100);

    int16_t matched = 0;
    const Result tanaka
        = headwordRow(dict, QStringLiteral("tanaka"), SearchMode::AnyMatch, &matched);
    EXPECT_TRUE(tanaka.root);
    EXPECT_GT(tanaka.items, 0);
    // All six letters of the query were matched, and the value handed back through the pointer has
    // to agree.
    EXPECT_EQ(tanaka.fitLen, 6);
    EXPECT_EQ(matched, 6);
    EXPECT_EQ(tanaka.dictID, dict.GetStamp());
    // The hits are byte offsets into the dictionary file, so the same file read as raw bytes gives
    // their lines.
    const std::vector<int32_t> latinHits
        = entriesFound(dict, QStringLiteral("tanaka"), SearchMode::AnyMatch);
    const std::string text = readFile(path);
    EXPECT_TRUE(
        eucLinesAt(text, latinHits).contains(QStringLiteral("田中 [たなか] /(p,s,f) Tanaka/")));

    // The reading is filed in katakana; the hiragana query finds it there.
    const Result reading = headwordRow(dict, QStringLiteral("たなか"), SearchMode::AnyMatch);
    EXPECT_GT(reading.items, 0);
    // The length counts UTF-16 units, not bytes: three kana.
    EXPECT_EQ(reading.fitLen, 3);
    const std::vector<int32_t> readingHits
        = entriesFound(dict, QStringLiteral("たなか"), SearchMode::AnyMatch);
    EXPECT_TRUE(
        eucLinesAt(text, readingHits).contains(QStringLiteral("田中 [たなか] /(p,s,f) Tanaka/")));
    // Both queries reach the Tanaka line, but through different keys, so the full lists must
    // differ.
    EXPECT_NE(readingHits, latinHits);

    // The file viewer's reader gives the line at an offset from the index.
    for (const int32_t offset : latinHits) {
        char entry[4096];
        const int64_t length = dict.ReadTextAt(offset, entry, sizeof entry);
        // A negative length is raised to 0 before the conversion to size_t, where it would become
        // a huge size; the comparison then fails on an empty string.
        EXPECT_EQ(std::string(entry, static_cast<size_t>(std::max<int64_t>(length, 0))),
            linesAt(text, { offset }).front());
    }

    // A dictionary that changed size is indexed again.
    std::ofstream(path, std::ios::app) << ' ';
    // The temporary stream closes at the end of its own statement, so the extra byte is already in
    // the file. The size recorded in the index header is now one too small, and loading is
    // refused.
    EXPECT_FALSE(dict.LoadIndex());
    RecordingProgress rebuild;
    EXPECT_TRUE(dict.MakeIndex(&rebuild));
    EXPECT_EQ(rebuild.count("start"), 1);
    // The object that had the old index loaded must answer from the rebuilt one.
    EXPECT_GT(headwordRow(dict, QStringLiteral("tanaka"), SearchMode::AnyMatch).items, 0);
}
