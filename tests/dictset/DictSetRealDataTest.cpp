// The dictionary set over a data folder made of the Debian dictionaries: the kanji dictionary
// of the build's resources, edict and enamdict in Dicts, and freedict-jpn-eng converted into
// Dicts/stardict. The one dictionary-set test that indexes the whole edict.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include <QScopeGuard>
#include <QStringList>

#include "dictset/DictOwner.h"
#include "dictset/Indexer.h"
#include "dictset/ListedEntries.h"
#include "dictset/SearchService.h"
#include "dictset/SearchedAtOnce.h"
#include "dictset/SearchedText.h"
#include "dictset/StyledPlainText.h"
#include "dictset/StyledSearch.h"
#include "engine/dict/CFileBlock.h"
#include "engine/dict/Results.h"
#include "engine/prefs/EngineGlobals.h"
#include "formats/cdic/CDictionary.h"
#include "formats/dictzip/DictzipWriter.h"
#include "formats/stardict/DictdToStarDict.h"
#include "formats/stardict/StarDict.h"
#include "gui/core/GuiTestSupport.h"
#include "japanese/EncodingConversion.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiHookInstall.h"
#include "kanji/KanjiLookups.h"
#include "kanji/KanjiTables.h"
#include "study/jlpt/JLPT.h"
#include "support/DictionaryFolders.h"
#include "support/EngineTestSupport.h"
#include "support/ProgramRun.h"
#include "util/files/DataFolder.h"
#include "util/files/FileManagerUtils.h"
#include "util/files/FilePaths.h"
#include "util/process/ChildProcess.h"
#include "util/process/Defaults.h"

using namespace Qt::StringLiterals;
using namespace yomira::test;
namespace fs = std::filesystem;

namespace {

// Everything the tests share: built once, since indexing edict takes a while.
struct LoadedSet {
    std::string skipReason;
    TempDir system; // an empty system data folder
    std::unique_ptr<TemporaryDataFolder> data;
    std::unique_ptr<ScopedDictionaryFolders> folders;
    std::unique_ptr<PrivateSettings> settings;
    std::unique_ptr<CDictOwner> owner;
    RecordingProgress indexing;
    std::vector<std::string> loaded; // file names in list order
};

std::string generatedResource(const std::string& name)
{
    const std::string path = resourcesPath().toStdString() + name;
    std::error_code error;
    return fs::is_regular_file(path, error) ? path : std::string();
}

class DictSetRealData : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sSet = std::make_unique<LoadedSet>();
        LoadedSet& set = *sSet;
        const auto edict = realDataFile("edict");
        const auto enamdict = realDataFile("enamdict");
        const auto index = realDataFile("freedict-jpn-eng.index");
        const auto dictDz = realDataFile("freedict-jpn-eng.dict.dz");
        if (!edict || !enamdict || !index || !dictDz) {
            set.skipReason = "edict, enamdict or freedict-jpn-eng is missing: run scripts/setup.sh";
            return;
        }
        if (generatedResource("Dicts/kanjidic").empty()
            || generatedResource("jlpt_kanji/jlpt2").empty()) {
            set.skipReason = "the generated kanji resources are missing: run scripts/setup.sh, "
                             "then build";
            return;
        }
        set.data = std::make_unique<TemporaryDataFolder>();
        const fs::path dicts = set.data->path() / "Dicts";
        fs::create_directories(dicts / "stardict");
        fs::copy_file(*edict, dicts / "edict");
        fs::copy_file(*enamdict, dicts / "enamdict");
        const DictdConversion conversion
            = convertDictdToStarDict(index->c_str(), dictDz->c_str(), (dicts / "stardict").c_str());
        ASSERT_TRUE(conversion.ok) << conversion.error;

        set.folders = std::make_unique<ScopedDictionaryFolders>(dicts, set.system.path());
        set.settings = std::make_unique<PrivateSettings>();
        set.owner = std::make_unique<CDictOwner>();
        set.owner->LoadDicts();
        set.owner->IndexDicts(&set.indexing);
        for (int i = 0; i < set.owner->Count(); ++i)
            set.loaded.push_back(fileNamePart(set.owner->GetDict(i)->GetPath()));
    }
    static void TearDownTestSuite()
    {
        if (sSet) {
            sSet->owner.reset();
            sSet->settings.reset();
        }
        sSet.reset();
        removeKanjiHooks();
    }
    void SetUp() override
    {
        if (!sSet->skipReason.empty())
            GTEST_SKIP() << sSet->skipReason;
    }

    static CDictOwner& owner() { return *sSet->owner; }

    // The window's study list lends the JLPT vocabulary to the set, last: the set holds it
    // until the guard goes.
    [[nodiscard]] static auto lendJlpt()
    {
        owner().AddDict(std::make_unique<JLPT>());
        return qScopeGuard([] { owner().RemoveAt(owner().Count() - 1); });
    }

    static std::vector<int32_t> kanjiSearch(const char* code)
    {
        std::vector<int32_t> kanji(7000);
        kanji.resize(static_cast<size_t>(owner().DoKanjiSearch(QString::fromUtf8(code), kanji)));
        return kanji;
    }

    static inline std::unique_ptr<LoadedSet> sSet;
};

// The service's answer to the request, as the window receives it; null when none came.
SearchService::Results answerOf(SearchService& service, const SearchRequest& request)
{
    SearchService::Results delivered;
    const QMetaObject::Connection connection = QObject::connect(&service, &SearchService::finished,
        [&](uint64_t, const SearchService::Results& results) { delivered = results; });
    service.submit(request);
    waitUntil([&] { return delivered != nullptr; });
    QObject::disconnect(connection);
    return delivered;
}

} // namespace

TEST_F(DictSetRealData, TheStartUpListsKanjidicEdictEnamdictAndTheStarDictInThisOrder)
{
    EXPECT_EQ(sSet->loaded,
        (std::vector<std::string> { "kanjidic", "edict", "enamdict", "freedict-jpn-eng.dict.dz" }));
    EXPECT_TRUE(sSet->indexing.stopped);
    EXPECT_EQ(owner().UnindexedSize(), 0);
}

// The dictionary rows' menus name each dictionary's kind.
TEST_F(DictSetRealData, EachKindOfDictionaryNamesItself)
{
    const std::vector<std::string> kinds { "KANJIDict", "EDICT", "UDICT", "StartDict" };
    ASSERT_EQ(owner().Count(), static_cast<int>(kinds.size()));
    for (int index = 0; index < owner().Count(); ++index) {
        char kind[32] = {};
        EXPECT_EQ(owner().GetDict(index)->GetKindName(kind, sizeof kind), kinds[size_t(index)])
            << sSet->loaded[size_t(index)];
    }
}

