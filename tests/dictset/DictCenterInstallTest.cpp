/*
 * Tests the way of a dictionary from a download folder into the Dicts folder, the list and the
 * searches. A typical case writes a source file, passes its path to installDict, and then compares
 * the files in the folder, the listed names and the messages the scripted bridge recorded. Alerts
 * and index runs can come after installDict has returned, so they are awaited with waitUntil or
 * waitForRun, and settle leaves time for an unwanted extra one to show. The last two tests use
 * real dictionary files and are skipped where these are not installed.
 */
#include "dictset/DictCenter.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "DictCenterSupport.h"
#include "engine/names/DictKinds.h"
#include "support/MessageCapture.h"
#include "util/process/CancelToken.h"
#include "util/process/Progress.h"

using namespace yomira::test;
namespace fs = std::filesystem;

namespace {

// The first lines of a file, each ending with '\n'.
std::string firstLines(const fs::path& path, int count)
{
    std::ifstream in(path, std::ios::binary);
    std::string text;
    std::string line;
    // A file with fewer lines is returned whole, and its last line gets a '\n' even if it had
    // none.
    for (int n = 0; n < count && std::getline(in, line); ++n)
        text += line + '\n';
    return text;
}

QString qpath(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// UTF-16LE with its byte-order mark.
std::string utf16le(const QString& text)
{
    // The mark U+FEFF with its low byte first, the order the loop uses too: к (U+043A) becomes 3A
    // 04. A character outside the basic plane is two QChars and goes out as two units.
    std::string bytes = "\xFF\xFE";
    for (const QChar c : text) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    return bytes;
}

// Installs the text as the DSL file of that name from a download folder; one dictionary listed.
void installDsl(DictCenter& center, const std::string& name, const std::string& text)
{
    TempDir downloads;
    const fs::path source = downloads.file(name + ".dsl8");
    writeFile(source, text);
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on to its
    // searches. The count of 1 needs a list that was empty before, so callers delete the
    // dictionary at the end of each round.
    ASSERT_TRUE(center.installDict(qpath(source), {}, nullptr));
    ASSERT_EQ(center.countDicts(), 1);
}

// A search for the query finds entries, the article among them, and the query as a headword:
// the text written.
std::string expectFound(DictCenter& center, const QString& query, const char* article)
{
    const std::string name = query.toStdString();
    CStyleTextHandler output(0x1000, 100);
    // EXPECT and not ASSERT, which can only be used in a function that returns void.
    EXPECT_GT(center.doSearch(query, output, nullptr), 0) << name;
    std::string text(output.GetText());
    EXPECT_NE(text.find(article), std::string::npos) << name << ": " << text;
    // A second way in: the headword list has to know the query too, not only the full search.
    EXPECT_GT(center.owner().FindHeadwords(query, nullptr).rowCount(), 0) << name;
    return text;
}

} // namespace

TEST(DictCenterInstall, ArchivePaths)
{
    // No file is made for these paths, so the name alone decides. The ending is matched in either
    // case (.ZIP), .xz is not among the archives, and a .dz is a dictionary in itself, not a
    // package to unpack.
    const struct {
        const char* path;
        bool archive;
    } cases[] = { { "a.ZIP", true }, { "b.tar.gz", true }, { "/x/y.bz2", true }, { "z.tar", true },
        { "c.tar.xz", false }, { "d.dic.dz", false }, { "edict", false } };
    for (const auto& c : cases)
        EXPECT_EQ(DictCenter::isArchivePath(c.path), c.archive) << c.path;
}

TEST_F(CenterTest, InstallingADslFileConvertsItToUtf8AndListsIt)
{
    TempDir downloads;
    const fs::path source = downloads.file("foo.DSL");
    writeFile(source,
        utf16le(
            QStringLiteral("#NAME \"Foo\"\r\n#INDEX_LANGUAGE \"English\"\r\n"
                           "#CONTENTS_LANGUAGE \"Russian\"\r\n\r\ncat\r\n\t[m1]кошка[/m]\r\n")));

    // The bridge records pointers, so the check below wants this very progress object closed, and
    // closed once.
    CProgressT downloadBar;
    EXPECT_TRUE(center().installDict(qpath(source), {}, &downloadBar));
    EXPECT_EQ(bridge->closedStatus, std::vector<CProgressT*> { &downloadBar })
        << "the download's status window closes once its install is over";
    // The stem stays and the ending changes: foo.DSL becomes foo.dsl8.
    const fs::path converted = dicts() / "foo.dsl8";
    ASSERT_TRUE(fs::exists(converted));
    EXPECT_TRUE(fs::exists(source)) << "the source stays";
    // The literal here is UTF-8, so its bytes can be found only if the text is no longer UTF-16.
    EXPECT_NE(readFile(converted).find("кошка"), std::string::npos) << "UTF-8";
    ASSERT_EQ(listed(), std::vector<std::string> { "foo.dsl8" });
    EXPECT_EQ(center().getDict(0)->GetKind(), DictKind::Dsl8);
    ASSERT_TRUE(center().getDict(0)->IsIndexed());

    CStyleTextHandler output(0x1000, 100);
    // Searched without a wait: the install has to list and index the dictionary before it returns.
    // Only its alert may come later, and that is awaited.
    EXPECT_GT(center().doSearch(QStringLiteral("cat"), output, nullptr), 0);
    EXPECT_NE(std::string(output.GetText()).find("кошка"), std::string::npos);
    ASSERT_TRUE(waitUntil([&] { return bridge->alerts.size() == 1; }));
    EXPECT_EQ(bridge->messages(), QStringList { "'foo.dsl8' dictionary is successfully installed" });
}

// A DSL file whose text cannot be read installs nothing and says why.
TEST_F(CenterTest, ADslFileThatCannotBeReadIsRefusedWithTheReason)
{
    // utf16le gives an even number of bytes, so the added x leaves half a unit at the end of the
    // first. In the second, E9 would open a three-byte UTF-8 sequence, but a line feed follows it.
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        { "cut.dsl", utf16le(QStringLiteral("#NAME \"Cut\"\r\ncat\r\n\tkoshka\r\n")) + "x",
            "Fail to install 'cut.dsl' dictionary. Its UTF-16 text ends inside a character." },
        { "latin.dsl8", "#NAME \"Latin\"\n\ncaf\xE9\n\tcoffee\n",
            "Fail to install 'latin.dsl8' dictionary. Its text is neither UTF-16 nor UTF-8." },
    };
    for (const auto& c : cases) {
        TempDir downloads;
        // Cleared in each round, or the wait below would be satisfied by the alert of the round
        // before.
        bridge->alerts.clear();
        writeFile(downloads.file(c.name), c.bytes);
        EXPECT_FALSE(center().installDict(qpath(downloads.file(c.name)), {}, nullptr)) << c.name;
        EXPECT_TRUE(listed().empty()) << c.name;
        ASSERT_TRUE(waitUntil([&] { return !bridge->alerts.empty(); })) << c.name;
        EXPECT_EQ(bridge->messages(), QStringList { c.message });
    }
    // The name a conversion of cut.dsl would have written to; a refused file must leave no part of
    // itself there.
    EXPECT_FALSE(fs::exists(dicts() / "cut.dsl8"));
}

