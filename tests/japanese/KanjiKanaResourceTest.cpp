// The KanjiKana reading list that the build generates into share/yomira from the installed
// edict and kanjidic.

#include "support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <zlib.h>

#include <gtest/gtest.h>

namespace {

constexpr size_t kLoaderByteLimit = 14'000'000;

// The build's share/yomira lies beside the folder of the test programs.
std::filesystem::path generatedResource()
{
    const auto program = std::filesystem::read_symlink("/proc/self/exe");
    return program.parent_path().parent_path() / "share" / "yomira" / "kanjiKanaDict";
}

// The uncompressed content, read up to one byte past what the loader accepts.
std::string inflate(const std::filesystem::path& path)
{
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr)
        return {};
    std::string content(kLoaderByteLimit + 1, '\0');
    const int read = gzread(file, content.data(), static_cast<unsigned>(content.size()));
    gzclose(file);
    content.resize(read > 0 ? static_cast<size_t>(read) : 0);
    return content;
}

std::vector<std::u16string> linesOf(const std::string& content)
{
    std::vector<std::u16string> lines;
    std::u16string line;
    for (size_t i = 0; i + 1 < content.size(); i += 2) {
        const auto unit = static_cast<char16_t>(
            static_cast<uint8_t>(content[i]) | (static_cast<uint8_t>(content[i + 1]) << 8));
        if (unit == u'\r') {
            lines.push_back(line);
            line.clear();
        } else {
            line += unit;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

const std::u16string* findWord(const std::vector<std::u16string>& lines, std::u16string_view word)
{
    for (const auto& line : lines) {
        if (line.starts_with(word) && line.size() > word.size() && line[word.size()] == u' ')
            return &line;
    }
    return nullptr;
}

// Skips without the Debian dictionaries, from which the build makes the list.
class KanjiKanaResourceRealData : public testing::Test {
protected:
    void SetUp() override
    {
        YOMIRA_REQUIRE_REAL_DATA(edict, "edict");
        YOMIRA_REQUIRE_REAL_DATA(kanjidic, "kanjidic");
        mResource = generatedResource();
        ASSERT_TRUE(std::filesystem::exists(mResource))
            << mResource << " is missing: build the target yomira_kanjikana_data";
        // The build regenerates the list when a source changes.
        EXPECT_GE(std::filesystem::last_write_time(mResource),
            std::max(std::filesystem::last_write_time(edict),
                std::filesystem::last_write_time(kanjidic)));
        mContent = inflate(mResource);
        ASSERT_FALSE(mContent.empty());
        mLines = linesOf(mContent);
    }

    std::filesystem::path mResource;
    std::string mContent;
    std::vector<std::u16string> mLines;
};

} // namespace

TEST_F(KanjiKanaResourceRealData, SortedCrEndedUtf16LinesWithinTheLoaderLimit)
{
    EXPECT_TRUE(std::filesystem::exists(mResource.parent_path() / "kanjiKanaDict.LICENSE"));
    EXPECT_LE(mContent.size(), kLoaderByteLimit);
    EXPECT_EQ(mContent.size() % 2, 0u);
    EXPECT_NE(mContent.substr(0, 2), std::string("\xFF\xFE")); // no byte-order mark
    EXPECT_EQ(mContent.substr(mContent.size() - 2), std::string("\r\0", 2)); // last line ended

    EXPECT_GT(mLines.size(), 100000u);
    EXPECT_TRUE(std::is_sorted(mLines.begin(), mLines.end()));
    for (const auto& line : mLines) {
        const size_t blank = line.find(u' ');
        ASSERT_NE(blank, std::u16string::npos) << "a word without readings";
        ASSERT_GT(blank, 0u);
        ASSERT_LE(blank, 20u);
        ASSERT_EQ(line.find(u"  "), std::u16string::npos) << "an empty reading";
        ASSERT_NE(line.back(), u' ');
        ASSERT_EQ(line.find(u'\n'), std::u16string::npos);
    }
}

TEST_F(KanjiKanaResourceRealData, KanjiAndWordReadings)
{
    // A kanji lists its on readings in hiragana first, then its kun readings cut at the dot.
    const auto* kanji = findWord(mLines, u"生");
    ASSERT_NE(kanji, nullptr);
    EXPECT_TRUE(kanji->starts_with(u"生 せい しょう い う "));
    EXPECT_NE(kanji->find(u" なま "), std::u16string::npos);

    const auto* word = findWord(mLines, u"食べる");
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(*word, u"食べる たべる");

    // Each word is one line, however many entries edict has for it.
    const auto sameWord = std::count_if(
        mLines.begin(), mLines.end(), [](const auto& line) { return line.starts_with(u"日 "); });
    EXPECT_EQ(sameWord, 1);
}
