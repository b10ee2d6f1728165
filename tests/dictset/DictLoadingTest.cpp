#include "dictset/DictFileFilter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "dictset/DictCenter.h"
#include "dictset/DictOwner.h"
#include "dictset/FakeUiBridge.h"
#include "dictset/FakeDict.h"
#include "dictset/GatedLoadCenter.h"
#include "engine/dict/CFileBlock.h"
#include "engine/dict/Results.h"
#include "engine/prefs/UserDictList.h"
#include "engine/styled/StyleTextHandler.h"
#include "formats/cdic/CDictionary.h"
#include "formats/cdic/COxford.h"
#include "formats/cdic/CdicWriter.h"
#include "formats/dictzip/DictzipWriter.h"
#include "formats/edict/EngDict.h"
#include "formats/epwing/EPWINGDict.h"
#include "formats/epwing/EpwingHeadwordList.h"
#include "formats/stardict/StarDictTestSupport.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiHookInstall.h"
#include "kanji/KanjiTestSupport.h"
#include "study/UserDictModel.h"
#include "support/EngineTestSupport.h"
#include "support/MessageCapture.h"
#include "support/OneDictLineIndex.h"
#include "util/files/DataFolder.h"
#include "util/files/FilePaths.h"
#include "gui/core/GuiTestSupport.h"
#include "util/process/Defaults.h"
#include "util/process/Progress.h"

using namespace yomira::test;
namespace fs = std::filesystem;

namespace {

class LoadingOwner : private PrivateSettings, public CDictOwner {
public:
    std::string order() const
    {
        std::string names;
        for (int index = 0; index < Count(); ++index) {
            if (!names.empty())
                names += ' ';
            names += fileNamePart(GetDict(index)->GetPath());
        }
        return names;
    }
};

// A universal text dictionary (".txt" files are UTF-8 word lists).
void writeGlossary(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    writeFile(path, "cat\tkoshka\ndog\tsobaka\n");
}

// The dictionaries folders of one test: Dicts (with stardict/ below it), an extra folder, the
// bundled Dicts and the resources with the kanji tables, and no system folders.
class DictFolders : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dicts());
        fs::create_directories(bundled());
        writeKanjiInfo(mResources.path(), plainKanjiInfo(20));
        qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(mRoot.file("system").string()));
    }
    void TearDown() override
    {
        if (mSavedDataDirs.isNull())
            qunsetenv("XDG_DATA_DIRS");
        else
            qputenv("XDG_DATA_DIRS", mSavedDataDirs);
        removeKanjiHooks();
    }

    fs::path dicts() const { return mRoot.file("Dicts"); }
    fs::path bundled() const { return mRoot.file("bundle/Dicts"); }
    static std::string folder(const fs::path& path) { return path.string() + "/"; }

    TempDir mRoot;
    TempDir mResources;
    ResourcesFolderGuard mResourcesGuard { mResources.path() };
    QByteArray mSavedDataDirs = qgetenv("XDG_DATA_DIRS");
    ScopedGlobal<std::string> mDicts { gDictsFolder, folder(dicts()) };
    ScopedExtraDictsFolder mExtra { folder(dicts()) };
    ScopedGlobal<std::string> mStarDict { gStarDictFolder, folder(dicts() / "stardict") };
    ScopedGlobal<std::string> mBundled { gBundledDictsFolder, folder(bundled()) };
    ScopedGlobal<std::string> mResourceFolder { gResourceFolder, folder(mResources.path()) };
};

} // namespace

TEST(DictFileFilter, IndexFilesWordListsAndFeatureFilesAreNoDictionaries)
{
    struct Case {
        const char* path;
        bool withDic;
        bool dictionary;
    };
    const Case cases[] = {
        { "/d/edict", false, true }, { "/d/edict.idx", false, false },
        { "/d/edict.IDXN", false, false }, { "/d/edict.kana", false, false },
        { "/d/names.sidx", false, false },
        // The character-pair indexes beside a word index and a StarDict index.
        { "/d/enamdict.idxn-grams", false, false }, { "/d/names.txt.idxn-grams", false, false },
        { "/d/freedict.idx-grams", false, false },
        { "/d/idioms.txt", false, true }, // only the extension is tested
        { "/d/names.si", false, false }, { "/d/edict.ext1", false, false },
        { "/d/edict.utf8", false, false }, // a companion of edict
        { "/d/wordList.txt", false, false }, { "/d/wordlist2.txt", false, false },
        { "/d/UserDict.utf8", false, false }, { "/d/kanwadict.txt", false, false },
        { "/d/itaijidict", false, false }, { "/d/Verbs.txt", false, false },
        { "/d/verbs.txt", false, true }, // only the exact name is excluded
        { "/d/convert.$$$", false, false }, { "/d/kanjidictemp.$$$$", false, false },
        { "/d/jmdict.dic", false, false },
        { "/d/jmdict.dic", true, true }, { "/d/jmdict.dic.dz", false, true },
        { "/d/freedict.dict.dz", false, true }, { "/d/glossary.txt", false, true },
        { "/d/id/glossary.txt", false, true }, // folders do not count
    };
    for (const Case& c : cases)
        EXPECT_EQ(isDictionaryFile(c.path, c.withDic), c.dictionary) << c.path << " " << c.withDic;
}

TEST_F(DictFolders, AFlatScanOpensDictionariesButNotTheirCompanionsAndEntersOnlyEijiroFolders)
{
    writeGlossary(dicts() / "glossary.txt");
    for (const char* companion :
        { "edict.idx", "edict.idxn", "edict.kana", "wordList.txt", "UserDict.utf8" })
        writeFile(dicts() / companion, "cat\tkoshka\n");
    writeGlossary(dicts() / "myeijiro" / "eiji.txt");
    writeGlossary(dicts() / "other" / "words.txt");

    LoadingOwner owner;
    EXPECT_EQ(owner.ScanFolder(gDictsFolder, false), 1); // the eijiro folder's are not counted
    EXPECT_EQ(owner.Count(), 2);
    EXPECT_TRUE(owner.IsLoaded("glossary.txt"));
    EXPECT_TRUE(owner.IsLoaded("eiji.txt"));
    EXPECT_EQ(owner.ScanFolder(gDictsFolder, false), 0) << "a rescan adds only new files";
}