TEST_F(DictSetRealData, KanjiByStrokeCountAndJlptLevel)
{
    const std::vector<int32_t> twelve = kanjiSearch("s12");
    EXPECT_EQ(twelve.size(), 577u);
    for (const int32_t kanji : twelve)
        EXPECT_EQ(kStrokes[kanji], 12) << kanji;
    // Gakken order: each kanji's position in the Gakken list comes after the previous one's.
    std::vector<int32_t> positions;
    for (const int32_t kanji : twelve) {
        const auto at = std::find(kByGakken.begin(), kByGakken.end(), kanji);
        positions.push_back(static_cast<int32_t>(at - kByGakken.begin()));
    }
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));

    EXPECT_EQ(kanjiSearch("j2").size(), 739u);
    EXPECT_EQ(kanjiSearch("j5").size(), 0u);
    EXPECT_EQ(kanjiSearch("日本"),
        (std::vector<int32_t> { kanjiIndexOfUnicode(u'日'), kanjiIndexOfUnicode(u'本') }));
}

TEST_F(DictSetRealData, TheSearchShowsTheEdictGlossesAndTheFreedictArticleUnderTheirHeaders)
{
    const ScopedGlobal headers(gShowDictHeaders, true);
    CStyleTextHandler output(0x20000, 10000);
    EXPECT_GT(owner().DoSearch(QStringLiteral("食べる"), output, nullptr), 0);
    const std::string text = styledPlainText(output);
    const size_t edict = text.find("EDICT");
    const size_t freedict = text.find("FREEDICT");
    ASSERT_NE(edict, std::string::npos) << text;
    ASSERT_NE(freedict, std::string::npos) << text;
    EXPECT_LT(edict, freedict);
    // The edict line: 食べる [たべる] /(v1,vt) (1) to eat/(v1,vt) (2) to live on (e.g. a
    // salary)/to live off/to subsist on/(P)/
    for (const char* gloss :
        { "to eat", "to live on (e.g. a salary)", "to live off", "to subsist on" }) {
        const size_t at = text.find(gloss, edict);
        EXPECT_LT(at, freedict) << gloss << "\n" << text;
    }
    // The freedict article (offset 7707603, length 280 of the uncompressed data).
    for (const char* line :
        { "(Ichidan verb)", "to eat", "2. to live on (e.g. a salary), to live off, to subsist on" })
        EXPECT_NE(text.find(line, freedict), std::string::npos) << line << "\n" << text;
}

TEST_F(DictSetRealData, ViewsReachTheStarDictsPagesArticlesAndInformationFileThroughTheInterface)
{
    CFileBlock noBlock; // StarDict pages come from its own records, other kinds read none
    std::vector<char> text(CFileBlock::kBlockSize);
    std::vector<char> direct(CFileBlock::kBlockSize);
    const int64_t size = static_cast<int64_t>(text.size());
    int starDicts = 0;
    for (int index = 0; index < owner().Count(); ++index) {
        CDict& dict = *owner().GetDict(index);
        const std::string& name = sSet->loaded[static_cast<size_t>(index)];
        const LineIndexDict about = dict.LineIndexFacts();
        EXPECT_EQ(about.name, dict.GetName()) << name;
        EXPECT_EQ(about.encoding, dict.GetEncoding()) << name;
        EXPECT_FALSE(dict.SavesHeadwordRows()) << name;
        auto* starDict = dynamic_cast<StarDict*>(&dict);
        if (!starDict) {
            // kanjidic, edict and enamdict: the viewer reads their files' lines.
            EXPECT_FALSE(dict.ReadsViewerRanges()) << name;
            EXPECT_EQ(about.kind, dict.GetKind()) << name;
            EXPECT_EQ(about.lineCount, 0) << name;
            EXPECT_EQ(about.headwordListPath, "") << name;
            EXPECT_FALSE(about.firstRecordOffset) << name;
            EXPECT_FALSE(dict.ReadViewerRange(noBlock, 0, 10, false, text.data(), size)) << name;
            EXPECT_FALSE(dict.ArticleForLink(QStringLiteral("食べる"))) << name;
            EXPECT_EQ(dict.InformationFilePath(), "") << name;
            continue;
        }
        ++starDicts;
        EXPECT_TRUE(dict.ReadsViewerRanges());
        EXPECT_EQ(about.kind, DictKind::StarDict);
        EXPECT_EQ(about.lineCount, starDict->CountEntries());
        EXPECT_GT(about.lineCount, 10'000);
        EXPECT_EQ(dict.ViewerRangeEncoding(), Encoding::UTF8);
        const std::string ifo = dict.InformationFilePath();
        EXPECT_EQ(ifo, starDict->IfoPath());
        EXPECT_EQ(fs::path(ifo).extension(), ".ifo");
        EXPECT_TRUE(fs::is_regular_file(ifo)) << ifo;
        for (const bool formatted : { false, true }) {
            const std::optional<int64_t> length
                = dict.ReadViewerRange(noBlock, 1000, 40, formatted, text.data(), size);
            ASSERT_TRUE(length);
            const int64_t expected
                = starDict->ReadEntryLines(1000, 40, direct.data(), size, formatted);
            const std::string page(text.data(), static_cast<size_t>(*length));
            EXPECT_EQ(page, std::string(direct.data(), static_cast<size_t>(expected)));
            EXPECT_EQ(std::count(page.begin(), page.end(), '\r'), 40) << formatted;
        }
        const std::optional<QString> article = dict.ArticleForLink(QStringLiteral("食べる"));
        ASSERT_TRUE(article);
        EXPECT_TRUE(article->contains(QStringLiteral("to eat"))) << article->toStdString();
        EXPECT_EQ(article, starDict->ArticleForLink(QStringLiteral("食べる")));
    }
    EXPECT_EQ(starDicts, 1);
}

TEST_F(DictSetRealData, TheServicesStyledTextIsTheTextOfTheSearchOnTheCallingThread)
{
    const ScopedGlobal headers(gShowDictHeaders, true);
    const struct {
        const char* query;
        SearchMode mode;
    } cases[] = {
        { "食べる", SearchMode::BeginsWith }, // edict, freedict and their kanji
        { "食べ物屋さん", SearchMode::BeginsWith }, // only part of it is known
        { "水", SearchMode::BeginsWith }, // many entries, kanjidic first
        { "たべる", SearchMode::Contains },
        { "water", SearchMode::Contains }, // English glosses
        { "山田", SearchMode::EndsWith }, // enamdict's names
        { "cat", SearchMode::WholeWord },
        { "日本", SearchMode::WholeText },
        { "xqzv", SearchMode::BeginsWith }, // nothing found
        { "たべる 1", SearchMode::BeginsWith }, // a conjugation table, no dictionary
    };
    SearchService service(owner());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        SearchRequest request = SearchRequest::fromUser(QString::fromUtf8(c.query));
        request.settings.mode = c.mode;
        CStyleTextHandler direct(0x20000, 10000);
        const int64_t entries = owner().DoSearch(request, direct, nullptr);

        std::optional<std::pair<int64_t, SearchService::StyledText>> delivered;
        const QMetaObject::Connection connection = QObject::connect(&service,
            &SearchService::styledFinished,
            [&](uint64_t, int64_t count, const SearchService::StyledText& text) {
                delivered.emplace(count, text);
            });
        service.submitStyled(request);
        ASSERT_TRUE(waitUntil([&] { return delivered.has_value(); }));
        QObject::disconnect(connection);
        EXPECT_EQ(delivered->first, entries);
        const CStyleTextHandler& text = *delivered->second;
        EXPECT_EQ(styledPlainText(text), styledPlainText(direct));
        ASSERT_EQ(text.GetLength(), direct.GetLength());
        EXPECT_EQ(std::memcmp(text.GetText(), direct.GetText(), static_cast<size_t>(text.GetLength())), 0);
        EXPECT_EQ(text.GetRunCount(), direct.GetRunCount());
    }
}