// DSL files as they come (CR LF, LF or CR line ends, blank lines between the cards or none)
// read the same once installed: each card's headword is found and shows its own article.
TEST_F(CenterTest, ADslFileReadsTheSameWhateverItsLineEnds)
{
    // between goes in after the header and after the first card. The lf layout thus gives the two
    // header lines, an empty line, cat and its article, an empty line, then dog and its article.
    const struct {
        const char* name;
        std::string lineEnd;
        std::string between;
    } layouts[] = {
        { "crlf", "\r\n", "\r\n" },
        { "crlf-packed", "\r\n", "" },
        { "lf", "\n", "\n" },
        { "cr", "\r", "" },
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const std::string& end = layout.lineEnd;
        installDsl(center(), layout.name,
            "#NAME \"Words\"" + end + "#INDEX_LANGUAGE \"English\"" + end + layout.between
                + "cat" + end + "\t[m1]кошка[/m]" + end + layout.between + "dog" + end
                + "\t[m1]собака[/m]" + end);
        // The other article is checked as well: if the end of a card were missed, cat would run on
        // into the next card and show собака too.
        const struct {
            const char* query;
            const char* article;
            const char* otherArticle;
        } lookups[] = { { "cat", "кошка", "собака" }, { "dog", "собака", "кошка" } };
        for (const auto& lookup : lookups) {
            const std::string text
                = expectFound(center(), QString::fromUtf8(lookup.query), lookup.article);
            EXPECT_EQ(text.find(lookup.otherArticle), std::string::npos)
                << lookup.query << ": " << text;
        }
        // installDsl wants exactly one dictionary listed, so each round has to leave the list
        // empty.
        center().deleteDictAtIndex(0);
    }
}

