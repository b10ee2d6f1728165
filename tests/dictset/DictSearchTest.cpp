#include "dictset/DictSearch.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QThread>

#include "dictset/DictOwner.h"
#include "dictset/FakeDict.h"
#include "dictset/StyledPlainText.h"
#include "dictset/StyledSearch.h"
#include "dictset/TranslationText.h"
#include "engine/prefs/EngineGlobals.h"
#include "engine/prefs/PreferenceGlobals.h"
#include "formats/stardict/StarDictTestSupport.h"
#include "gui/core/GuiTestSupport.h"
#include "japanese/EncodingConversion.h"
#include "support/EngineTestSupport.h"
#include "support/HeldKeys.h"
#include "support/PlainTextCases.h"

using yomira::test::ScopedGlobal;
using yomira::test::TempDir;
using yomira::test::writeStarDict;

namespace {

// An owner over a private settings file (it saves its status list when it goes).
class SearchOwner : private PrivateSettings, public CDictOwner {
public:
    RankedDict& add(const std::string& name, int16_t fit, bool active = true,
        DictKindCode kind = DictKind::Edict, int16_t source = DictLanguage::Japanese,
        int16_t target = DictLanguage::English)
    {
        FakeDict::Description description { "/dicts/" + name, name, source, target, kind, active };
        auto dict = std::make_unique<RankedDict>(description, fit, name + "-entry\r");
        RankedDict& added = *dict;
        AddDict(std::move(dict));
        return added;
    }
};

struct Searched {
    int64_t entries;
    std::string text;
};

Searched search(CDictOwner& owner, const QString& query)
{
    CStyleTextHandler output(0x20000, 10000);
    const int64_t entries = owner.DoSearch(query, output, nullptr);
    return { entries, std::string(output.GetText(), static_cast<size_t>(output.GetLength())) };
}

std::string header(const std::string& name)
{
    std::string upper = name;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper + " (1 entry)\r\r";
}

// "d0", "d1", ...
std::string dictName(int number)
{
    std::string name(1, 'd');
    name += std::to_string(number);
    return name;
}

// A 200-byte query, so fit 160 is quality 0.8.
const QString kLongQuery = QString(200, QLatin1Char('a'));

} // namespace

TEST(DictSearch, KeepsMatchesWithinOnePercentOfTheBestAndRestartsOnABetterOne)
{
    struct Case {
        std::vector<int16_t> fits; // of dictionaries d0, d1, ... in list order
        std::vector<int> kept;
    };
    const Case cases[] = {
        { { 160, 159, 158 }, { 0, 1 } }, // 0.795 >= 0.792 added, 0.79 left out
        { { 160, 162 }, { 1 } }, // 0.81 > 0.808: everything before it is discarded
        { { 160, 162, 161 }, { 1, 2 } }, // the bar moved to 0.81: 0.805 >= 0.8019
        { { 0, 160 }, { 1 } }, // nothing found is no match
    };
    const ScopedGlobal headers(gShowDictHeaders, true);
    for (const Case& c : cases) {
        SearchOwner owner;
        for (size_t i = 0; i < c.fits.size(); ++i)
            owner.add(dictName(static_cast<int>(i)), c.fits[i]);
        std::string expected;
        for (const int kept : c.kept) {
            const std::string name = dictName(kept);
            if (!expected.empty())
                expected += '\r';
            expected += header(name);
            expected += name;
            expected += "-entry\r";
        }
        const Searched found = search(owner, kLongQuery);
        EXPECT_EQ(found.entries, static_cast<int64_t>(c.kept.size())) << c.fits.size();
        EXPECT_EQ(found.text, expected) << c.fits.size();
    }
}

