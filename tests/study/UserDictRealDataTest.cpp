/*
 * Runs the user dictionary on real edict lines, through the CUserDict adapter, and under a second
 * thread. Edict text is decoded, added line by line, compared field by field, then saved, reloaded
 * and searched. CUserDict is handed no model: it reaches the rows through the installed list, so
 * the model is loaded and installed first. The threaded test changes the model on one thread while
 * another searches it, and checks that each search saw a whole state.
 */
#include <atomic>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "UserDictSupport.h"
#include "engine/dict/Results.h"
#include "engine/styled/StyleTextHandler.h"
#include "formats/userdict/UserDict.h"
#include "japanese/EncodingConversion.h"

using namespace Qt::StringLiterals;

namespace {

// Lines of Debian's edict (EUC-JP) from the first line on.
std::vector<QString> edictLines(const std::filesystem::path& path, int first, int count)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<QString> lines;
    std::string line;
    for (int number = 0; std::getline(in, line) && static_cast<int>(lines.size()) < count;
         ++number) {
        // A line that fails to decode stays in as an empty string, so the result still counts one
        // entry per line read.
        if (number >= first)
            lines.push_back(createCFStringFromBytes(
                line.data(), static_cast<int64_t>(line.size()), Encoding::EUCJP)
                                .value_or(QString()));
    }
    return lines;
}

// The text as Mac Japanese holds it: CP932 reads the wave dash 〜 back as ～.
QString throughMacJapanese(const QString& text)
{
    char bytes[2048];
    int64_t converted = 0;
    const int64_t length
        = fromUnicode(text, bytes, sizeof bytes, Encoding::MacJapanese, &converted);
    return createCFStringFromBytes(bytes, length, Encoding::MacJapanese).value_or(QString());
}

} // namespace

class UserDictRealData : public UserDictFixture { };

TEST_F(UserDictRealData, EdictLinesThroughAddString)
{
    YOMIRA_REQUIRE_REAL_DATA(edict, "edict");
    const std::vector<QString> lines = edictLines(edict, 2000, 300);
    ASSERT_EQ(lines.size(), 300u);
    for (const QString& line : lines)
        ASSERT_TRUE(model().addString(line)) << line.toStdString();
    ASSERT_EQ(model().count(), 300);

    // "headword [reading] /glosses/", or "kana /glosses/" whose headword is the reading.
    for (int index = 0; index < 300; ++index) {
        const QString& line = lines[static_cast<size_t>(index)];
        SCOPED_TRACE(line.toStdString());
        const QString headword = throughMacJapanese(line.section(u' ', 0, 0));
        const UserDictRow& row = model().wordArray()[index];
        if (line.contains(u'[')) {
            EXPECT_EQ(row[0], headword);
            // Takes what lies between the first bracket and the next closing one: "日本 [にほん] /(n)
            // Japan/" gives にほん.
            EXPECT_EQ(row[1], throughMacJapanese(line.section(u'[', 1).section(u']', 0, 0)));
        } else {
            EXPECT_EQ(row[1], headword);
        }
        EXPECT_FALSE(row[3].isEmpty());
    }

    EXPECT_EQ(model().save(), 300);
    const std::string first = yomira::test::readFile(file());
    // This model reads the same folder, so it loads what the first one saved. Saving it again must
    // give identical bytes, which shows that a load and a save lose nothing.
    UserDictModel reloaded;
    EXPECT_EQ(reloaded.load(), 300);
    EXPECT_EQ(rowsOf(reloaded), rowsOf(model()));
    EXPECT_EQ(reloaded.save(), 300);
    EXPECT_EQ(yomira::test::readFile(file()), first);

    // A headword of the slice finds its row, written as its formatted line.
    const int index = model().findHeadword(u"あえぎ声"_s);
    ASSERT_GE(index, 0);
    CStyleTextHandler output(0x40000, 1000);
    const int found = model().findWord(u"あえぎ声"_s, &output, SearchMode::Contains);
    EXPECT_GE(found, 1);
    // The search output has spaces where the formatted line has tabs. The line is looked for
    // inside the text because a Contains search may list other rows too.
    const QByteArray expected = model().getLineAtIndex(index).replace('\t', ' ');
    const std::string text(output.GetText(), static_cast<size_t>(output.GetLength()));
    EXPECT_NE(text.find(expected.toStdString()), std::string::npos) << text;
}

TEST_F(UserDictFixture, TheUserDictionaryAdapterSearchesTheModel)
{
    ASSERT_EQ(loadFile("猫\tねこ\t\tcat\t\n子猫\tこねこ\t\tkitten\t\n犬\tいぬ\t\tdog\t\n"), 3);
    // The deleter does nothing because the fixture's unique_ptr owns the model; a normal one would
    // delete it twice.
    const std::shared_ptr<UserDictModel> shared(mModel.get(), [](UserDictModel*) {});
    const UserDictList::Installed installed(shared);
    CUserDict user;
    EXPECT_EQ(user.GetEntryCount(), 3);
    EXPECT_EQ(std::string(user.GetPath()), file().string());

    SearchSettings settings;
    settings.mode = SearchMode::Contains;
    const SearchResult rowsFound = user.FindEntries(u"猫"_s, nullptr, nullptr, settings);
    CResults* rows = rowsFound.rows.get();
    ASSERT_EQ(rows->RowCount(), 1);
    Result row {};
    rows->GetRow(0, row);
    // The matches share one result row, whose items counts them: 猫 and 子猫 contain the query, 犬
    // does not.
    EXPECT_EQ(row.items, 2);

    const QByteArray query = u"kitten"_s.toUtf8();
    // A Pascal string: the first byte holds the length, 6 for "kitten", and the text follows
    // without a terminator.
    unsigned char pascal[256] = { static_cast<unsigned char>(query.size()) };
    std::memcpy(pascal + 1, query.constData(), static_cast<size_t>(query.size()));
    CStyleTextHandler output(0x10000, 100);
    int16_t fit = 0;
    int64_t total = 0;
    EXPECT_EQ(user.Search(pascal, output, nullptr, &fit, &total, settings), 1);
    // Tabs come out as spaces: four of padding and one tab make the five after 子猫, and the empty
    // part of speech leaves two before kitten.
    EXPECT_EQ(std::string(output.GetText(), static_cast<size_t>(output.GetLength())),
        "子猫     [こねこ]  kitten  \n");
}

