/*
 * Checks how a dictionary's file name settles its four-letter kind code and its text encoding.
 * Tables pair a path with the expected result, and kindText turns a returned code back into
 * letters, so a failed row prints edic and not a bare integer. Several names fit more than one
 * rule, and their rows fix which rule wins. Null paths are tested apart from the tables, because
 * each function has its own answer for them.
 */
#include "engine/names/DictKinds.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// The cast to char keeps the lowest eight bits after each shift, so the bytes come out from high
// to low: 0x65646963 gives 0x65, 0x64, 0x69, 0x63, which reads "edic".
std::string kindText(DictKindCode code)
{
    return { static_cast<char>(code >> 24), static_cast<char>(code >> 16),
        static_cast<char>(code >> 8), static_cast<char>(code) };
}

// The expected kind is compared with a std::string, so by its letters and not by its address.
struct NameCase {
    const char* path;
    const char* kind;
};

// The reverse of kindText. Four characters are read with no length check, so the text must have at
// least four.
DictKindCode code(const char* text)
{
    return fourcc(text[0], text[1], text[2], text[3]);
}

} // namespace

TEST(DictKinds, CodesPackTheFirstLetterHighest)
{
    // Checked while compiling, so fourcc must stay usable in constant expressions. The letters e,
    // d, i, c are 0x65, 0x64, 0x69, 0x63 in ASCII.
    static_assert(fourcc('e', 'd', 'i', 'c') == 0x65646963);
    static_assert(DictKind::Edict == 0x65646963);
    EXPECT_EQ(kindText(DictKind::Kanjd212), "knj2");
    EXPECT_EQ(kindText(DictKind::Unknown), "unkn");
    // Codes order as integers, the first letter deciding.
    EXPECT_LT(DictKind::Amer, DictKind::Universal);
}