TEST_F(DictFolders, CataloguedDictionariesOpenAsCDictionaryAndAnswerTheHeadwordSearch)
{
    CdicOptions brace;
    brace.brace = true;
    ASSERT_TRUE(writeCdicFile(
        { { "cat", "koshka" }, { "dog", "sobaka" } }, {}, (dicts() / "pets.dic").c_str()));
    ASSERT_TRUE(writeCdicFile(
        { { "cat", "{s}{ss}kot{/ss}{/s}" } }, brace, (dicts() / "brace.dic").c_str()));
    ASSERT_EQ(dictzipFile((dicts() / "brace.dic").c_str()), 0);
    std::filesystem::remove(dicts() / "brace.dic");

    LoadingOwner owner;
    for (const char* name : { "pets.dic", "brace.dic.dz" }) {
        const auto dict = owner.CreateDict((dicts() / name).c_str());
        ASSERT_NE(dynamic_cast<CDictionary*>(dict.get()), nullptr) << name;
    }
    EXPECT_EQ(owner.ScanFolder(gDictsFolder, false), 2);
    const RequestResults results = owner.FindHeadwords(QStringLiteral("cat"), nullptr);
    const CResults* found = results.merged.get();
    ASSERT_NE(found, nullptr);
    int roots = 0;
    Result row;
    for (int i = 0; found->GetRow(i, row); ++i)
        roots += row.root ? 1 : 0;
    EXPECT_EQ(roots, 2);
}

TEST_F(DictFolders, SortKeyBundlesAreListedOnlyWithACurrentIndex)
{
    writeFile(bundled() / "kanjidic", fixtureKanjidic());
    const auto bundleBody = [](const fs::path& folder, const char* bundle) {
        const fs::path path = folder / bundle / "Contents" / "dict_body";
        fs::create_directories(path.parent_path());
        writeFile(path, "<o:ent sortkey=\"cat\"><o:hw>cat</o:hw></o:ent>\n");
        return path.string();
    };
    // The dictionary in the system's folder, indexed; the thesaurus in the user's, not.
    const std::string oxford = bundleBody(
        mRoot.file("system") / "yomira" / "Dictionaries", "New Oxford American Dictionary.dict");
    const ScopedGlobal<std::string> data { gDataFolder, folder(mRoot.file("data")) };
    bundleBody(mRoot.file("data") / "Dictionaries", "Oxford American Writers Thesaurus.dict");
    RecordingProgress progress;
    ASSERT_EQ(COxford(oxford.c_str(), false).MakeIndex(&progress), 1);

    LoadingOwner owner;
    EXPECT_EQ(owner.LoadDicts(), 1) << "the bundles are not counted";
    ASSERT_EQ(owner.Count(), 2);
    EXPECT_EQ(owner.GetDict(1)->GetPath(), oxford);
    EXPECT_STREQ(owner.GetDict(1)->GetName(), "Oxford");
    EXPECT_FALSE(fs::exists(dicts() / "Thesaurus.idx"));
    const RequestResults found = owner.FindHeadwords(QStringLiteral("cat"), nullptr);
    ASSERT_NE(found.merged, nullptr);
    ASSERT_NE(found.rowsOf(owner.GetDict(1)), nullptr);
    EXPECT_EQ(found.rowsOf(owner.GetDict(1))->RowCount(), 2) << "a root and the entry";
}

TEST_F(DictFolders, OfTwoFilesOfOneNameTheFirstFolderScannedWins)
{
    writeGlossary(dicts() / "glossary.txt");
    writeGlossary(mRoot.file("extra") / "glossary.txt");
    LoadingOwner owner;
    EXPECT_EQ(owner.ScanFolder(gDictsFolder, false), 1);
    EXPECT_EQ(owner.ScanFolder(folder(mRoot.file("extra")), false), 0);
    EXPECT_EQ(owner.Count(), 1);
}

TEST_F(DictFolders, TheStarDictFolderMakesOneDictionaryOfEachDataFileAndARescanAddsNone)
{
    writeStarDict(dicts() / "stardict" / "tiny", "tiny", { { "cat", "koshka" } });
    writeStarDict(dicts() / "stardict" / "tiny" / "res", "hidden", { { "dog", "sobaka" } });
    writeFile(dicts() / "stardict" / "tiny" / "notes.txt", "not a dictionary\n");
    LoadingOwner owner;
    EXPECT_EQ(owner.ScanFolder(gStarDictFolder, true), 1);
    EXPECT_EQ(owner.order(), "tiny.dict");
    EXPECT_EQ(owner.GetDict(0)->GetKindCode(), DictKind::StarDict);
    EXPECT_EQ(owner.ScanFolder(gStarDictFolder, true), 0);
    EXPECT_EQ(owner.Count(), 1);
}

namespace {

// Lets the application's events run on each update, as the progress window does; the first
// update also takes long enough for the folder watcher's settle time to pass within it.
class EventPumpingProgress : public CProgressT {
public:
    int Update(int16_t kind, float value) override
    {
        for (int round = 0; round < (mUpdated ? 1 : 3); ++round) {
            if (!mUpdated)
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            QCoreApplication::processEvents();
        }
        mUpdated = true;
        return CProgressT::Update(kind, value);
    }

private:
    bool mUpdated = false;
};

class EventPumpingProgressFactory : public ProgressFactory {
public:
    std::unique_ptr<CProgressT> create(const QString&, const QString&) const override
    {
        return std::make_unique<EventPumpingProgress>();
    }
};

} // namespace

