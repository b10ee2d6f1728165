#include "util/text/Utf8Validity.h"

#include <string>
#include <string_view>

#include <QByteArrayView>

#include <gtest/gtest.h>

namespace {

// Qt's decoder is what a text that passes must survive byte for byte: both agree on it, with
// the sequence alone, after ASCII that the eight-byte step reads, at the end of a sixteen-byte
// block and across it, and cut short by one byte.
void expectAsQt(const std::string& sequence)
{
    const std::string after = "ijklmnopqrstuvwxyz";
    for (const std::string& text : { sequence, "abcdefgh" + sequence + after,
             "abcdefghijklm" + sequence + after, "abcdefghijklmn" + sequence + after,
             "abcdefghijklmno" + sequence + after, "x" + sequence.substr(0, sequence.size() - 1) }) {
        SCOPED_TRACE(::testing::PrintToString(text));
        ASSERT_EQ(isWellFormedUtf8(text), QByteArrayView(text).isValidUtf8());
    }
}

} // namespace

TEST(Utf8Validity, AgreesWithQtOnEveryTwoByteSequenceAndTheEdgesOfLongerOnes)
{
    for (int lead = 0; lead < 256; ++lead) {
        for (int second = 0; second < 256; ++second)
            expectAsQt({ static_cast<char>(lead), static_cast<char>(second) });
    }
    // The second byte carries every rule of the longer forms; the later ones only need to be
    // continuation bytes.
    for (int lead = 0xE0; lead < 256; ++lead) {
        for (int second = 0x70; second < 0xD0; ++second) {
            for (const int later : { 0x41, 0x80, 0xBF, 0xC0 }) {
                const auto c = [](int byte) { return static_cast<char>(byte); };
                expectAsQt({ c(lead), c(second), c(later) });
                expectAsQt({ c(lead), c(second), c(0x80), c(later) });
                expectAsQt({ c(lead), c(second), c(later), c(0xA0) });
            }
        }
    }
}

TEST(Utf8Validity, ReadsLongTextsWhole)
{
    EXPECT_TRUE(isWellFormedUtf8(""));
    EXPECT_TRUE(isWellFormedUtf8("water \xE6\xB0\xB4 /mˈizɯᵝ/ \xF0\x9F\x92\xA7 and more ASCII"));
    // A bad byte is found wherever it lies among the steps, after ASCII or after characters
    // of other scripts that cross the steps' ends.
    for (const std::string_view filler : { "a", "\xE6\xB0\xB4", "\xC9\xAA", "\xF0\x9F\x92\xA7" }) {
        for (size_t at = 0; at <= 40; ++at) {
            std::string text;
            for (size_t i = 0; i < 40; ++i)
                text += i == at ? std::string_view("\xFF") : filler;
            EXPECT_EQ(isWellFormedUtf8(text), at == 40) << at;
        }
    }
}
