/*
 * Checks what can be read out of dictionary names, header lines and catalogue lines: languages,
 * kinds, titles, prefixes, suffixes and attribute values. Languages are small integers, such as 0
 * for English, 1 for Japanese and 7 for Russian, with -1 for unknown, and the same numbers link
 * the name, word and flag tests. Outputs are often filled beforehand with a value no result uses,
 * which tells "written as unknown" from "not written".
 */
#include "engine/names/DictNames.h"

#include "engine/names/DictNameWords.h"

#include <cstring>
#include <string>

#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(DictNames, LanguagesFromDictName)
{
    // The pair is looked for first, then title words, and a lone code fills the source only.
    // "freedict-eng" thus gives 0 and -1: English is known and the partner stays open.
    const struct {
        const char* path;
        int16_t source;
        int16_t target;
    } cases[] = {
        { "dicts/stardict-freedict-eng-rus", 0, 7 }, { "freedict-jpn-eng.dict.dz", 1, 0 },
        // The third letter is not looked past: "russian" is "rus".
        { "eng_russian", 0, 7 }, { "Dict (fr-de) new", 101, 102 },
        // eng-russian is doubtful (3 and 7 letters); russian-dict is no pair: the doubtful one
        // is kept.
        { "eng-russian_dict.txt", 0, 7 }, { "02 eng-rus", 0, 7 },
        // Title words when the name spells no pair.
        { "jargon.txt", 7, 7 }, { "ozhegov.txt", 7, 7 }, { "gcide_dict", 0, 0 },
        { "Muiswerk", 114, 114 }, { "mydict", -1, -1 },
        // One code gives its language; the partner is left to the dictionary.
        { "freedict-eng", 0, -1 }, { "freedict-eng.dict.dz", 0, -1 }, { "german-dict", 102, -1 },
        // Codes are whole words: the words of a name that only begin like a code name nothing.
        { "Albion-words.txt", -1, -1 }, { "catalog.txt", -1, -1 }, { "romaji-list", -1, -1 },
        { "Albanian-English", 106, 0 },
    };
    for (const auto& c : cases) {
        // The start value -2 differs from the -1 for unknown, so the rows expecting -1 also prove
        // that the output was written.
        int16_t source = -2;
        int16_t target = -2;
        const bool known = languagesFromDictName(c.path, &source, &target);
        EXPECT_EQ(source, c.source) << c.path;
        EXPECT_EQ(target, c.target) << c.path;
        // True needs both languages. "german-dict" sets the source to 102 but still returns false,
        // so a caller may find a usable source after a false result.
        EXPECT_EQ(known, c.source >= 0 && c.target >= 0) << c.path;
    }
    // With a null name the output pointers may be null too.
    EXPECT_FALSE(languagesFromDictName(nullptr, nullptr, nullptr));
}

TEST(DictNames, LanguageCodeFromAbbrevFollowsTheTableOrder)
{
    // A word shorter than the codes takes the first table entry it begins, so moving entries
    // changes results: "ge" gives 102 only while "ger" stands before "geo". Reading ends at a
    // hyphen, which makes "alb-eng" the same as "alb", but the part after "zh_" counts: CN gives
    // 110 and TW gives 147.
    const struct {
        const char* word;
        int16_t language;
    } cases[] = {
        { "ge", 102 }, // "ger" before "geo"
        { "es", 141 },
        { "est", 115 },
        { "espanol", 116 },
        { "freedict", -1 },
        { "french", 101 },
        { "geology", -1 },
        { "geo", 119 },
        { "latvian", 129 },
        { "latin", 131 },
        { "English", 0 },
        { "  rus", 7 },
        // A word longer than its code counts only as the language's name.
        { "Albion", -1 },
        { "albanian", 106 },
        { "alb-eng", 106 },
        { "romaji", -1 },
        { "Russkij", 7 },
        { "engrus", -1 },
        { "zh_CN", 110 },
        { "zh_TW", 147 },
        { "plus", -1 },
        { "pl-ru", 136 },
        { "", -1 },
    };
    // The quotes make leading blanks and the empty word visible in a failure message.
    for (const auto& c : cases)
        EXPECT_EQ(languageCodeFromAbbrev(c.word), c.language) << '"' << c.word << '"';
}

