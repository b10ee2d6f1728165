// Searches the dictionaries of a data folder as the application's word page does (the usage
// text below says how): the dictionaries the window searches, in its order and its search mode,
// as the application saved them. Nothing of the user's settings is changed.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QStringList>

#include "OneOffHeap.h"
#include "TerminalProgress.h"
#include "dictset/DictOwner.h"
#include "dictset/ListedEntries.h"
#include "dictset/SearchedText.h"
#include "dictset/StyledPlainText.h"
#include "dictset/StyledSearch.h"
#include "engine/dict/Results.h"
#include "engine/names/DictNames.h"
#include "engine/prefs/EngineGlobals.h"
#include "engine/prefs/Prefs.h"
#include "kanji/KanjiLookups.h"
#include "study/jlpt/JLPT.h"
#include "util/files/DataFolder.h"
#include "util/files/FileManagerUtils.h"
#include "util/files/FilePaths.h"
#include "util/process/Defaults.h"
#include "util/process/FatalError.h"

namespace {

constexpr int kFound = 0;
constexpr int kNothingFound = 1;
constexpr int kUsageOrDataError = 2;
constexpr int kMaxKanji = 7000;

constexpr const char* kUsage
    = "usage: yomira-search [--data FOLDER] [--headwords | --kanji CODE] WORD...\n"
      "       yomira-search --help\n"
      "\n"
      "Searches the dictionaries of a Yomira data folder as the application's word page does\n"
      "(those switched on there, in its order and search mode) and prints its answer as UTF-8\n"
      "text: the entries of each dictionary it lists, under the dictionary's name. A Japanese\n"
      "text that is no word of a dictionary, a sentence, or any text longer than a word is\n"
      "read from its start: the longest leading part of it that is an entry's headword or\n"
      "reading in some dictionary, or the dictionary form of a verb it begins with, else its\n"
      "first word. Dictionaries not indexed yet are indexed first.\n"
      "\n"
      "  --data FOLDER   the data folder; its dictionaries are in FOLDER/Dicts. Without it,\n"
      "                  $XDG_DATA_HOME/Yomira (~/.local/share/Yomira when XDG_DATA_HOME is unset)\n"
      "  --headwords     list the matching headwords per dictionary instead of the entries\n"
      "  --kanji CODE    list the kanji of a code such as s12 (12 strokes) instead of a search\n"
      "  -h, --help      print this text\n"
      "  --              the words that follow are searched even when they begin with '-'\n"
      "\n"
      "Exit status: 0 something found, 1 nothing found, 2 a usage or data error.\n";

enum class Mode { Search, Headwords, Kanji };

struct Request {
    std::string dataFolder;
    Mode mode = Mode::Search;
    QString query;
};

// What the arguments ask for: a search, the usage text, or nothing valid.
struct ParsedArguments {
    std::optional<Request> request;
    bool help = false;
};

// Ends the process once standard output is written. Nothing else is left to write (the
// settings live in memory, the indexes were written whole before the search): the destructors
// of the loaded dictionaries, of Qt and of the libraries would only delay the end, page by page.
[[noreturn]] void endWith(int code)
{
    std::fflush(stdout);
    std::_Exit(code);
}

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "yomira-search: %s\n", message.c_str());
    endWith(kUsageOrDataError);
}

ParsedArguments parseArguments(const QStringList& arguments)
{
    Request request;
    QStringList words;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (optionsEnded) {
            words.push_back(argument);
        } else if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            return { std::nullopt, true };
        } else if (argument == QLatin1String("--data") && i + 1 < arguments.size()) {
            request.dataFolder = arguments[++i].toStdString();
        } else if (argument == QLatin1String("--headwords") && request.mode == Mode::Search) {
            request.mode = Mode::Headwords;
        } else if (argument == QLatin1String("--kanji") && request.mode == Mode::Search
            && i + 1 < arguments.size()) {
            request.mode = Mode::Kanji;
            request.query = arguments[++i];
        } else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            return {};
        } else {
            words.push_back(argument);
        }
    }
    if (request.mode == Mode::Kanji ? !words.isEmpty() : words.isEmpty())
        return {};
    if (request.mode != Mode::Kanji)
        request.query = words.join(QLatin1Char(' '));
    return { request, false };
}

// Points the dictionary folders at the data folder and the program's resources.
void setFolders(const std::string& dataFolder)
{
    gDataFolder = dataFolder.back() == '/' ? dataFolder : dataFolder + "/";
    gDictsFolder = gDataFolder + "Dicts/";
    setExtraDictsFolder(gDictsFolder);
    gStarDictFolder = gDictsFolder + "stardict/";
    gResourceFolder = resourcesPath().toStdString();
    gBundledDictsFolder = gResourceFolder.empty() ? std::string() : gResourceFolder + "Dicts/";
}

// The search mode the window saved: it decides what a text looks up (dictset/SearchedText.h),
// so the same text gets the same answer in both.
void loadWindowsSearchMode()
{
    CPrefs window;
    int16_t mode = gShowCompound;
    window.AddSInt16("search:showCompound", &mode);
    window.LoadItems();
    gShowCompound = mode;
}

