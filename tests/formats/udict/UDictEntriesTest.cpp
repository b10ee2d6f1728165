// Reading the entries of universal dictionaries: the readers of the kinds, the entry at an
// offset, and the entries of a word.

#include "formats/udict/MjrdTranslation.h"
#include "formats/udict/UDict.h"
#include "formats/udict/UDictCreator.h"
#include "formats/udict/URecordReader.h"

#include "UDictTestSupport.h"
#include "support/EngineTestSupport.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace yomira::test;

namespace {

// Every entry of the file as ReadEntry reads them from the start, each in a buffer of size
// bytes.
std::vector<std::string> entriesOf(UDict& dict, int64_t size = 32000)
{
    std::vector<std::string> entries;
    if (dict.OpenRead(0) < 0)
        return entries;
    std::vector<char> buffer(static_cast<size_t>(size));
    int64_t length;
    while ((length = dict.ReadEntry(buffer.data(), size, dict.RecordSeparator())) >= 0)
        entries.emplace_back(buffer.data(), static_cast<size_t>(length));
    dict.Close();
    return entries;
}

std::string utf16le(const std::u16string& text)
{
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

} // namespace

TEST(UDictEntries, ReadersOfTheKinds)
{
    const TempDir folder;
    const std::string xdxfHead = "<xdxf>h</xdxf>";
    const struct {
        const char* name;
        DictKindCode kind;
        std::string content;
        std::vector<std::string> entries;
    } cases[] = {
        // Key separator '|': bars become blanks, a digit after the second moves before ':'.
        { "albion-words.txt", DictKind::Universal, "a|b|1c\na|b|c\n", { "a b1:c", "a b c" } },
        // Names beginning "tuf": the first "[...]" group and the case note go.
        { "tuf-words.txt", DictKind::Universal, "word [x] text [+対格] more\n",
            { "word  text  more" } },
        // Markup records: "&lt;" and "&gt;" stay, "&amp;" and "&quot;" are decoded; a number
        // near the start stands apart.
        { "words.xdxf", DictKind::Xdxf,
            xdxfHead + "<ar><k>word2</k>&lt;b&gt; &amp; &quot;q&quot;</ar>\n",
            { xdxfHead, "<k>word 2</k>&lt;b&gt; & \"q\"</ar>\n" } },
        { "slovn.xdxf", DictKind::Xdxf, xdxfHead + "<ar><k>a</k>&quot;q&quot;</ar>",
            { xdxfHead, "<k>a</k>q</ar>" } },
        { "magus.xdxf", DictKind::Xdxf, xdxfHead + "<ar><k>a</k>3&gt; x</ar>",
            { xdxfHead, "<k>a</k> 3) x</ar>" } },
        // An end mark right after a byte that began it too.
        { "marks.xdxf", DictKind::Xdxf, xdxfHead + "<ar><k>a</k> x <<ar><k>b</k>",
            { xdxfHead, "<k>a</k> x <", "<k>b</k>" } },
        // Bracketed keys ("yakus" names): "] " becomes "]:", the parentheses blanks.
        { "yakus.txt", DictKind::Universal, "[key] (article)\n", { "[key]: article " } },
    };
    for (const auto& c : cases) {
        const auto dict = makeUDict(folder, c.name, c.content, c.kind);
        EXPECT_EQ(entriesOf(*dict), c.entries) << c.name;
    }
}

TEST(UDictEntries, EijiroLinesLoseTheirMarks)
{
    const TempDir folder;
    // ■ (81 A1) opens the line; ● (81 9C) separates; "ー" (81 5B) keeps its bytes.
    const std::string text = sjis("■word : 訳●意味ー\n\n■■x\n");
    const auto dict = makeUDict(folder, "EIJI-113.TXT", text, DictKind::Eiji);
    ASSERT_TRUE(dict->IsEijiroText());
    const std::vector<std::string> expected { sjis("word : 訳, 意味ー"), sjis("■x") };
    EXPECT_EQ(entriesOf(*dict), expected);
    // A line longer than the buffer keeps size - 2 bytes.
    EXPECT_EQ(entriesOf(*dict, 6)[0], "word");
}

TEST(UDictEntries, Utf16LinesAreReadInWholeUnits)
{
    const TempDir folder;
    const auto dict = makeUDict(folder, "words.txt", utf16le(u"ab\ncd\n"), DictKind::Universal);
    dict->SetTextEncoding(Encoding::Unicode);
    const std::vector<std::string> expected { utf16le(u"ab"), utf16le(u"cd") };
    EXPECT_EQ(entriesOf(*dict), expected);
}

TEST(UDictEntries, HtmlTextRecordsLoseClearBreaksAndRules)
{
    const TempDir folder;
    const std::string path = folder.file("words.mdic").string();
    writeFile(path, "<ar><k>a</k>x<br clear=\"all\">y<hr align=center>z<hr>w&amp;<br>v");
    const auto dict = createUDict(path.c_str(), DictKind::Mdic, UDictRoad::NamedLoader);
    ASSERT_NE(dict, nullptr);
    const std::vector<std::string> expected { "", "<k>a</k>xyzw&amp;<br>v" };
    EXPECT_EQ(entriesOf(*dict), expected);
}

TEST(UDictEntries, MarkupRecordTooLongIsCutAtItsLastBlank)
{
    const TempDir folder;
    const auto dict = makeUDict(folder, "words.xdxf",
        "<xdxf></xdxf><ar><k>a</k> one two three four</ar><ar><k>b</k> x</ar>", DictKind::Xdxf);
    ASSERT_GE(dict->OpenRead(0), 0);
    URecordReader records(*dict, *dict);
    char buffer[22];
    records.ReadEntry(buffer, sizeof buffer, "<ar>");
    EXPECT_FALSE(records.EntryWasCut());
    EXPECT_EQ(records.ReadEntry(buffer, sizeof buffer, "<ar>"), 17);
    EXPECT_STREQ(buffer, "<k>a</k> one two ");
    EXPECT_TRUE(records.EntryWasCut());
    // The rest of the record, read next, fits.
    EXPECT_GT(records.ReadEntry(buffer, sizeof buffer, "<ar>"), 0);
    EXPECT_FALSE(records.EntryWasCut());
    dict->Close();
    EXPECT_EQ(dict->ReadTextAt(dict->GetDataSize() - 15, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "b x");
}

TEST(UDictEntries, EntryAtAnOffsetAsPlainText)
{
    const TempDir folder;
    const auto plain = makeUDict(folder, "words.txt", "cat кошка\ndog собака\n");
    char text[64];
    EXPECT_EQ(plain->ReadTextAt(0, text, sizeof text), 14);
    EXPECT_STREQ(text, "cat кошка");
    EXPECT_EQ(plain->ReadTextAt(15, text, sizeof text), 16);
    EXPECT_STREQ(text, "dog собака");
    EXPECT_EQ(plain->ReadTextAt(100, text, sizeof text), -1);

    // XDXF: the markup goes, the key ends with ": ".
    const auto xdxf = makeUDict(folder, "words.xdxf",
        "<xdxf></xdxf><ar><k>cat</k>\n<tr>kat</tr>кошка</ar>", DictKind::Xdxf);
    EXPECT_GT(xdxf->ReadTextAt(17, text, sizeof text), 0);
    EXPECT_STREQ(text, "cat: кошка");

    // DSL: rendered as HTML and read back as text, never past the caller's buffer.
    // Each tag of the article grows in HTML: its HTML is larger than the buffer.
    const std::string article = repeated("[c red]x[/c]", 40) + "\n\n";
    const auto dsl = makeUDict(folder, "words.dsl", article, DictKind::Dsl8);
    std::string guarded(96, '#');
    const int64_t length = dsl->ReadTextAt(0, guarded.data(), 64);
    EXPECT_EQ(guarded.substr(64), std::string(32, '#'));
    ASSERT_GT(length, 0);
    EXPECT_EQ(guarded.substr(0, static_cast<size_t>(length)), std::string(length, 'x'));
}

TEST(UDictEntries, WordOperations)
{
    const TempDir folder;
    const auto dict = indexedDict(folder, "words.txt",
        "cat кошка; кот\n"
        "dog собака\n"
        "hot dog хот-дог\n"
        "日本 Япония\n"
        "大日本 Великая Япония\n",
        DictKind::Universal, DictLanguage::English, DictLanguage::Russian);

    // Whole-word entries, each followed by CR; a word matched only in part gives nothing.
    EXPECT_EQ(dict->EntriesOfWord(u"cat"_qs), u"cat кошка; кот\r"_qs);
    EXPECT_EQ(dict->EntriesOfWord(u"catalogue"_qs), std::nullopt);
    const std::string listPath = folder.file("out.txt").string();
    CZFile out(listPath.c_str());
    ASSERT_GE(out.Create(1024), 0);
    EXPECT_EQ(dict->EntriesOfWord(u"dog"_qs, &out), std::nullopt);
    out.FlushAndClose();
    EXPECT_EQ(readFile(listPath), "dog собака\rhot dog хот-дог\r");

    // The definition from the first Russian letter; a word beginning with a kanji must begin
    // the entry.
    EXPECT_EQ(dict->DefinitionOfWord(u"cat"_qs), u"кошка; кот"_qs);
    EXPECT_EQ(dict->DefinitionOfWord(u"日本"_qs), u"Япония"_qs);

    qsizetype split = -1;
    EXPECT_EQ(dict->EntryTextForWord(u"cat"_qs, &split), u"cat кошка"_qs);
    EXPECT_EQ(split, 3);

    // FindWordHits fills the caller's list.
    std::vector<int32_t> hits;
    int32_t matched = 0;
    EXPECT_EQ(dict->FindWordHits(u"dog"_qs, hits, &matched), 2);
    EXPECT_EQ(matched, 3);

    EXPECT_EQ(dict->GetArticleText(u"dog"_qs, 1), u"dog собака"_qs);
    EXPECT_EQ(dict->GetArticleText(u"dog"_qs, 5), u"dog собака\rhot dog хот-дог"_qs);
    EXPECT_EQ(dict->LookupWithReading({}, u"cat"_qs), u"cat кошка; кот"_qs);
    EXPECT_EQ(dict->LookupWithReading({}, {}), std::nullopt);
}

TEST(UDictEntries, MjrdArticlesAndShortTranslations)
{
    const TempDir folder;
    // MJRD lines: the head, then the translation; 0x05 ... 0x06 an example.
    const std::string lines = "ねこ【猫】 (кошка) 1) кошка\x05猫が好き\x06 2) кот • В БЯРС x\r"
                              "いぬ【犬】 (собака) 1) собака 2) пёс\r";
    const auto dict = indexedDict(folder, "test-mjrd.txt", lines, DictKind::Mjrd,
        DictLanguage::Japanese, DictLanguage::Russian);
    ASSERT_EQ(dict->GetKind(), DictKind::Mjrd);
    // Without the examples and the source note.
    EXPECT_EQ(dict->GetArticleText(u"ねこ"_qs, 3), u"ねこ【猫】 (кошка) 1) кошка 2) кот "_qs);
    EXPECT_EQ(dict->DefinitionOfWord(u"いぬ"_qs), u"собака пёс "_qs);

    EXPECT_EQ(mjrdShortTranslation(u"ねこ"_qs, u"ねこ (кошка) 1) кошка 2) кот 3) кис 4) киса"_qs),
        u"кошка кот кис "_qs);
    EXPECT_EQ(mjrdShortTranslation(u"ねこ"_qs, u"ねこ (кошка) 1. мур猫 2. мяу"_qs), u"мур мяу "_qs);
    EXPECT_EQ(mjrdShortTranslation(u"いぬ"_qs, u"ねこ (кошка) кот"_qs), std::nullopt);
    EXPECT_EQ(mjrdShortTranslation(u"ねこ"_qs, u"ねこ без скобок"_qs), std::nullopt);
    EXPECT_EQ(parseListItems(u"1) a 2)  3) c"_qs), (QStringList { u" a "_qs, u" c"_qs }));
}