TEST(DictNames, DictKindFromName)
{
    // Stands for a kind the function left alone. Names outside the known families must not
    // overwrite the caller's kind, even when their extension gives a language pair.
    constexpr DictKindCode kUntouched = 0x12345678;
    const struct {
        const char* name;
        // Two ASCII letters, source in the high byte: "mydict.jr.txt" gives 'j' 0x6A and 'r' 0x72,
        // so 0x6A72. The "cedict" row has a zero high byte although its source is 110, so the
        // languages cannot be recovered from this code alone.
        uint16_t pairCode;
        DictKindCode kind;
        int16_t source;
        int16_t target;
    } cases[] = {
        { "edict-ru", 0x6A72, DictKind::Edict, 1, 7 },
        { "edict2", 0x6A65, DictKind::Edict, 1, 0 },
        { "waei.txt", 0x6A65, DictKind::Waei, 1, 0 },
        { "enamdict", 0x6A65, DictKind::Enamdic, 1, 0 },
        { "kanjidic", 0x6A6A, DictKind::Kanj, 1, 1 },
        { "cedict", 0x0065, DictKind::Universal, 110, 0 },
        // No family name: the extension gives the pair.
        { "mydict.jr.txt", 0x6A72, kUntouched, 1, 7 },
        { "mydict.fd", 0x6664, kUntouched, 101, 102 },
        { "mydict", 0, kUntouched, -1, -1 },
    };
    for (const auto& c : cases) {
        int16_t source = -2;
        int16_t target = -2;
        // Set afresh for each row, or a kind written by an earlier name would hide a missing
        // write.
        DictKindCode kind = kUntouched;
        EXPECT_EQ(dictKindFromName(c.name, &source, &target, &kind), c.pairCode) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_EQ(source, c.source) << c.name;
        EXPECT_EQ(target, c.target) << c.name;
    }
}

TEST(DictNames, StripDictNamePrefix)
{
    // Prefixes are removed repeatedly: "stardict-freedict-eng-rus" loses "stardict-" and then
    // "freedict-". A name that is nothing but a prefix leaves an empty string and not null, which
    // EXPECT_STREQ tells apart.
    const struct {
        const char* name;
        const char* rest;
    } cases[] = {
        { "stardict-freedict-eng-rus", "eng-rus" },
        { "stardict", "" },
        { "02 eng-rus", "eng-rus" },
        { "x#02 y", "x#02 y" }, // a numbering only counts before any '#'
        { "dictd_eng-rus", "eng-rus" },
        { "freedict-", "" }, // the separator after the prefix is the name's end
        { "plain-name", "plain-name" },
    };
    for (const auto& c : cases)
        EXPECT_STREQ(stripDictNamePrefix(c.name), c.rest) << c.name;
}

TEST(DictNames, TitleFromAHeaderLineInShiftJISAndUTF8)
{
    // The title is the second field, "Japanese-English Dictionary File", 16 + 1 + 10 + 1 + 4 = 32
    // bytes. It is plain ASCII, so both encodings of the leading marks must give the same length
    // and text.
    const std::string fields = " /EDICT/Japanese-English Dictionary File/Created 2009/";
    for (const std::string& line :
        { yomira::test::sjis("？？？？") + fields, std::string("？？？？") + fields }) {
        char title[255];
        EXPECT_EQ(dictNameFromPath(line.c_str(), title, sizeof title), 32);
        EXPECT_STREQ(title, "Japanese-English Dictionary File");
    }
    char title[255];
    // With "file " in front the field is 5 + 60 + 1 + 139 = 205 bytes long. The cut at 127 falls
    // among the b's, and going back to the blank leaves 5 + 60 + 1 = 66, the blank itself
    // included.
    const std::string blankWord = std::string(60, 'a') + " " + std::string(139, 'b');
    const std::string oneWord(200, 'c');
    // Cut to 127 bytes and back to the blank; without a separator 127 bytes stay.
    EXPECT_EQ(dictNameFromPath(("？？ /file " + blankWord + "/").c_str(), title, 255), 66);
    EXPECT_EQ(dictNameFromPath(("？？ /file" + oneWord + "/").c_str(), title, 255), 127);
    // The size counts the closing zero, so room for 20 leaves 19 bytes: "file" and 15 of the c's.
    EXPECT_EQ(dictNameFromPath(("？？ /file" + oneWord + "/").c_str(), title, 20), 19);
    EXPECT_EQ(std::string(title), "file" + std::string(15, 'c'));
    // The text outside the outer slashes is never a title.
    EXPECT_EQ(dictNameFromPath("？？ file /x/ file", title, 255), 0);
}

