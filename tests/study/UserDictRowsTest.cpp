#include <chrono>

#include "UserDictSupport.h"
#include "engine/styled/StyleTextHandler.h"
#include "formats/userdict/UserDict.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kLimitMessage = u"Maximal size of userDict is 6000 entries."_s;

// The display order as storage indexes.
std::vector<int> shownOrder(const UserDictModel& model)
{
    std::vector<int> order;
    for (int row = 0; row < model.count(); ++row)
        order.push_back(model.sortedItemAtRow(row));
    return order;
}

} // namespace

// The limit is on adding rows: a list at it or past it (a file of more rows loads whole)
// refuses every new row and says so, until deletions take it below the limit.
TEST_F(UserDictFixture, TheLimitRefusesEveryWayOfAddingARow)
{
    const int rows = UserDictModel::kMaxRows + 2;
    ASSERT_EQ(loadFile(savedFileOfRows(rows)), rows);
    settle(700ms);
    EXPECT_TRUE(mBridge->alerts.empty()) << mBridge->messages().join(u'\n').toStdString();

    EXPECT_FALSE(model().addNewWord());
    EXPECT_FALSE(model().addString(u"食べる [たべる] /(v1) to eat/"_s));
    EXPECT_FALSE(model().insertObject({ u"x"_s, {}, {}, {}, {} }, 0));
    EXPECT_EQ(model().addLine("x\ty"), -1);
    EXPECT_EQ(model().addWordListLine("a,b,c,d"), -1);
    EXPECT_EQ(model().addLineWL("a b c"), -1);
    EXPECT_EQ(model().count(), rows);
    EXPECT_FALSE(model().checkSize(false));
    // The message comes once the refusing event is over.
    EXPECT_TRUE(mBridge->alerts.empty());
    ASSERT_TRUE(waitUntil([&] { return !mBridge->alerts.empty(); }, 5s));
    settle(700ms);
    EXPECT_EQ(mBridge->messages(), QStringList(6, kLimitMessage));
    EXPECT_EQ(mBridge->alerts[0].buttons, QStringList { u"OK"_s });

    // Rows deleted below the limit make room again.
    for (int deleted = 0; deleted < 3; ++deleted) {
        EXPECT_FALSE(model().checkSize(false));
        EXPECT_TRUE(model().deleteRow(0));
    }
    EXPECT_TRUE(model().checkSize(false));
    EXPECT_TRUE(model().addNewWord());
    EXPECT_EQ(model().getEntryComponentAtIndex(UserDictModel::kMaxRows - 1, 0), u"word 6000"_s);
}

