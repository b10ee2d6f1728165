/*
 * Checks how dictionary words become index keys and how the index stores them. A word travels as a
 * Pascal string, a length byte followed by Shift-JIS text; the coder turns it in place into
 * alphabet codes, tells its script and bucket, and decodes it again. Helpers build these strings
 * and choose whether kana are folded. The last two tests cover storage: an item gathering a key
 * with its addresses, and the header's byte layout.
 */
#include "engine/index/DictCoder.h"

#include "engine/index/IndexPart.h"
#include "support/TestSupport.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using yomira::test::sjis;

namespace {

// The text must be at most 255 bytes, as its length goes into one byte. The buffer has the full
// 256 bytes whatever the text, so the coder can write its result over the input.
std::vector<unsigned char> pascal(const std::string& text)
{
    std::vector<unsigned char> bytes(256, 0);
    bytes[0] = static_cast<unsigned char>(text.size());
    text.copy(reinterpret_cast<char*>(bytes.data() + 1), text.size());
    return bytes;
}

std::vector<int> codedBytes(const CDictCoder& coder, const std::string& word, bool fold)
{
    std::vector<unsigned char> key = pascal(word);
    coder.NormalizeKey(key.data(), key.data(), fold);
    // NormalizeKey has rewritten the length byte, so key[0] now counts coded bytes: 4 for "ABC1",
    // but 6 for 食べる.
    return { key.begin() + 1, key.begin() + 1 + key[0] };
}

// Codes a word the way the index does: kana folded unless the word holds kanji.
std::vector<int> codedWord(const CDictCoder& coder, const std::string& word)
{
    return codedBytes(coder, word, coder.KeyScript(pascal(word).data()) != kScriptKanji);
}

std::string text(const unsigned char* pstring)
{
    return std::string(reinterpret_cast<const char*>(pstring + 1), pstring[0]);
}

} // namespace

TEST(DictCoder, SetupFillsTheAlphabetTable)
{
    const CDictCoder coder;
    // The ranges follow one another from 1: 10 digits, 26 letters from 11, 88 kana codes from 37,
    // then kanji from 125. So 125 + 8643 = 8768 is one past the last code, and the radix is 8767.
    EXPECT_EQ(coder.radix, 8767);
    EXPECT_EQ(coder.kanjiCount, 8643);
    EXPECT_EQ(coder.radixToTheFourth, 5907504025163521LL);
    EXPECT_EQ(coder.digitBase, 1);
    EXPECT_EQ(coder.latinBase, 11);
    EXPECT_EQ(coder.kanaBase, 37);
    EXPECT_EQ(coder.kanjiBase, 125);
    EXPECT_EQ(coder.end, 8768);
}