// A kanjidic that the set would fail to load ends the program from inside the engine: an
// empty or unreadable one is a data error here, before loading. The Dicts folder's own copy is
// the one loaded; the bundled one is copied there when it has none.
bool kanjidicAvailable()
{
    const auto readable = [](const std::string& path) {
        return fileSize(path.c_str()) > 0 && ::access(path.c_str(), R_OK) == 0;
    };
    const std::string own = joinedPath(gDictsFolder, "kanjidic");
    if (fileExists(own.c_str()))
        return readable(own);
    return !gBundledDictsFolder.empty() && readable(joinedPath(gBundledDictsFolder, "kanjidic"));
}

// What the window looks up for the query (dictset/SearchedText.h).
SearchRequest readFromStart(CDictOwner& owner, const QString& query)
{
    SearchRequest request = SearchRequest::fromUser(query);
    request.query = searchedTextOf(owner, request);
    return request;
}

// The window's answer: the entries of the dictionaries its word page lists for what it looks up
// of the query. A verb with its class digit asks for its conjugation table instead, whole.
int printSearch(CDictOwner& owner, const QString& query)
{
    CStyleTextHandler output(0x100000, 30000);
    const int64_t found = styledSearchReachesDicts(owner, SearchRequest::fromUser(query), output)
        ? writeListedEntries(owner, readFromStart(owner, query), output)
        : 0;
    const std::string text = styledPlainText(output);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    return found > 0 ? kFound : kNothingFound;
}

int printHeadwords(CDictOwner& owner, const SearchRequest& request)
{
    const QString& query = request.query;
    const RequestResults results = owner.FindHeadwords(request, nullptr);
    if (results.rowCount() == 0) {
        std::printf("Nothing found\n");
        return kNothingFound;
    }
    // Each dictionary's result holds exactly its rows of the merged list.
    for (const DictSearchResult& part : results.dicts) {
        if (!part.result.hasRows())
            continue;
        const CResults* rows = part.result.rows.get();
        std::printf("%s\n", printableName(part.dict->GetName()).c_str());
        for (int32_t row = 0; row < rows->RowCount(); ++row) {
            Result result;
            rows->GetRow(row, result);
            const QString headword
                = result.uHeadword[0] ? QString::fromUtf16(result.uHeadword) : query;
            const int entries = std::max<int>(result.items, 1);
            std::printf("  %s (fit %d, %d %s)\n", headword.toStdString().c_str(), result.fitLen,
                entries, entries == 1 ? "entry" : "entries");
        }
    }
    return kFound;
}

int printKanji(CDictOwner& owner, const QString& code)
{
    std::vector<int32_t> kanji(kMaxKanji);
    const int count = owner.DoKanjiSearch(code, kanji);
    for (int i = 0; i < count; ++i)
        std::printf(
            "%s\n", kanjiStringForIndex(kanji[static_cast<size_t>(i)]).toStdString().c_str());
    return count > 0 ? kFound : kNothingFound;
}

} // namespace

int main(int argc, char** argv)
{
    useOneOffHeap();
    // The engine's fatal stops (a resource missing, a file that cannot be read) are data errors
    // here: 1 says only that nothing was found.
    setFatalExitStatus(kUsageOrDataError);
    QCoreApplication application(argc, argv);
    // Standard error is for errors: the engine's notes on timing and loading stay quiet.
    QLoggingCategory::setFilterRules(QStringLiteral("yomira.*.debug=false\nyomira.*.info=false"));
    const ParsedArguments parsed = parseArguments(QCoreApplication::arguments());
    if (parsed.help) {
        std::fputs(kUsage, stdout);
        endWith(kFound);
    }
    if (!parsed.request) {
        std::fputs(kUsage, stderr);
        endWith(kUsageOrDataError);
    }
    const std::optional<Request>& request = parsed.request;
    const std::string dataFolder = request->dataFolder.empty() ? gDataFolder : request->dataFolder;
    if (dataFolder.empty() || !pathIsDirectory(dataFolder.c_str()))
        fail("no data folder " + (dataFolder.empty() ? std::string("known") : dataFolder));
    setFolders(dataFolder);
    if (!kanjidicAvailable())
        fail("no readable, non-empty kanjidic in " + gDictsFolder);

    // The window's choices are read from the user's settings; what the engine stores while it
    // runs lives and dies in memory, the file never written.
    keepUserDefaultsInMemory();
    loadWindowsSearchMode();

    // The indexes are built with a reporter (the key index builds only with one): shown on a
    // terminal, silent otherwise.
    std::optional<ProgressFactory::Installed> terminalProgress;
    std::unique_ptr<CProgressT> indexProgress = std::make_unique<CProgressT>();
    if (isatty(STDERR_FILENO)) {
        terminalProgress.emplace(std::make_shared<TerminalProgressFactory>());
        indexProgress = std::make_unique<TerminalProgress>(QStringLiteral("Indexing"));
    }

    CDictOwner owner;
    // Every mode lists the kanji dictionary where the window does: its tables are read now.
    owner.LoadDicts();
    owner.IndexDicts(indexProgress.get());
    // The window's study list lends the JLPT vocabulary to the set once it is loaded: last.
    if (auto jlpt = std::make_unique<JLPT>(); jlpt->IsIndexed())
        owner.AddDict(std::move(jlpt));
    // The window's saved list, complete now: its flags and its order.
    owner.LoadStatus(nullptr, true);
    const int code = [&] {
        switch (request->mode) {
        case Mode::Headwords:
            return printHeadwords(owner, readFromStart(owner, request->query));
        case Mode::Kanji:
            return printKanji(owner, request->query);
        case Mode::Search:
            break;
        }
        return printSearch(owner, request->query);
    }();
    endWith(code);
}