TEST(DictNames, TheNameWordsTableIsEmptyAndAnEmptyEntryMatchesNothing)
{
    EXPECT_TRUE(kDictNameWords.convertedCollection.empty());
    // A plain substring search would find an empty word at the start of any text, so the empty
    // entry needs its own rule.
    EXPECT_FALSE(containsNameWord("anything", ""));
    EXPECT_FALSE(containsNameWord(nullptr, "x"));
    // Case is ignored, and the result points at the match with the rest of the text behind it, not
    // at a copy of the word alone.
    EXPECT_STREQ(findNameWord("The OXFORD dict", "oxford"), "OXFORD dict");
    EXPECT_EQ(findNameWord("oxfor", "oxford"), nullptr);
}

TEST(DictNames, FindDictNameSuffix)
{
    // The suffix takes in a version number and stacked extensions, starting at the first of them:
    // "-2.4.2.tar.gz" is one suffix, while the earlier hyphens in "freedict-eng-rus" are left to
    // the name.
    const struct {
        const char* name;
        const char* suffix; // null: none
    } cases[] = {
        { "freedict-eng-rus-2.4.2.tar.gz", "-2.4.2.tar.gz" },
        { "stardict-x.dict.tar.bz2", ".dict.tar.bz2" },
        { "x.tar.tar", ".tar.tar" },
        { "x.TAR", nullptr }, // case-sensitive
        { "plain", nullptr },
    };
    for (const auto& c : cases) {
        const char* found = findDictNameSuffix(c.name);
        if (c.suffix)
            EXPECT_STREQ(found, c.suffix) << c.name;
        else
            EXPECT_EQ(found, nullptr) << c.name;
    }
}

