#include "util/files/HeldText.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "DictzipFixture.h"
#include "support/TestSupport.h"
#include "util/files/CZFile.h"

using namespace yomira::test;

namespace {

constexpr int64_t kBlock = HeldText::kBlockSize;

// Lines of every kind a dictionary text holds, laid so that some cross block boundaries: LF,
// CR, CR LF, NUL ends, empty lines, a line longer than a block and a last line without an end.
std::string blockCrossingText()
{
    std::string text;
    for (int n = 0; text.size() < size_t(kBlock) - 40; ++n)
        text += "entry " + std::to_string(n) + " /gloss " + std::string(size_t(n % 50), 'x') + "/\n";
    text += "crossing the first boundary\r\n\n";
    text += std::string(size_t(kBlock) + 300, 'L') + "\r";
    text += std::string("a\0b\n", 4);
    while (text.size() < size_t(3 * kBlock) - 5)
        text += "more text\n";
    text += "last line without an end";
    return text;
}

// Offsets worth reading: around each block boundary and each line end, and a stride between.
std::vector<int64_t> offsetsOf(const std::string& text)
{
    std::vector<int64_t> offsets { 0, int64_t(text.size()) - 1, int64_t(text.size()),
        int64_t(text.size()) + 5 };
    for (int64_t at = 0; at < int64_t(text.size()); at += 97)
        offsets.push_back(at);
    for (int64_t boundary = kBlock; boundary < int64_t(text.size()); boundary += kBlock)
        for (int64_t d = -3; d <= 3; ++d)
            offsets.push_back(boundary + d);
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || text[i] == '\r' || text[i] == '\0')
            for (int64_t d = -1; d <= 1; ++d)
                offsets.push_back(int64_t(i) + d);
    return offsets;
}

class HeldTextKinds : public testing::TestWithParam<bool> {
protected:
    std::filesystem::path store(const std::string& content)
    {
        if (!GetParam()) {
            writeFile(mDir.file("text"), content);
            return mDir.file("text");
        }
        writeFile(mDir.file("text.dz"), makeDictzip(content));
        return mDir.file("text.dz");
    }

    TempDir mDir;
};

} // namespace

// Held block by block, every line reads as it does from the whole text loaded at once.
TEST_P(HeldTextKinds, LinesReadAsFromTheWholeLoadedText)
{
    const std::string content = blockCrossingText();
    const auto path = store(content);
    CZFile whole(path.c_str());
    ASSERT_EQ(whole.LoadAll(), int64_t(content.size()));
    HeldText held;
    ASSERT_TRUE(held.open(path.c_str()));
    EXPECT_EQ(held.size(), int64_t(content.size()));
    EXPECT_EQ(held.heldBytes(), 0);
    for (const int64_t capacity : { int64_t(1), int64_t(2), int64_t(16), int64_t(8192) }) {
        std::vector<char> expected(size_t(capacity) + 1, '?');
        std::vector<char> got(size_t(capacity) + 1, '?');
        for (const int64_t offset : offsetsOf(content)) {
            const int64_t wanted = whole.ReadLineAt(expected.data(), capacity, offset);
            const int64_t read = held.readLineAt(got.data(), capacity, offset);
            ASSERT_EQ(read, wanted) << "offset " << offset << ", capacity " << capacity;
            if (read >= 0) {
                ASSERT_EQ(std::string(got.data(), size_t(read) + 1),
                    std::string(expected.data(), size_t(wanted) + 1))
                    << "offset " << offset << ", capacity " << capacity;
            }
        }
    }
    EXPECT_EQ(held.heldBytes(), int64_t(content.size()));
}

// Threads that reach blocks not yet held at the same time read the same lines as one thread,
// and each block is kept (and counted) once.
TEST_P(HeldTextKinds, ThreadsReadingUnheldBlocksAtOnceReadTheWholeText)
{
    const std::string content = blockCrossingText();
    const auto path = store(content);
    CZFile whole(path.c_str());
    ASSERT_EQ(whole.LoadAll(), int64_t(content.size()));
    const std::vector<int64_t> offsets = offsetsOf(content);
    std::vector<std::string> expected;
    char line[8192];
    for (const int64_t offset : offsets)
        expected.emplace_back(
            line, size_t(std::max<int64_t>(whole.ReadLineAt(line, sizeof line, offset), 0)));

    for (int round = 0; round < 20; ++round) {
        HeldText held;
        ASSERT_TRUE(held.open(path.c_str()));
        constexpr int kThreads = 4;
        std::vector<int> mismatches(kThreads, 0);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                char got[8192];
                // Each thread walks the offsets from another start, so they meet on new blocks.
                for (size_t k = 0; k < offsets.size(); ++k) {
                    const size_t i = (k + size_t(t) * offsets.size() / kThreads) % offsets.size();
                    const int64_t read = held.readLineAt(got, sizeof got, offsets[i]);
                    if (std::string(got, size_t(std::max<int64_t>(read, 0))) != expected[i])
                        ++mismatches[size_t(t)];
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0)) << "round " << round;
        EXPECT_EQ(held.heldBytes(), int64_t(content.size())) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(PlainAndDictzip, HeldTextKinds, testing::Bool());

// The text of the table above, stored plain and held.
class HeldPlainText : public testing::Test {
protected:
    void SetUp() override
    {
        writeFile(mDir.file("text"), blockCrossingText());
        ASSERT_TRUE(mHeld.open(mDir.file("text").c_str()));
    }

    TempDir mDir;
    HeldText mHeld;
    char mLine[64] = {};
};

// A look-up reads only the blocks its lines lie in.
TEST_F(HeldPlainText, ReadsOnlyTheBlocksItsLinesLieIn)
{
    ASSERT_EQ(mHeld.readLineAt(mLine, sizeof mLine, 0), int64_t(std::strlen("entry 0 /gloss /")));
    EXPECT_EQ(mHeld.heldBytes(), kBlock);
    mHeld.readLineAt(mLine, sizeof mLine, 2 * kBlock + 10);
    EXPECT_EQ(mHeld.heldBytes(), 2 * kBlock);
    mHeld.close();
    EXPECT_EQ(mHeld.heldBytes(), 0);
    EXPECT_EQ(mHeld.readLineAt(mLine, sizeof mLine, 0), -1);
}

// A text cut while held: what was read stays readable, what lay past the cut fails, and nothing
// crashes. Empty and missing files are not held.
TEST_F(HeldPlainText, ACutTextFailsItsUnreadBlocksAndEmptyOrMissingOnesAreNotHeld)
{
    const int64_t first = mHeld.readLineAt(mLine, sizeof mLine, 0);
    ASSERT_GT(first, 0);
    std::filesystem::resize_file(mDir.file("text"), kBlock / 2);
    EXPECT_EQ(mHeld.readLineAt(mLine, sizeof mLine, 0), first);
    EXPECT_EQ(mHeld.readLineAt(mLine, sizeof mLine, 2 * kBlock + 10), -1);
    EXPECT_EQ(mHeld.heldBytes(), kBlock);

    writeFile(mDir.file("empty"), "");
    EXPECT_FALSE(mHeld.open(mDir.file("empty").c_str()));
    EXPECT_FALSE(mHeld.open(mDir.file("missing").c_str()));
    EXPECT_FALSE(mHeld.open(nullptr));
    EXPECT_EQ(mHeld.readLineAt(mLine, sizeof mLine, 0), -1);
}