TEST_F(DictSetRealData, TheHeadwordSearchKeepsOneRecordEachOfEdictEnamdictAndFreedictAtFit5)
{
    const RequestResults results = owner().FindHeadwords(QStringLiteral("とうきょう"), nullptr);
    ASSERT_TRUE(results.merged);
    const CResults* merged = results.merged.get();
    EXPECT_EQ(merged->GetLevel(), 5);
    std::vector<std::string> holding;
    for (int i = 0; i < owner().Count(); ++i) {
        const CResults* own = results.rowsOf(owner().GetDict(i));
        if (own && own->RowCount() > 0) {
            holding.push_back(sSet->loaded[static_cast<size_t>(i)]);
            EXPECT_EQ(own->RowCount(), 1) << sSet->loaded[static_cast<size_t>(i)];
        }
    }
    EXPECT_EQ(
        holding, (std::vector<std::string> { "edict", "enamdict", "freedict-jpn-eng.dict.dz" }));
    EXPECT_EQ(merged->RowCount(), 3);
    for (int32_t row = 0; row < merged->RowCount(); ++row) {
        Result result;
        merged->GetRow(row, result);
        EXPECT_EQ(result.fitLen, 5) << row;
    }
    Result edictRow;
    merged->GetRow(0, edictRow);
    EXPECT_EQ(QString::fromUtf16(edictRow.uHeadword), QStringLiteral("とうきょう"));
}