// The kanjidic in EUC-JP is converted in place while the set loads, and the load lets events
// run: the watcher's rescan must wait for the load, or it opens the half-converted kanjidic and
// the conversion's temporary file a second time, on the indexer's thread.
TEST_F(DictFolders, AFolderChangeDuringTheLoadWaitsForItsEnd)
{
    writeFile(dicts() / "kanjidic", eucJp(utf8FromSjis(fixtureKanjidic())));
    const PrivateSettings settings;
    const UiBridge::Installed bridge(std::make_shared<FakeUiBridge>());
    const ProgressFactory::Installed pumping(std::make_shared<EventPumpingProgressFactory>());
    {
        DictCenter center;
        std::vector<QObject*> posters;
        QObject::connect(&center, &DictCenter::dictListIsModified, &center,
            [&posters](QObject* poster) { posters.push_back(poster); });
        center.loadDicts();
        settle(); // the rescan that waited
        ASSERT_TRUE(waitUntil([&] { return center.canIndex(); }));
        // Neither a rescan that added the kanjidic again nor an indexer run for it.
        EXPECT_TRUE(posters.empty()) << posters.size();
        std::vector<std::string> listed;
        for (int index = 0; index < center.countDicts(); ++index)
            listed.push_back(fileNamePart(center.getDict(index)->GetPath()));
        EXPECT_EQ(listed, std::vector<std::string> { "kanjidic" });
        EXPECT_EQ(center.getDict(0), gKanjiDict);
        center.stopBackgroundWork();
    }
}

TEST_F(DictFolders, LoadDictsCopiesTheBundledKanjidicAndPutsTheFolderDictionariesAfterIt)
{
    writeFile(bundled() / "kanjidic", fixtureKanjidic());
    writeStarDict(dicts() / "stardict" / "tiny", "tiny", { { "cat", "koshka" } });
    writeGlossary(dicts() / "glossary.txt");
    writeFile(dicts() / "edict", smallEdictText());
    LoadingOwner owner;
    EXPECT_EQ(owner.LoadDicts(), 4);
    EXPECT_TRUE(fs::exists(dicts() / "kanjidic"));
    EXPECT_EQ(owner.order(), "kanjidic edict glossary.txt tiny.dict");
    EXPECT_EQ(gKanjiDict, owner.GetDict(0));
    EXPECT_EQ(owner.DictKind(0), DictKind::Kanjidic);

    RecordingProgress progress;
    EXPECT_EQ(owner.IndexDicts(&progress), 0);
    EXPECT_TRUE(progress.stopped);
    EXPECT_EQ(owner.UnindexedSize(), 0);
}

namespace {

// A user dictionary model with rows.
class UserRows : public UserDictList {
public:
    int32_t count() const override { return 2; }
};

} // namespace

TEST_F(DictFolders, TheUserDictionaryFollowsTheMainDictionariesWhenItHoldsRows)
{
    writeFile(bundled() / "kanjidic", fixtureKanjidic());
    writeFile(dicts() / "edict", smallEdictText());
    writeGlossary(dicts() / "glossary.txt");
    const UserDictList::Installed rows(std::make_shared<UserRows>());
    LoadingOwner owner;
    owner.LoadDicts();
    ASSERT_EQ(owner.Count(), 4);
    EXPECT_EQ(owner.DictKind(2), DictKind::User);
    EXPECT_STREQ(fileNamePart(owner.GetDict(3)->GetPath()), "glossary.txt");
}

TEST_F(DictFolders, WithoutKanjidicTheStartUpEnds)
{
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            LoadingOwner owner;
            owner.LoadDicts();
        },
        testing::ExitedWithCode(1), "Can't find Kanjidic: no kanjidic in /");
}

TEST_F(DictFolders, LoadDictWithAReporterKeepsNoDictionaryWithoutAnIndex)
{
    writeFile(dicts() / "broken.dict", "no .ifo and no .idx beside it");
    LoadingOwner owner;
    RecordingProgress progress;
    EXPECT_EQ(owner.LoadDict("broken.dict", &progress), -1);
    EXPECT_EQ(owner.Count(), 0);
    // Without a reporter it is listed for the indexer, which then drops it.
    EXPECT_EQ(owner.LoadDict("broken.dict", nullptr), 0);
    EXPECT_EQ(owner.Count(), 1);
    EXPECT_EQ(owner.IndexDicts(nullptr), 1);
    EXPECT_EQ(owner.Count(), 0);

    EXPECT_EQ(owner.LoadDict("missing.dict", nullptr), -1);
    writeGlossary(dicts() / "glossary.sdic");
    EXPECT_EQ(owner.LoadDict("glossary.sdic", nullptr), -1) << "a kind only the factory makes";
}

TEST_F(DictFolders, IndexDictsWithoutAReporterBuildsTheIndexOfAnEdict)
{
    writeFile(dicts() / "edict", smallEdictText());
    LoadingOwner owner;
    owner.AddDict(std::make_unique<TEngDict>((dicts() / "edict").c_str()));
    ASSERT_FALSE(owner.GetDict(0)->IsIndexed());
    EXPECT_EQ(owner.IndexDicts(nullptr), 0);
    ASSERT_EQ(owner.Count(), 1);
    EXPECT_TRUE(owner.GetDict(0)->IsIndexed());
    EXPECT_TRUE(fs::exists(dicts() / "edict.idxn"));
}

namespace {

// Its index never builds.
class UnindexableDict : public FakeDict {
public:
    explicit UnindexableDict(const std::string& name)
        : FakeDict(Description { "/dicts/" + name, name, DictLanguage::Japanese,
            DictLanguage::English, DictKind::Edict, true, false })
    {
    }
    int MakeIndex(CProgressT*) override { return 0; }
    int64_t GetDataSize() override { return 1000; }
};

} // namespace

TEST(DictIndexing, IndexDictsDropsEveryDictionaryWhoseIndexFailsAndLooksAtTheNextInItsPlace)
{
    PrivateSettings settings;
    CDictOwner owner;
    owner.AddDict(std::make_unique<UnindexableDict>("a"));
    owner.AddDict(std::make_unique<UnindexableDict>("b"));
    owner.AddDict(makeFakeDict("/dicts/c", "c"));
    EXPECT_EQ(owner.UnindexedSize(), 2000);
    EXPECT_EQ(owner.IndexDicts(nullptr), 2);
    ASSERT_EQ(owner.Count(), 1);
    EXPECT_STREQ(owner.DictName(0), "c");
}

