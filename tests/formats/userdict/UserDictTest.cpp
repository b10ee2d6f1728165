/*
 * Installs a small in-memory model of four rows and checks what CUserDict reports and finds
 * through it: its fixed fields, the file behind it, and the two ways of searching. A model counts
 * as installed through a UserDictList::Installed object on the test's stack, so each test that
 * needs rows creates that object before the dictionary and keeps it until the end. The last test
 * installs none and expects zero entries, which holds only if no earlier model is still in place.
 */
#include "formats/userdict/UserDict.h"

#include "engine/names/DictKinds.h"
#include "engine/dict/Results.h"
#include "engine/styled/StyleTextHandler.h"
#include "engine/prefs/UserDictList.h"
#include "japanese/EncodingTable.h"

#include "formats/userdict/FakeUserDictList.h"
#include "support/TestSupport.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

std::shared_ptr<const UserDictList> fakeModel(const QString& path = {})
{
    // Three rows begin with ねこ and one does not, which is where the counts of 3 matches and 4
    // entries below come from. An empty path stands for a model without a file.
    return yomira::test::fakeUserDictList(
        { u"ねこ\tcat"_s, u"ねこじた\tcat's tongue"_s, u"ねこぜ\tstoop"_s, u"いぬ\tdog"_s }, path);
}

} // namespace

TEST(UserDict, TakesItsFieldsFromTheModel)
{
    const UserDictList::Installed model(fakeModel());
    CUserDict user;
    EXPECT_EQ(user.GetKind(), DictKind::User);
    EXPECT_EQ(user.GetEncoding(), Encoding::UTF8);
    EXPECT_EQ(user.GetSourceLanguage(), 133);
    EXPECT_EQ(user.GetTargetLanguage(), 133);
    EXPECT_STREQ(user.GetName(), "UserDict");
    EXPECT_EQ(user.GetEntryCount(), 4);
    EXPECT_TRUE(user.IsIndexed());
    EXPECT_NE(user.MakeIndex(nullptr), 0);
    // Starts at -1 so that the 0 checked below must have been written by GetText.
    int64_t length = -1;
    ASSERT_NE(user.GetText(length), nullptr);
    EXPECT_EQ(length, 0);

    // No file: no path, no size, no date.
    EXPECT_EQ(user.GetPath(), nullptr);
    EXPECT_EQ(user.GetDataSize(), 0);
    char date[64];
    EXPECT_FALSE(user.GetCreationDate(date, sizeof date));
}

TEST(UserDict, ReportsTheModelsFile)
{
    const yomira::test::TempDir folder;
    yomira::test::writeFile(folder.file("UserDict.utf8"), "ねこ\tcat\n");
    // The fake keeps the path without opening it, so its four rows have nothing to do with the
    // single line on disk.
    const UserDictList::Installed model(
        fakeModel(QString::fromStdString(folder.file("UserDict.utf8").string())));
    CUserDict user;
    ASSERT_NE(user.GetPath(), nullptr);
    EXPECT_EQ(std::string(user.GetPath()), folder.file("UserDict.utf8").string());
    // Bytes in the file: two kana of 3 bytes each, a tab, "cat" and the line feed, 6 + 1 + 3 + 1 =
    // 11.
    EXPECT_EQ(user.GetDataSize(), 11);
    char date[64];
    EXPECT_TRUE(user.GetCreationDate(date, sizeof date));
}

TEST(UserDict, HeadwordSearchGivesOneRowCountingTheMatches)
{
    const UserDictList::Installed model(fakeModel());
    CUserDict user;
    const SearchResult rowsFound = user.FindEntries(u"ねこ"_s, nullptr, nullptr);
    // Borrowed from rowsFound, which has to stay alive as long as this pointer is used.
    CResults* rows = rowsFound.rows.get();
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->RowCount(), 1);
    Result row {};
    rows->GetRow(0, row);
    EXPECT_EQ(row.items, 3);
    // Counted in characters here: ねこ is 2. Search, further down, reports the fit of the same word
    // in bytes.
    EXPECT_EQ(row.fitLen, 2);
    EXPECT_TRUE(row.root);
    EXPECT_EQ(rows->GetLevel(), 2);

    // A trailing blank counts in the fit but not in the level.
    const SearchResult blank = user.FindEntries(u"ねこ "_s, nullptr, nullptr);
    blank.rows->GetRow(0, row);
    EXPECT_EQ(row.fitLen, 3);
    EXPECT_EQ(blank.rows->GetLevel(), 2);

    // No rows: an empty list, never null.
    const SearchResult none = user.FindEntries(u"うま"_s, nullptr, nullptr);
    ASSERT_NE(none.rows, nullptr);
    EXPECT_EQ(none.rows->RowCount(), 0);
}

TEST(UserDict, SearchWritesTheMatchingRows)
{
    const UserDictList::Installed model(fakeModel());
    CUserDict user;
    const QByteArray query = u"ねこ"_s.toUtf8();
    unsigned char pascal[256] = {};
    // The query goes in as a length byte followed by UTF-8, so it can hold at most 255 bytes. For
    // ねこ the length byte is 6.
    pascal[0] = static_cast<unsigned char>(query.size());
    std::memcpy(pascal + 1, query.constData(), static_cast<size_t>(query.size()));
    CStyleTextHandler output(0x10000, 100);
    int16_t fit = 0;
    int64_t total = 0;
    EXPECT_EQ(user.Search(pascal, output, nullptr, &fit, &total), 3);
    // The fit is the whole query in bytes, 6, not its 2 characters.
    EXPECT_EQ(fit, query.size());
    EXPECT_EQ(total, 3);
    const std::string text(output.GetText(), static_cast<size_t>(output.GetLength()));
    // This gloss belongs to the second matching row, so finding it shows that the output goes on
    // past the first match.
    EXPECT_NE(text.find("cat's tongue"), std::string::npos);
}

TEST(UserDict, WithoutAModelThereAreNoRows)
{
    CUserDict user;
    EXPECT_EQ(user.GetEntryCount(), 0);
    EXPECT_EQ(user.GetPath(), nullptr);
    EXPECT_EQ(user.FindEntries(u"ねこ"_s, nullptr, nullptr).rows->RowCount(), 0);
}