TEST_F(UserDictFixture, SearchesOnAnotherThreadSeeTheRowsBeforeOrAfterEachChange)
{
    // The window loads files and edits rows on the model's thread while another thread searches
    // the user dictionary over and over: every search counts the rows of a whole state, and
    // names one of the files.
    const auto catRows = [](int count) {
        // Every row holds "cat", so the number of hits equals the number of rows in the state
        // searched.
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "猫" + std::to_string(i) + "\tねこ\t\tcat\t\n";
        return text;
    };
    const QString fewer = QString::fromStdString(mFolder.file("fewer.utf8").string());
    const QString more = QString::fromStdString(mFolder.file("more.utf8").string());
    yomira::test::writeFile(fewer.toStdString(), catRows(100));
    yomira::test::writeFile(more.toStdString(), catRows(200));
    ASSERT_EQ(model().load(more), 200);
    const std::shared_ptr<UserDictModel> shared(mModel.get(), [](UserDictModel*) {});
    const UserDictList::Installed installed(shared);
    CUserDict user;
    ASSERT_TRUE(user.SearchesAtOnce());

    // Column 4 is the translation, so "dog" drops the hits to 199 and "cat" restores 200; the
    // deletion and insertion do the same. The row is copied first because deleteRow takes it out
    // of the array.
    const auto flipFirstRow = [this] {
        EXPECT_TRUE(model().editEntryAtRow(0, 4, u"dog"_s));
        EXPECT_TRUE(model().editEntryAtRow(0, 4, u"cat"_s));
        const UserDictRow first = model().wordArray()[model().sortedItemAtRow(0)];
        EXPECT_TRUE(model().deleteRow(0));
        EXPECT_TRUE(model().insertObject(first, 0));
    };
    // Ends on the larger file, so each round starts from 200 rows. A search that met a half-loaded
    // list would give a count other than 100 or 200.
    const auto loadEach = [&] {
        EXPECT_EQ(model().load(fewer), 100);
        EXPECT_EQ(model().load(more), 200);
    };
    const struct {
        const char* name;
        std::function<void()> change;
        std::set<int> counts;
    } cases[] = {
        { "a row edited, removed and put back", flipFirstRow, { 199, 200 } },
        { "the rows loaded from one file, then another", loadEach, { 100, 200 } },
    };
    SearchSettings settings;
    settings.mode = SearchMode::Contains;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> done = false;
        std::atomic<int> searches = 0;
        // Only the searcher writes this, and it is read after join, so it needs no lock.
        std::vector<std::string> wrong;
        std::thread searcher([&] {
            while (!done) {
                // Held to the end of the pass, so that the search, its row count and the path
                // pointer are all read under one hold.
                const auto held = user.HoldForSearch();
                const SearchResult found = user.FindEntries(u"cat"_s, nullptr, nullptr, settings);
                Result row {};
                // No row counts as 0, which is in neither case's set and so is recorded as wrong.
                const int items = found.rows->GetRow(0, row) ? row.items : 0;
                const char* path = user.GetPath();
                if (!c.counts.contains(items))
                    wrong.push_back(std::to_string(items) + " rows");
                if (!path || (QString::fromUtf8(path) != fewer && QString::fromUtf8(path) != more))
                    wrong.push_back(path ? path : "no path");
                ++searches;
            }
        });
        // At least 20 rounds, then more until 200 searches have run; the cap of 100000 ends the
        // loop if the searcher stalls, and the check after join then fails.
        for (int round = 0; round < 20 || (searches < 200 && round < 100000); ++round)
            c.change();
        done = true;
        searcher.join();
        EXPECT_GE(searches, 200);
        // The message is evaluated only when the expectation fails, so front() is not called on an
        // empty vector.
        EXPECT_TRUE(wrong.empty()) << wrong.size() << " searches, the first: " << wrong.front();
    }
}

TEST_F(UserDictFixture, TheSharedModelIsLoadedAndInstalled)
{
    // Written before the first sharedInstance call, which loads it: the count of 1 below is this
    // row.
    yomira::test::writeFile(file(), "猫\tねこ\n");
    const std::shared_ptr<UserDictModel> shared = UserDictModel::sharedInstance();
    EXPECT_EQ(UserDictModel::sharedInstance(), shared);
    EXPECT_EQ(shared->count(), 1);
    EXPECT_EQ(UserDictList::sharedInstance().get(), shared.get());
    // Uninstalls the shared model, which would otherwise stay the installed list for later tests
    // in this process.
    UserDictList::install(nullptr);
}
