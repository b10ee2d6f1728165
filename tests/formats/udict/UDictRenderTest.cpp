// The full-entry search of universal dictionaries: each kind's entries as styled result text.

#include "formats/udict/UDict.h"
#include "formats/udict/UDictCreator.h"

#include "UDictTestSupport.h"
#include "engine/styled/EdictSenseFormat.h"
#include "engine/prefs/EngineGlobals.h"
#include "engine/styled/StyleTextHandler.h"
#include "japanese/KanjiKana.h"
#include "support/EngineTestSupport.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"
#include "util/process/UserInput.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace yomira::test;

namespace {

struct Rendered {
    std::unique_ptr<CStyleTextHandler> output = std::make_unique<CStyleTextHandler>(0x40000, 10000);
    int32_t written = 0;
    int16_t fit = 0;
    int64_t total = 0;

    // The bytes of run i.
    std::string runBytes(int i) const
    {
        const int64_t start = output->GetRun(i).scrpStartChar;
        const int64_t end = i + 1 < output->GetRunCount() ? output->GetRun(i + 1).scrpStartChar
                                                          : output->GetLength();
        return std::string(output->GetText() + start, static_cast<size_t>(end - start));
    }
    // The runs as (font, bytes).
    std::vector<std::pair<int16_t, std::string>> runs() const
    {
        std::vector<std::pair<int16_t, std::string>> list;
        for (int i = 0; i < output->GetRunCount(); ++i)
            list.emplace_back(output->GetRun(i).scrpFont, runBytes(i));
        return list;
    }
    // The UTF-16 runs of the matcher (font 599) as text, with whether they are in style 2.
    std::vector<std::pair<QString, bool>> matcherRuns() const
    {
        std::vector<std::pair<QString, bool>> list;
        for (int i = 0; i < output->GetRunCount(); ++i) {
            const ScrpSTElement& run = output->GetRun(i);
            if (run.scrpFont != kFontCodeUTF16)
                continue;
            const std::string bytes = runBytes(i);
            list.emplace_back(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data()),
                                  static_cast<qsizetype>(bytes.size() / 2)),
                run.scrpColor == output->GetStyle(2).color);
        }
        return list;
    }
    // All UTF-16 text the matcher wrote.
    QString matcherText() const
    {
        QString text;
        for (const auto& [run, highlighted] : matcherRuns())
            text += run;
        return text;
    }
};

Rendered search(UDict& dict, const QString& query,
    const SearchSettings& settings = currentSearchSettings(), int16_t fit = 0)
{
    Rendered result;
    result.fit = fit;
    result.written
        = dict.SearchString(query, *result.output, nullptr, &result.fit, &result.total, settings);
    return result;
}

// The dictionary that the set's road makes for the file, indexed.
std::unique_ptr<UDict> createdDict(const TempDir& folder, const std::string& name,
    const std::string& text, DictKindCode kind, UDictRoad road)
{
    const std::string path = folder.file(name).string();
    writeFile(path, text);
    auto dict = createUDict(path.c_str(), kind, road);
    RecordingProgress progress;
    EXPECT_TRUE(dict && dict->MakeIndex(&progress));
    return dict;
}

} // namespace

// A folder for the test's dictionaries.
class UDictRender : public testing::Test {
protected:
    const TempDir folder;
};