namespace {

// Finds one entry that matches as far as the fit it is asked to search with, and names it.
class FitEchoDict : public RankedDict {
public:
    using RankedDict::RankedDict;
    int32_t Search(const unsigned char*, CStyleTextHandler& output, CProgressT*, int16_t* fit,
        int64_t* total, const SearchSettings&, bool*) override
    {
        ++searches;
        const std::string text = "asked " + std::to_string(*fit) + "\recho-entry\r";
        output.AddText(text.c_str(), -1, output.GetStyle(1));
        if (total)
            *total = 1;
        return 1;
    }
};

} // namespace

// The dictionaries are searched at once, each before the ones ahead of it answered: one whose
// text depends on the fit is searched again with the fit those ahead of it set.
TEST(DictSearch, EachDictionarySearchesWithTheFitOfTheOnesBeforeIt)
{
    struct Case {
        std::vector<int16_t> before; // fits of the dictionaries ahead of the echo
        std::string text;
    };
    const Case cases[] = {
        { {}, "asked 2\recho-entry\r" },
        { { 160 }, "d0-entry\rasked 160\recho-entry\r" },
        { { 0, 100, 150 }, "d2-entry\rasked 150\recho-entry\r" },
    };
    const ScopedGlobal headers(gShowDictHeaders, false);
    for (const Case& c : cases) {
        SearchOwner owner;
        for (size_t i = 0; i < c.before.size(); ++i)
            owner.add(dictName(static_cast<int>(i)), c.before[i]);
        owner.AddDict(std::make_unique<FitEchoDict>(
            FakeDict::Description { "/dicts/echo", "echo" }, 0, ""));
        EXPECT_EQ(search(owner, kLongQuery).text, c.text) << c.before.size();
    }
}

TEST(DictSearch, TheKanjiDictionaryIsAddedWheneverItFindsAndNeverSetsTheBar)
{
    SearchOwner owner;
    owner.add("edict", 200);
    owner.add("kanjidic", 100, true, DictKind::Kanjidic);
    owner.add("names", 199); // 0.995 of the best, which the kanji hits left at 1.0
    owner.add("other", 197);
    const ScopedGlobal headers(gShowDictHeaders, false);
    const Searched found = search(owner, kLongQuery);
    EXPECT_EQ(found.entries, 3);
    EXPECT_EQ(found.text, "edict-entry\rkanjidic-entry\rnames-entry\r");
}

// A kanji dictionary whose index is left for its first search is searched only when its text
// stays: the join writes what searching every dictionary in turn writes, and skips the kanji
// search where a later dictionary's better match would replace it.
TEST(DictSearch, AKanjiDictionarySearchedOnlyWhenKeptWritesWhatSearchingItInTurnWrites)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int16_t>> dicts; // name and fit; "kanji" is kanjidic
        SearchMode mode;
        bool kanjiSearched;
    };
    const Case cases[] = {
        { "a better match after it", { { "kanji", 100 }, { "edict", 200 } }, SearchMode::AnyMatch,
            false },
        { "nothing else found", { { "kanji", 100 }, { "edict", 0 } }, SearchMode::AnyMatch, true },
        { "an empty one between", { { "kanji", 100 }, { "names", 0 }, { "edict", 160 } },
            SearchMode::AnyMatch, false },
        { "kept beside the best",
            { { "edict", 200 }, { "kanji", 100 }, { "names", 199 }, { "other", 197 } },
            SearchMode::AnyMatch, true },
        { "a clearly better one after the best",
            { { "edict", 100 }, { "kanji", 100 }, { "names", 160 } }, SearchMode::AnyMatch, false },
        { "last", { { "edict", 200 }, { "kanji", 100 } }, SearchMode::AnyMatch, true },
        { "whole words", { { "kanji", 100 }, { "edict", 200 } }, SearchMode::WholeWord, true },
    };
    const ScopedGlobal headers(gShowDictHeaders, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<RankedDict>> dicts;
        for (const auto& [name, fit] : c.dicts) {
            const DictKindCode kind = name == "kanji" ? DictKind::Kanjidic : DictKind::Edict;
            dicts.push_back(std::make_unique<RankedDict>(
                FakeDict::Description { "/dicts/" + name, name, DictLanguage::Japanese,
                    DictLanguage::English, kind, true },
                fit, name + "-entry\r", true));
        }
        SearchRequest request = SearchRequest::fromUser(kLongQuery);
        request.settings.mode = c.mode;
        const auto joined = [&](bool kanjiWhenKept) {
            CStyleTextHandler output(0x20000, 10000);
            StyledJoin join(request, output);
            for (const std::unique_ptr<RankedDict>& dict : dicts) {
                const int16_t fit = join.fitFor(*dict);
                if (kanjiWhenKept && dict->GetKind() == DictKind::Kanjidic)
                    join.addWhenKept(*dict, [&request, fit, kanji = dict.get()] {
                        return searchStyledInDict(*kanji, request, fit);
                    });
                else
                    join.add(*dict, searchStyledInDict(*dict, request, fit));
            }
            const int64_t entries = join.finish(false);
            return std::to_string(entries) + ": "
                + std::string(output.GetText(), static_cast<size_t>(output.GetLength()));
        };
        const std::string inTurn = joined(false);
        const RankedDict& kanji = **std::ranges::find_if(
            dicts, [](const auto& dict) { return dict->GetKind() == DictKind::Kanjidic; });
        const int searchedBefore = kanji.searches;
        EXPECT_EQ(joined(true), inTurn);
        EXPECT_EQ(kanji.searches > searchedBefore, c.kanjiSearched);
    }
}