namespace {

// The fixture's book made from the Debian edict slice, in the Dicts folder's "epwing" folder.
class EpwingRealData : public DictFolders {
protected:
    void SetUp() override
    {
        DictFolders::SetUp();
        const fs::path book = fs::path(YOMIRA_EPWING_BOOKS_DIR) / "edict";
        if (!fs::exists(book / "slice.txt"))
            GTEST_SKIP() << "no edict book: /usr/share/edict/edict is not installed";
        fs::create_directories(dicts() / "epwing");
        fs::copy(book, dicts() / "epwing" / "edict", fs::copy_options::recursive);
        writeFile(bundled() / "kanjidic", fixtureKanjidic());
    }

    // Lines of the slice that became entries: a headword, an optional reading, a gloss.
    static int64_t sliceEntries()
    {
        QFile slice(QString::fromStdString(
            (fs::path(YOMIRA_EPWING_BOOKS_DIR) / "edict" / "slice.txt").string()));
        EXPECT_TRUE(slice.open(QIODevice::ReadOnly));
        const QRegularExpression entry(QStringLiteral("^\\S+ (\\[\\S+\\] )?/"));
        int64_t count = 0;
        while (!slice.atEnd()) {
            if (entry.match(QString::fromLatin1(slice.readLine())).hasMatch())
                ++count;
        }
        return count;
    }

private:
    // Each test loads the book as a new run does: the run's cap on list builds counts from 0.
    const ScopedGlobal<std::atomic<int>> mBuilds { gEpwingHeadwordListBuilds, 0 };
};

} // namespace

TEST_F(EpwingRealData, TheEdictBookIsOneDictionaryThatSearchesAndShowsItsEntries)
{
    LoadingOwner owner;
    owner.LoadDicts();
    EPWINGDict* dict = nullptr;
    for (int index = 0; index < owner.Count(); ++index) {
        if (owner.DictKind(index) == DictKind::Epwing) {
            EXPECT_EQ(dict, nullptr) << "one dictionary per subbook";
            dict = static_cast<EPWINGDict*>(owner.GetDict(index));
        }
    }
    ASSERT_NE(dict, nullptr);
    const QString list
        = QString::fromStdString((dicts() / "epwing" / "edict" / "edict.ldx").string());
    EXPECT_EQ(dict->GetEntryCount(), QFileInfo(list).size() / kHeadwordRecordSize);
    EXPECT_EQ(dict->GetEntryCount(), sliceEntries());
    EXPECT_EQ(dict->GetSourceLanguage(), DictLanguage::Japanese);
    EXPECT_EQ(dict->GetTargetLanguage(), DictLanguage::English);

    int16_t matched = 0;
    const SearchResult found = dict->FindEntries(QStringLiteral("食べる"), nullptr, &matched);
    const CResults* results = found.rows.get();
    ASSERT_NE(results, nullptr);
    Result root {};
    ASSERT_TRUE(results->GetRow(0, root));
    EXPECT_TRUE(root.root);
    EXPECT_EQ(root.fitLen, Result::kWholeKeyFit); // the book matched the whole query
    EXPECT_EQ(root.items, results->RowCount() - 1);
    EXPECT_GE(root.items, 1);

    CStyleTextHandler output(1 << 16, 1000);
    const QByteArray query = QByteArray("\x06") + QByteArray::fromHex("bfa9a4d9a4eb"); // 食べる
    int64_t total = 0;
    int16_t fit = 0;
    EXPECT_GE(dict->Search(reinterpret_cast<const unsigned char*>(query.constData()), output,
                  nullptr, &fit, &total),
        1);
    ASSERT_EQ(output.Records().size(), 1);
    EXPECT_TRUE(output.Records()[0].text().trimmed().startsWith(QStringLiteral("食べる")))
        << output.Records()[0].text().left(40).toStdString();

    Result child {};
    ASSERT_TRUE(results->GetRow(1, child));
    const std::optional<AttributedText> article = dict->ContentForResult(std::nullopt, child);
    ASSERT_TRUE(article);
    EXPECT_TRUE(article->text().startsWith(
        QString::fromUtf8(dict->GetName()).toUpper() + QStringLiteral(" (1 entry)\r\r")))
        << article->text().left(40).toStdString();

    const std::vector<HeadwordPosition> records = readHeadwordList(list);
    char lines[8192] = {};
    const int64_t written = dict->ReadViewerLines(records, 0, 3, lines, sizeof lines);
    const QList<QByteArray> shown = QByteArray(lines, int(written)).split('\r');
    ASSERT_GE(shown.size(), 3);
    for (int line = 0; line < 3; ++line) {
        QString plain = plainTextAtPosition(
            dict->GetEBook(), records[size_t(line)].page, records[size_t(line)].offset);
        if (plain.endsWith(u'\r'))
            plain.chop(1);
        EXPECT_EQ(QString::fromUtf8(shown[line]), plain.replace(u'\r', u' ').replace(u'\n', u' '))
            << line;
    }
}