// A DSL file's Japanese headwords are found by a word search, whatever its line ends, as its
// glosses are.
TEST_F(CenterTest, TheJapaneseHeadwordsOfADslFileAreFound)
{
    // The header ends its lines as the rest of the layout does. The bare one has no header, so the
    // headwords must be found without a language named in the file.
    const struct {
        const char* name;
        std::string lineEnd;
        std::string header;
    } layouts[] = {
        { "crlf", "\r\n", "#INDEX_LANGUAGE \"Japanese\"\r\n#CONTENTS_LANGUAGE \"English\"\r\n" },
        { "lf", "\n", "#INDEX_LANGUAGE \"Japanese\"\n#CONTENTS_LANGUAGE \"English\"\n" },
        { "bare", "\n", "" }, // no languages named
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const std::string& end = layout.lineEnd;
        installDsl(center(), layout.name,
            "#NAME \"Words\"" + end + layout.header + end + "試験語" + end
                + "\t[m1][trn]test word[/trn][/m]" + end + end + "日本" + end
                + "\t[m1][trn]Japan[/trn][/m]" + end);
        expectFound(center(), QStringLiteral("試験語"), "test word");
        expectFound(center(), QStringLiteral("日本"), "Japan");
        // The other direction, from a word of the gloss to the card. expectFound asks for a
        // headword row too, so the gloss word has to give one as well.
        expectFound(center(), QStringLiteral("test"), "試験語");
        center().deleteDictAtIndex(0);
    }
}

TEST_F(CenterTest, AnInstalledNameIsAPlainFileNameInTheDictsFolder)
{
    TempDir downloads;
    const fs::path source = downloads.file("animals.txt");
    writeFile(source, "cat\tkoshka\n");

    // Only the last part of the wanted name counts. Taken as a path from Dicts it would lead two
    // levels up, so the checks below look in the data folder and in its parent.
    EXPECT_TRUE(center().installDict(qpath(source), QStringLiteral("../../animals.txt"), nullptr));
    EXPECT_TRUE(fs::exists(dicts() / "animals.txt"));
    EXPECT_FALSE(fs::exists(mData.path() / "animals.txt"));
    EXPECT_FALSE(fs::exists(mData.path().parent_path() / "animals.txt"));

    // Here the last part is . or .., which names no file, so the install is refused and not given
    // some other name.
    for (const char* name : { "..", ".", "x/.." }) {
        EXPECT_FALSE(center().installDict(qpath(source), QString::fromUtf8(name), nullptr)) << name;
    }
    // The whole content is compared, so any stray file fails the test. The two .idxn files belong
    // to the index of animals.txt, and stardict was made by the fixture.
    EXPECT_EQ(folderEntryNames(dicts()),
        (std::vector<std::string> {
            "animals.txt", "animals.txt.idxn", "animals.txt.idxn-grams", "stardict" }))
        << "no temporary copy is left";
}