TEST_F(UDictRender, XdxfEntriesShowTheQueryWordsInStyleTwo)
{
    const auto dict = indexedDict(folder, "words.xdxf",
        "<xdxf lang_from=\"ENG\" lang_to=\"RUS\">\n"
        "<ar><k>black cat</k> чёрная кошка</ar>\n"
        "<ar><k>cat</k> кошка, кот</ar>\n"
        "<ar><k>dog</k> собака</ar>\n",
        DictKind::Xdxf);
    ASSERT_FALSE(dict->ExtractsHeadword());
    const Rendered found = search(*dict, u"Cat"_qs);
    EXPECT_EQ(found.written, 2);
    EXPECT_EQ(found.total, 2);
    EXPECT_EQ(found.fit, 3);
    // In index order: "cat" as the first word of its key before "cat" as the second. The
    // record's own line end and the entry's end each give a CR.
    EXPECT_EQ(found.matcherText(), u"cat кошка, кот\r\rblack cat чёрная кошка\r\r"_qs);
    int highlighted = 0;
    for (const auto& [text, inStyleTwo] : found.matcherRuns()) {
        if (inStyleTwo) {
            EXPECT_EQ(text, u"cat"_qs);
            ++highlighted;
        }
    }
    EXPECT_EQ(highlighted, 2);

    // No hit: nothing written, nothing counted.
    const Rendered none = search(*dict, u"horse"_qs);
    EXPECT_EQ(none.written, 0);
    EXPECT_EQ(none.output->GetLength(), 0);
}

TEST_F(UDictRender, XdxfHeadwordRuleKeepsTheFirstEntryWhole)
{
    // "database" in the header asks for the headword to be taken out of the entry text; the
    // first entry's text holds no "cat" without it, so it keeps its headword and is counted.
    const auto dict = indexedDict(folder, "words.xdxf",
        "<xdxf><description>database</description>\n"
        "<ar><k>cat</k>\nкошка</ar>\n<ar><k>cat food</k>\nкорм</ar>\n<ar><k>dog</k>\nпёс</ar>",
        DictKind::Xdxf);
    ASSERT_TRUE(dict->ExtractsHeadword());
    const Rendered found = search(*dict, u"cat"_qs);
    // The search keeps the headwords after its first entry; the entry after a hit is not
    // written. The dictionary's rule stays for the next search.
    EXPECT_EQ(found.written, 2);
    EXPECT_TRUE(dict->ExtractsHeadword());
    EXPECT_EQ(found.matcherText(), u"cat: кошка\r\rcat food: корм\r\r"_qs);

    // A first entry whose text holds the word without its headword loses the headword, in
    // every search alike.
    const auto again = indexedDict(folder, "again.xdxf",
        "<xdxf><description>database</description>\n"
        "<ar><k>cat</k>\na cat, кошка</ar>\n<ar><k>cat food</k>\nкорм</ar>",
        DictKind::Xdxf);
    const QString first = search(*again, u"cat"_qs).matcherText();
    EXPECT_EQ(first.toStdU16String(), u"a cat, кошка\r\rcat food: корм\r");
    EXPECT_EQ(search(*again, u"food"_qs).written, 1);
    EXPECT_EQ(search(*again, u"cat"_qs).matcherText(), first);
}

