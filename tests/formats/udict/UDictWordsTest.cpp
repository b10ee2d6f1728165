// Whether a word is one of a universal dictionary's keys, for each layout of keys, and on a
// slice of Debian's ENAMDICT.

#include "formats/udict/UDict.h"
#include "formats/udict/UDictCreator.h"

#include "UDictTestSupport.h"
#include "support/DataSlice.h"
#include "support/EngineTestSupport.h"
#include "support/TestSupport.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace yomira::test;

namespace {

struct WordCase {
    const char* word;
    bool isWord;
};

void expectWords(UDict& dict, const std::vector<WordCase>& cases)
{
    for (const WordCase& c : cases)
        EXPECT_EQ(dict.HasWord(QString::fromUtf8(c.word)), c.isWord) << c.word;
}

} // namespace

// Each layout's keys are its headwords (and readings where it has them), whole, letter case and
// kana aside; a word of a longer key or of an article is none, nor an empty word.
TEST(UDictWords, KeysOfEachLayout)
{
    const TempDir folder;
    struct Layout {
        const char* file;
        DictKindCode kind;
        int16_t source;
        int16_t target;
        std::string text;
        std::vector<WordCase> cases;
    };
    const Layout layouts[] = {
        // "headword [reading] /glosses/", EDICT2's several forms and their marks.
        { "jr-edict.txt", DictKind::Universal, DictLanguage::Japanese, DictLanguage::Russian,
            "雨(P);天 [あめ(P);あま] /дождь/\n"
            "雨宮 [あまみや] /Амамия/\n"
            "子供騒げば雨が降る [こどもさわげばあめがふる] /пословица/\n"
            "ネコ /кошка/\n",
            { { "雨", true }, { "天", true }, { "あめ", true }, { "アメ", true }, { "あま", true },
                { "雨宮", true }, { "子供騒げば雨が降る", true }, { "ねこ", true },
                { "雨が降", false }, { "子供", false }, { "дождь", false }, { "雨(P)", false },
                { "", false } } },
        // The "<k>" of an article.
        { "words.xdxf", DictKind::Xdxf, DictLanguage::English, DictLanguage::Russian,
            "<xdxf lang_from=\"ENG\" lang_to=\"RUS\"></xdxf>\n"
            "<ar><k>ice cream</k>мороженое</ar>\n"
            "<ar><k>Cat</k>кошка, cat food</ar>\n",
            { { "ice cream", true }, { "cat", true }, { "CAT", true }, { "cream", false },
                { "ice", false }, { "мороженое", false }, { "cat food", false }, { "", false } } },
        // A card's headword lines, its markup dropped.
        { "words.dsl", DictKind::Dsl8, DictLanguage::English, DictLanguage::Russian,
            "#NAME \"words\"\n\nice cream\n[b]icecream[/b]\n\tмороженое\n\ncat\n\tкошка, hot dog\n",
            { { "ice cream", true }, { "icecream", true }, { "Cat", true }, { "cream", false },
                { "мороженое", false }, { "hot dog", false } } },
        // <keb> and <reb>.
        { "JMdict.xml", DictKind::JMdict, DictLanguage::Japanese, DictLanguage::English,
            "<JMdict>\n<entry>\n<ent_seq>1</ent_seq>\n<k_ele><keb>雨</keb></k_ele>\n"
            "<r_ele><reb>あめ</reb></r_ele>\n<sense><gloss>rain</gloss></sense>\n</entry>\n"
            "<entry>\n<ent_seq>2</ent_seq>\n<k_ele><keb>雨雲</keb></k_ele>\n"
            "<r_ele><reb>あまぐも</reb></r_ele>\n<sense><gloss>rain cloud</gloss></sense>\n"
            "</entry>\n</JMdict>\n",
            { { "雨", true }, { "あめ", true }, { "アメ", true }, { "雨雲", true },
                { "あまぐも", true }, { "rain", false }, { "rain cloud", false },
                { "あまぐ", false } } },
        // "word {part of speech} : translation"; the translation's reading is not a key.
        { "eiji-test.txt", DictKind::Eiji, DictLanguage::English, DictLanguage::Japanese,
            "cat {名} : 猫｛ねこ｝\nhot dog : ホットドッグ\n",
            { { "cat", true }, { "hot dog", true }, { "dog", false }, { "ねこ", false },
                { "猫", false } } },
        // "かな【漢字・漢字】" keys.
        { "warodai.txt", DictKind::Universal, DictLanguage::Japanese, DictLanguage::Russian,
            "ねこ【猫・貓】〔neko〕\nкошка\n\nいぬ【犬】〔inu〕\nсобака\n\n",
            { { "ねこ", true }, { "ネコ", true }, { "猫", true }, { "貓", true }, { "犬", true },
                { "neko", false }, { "кошка", false }, { "ねこ【猫", false } } },
        // Lists: the key ends at the first tab, else at the key separator.
        { "words.txt", DictKind::Universal, DictLanguage::English, DictLanguage::Russian,
            "ice cream\tмороженое\ncat кошка\n",
            { { "ice cream", true }, { "cat", true }, { "ice", false }, { "кошка", false } } },
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.file);
        const auto dict = indexedDict(
            folder, layout.file, layout.text, layout.kind, layout.source, layout.target);
        expectWords(*dict, layout.cases);
    }
}

// Shift-JIS EIJIRO text: the Japanese headword's reading between full-width braces is a key.
TEST(UDictWords, EijiroReadings)
{
    const TempDir folder;
    const auto dict = makeUDict(folder, "WAEI-113.TXT",
        sjis("■愛｛あい｝ {名} : love\n■愛する : to love\n"), DictKind::Waei);
    RecordingProgress progress;
    ASSERT_EQ(dict->BuildIndex(&progress), 0);
    ASSERT_TRUE(dict->LoadIndex());
    expectWords(*dict,
        { { "愛", true }, { "あい", true }, { "アイ", true }, { "愛する", true }, { "love", false },
            { "愛｛あい｝", false } });
}

// Debian's ENAMDICT (EUC-JP), the names dictionary of every user: its lines of 雨 and バタビア,
// among which 雨 stands alone and inside longer names and バタビア inside バタビア共和国.
TEST(UDictWords, EnamdictSlice)
{
    const auto enamdict = realDataFile("enamdict");
    if (!enamdict)
        GTEST_SKIP() << "real data file \"enamdict\" is missing: run scripts/setup.sh";
    const TempDir folder;
    const auto path = folder.file("enamdict");
    writeSlice(*enamdict, path, { eucJp("雨"), eucJp("バタビア"), eucJp("あめ") }, SIZE_MAX);
    const auto dict = createUDict(path.c_str(), DictKind::Enamdic, UDictRoad::Factory);
    ASSERT_NE(dict, nullptr);
    RecordingProgress progress;
    ASSERT_TRUE(dict->MakeIndex(&progress));
    expectWords(*dict,
        { { "雨", true }, { "バタビア共和国", true }, { "バタビア", true }, { "ばたびあ", true },
            { "あめ", true }, { "雨宮", true }, { "バタビア共", false }, { "共和国", false },
            { "Batave", false }, { "雨😀", false }, { "", false } });
}
