#include "engine/DictNames.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

TEST(DictNames, LanguagesFromDictName)
{
    const struct {
        const char* path;
        int16_t source;
        int16_t target;
    } cases[] = {
        { "dicts/stardict-freedict-eng-rus", 0, 7 },
        { "freedict-jpn-eng.dict.dz", 1, 0 },
        // The third letter is not looked past: "russian" is "rus".
        { "eng_russian", 0, 7 },
        { "Dict (fr-de) new", 101, 102 },
        // eng-russian is doubtful (3 and 7 letters); russian-dict is no pair: the doubtful one
        // is kept.
        { "eng-russian_dict.txt", 0, 7 },
        { "02 eng-rus", 0, 7 },
        // Title words when the name spells no pair.
        { "jargon.txt", 7, 7 },
        { "ozhegov.txt", 7, 7 },
        { "webster1913", 0, 0 },
        { "turover.dsl", 141, 7 },
        { "mydict", -1, -1 },
    };
    for (const auto& c : cases) {
        int16_t source = -2;
        int16_t target = -2;
        const bool known = languagesFromDictName(c.path, &source, &target);
        EXPECT_EQ(source, c.source) << c.path;
        EXPECT_EQ(target, c.target) << c.path;
        EXPECT_EQ(known, c.source >= 0 && c.target >= 0) << c.path;
    }
    EXPECT_FALSE(languagesFromDictName(nullptr, nullptr, nullptr));
}

TEST(DictNames, LanguageCodeFromAbbrevFollowsTheTableOrder)
{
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
        { "zh_TW", 110 },
        { "plus", -1 },
        { "pl-ru", 136 },
        { "", -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(languageCodeFromAbbrev(c.word), c.language) << '"' << c.word << '"';
}

TEST(DictNames, DictKindFromName)
{
    constexpr DictKindCode kUntouched = 0x12345678;
    const struct {
        const char* name;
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
        DictKindCode kind = kUntouched;
        EXPECT_EQ(dictKindFromName(c.name, &source, &target, &kind), c.pairCode) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_EQ(source, c.source) << c.name;
        EXPECT_EQ(target, c.target) << c.name;
    }
}

TEST(DictNames, StripDictNamePrefix)
{
    const struct {
        const char* name;
        const char* rest;
    } cases[] = {
        { "stardict-freedict-eng-rus", "eng-rus" },
        { "stardict", "" },
        { "02 eng-rus", "eng-rus" },
        { "x#02 y", "x#02 y" }, // a numbering only counts before any '#'
        { "mova.org_rus-eng", "rus-eng" },
        { "plain-name", "plain-name" },
    };
    for (const auto& c : cases)
        EXPECT_STREQ(stripDictNamePrefix(c.name), c.rest) << c.name;
}