// An install is a part of the job that runs it: cancelling that job (quitting, the caller's own
// Cancel) stops the install's index build, and nothing half-built is listed.
TEST_F(CenterTest, CancellingTheCallingJobStopsTheInstall)
{
    TempDir downloads;
    const fs::path source = downloads.file("animals.txt");
    std::string lines;
    // 20,000 different headwords give the index build real work, so it has something to be stopped
    // in.
    for (int n = 0; n < 20000; ++n)
        lines += "cat" + std::to_string(n) + "\tkoshka\n";
    writeFile(source, lines);

    const CancelToken job;
    const CancelScope scope(job);
    // Cancelled before the install begins, so the result does not depend on timing.
    job.cancel();
    center().installDict(qpath(source), {}, nullptr);
    EXPECT_TRUE(listed().empty());
}

// A file whose index fails at its install is named once, by the install's alert: the install
// answers false and sets the file aside, so the folder scan after it neither indexes it again
// nor names it in the log once more.
TEST_F(CenterTest, AnInstallWhoseIndexFailsFailsOnceAndSetsTheFileAside)
{
    TempDir downloads;
    // The name is that of an EDICT file, while this one line gives an index build that fails.
    writeFile(downloads.file("edict"), "x\n");
    // Must exist before the install, or it would miss the line the failure writes to the log.
    const MessageCapture log;
    EXPECT_FALSE(center().installDict(qpath(downloads.file("edict")), {}, nullptr));
    EXPECT_TRUE(center().owner().IsSetAside((dicts() / "edict").c_str()));
    ASSERT_TRUE(waitForRun());
    // Long enough for a folder scan that follows the copy; one that took the file up again would
    // add a second log line or alert.
    settle(std::chrono::milliseconds(2500));
    EXPECT_EQ(
        bridge->messages(), QStringList { QStringLiteral("Fail to install 'edict' dictionary.") });
    EXPECT_EQ(log.lines().filter(QStringLiteral("its index failed")).size(), 1);
    EXPECT_TRUE(listed().empty());
}

TEST_F(CenterTest, ReinstallingReplacesTheListedDictionaryOnceAndAMissingSourceChangesNothing)
{
    TempDir downloads;
    const fs::path source = downloads.file("animals.txt");
    writeFile(source, "cat\tkoshka\n");
    ASSERT_TRUE(center().installDict(qpath(source), {}, nullptr));
    // One line more under the same name, so the comparison below can tell a new copy from the old
    // file left in place.
    writeFile(source, "cat\tkoshka\ndog\tsobaka\n");
    ASSERT_TRUE(center().installDict(qpath(source), {}, nullptr));
    EXPECT_EQ(listed(), std::vector<std::string> { "animals.txt" });
    EXPECT_EQ(readFile(dicts() / "animals.txt"), readFile(source));

    // Emptied so that the check below sees only what the failing install does.
    bridge->closedStatus.clear();
    EXPECT_FALSE(center().installDict(qpath(downloads.file("gone.txt")), {}, nullptr));
    EXPECT_EQ(listed(), std::vector<std::string> { "animals.txt" });
    EXPECT_TRUE(bridge->closedStatus.empty());
    // Looked for among the messages, since the alerts of the two installs before can be there as
    // well.
    EXPECT_TRUE(bridge->messages().contains(
        QStringLiteral("File %1 does not exist").arg(qpath(downloads.file("gone.txt")))));
}