TEST(DictCoder, CodesWordsByScript)
{
    const CDictCoder coder;
    // Kana code as 37 plus the trail byte less 0x40: タ is 0x835E, so 37 + 30 = 67. Letters count
    // from 11, so z is 11 + 25 = 36, and digits from 1, so 9 is 10.
    const struct {
        std::string word;
        std::vector<int> coded;
    } cases[] = {
        // Hiragana fold into katakana in words without kanji.
        { sjis("たべる"), { 67, 93, 112 } },
        { sjis("タベル"), { 67, 93, 112 } },
        // Words with kanji keep their hiragana bytes.
        { sjis("食べる"), { 0x90, 0x48, 0x82, 0xD7, 0x82, 0xE9 } },
        { "ABC1", { 11, 12, 13, 2 } },
        { sjis("ＡＢＣ１"), { 11, 12, 13, 2 } },
        { "zoo9", { 36, 25, 25, 10 } },
        // The long-vowel mark codes to 64 by the katakana formula.
        { sjis("ラーメン"), { 110, 64, 102, 120 } },
        // A symbol ends the key.
        { sjis("アイス・クリーム"), { 38, 40, 61 } },
        { "dog's", { 14, 25, 17 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(codedWord(coder, c.word), c.coded) << yomira::test::utf8FromSjis(c.word);
}

TEST(DictCoder, NormalizeKeyCountsTheCharactersTakenAndStopsAt255Bytes)
{
    const CDictCoder coder;
    auto key = pascal(sjis("アイス・クリーム"));
    EXPECT_EQ(coder.NormalizeKey(key.data(), key.data(), true), 3);

    // 127 kanji fill 254 bytes; the 128th would pass 255 and is not taken.
    std::string kanji;
    for (int i = 0; i < 127; ++i)
        kanji += sjis("日");
    // A one-byte letter still fits after the kanji: 254 + 1 = 255 bytes, and 127 + 1 = 128
    // characters.
    kanji += "a";
    key = pascal(kanji);
    EXPECT_EQ(coder.NormalizeKey(key.data(), key.data(), false), 128);
    EXPECT_EQ(key[0], 255);
}

TEST(DictCoder, NormalisedFormsDropSymbolsAndFoldLetters)
{
    const CDictCoder coder;
    char out[64];
    // The result counts the bytes written without the terminating null: three folded letters here,
    // but six for three kana below.
    EXPECT_EQ(coder.EncodeString(sjis("Ｄｏｇ!").c_str(), out, sizeof out, true), 3);
    EXPECT_STREQ(out, "dog");
    EXPECT_EQ(coder.EncodeString(sjis("たべる").c_str(), out, sizeof out, true), 6);
    EXPECT_EQ(std::string(out), sjis("タベル"));
    EXPECT_EQ(coder.EncodeString(sjis("食べる").c_str(), out, sizeof out, false), 6);
    EXPECT_EQ(std::string(out), sjis("食べる"));
    // The output never passes its capacity.
    EXPECT_EQ(coder.EncodeString("abcdef", out, 4, true), 3);
    EXPECT_STREQ(out, "abc");

    auto key = pascal(sjis("２ＣＶ"));
    // EncodeKey leaves readable text in the key, where NormalizeKey leaves alphabet codes. The six
    // full-width bytes shrink to three.
    EXPECT_EQ(coder.EncodeKey(key.data(), key.data(), true), 3);
    EXPECT_EQ(text(key.data()), "2cv");

    int width = 0;
    // The width is that of the source character, and its pointer may be null.
    EXPECT_EQ(coder.NormalizeChar(sjis("ぁ").c_str(), true, &width), 0x8340);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(coder.NormalizeChar(sjis("ぁ").c_str(), false, nullptr), 0x829F);
    EXPECT_EQ(coder.NormalizeChar("Q", true, &width), 'q');
    EXPECT_EQ(width, 1);
    // A lead byte at the end of the text is one byte.
    EXPECT_EQ(coder.NormalizeChar("\x93", true, &width), 0x93);
    EXPECT_EQ(width, 1);
}

TEST(DictCoder, ScriptsAndBuckets)
{
    const CDictCoder coder;
    EXPECT_EQ(coder.KeyScript(pascal("dog").data()), kScriptLatin);
    EXPECT_EQ(coder.KeyScript(pascal(sjis("たべる")).data()), kScriptKana);
    // One kana outweighs the Latin letter before it, as one kanji outweighs the kana in the next
    // case. An empty key counts as Latin.
    EXPECT_EQ(coder.KeyScript(pascal(sjis("Ｔシャツ")).data()), kScriptKana);
    EXPECT_EQ(coder.KeyScript(pascal(sjis("食べる")).data()), kScriptKanji);
    EXPECT_EQ(coder.KeyScript(pascal("").data()), kScriptLatin);

    // The bucket is the key's first two bytes, high byte first: 'd' 0x64 and 'o' 0x6F. A
    // one-letter key gets a zero low byte.
    EXPECT_EQ(coder.BucketOf(pascal("dog").data()), 0x646F);
    EXPECT_EQ(coder.BucketOf(pascal("d").data()), 0x6400);
    // Katakana move below the hiragana, so that kana keys form one section.
    EXPECT_EQ(coder.BucketOf(pascal(sjis("タベル")).data()), 0x835E - 0x340);
    EXPECT_EQ(coder.BucketOf(pascal(sjis("日本")).data()), 0x93FA);
}

TEST(DictCoder, MapKeyClassesDecodesCodedKeys)
{
    const CDictCoder coder;
    const struct {
        std::string word;
        std::string decoded;
        int characters;
    } cases[] = {
        { sjis("たべる"), sjis("タベル"), 3 },
        { "Dog1", "dog1", 4 },
        { sjis("食べる"), sjis("食べる"), 3 },
    };
    for (const auto& c : cases) {
        auto key = pascal(c.word);
        // KeyScript needs the text as written; being an argument, it is evaluated before
        // NormalizeKey overwrites the key.
        coder.NormalizeKey(key.data(), key.data(), coder.KeyScript(key.data()) != kScriptKanji);
        // The result counts characters, not bytes: 食べる gives 3 for its six bytes. Case and the
        // kana folding are not restored.
        EXPECT_EQ(coder.MapKeyClasses(key.data(), key.data()), c.characters);
        EXPECT_EQ(text(key.data()), c.decoded);
    }
    // 1 is the first digit code, 36 the last letter and 124 the last kana.
    EXPECT_EQ(coder.CodeClass(1), kCodeDigit);
    EXPECT_EQ(coder.CodeClass(36), kCodeLatin);
    EXPECT_EQ(coder.CodeClass(124), kCodeKana);
    EXPECT_EQ(coder.CodeClass(0x82A0), kCodeDoubleByte);
    EXPECT_EQ(coder.CodeClass(0x93FA), kCodeKanji);
    EXPECT_EQ(coder.CodeClass(200), kCodeOther);
}

TEST(IndexItem, KeepsAtMost8096DistinctAddresses)
{
    auto item = std::make_unique<IndexItem>();
    item->AppendChar('d');
    item->AppendChar(0x93FA);
    EXPECT_EQ(item->GetKeyLength(), 3);
    EXPECT_TRUE(item->AddAddress(10));
    EXPECT_FALSE(item->AddAddress(10));
    EXPECT_TRUE(item->AddAddress(4));
    EXPECT_FALSE(item->AddAddress(4)); // found also when not the last one
    // Starting at 100 avoids the addresses already held. The assertion also ends the loop if an
    // address is refused, since the count would then stop growing.
    for (int32_t address = 100; item->GetCount() < IndexItem::kMaxAddresses; ++address)
        ASSERT_TRUE(item->AddAddress(address));
    EXPECT_FALSE(item->AddAddress(1'000'000)); // the 8097th line is not recorded
    EXPECT_EQ(item->GetSize(), 3 + 3 + 4 * 8096);
    EXPECT_EQ(item->GetAddrBlockSize(), 3 + 4 * 8096);

    // Appending a character drops the addresses; a key never passes 255 bytes.
    item->AppendChar('x');
    EXPECT_EQ(item->GetCount(), 0);
    // The key holds 4 bytes, so 125 two-byte characters bring it to 254. The rest are refused
    // whole, never split, and the one-byte 'y' then fills the last place.
    for (int i = 0; i < 300; ++i)
        item->AppendChar(0x8341);
    EXPECT_EQ(item->GetKeyLength(), 254);
    item->AppendChar('y');
    EXPECT_EQ(item->GetKeyLength(), 255);

    COffsetArray offsets;
    offsets.AddOffset(4);
    item->Clear();
    item->AddAddress(4);
    item->AddAddress(9);
    // Address 4 is in both lists, so 2 is not the number of newly added addresses, which would be
    // 1.
    EXPECT_EQ(item->MergeAddressesInto(offsets), 2);
}

TEST(DictHeader, StoresFieldsBigEndianWithTheName)
{
    DictHeader header("a-name-longer-than-thirty-one-characters");
    // 31 characters are kept, followed by the null.
    EXPECT_EQ(std::string(header.name), "a-name-longer-than-thirty-one-c");
    header.fields[DictHeader::kDictionarySize] = 0x01020304;
    header.fields[DictHeader::kSection1Start] = 256;
    header.fields[DictHeader::kLinesIndexed] = 7;
    // Clearing resets the line count but keeps the dictionary size and the section start.
    header.ClearFields();
    EXPECT_EQ(header.fields[DictHeader::kLinesIndexed], 0);
    EXPECT_EQ(header.fields[DictHeader::kDictionarySize], 0x01020304);
    EXPECT_EQ(header.fields[DictHeader::kSection1Start], 256);

    unsigned char bytes[DictHeader::kSize];
    header.ToBytes(bytes);
    // The first field checked takes bytes 8 to 11, most significant first; four different byte
    // values make a wrong order show.
    EXPECT_EQ(bytes[8], 1);
    EXPECT_EQ(bytes[11], 4);
    EXPECT_EQ(bytes[52 + 2], 1); // 256 big-endian
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + 96)), header.name);
    // A fresh header has an empty name, so the last check shows that ReadFields leaves it alone.
    DictHeader read;
    read.ReadFields(bytes);
    EXPECT_EQ(read.fields[DictHeader::kDictionarySize], 0x01020304);
    EXPECT_EQ(read.name[0], 0); // the name is not loaded
}