// Two books whose text files have the same name are two dictionaries: each is found by its
// own path, not taken for the other.
TEST_F(EpwingRealData, TheViewerPagesThroughTheHeadwordRowsByTheDictionaryInterface)
{
    LoadingOwner owner;
    owner.LoadDicts();
    CDict* book = nullptr;
    for (int index = 0; index < owner.Count(); ++index) {
        if (owner.DictKind(index) == DictKind::Epwing)
            book = owner.GetDict(index);
    }
    ASSERT_NE(book, nullptr);
    CDict& dict = *book;
    const fs::path list = dicts() / "epwing" / "edict" / "edict.ldx";
    EXPECT_TRUE(dict.ReadsViewerRanges());
    EXPECT_TRUE(dict.SavesHeadwordRows());
    EXPECT_EQ(dict.ViewerRangeEncoding(), Encoding::UTF8);
    const LineIndexDict about = dict.LineIndexFacts();
    EXPECT_EQ(about.kind, DictKind::Epwing);
    EXPECT_EQ(fs::path(about.headwordListPath), list);
    EXPECT_EQ(about.name, dict.GetName());
    EXPECT_FALSE(dict.ArticleForLink(QStringLiteral("食べる")));
    EXPECT_EQ(dict.InformationFilePath(), "");

    yomira::test::OneDictLineIndex dictionaries(dict);
    CFileBlock block;
    ASSERT_TRUE(block.setPath(dict.GetPath(), dict.GetEncoding()));
    block.calcOffsets(nullptr, &dictionaries);
    EXPECT_EQ(block.source(), CFileBlock::Source::HeadwordList);
    const int64_t rows = block.lineCount();
    ASSERT_EQ(rows, dict.GetEntryCount());
    ASSERT_GT(rows, 20);
    const std::vector<HeadwordPosition> records
        = readHeadwordList(QString::fromStdString(list.string()));
    EBook& ebook = static_cast<EPWINGDict&>(dict).GetEBook();
    // The first page, one inside the line cache's window of the first, one far from it and the
    // last rows: each row is the plain text at its record, as the book reads it.
    const std::pair<int64_t, int64_t> pages[]
        = { { 0, 5 }, { 3, 5 }, { rows / 2, 7 }, { rows - 3, 3 } };
    std::vector<char> text(CFileBlock::kBlockSize);
    for (const auto& [first, count] : pages) {
        const std::optional<int64_t> length = dict.ReadViewerRange(
            block, first, count, false, text.data(), static_cast<int64_t>(text.size()));
        ASSERT_TRUE(length) << first;
        const QList<QByteArray> shown = QByteArray(text.data(), qsizetype(*length)).split('\r');
        ASSERT_EQ(shown.size(), count + 1) << first; // each row ends in CR
        for (int64_t row = 0; row < count; ++row) {
            const HeadwordPosition& record = records[size_t(first + row)];
            QString plain = plainTextAtPosition(ebook, record.page, record.offset);
            if (plain.endsWith(u'\r'))
                plain.chop(1);
            EXPECT_EQ(
                QString::fromUtf8(shown[row]), plain.replace(u'\r', u' ').replace(u'\n', u' '))
                << first + row;
        }
    }
}


TEST_F(EpwingRealData, BooksWithTheSameTextFileNameAreToldApartByTheirFolder)
{
    fs::copy(
        dicts() / "epwing" / "edict", dicts() / "epwing" / "second", fs::copy_options::recursive);
    LoadingOwner owner;
    owner.LoadDicts();
    std::vector<int> books;
    for (int index = 0; index < owner.Count(); ++index) {
        if (owner.DictKind(index) == DictKind::Epwing)
            books.push_back(index);
    }
    ASSERT_EQ(books.size(), 2u);
    const std::string first = owner.GetDict(books[0])->GetPath();
    const std::string second = owner.GetDict(books[1])->GetPath();
    ASSERT_EQ(fileNamePart(first.c_str()), std::string(fileNamePart(second.c_str())));
    EXPECT_EQ(owner.IndexOfFile(first.c_str()), books[0]);
    EXPECT_EQ(owner.IndexOfFile(second.c_str()), books[1]);
    EXPECT_FALSE(
        owner.IsLoaded((dicts() / "epwing" / "third" / "x" / fileNamePart(first.c_str())).c_str()));
}

namespace {

// Every file below the folder with its bytes.
std::map<std::string, std::string> filesBelow(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().string()] = readFile(entry.path());
    return files;
}

bool isIndexFile(const std::string& path)
{
    for (const char* suffix : { ".idxn", ".idxl", ".ctl", "-grams" })
        if (path.ends_with(suffix))
            return true;
    return false;
}

} // namespace

TEST_F(DictFolders, EachBrokenFileIsReportedOnceByNameAndTheGoodDictionariesAnswer)
{
    using Entries = std::vector<std::pair<std::string, std::string>>;
    const Entries animals = { { "cat", "a cat" }, { "dog", "a dog" }, { "owl", "an owl" } };
    StarDictFiles lying;
    lying.idxFileSizeLine = false;
    lying.extraIfo = "idxfilesize=4294967295\n";
    writeStarDict(dicts() / "stardict", "lying", animals, lying);
    // A dictzip whose chunk table claims chunks of no bytes.
    writeStarDict(dicts() / "stardict", "hollow", animals);
    ASSERT_EQ(dictzipFile((dicts() / "stardict" / "hollow.dict").c_str()), 0);
    fs::remove(dicts() / "stardict" / "hollow.dict");
    std::string hollow = readFile(dicts() / "stardict" / "hollow.dict.dz");
    const unsigned chunks = static_cast<unsigned char>(hollow[20]);
    for (unsigned i = 0; i < chunks; ++i)
        hollow[22 + 2 * i] = hollow[23 + 2 * i] = 0;
    writeFile(dicts() / "stardict" / "hollow.dict.dz", hollow);
    // An empty dictionary file with the index files an earlier start left for it.
    writeFile(dicts() / "compdic", "");
    writeFile(dicts() / "compdic.idxl", "");
    writeFile(dicts() / "compdic.idxn", std::string(256, '\0'));
    writeGlossary(dicts() / "glossary.txt");
    // Word lists named as UTF-8: one all EUC-JP (犬, フクロウ), one UTF-8 but for an EUC-JP
    // row (鳥の).
    writeFile(
        dicts() / "euc.u8", "\xB8\xA4\tinu\n\xA5\xD5\xA5\xAF\xA5\xED\xA5\xA6\tfukurou\n");
    writeFile(dicts() / "stray.txt", "\xE7\x8A\xAC\tinu\n\xC4\xBB\xA4\xCE\ttori\n");
    const std::map<std::string, std::string> before = filesBelow(dicts());

    const struct {
        const char* file; // the name each message must carry
        bool listed; // whether the dictionary stays in the set
    } broken[] = { { "lying.ifo", true }, { "hollow.dict.dz", false }, { "compdic", false },
        { "euc.u8", true }, { "stray.txt", true } };
    MessageCapture messages;
    LoadingOwner owner;
    owner.ScanFolder(gStarDictFolder, true);
    owner.ScanFolder(gDictsFolder, false);
    RecordingProgress progress;
    owner.IndexDicts(&progress);
    for (const char* word : { "owl", "cat" }) {
        const RequestResults found = owner.FindHeadwords(QString::fromUtf8(word), nullptr);
        EXPECT_GT(found.rowCount(), 0) << word;
    }

    const QStringList& lines = messages.lines();
    for (const auto& c : broken) {
        const auto named = std::count_if(lines.begin(), lines.end(), [&](const QString& line) {
            return line.contains(QLatin1Char('/') + QString::fromUtf8(c.file));
        });
        EXPECT_EQ(named, 1) << c.file << ":\n" << lines.join('\n').toStdString();
    }
    EXPECT_TRUE(owner.IsLoaded("lying.dict"));
    EXPECT_TRUE(owner.IsLoaded("glossary.txt"));
    EXPECT_TRUE(owner.IsLoaded("euc.u8"));
    EXPECT_TRUE(owner.IsLoaded("stray.txt"));
    EXPECT_FALSE(owner.IsLoaded("compdic"));

    // Only index files changed; the empty file's are gone.
    const std::map<std::string, std::string> after = filesBelow(dicts());
    for (const auto& [path, bytes] : before) {
        if (!isIndexFile(path)) {
            EXPECT_TRUE(after.contains(path) && after.at(path) == bytes) << path;
        }
    }
    for (const auto& [path, bytes] : after)
        EXPECT_TRUE(before.contains(path) || isIndexFile(path)) << path;
    EXPECT_FALSE(fs::exists(dicts() / "compdic.idxl"));
    EXPECT_FALSE(fs::exists(dicts() / "compdic.idxn"));
}