TEST_F(CenterTest, ConfirmingAnInstallAsksToReplaceWhatIsListed)
{
    TempDir downloads;
    const fs::path source = downloads.file("animals.txt");
    writeFile(source, "cat\tkoshka\n");
    // Refused without a question: the first message checked below is already the one about
    // animals.txt.
    EXPECT_FALSE(center().canInstallDict(qpath(downloads.file("notes.idx"))));
    bridge->answers = { kAlertFirstButton };
    EXPECT_TRUE(center().canInstallDict(qpath(source)));
    ASSERT_TRUE(center().installDict(qpath(source), {}, nullptr));
    // The dictionary is listed by now, so the question is the one about replacing it. Its buttons
    // are Replace and Cancel in that order, which makes the second button a refusal.
    bridge->answers = { kAlertSecondButton };
    EXPECT_FALSE(center().canInstallDict(qpath(source)));
    EXPECT_EQ(bridge->messages().first(),
        QStringLiteral("Do you want to install 'animals.txt' dictionary?"));
    EXPECT_EQ(bridge->alerts.back().buttons, (QStringList { "Replace", "Cancel" }));
}

TEST_F(CenterTest, ReIndexingPutsADictionaryThroughTheIndexer)
{
    // Written straight into the folder, so the scan lists it and no install is involved.
    writeFile(dicts() / "animals.txt", "cat\tkoshka\n");
    ASSERT_TRUE(waitUntil([&] { return listed().size() == 1 && center().canIndex(); }));
    // Lets the rest of the first run pass, so that the waits below are for the re-index alone.
    settle();
    bridge->alerts.clear();
    // No such file is listed, so there is nothing to index.
    EXPECT_FALSE(center().reIndex(qpath(dicts() / "plants.txt")));
    EXPECT_TRUE(center().reIndex(qpath(dicts() / "animals.txt")));
    ASSERT_TRUE(waitForRun());
    EXPECT_EQ(listed(), std::vector<std::string> { "animals.txt" });
    EXPECT_TRUE(center().getDict(0)->IsIndexed());
    EXPECT_TRUE(center().canReIndexSet({ 0 }));
    // Only one dictionary is listed: index 3 alone leaves nothing to do, while 0 together with the
    // missing 7 is still accepted for the sake of 0.
    EXPECT_FALSE(center().canReIndexSet({ 3 }));
    EXPECT_TRUE(center().reIndexSet({ 0, 7 }));
    ASSERT_TRUE(waitForRun());
    EXPECT_TRUE(center().getDict(0)->IsIndexed());
}

TEST_F(CenterTest, WadokuInAnotherEncodingIsConvertedOnItsOwnThreadAndItsArchiveFolderRemoved)
{
    QTemporaryDir unpacked;
    ASSERT_TRUE(unpacked.isValid());
    // The source lies inside the folder passed as the last argument. That is the condition for
    // removing the folder; another test covers a source that lies elsewhere.
    const fs::path source = fs::path(unpacked.path().toStdString()) / "wadoku.txt";
    writeFile(source, "猫 [ねこ] /Katze/\n犬 [いぬ] /Hund/\n");

    EXPECT_TRUE(center().installDict(qpath(source), {}, nullptr, unpacked.path()));
    // installDict returns true before the conversion is over, so the alert is taken as its end.
    // The converted file, the list and the folder are looked at only after it.
    ASSERT_TRUE(waitUntil([&] { return bridge->alerts.size() == 1; }));
    EXPECT_EQ(
        bridge->messages().first(), QStringLiteral("'wadoku' dictionary is successfully installed"))
        << bridge->messages().join('|').toStdString();
    EXPECT_TRUE(fs::exists(dicts() / "wadoku"));
    EXPECT_EQ(listed(), std::vector<std::string> { "wadoku" });
    EXPECT_FALSE(fs::exists(source.parent_path())) << "the unpacked archive is removed";
}