TEST_F(DictSetRealData, TwoThreadsSearchingOneDictionaryEachGetTheirOwnResults)
{
    const struct {
        const char* file;
        QString queries[2];
    } cases[] = {
        { "edict", { QStringLiteral("とうきょう"), QStringLiteral("食べる") } },
        { "enamdict", { QStringLiteral("たなか"), QStringLiteral("さくら") } },
        { "freedict-jpn-eng.dict.dz", { QStringLiteral("食べる"), QStringLiteral("犬") } },
        { "kanjidic", { QStringLiteral("日本"), QStringLiteral("water") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto at = std::find(sSet->loaded.begin(), sSet->loaded.end(), c.file);
        ASSERT_NE(at, sSet->loaded.end());
        const CZDict* dict = owner().GetDict(static_cast<int>(at - sSet->loaded.begin()));
        EXPECT_EQ(yomira::test::searchesDifferingOnTwoThreads(owner(), dict, c.queries), 0);
    }

    // freedict-jpn-eng made catalogued by the maker tool, as plain lines and as brace records
    // compressed, in an owner of their own.
    TempDir folder;
    const std::string lines = folder.file("jpn-eng.dic").string();
    const std::string brace = folder.file("jpn-eng-brace.dic").string();
    const auto index = realDataFile("freedict-jpn-eng.index");
    ASSERT_TRUE(index.has_value());
    for (const QStringList& arguments :
        { QStringList {
              "--dictd", QString::fromStdString(index->string()), QString::fromStdString(lines) },
            QStringList { "--brace", "--dictd", QString::fromStdString(index->string()),
                QString::fromStdString(brace) } }) {
        const ProgramRun made = runProgram(QStringLiteral(YOMIRA_MKCDIC_PROGRAM), arguments);
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }
    ASSERT_EQ(dict_data_zip(brace.c_str(), (brace + ".dz").c_str(), false), 0);
    CDictOwner catalogued;
    for (const std::string& path : { lines, brace + ".dz" }) {
        SCOPED_TRACE(path);
        auto dict = std::make_unique<CDictionary>(path.c_str());
        ASSERT_TRUE(dict->IsValid());
        ASSERT_TRUE(dict->SearchesAtOnce());
        const CZDict* searched = dict.get();
        catalogued.AddDict(std::move(dict));
        const QString queries[] = { QStringLiteral("食べる"), QStringLiteral("犬") };
        EXPECT_EQ(yomira::test::searchesDifferingOnTwoThreads(catalogued, searched, queries), 0);
    }
}

TEST_F(DictSetRealData, AKanjidicRebuildWhileAnotherThreadSearchesItGivesBothTheirResults)
{
    const auto at = std::find(sSet->loaded.begin(), sSet->loaded.end(), "kanjidic");
    ASSERT_NE(at, sSet->loaded.end());
    const int position = static_cast<int>(at - sSet->loaded.begin());
    const std::shared_ptr<CZDict> kanjidic = owner().SharedDict(position);
    const QString queries[] = { QStringLiteral("日本"), QStringLiteral("water") };
    std::string alone[2];
    for (int i = 0; i < 2; ++i)
        alone[i] = searchedIn(owner(), kanjidic.get(), queries[i]);
    const auto before = std::make_unique<KanjiTableSet>(gKanjiTables);
    const int32_t kanjiCount = static_cast<TKanjiDict&>(*kanjidic).kanjiCount();

    // A search taken at the moment of the swap is skipped and says so; any other answer is
    // what the search gives alone.
    std::atomic<bool> done = false;
    int same = 0;
    std::vector<std::string> other;
    std::thread searcher([&] {
        for (int round = 0; !done; ++round) {
            const std::string found = searchedIn(owner(), kanjidic.get(), queries[round % 2]);
            if (found == alone[round % 2])
                ++same;
            else if (found.find("re-indexed") == std::string::npos)
                other.push_back(found);
        }
    });
    Indexer indexer(owner());
    std::optional<Indexer::KanjiOutcome> outcome;
    QObject::connect(&indexer, &Indexer::kanjidicRebuilt,
        [&](Indexer::KanjiOutcome result) { outcome = result; });
    indexer.rebuildKanjidic(kanjidic);
    // The kanji panels read the tables on this thread, outside any search, all along.
    int64_t strokesRead = 0;
    const bool rebuilt = waitUntil([&] {
        strokesRead += std::accumulate(kStrokes.begin(), kStrokes.begin() + kanjiCount, 0);
        return outcome.has_value();
    });
    done = true;
    searcher.join();

    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(outcome, Indexer::KanjiOutcome::Rebuilt);
    EXPECT_GT(strokesRead, 0);
    EXPECT_GT(same, 0);
    EXPECT_TRUE(other.empty()) << other.front();
    EXPECT_TRUE(*before == gKanjiTables) << "the same kanjidic gives the same tables";
    EXPECT_EQ(owner().GetDict(position), kanjidic.get()) << "it stayed listed";
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(searchedIn(owner(), kanjidic.get(), queries[i]), alone[i]);
}

namespace {

ProgramRun runSearchProgram(const QStringList& arguments)
{
    return runProgram(QStringLiteral(YOMIRA_SEARCH_PROGRAM), arguments);
}

} // namespace

TEST_F(DictSetRealData, TheCommandLineSearchPrintsEachDictionarysPartUnderItsName)
{
    const QString folder = QString::fromStdString(sSet->data->path().string());
    ProgramRun run
        = runSearchProgram({ QStringLiteral("--data"), folder, QStringLiteral("食べる") });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const size_t edict = run.out.find("EDICT");
    EXPECT_NE(edict, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("to eat", edict), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("FREEDICT"), std::string::npos) << run.out;
    EXPECT_TRUE(run.err.empty()) << "no progress without a terminal: " << run.err;

    run = runSearchProgram(
        { QStringLiteral("--data"), folder, QStringLiteral("--kanji"), QStringLiteral("s12") });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 577);

    run = runSearchProgram({ QStringLiteral("--data"), folder, QStringLiteral("--headwords"),
        QStringLiteral("とうきょう") });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("  とうきょう (fit 5"), std::string::npos) << run.out;

    run = runSearchProgram(
        { QStringLiteral("--data"), folder, QStringLiteral("--kanji"), QStringLiteral("j5") });
    EXPECT_EQ(run.exitCode, 1);

    run = runSearchProgram({ QStringLiteral("--data"), folder });
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("usage: yomira-search"), std::string::npos) << run.err;
    run = runSearchProgram(
        { QStringLiteral("--data"), folder + QStringLiteral("/missing"), QStringLiteral("cat") });
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;

    // A resource the kanji search needs is missing: a data error, not "nothing found".
    const ChildOutcome fatal = runChild({ .program = QStringLiteral(YOMIRA_SEARCH_PROGRAM),
        .arguments = { QStringLiteral("--data"), folder, QStringLiteral("龠") },
        .environment = { QStringLiteral("YOMIRA_RESOURCES=") + folder + QStringLiteral("/none") } });
    ASSERT_EQ(fatal.end, ChildOutcome::End::Exited);
    EXPECT_EQ(fatal.exitCode, 2);
    EXPECT_TRUE(fatal.out.contains("radTab.res is missing")) << fatal.out.toStdString();
}

namespace {

// The kanji dictionary's part of a search's plain text: its heading and its lines, up to the
// blank line before the next part; empty when there is none.
std::string kanjiPart(const std::string& text)
{
    const size_t heading = text.find("KANJIDIC (");
    if (heading == std::string::npos)
        return {};
    const size_t lines = text.find("\n\n", heading);
    const size_t end = lines == std::string::npos ? lines : text.find("\n\n", lines + 2);
    return text.substr(heading, end == std::string::npos ? end : end - heading);
}

// The headings of a search's plain text: each listed dictionary's name and count of entries.
std::vector<std::string> headings(const std::string& text)
{
    std::vector<std::string> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.ends_with(" entry)") || line.ends_with(" entries)"))
            found.push_back(line);
    }
    return found;
}

// The headings of the word page's answer for the text, of what it looks up for the text
// (SearchedText.h): the listed dictionaries with the entries their rows show. (The entries
// themselves follow the set's display preferences, which the command line keeps at their
// defaults.)
std::vector<std::string> windowsHeadings(CDictOwner& owner, const QString& text)
{
    SearchRequest request = SearchRequest::fromUser(text);
    request.query = searchedTextOf(owner, request);
    CStyleTextHandler output(0x100000, 30000);
    writeListedEntries(owner, request, output);
    return headings(styledPlainText(output));
}

// The names of the dictionaries the word page lists for the text, upper-cased as the printed
// headings name them.
std::vector<std::string> listedNames(CDictOwner& owner, const QString& text)
{
    std::vector<std::string> names;
    for (const DictSearchResult& part : owner.FindHeadwords(text, nullptr).dicts)
        names.push_back(QString::fromUtf8(part.dict->GetName()).toUpper().toStdString());
    return names;
}

} // namespace

