// The dictionary export: filters, size line, the files a dictionary brings, and archives
// written whole or not at all, down to a real freedict dictionary unzipped byte for byte.

#include "dictmanager/gui/Compressor.h"

#include <filesystem>
#include <map>
#include <vector>

#include <QComboBox>
#include <QFileInfo>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include "DictCenterSupport.h"
#include "FakeDict.h"
#include "dictmanager/ArchiveTools.h"
#include "dictmanager/archive/ZipArchive.h"
#include "dictmanager/install/DictionaryExport.h"
#include "dictset/BorrowedDict.h"
#include "formats/cdic/CdicWriter.h"
#include "formats/stardict/StarDictTestSupport.h"
#include "formats/userdict/UserDict.h"
#include "gui/core/WindowGrab.h"
#include "support/FreshStudyData.h"
#include "support/QStringPrinters.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

namespace {

TEST(DictionaryExport, SizeTextAndArchiveNames)
{
    // The unit changes above 1,000,000,000 bytes, but the division uses powers of 1024.
    // 1,000,000,000 / 1,048,576 is 953.7 MB, and one byte more is divided by 1,073,741,824 and
    // gives 0.93 GB. MB has one decimal and GB two.
    const std::pair<int64_t, QString> sizes[] = {
        { 0, u"Size = 0.0 MB"_s },
        { 1048576, u"Size = 1.0 MB"_s },
        { 1'000'000'000, u"Size = 953.7 MB"_s },
        { 1'000'000'001, u"Size = 0.93 GB"_s },
        { 5'368'709'120, u"Size = 5.00 GB"_s },
    };
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(exportSizeText(bytes), text) << bytes;

    // Titles and archive names are both indexed by the filter number, 0 to 6. A new filter needs
    // an entry in each list, or the loop below reads past their end.
    const QStringList titles { u"All"_s, u"Jp-Ru"_s, u"Jn-En"_s, u"Ru-En"_s, u"Ru-Ru"_s, u"En-En"_s,
        u"Ru_EU"_s };
    const QStringList archives { u"dicts-all.zip"_s, u"dicts-jr.zip"_s, u"dicts-je.zip"_s,
        u"dicts-re.zip"_s, u"dicts-rr.zip"_s, u"dicts-ee.zip"_s, u"dicts-eu.zip"_s };
    for (int filter = 0; filter < kExportFilterCount; ++filter) {
        EXPECT_EQ(exportFilterTitle(filter), titles[filter]);
        EXPECT_EQ(exportArchiveName(filter), archives[filter]);
    }
    // The numbers just outside the table, -1 and 7, fall back to the archive name of filter 0.
    EXPECT_EQ(exportArchiveName(-1), u"dicts-all.zip"_s);
    EXPECT_EQ(exportArchiveName(7), u"dicts-all.zip"_s);
}

TEST(DictionaryExport, FiltersKeepDictionariesByLanguage)
{
    constexpr int16_t Ukrainian = 103;
    constexpr int16_t French = 101;
    using namespace DictLanguage;
    struct Case {
        const char* what;
        int16_t source;
        int16_t target;
        DictKindCode kind;
        std::vector<int> keptBy; // the filters that keep it
    };
    // Filter 0 keeps what any other filter keeps, and also pairs that no other one takes, such as
    // Russian with language 110. Ukrainian counts with Russian for filters 1 and 6.
    // Russian-English is kept by 3 and not by 6, while Russian explanatory is kept by both 4 and
    // 6. The kind is decisive as well: Japanese-English StarDict passes filter 2, but EDICT with
    // the same languages passes none, not even 0.
    const Case cases[] = {
        { "Ukrainian-Japanese", Ukrainian, Japanese, DictKind::StarDict, { 0, 1 } },
        { "Ukrainian-French", Ukrainian, French, DictKind::StarDict, { 0, 6 } },
        { "Japanese-Russian", Japanese, Russian, DictKind::Universal, { 0, 1 } },
        { "Japanese-English", Japanese, English, DictKind::StarDict, { 0, 2 } },
        { "Russian-English", Russian, English, DictKind::StarDict, { 0, 3 } },
        { "Russian explanatory", Russian, Russian, DictKind::Universal, { 0, 4, 6 } },
        { "English explanatory", English, English, DictKind::StarDict, { 0, 5 } },
        { "Russian-French", Russian, French, DictKind::StarDict, { 0, 6 } },
        { "Russian and language 110", Russian, 110, DictKind::StarDict, { 0 } },
        { "the kanji dictionary", Japanese, English, DictKind::Kanjidic, { 0, 2 } },
        { "EDICT", Japanese, English, DictKind::Edict, {} },
        { "an EPWING book", Japanese, English, DictKind::Epwing, {} },
        { "a kanji list", Japanese, English, DictKind::Kanj, {} },
        // They ship with the program or the system; no dictionaries folder takes their files.
        { "the JLPT vocabulary", Japanese, English, DictKind::Jlpt, {} },
        { "a system sort-key bundle", English, English, DictKind::Oxford, {} },
    };
    for (const Case& c : cases) {
        const FakeDict dict({ "/d/x", "x", c.source, c.target, c.kind });
        std::vector<int> kept;
        // The filters are tried in rising order, so the numbers in keptBy have to be written in
        // rising order too.
        for (int filter = 0; filter < kExportFilterCount; ++filter) {
            if (isListedForExport(filter, dict))
                kept.push_back(filter);
        }
        EXPECT_EQ(kept, c.keptBy) << c.what;
    }
}

// Every chosen item is added or nothing is written: a dictionary cut short inside the archive
// would be taken for a whole one.
TEST(DictionaryExport, AnItemThatCannotBeAddedFailsTheWholeExport)
{
    const TempDir work;
    writeFile(work.file("good.txt"), "a\tb\n");
    writeFile(work.file("good.txt.idxn"), "index");
    // A folder holding a path longer than the archive's entry names may be.
    fs::path deep = work.file("deep");
    // Each added folder name has 200 letters, below the 255 bytes that common file systems allow
    // for one name, so the disk accepts a path that has outgrown the archive's capacity.
    while (deep.string().size() <= kZipPathCapacity)
        deep /= std::string(200, 'd');
    fs::create_directories(deep);
    writeFile(deep / "picture.png", "png");
    const struct {
        const char* what;
        QString failing;
    } cases[] = {
        { "a file gone since it was listed", qpath(work.file("gone.txt")) },
        { "a folder the archive cannot name", qpath(work.file("deep")) },
    };
    const QString archive = qpath(work.file("dicts-all.zip"));
    for (const auto& c : cases) {
        // Written again for each case, so that each one starts with an earlier archive that it
        // could damage.
        writeFile(work.file("dicts-all.zip"), "the earlier archive");
        const ExportChoice good { .name = u"good.txt"_s,
            .items = { qpath(work.file("good.txt")), qpath(work.file("good.txt.idxn")) } };
        const ExportChoice failing { .name = u"failing"_s, .items = { c.failing } };
        // The good dictionary comes first in the list, so the export has something it could add
        // before it meets the failing one. That work has to be dropped as well.
        const ExportOutcome outcome = writeExportArchive(archive, { good, failing });
        EXPECT_FALSE(outcome.written) << c.what;
        // The error has to name both the archive that was not written and the item that stopped
        // it.
        EXPECT_TRUE(outcome.error.contains(archive) && outcome.error.contains(c.failing))
            << c.what << ": " << outcome.error.toStdString();
        EXPECT_EQ(readFile(work.file("dicts-all.zip")), "the earlier archive") << c.what;
        // A partly written archive would lie beside the real one under its name with a further
        // suffix, so no entry may begin with that name and a dot.
        for (const std::string& name : folderEntryNames(work.path()))
            EXPECT_FALSE(name.starts_with("dicts-all.zip.")) << c.what << ": " << name;
    }
}

// Runs the export window over the dictionary set of the centre. Tests put dictionaries in with
// add() or open(), tick rows and call doZip(), then look at the archive in the data folder, at the
// alerts the bridge recorded and at the revealed paths.
class CompressorTest : public CenterTest {
protected:
    CZDict* add(const std::string& name, int16_t source, int16_t target)
    {
        // Only the set learns of the dictionary; no file is written, so a test creates the data
        // and index files it wants, or leaves them out on purpose. The set takes ownership, and
        // the returned pointer is good only as long as the set keeps the dictionary.
        auto dict = std::make_unique<FakeDict>(FakeDict::Description {
            (dicts() / name).string(), name, source, target, DictKind::Universal });
        CZDict* added = dict.get();
        center().owner().AddDict(std::move(dict));
        return added;
    }
    fs::path archive(const char* name) const { return mData.file(name); }
    // The dictionary of the file, as the set opens it from a dictionaries folder, indexed.
    void open(const fs::path& path)
    {
        // The set picks the class that fits the file. The index is built before the dictionary is
        // handed over, because one without its index is left out of an export. A failed ASSERT
        // leaves only this helper, not the test.
        std::unique_ptr<CZDict> dict = center().owner().CreateDict(path.c_str());
        ASSERT_NE(dict, nullptr) << path;
        RecordingProgress indexing;
        ASSERT_NE(dict->MakeIndex(&indexing), 0) << path;
        center().owner().AddDict(std::move(dict));
    }

    // Scratch space apart from the data folder, for files that must lie outside the dictionaries
    // folder.
    TempDir mWork;
    // Receives each path the window hands to its revealer. The tests take its length as the number
    // of archives written.
    QStringList revealed;
};

// Text dictionaries bring their data and ".idxn" files; one never indexed brings nothing and is
// named, and an export of it alone keeps the earlier archive and says why.
TEST_F(CompressorTest, ArchivesAreReplacedWholeOrNotAtAll)
{
    // jr-a has its text and its index, jr-b only its text, and je.txt gets no file at all, being
    // there just to be filtered out. jr-b is added before jr-a, so that the sorting shows.
    writeFile(dicts() / "jr-a.txt", "a\tb\n");
    writeFile(dicts() / "jr-a.txt.idxn", "index");
    writeFile(dicts() / "jr-b.txt", "never indexed\n");
    add("jr-b.txt", DictLanguage::Japanese, DictLanguage::Russian);
    add("jr-a.txt", DictLanguage::Japanese, DictLanguage::Russian);
    add("je.txt", DictLanguage::Japanese, DictLanguage::English);

    Compressor window(center());
    window.setRevealer([this](const QString& path) { revealed << path; });
    // A new window starts with all three dictionaries listed; choosing filter 1 leaves the two
    // Japanese-Russian ones and moves the pop-up along.
    EXPECT_EQ(window.listedPaths().size(), 3);
    EXPECT_EQ(window.loadDicts(1), 2);
    EXPECT_EQ(window.filterPopUp().currentText(), u"Jp-Ru"_s);
    // Sorted by file name, none checked.
    EXPECT_EQ(window.listedPaths(),
        QStringList({ qpath(dicts() / "jr-a.txt"), qpath(dicts() / "jr-b.txt") }));
    window.selectAll();
    window.doZip();
    const fs::path written = archive("dicts-jr.zip");
    EXPECT_EQ(window.archivePath(), qpath(written));
    ASSERT_EQ(revealed, QStringList { qpath(written) });
    const TempDir unpacked;
    ASSERT_EQ(
        unzipAllWithProgress(written.c_str(), unpacked.path().c_str(), true, nullptr, nullptr), 0);
    EXPECT_EQ(folderEntryNames(unpacked.path()),
        (std::vector<std::string> { "jr-a.txt", "jr-a.txt.idxn" }));
    // The bytes are kept to prove below that the second, empty export did not touch the archive.
    const std::string first = readFile(written);
    // One alert serves for both the success and the note about what was left out.
    ASSERT_EQ(bridge->alerts.size(), 1u);
    EXPECT_TRUE(bridge->alerts[0].message.contains(u"jr-b.txt was left out"_s))
        << bridge->messages().join(u'|').toStdString();

    // Only the unindexed one: nothing to add, the first archive stays as it was.
    window.selectNone();
    // Row 1 is jr-b.txt, by the sorted order checked above.
    window.setChecked(1, true);
    window.doZip();
    EXPECT_EQ(readFile(written), first);
    // One more alert and not two: with nothing to add, the export fails without first asking
    // whether the earlier archive may be replaced.
    ASSERT_EQ(bridge->alerts.size(), 2u);
    EXPECT_TRUE(bridge->alerts[1].message.contains(qpath(written)))
        << bridge->messages().join(u'|').toStdString();
    EXPECT_EQ(revealed.size(), 1);
    for (const std::string& name : folderEntryNames(mData.path()))
        EXPECT_FALSE(name.starts_with("dicts-jr.zip.")) << name; // no partial archive left
}

// An earlier archive may be the user's only copy of a dictionary: an export replaces it only
// after the user agreed, never when nothing is checked, and names the archive it wrote.
TEST_F(CompressorTest, AnEarlierArchiveIsReplacedOnlyWhenTheUserAgrees)
{
    for (const char* name : { "a.txt", "b.txt", "c.txt" }) {
        writeFile(dicts() / name, std::string(name) + "\tword\n");
        writeFile(dicts() / (std::string(name) + ".idxn"), "index");
        add(name, DictLanguage::Japanese, DictLanguage::Russian);
    }
    Compressor window(center());
    window.setRevealer([this](const QString& path) { revealed << path; });
    const fs::path written = archive("dicts-all.zip");
    const QString exported = u"The dictionaries were exported to %1."_s.arg(qpath(written));
    // Unpacks the archive as it is at the time of the call into a folder that is gone on return,
    // and gives back only the names. It uses EXPECT because a lambda that returns a value cannot
    // use ASSERT.
    const auto unpackedNames = [&] {
        const TempDir unpacked;
        EXPECT_EQ(
            unzipAllWithProgress(written.c_str(), unpacked.path().c_str(), true, nullptr, nullptr),
            0);
        return folderEntryNames(unpacked.path());
    };
    window.setChecked(0, true);
    window.setChecked(1, true);
    window.doZip();
    // There is no earlier archive yet, so the report is the only message and no question comes
    // before it.
    ASSERT_EQ(bridge->messages(), QStringList { exported });
    const std::string first = readFile(written);
    EXPECT_EQ(unpackedNames(),
        (std::vector<std::string> { "a.txt", "a.txt.idxn", "b.txt", "b.txt.idxn" }));

    const QString question = u"\"dicts-all.zip\" already exists. Do you want to replace it?"_s;
    window.selectNone();
    window.setChecked(2, true);
    struct Case {
        const char* what;
        int answer;
        bool replaced;
    };
    // Cancel has to come first: the archive is compared with the first export in both passes, and
    // after Replace it would differ for good.
    for (const Case& c : { Case { "Cancel", kAlertSecondButton, false },
             Case { "Replace", kAlertFirstButton, true } }) {
        bridge->alerts.clear();
        bridge->answers = { c.answer };
        window.doZip();
        // Cancelling ends with the question alone; agreeing adds the report of the export after
        // it.
        QStringList expected { question };
        if (c.replaced)
            expected << exported;
        EXPECT_EQ(bridge->messages(), expected) << c.what;
        // Buttons are counted from 0 here, so 1 is the second button, Cancel.
        EXPECT_EQ(bridge->alerts.at(0).escapeButton, 1) << c.what << ": Escape cancels";
        EXPECT_EQ(readFile(written) != first, c.replaced) << c.what;
    }
    // The new archive takes the place of the old one and is not merged with it: a.txt and b.txt
    // are gone.
    EXPECT_EQ(unpackedNames(), (std::vector<std::string> { "c.txt", "c.txt.idxn" }));
    EXPECT_EQ(revealed, QStringList({ qpath(written), qpath(written) }));

    // Nothing checked: the archive stays and the user is told why nothing happened.
    const std::string second = readFile(written);
    // Makes sure that the archive really is the second one before the next step checks that it
    // stays.
    EXPECT_NE(second, first);
    bridge->alerts.clear();
    window.selectNone();
    window.doZip();
    // The only message, so the question about replacing is not asked when there is nothing to
    // write.
    EXPECT_EQ(bridge->messages(), QStringList { u"No dictionary is checked."_s });
    EXPECT_EQ(readFile(written), second);
    EXPECT_EQ(revealed.size(), 2);
}

// Each kind the window lists, all ticked together: every one is in the archive byte for byte,
// or the alert names it and says why; what can never go is not listed.
TEST_F(CompressorTest, EveryTickedKindIsInTheArchiveOrNamed)
{
    const FreshStudyData study;
    // Points the user dictionary at the test's dictionaries folder, and has to stand before the
    // model is fetched and saved. The value ends in a slash.
    const ScopedGlobal<std::string> userFolder(gUserDictFolder, dicts().string() + "/");
    std::shared_ptr<UserDictModel> user = UserDictModel::sharedInstance();
    ASSERT_TRUE(user->addString(u"猫 [ねこ] /cat/"_s));
    ASSERT_GT(user->save(), 0);
    // Read between the two additions, so it holds the first entry only. The export is compared
    // with these bytes, which shows that the entry added next stays out.
    const std::string saved = readFile(dicts() / "UserDict.utf8");
    ASSERT_TRUE(user->addString(u"犬 [いぬ] /dog/"_s)); // not saved
    center().owner().AddDict(std::make_unique<CUserDict>());

    writeFile(dicts() / "words.txt", "猫\tcat\n");
    open(dicts() / "words.txt");
    ASSERT_TRUE(writeCdicFile({ { "cat", "Katze" } }, {}, (dicts() / "catalogued.dic").c_str()));
    open(dicts() / "catalogued.dic");
    // A StarDict dictionary has a folder of its own and is exported as that folder, so its files
    // come back under "small/".
    writeStarDict(dicts() / "stardict/small", "small", numberedEntries(3));
    open(dicts() / "stardict/small/small.dict");
    // This dictionary lies outside the dictionaries folder and is listed and exported by its file
    // name like the others.
    const fs::path shared = mWork.file("system/yomira/Dicts");
    fs::create_directories(shared);
    writeFile(shared / "shared.txt", "犬\tdog\n");
    open(shared / "shared.txt");
    writeFile(dicts() / "waiting.txt", "never indexed\n");
    add("waiting.txt", DictLanguage::Japanese, DictLanguage::Russian);
    writeFile(dicts() / "gone.txt", "a\tb\n");
    open(dicts() / "gone.txt");
    // The JLPT vocabulary the set lends, and an EPWING book: never listed.
    writeFile(mWork.file("jlpt_dtc"), "jlpt");
    FakeDict jlpt({ mWork.file("jlpt_dtc").string(), "JLPT", DictLanguage::Japanese,
        DictLanguage::English, DictKind::Jlpt });
    // The set lets go of what it holds before the lent list and the user dictionary model go.
    const auto emptySet = qScopeGuard([this] {
        // Guards and locals are destroyed from the last to the first, so declaring this after the
        // lent dictionary and the user model makes it run before either is gone.
        while (center().countDicts() > 0)
            center().deleteDictAtIndex(0);
    });
    ASSERT_TRUE(addBorrowedOnce(center().owner(), jlpt));
    center().owner().AddDict(std::make_unique<FakeDict>(
        FakeDict::Description { (dicts() / "epwing/BOOK/CATALOGS").string(), "BOOK",
            DictLanguage::Japanese, DictLanguage::English, DictKind::Epwing }));

    Compressor window(center());
    window.setRevealer([this](const QString& path) { revealed << path; });
    std::vector<std::string> listed;
    for (const QString& path : window.listedPaths())
        listed.push_back(QFileInfo(path).fileName().toStdString());
    // Seven of the nine dictionaries in the set; the JLPT and EPWING ones are missing. The order
    // ignores case: UserDict.utf8 stands between small.dict and waiting.txt, where byte order
    // would put it first.
    EXPECT_EQ(listed,
        (std::vector<std::string> { "catalogued.dic", "gone.txt", "shared.txt", "small.dict",
            "UserDict.utf8", "waiting.txt", "words.txt" }));
    window.selectAll();
    // Taken out of the set after the listing.
    const std::shared_ptr<CZDict> gone
        = center().owner().RemoveFile((dicts() / "gone.txt").c_str());
    // The file and its index are still on disk and the row is still ticked, so it is the missing
    // entry in the set that has to keep gone.txt out of the archive.
    ASSERT_NE(gone, nullptr);
    window.doZip();
    ASSERT_EQ(revealed.size(), 1);

    const TempDir unpacked;
    ASSERT_EQ(unzipAllWithProgress(archive("dicts-all.zip").c_str(), unpacked.path().c_str(), true,
                  nullptr, nullptr),
        0);
    // What each packed dictionary brings, by the entry it comes back as.
    std::map<std::string, fs::path> sources { { "UserDict.utf8", {} } };
    // A text dictionary brings its index along, while the .dic file goes alone. The empty path
    // given to UserDict.utf8 above marks the one entry to be compared with the saved bytes instead
    // of a file.
    for (const fs::path& file : { dicts() / "catalogued.dic", shared / "shared.txt",
             shared / "shared.txt.idxn", dicts() / "words.txt", dicts() / "words.txt.idxn" })
        sources[file.filename().string()] = file;
    // Taken from the disk after indexing, so files made beside the dictionary by open() are
    // expected in the archive too.
    for (const auto& entry : fs::recursive_directory_iterator(dicts() / "stardict/small"))
        sources["small/" + entry.path().filename().string()] = entry.path();
    std::map<std::string, fs::path> entries;
    for (const auto& entry : fs::recursive_directory_iterator(unpacked.path())) {
        // Folders are skipped and paths are taken relative to the unpacked folder with forward
        // slashes, to match keys such as "small/small.dict".
        if (entry.is_regular_file())
            entries[fs::relative(entry.path(), unpacked.path()).generic_string()] = entry.path();
    }
    const auto names = [](const std::map<std::string, fs::path>& files) {
        std::vector<std::string> keys;
        for (const auto& [name, path] : files)
            keys.push_back(name);
        return keys;
    };
    // Both maps are sorted by key, so equal lists mean that nothing is missing and nothing extra
    // was packed, waiting.txt and gone.txt included.
    EXPECT_EQ(names(entries), names(sources));
    for (const auto& [entry, source] : sources) {
        // The user dictionary as last saved, without the row added since.
        const std::string bytes = source.empty() ? saved : readFile(source);
        // Two empty files would compare as equal, so the expected bytes must not be empty.
        EXPECT_FALSE(bytes.empty()) << entry;
        EXPECT_EQ(readFile(unpacked.path() / entry), bytes) << entry;
    }

    // The success and the three notes share one alert, so the user has a single message to close.
    ASSERT_EQ(bridge->alerts.size(), 1u) << bridge->messages().join(u'|').toStdString();
    const QString message = bridge->alerts[0].message;
    for (const QString& note :
        { u"The dictionaries were exported to %1."_s.arg(qpath(archive("dicts-all.zip"))),
            u"waiting.txt was left out: it has not been indexed yet."_s,
            u"gone.txt was left out: it is no longer in the dictionary list."_s,
            u"UserDict.utf8 is exported as last saved: its unsaved changes are not in the archive."_s })
        EXPECT_TRUE(message.contains(note)) << note.toStdString() << "\n" << message.toStdString();
}

TEST_F(CompressorTest, AFolderThatCannotBeWrittenIsNamedInAnAlert)
{
    writeFile(dicts() / "jr.txt", "a\tb\n");
    writeFile(dicts() / "jr.txt.idxn", "index");
    add("jr.txt", DictLanguage::Japanese, DictLanguage::Russian);
    // A file where the data folder should be: no archive can be made there, even by root.
    writeFile(mWork.file("data"), "a file");
    const ScopedGlobal<std::string> data(gDataFolder, mWork.file("data").string() + "/");

    Compressor window(center());
    window.setRevealer([this](const QString& path) { revealed << path; });
    window.loadDicts(1);
    window.selectAll();
    window.doZip();
    EXPECT_TRUE(revealed.isEmpty());
    ASSERT_EQ(bridge->alerts.size(), 1u);
    EXPECT_TRUE(bridge->alerts[0].message.contains(qpath(mWork.file("data") / "dicts-jr.zip")))
        << bridge->messages().join(u'|').toStdString();
    // The failed export must leave the obstacle as it was, and not replace it with a folder.
    EXPECT_EQ(readFile(mWork.file("data")), "a file");
}

// Debian's freedict Japanese-Russian dictionary, installed as the application installs a dictd
// file: exported under "Jp-Ru", its files come back byte for byte.
TEST_F(CompressorTest, AnExportedFreedictDictionaryUnzipsByteIdentical)
{
    YOMIRA_REQUIRE_REAL_DATA(index, "freedict-jpn-rus.index");
    YOMIRA_REQUIRE_REAL_DATA(data, "freedict-jpn-rus.dict.dz");
    // The index and the data are put side by side under matching names, because installDict() is
    // given only the data file.
    fs::copy_file(index, mWork.file("freedict-jpn-rus.index"));
    fs::copy_file(data, mWork.file("freedict-jpn-rus.dict.dz"));
    ASSERT_TRUE(center().installDict(qpath(mWork.file("freedict-jpn-rus.dict.dz")), {}, nullptr));
    // The installation runs on after installDict() has returned, so the set is counted only when
    // the run is over.
    ASSERT_TRUE(waitForRun());
    ASSERT_EQ(center().countDicts(), 1);

    Compressor window(center());
    window.setRevealer([this](const QString& path) { revealed << path; });
    window.show();
    ASSERT_EQ(window.loadDicts(1), 1);
    // No row is ticked at this point, so the size shown is that of the dictionaries listed under
    // the filter.
    EXPECT_TRUE(window.sizeText().startsWith(u"Size = "_s));
    EXPECT_NE(window.sizeText(), u"Size = 0.0 MB"_s);
    window.selectAll();
    grabWhenAsked(window, u"export-window"_s);
    window.doZip();
    ASSERT_EQ(revealed.size(), 1);
    EXPECT_EQ(bridge->messages(),
        QStringList { u"The dictionaries were exported to %1."_s.arg(revealed[0]) });

    CZDict* installed = center().dictAtPath(window.listedPaths().value(0));
    ASSERT_NE(installed, nullptr);
    // The installed dictionary itself tells which files and folders belong to it, so the test does
    // not depend on the names the installer gives them.
    const QStringList items = exportItems(*installed);
    ASSERT_FALSE(items.isEmpty());
    const TempDir unpacked;
    ASSERT_EQ(unzipAllWithProgress(
                  archive("dicts-jr.zip").c_str(), unpacked.path().c_str(), true, nullptr, nullptr),
        0);
    int compared = 0;
    for (const QString& item : items) {
        const fs::path source = item.toStdString();
        const fs::path copy = unpacked.path() / source.filename();
        // A folder goes into the archive under its own name with its tree kept, a single file goes
        // to the top level. Each file inside a folder is looked up at the same relative path in
        // the copy.
        if (fs::is_directory(source)) {
            for (const auto& entry : fs::recursive_directory_iterator(source)) {
                if (!entry.is_regular_file())
                    continue;
                const fs::path inside = copy / fs::relative(entry.path(), source);
                EXPECT_EQ(readFile(inside), readFile(entry.path())) << inside;
                ++compared;
            }
        } else {
            EXPECT_EQ(readFile(copy), readFile(source)) << copy;
            ++compared;
        }
    }
    // Without this count the test would pass even if the loops had met only empty folders.
    EXPECT_GE(compared, 2);
}

} // namespace