// Files copied into the folder are indexed without a modal alert, all of them named in the
// status line; each install the user asked for gets its own alert, however the runs fall.
TEST_F(CenterTest, OnlyInstallsTheUserAskedForGetAnAlertOneEach)
{
    for (const char* name : { "one.txt", "two.txt", "three.txt" })
        writeFile(dicts() / name, "cat\tkoshka\n");
    ASSERT_TRUE(waitUntil([&] { return listed().size() == 3 && center().canIndex(); }));
    // No event marks an alert that does not come, so a pause gives a wrong one time to show.
    settle();
    EXPECT_TRUE(bridge->alerts.empty()) << bridge->messages().join('|').toStdString();
    // Joined, because the three may be named in one line or in several, depending on how many runs
    // took them.
    const QString named = bridge->statusLines().join(QLatin1Char(' '));
    for (const char* name : { "one", "two", "three" })
        EXPECT_TRUE(named.contains(QLatin1String(name))) << named.toStdString();

    TempDir downloads;
    // The second install is asked for without waiting for the first, so their conversions and runs
    // may overlap.
    for (const char* name : { "wadoku.txt", "wadoku2.txt" }) {
        writeFile(downloads.file(name), "猫 [ねこ] /Katze/\n");
        EXPECT_TRUE(center().installDict(qpath(downloads.file(name)), {}, nullptr));
    }
    // Two alerts and no run going; the pause after it would bring out a third alert.
    ASSERT_TRUE(waitUntil([&] { return bridge->alerts.size() >= 2 && center().canIndex(); }));
    settle();
    QStringList messages = bridge->messages();
    // Either may finish first, so the order is made fixed: the quote after wadoku sorts before the
    // 2.
    messages.sort();
    EXPECT_EQ(messages,
        (QStringList { QStringLiteral("'wadoku' dictionary is successfully installed"),
            QStringLiteral("'wadoku2' dictionary is successfully installed") }));
}

TEST_F(CenterTest, QuittingDuringAWadokuConversionNeitherHangsNorLosesTheConvertedFile)
{
    TempDir downloads;
    const fs::path source = downloads.file("wadoku.txt");
    std::string text;
    // 20,000 lines, to make it likely that the conversion is still busy when the centre is
    // destroyed below.
    for (int n = 0; n < 20000; ++n)
        text += "猫 [ねこ] /Katze/\n";
    writeFile(source, text);
    EXPECT_TRUE(center().installDict(qpath(source), {}, nullptr));
    // The conversion thread asks the main thread for the list before and after converting;
    // the main thread is now waiting for that thread instead.
    mCenter.reset();
    // Checked with no wait, so destroying the centre has to include waiting for the conversion to
    // finish its file.
    EXPECT_TRUE(fs::exists(dicts() / "wadoku")) << "the next start opens and indexes it";
    EXPECT_GT(fs::file_size(dicts() / "wadoku"), 0U);
    // Whatever the conversion queued for the main thread gets its chance here, after the centre
    // has gone, and must not raise an alert.
    settle();
    EXPECT_TRUE(bridge->alerts.empty());
}

TEST_F(CenterTest, AnExtractionFolderTheSourceIsNotInIsKept)
{
    QTemporaryDir unrelated;
    TempDir downloads;
    const fs::path source = downloads.file("wadoku.txt");
    writeFile(source, "猫 [ねこ] /Katze/\n");
    // The folder is named but the source is not in it. Removing it would delete something the
    // install did not use.
    EXPECT_TRUE(center().installDict(qpath(source), {}, nullptr, unrelated.path()));
    ASSERT_TRUE(waitUntil([&] { return !bridge->alerts.empty(); }));
    EXPECT_TRUE(fs::exists(unrelated.path().toStdString()));
    EXPECT_TRUE(fs::exists(source));
}

// Adds nothing to the fixture; it gives the tests on real data a suite name of their own, by which
// a test filter can choose them.
class DictCenterRealData : public CenterTest { };