TEST(DictKinds, KindFromFileName)
{
    // Rows that fit two rules guard the order of the rules: "userdic.txt" is "user" although a
    // plain .txt gives "udic", and "cedict.u8" is "udic" although "list.u8" gives "utf8". A new
    // rule placed too early shows up here as a changed kind for one of these names.
    const NameCase cases[] = {
        // The EDICT family, through the last rule.
        { "edict", "edic" },
        { "/dicts/edict2", "edic" },
        { "kanjidic", "kdic" },
        { "kanjd212", "knj2" },
        { "j_places", "enam" },
        { "enamdict", "enam" },
        { "compdic", "adic" },
        { "examples.utf", "exam" }, // names beginning "examples" come before the extension
        { "exampl_s", "exam" },
        { "jmdict_fr", "jmdi" },
        { "readme", "unkn" },
        // Companion and archive files are no dictionaries.
        { "edict.idx", "unkn" },
        { "words.ifo", "unkn" },
        { "words.idxn", "unkn" },
        { "russian.dsl8", "dsl8" },
        { "foo.zip", "unkn" },
        { "manual.pdf", "unkn" },
        { "notes.docx", "unkn" },
        // Formats by extension.
        { "foo.dict.dz", "star" },
        { "foo.DICT", "star" },
        { "/data/star/nihongo.dict.old", "star" }, // in a "star" folder
        { "/data/Star/nihongo.dict.old", "unkn" }, // that test is case-sensitive
        { "foo.dic.dz", "cdic" },
        { "foo.dic", "cdic" },
        { "freedict-jpn-eng.dic", "cdic" },
        { "foo.xdxf", "xdxf" },
        { "foo.txt", "udic" },
        { "foo.htm", "html" },
        { "foo.HTML", "html" },
        { "foo.sdic", "sdic" },
        { "ru.cyr", "mcyr" },
        { "ru.wcyr", "wcyr" },
        { "list.sjis", "sjis" },
        { "list.sjs", "sjis" },
        { "list.u8", "utf8" },
        { "list.utf8", "utf8" },
        { "list.euc", "eucj" },
        { "list.dicx", "cdic" },
        { "ru.re", "mcyr" },
        // Name keywords.
        { "my_mainWords.txt", "edic" },
        { "JMdict_e", "jmdi" }, // without an extension
        { "jmdict_e.xml", "jmdi" },
        { "userdic.txt", "user" },
        { "main.words", "adic" },
        { "wadoku.txt", "wado" },
        { "wdjt2010", "wado" },
        { "waei.txt", "waei" },
        { "WAJI", "waei" },
        { "buddhdic.txt", "budd" },
        { "reiji87.txt", "eiji" },
        { "ryaku.sjs", "eiji" }, // keywords come before the encoding extensions
        { "american.txt", "amer" },
        { "cedict.u8", "udic" },
        { "ru-en.txt", "mcyr" },
        { "big_en_ru", "mcyr" },
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports all wrong rows, each with
    // its path.
    for (const NameCase& c : cases)
        EXPECT_EQ(kindText(dictKindFromFileName(c.path)), c.kind) << c.path;
    EXPECT_EQ(dictKindFromFileName(nullptr), DictKind::Unknown);
}

TEST(DictKinds, RussianExplanatoryTitlesComeBeforeTheTextExtension)
{
    // The loop below would pass without testing anything if the list were empty; the assertion
    // ends the test first.
    ASSERT_EQ(russianExplanatoryTitleKeywords().size(), 4u);
    for (const char* keyword : russianExplanatoryTitleKeywords()) {
        // The name ends in .txt, which alone would give "udic", so "russ" proves that the keyword
        // is tried before the extension. The folder in front shows that matching starts at the
        // file name, and "_1999" that text may follow the keyword.
        const std::string name = std::string("/dicts/") + keyword + "_1999.txt";
        EXPECT_EQ(kindText(dictKindFromFileName(name.c_str())), "russ") << name;
        // Only at the start of the name.
        const std::string inside = std::string("x") + keyword + ".txt";
        // One letter in front is enough to lose the keyword, and the .txt rule then decides.
        EXPECT_EQ(kindText(dictKindFromFileName(inside.c_str())), "udic") << inside;
    }
}

// This function knows only the EDICT family and does not fall back on general formats: "foo.dict"
// stays "unkn" here, while dictKindFromFileName gives "star" for "foo.DICT".
TEST(DictKinds, KindFromEdictName)
{
    const NameCase cases[] = {
        { "EDICT", "edic" },
        { "/usr/share/edict/kanjidic", "kdic" },
        { "kanjd212.gz", "knj2" },
        { "examples.utf", "exam" },
        { "jmdict", "jmdi" },
        { "4jword3", "adic" },
        { "riverwater", "adic" },
        { "lawgloss", "adic" },
        { "enamdict", "enam" },
        { "j_places", "enam" },
        { "j_place", "unkn" }, // known to the family, but no kind of its own
        { "foo.dict", "unkn" },
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(kindText(dictKindFromEdictName(c.path)), c.kind) << c.path;
    EXPECT_EQ(dictKindFromEdictName(nullptr), code("unkn"));
}

TEST(DictKinds, KnownDictionaryFileNames)
{
    for (const char* name : { "edict", "/x/EDICT2.gz", "enamdict", "j_place", "examples.utf",
             "jmdict_e", "kanjidic", "kanjd212", "aviation", "stardict", "4jword3.gz" })
        EXPECT_TRUE(isKnownDictionaryFileName(name)) << name;
    // "xedict" shows that a known name must stand at the start, "/edict/readme" that folders do
    // not count, and "kanji" that the beginning of a known name is not enough.
    for (const char* name : { "readme", "xedict", "kanji", "/edict/readme" })
        EXPECT_FALSE(isKnownDictionaryFileName(name)) << name;
    EXPECT_FALSE(isKnownDictionaryFileName(nullptr));
}

TEST(DictKinds, EncodingFromFileName)
{
    // The encoding comes from the last part of the name, with a final txt dropped first in either
    // case: "dict.utf8.txt" is judged as "dict.utf8", while "dict.txt" has nothing left that names
    // an encoding.
    const struct {
        const char* path;
        CFStringEncoding encoding;
    } cases[] = {
        { "dict.sjis", Encoding::MacJapanese },
        { "dict.utf8.txt", Encoding::UTF8 }, // the final txt is ignored
        { "dict.UTF8.TXT", Encoding::UTF8 },
        { "dict.euc", Encoding::EUCJP },
        { "dict.u8", Encoding::UTF8 },
        { "dict.doc", kNoEncodingInName },
        { "dict.txt", kNoEncodingInName },
        { "/sj.dir/dict.euc", Encoding::EUCJP }, // only the file name counts
        // Without a '.', the letters after the last separator.
        { "dict_utf8", Encoding::UTF8 },
        { "dict-euc", Encoding::EUCJP },
        { "sjis", kNoEncodingInName }, // the first two bytes are never read
        { "x", kNoEncodingInName },
        { "", kNoEncodingInName },
    };
    for (const auto& c : cases)
        EXPECT_EQ(encodingFromFileName(c.path), c.encoding) << c.path;
    // A null path expects MacRoman, whereas the empty string in the table expects
    // kNoEncodingInName, so callers cannot treat the two inputs alike.
    EXPECT_EQ(encodingFromFileName(nullptr), Encoding::MacRoman);
}