// The command line prints what the word page shows: the dictionaries its outline lists, the
// kanji dictionary among them wherever its match is as good as the best, each with its
// entries.
TEST_F(DictSetRealData, TheCommandLineSearchPrintsTheWindowsAnswer)
{
    const auto lent = lendJlpt();
    ASSERT_TRUE(owner().GetDict(owner().Count() - 1)->IsIndexed());
    const QString folder = QString::fromStdString(sSet->data->path().string());
    const struct {
        const char* query;
        bool kanjiListed;
    } cases[] = { { "水", true }, { "さくら", true }, { "食べる", false }, { "neko", false },
        { "xyzzy", false }, { "龠", true } };
    for (const auto& [query, kanjiListed] : cases) {
        SCOPED_TRACE(query);
        const QString text = QString::fromUtf8(query);
        const std::vector<std::string> expected = windowsHeadings(owner(), text);
        const ProgramRun run = runSearchProgram({ QStringLiteral("--data"), folder, text });
        EXPECT_EQ(run.exitCode, expected.empty() ? 1 : 0) << run.err;
        EXPECT_EQ(headings(run.out), expected);
        const std::vector<std::string> listed = listedNames(owner(), text);
        EXPECT_EQ(std::ranges::count(listed, "KANJIDIC") == 1, kanjiListed);
        EXPECT_EQ(!kanjiPart(run.out).empty(), kanjiListed) << run.out.substr(0, 300);
        for (const std::string& name : listed)
            EXPECT_NE(run.out.find(name + " ("), std::string::npos) << name << " in " << run.out;
    }
    EXPECT_EQ(std::ranges::count(listedNames(owner(), QStringLiteral("さくら")), "JLPT"), 1);
}

namespace {

// A character a run cut inside a Shift-JIS character leaves behind (its trail byte read alone
// as half-width katakana), or a replacement character.
bool holdsCutCharacter(const std::string& text)
{
    const QString decoded = QString::fromUtf8(text);
    return std::ranges::any_of(decoded, [](QChar c) {
        return (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F) || c == QChar::ReplacementCharacter;
    });
}

} // namespace

// Kana queries of which only a first part is some reading or word: the word page and the
// command line show every dictionary's entries in whole characters (かたら once gave 塊 "ﾜり"),
// of what they look up for the query (かたら: かる, as its conditional).
TEST_F(DictSetRealData, PartlyMatchedKanaQueriesShowWholeCharactersInEveryDictionary)
{
    const QString folder = QString::fromStdString(sSet->data->path().string());
    const struct {
        const char* query;
        const char* shown;
    } cases[] = { { "かたら", "苅 (艾)  ガイ,  カイ,  か.る" }, { "よみら", "よみがえ.る" },
        { "ぬぬ", "ぬき" }, { "たべもら", "食べ物 [たべもの" }, { "とうきょうら", "東京" } };
    for (const auto& [query, shown] : cases) {
        SCOPED_TRACE(query);
        const QString text = QString::fromUtf8(query);
        SearchRequest request = SearchRequest::fromUser(text);
        request.query = searchedTextOf(owner(), request);
        CStyleTextHandler output(0x100000, 30000);
        writeListedEntries(owner(), request, output);
        const std::string window = styledPlainText(output);
        EXPECT_FALSE(holdsCutCharacter(window)) << window.substr(0, 600);
        EXPECT_NE(window.find(shown), std::string::npos) << window.substr(0, 600);
        const ProgramRun run = runSearchProgram({ QStringLiteral("--data"), folder, text });
        EXPECT_FALSE(holdsCutCharacter(run.out)) << run.out.substr(0, 600);
        EXPECT_NE(run.out.find(shown), std::string::npos) << run.out.substr(0, 600);
    }
}

// A pasted sentence, or an address, is read from its start in the window (its search service),
// the look-up helper's styled search and on the command line alike: the longest leading part
// that is an entry's headword or reading, or the dictionary form of an inflected one; not a
// longer entry that quotes the sentence's start (子供騒げば雨が降る of 雨が降っています, 彼は誰時
// of 彼は学生です, proverbs of 猫に, 時は, 犬も), nor the longest word from its middle
// (好きでも嫌いでも of 猫が好きです, newcomer of the path). A text without a delimiter that is one
// word keeps the dictionaries' own rule.
TEST_F(DictSetRealData, ATextLongerThanAWordIsSearchedFromItsStart)
{
    const struct {
        const char* text;
        const char* searched;
        // A line of the entries shown: the searched word's own entry.
        const char* shown;
    } cases[] = {
        // Quoted at the start of a longer entry.
        { "雨が降っています。", "雨", "\n雨 [あめ" },
        { "彼は学生です", "彼", "\n彼 [かれ" },
        { "猫に餌をあげる。", "猫", "\n猫 [ねこ" },
        { "時は過ぎる。", "時", "\n時 [とき" },
        { "犬も好きです。", "犬", "\n犬 [いぬ" },
        { "口は大きい。", "口", "\n口 [くち" },
        // Inflected: the dictionary form, an idiom too.
        { "食べました。", "食べる", "\n食べる [たべる" },
        { "花が咲いた。", "花が咲く", "\n花が咲く [はながさく" },
        { "腹が立っている。", "腹が立つ", "\n腹が立つ [はらがたつ" },
        { "本を読んでいます。", "本", "\n本 [ほん" },
        // The last sentences that gave the right word.
        { "猫が好きです。", "猫", "\n猫 [ねこ" },
        { "昨日はレストランに行きました。", "昨日", "\n昨日 [きのう" },
        { "昨日は友達と一緒に新しいレストランで美味しい日本料理を食べに行きましたが、とても混んで"
          "いました。",
            "昨日", "\n昨日 [きのう" },
        { "日本語を勉強する。", "日本語", "\n日本語 [にほんご" },
        { "お茶を飲みます。", "お茶", "\nお茶 [おちゃ" },
        { "はい、そうです。", "はい", "\nはい" },
        { "特に好きです。", "特に", "\n特に [とくに" },
        // Latin: words of the glosses.
        { "ice cream", "ice cream", "ice cream" },
        { "ice cream van", "ice cream", "ice cream" },
        { "look up", "look up", "look up" },
        { "file:///home/newcomer/Documents/notes.txt", "file", "file" },
        // One word without a delimiter: itself, or its dictionary form.
        { "食べました", "食べる", "\n食べる [たべる" },
        { "猫", "猫", "\n猫 [ねこ" },
    };
    const auto lent = lendJlpt();
    const QString folder = QString::fromStdString(sSet->data->path().string());
    SearchService service(owner());
    for (const auto& [text, searched, shown] : cases) {
        SCOPED_TRACE(text);
        SearchRequest request = SearchRequest::fromUser(QString::fromUtf8(text));
        request.readFromStart = true;
        EXPECT_EQ(searchedTextOf(owner(), request), QString::fromUtf8(searched));

        // The window's search service answers with the same word's rows.
        const SearchService::Results delivered = answerOf(service, request);
        ASSERT_NE(delivered, nullptr);
        EXPECT_EQ(delivered->query, QString::fromUtf8(searched));
        EXPECT_EQ(delivered->rowCount(),
            owner().FindHeadwords(QString::fromUtf8(searched), nullptr).rowCount());

        // The command line prints the window's dictionaries with their counts, the word's own
        // entry among them.
        const ProgramRun run
            = runSearchProgram({ QStringLiteral("--data"), folder, request.query });
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(headings(run.out), windowsHeadings(owner(), QString::fromUtf8(searched)));
        EXPECT_NE(run.out.find(shown), std::string::npos) << run.out.substr(0, 500);
        const ProgramRun headwords = runSearchProgram(
            { QStringLiteral("--data"), folder, QStringLiteral("--headwords"), request.query });
        EXPECT_NE(headwords.out.find(std::string("  ") + searched + " (fit"), std::string::npos)
            << headwords.out.substr(0, 300);
    }

    // A verb with its class digit is two words, but the whole asks for the conjugation table,
    // as the window's search action does before any search.
    const ProgramRun conjugated
        = runSearchProgram({ QStringLiteral("--data"), folder, QStringLiteral("たべる 1") });
    EXPECT_TRUE(conjugated.out.starts_with("　　たべる　　　　　　　Informal Present"))
        << conjugated.out.substr(0, 300);
    EXPECT_EQ(headings(conjugated.out), std::vector<std::string> {});
}