TEST_F(DictCenterRealData, ACopiedNamesDictionaryIsIndexedInTheBackgroundAndDroppedWhenDeleted)
{
    const auto enamdict = realDataFile("enamdict");
    if (!enamdict)
        GTEST_SKIP() << "enamdict is not installed (Debian package enamdict)";
    // 5,000 lines keep the build short and still hold the name looked up below.
    writeFile(dicts() / "enamdict", firstLines(*enamdict, 5000));
    // Two posts for one new file: the scan's when it finds the file, then the indexer's at the end
    // of its run.
    ASSERT_TRUE(waitUntil([&] { return posters.size() == 2; }));
    EXPECT_EQ(posters[0], &center());
    EXPECT_EQ(posters[1], &center().indexer());
    ASSERT_EQ(listed(), std::vector<std::string> { "enamdict" });
    EXPECT_TRUE(center().getDict(0)->IsIndexed());
    ASSERT_TRUE(waitUntil(
        [&] { return bridge->statusLines().contains(QStringLiteral("Indexed and added: enamdict")); }));
    settle();
    EXPECT_TRUE(bridge->messages().isEmpty()) << "a copied file is no install the user asked for";
    EXPECT_EQ(posters.size(), 2U);

    // The names dictionary answers the translators' name look-up, in Shift-JIS.
    char line[256];
    // Neither a match nor a miss gives -1, so both checks of fit show that it was written.
    int16_t fit = -1;
    const int64_t length
        = center().tryTranslateAsName(sjis("かやの谷へ行く").c_str(), &fit, line, sizeof line);
    // A negative length would become a huge size_t, so it is cut to 0 and the comparison simply
    // fails.
    EXPECT_EQ(std::string(line, static_cast<size_t>(std::max<int64_t>(length, 0))),
        sjis("かやの谷 [かやのだに] /(p) Kayanodani/"));
    // Four characters of two bytes each in Shift-JIS.
    EXPECT_EQ(fit, 8) << "the bytes of かやの谷";
    EXPECT_EQ(center().tryTranslateAsName(sjis("ぬぬぬ").c_str(), &fit, line, sizeof line), 0);
    EXPECT_EQ(fit, 0);

    // Counted afresh: a removal needs no index run, so only one post is expected.
    posters.clear();
    fs::remove(dicts() / "enamdict");
    ASSERT_TRUE(waitUntil([&] { return listed().empty(); }));
    settle();
    EXPECT_EQ(posters.size(), 1U);
}

TEST_F(DictCenterRealData, ADictdDictionaryBecomesAStarDictOneAndEdictIsFoundByItsShortName)
{
    const auto index = realDataFile("freedict-jpn-rus.index");
    const auto data = realDataFile("freedict-jpn-rus.dict.dz");
    const auto edict = realDataFile("edict");
    if (!index || !data || !edict)
        GTEST_SKIP() << "freedict-jpn-rus or edict is not installed";
    TempDir downloads;
    // Both halves go into one folder under the same stem. The install is given only the .dict.dz
    // and has to find the .index beside it.
    fs::copy_file(*index, downloads.file("freedict-jpn-rus.index"));
    fs::copy_file(*data, downloads.file("freedict-jpn-rus.dict.dz"));

    EXPECT_TRUE(
        center().installDict(qpath(downloads.file("freedict-jpn-rus.dict.dz")), {}, nullptr));
    // A dictionary of several files gets its own folder below stardict, and the list shows it by
    // its data file.
    const fs::path folder = dicts() / "stardict" / "freedict-jpn-rus";
    for (const char* name :
        { "freedict-jpn-rus.dict.dz", "freedict-jpn-rus.idx", "freedict-jpn-rus.ifo" })
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    // The texts are written again in headword order, which the .ifo says.
    EXPECT_NE(readFile(folder / "freedict-jpn-rus.ifo").find("\ndataorder=index\n"),
        std::string::npos);
    EXPECT_EQ(listed(), std::vector<std::string> { "freedict-jpn-rus.dict.dz" });

    writeFile(downloads.file("edict"), firstLines(*edict, 3000));
    EXPECT_TRUE(center().installDict(qpath(downloads.file("edict")), {}, nullptr));
    // Two dictionaries are listed by now, so the short name has to pick the right one.
    const CZDict* found = center().getDictByShortName("edict");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(fs::path(found->GetPath()).filename().string(), "edict");
}