TEST_F(UDictRender, FontsAndHeadersOfTheKinds)
{
    const auto amer = indexedDict(folder, "words.amer", "cat <b>feline</b>\n", DictKind::Amer);
    EXPECT_EQ(search(*amer, u"cat"_qs).runs(),
        (std::vector<std::pair<int16_t, std::string>> {
            { kFontCodeHtmlOwnBase, "cat <b>feline</b>" } }));

    const auto waro = indexedDict(folder, "warodai-test.txt",
        "ねこ【猫】〔neko〕\nкошка\n\nいぬ【犬】〔inu〕\nсобака\n\n", DictKind::Universal,
        DictLanguage::Japanese, DictLanguage::Russian);
    ASSERT_EQ(waro->GetKind(), DictKind::Waro);
    EXPECT_EQ(search(*waro, u"собака"_qs).runs(),
        (std::vector<std::pair<int16_t, std::string>> {
            { kFontCodeHtmlSecond, "いぬ【犬】<br>собака" } }));

    // MJRD: the examples link first, only when there are hits.
    const auto mjrd = indexedDict(folder, "test-mjrd.txt", "ねこ (кошка) 1) кошка\r",
        DictKind::Mjrd, DictLanguage::Japanese, DictLanguage::Russian);
    const Rendered cat = search(*mjrd, u"кошка"_qs);
    ASSERT_EQ(cat.written, 1);
    ASSERT_GE(cat.runs().size(), 1u);
    EXPECT_EQ(cat.runs()[0].first, kFontCodeHtml);
    EXPECT_EQ(cat.runs()[0].second.rfind("<a href=\"mjrd\">   Show examples</a><br><br>", 0), 0u);
    EXPECT_EQ(search(*mjrd, u"собака"_qs).output->GetLength(), 0);
    {
        const ScopedGlobal shown(gShowMJRDSamples, 1);
        EXPECT_EQ(
            search(*mjrd, u"кошка"_qs).runs()[0].second.rfind("<a href=\"mjrd\">   Hide", 0), 0u);
    }

    // JMdict: the languages link before the entries.
    const auto jmdict = indexedDict(folder, "JMdict_test",
        "<entry><k_ele><keb>猫</keb></k_ele><r_ele><reb>ねこ</reb></r_ele>"
        "<sense><pos>&n;</pos><gloss>cat</gloss></sense></entry>\n",
        DictKind::JMdict, DictLanguage::Japanese, DictLanguage::English);
    const Rendered jm = search(*jmdict, u"cat"_qs);
    ASSERT_EQ(jm.written, 1);
    const std::string html = jm.output->GetText();
    EXPECT_EQ(html.rfind("\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000"
                         "\U0001F30F <a href=\"jmdict\">Select Languages</a><br>",
                  0),
        0u);
    EXPECT_NE(html.find("猫"), std::string::npos);

    // SDIC: "<br>" after the entries, with or without hits.
    const auto sdic = indexedDict(folder, "words.sdic", "cat : кошка\n", DictKind::Sdic);
    const Rendered none = search(*sdic, u"horse"_qs);
    EXPECT_EQ(
        none.runs(), (std::vector<std::pair<int16_t, std::string>> { { kFontCodeHtml, "<br>" } }));

    // Multitran: the style codes as HTML with the query highlighted.
    const auto mult
        = indexedDict(folder, "multitran-test.txt", "cat:\x03кошка\x04\n", DictKind::Universal);
    ASSERT_EQ(mult->GetKind(), DictKind::Multi);
    const Rendered multi = search(*mult, u"cat"_qs);
    EXPECT_EQ(multi.written, 1);
    ASSERT_EQ(multi.runs().size(), 1u);
    EXPECT_EQ(multi.runs()[0].second, "<font color=\"#aa0000\">cat</font>:<b>кошка</b><br>");
}

TEST_F(UDictRender, XmlArticlesThroughTheElementRenderer)
{
    const auto dict = createdDict(folder, "words.mdic",
        "<ar><k>cat</k><def>кошка &amp; кот</def>\n<ar><k>dog</k><def>пёс</def>\n", DictKind::Mdic,
        UDictRoad::NamedLoader);
    ASSERT_NE(dict, nullptr);
    const Rendered found = search(*dict, u"cat"_qs);
    EXPECT_EQ(found.written, 1);
    // The record after its "<ar>" holds two elements side by side: both are shown.
    EXPECT_EQ(found.runs(),
        (std::vector<std::pair<int16_t, std::string>> {
            { kFontCodeHtml, "catкошка &amp; кот<br>" } }));
}

TEST_F(UDictRender, ExampleSentencesLoseTheirIdAndMayShowReadingsAndWordLines)
{
    const std::string examples = "A: 日本語。\tJapanese.#ID=1234_5678\n"
                                 "B: 日本語(にほんご)\n";
    const auto dict = indexedDict(folder, "examples.utf8", examples, DictKind::Examples,
        DictLanguage::Japanese, DictLanguage::English);
    {
        const ScopedGlobal kana(gKanaSpelling, false);
        const Rendered found = search(*dict, u"japanese"_qs);
        EXPECT_EQ(found.written, 1);
        EXPECT_EQ(found.matcherText(), u"A: 日本語。 Japanese.\r"_qs);
    }
    {
        const ScopedGlobal kana(gKanaSpelling, false);
        const ScopedGlobal words(gShowBLine, 1);
        EXPECT_EQ(search(*dict, u"japanese"_qs).matcherText(),
            u"A: 日本語。 Japanese.\rB: 日本語(にほんご)\r"_qs);
    }
    const std::optional<QString> reading = readingOfWord(u"日本語"_qs);
    if (reading) {
        const ScopedGlobal kana(gKanaSpelling, true);
        EXPECT_EQ(search(*dict, u"japanese"_qs).matcherText(),
            u"A: 日本語。〔"_qs + *reading + u"〕 Japanese.\r"_qs);
    }
}