namespace {

// Each listed dictionary's row count, in list order.
std::vector<int32_t> rowsPerDictionary(const RequestResults& results)
{
    std::vector<int32_t> rows;
    for (const DictSearchResult& part : results.dicts)
        rows.push_back(part.result.rows ? part.result.rows->RowCount() : 0);
    return rows;
}

} // namespace

// One rule, marked or not: a text typed without a full stop that is a word of some dictionary
// is searched as itself; any other is answered as the same text with 。 is (見た is 見る, not
// 見た目; 本を読む is 本, not 本を編む; 雨が降る is 雨, not 子供騒げば雨が降る), by the window's
// search service, its headword search, and the command line alike, each listed dictionary
// answering for that one word. The modes that look for entries holding the text search it as
// it is typed.
TEST_F(DictSetRealData, AnUnmarkedTextIsAnsweredAsTheSameTextWithAFullStop)
{
    const struct {
        const char* text;
        const char* searched;
    } cases[] = {
        // Inflected: past, polite, progressive, negative.
        { "見た", "見る" },
        { "読んだ", "読む" },
        { "書いた", "書く" },
        { "来た", "来る" },
        { "食べました", "食べる" },
        { "読みます", "読む" },
        { "行きました", "行く" },
        { "読んでいる", "読む" },
        { "食べている", "食べる" },
        { "花が咲いた", "花が咲く" },
        // Short sentences of single-kanji words.
        { "本を読む", "本" },
        { "本を読みます", "本" },
        { "花が好き", "花" },
        { "雨が降る", "雨" },
        { "東京に行く", "東京" },
        // Words typed alone: themselves.
        { "日本", "日本" },
        { "食べる", "食べる" },
        { "見る", "見る" },
        { "ねこ", "ねこ" },
        { "読み", "読み" },
        { "日本語", "日本語" },
        // Texts being typed.
        { "日本ご", "日本" },
        { "勉強してい", "勉強" },
        { "たべ", "たべ" },
        // Latin keeps its answer.
        { "cat", "cat" },
    };
    const auto lent = lendJlpt();
    const QString folder = QString::fromStdString(sSet->data->path().string());
    SearchService service(owner());
    for (const auto& [typed, searched] : cases) {
        SCOPED_TRACE(typed);
        const QString text = QString::fromUtf8(typed);
        const QString word = QString::fromUtf8(searched);
        SearchRequest request = SearchRequest::fromUser(text);
        request.settings.mode = SearchMode::BeginsWith;
        request.readFromStart = true;
        EXPECT_EQ(searchedTextOf(owner(), request), word);
        if (!isWordOfSet(owner(), request, text)) {
            SearchRequest marked = request;
            marked.query = text + u"。"_s;
            EXPECT_EQ(searchedTextOf(owner(), marked), word);
        } else {
            EXPECT_EQ(word, text);
        }

        // The window's search service: each dictionary lists the word's rows, as a search of
        // the word does.
        const SearchService::Results delivered = answerOf(service, request);
        ASSERT_NE(delivered, nullptr);
        EXPECT_EQ(delivered->query, word);
        SearchRequest ofWord = request;
        ofWord.query = word;
        ofWord.readFromStart = false;
        EXPECT_EQ(rowsPerDictionary(*delivered),
            rowsPerDictionary(owner().FindHeadwords(ofWord, nullptr)));

        // The command line: the window's dictionaries with their counts, and the word's rows.
        const ProgramRun run = runSearchProgram({ QStringLiteral("--data"), folder, text });
        EXPECT_EQ(headings(run.out), windowsHeadings(owner(), text));
        const ProgramRun headwords = runSearchProgram(
            { QStringLiteral("--data"), folder, QStringLiteral("--headwords"), text });
        EXPECT_NE(headwords.out.find(std::string("  ") + searched + " (fit"), std::string::npos)
            << headwords.out.substr(0, 300);
    }

    // Holding the text: the sayings that hold 雨が降る, in the window and on the command line.
    const ScopedGlobal contains(gShowCompound, static_cast<int16_t>(SearchMode::Contains));
    storeDefault(u"search:showCompound"_s, static_cast<int>(SearchMode::Contains), true);
    const auto modeBack = qScopeGuard([] { storeDefault(u"search:showCompound"_s, {}, true); });
    SearchRequest holding = SearchRequest::fromUser(u"雨が降る"_s);
    holding.readFromStart = true;
    EXPECT_EQ(searchedTextOf(owner(), holding), u"雨が降る"_s);
    const ProgramRun sayings
        = runSearchProgram({ QStringLiteral("--data"), folder, holding.query });
    EXPECT_EQ(headings(sayings.out), windowsHeadings(owner(), holding.query));
    EXPECT_NE(sayings.out.find("\n子供騒げば雨が降る [こどもさわげばあめがふる"), std::string::npos)
        << sayings.out.substr(0, 500);
}