namespace {

// The folders' dictionaries of the tests below: each kind a start-up load meets.
void writeStartUpSet(const fs::path& bundled, const fs::path& dicts)
{
    writeFile(bundled / "kanjidic", fixtureKanjidic());
    writeFile(dicts / "edict", smallEdictText());
    writeGlossary(dicts / "glossary.txt");
    writeStarDict(dicts / "stardict" / "tiny", "tiny", { { "cat", "koshka" } });
}

// The file names in list order (the user dictionary, which has no file, by its name).
std::string order(const CDictOwner& owner)
{
    std::string names;
    for (int index = 0; index < owner.Count(); ++index) {
        const CZDict* dict = owner.GetDict(index);
        names += (names.empty() ? "" : " ")
            + std::string(dict->GetPath() ? fileNamePart(dict->GetPath()) : dict->GetName());
    }
    return names;
}

std::string order(DictCenter& center)
{
    return order(center.owner());
}

} // namespace

TEST_F(DictFolders, TheBackgroundLoadListsTheKanjiDictionaryAloneUntilItsWholeListTakesItsPlace)
{
    writeStartUpSet(bundled(), dicts());
    const UserDictList::Installed rows(std::make_shared<UserRows>());
    const PrivateSettings settings;
    const UiBridge::Installed bridge(std::make_shared<FakeUiBridge>());
    std::string loadedAtOnce;
    {
        LoadingOwner owner;
        owner.LoadDicts();
        loadedAtOnce = order(owner);
    }

    GatedLoadCenter center;
    std::vector<QObject*> posters;
    QObject::connect(&center, &DictCenter::dictListIsModified, &center,
        [&posters](QObject* poster) { posters.push_back(poster); });
    int loadedSignals = 0;
    QObject::connect(&center, &DictCenter::dictsLoaded, &center, [&] { ++loadedSignals; });
    // What a view that waits for the load sees (the indexer then takes the glossary, which has
    // no index yet).
    std::vector<std::string> seenByWaiters;
    center.startLoadingDicts();
    center.whenLoaded(&center, [&] { seenByWaiters.push_back(order(center)); });
    ASSERT_TRUE(waitUntil([&] { return center.waiting.load(); }));

    // The window's first paint: the kanji dictionary is there, nothing else yet.
    EXPECT_TRUE(center.isLoading());
    EXPECT_EQ(order(center), "kanjidic");
    EXPECT_EQ(center.getDict(0), gKanjiDict);
    settle(std::chrono::milliseconds(50));
    EXPECT_TRUE(seenByWaiters.empty());

    // The worker's list is whole before the main thread takes it: until then readers see the
    // list of before, never a part of the new one. The wait runs no events, so the main thread
    // cannot take the list before the check, however late the worker ends.
    center.open = true;
    for (int waited = 0; !center.finished.load() && waited < 20000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(center.finished.load());
    EXPECT_EQ(order(center), "kanjidic");
    ASSERT_TRUE(waitUntil([&] { return !center.isLoading(); }));
    EXPECT_EQ(seenByWaiters, std::vector<std::string> { loadedAtOnce });
    EXPECT_EQ(loadedAtOnce, "kanjidic edict UserDict glossary.txt tiny.dict");
    ASSERT_FALSE(posters.empty());
    EXPECT_EQ(posters.front(), &center);
    EXPECT_EQ(loadedSignals, 1);
    // Once loaded, a waiter runs at once.
    center.whenLoaded(&center, [&] { seenByWaiters.push_back("again"); });
    EXPECT_EQ(seenByWaiters.back(), "again");
    EXPECT_TRUE(waitUntil([&] { return center.canIndex(); }));
    EXPECT_EQ(order(center), "kanjidic edict UserDict tiny.dict glossary.txt")
        << "the glossary is back at the end, indexed";
}

// Each start names the files of the Dicts folder it leaves unread for their names, once, as a
// folder change does.
TEST_F(DictFolders, EachStartNamesTheFilesItLeavesUnreadForTheirNames)
{
    writeStartUpSet(bundled(), dicts());
    writeFile(dicts() / "smalledict", smallEdictText());
    const PrivateSettings settings;
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        const auto bridge = std::make_shared<FakeUiBridge>();
        const UiBridge::Installed installed(bridge);
        DictCenter center;
        center.startLoadingDicts();
        ASSERT_TRUE(waitUntil([&] { return !center.isLoading(); }, std::chrono::seconds(20)));
        const QStringList named = bridge->statusLines().filter(QStringLiteral("not read"));
        ASSERT_EQ(named.size(), 1) << named.join('|').toStdString();
        EXPECT_TRUE(named.front().startsWith(QStringLiteral("'smalledict' in Dicts is not read")))
            << named.front().toStdString();
        // The indexer's run and the index it writes into the folder name it no more.
        ASSERT_TRUE(waitUntil([&] { return center.canIndex(); }));
        settle();
        EXPECT_EQ(bridge->statusLines().filter(QStringLiteral("not read")).size(), 1);
        EXPECT_EQ(order(center).find("smalledict"), std::string::npos);
        center.stopBackgroundWork();
    }
}

