/*
 * Maps a file name to a dictionary kind or a text encoding by constant rule tables in which the
 * first match wins. dictKindFromFileName settles index files and containers first, then format
 * extensions, name keywords and text extensions, and hands what is left to dictKindFromEdictName.
 * The order of these stages is part of the result: moving one changes the kind of names that match
 * two of them. Nothing is stored, so calls may come in any order.
 */
#include "engine/names/DictKinds.h"

#include "util/files/FilePaths.h"
#include "util/text/CStrings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// The helper that scans a table decides whether text must begin the name or may stand anywhere in
// it.
struct NameRule {
    const char* text;
    DictKindCode kind;
};

// Lets a lookup be tested right in an if. Unknown is not 0, so a rule that gives Unknown ends the
// search like any other.
constexpr DictKindCode kNoRule = 0; // no kind code is 0

// The kind of the first rule whose text begins the name, ignoring case.
template <size_t N>
DictKindCode firstPrefixRule(const char* name, const std::array<NameRule, N>& rules)
{
    for (const NameRule& rule : rules) {
        if (startsWithNoCase(name, rule.text))
            return rule.kind;
    }
    return kNoRule;
}

// The kind of the first rule whose text occurs in the name, ignoring case.
template <size_t N>
DictKindCode firstContainedRule(const char* name, const std::array<NameRule, N>& rules)
{
    for (const NameRule& rule : rules) {
        if (strcasestrWrapper(name, rule.text))
            return rule.kind;
    }
    return kNoRule;
}

bool startsWithAny(const char* name, std::span<const char* const> prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(),
        [name](const char* prefix) { return startsWithNoCase(name, prefix); });
}

using namespace DictKind;

// Glossaries of the EDICT family that share the EDICT line format.
constexpr std::array<const char*, 22> kEdictGlossaryNames { "aviation", "classical", "compdic",
    "compverb", "concrete", "ediclsd4", "engscidic", "envgloss", "findic", "forsdic", "geodic",
    "jisterm", "lawgl", "lawdict", "lifscdic", "lingdic", "manufdic", "mktdic", "pandp",
    "riverwater", "stardict", "4jword3" };

// The rest of the EDICT family's file names.
constexpr std::array<const char*, 7> kEdictMainNames { "edict", "enamdic", "j_place", "exampl",
    "jmdic", "kanjidic", "kanjd2" };

// DictNames.cpp reads this list too, for language pairs, so an entry added here affects both.
constexpr std::array<const char*, 4> kRussianExplanatoryKeywords { "ozhegov", "ushakov",
    "kuznetsov", "efrem" };

// "kanjd212" lacks the 'i' of "kanjid" and so needs a rule of its own.
constexpr std::array<NameRule, 5> kEdictFamilyRules { {
    { "edict", Edict },
    { "kanjid", Kanjidic },
    { "kanjd2", Kanjd212 },
    { "exampl", Examples },
    { "jmdic", JMdict },
} };

constexpr std::array<NameRule, 2> kNamesDictionaryRules { {
    { "enamdic", Enamdic },
    { "j_places", Enamdic },
} };

// Extensions tested before the name keywords.
constexpr std::array<NameRule, 9> kFormatExtensionRules { {
    { "htm", Html },
    { "pdf", Unknown },
    { "sit", Unknown },
    { "zip", Unknown },
    { "doc", Unknown },
    { "xdxf", Xdxf },
    { "sdic", Sdic },
    { "cyr", MacCyrillic },
    { "wcyr", WindowsCyrillic },
} };

constexpr std::array<NameRule, 7> kTitlePrefixRules { {
    { "userdic", User },
    { "main.w", EdictGlossary },
    { "wadok", Wadoku },
    { "wdjt", Wadoku },
    { "waji", Waei },
    { "waei", Waei },
    { "budd", Buddhist },
} };

// "eiji" also catches the "reiji" titles.
constexpr std::array<NameRule, 2> kEnglishJapaneseRules { {
    { "eiji", Eiji },
    { "ryaku", Eiji },
} };

constexpr std::array<NameRule, 2> kRussianEnglishRules { {
    { "ru-en", MacCyrillic },
    { "en_ru", MacCyrillic },
} };

// Extensions that only say how a word list is encoded; tested after every name keyword.
constexpr std::array<NameRule, 10> kTextExtensionRules { {
    { "sjis", ShiftJISList },
    { "sjs", ShiftJISList },
    { "u8", UTF8List },
    { "f8", UTF8List },
    { "utf", UTF8List },
    { "dic", Dictd },
    { "euc", EUCJPList },
    { "re", MacCyrillic },
    { "er", MacCyrillic },
    { "txt", Universal },
} };

DictKindCode kindFromNameKeywords(const char* name)
{
    if (DictKindCode kind = firstPrefixRule(name, kTitlePrefixRules))
        return kind;
    if (DictKindCode kind = firstContainedRule(name, kEnglishJapaneseRules))
        return kind;
    if (startsWithNoCase(name, "amer"))
        return Amer;
    if (startsWithAny(name, kRussianExplanatoryKeywords))
        return RussianExplanatory;
    if (startsWithNoCase(name, "cedic"))
        return Universal;
    if (DictKindCode kind = firstContainedRule(name, kRussianEnglishRules))
        return kind;
    // Tested ahead of the text extensions, so "examples.utf" gives Examples, while "example.utf"
    // misses the final 's' and becomes UTF8List.
    if (startsWithNoCase(name, "examples"))
        return Examples;
    return kNoRule;
}

} // namespace

