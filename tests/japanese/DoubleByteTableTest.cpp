/*
 * Checks that DoubleByteTable decodes Japanese double-byte text to UTF-16 exactly as the iconv
 * converter behind it does, in status, bytes consumed, units produced and text. IconvConvert wraps
 * that converter and counts its calls; the fixture hands one to the table for what the table lacks
 * and uses the same one for the expected result. The tests cover single bytes and pairs, random
 * mixes at many output sizes, text whose rows are already learnt, and threads sharing a table. A
 * last test gives the table a converter without lead bytes.
 */
#include "japanese/DoubleByteTable.h"

#include <cerrno>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <iconv.h>

#include <gtest/gtest.h>

namespace {

// The C library's converter as the decoders call it: a reset, the text, a flush.
class IconvConvert {
public:
    explicit IconvConvert(const char* from)
        : mCd(iconv_open("UTF-16LE", from))
    {
    }
    ~IconvConvert() { iconv_close(mCd); }
    bool isOpen() const { return mCd != reinterpret_cast<iconv_t>(-1); }

    ConversionResult operator()(const char* bytes, int64_t length, char16_t* out, int64_t capacity)
    {
        ++calls;
        // Clears whatever state the previous text left, which lets the table and the test share
        // one converter.
        iconv(mCd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(bytes);
        size_t inLeft = static_cast<size_t>(length);
        char* written = reinterpret_cast<char*>(out);
        // Capacity counts UTF-16 units while iconv counts bytes, so it is doubled here and the
        // written length is halved at the end.
        size_t outLeft = static_cast<size_t>(capacity) * 2;
        int32_t status = kConversionOK;
        // errno has to be read before the flush below, which is another iconv call and may
        // overwrite it. E2BIG means the output is full, EINVAL that the input ends inside a
        // character.
        if (iconv(mCd, &in, &inLeft, &written, &outLeft) == static_cast<size_t>(-1))
            status = errno == E2BIG ? kTECOutputBufferFullStatus
                : errno == EINVAL   ? kTECPartialCharErr
                                    : kTextMalformedInputErr;
        // Writes out a character the converter may hold back because the next one could combine
        // with it. That can need room too, so a text that converted well may still end as buffer
        // full. After a full buffer there is no point in flushing.
        if (status != kTECOutputBufferFullStatus
            && iconv(mCd, nullptr, nullptr, &written, &outLeft) == static_cast<size_t>(-1))
            status = kTECOutputBufferFullStatus;
        // iconv has advanced both pointers. On an error the input pointer stops before the
        // character that failed, so consumed counts only what was converted.
        return { status, in - bytes, (written - reinterpret_cast<char*>(out)) / 2 };
    }

    int calls = 0;

private:
    iconv_t mCd;
};

// Keeps the outcome and the text together, so that one comparison catches a difference in either.
struct Decoded {
    ConversionResult result;
    std::u16string text;
    bool operator==(const Decoded& other) const
    {
        return result.status == other.result.status && result.consumed == other.result.consumed
            && result.produced == other.result.produced && text == other.text;
    }
};

// GoogleTest finds this by its name and argument type and uses it in failure messages; the units
// appear in hex.
void PrintTo(const Decoded& decoded, std::ostream* os)
{
    *os << "status " << decoded.result.status << ", consumed " << decoded.result.consumed
        << ", units";
    for (const char16_t unit : decoded.text)
        *os << ' ' << std::hex << int(unit) << std::dec;
}

template <typename Decode>
Decoded decodeWith(Decode&& decode, const std::string& bytes, int64_t capacity)
{
    std::u16string out(static_cast<size_t>(capacity), u'#');
    const ConversionResult result
        = decode(bytes.data(), static_cast<int64_t>(bytes.size()), out.data(), capacity);
    // The clamp keeps a wrong count from asking for a negative or huge size. The mismatch is still
    // caught, because produced itself is compared.
    out.resize(static_cast<size_t>(std::clamp<int64_t>(result.produced, 0, capacity)));
    return { result, out };
}

// The table and the converter alone give the same for each text, at every output size up to
// the text's.
struct Encoded {
    const char* name;
    // Has to suit the converter's name, as it tells the table how the bytes pair up.
    DoubleByteTable::Layout layout;
};

void PrintTo(const Encoded& encoded, std::ostream* os)
{
    *os << encoded.name;
}

// Each test gets a new converter and table, so rows learnt in one do not help another, though they
// build up within a test.
class DoubleByteTableTest : public testing::TestWithParam<Encoded> {
protected:
    void SetUp() override
    {
        mConverter = std::make_unique<IconvConvert>(GetParam().name);
        if (!mConverter->isOpen())
            GTEST_SKIP() << GetParam().name << " has no converter";
        mTable = std::make_unique<DoubleByteTable>(
            GetParam().layout, [this](const char* b, int64_t n, char16_t* o, int64_t c) {
                return (*mConverter)(b, n, o, c);
            });
    }