TEST(DictSearch, MessagesForNoActiveDictionaryAndForNothingFound)
{
    const ScopedGlobal headers(gShowDictHeaders, true);
    SearchOwner owner;
    RankedDict& inactive = owner.add("edict", 3, false);
    Searched found = search(owner, QStringLiteral("cat"));
    EXPECT_EQ(found.entries, 0);
    EXPECT_EQ(found.text, "\rAll dictionaries are disabled.");
    EXPECT_EQ(inactive.searches, 0);

    {
        // Shift searches the inactive ones too.
        const InstalledKeys shift({ kKeyCodeShift });
        EXPECT_EQ(search(owner, QStringLiteral("cat")).entries, 1);
    }

    owner.SetActive(0, true);
    found = search(owner, QStringLiteral("c")); // a one-byte key reaches no dictionary
    EXPECT_EQ(found.entries, 0);
    EXPECT_EQ(found.text, "\rNothing found");
}

TEST(DictSearch, AVerbWithAClassMarkerGivesItsConjugationTableOnly)
{
    SearchOwner owner;
    RankedDict& edict = owner.add("edict", 6);
    CStyleTextHandler table(0x20000, 10000);
    writeConjugationTable(yomira::test::sjis("たべる").c_str(), 1, table);
    const std::string expected(table.GetText(), static_cast<size_t>(table.GetLength()));
    ASSERT_FALSE(expected.empty());

    for (const QString& query :
        { QStringLiteral("たべる1"), QStringLiteral("たべる v1"), QStringLiteral("たべるｖ１") }) {
        const Searched found = search(owner, query);
        EXPECT_EQ(found.entries, 0) << query.toStdString();
        EXPECT_EQ(found.text, expected) << query.toStdString();
    }
    EXPECT_EQ(edict.searches, 0);
    EXPECT_EQ(search(owner, QStringLiteral("たべる")).entries, 1);
}

TEST(DictSearch, TheLanguageFilterFollowsTheQueryScriptUnlessShiftOrAltIsHeld)
{
    const ScopedGlobal filter(gUseLanguage, true);
    SearchOwner owner;
    RankedDict& japanese = owner.add("edict", 6);
    RankedDict& unset
        = owner.add("unset", 6, true, DictKind::Edict, DictLanguage::Unset, DictLanguage::Unset);
    RankedDict& russian = owner.add(
        "russian", 6, true, DictKind::Edict, DictLanguage::English, DictLanguage::Russian);
    search(owner, QStringLiteral("кошка"));
    EXPECT_EQ(japanese.searches, 0);
    EXPECT_EQ(unset.searches, 1);
    EXPECT_GE(russian.searches, 1); // again when the one before asks for another fit

    {
        const InstalledKeys alt({ kKeyCodeOption });
        search(owner, QStringLiteral("кошка"));
        EXPECT_EQ(japanese.searches, 1);
    }

    // The preference "dict:useLanguage" turned off lifts the filter as well.
    gUseLanguage = false;
    search(owner, QStringLiteral("кошка"));
    EXPECT_EQ(japanese.searches, 2);
}