DictKindCode dictKindFromFileName(const char* path)
{
    const char* name = fileNameOf(path);
    if (!name)
        return Unknown;
    // Only the last suffix counts: for "foo.dict.dz" ext is "dz", so double suffixes are tested on
    // the whole name.
    const char* dot = std::strrchr(name, '.');
    const char* ext = dot ? dot + 1 : nullptr;

    // Index and StarDict information files sit beside dictionaries.
    if (ext && (startsWithNoCase(ext, "idx") || startsWithNoCase(ext, "ifo")))
        return Unknown;
    // A DSL dictionary the installer converted to UTF-8.
    if (ext && strcasecmp(ext, "dsl8") == 0)
        return Dsl8;
    // "dic.dz" has no dot in front, so "kanjidic.dz" is Dictd as well; ".dic" needs its dot.
    if (endsWithNoCase(name, "dic.dz") || endsWithNoCase(name, ".dic"))
        return Dictd;
    // StarDict data kept in a "star" folder may carry any suffix after ".dict".
    if (std::strstr(path, "/star/") && std::strstr(name, ".dict"))
        return StarDict;
    if (endsWithNoCase(name, ".dict.dz") || endsWithNoCase(name, ".dict"))
        return StarDict;
    if (strcasestrWrapper(name, "mainWords"))
        return Edict;
    // Must stay ahead of the extensions, or "JMdict_e.txt" would be Universal.
    if (strcasestrWrapper(name, "JMdict"))
        return JMdict;
    if (ext) {
        // Extensions that fix the format beat the name: "wadoku.html" is Html, not Wadoku, and
        // "edict.zip" stops here as Unknown.
        if (DictKindCode kind = firstPrefixRule(ext, kFormatExtensionRules))
            return kind;
    }
    if (DictKindCode kind = kindFromNameKeywords(name))
        return kind;
    if (ext) {
        // A plain ".dic" has returned above, so the "dic" rule serves longer suffixes: "foo.dic2"
        // is Dictd. The EDICT family names come later still, so "edict.txt" is Universal.
        if (DictKindCode kind = firstPrefixRule(ext, kTextExtensionRules))
            return kind;
    }
    return dictKindFromEdictName(name);
}

DictKindCode dictKindFromEdictName(const char* nameOrPath)
{
    const char* name = fileNameOf(nameOrPath);
    if (!name)
        return Unknown;
    // "ediclsd4" shares only "edic" with the first rule and so goes on to the glossaries.
    if (DictKindCode kind = firstPrefixRule(name, kEdictFamilyRules))
        return kind;
    if (startsWithAny(name, kEdictGlossaryNames))
        return EdictGlossary;
    if (DictKindCode kind = firstPrefixRule(name, kNamesDictionaryRules))
        return kind;
    return Unknown;
}

// Looks at the start of the name alone: "edict.zip" is true here although dictKindFromFileName
// gives Unknown.
bool isKnownDictionaryFileName(const char* path)
{
    const char* name = fileNameOf(path);
    return name
        && (startsWithAny(name, kEdictMainNames) || startsWithAny(name, kEdictGlossaryNames));
}

std::span<const char* const> russianExplanatoryTitleKeywords()
{
    // The span views a constant array that lives as long as the program.
    return kRussianExplanatoryKeywords;
}

CFStringEncoding encodingFromFileName(const char* path)
{
    const char* fileName = fileNameOf(path);
    if (!fileName)
        return Encoding::MacRoman;
    std::string name(fileName);
    size_t dot = name.rfind('.');
    // "dict.utf8.txt" is named for its encoding before the generic text suffix.
    if (dot != std::string::npos && startsWithNoCase(name.c_str() + dot + 1, "txt")) {
        // Cuts one ".txt" only. "dict_utf8.txt" then has no dot left and goes on to the separator
        // search.
        name.resize(dot);
        dot = name.rfind('.');
    }
    size_t tail = 0;
    if (dot != std::string::npos) {
        tail = dot + 1;
    } else {
        // "dict_utf8": the letters after the last separator; the first two bytes are never read.
        int64_t position = static_cast<int64_t>(name.size()) - 2;
        // For "dict_utf8" the scan starts at 7 and stops at the '_' at 4, so the letters begin at
        // 5. Without a separator it stops at 1 and they begin at 2.
        while (position > 1 && !isSeparatorChar(static_cast<uint8_t>(name[position])))
            --position;
        // A bare ".txt" leaves an empty name and position -2; max turns the resulting -1 into 0.
        tail = static_cast<size_t>(std::max<int64_t>(position + 1, 0));
    }
    const char* letters = name.c_str() + tail;
    // The fragments may stand anywhere in the letters and are tried in this order; the lone '8'
    // comes last, for "u8" and "f8".
    if (strcasestrWrapper(letters, "sj"))
        return Encoding::MacJapanese;
    if (strcasestrWrapper(letters, "ut"))
        return Encoding::UTF8;
    if (strcasestrWrapper(letters, "eu"))
        return Encoding::EUCJP;
    if (std::strchr(letters, '8'))
        return Encoding::UTF8;
    return kNoEncodingInName;
}