    void expectSame(const std::string& bytes, int64_t capacity)
    {
        // Both sides may use the same converter in turn; this works because each call starts with
        // a reset.
        const Decoded expected = decodeWith(*mConverter, bytes, capacity);
        const Decoded got = decodeWith([this](const char* b, int64_t n, char16_t* o,
                                           int64_t c) { return mTable->decode(b, n, o, c); },
            bytes, capacity);
        ASSERT_EQ(got, expected) << testing::PrintToString(bytes) << " into " << capacity;
    }

    // Declared before the table, so it is destroyed after it: the table's callback uses this
    // converter.
    std::unique_ptr<IconvConvert> mConverter;
    std::unique_ptr<DoubleByteTable> mTable;
};

TEST_P(DoubleByteTableTest, EveryByteAndPairDecodesAsTheConverterReadsIt)
{
    for (int first = 0; first < 256; ++first) {
        const std::string single(1, static_cast<char>(first));
        expectSame(single, 4);
        // 'b' is 0x62, a valid second byte in Shift-JIS but not in EUC-JP, so a lead byte may take
        // it as its pair or be left without one, depending on the encoding.
        expectSame("a" + single + "b", 8);
        for (int second = 0; second < 256; ++second)
            expectSame("a" + single + static_cast<char>(second) + "b", 8);
    }
}

TEST_P(DoubleByteTableTest, MixedTextsDecodeAsTheConverterReadsThemAtEveryOutputSize)
{
    // Kana, kanji, half-width katakana, marks, ASCII, X0213 characters of two code points or
    // of a surrogate pair, EUC-JP's three-byte characters, bytes no character starts with,
    // and lead bytes cut off.
    const std::vector<std::string> pieces { "a", "\\", "~", "\n", "\x82\xA0", "\x88\x9F",
        "\x81\x5B", "\xB1", "\x82\xF5", "\xF0\x40", "\x80", "\xA0", "\xFD", "\x81", "\x81\x7F",
        "\xEF\xFC", "\x00", "\x83\x94", "\xA4\xA2", "\x8E\xB1", "\x8F\xB0\xA1", "\x8F\xA1",
        "\xFE\xFE" };
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(71);
    std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> count(0, 10);
    for (int text = 0; text < 600; ++text) {
        std::string bytes;
        for (int n = count(random); n > 0; --n)
            bytes += pieces[pick(random)];
        // Going up from 0 makes the output run full at each point of the text, even between the
        // two units of one character; the last size leaves room to spare.
        for (int64_t capacity = 0; capacity <= static_cast<int64_t>(bytes.size()) + 1; ++capacity)
            expectSame(bytes, capacity);
    }
}

TEST_P(DoubleByteTableTest, AKnownTextTakesNoConverterCallOnceItsRowsAreLearnt)
{
    // 水 [みず] water
    const std::string text = GetParam().layout == DoubleByteTable::Layout::ShiftJis
        ? "\x90\x85 [\x82\xDD\x82\xB8] water"
        : "\xBF\xE5 [\xA4\xDF\xA4\xBA] water";
    // This first pass lets the table learn the rows the text needs; only calls made after it
    // count.
    expectSame(text, 64);
    const int before = mConverter->calls;
    char16_t out[64];
    // 12 units: 水, a space, [, み, ず, ], a space and the five letters of water.
    EXPECT_EQ(mTable->decode(text.data(), static_cast<int64_t>(text.size()), out, 64).produced, 12);
    EXPECT_EQ(mConverter->calls, before);
}

// One table serves every thread: threads reading texts of every lead byte at once, each
// learning rows the others may be learning too, read them as the converter does, whether what
// the table lacks goes to the table's converter or to one of the thread's own.
TEST_P(DoubleByteTableTest, ThreadsDecodingAtOnceReadAsTheConverter)
{
    constexpr int kThreads = 4;
    std::vector<std::string> texts(kThreads);
    for (int lead = 0x80; lead < 0x100; ++lead) {
        for (int last = 0x40; last < 0x100; last += 3) {
            // Each thread's text takes the lead bytes in another order.
            for (int thread = 0; thread < kThreads; ++thread) {
                // Turns the order by 37 leads per thread, wrapping within 0x80 to 0xFF: at lead
                // 0x80, thread 1 starts with 0xA5. Each thread still meets all 128 leads, but at
                // different moments.
                const int shifted = 0x80 + (lead - 0x80 + thread * 37) % 0x80;
                texts[static_cast<size_t>(thread)]
                    += std::string { static_cast<char>(shifted), static_cast<char>(last), 'a' };
            }
        }
    }
    std::vector<std::vector<Decoded>> expected(kThreads);
    for (int thread = 0; thread < kThreads; ++thread) {
        IconvConvert own(GetParam().name);
        const std::string& text = texts[static_cast<size_t>(thread)];
        // 96 is a multiple of the three-byte groups, so no group is cut in two, and 200 units are
        // ample for 96 bytes.
        for (size_t at = 0; at < text.size(); at += 96)
            expected[static_cast<size_t>(thread)].push_back(
                decodeWith(own, text.substr(at, 96), 200));
    }
    // Sized before the threads start, and each thread appends only to its own element, so no lock
    // is needed.
    std::vector<std::vector<Decoded>> got(kThreads);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
        threads.emplace_back([&, thread] {
            // An iconv descriptor carries conversion state, so threads cannot use one at the same
            // time.
            IconvConvert own(GetParam().name);
            const DoubleByteTable::Convert rest = [&own](const char* b, int64_t n, char16_t* o,
                                                      int64_t c) { return own(b, n, o, c); };
            // Even threads bring their own converter for what the table lacks; odd ones pass null
            // and leave it to the table's.
            const DoubleByteTable::Convert* restOrNone = thread % 2 == 0 ? &rest : nullptr;
            const std::string& text = texts[static_cast<size_t>(thread)];
            for (size_t at = 0; at < text.size(); at += 96)
                got[static_cast<size_t>(thread)].push_back(
                    decodeWith([&](const char* b, int64_t n, char16_t* o,
                                   int64_t c) { return mTable->decode(b, n, o, c, restOrNone); },
                        text.substr(at, 96), 200));
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int thread = 0; thread < kThreads; ++thread)
        EXPECT_EQ(got[static_cast<size_t>(thread)], expected[static_cast<size_t>(thread)])
            << "thread " << thread;
}

INSTANTIATE_TEST_SUITE_P(Encodings, DoubleByteTableTest,
    testing::Values(Encoded { "SHIFT_JISX0213", DoubleByteTable::Layout::ShiftJis },
        Encoded { "CP932", DoubleByteTable::Layout::ShiftJis },
        Encoded { "EUC-JP", DoubleByteTable::Layout::EucJp }),
    [](const testing::TestParamInfo<Encoded>& info) {
        // GoogleTest does not accept '-' in a parameter name, so EUC-JP becomes EUCJP;
        // SHIFT_JISX0213 loses its underscore as well.
        std::string name = info.param.name;
        std::erase(name, '-');
        std::erase(name, '_');
        return name;
    });

// A converter that reads every byte as a character of its own (Latin-1): the table notices
// that lead bytes are no leads to it and leaves every text to it.
TEST(DoubleByteTableOff, AConverterReadingLeadBytesAloneTakesEveryText)
{
    IconvConvert latin("ISO-8859-1");
    DoubleByteTable table(DoubleByteTable::Layout::ShiftJis,
        [&latin](const char* b, int64_t n, char16_t* o, int64_t c) { return latin(b, n, o, c); });
    // A lone 0x81 is a cut-off character in Shift-JIS but a whole one in Latin-1, so a table still
    // relying on its own layout would give another status.
    for (const std::string& bytes :
        { std::string("a\x82\xA0z"), std::string("\x81"), std::string("\x88\x9F\x82") }) {
        // The longest text is four bytes and gives four units, so 5 is the size with room left
        // over.
        for (int64_t capacity = 0; capacity <= 5; ++capacity) {
            const Decoded expected = decodeWith(latin, bytes, capacity);
            const Decoded got = decodeWith([&table](const char* b, int64_t n, char16_t* o,
                                               int64_t c) { return table.decode(b, n, o, c); },
                bytes, capacity);
            EXPECT_EQ(got, expected) << testing::PrintToString(bytes) << " into " << capacity;
        }
    }
}

} // namespace