TEST_F(UserDictFixture, FormattedLines)
{
    struct Case {
        UserDictRow row;
        QByteArray line;
    };
    const std::vector<Case> cases = {
        { UserDictRow { u"日本"_s, u"にほん"_s, {}, u"Japan"_s, {} },
            "日本    \t[にほん]\t\tJapan\t\t\n" },
        { UserDictRow { u"cat"_s, u"kyatto"_s, {}, {}, {} }, "cat    \tkyatto\t\t\t\t\n" },
        { UserDictRow { u"abcdef"_s, u"にほん"_s, u"n"_s, {}, u"c"_s },
            "abcdef\tにほん\tn\t\tc\t\n" },
        { UserDictRow { u"カタカナ語"_s, u"かたかなご"_s, {}, {}, {} },
            "カタカナ語  \t[かたかなご]\t\t\t\t\n" },
        { UserDictRow { QString(), u"ねこ"_s, {}, u"cat"_s, {} }, "      \tねこ\t\tcat\t\t\n" },
        { UserDictRow { u"<new_word>"_s, u"x"_s, {}, {}, {} }, "\n" },
    };
    for (const Case& c : cases)
        ASSERT_TRUE(model().insertObject(c.row, model().count()));
    for (int index = 0; index < model().count(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(model().getLineAtIndex(index), cases[static_cast<size_t>(index)].line);
    }
    EXPECT_EQ(model().tabbedStringAtIndex(0), u"日本\tにほん\t\tJapan\t"_s);
    EXPECT_EQ(model().getLineAtIndex(99), QByteArray());
}

TEST_F(UserDictFixture, SortingOrdersTheDisplayRows)
{
    // Storage order: 0 Apple, 1 (no translation), 2 banana, 3 apple, 4 abcdefghijklmnopZ,
    // 5 abcdefghijklmnopA.
    ASSERT_EQ(loadFile("a\tx\t\tApple\n"
                       "b\tx\t\t\n"
                       "c\tx\t\tbanana\n"
                       "d\tx\t\tapple\n"
                       "e\tx\t\tabcdefghijklmnopZ\n"
                       "f\tx\t\tabcdefghijklmnopA\n"),
        6);
    struct Case {
        int column;
        int direction;
        std::vector<int> order;
    };
    const std::vector<Case> cases = {
        { 0, 1, { 0, 1, 2, 3, 4, 5 } }, { 0, 0, { 5, 4, 3, 2, 1, 0 } },
        // Same first 16 bytes: storage order; the empty translation last.
        { 4, 1, { 4, 5, 0, 3, 2, 1 } }, { 4, 0, { 1, 2, 3, 0, 5, 4 } },
        { 1, -1, { 5, 4, 3, 2, 1, 0 } }, // the direction kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << " " << c.direction);
        model().doSort(c.column, c.direction);
        EXPECT_EQ(shownOrder(model()), c.order);
    }
    EXPECT_EQ(model().sortColumn(), 1);
    EXPECT_EQ(model().sortDirection(), 0);
    EXPECT_EQ(model().sortedItemAtRow(-1), -1);
    EXPECT_EQ(model().sortedItemAtRow(6), -1);
    EXPECT_EQ(model().sortedIndexOfRow(5), 0);
    EXPECT_EQ(model().sortedIndexOfRow(42), 5);
    EXPECT_EQ(model().sortedIndexOfLastRow(), 0);

    // A new row is shown last until the order is rebuilt; a deletion rebuilds it.
    ASSERT_TRUE(model().addNewWord());
    EXPECT_EQ(model().sortedItemAtRow(6), 6);
    EXPECT_TRUE(model().deleteRow(0)); // the row shown first: storage 5
    EXPECT_EQ(shownOrder(model()), (std::vector<int> { 5, 4, 3, 2, 1, 0 }));
    EXPECT_EQ(model().getEntryComponentAtIndex(5, 0), u"word 7"_s);
}

TEST_F(UserDictFixture, EditsChangeTheShownRowAndTellTheWindows)
{
    ASSERT_EQ(loadFile("b\nc\na\n"), 3);
    model().doSort(1, 1); // shown: a, b, c
    const QObject table;
    EXPECT_TRUE(model().editEntryAtRow(0, 4, u"first\tgloss"_s, &table));
    EXPECT_EQ(model().getEntryComponentAtIndex(2, 3), u"first gloss"_s);
    EXPECT_TRUE(model().isDirty());
    ASSERT_EQ(mBridge->count(WindowMessage::UserDictChanged), 1);
    EXPECT_EQ(mBridge->windowCalls.back().sender, &table);

    EXPECT_FALSE(model().editEntryAtRow(3, 1, u"x"_s));
    EXPECT_FALSE(model().editEntryAtRow(0, 6, u"x"_s));
    EXPECT_FALSE(model().editEntryAtRow(0, 0, u"x"_s));

    // Without a sender the model itself is named.
    EXPECT_TRUE(model().insertObject({ u"z"_s, {}, {}, {}, {} }, -5));
    EXPECT_EQ(model().getEntryComponentAtIndex(0, 0), u"z"_s);
    EXPECT_EQ(mBridge->windowCalls.back().sender, &model());
    EXPECT_EQ(model().getEntryComponentAtIndex(0, 5), QString());
    EXPECT_EQ(model().getEntryComponentAtIndex(-1, 0), QString());
}

TEST_F(UserDictFixture, FindingRows)
{
    ASSERT_TRUE(model().addString(u"日本 [にほん] /(n) Japan/"_s));
    ASSERT_TRUE(model().addString(u"日曜日 [にちようび] /(n-adv) Sunday/"_s));
    ASSERT_TRUE(model().addString(u"ねこ cat"_s));
    EXPECT_EQ(model().findHeadword(u"日"_s), 0);
    EXPECT_EQ(model().findHeadword(u" 日曜 "_s), 1);
    EXPECT_EQ(model().findHeadword(u"Japan"_s), -1);
    EXPECT_EQ(model().findHeadword(u"  "_s), -1);
    EXPECT_EQ(model().findOneWord(u"にち"_s, -3), 1);
    EXPECT_EQ(model().findOneWord(u"日"_s, 1), 1);
    EXPECT_EQ(model().findOneWord(u"japan"_s, 0), -1); // case counts
    EXPECT_EQ(model().findOneWord(u"日"_s, 2), -1);

    CStyleTextHandler output(0x10000, 100);
    EXPECT_EQ(model().findWord(u"cat"_s, &output, SearchMode::Contains), 1);
    const std::string text(output.GetText(), static_cast<size_t>(output.GetLength()));
    EXPECT_EQ(text, "       ねこ  cat  \n");
    ASSERT_GE(output.GetRunCount(), 2);
    EXPECT_EQ(output.GetRun(1).scrpStartChar, static_cast<int32_t>(text.find("cat")));

    EXPECT_EQ(model().findWord(u"日"_s, nullptr, SearchMode::Contains), 2);
    EXPECT_EQ(model().findWord(u"日本"_s, nullptr, SearchMode::WholeWord), 1);
    EXPECT_EQ(model().findWord(u"ー"_s, nullptr, SearchMode::Contains), 0);
    EXPECT_EQ(model().findWord(u" ,"_s, nullptr, SearchMode::Contains), 0);
}

// A word is a row's word or reading, whole, letter case aside, as the dictionary set asks the
// installed list; a part of one, its translation, its part of speech or its comment is none,
// and the placeholder of a new row is no row. Without rows, nothing is a word.
TEST_F(UserDictFixture, AWordIsARowsWordOrReading)
{
    const std::vector<UserDictRow> rows = {
        UserDictRow { u"猫"_s, u"ねこ"_s, u"n"_s, u"cat"_s, u"a pet"_s },
        UserDictRow { u"Ice cream"_s, {}, u"n"_s, u"мороженое"_s, {} },
        UserDictRow { u"Собака"_s, u"sobaka"_s, {}, u"dog"_s, {} },
        UserDictRow { QString(), u"いぬ"_s, {}, u"dog"_s, {} },
        UserDictRow { UserDictModel::kPlaceholderWord.toString(), u"ねこぜ"_s, {}, u"stoop"_s, {} },
    };
    for (const UserDictRow& row : rows)
        ASSERT_TRUE(model().insertObject(row, model().count()));
    const UserDictList::Installed installed(
        std::shared_ptr<const UserDictList>(std::shared_ptr<void>(), &model()));
    CUserDict user;

    const struct {
        QString word;
        bool isWord;
    } cases[] = {
        { u"猫"_s, true },
        { u"ねこ"_s, true },
        { u"Ice cream"_s, true },
        { u"ice cream"_s, true },
        { u"ICE CREAM"_s, true },
        { u"СОБАКА"_s, true },
        { u"собака"_s, true },
        { u"Sobaka"_s, true },
        { u"いぬ"_s, true }, // a reading without a word
        { u"子猫"_s, false },
        { u"ねこじた"_s, false },
        { u"ice"_s, false },
        { u"cream"_s, false },
        { u"Ice cream cone"_s, false },
        { u"мороженое"_s, false }, // the translation
        { u"cat"_s, false },
        { u"dog"_s, false },
        { u"n"_s, false }, // the part of speech
        { u"a pet"_s, false }, // the comment
        { u"ねこぜ"_s, false }, // the placeholder row's
        { UserDictModel::kPlaceholderWord.toString(), false },
        { QString(), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(user.HasWord(c.word), c.isWord) << c.word.toStdString();

    while (model().count() > 0)
        ASSERT_TRUE(model().deleteRow(0));
    EXPECT_FALSE(user.HasWord(u"猫"_s));
    EXPECT_FALSE(user.HasWord(u"いぬ"_s));
}

namespace {

class CountingWatcher : public UserDictWatcher {
public:
    void firstRowsAdded() const override { ++heard; }
    mutable int heard = 0;
};

} // namespace

// The dictionary set lists the user dictionary once it holds rows: it hears each time the
// installed list goes from none to some, once for a load of many rows, and never of a list the
// engine does not search.
TEST_F(UserDictFixture, TheSetHearsOfTheInstalledListsFirstRowsOnly)
{
    const auto watcher = std::make_shared<CountingWatcher>();
    const UserDictWatcher::Installed listening(watcher);
    ASSERT_TRUE(model().addNewWord());
    EXPECT_EQ(watcher->heard, 0);
    ASSERT_TRUE(model().deleteRow(0));

    // Installed without taking it over: the fixture owns the model.
    const UserDictList::Installed installed(
        std::shared_ptr<const UserDictList>(std::shared_ptr<void>(), &model()));
    ASSERT_TRUE(model().addNewWord());
    ASSERT_TRUE(model().addNewWord());
    EXPECT_EQ(watcher->heard, 1);
    ASSERT_TRUE(model().deleteRow(0));
    ASSERT_TRUE(model().deleteRow(0));
    ASSERT_EQ(loadFile(savedFileOfRows(3)), 3);
    EXPECT_EQ(watcher->heard, 2);
    ASSERT_EQ(loadFile(savedFileOfRows(4)), 4);
    EXPECT_EQ(watcher->heard, 2);
    while (model().count() > 0)
        ASSERT_TRUE(model().deleteRow(0));
    EXPECT_TRUE(model().insertObject({ u"z"_s, {}, {}, {}, {} }, 0));
    EXPECT_EQ(watcher->heard, 3);
}