TEST_F(DictFolders, ADictionaryListedWhileTheSetLoadsIsKeptAndNotListedTwice)
{
    writeStartUpSet(bundled(), dicts());
    const PrivateSettings settings;
    const UiBridge::Installed bridge(std::make_shared<FakeUiBridge>());
    GatedLoadCenter center;
    center.startLoadingDicts();
    ASSERT_TRUE(waitUntil([&] { return center.waiting.load(); }));
    // An installation while the set loads lists the glossary and a dictionary of its own.
    std::unique_ptr<CZDict> installed = center.owner().CreateDict((dicts() / "glossary.txt").c_str());
    RecordingProgress progress;
    ASSERT_TRUE(installed && installed->MakeIndex(&progress));
    center.owner().AddDict(std::move(installed));
    center.owner().AddDict(std::make_unique<FakeDict>(FakeDict::Description { "/x/own", "own" }));
    center.open = true;
    ASSERT_TRUE(waitUntil([&] { return !center.isLoading(); }, std::chrono::seconds(20)));
    EXPECT_EQ(order(center), "kanjidic glossary.txt own edict tiny.dict");
}

// Quitting while the set loads: the load stops its index builds, the list it made so far is
// taken and saved, no index build starts, and the next start finds whole files.
TEST_F(DictFolders, QuittingWhileTheSetLoadsEndsTheLoadAndTheNextStartFindsWholeFiles)
{
    writeStartUpSet(dicts(), dicts());
    const PrivateSettings settings;
    const UiBridge::Installed bridge(std::make_shared<FakeUiBridge>());
    const std::map<std::string, std::string> before = filesBelow(dicts());
    {
        GatedLoadCenter center;
        center.startLoadingDicts();
        ASSERT_TRUE(waitUntil([&] { return center.waiting.load(); }));
        // As the application quits (stopDictionaryService).
        center.cancelBackgroundWork();
        center.waitForLoad();
        EXPECT_FALSE(center.isLoading());
        EXPECT_TRUE(center.canIndex()) << "no index build after a cancelled load";
        center.saveState();
        center.stopBackgroundWork();
        EXPECT_EQ(order(center), "kanjidic edict glossary.txt tiny.dict");
    }
    const std::string saved
        = userSettings().value("CDictOwner:dictsStatusList").toByteArray().toStdString();
    for (const char* name : { "glossary", "tiny" })
        EXPECT_NE(saved.find(name), std::string::npos) << name << " in " << saved;
    // Only index files were written, each whole: the next start reads them or builds them.
    for (const auto& [path, bytes] : filesBelow(dicts()))
        EXPECT_TRUE(before.contains(path) || isIndexFile(path)) << path;
    LoadingOwner owner;
    owner.LoadDicts();
    RecordingProgress progress; // as the indexer reports
    EXPECT_EQ(owner.IndexDicts(&progress), 0);
    for (const char* word : { "cat", "お茶" }) {
        EXPECT_GT(owner.FindHeadwords(QString::fromUtf8(word), nullptr).rowCount(), 0) << word;
    }
}

namespace {

// A progress that runs a check at every report of the work it follows.
class CheckingProgress : public CProgressT {
public:
    explicit CheckingProgress(std::function<void()> check)
        : mCheck(std::move(check))
    {
    }
    void SetValue(float value) override
    {
        mCheck();
        CProgressT::SetValue(value);
    }
    int Update(int16_t kind, float value) override
    {
        mCheck();
        return CProgressT::Update(kind, value);
    }

private:
    std::function<void()> mCheck;
};

} // namespace

// An installed kanjidic is built beside the loaded one: while it builds, the loaded file and
// what its entries read stay the old ones; then the text and its indexes take the place
// together, and nothing of the build is left beside them.
TEST_F(DictFolders, AnInstalledKanjidicTakesThePlaceOfTheLoadedOneOnlyOnceBuilt)
{
    writeFile(dicts() / "kanjidic", fixtureKanjidic());
    const PrivateSettings settings;
    const UiBridge::Installed bridge(std::make_shared<FakeUiBridge>());
    DictCenter center;
    center.loadDicts();
    ASSERT_TRUE(waitUntil([&] { return center.canIndex(); }));
    auto* kanji = dynamic_cast<TKanjiDict*>(center.getDict(0));
    ASSERT_NE(kanji, nullptr);
    const std::string loaded = readFile(dicts() / "kanjidic");
    const QString secondEntry = kanji->EntrySummary(1);
    ASSERT_TRUE(secondEntry.contains(u"mute"));

    // The first line grows: read with the old offsets, the second kanji's entry would change.
    std::string changed = fixtureKanjidic();
    changed.replace(changed.find("{Asia}"), 6, "{Asia} {new Asia}");
    const TempDir downloads;
    writeFile(downloads.file("kanjidic"), changed);
    int checks = 0;
    CheckingProgress progress([&] {
        ++checks;
        EXPECT_EQ(readFile(dicts() / "kanjidic"), loaded);
        EXPECT_EQ(kanji->EntrySummary(1), secondEntry);
    });
    ASSERT_TRUE(center.installDict(
        QString::fromStdString(downloads.file("kanjidic").string()), {}, &progress));
    EXPECT_GT(checks, 0);
    EXPECT_EQ(readFile(dicts() / "kanjidic"), changed);
    EXPECT_TRUE(kanji->EntrySummary(0).contains(u"new Asia"));
    EXPECT_EQ(kanji->EntrySummary(1), secondEntry);
    for (const auto& entry : fs::directory_iterator(dicts()))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    center.stopBackgroundWork();
}

namespace {

// The start-up set and the user dictionary model as the program has them: the model's file in
// the Dicts folder, not there yet, and the model installed as the engine's user dictionary.
class UserDictInTheSet : public DictFolders {
protected:
    void SetUp() override
    {
        DictFolders::SetUp();
        writeStartUpSet(bundled(), dicts());
        model->load();
    }