TEST(DictNames, LanguageCodeFromWord)
{
    // Unlike languageCodeFromAbbrev, which accepts "ge", this needs the whole language name,
    // though more letters may follow: "Germanic" begins with "German" and gives 102, "Germ" gives
    // -1.
    const struct {
        const char* text;
        int16_t language;
    } cases[] = {
        { "Japanese", 1 },
        { " russian", 7 },
        { "ENGLISH", 0 },
        { "French", 101 },
        { "Germanic", 102 },
        { "Germ", -1 }, // "German" is tested whole
        { "Ukrainian", 103 },
        { "Italian", 125 },
        { "Finnish", 117 },
        { "Bulgarian", 109 },
        { "Belorussian", 108 },
        { "Chinese", 110 },
        { "Greek", 118 },
        { "Klingon", -1 },
        { "", -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(languageCodeFromWord(c.text), c.language) << c.text;
    EXPECT_EQ(languageCodeFromWord(nullptr), -1);
}

TEST(DictNames, ReadSortKeyAttribute)
{
    // Filled beforehand to show that neither a missing attribute (result 1) nor a missing closing
    // quote (result 0) changes the buffer.
    char out[16] = "untouched";
    EXPECT_EQ(readSortKeyAttribute("<k>cat</k>", out, sizeof out), 1);
    EXPECT_STREQ(out, "untouched");
    EXPECT_EQ(readSortKeyAttribute("<k sortkey=\"cat", out, sizeof out), 0);
    EXPECT_STREQ(out, "untouched");
    EXPECT_EQ(readSortKeyAttribute("<k SORTKEY=\"cat\">", out, sizeof out), 1); // case-sensitive

    const char* text = "<k sortkey=\"catalog\">Catalog</k>";
    // A successful result is the offset just behind the closing quote: the key starts at 12, its
    // seven letters end at 18, the quote is at 19, so 20. It stays 20 when the output is cut, so
    // it cannot be used as the length of the key.
    EXPECT_EQ(readSortKeyAttribute(text, out, sizeof out), 20);
    EXPECT_STREQ(out, "catalog");
    // Cut to the room given.
    EXPECT_EQ(readSortKeyAttribute(text, out, 4), 20);
    EXPECT_STREQ(out, "cat");
    // The text itself as the output keeps only the key.
    char inPlace[] = "x sortkey=\"dog\" y";
    // Input and output are the same buffer here, so the key must be found before the text is
    // overwritten. The offset 15 still refers to the text as it was before the call.
    EXPECT_EQ(readSortKeyAttribute(inPlace, inPlace, sizeof inPlace), 15);
    EXPECT_STREQ(inPlace, "dog");
}

TEST(DictNames, CatalogValueAfterKey)
{
    // Blanks are skipped before the key and between key and '=', but those after '=' stay in the
    // value, so "id = jpn" gives " jpn" with its blank. Anything else behind the key, as in
    // "dict-lines-count", makes it a different key.
    const struct {
        const char* line;
        const char* key;
        const char* value; // null: none
    } cases[] = {
        { "  dict-lines = 3", "dict-lines", " 3" },
        { "dict-lines=3", "dict-lines", "3" },
        { "dict-linesX=3", "dict-lines", nullptr },
        { "dict-lines-count=3", "dict-lines", nullptr },
        { "index=12", "id", nullptr },
        { "id = jpn", "id", " jpn" },
        { "ID = jpn", "id", nullptr }, // case-sensitive
        { "i", "id", nullptr }, // shorter than the key
        { "id", "id", nullptr }, // no '='
        { "id ", "id", nullptr },
    };
    for (const auto& c : cases) {
        const char* value = catalogValueAfterKey(c.line, c.key);
        if (c.value)
            EXPECT_STREQ(value, c.value) << c.line;
        else
            EXPECT_EQ(value, nullptr) << c.line;
    }
}

TEST(DictNames, FlagNameForLanguage)
{
    const struct {
        int language;
        const char* flag;
    } cases[] = {
        { -1, "??" },
        { -2, "xx" },
        { 0, "us" },
        { 1, "jp" },
        { 7, "ru" },
        { 101, "fr" },
        { 102, "de" },
        { 103, "ua" },
        { 104, "xx" },
        { 110, "cn" },
        { 116, "world" },
        { 120, "xx" },
        { 121, "xx" },
        { 131, "xx" },
        { 133, "world" },
        { 143, "xx" },
        { 147, "tw" },
        { 148, "vn" },
        { 149, "xx" },
    };
    for (const auto& c : cases)
        EXPECT_STREQ(flagNameForLanguage(c.language), c.flag) << c.language;
    // Every language an abbreviation gives has a flag name.
    EXPECT_STREQ(flagNameForLanguage(languageCodeFromAbbrev("zh_TW")), "tw");
}

TEST(DictNames, PrintableNameEscapesWhatIsNotUtf8AndReplacesControlCharacters)
{
    // Bytes that are not valid UTF-8 are written out one by one as \xNN, so a cut or forbidden
    // sequence stays readable. Valid control characters become U+FFFD instead. 0xC0 0xAF would
    // decode to 0x2F, a slash, but over-long forms are invalid and are escaped.
    const struct {
        // A std::string and not a char pointer, because the last row holds a zero byte and needs
        // its length of 3 given explicitly.
        std::string name;
        std::string expected;
    } cases[] = {
        { "EDICT", "EDICT" },
        { "\xE8\xA9\xA6\xE9\xA8\x93", "\xE8\xA9\xA6\xE9\xA8\x93" }, // 試験
        { "b\xFF\xFE", "b\\xFF\\xFE" },
        { "c\nd\re\tf\x7F", "c\uFFFDd\uFFFDe\uFFFDf\uFFFD" },
        { "g\xC2\x85h", "g\uFFFDh" }, // a C1 control
        { "\xC2\xA0", "\xC2\xA0" }, // no-break space, printable
        { "i\xE8\xA9", "i\\xE8\\xA9" }, // cut short at the end
        { "\xC0\xAF", "\\xC0\\xAF" }, // over-long '/'
        { "\xED\xA0\x80", "\\xED\\xA0\\x80" }, // a surrogate
        { std::string("j\0k", 3), "j\uFFFDk" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(printableName(c.name), c.expected) << c.name;
}