TEST_F(UDictRender, GlosbeEntriesMarkTheirPartsOfSpeech)
{
    const auto dict = indexedDict(folder, "glosbe-en-ru.txt", "cat<i>noun</i>\tкошка\n");
    EXPECT_EQ(search(*dict, u"cat"_qs).matcherText(), u"cat\u0004n\u0004 \u2022 кошка\r"_qs);
}

TEST_F(UDictRender, EdictNamedDictionariesWriteOneRecordPerEntry)
{
    const auto dict = indexedDict(folder, "edict-test.utf8",
        "犬 [いぬ] /(n) (1) dog/(2) (col) chap/\n"
        "子犬 [こいぬ] /(n) puppy/young dog/\n"
        "猫 [ねこ] /(n) cat/\n",
        DictKind::Universal, DictLanguage::Japanese, DictLanguage::English);
    const Rendered found = search(*dict, u"dog"_qs);
    ASSERT_EQ(found.written, 2);
    ASSERT_EQ(found.output->Records().size(), 2);
    const auto runs = found.runs();
    ASSERT_EQ(runs.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(runs[static_cast<size_t>(i)].first, kFontCodeRecord);
        EXPECT_EQ(
            recordIndexOfRun(runs[static_cast<size_t>(i)].second.data(), kRecordIndexSize), i);
    }
    EXPECT_EQ(found.output->Records()[0],
        formattedTranslation(u"犬 [いぬ] /(n) (1) dog/(2) (col) chap/"_qs, u"dog"_qs));
}

TEST_F(UDictRender, LimitsCountsAndTheMatchedLength)
{
    const auto dict = indexedDict(folder, "words.txt", "cat one\ncat two\ncat three\ndog\n");
    SearchSettings settings = currentSearchSettings();
    settings.maxEntries = 2;
    const Rendered limited = search(*dict, u"cat"_qs, settings);
    EXPECT_EQ(limited.written, 2);
    EXPECT_EQ(limited.total, 3);
    EXPECT_EQ(limited.matcherText(), u"cat one\rcat two\r"_qs);

    // The matched length out is never below the search's, whatever the caller asked.
    for (const int16_t asked : { int16_t(0), int16_t(2), int16_t(255) })
        EXPECT_EQ(search(*dict, u"cat"_qs, currentSearchSettings(), asked).fit, 3) << asked;

    // The length-prefixed road gives the same.
    CStyleTextHandler output(0x10000, 1000);
    const unsigned char query[] = "\x03"
                                  "cat";
    int16_t fit = 0;
    int64_t total = 0;
    EXPECT_EQ(dict->Search(query, output, nullptr, &fit, &total), 3);
    EXPECT_EQ(total, 3);
}

TEST_F(UDictRender, AnEntryCutToItsBufferStopsOnlyItsOwnPass)
{
    const std::string longArticle = repeated("meaning ", 5000);
    const auto dict = indexedDict(folder, "words.xdxf",
        "<xdxf></xdxf><ar><k>long</k> " + longArticle + "</ar><ar><k>cat</k> кошка</ar>",
        DictKind::Xdxf);
    const Rendered cut = search(*dict, u"long"_qs);
    EXPECT_EQ(cut.written, 1);
    EXPECT_LT(cut.matcherText().size(), static_cast<qsizetype>(longArticle.size()));
    // The next search starts afresh.
    const Rendered next = search(*dict, u"cat"_qs);
    EXPECT_EQ(next.written, 1);
    EXPECT_EQ(next.matcherText(), u"cat кошка\r"_qs);
}