    // The listed user dictionaries.
    static std::vector<CZDict*> userDicts(const DictCenter& center)
    {
        std::vector<CZDict*> found;
        for (int index = 0; index < center.countDicts(); ++index) {
            if (center.getDict(index)->GetKind() == DictKind::User)
                found.push_back(center.getDict(index));
        }
        return found;
    }
    static bool finds(DictCenter& center, const CZDict* dict, const QString& word)
    {
        return center.owner().FindHeadwords(word, nullptr).hasRowsOf(dict);
    }
    static std::string searched(DictCenter& center, const QString& word)
    {
        CStyleTextHandler output(0x20000, 10000);
        center.doSearch(word, output, nullptr);
        return std::string(output.GetText(), static_cast<size_t>(output.GetLength()));
    }

    static constexpr const char* kCat = "猫\tねこ\tn\tmy own cat\t";
    const QString cat = QStringLiteral("猫");
    const PrivateSettings settings;
    const UiBridge::Installed bridge { std::make_shared<FakeUiBridge>() };
    ScopedGlobal<std::string> mUserDictFolder { gUserDictFolder, folder(dicts()) };
    const std::shared_ptr<UserDictModel> model = std::make_shared<UserDictModel>();
    const UserDictList::Installed installedModel { model };
};

} // namespace

TEST_F(UserDictInTheSet, ItsFirstRowListsItOnceAndItIsSearchedWithoutARestart)
{
    DictCenter center;
    std::vector<QObject*> posters;
    QObject::connect(&center, &DictCenter::dictListIsModified, &center,
        [&posters](QObject* poster) { posters.push_back(poster); });
    center.loadDicts();
    EXPECT_EQ(order(center), "kanjidic edict glossary.txt tiny.dict");

    ASSERT_EQ(model->addLine(kCat), 1);
    ASSERT_TRUE(waitUntil([&] { return userDicts(center).size() == 1; }));
    EXPECT_EQ(order(center), "kanjidic edict glossary.txt tiny.dict UserDict.utf8");
    EXPECT_EQ(posters, std::vector<QObject*> { &center });
    CZDict* const user = userDicts(center).front();
    EXPECT_TRUE(user->IsActive());
    EXPECT_TRUE(finds(center, user, cat));
    EXPECT_NE(searched(center, cat).find("my own cat"), std::string::npos);

    // Not saved yet, it has no file: a change of the Dicts folder leaves it listed.
    writeGlossary(dicts() / "more.txt");
    center.folderIsChanged();
    EXPECT_EQ(userDicts(center), std::vector<CZDict*> { user });

    // Emptied, it finds nothing and stays listed; its next first row lists it no second time.
    ASSERT_GT(model->save(), 0);
    ASSERT_TRUE(model->deleteRow(0));
    ASSERT_EQ(model->count(), 0);
    EXPECT_FALSE(finds(center, user, cat));
    EXPECT_EQ(searched(center, cat).find("my own cat"), std::string::npos);
    ASSERT_EQ(model->addLine(kCat), 1);
    settle(std::chrono::milliseconds(100));
    EXPECT_EQ(userDicts(center), std::vector<CZDict*> { user });
    EXPECT_TRUE(finds(center, user, cat));
    center.stopBackgroundWork();
}

TEST_F(UserDictInTheSet, ASwitchedOffUserDictionaryStaysOffWhenItGetsRowsAgain)
{
    ASSERT_EQ(model->addLine(kCat), 1);
    {
        DictCenter earlier;
        earlier.loadDicts();
        ASSERT_EQ(userDicts(earlier).size(), 1u);
        earlier.setActive(earlier.indexOfDict(userDicts(earlier).front()), false);
    } // its status list is saved as the program quits
    ASSERT_TRUE(model->deleteRow(0));

    DictCenter center;
    center.loadDicts();
    ASSERT_TRUE(userDicts(center).empty());
    // Switched off in this session, not saved yet.
    const int glossary = center.owner().IndexOfFile("glossary.txt");
    center.setActive(glossary, false);

    ASSERT_EQ(model->addLine(kCat), 1);
    ASSERT_TRUE(waitUntil([&] { return userDicts(center).size() == 1; }));
    EXPECT_FALSE(userDicts(center).front()->IsActive());
    EXPECT_FALSE(center.owner().IsActive(glossary));
    EXPECT_TRUE(center.owner().IsActive(center.owner().IndexOfFile("edict")));
    center.stopBackgroundWork();
}

TEST_F(UserDictInTheSet, RowsAddedWhileTheSetLoadsListItAtTheLoadsEnd)
{
    GatedLoadCenter center;
    center.startLoadingDicts();
    ASSERT_TRUE(waitUntil([&] { return center.waiting.load(); }));
    ASSERT_EQ(model->addLine(kCat), 1);
    settle(std::chrono::milliseconds(100));
    center.open = true;
    ASSERT_TRUE(waitUntil([&] { return !center.isLoading(); }, std::chrono::seconds(20)));
    ASSERT_EQ(userDicts(center).size(), 1u);
    EXPECT_TRUE(finds(center, userDicts(center).front(), cat));
    center.stopBackgroundWork();
}

TEST_F(UserDictInTheSet, AFullListLeavesTheUserDictionaryOut)
{
    DictCenter center;
    center.loadDicts();
    // Files of their own, which a change of the Dicts folder leaves listed.
    fs::create_directories(mRoot.file("fakes"));
    for (int number = center.countDicts(); number < CDictOwner::kMaxDicts; ++number) {
        const fs::path file = mRoot.file("fakes/" + std::to_string(number));
        writeFile(file, "");
        center.owner().AddDict(makeFakeDict(file.string(), "fake"));
    }
    ASSERT_EQ(model->addLine(kCat), 1);
    settle(std::chrono::milliseconds(100));
    EXPECT_EQ(center.countDicts(), CDictOwner::kMaxDicts);
    EXPECT_TRUE(userDicts(center).empty());
    center.stopBackgroundWork();
}