TEST(DictSearch, TheRequestNamesTheDictionariesAndItsModifiersAreNotReadAgain)
{
    const ScopedGlobal filter(gUseLanguage, true);
    SearchOwner owner;
    owner.add("edict", 6);
    owner.add("off", 6, false, DictKind::Edict, DictLanguage::English, DictLanguage::Russian);
    owner.add("russian", 6, true, DictKind::Edict, DictLanguage::English, DictLanguage::Russian);
    const auto searchedBy = [&owner](const SearchRequest& request) {
        std::vector<int> searches;
        for (int index = 0; index < owner.Count(); ++index)
            searches.push_back(static_cast<RankedDict*>(owner.GetDict(index))->searches);
        CStyleTextHandler output(0x20000, 10000);
        owner.DoSearch(request, output, nullptr);
        // Whether each was searched: one searched ahead of the others may be searched again
        // with the fit they ask for.
        for (int index = 0; index < owner.Count(); ++index)
            searches[index]
                = static_cast<RankedDict*>(owner.GetDict(index))->searches > searches[index];
        return searches;
    };

    const SearchRequest plain = SearchRequest::fromUser(QStringLiteral("кошка"));
    SearchRequest unfiltered = plain;
    unfiltered.languageFilter = false;
    SearchRequest every = unfiltered;
    every.allDictionaries = true;
    const struct {
        const char* what;
        SearchRequest request;
        std::vector<int> searched; // edict, off, russian
    } cases[] = {
        { "the active ones that fit the script", plain, { 0, 0, 1 } },
        { "no language filter", unfiltered, { 1, 0, 1 } },
        { "every dictionary", every, { 1, 1, 1 } },
        { "one inactive dictionary alone",
            SearchRequest::inDictionary(QStringLiteral("кошка"), owner.GetDict(1)), { 0, 1, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(searchedBy(c.request), c.searched) << c.what;

    // Alt is read once too, when the user acts: near keys for the word indexes, no filter.
    EXPECT_FALSE(plain.settings.nearKeys);
    {
        const InstalledKeys alt({ kKeyCodeOption });
        const SearchRequest withAlt = SearchRequest::fromUser(QStringLiteral("кошка"));
        EXPECT_TRUE(withAlt.settings.nearKeys);
        EXPECT_FALSE(withAlt.languageFilter);
        EXPECT_FALSE(currentSearchSettings().nearKeys) << "never from the preferences";
    }

    // Shift pressed after the user acted does not widen the request.
    const InstalledKeys shift({ kKeyCodeShift });
    EXPECT_EQ(searchedBy(plain), (std::vector<int> { 0, 0, 1 }));
    EXPECT_EQ(searchedBy(SearchRequest::fromUser(QStringLiteral("кошка"))),
        (std::vector<int> { 1, 1, 1 }));
    EXPECT_TRUE(owner.IsActive(0) && !owner.IsActive(1) && owner.IsActive(2))
        << "no active flag changed";
}

TEST(DictSearch, LanguageFitsScript)
{
    struct Case {
        int script;
        int16_t source;
        int16_t target;
        bool fits;
    };
    const Case cases[] = {
        { 7, 1, 0, false },
        { 7, -1, 1, true },
        { 7, 0, 133, true },
        { 7, 0, 103, true },
        { 7, 109, 0, true },
        { 1, 0, 7, false },
        { 1, 110, 0, true },
        { 110, 1, 0, true },
        { 0, 1, 0, true },
        { 118, 7, 0, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(languageFitsScript(c.script, c.source, c.target), c.fits)
            << c.script << " " << c.source << " " << c.target;
}

TEST(DictSearch, AStarDictWholeMatchOfAJapaneseWordRanksWithAnEdictWholeMatch)
{
    // The StarDict key is UTF-8: its fit must count bytes, not characters, to compare.
    const TempDir folder;
    const std::string dataPath = writeStarDict(folder.path(), "freedict",
        { { "食べる", "to eat" },
            { "飲む", "to drink" } }).string();
    SearchOwner owner;
    owner.add("edict", 9); // the whole UTF-8 key
    auto starDict = std::make_unique<StarDict>(dataPath.c_str());
    ASSERT_TRUE(starDict->MakeIndex(nullptr));
    owner.AddDict(std::move(starDict));
    const ScopedGlobal headers(gShowDictHeaders, false);
    const Searched found = search(owner, QStringLiteral("食べる"));
    EXPECT_EQ(found.entries, 2);
    EXPECT_NE(found.text.find("to eat"), std::string::npos) << found.text;
}

namespace {

// Asks for a cancel while it searches, as the user's Escape would.
class CancellingDict : public RankedDict {
public:
    using RankedDict::RankedDict;
    int32_t Search(const unsigned char* query, CStyleTextHandler& output, CProgressT* progress,
        int16_t* fit, int64_t* total, const SearchSettings& settings, bool* whole) override
    {
        cancelForegroundJob();
        return RankedDict::Search(query, output, progress, fit, total, settings, whole);
    }
};

} // namespace

TEST(DictSearch, ACancelEndsThePassAfterTheCurrentDictionaryAndSaysSo)
{
    SearchOwner owner;
    owner.AddDict(std::make_unique<CancellingDict>(
        FakeDict::Description { "/dicts/first", "first" }, 3, "first-entry\r"));
    owner.add("second", 3);
    const ScopedGlobal headers(gShowDictHeaders, false);
    const Searched found = search(owner, QStringLiteral("cat"));
    EXPECT_EQ(found.entries, 1);
    EXPECT_EQ(found.text, "first-entry\r\rSearch is canceled by user.");
    EXPECT_FALSE(isUserAbort()) << "the cancel ended with its search";
}

// The plain text of results holds no control character but tab and line feed: the engine's
// marks around an EDICT note (4) and before romaji (5) go, the text around them stays.
TEST(StyledPlainText, LeavesOutTheEnginesMarks)
{
    CStyleTextHandler output(4096, 100);
    const std::string edict = "cor anglais \x04(fre:)\x04 x [\x05KORU]\ttab\r";
    output.AddEncodedText(edict.data(), static_cast<int64_t>(edict.size()), Encoding::UTF8, 1);
    EXPECT_EQ(styledPlainText(output), "cor anglais (fre:) x [KORU]\ttab\n");
}

// yomira-search prints results as every other way out of the program gives them; the names
// dictionary's separator comes in EUC-JP runs, where its Shift-JIS bytes read as U+0082 '_'.
TEST(StyledPlainText, IsThePlainTextOfEveryWayOut)
{
    for (const auto& c : yomira::test::plainTextCases()) {
        SCOPED_TRACE(c.what);
        CStyleTextHandler output(4096, 100);
        output.AddEncodedText(
            c.made.data(), static_cast<int64_t>(c.made.size()), Encoding::UTF8, 1);
        EXPECT_EQ(styledPlainText(output), c.plain);
    }
    CStyleTextHandler names(4096, 100);
    const std::string line = "Batave \x82\x5F (p) Batavian Republic";
    ASSERT_TRUE(names.AddTextWithColor(
        line.data(), static_cast<int64_t>(line.size()), kFontCodeEUCJP, 1, nullptr));
    EXPECT_EQ(styledPlainText(names), "Batave \u2022 (p) Batavian Republic");
}

// Runs are decoded together where that is quicker, but the text is always what decoding each
// run on its own gives: a run that does not decode (a bad byte, a character cut between two
// runs, broken UTF-8) drops itself and nothing else. Fonts 1 and 2 are Shift-JIS text.
// Shift-JIS text of ASCII bytes is copied without the converter: it decodes to the same
// characters, but for the yen sign and the overline in place of the backslash and the tilde.
TEST(StyledPlainText, ShiftJisDecodesAsciiBytesToThemselvesButTwo)
{
    for (int byte = 0; byte < 0x80; ++byte) {
        SCOPED_TRACE(byte);
        const char in = static_cast<char>(byte);
        std::string decoded;
        ASSERT_TRUE(appendBytesAsUtf8(decoded, &in, 1, Encoding::ShiftJISX0213));
        if (in == '\\')
            EXPECT_EQ(decoded, "\xC2\xA5");
        else if (in == '~')
            EXPECT_EQ(decoded, "\xE2\x80\xBE");
        else
            EXPECT_EQ(decoded, std::string(1, in));
    }
}

TEST(StyledPlainText, ReadsAsEachRunDecodedOnItsOwn)
{
    struct Run {
        std::string bytes;
        int16_t font;
    };
    struct Case {
        const char* what;
        std::vector<Run> runs;
        const char* expected; // UTF-8, or null when only the per-run text is compared
    };
    using yomira::test::sjis;
    const std::string water = sjis("水");
    const std::string eat = sjis("食べる");
    std::string elevenItems;
    for (int item = 0; item < 11; ++item)
        elevenItems += "<li>";
    const Case cases[] = {
        { "Shift-JIS runs", { { water, 1 }, { sjis("は"), 2 }, { eat, 1 } }, "水は食べる" },
        { "a bad byte in the middle run", { { water, 1 }, { "\x81\x20", 2 }, { eat, 1 } },
            "水食べる" },
        { "a character cut between runs",
            { { water + water.substr(0, 1), 1 }, { water.substr(1) + eat, 2 }, { eat, 1 } },
            nullptr },
        { "a lead byte at the end", { { water, 1 }, { eat + "\x90", 2 } }, "水" },
        { "UTF-8 between Shift-JIS", { { water, 1 }, { "caf\xC3\xA9", kFontCodeUTF8 }, { eat, 2 } },
            "水café食べる" },
        { "broken UTF-8 and a byte-order mark",
            { { "a\xC3\x28", kFontCodeUTF8 }, { water, 1 }, { "\xEF\xBB\xBF" "b", kFontCodeUTF8 } },
            nullptr },
        { "HTML runs stripped together",
            { { "<b>bo", kFontCodeHtml }, { "ld</b> &amp; \xE6\xB0\xB4", kFontCodeHtmlFirst },
                { water, 1 } },
            "bold & 水水" },
        { "a tag cut between HTML runs",
            { { "<span class=\"the-headword-of-an-entry\"", kFontCodeHtml },
                { ">bold</span>", kFontCodeHtmlFirst }, { water, 1 } },
            "bold水" },
        // Stripped UTF-8 mostly passes through as it stands, but not where stripping may give
        // other bytes: list numbers past 9 cut the text to its length inside a character (the
        // stretch does not decode), a unit writes a byte-order mark.
        { "a list cut inside a character",
            { { elevenItems + "\xE6\xB0\xB4", kFontCodeHtml }, { water, 1 } }, "水" },
        { "a unit that writes a byte-order mark", { { "x FEFF;y", kFontCodeHtml }, { water, 1 } },
            "x y水" },
        { "Shift-JIS runs of ASCII", { { "<Entry is too long.>", 1 }, { " ok", 2 } },
            "<Entry is too long.> ok" },
        { "a yen sign and an overline among ASCII", { { "a\\b of Shift-JIS", 1 }, { "~c", 2 } },
            "a\xC2\xA5" "b of Shift-JIS\xE2\x80\xBE" "c" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CStyleTextHandler all(4096, 100);
        std::string alone;
        for (const Run& run : c.runs) {
            const auto size = static_cast<int64_t>(run.bytes.size());
            ASSERT_TRUE(all.AddTextWithColor(run.bytes.data(), size, run.font, 1, nullptr));
            CStyleTextHandler single(4096, 100);
            ASSERT_TRUE(single.AddTextWithColor(run.bytes.data(), size, run.font, 1, nullptr));
            alone += styledPlainText(single);
        }
        ASSERT_EQ(all.GetRunCount(), static_cast<int>(c.runs.size()));
        const std::string text = styledPlainText(all);
        if (c.expected) {
            EXPECT_EQ(text, c.expected);
        }
        if (c.runs.front().font != kFontCodeHtml) {
            EXPECT_EQ(text, alone);
        }

        // Repeated past 64 KB the text is read in parts on several threads, never cut inside
        // HTML runs stripped together: it reads as the short text repeated. A Latin-1 line
        // break between the repeats keeps their runs apart.
        constexpr int kRepeats = 7001; // cuts fall inside a repeat
        CStyleTextHandler longText(1 << 24, kRepeats * 4);
        const auto add = [&longText](const std::string& bytes, int16_t font) {
            return longText.AddTextWithColor(
                bytes.data(), static_cast<int64_t>(bytes.size()), font, 1, nullptr);
        };
        for (int repeat = 0; repeat < kRepeats; ++repeat) {
            for (const Run& run : c.runs)
                ASSERT_TRUE(add(run.bytes, run.font));
            ASSERT_TRUE(add("\r", kFontCodeLatin1));
        }
        ASSERT_EQ(longText.GetRunCount(), kRepeats * static_cast<int>(c.runs.size() + 1));
        ASSERT_GT(longText.GetLength(), 64 * 1024);
        std::string repeated;
        for (int repeat = 0; repeat < kRepeats; ++repeat)
            repeated += text + "\n";
        EXPECT_EQ(styledPlainText(longText), repeated);
    }
}

namespace {

// The calling thread may run on one core of those it had until the guard goes.
class OneCoreOnly {
public:
    OneCoreOnly()
    {
        sched_getaffinity(0, sizeof mHad, &mHad);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &mHad)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OneCoreOnly() { sched_setaffinity(0, sizeof mHad, &mHad); }
    OneCoreOnly(const OneCoreOnly&) = delete;
    OneCoreOnly& operator=(const OneCoreOnly&) = delete;

private:
    cpu_set_t mHad;
};

} // namespace

// A long text is read in parts at once on as many cores as the process may run on: on one
// (a pinned yomira-search) in one part, which starts no pool thread to wait for.
TEST(StyledPlainText, ALongTextIsReadInAPartPerCoreAtMost)
{
    CStyleTextHandler text(1 << 20, 40000);
    const std::string entry = "<b>\xE6\xB0\xB4</b> water, fluid, flood";
    while (text.GetLength() < 256 * 1024) {
        ASSERT_TRUE(text.AddTextWithColor(
            entry.data(), static_cast<int64_t>(entry.size()), kFontCodeHtml, 1, nullptr));
        ASSERT_TRUE(text.AddTextWithColor("\r", 1, kFontCodeLatin1, 1, nullptr));
    }
    const std::string whole = styledPlainText(text);
    const auto joined = [](const std::vector<std::string>& parts) {
        std::string all;
        for (const std::string& part : parts)
            all += part;
        return all;
    };
    if (QThread::idealThreadCount() > 1) {
        const std::vector<std::string> parts = styledPlainTextParts(text);
        EXPECT_EQ(parts.size(), static_cast<size_t>(std::min(QThread::idealThreadCount(), 4)));
        EXPECT_EQ(joined(parts), whole);
    }
    const OneCoreOnly pinned;
    const std::vector<std::string> parts = styledPlainTextParts(text);
    EXPECT_EQ(parts.size(), 1U);
    EXPECT_EQ(joined(parts), whole);
}