// The command line searches the dictionaries the window searches, in the window's order, as the
// window saved them: a dictionary switched off there is not printed.
TEST_F(DictSetRealData, TheCommandLineSearchesTheWindowsDictionariesInItsOrder)
{
    const auto lent = lendJlpt();
    owner().SaveStatus();
    const std::string before = owner().StatusList();
    // Reversed, with the Japanese-English FreeDict switched off.
    std::string reversed;
    for (int index = owner().Count() - 1; index >= 0; --index) {
        const std::string name = owner().GetDict(index)->GetName();
        reversed += name + (name.starts_with("Japanese-English") ? "\t0\n" : "\t1\n");
    }
    const QString key = u"CDictOwner:dictsStatusList"_s;
    storeDefault(key, QByteArray::fromStdString(reversed), true);
    owner().LoadStatus(reversed.c_str(), true);
    const auto restored = qScopeGuard([&] {
        storeDefault(key, {}, true);
        owner().LoadStatus(before.c_str(), true);
    });

    const QString folder = QString::fromStdString(sSet->data->path().string());
    for (const char* query : { "さくら", "cat", "水" }) {
        SCOPED_TRACE(query);
        const QString text = QString::fromUtf8(query);
        const std::vector<std::string> window = windowsHeadings(owner(), text);
        ASSERT_GT(window.size(), 1u);
        const ProgramRun run = runSearchProgram({ QStringLiteral("--data"), folder, text });
        EXPECT_EQ(headings(run.out), window);
        EXPECT_EQ(run.out.find("JAPANESE-ENGLISH FREEDICT"), std::string::npos) << run.out;
    }
    // ENAMDICT comes after the FreeDict dictionaries and JLPT, as the reversed list has it.
    const std::vector<std::string> printed = headings(
        runSearchProgram({ QStringLiteral("--data"), folder, QStringLiteral("さくら") }).out);
    ASSERT_GE(printed.size(), 3u);
    EXPECT_TRUE(printed.front().starts_with("JLPT")) << printed.front();
    EXPECT_TRUE(printed.back().starts_with("KANJIDIC")) << printed.back();
}

// A Latin query no dictionary knows is found nowhere: no dictionary answers the entries that
// merely hold its first letter, in either search of the set or on the command line; a query
// that begins a known word is still answered from its start.
TEST_F(DictSetRealData, AQueryCutDownToOneLatinLetterFindsNothing)
{
    const ScopedGlobal headers(gShowDictHeaders, true);
    // Contains may still answer two letters inside a word ("zz" of Albertazzi).
    for (const SearchMode mode : { SearchMode::BeginsWith, SearchMode::WholeWord }) {
        for (const char* query : { "qzxwvj", "zzqqxx", "xqzv" }) {
            SCOPED_TRACE(std::string(query) + " mode " + std::to_string(static_cast<int>(mode)));
            SearchRequest request = SearchRequest::fromUser(QString::fromUtf8(query));
            request.settings.mode = mode;
            const RequestResults headwords = owner().FindHeadwords(request, nullptr);
            EXPECT_EQ(headwords.rowCount(), 0);
            CStyleTextHandler styled(0x100000, 30000);
            EXPECT_EQ(owner().DoSearch(request, styled, nullptr), 0) << styledPlainText(styled);
        }
    }
    const QString folder = QString::fromStdString(sSet->data->path().string());
    const ProgramRun run
        = runSearchProgram({ QStringLiteral("--data"), folder, QStringLiteral("zzqqxx") });
    EXPECT_EQ(run.exitCode, 1) << run.out.substr(0, 500);

    // Two letters of a word are a match, one kanji too.
    SearchRequest begins = SearchRequest::fromUser(QStringLiteral("quz"));
    begins.settings.mode = SearchMode::BeginsWith;
    const RequestResults found = owner().FindHeadwords(begins, nullptr);
    EXPECT_GT(found.rowCount(), 0);
    for (int32_t row = 0; row < (found.merged ? found.merged->RowCount() : 0); ++row) {
        Result result;
        found.merged->GetRow(row, result);
        // An empty headword stands for the query.
        const QString headword = result.uHeadword[0] ? QString::fromUtf16(result.uHeadword)
                                                     : begins.query;
        EXPECT_TRUE(headword.startsWith(u"qu", Qt::CaseInsensitive)) << headword.toStdString();
    }
    EXPECT_GT(owner().FindHeadwords(QStringLiteral("猫ｑｑ"), nullptr).rowCount(), 0);
}

// The names dictionary's senses are parted by a separator of its own encoding (EUC-JP has no
// bullet: "・"), in the text the window draws and in the command line's: not by the Shift-JIS
// bullet's bytes, which read as a C1 control and a '_'.
TEST_F(DictSetRealData, TheNamesDictionarysSenseSeparatorIsTextOfItsEncoding)
{
    const QString query = QStringLiteral("バタビア共和国");
    CStyleTextHandler styled(0x100000, 30000);
    ASSERT_GT(owner().DoSearch(SearchRequest::fromUser(query), styled, nullptr), 0);
    const std::string plain = styledPlainText(styled);
    EXPECT_NE(plain.find("Batave \xE3\x83\xBB (p) Batavian Republic"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("\xC2\x82"), std::string::npos) << plain;

    const QString folder = QString::fromStdString(sSet->data->path().string());
    const ProgramRun run = runSearchProgram({ QStringLiteral("--data"), folder, query });
    EXPECT_NE(run.out.find("Batave \xE3\x83\xBB (p)"), std::string::npos) << run.out;
}

// Asked for help, the program says how to use it and ends well; an option it does not know is
// a usage error, and "-h" is never searched as a word.
TEST_F(DictSetRealData, TheCommandLineSearchExplainsItselfAndRefusesUnknownOptions)
{
    const QString folder = QString::fromStdString(sSet->data->path().string());
    const struct {
        QStringList arguments;
        int exitCode;
        bool usageOnStdout;
    } cases[] = {
        { { QStringLiteral("--help") }, 0, true },
        { { QStringLiteral("-h") }, 0, true },
        { { QStringLiteral("--data"), folder, QStringLiteral("-h") }, 0, true },
        { { QStringLiteral("--data"), folder, QStringLiteral("--bogus"), QStringLiteral("cat") },
            2, false },
        { { QStringLiteral("--data"), folder, QStringLiteral("-x") }, 2, false },
    };
    for (const auto& [arguments, exitCode, usageOnStdout] : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const ProgramRun run = runSearchProgram(arguments);
        EXPECT_EQ(run.exitCode, exitCode) << run.err;
        const std::string& usage = usageOnStdout ? run.out : run.err;
        const std::string& quiet = usageOnStdout ? run.err : run.out;
        for (const char* part : { "usage: yomira-search", "--data FOLDER", "--headwords",
                 "--kanji CODE", "--help", "XDG_DATA_HOME", "Exit status" })
            EXPECT_NE(usage.find(part), std::string::npos) << part << " in:\n" << usage;
        EXPECT_TRUE(quiet.empty()) << quiet;
    }
    // After "--" a word may begin with a hyphen.
    const ProgramRun run = runSearchProgram(
        { QStringLiteral("--data"), folder, QStringLiteral("--"), QStringLiteral("-h") });
    EXPECT_NE(run.exitCode, 2) << run.err;
}

// The names dictionary answers Japanese names and readings wherever the ranked search runs: the
// set's own search, the windows' search service and the command line. Its fit counts characters
// where the others count key bytes, which once ranked it below any dictionary that matched.
TEST_F(DictSetRealData, TheNamesDictionaryAnswersItsNamesAndReadingsInEveryEntryPoint)
{
    const ScopedGlobal headers(gShowDictHeaders, true);
    const std::string header = "ENAMDICT (";
    const QString folder = QString::fromStdString(sSet->data->path().string());
    SearchService service(owner());
    for (const char* name : { "田中", "東京", "さくら", "たなか", "ねこ", "yamada" }) {
        SCOPED_TRACE(name);
        const SearchRequest request = SearchRequest::fromUser(QString::fromUtf8(name));
        CStyleTextHandler direct(0x100000, 30000);
        EXPECT_GT(owner().DoSearch(request, direct, nullptr), 0);
        const std::string plain = styledPlainText(direct);
        EXPECT_NE(plain.find(header), std::string::npos) << plain;

        std::optional<SearchService::StyledText> delivered;
        const QMetaObject::Connection connection = QObject::connect(&service,
            &SearchService::styledFinished,
            [&](uint64_t, int64_t, const SearchService::StyledText& text) { delivered = text; });
        service.submitStyled(request);
        ASSERT_TRUE(waitUntil([&] { return delivered.has_value(); }));
        QObject::disconnect(connection);
        const std::string served = styledPlainText(**delivered);
        EXPECT_NE(served.find(header), std::string::npos) << served;

        const ProgramRun run
            = runSearchProgram({ QStringLiteral("--data"), folder, QString::fromUtf8(name) });
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find(header), std::string::npos) << run.out;
    }
}

TEST_F(DictSetRealData, TheCommandLineSearchIndexesAFolderItHasNotSeen)
{
    const TempDir fresh;
    fs::create_directories(fresh.file("Dicts"));
    writeFile(fresh.file("Dicts") / "edict", smallEdictText()); // no index yet
    const ProgramRun run = runSearchProgram({ QStringLiteral("--data"),
        QString::fromStdString(fresh.path().string()), QStringLiteral("犬") });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("dog"), std::string::npos) << run.out;
}

// A file name is any bytes but a heading is one printable line: each glossary's entry under
// its own heading, in both search modes.
TEST_F(DictSetRealData, TheCommandLineSearchHeadsEveryDictionaryWithAPrintableName)
{
    const TempDir fresh;
    const fs::path dicts = fresh.file("Dicts");
    fs::create_directories(dicts);
    const struct {
        const char* file;
        const char* gloss;
        const char* heading; // in the search; the headword list shows the name as it is cased
        const char* listed;
    } glossaries[] = {
        { "plain.txt", "sobaka", "PLAIN (1 entry)", "plain" },
        { "latin\xFF\xFE.txt", "pes", "LATIN\\xFF\\xFE (1 entry)", "latin\\xFF\\xFE" },
        { "two\nlines.txt", "hund", "TWO\uFFFDLINES (1 entry)", "two\uFFFDlines" },
    };
    for (const auto& g : glossaries)
        writeFile(dicts / g.file, std::string("dog\t") + g.gloss + "\n");
    const QString folder = QString::fromStdString(fresh.path().string());

    ProgramRun run = runSearchProgram({ QStringLiteral("--data"), folder, QStringLiteral("dog") });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const auto& g : glossaries) {
        const size_t heading = run.out.find(std::string(g.heading) + "\n\ndog " + g.gloss);
        EXPECT_NE(heading, std::string::npos) << g.heading << " in:\n" << run.out;
    }
    run = runSearchProgram(
        { QStringLiteral("--data"), folder, QStringLiteral("--headwords"), QStringLiteral("dog") });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const auto& g : glossaries) {
        EXPECT_NE(run.out.find(std::string("\n") + g.listed + "\n  dog (fit"), std::string::npos)
            << g.listed << " in:\n" << run.out;
    }
}

// 200 edict headwords, the same ones every run: what the command-line search prints for each
// is text, without the engine's control marks and without a replacement character.
TEST_F(DictSetRealData, TheCommandLineSearchPrintsPlainTextForEdictHeadwords)
{
    const auto edict = realDataFile("edict");
    ASSERT_TRUE(edict);
    std::vector<std::string> lines;
    {
        std::ifstream in(*edict, std::ios::binary);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    ASSERT_GT(lines.size(), 1000u);
    std::mt19937 choose(72);
    std::uniform_int_distribution<size_t> lineNumber(1, lines.size() - 1); // line 0: the header
    QStringList headwords;
    while (headwords.size() < 200) {
        const std::string& line = lines[lineNumber(choose)];
        const std::string euc = line.substr(0, line.find(' '));
        const QString headword
            = createCFStringFromBytes(euc.data(), static_cast<int64_t>(euc.size()), Encoding::EUCJP)
                  .value_or(QString());
        if (!headword.isEmpty())
            headwords.push_back(headword);
    }

    const QString folder = QString::fromStdString(sSet->data->path().string());
    for (const QString& headword : headwords) {
        const ProgramRun run = runSearchProgram({ QStringLiteral("--data"), folder, headword });
        EXPECT_EQ(run.exitCode, 0) << headword.toStdString() << "\n" << run.err;
        std::istringstream out(run.out);
        for (std::string line; std::getline(out, line);) {
            const auto control = std::find_if(line.begin(), line.end(),
                [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; });
            EXPECT_EQ(control, line.end()) << headword.toStdString() << ": " << line;
            EXPECT_EQ(line.find("\xEF\xBF\xBD"), std::string::npos)
                << headword.toStdString() << ": " << line;
        }
    }
}

TEST(SearchProgram, AnEmptyKanjidicIsADataErrorOnStandardError)
{
    const TempDir data;
    fs::create_directories(data.file("Dicts"));
    writeFile(data.file("Dicts") / "kanjidic", "");
    const ProgramRun run = runSearchProgram(
        { QStringLiteral("--data"), QString::fromStdString(data.path().string()), QStringLiteral("犬") });
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}
