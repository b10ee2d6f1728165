#include "japanese/Conjugation.h"

#include "support/TestSupport.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using yomira::test::sjis;
using yomira::test::utf8FromSjis;

namespace {

// The form of the verb (UTF-8) for one row, as UTF-8; "(none)" when the row does not apply.
std::string formOf(const ConjugationTable& table, const char* verb, int row, int16_t verbClass = 0)
{
    std::string out;
    if (!conjugateVerb(table, sjis(verb).c_str(), verbClass, table.ending[row], out))
        return "(none)";
    return utf8FromSjis(out);
}

// Row numbers by the form they make, for readable case tables.
constexpr int kFormalPresent = 1;
constexpr int kFormalPast = 2;
constexpr int kInformalNegative = 5;
constexpr int kInformalPast = 6;
constexpr int kTeForm = 8;
constexpr int kShould = 16;
constexpr int kConditionalEba = 17;
constexpr int kPotential = 22;
constexpr int kVolitional = 23;
constexpr int kPassive = 24;
constexpr int kCausative = 25;
constexpr int kCausativePassive = 26;
constexpr int kBrusqueImperative = 27;
constexpr int kImperativeNegative = 28;
constexpr int kZuForm = 31;

} // namespace

TEST(ConjugationTable, HoldsThirtyFiveRowsAndTheKanaRows)
{
    const ConjugationTable table;
    EXPECT_EQ(table.count, 35);
    EXPECT_STREQ(table.ending[0], "");
    EXPECT_EQ(table.ending[35], nullptr);
    EXPECT_STREQ(table.name[0], "Informal Present (Dictionary Form)");
    EXPECT_STREQ(table.name[13], "\"While\" form 1");
    EXPECT_STREQ(table.name[15], "-tari form (listing actions)");
    EXPECT_STREQ(table.name[35], "");
    EXPECT_EQ(table.kana[2], 0x82B7); // す
    EXPECT_EQ(table.kana[37], 0x82C2); // つ
    EXPECT_EQ(table.kana[40], 0x82ED); // わ
    EXPECT_EQ(table.kana[42], 0x82A4); // う

    ConjugationTable cleared;
    ConjugationTable::Clear(cleared.kana[5]);
    EXPECT_EQ(cleared.kana[5], 0);
}

TEST(ConjugateVerb, FiveGradeKakuGivesEveryRow)
{
    const std::vector<std::string> expected { "書く", "書きます", "書きました", "書きません",
        "書きませんでした", "書かない", "書いた", "書かなかった", "書いて", "書かないで",
        "書かなくて", "書きたい", "書きたがる", "書きながら", "書きがてら", "書いたり", "書くべき",
        "書けば", "書かなければ", "書いたら", "書かなかったら", "書きましょう", "書ける", "書こう",
        "書かれる", "書かせる", "書かせられる", "書け", "書くな", "書きなさい", "書きたまえ",
        "書かず", "書きやがる", "書くまい", "書くべし" };
    const ConjugationTable table;
    ASSERT_EQ(static_cast<int>(expected.size()), table.count);
    for (int row = 0; row < table.count; ++row)
        EXPECT_EQ(formOf(table, "書く", row, 1), expected[row]) << "row " << row;
}

// Every row of the two verbs with forms of their own: 行く (past and te forms in っ) and 来る,
// in kanji (class given, as the table's query does) and in kana (class detected).
TEST(ConjugateVerb, IkuAndKuruGiveEveryRow)
{
    struct Row {
        const char* iku;
        const char* kuruKanji;
        const char* kuruKana;
    };
    const std::vector<Row> rows {
        { "行く", "来る", "くる" },
        { "行きます", "来ます", "きます" },
        { "行きました", "来ました", "きました" },
        { "行きません", "来ません", "きません" },
        { "行きませんでした", "来ませんでした", "きませんでした" },
        { "行かない", "来ない", "こない" },
        { "行った", "来た", "きた" },
        { "行かなかった", "来なかった", "こなかった" },
        { "行って", "来て", "きて" },
        { "行かないで", "来ないで", "こないで" },
        { "行かなくて", "来なくて", "こなくて" },
        { "行きたい", "来たい", "きたい" },
        { "行きたがる", "来たがる", "きたがる" },
        { "行きながら", "来ながら", "きながら" },
        { "行きがてら", "来がてら", "きがてら" },
        { "行ったり", "来たり", "きたり" },
        { "行くべき", "来るべき", "くるべき" },
        { "行けば", "来れば", "くれば" },
        { "行かなければ", "来なければ", "こなければ" },
        { "行ったら", "来たら", "きたら" },
        { "行かなかったら", "来なかったら", "こなかったら" },
        { "行きましょう", "来ましょう", "きましょう" },
        { "行ける", "来られる", "こられる" },
        { "行こう", "来よう", "こよう" },
        { "行かれる", "来られる", "こられる" },
        { "行かせる", "来させる", "こさせる" },
        { "行かせられる", "来させられる", "こさせられる" },
        { "行け", "来い", "こい" },
        { "行くな", "来るな", "くるな" },
        { "行きなさい", "来なさい", "きなさい" },
        { "行きたまえ", "来たまえ", "きたまえ" },
        { "行かず", "来ず", "こず" },
        { "行きやがる", "来やがる", "きやがる" },
        { "行くまい", "来るまい", "くるまい" },
        { "行くべし", "来るべし", "くるべし" },
    };
    const ConjugationTable table;
    ASSERT_EQ(static_cast<int>(rows.size()), table.count);
    for (int r = 0; r < table.count; ++r) {
        const Row& row = rows[static_cast<size_t>(r)];
        EXPECT_EQ(formOf(table, "行く", r), row.iku) << "row " << r;
        EXPECT_EQ(formOf(table, "来る", r, 3), row.kuruKanji) << "row " << r;
        EXPECT_EQ(formOf(table, "くる", r), row.kuruKana) << "row " << r;
    }
    // In kana and in compounds too; other verbs in く keep い.
    EXPECT_EQ(formOf(table, "いく", kInformalPast), "いった");
    EXPECT_EQ(formOf(table, "出て行く", kTeForm), "出て行って");
    EXPECT_EQ(formOf(table, "持って来る", kPotential, 3), "持って来られる");
    EXPECT_EQ(formOf(table, "持ってくる", kZuForm), "持ってこず");
    EXPECT_EQ(formOf(table, "書く", kTeForm), "書いて");
    EXPECT_EQ(formOf(table, "引く", kInformalPast), "引いた");
}

TEST(ConjugateVerb, SoundChangesOfEachFiveGradeRow)
{
    struct Case {
        const char* verb;
        int row;
        const char* form;
    };
    const std::vector<Case> cases {
        { "買う", kInformalNegative, "買わない" }, { "買う", kFormalPresent, "買います" },
        { "買う", kInformalPast, "買った" }, { "買う", kTeForm, "買って" },
        { "買う", kVolitional, "買おう" }, { "待つ", kInformalNegative, "待たない" },
        { "待つ", kFormalPresent, "待ちます" }, { "待つ", kConditionalEba, "待てば" },
        { "待つ", kVolitional, "待とう" }, { "待つ", kInformalPast, "待った" },
        { "死ぬ", kInformalPast, "死んだ" }, { "泳ぐ", kTeForm, "泳いで" },
        { "話す", kInformalPast, "話した" }, { "話す", kTeForm, "話して" },
        { "遊ぶ", kInformalNegative, "遊ばない" }, { "遊ぶ", kInformalPast, "遊んだ" },
        { "読む", kPotential, "読める" },
        { "帰る", kInformalNegative, "帰らない" }, // only as class 1 given by the caller
    };
    const ConjugationTable table;
    for (const Case& c : cases)
        EXPECT_EQ(formOf(table, c.verb, c.row, 1), c.form) << c.verb << " row " << c.row;
}

TEST(ConjugateVerb, OneGradeAndIrregularVerbs)
{
    struct Case {
        const char* verb;
        int row;
        const char* form;
    };
    const std::vector<Case> cases {
        { "食べる", kInformalNegative, "食べない" },
        { "食べる", kInformalPast, "食べた" },
        { "食べる", kTeForm, "食べて" },
        { "食べる", kCausative, "食べさせる" },
        { "食べる", kPassive, "食べられる" },
        { "食べる", kPotential, "食べられる" },
        { "食べる", kCausativePassive, "食べさせられる" },
        { "食べる", kBrusqueImperative, "食べろ" },
        { "食べる", kConditionalEba, "食べれば" },
        { "食べる", kVolitional, "食べよう" },
        { "食べる", kImperativeNegative, "食べるな" },
        { "食べる", kFormalPresent, "食べます" },
        { "する", kInformalNegative, "しない" },
        { "する", kInformalPast, "した" },
        { "する", kTeForm, "して" },
        { "する", kCausative, "させる" },
        { "する", kPassive, "される" },
        { "する", kCausativePassive, "させられる" },
        { "する", kZuForm, "せず" },
        { "する", kConditionalEba, "すれば" },
        { "する", kPotential, "できる" },
        { "する", kBrusqueImperative, "しろ" },
        { "する", kVolitional, "しよう" },
        { "する", kFormalPresent, "します" },
        { "する", kShould, "するべき" },
        { "くる", kInformalNegative, "こない" },
        { "くる", kCausative, "こさせる" },
        { "くる", kPassive, "こられる" },
        { "くる", kZuForm, "こず" },
        { "くる", kConditionalEba, "くれば" },
        { "くる", kPotential, "こられる" },
        { "くる", kBrusqueImperative, "こい" },
        { "くる", kVolitional, "こよう" },
        { "くる", kFormalPresent, "きます" },
        { "くる", kInformalPast, "きた" },
        { "くる", kTeForm, "きて" },
    };
    const ConjugationTable table;
    for (const Case& c : cases)
        EXPECT_EQ(formOf(table, c.verb, c.row), c.form) << c.verb << " row " << c.row;
}

// The irregular forms replace only する or くる: a compound verb keeps its first part.
TEST(ConjugateVerb, CompoundIrregularVerbsKeepTheirPrefix)
{
    const ConjugationTable table;
    EXPECT_EQ(formOf(table, "勉強する", kFormalPresent), "勉強します");
    EXPECT_EQ(formOf(table, "勉強する", kPotential), "勉強できる");
    EXPECT_EQ(formOf(table, "持ってくる", kInformalNegative), "持ってこない");
    EXPECT_EQ(formOf(table, "持ってくる", kFormalPast), "持ってきました");
}

TEST(ConjugateVerb, RefusesVerbsItCannotConjugate)
{
    const ConjugationTable table;
    std::string out = "untouched";
    EXPECT_FALSE(conjugateVerb(table, sjis("る").c_str(), 0, table.ending[1], out));
    EXPECT_FALSE(conjugateVerb(table, "", 0, table.ending[0], out));
    EXPECT_FALSE(conjugateVerb(table, sjis("食べ").c_str(), 1, table.ending[1], out));
    EXPECT_FALSE(conjugateVerb(table, sjis("食べる").c_str(), 4, table.ending[1], out));
    EXPECT_EQ(out, "untouched");

    EXPECT_TRUE(conjugateVerb(table, sjis("食べる").c_str(), 0, nullptr, out));
    EXPECT_EQ(utf8FromSjis(out), "食べる");
}

TEST(DetectVerbClass, ByTheFinalKana)
{
    const std::vector<std::pair<const char*, int16_t>> cases { { "話す", 1 }, { "書く", 1 },
        { "泳ぐ", 1 }, { "遊ぶ", 1 }, { "読む", 1 }, { "死ぬ", 1 }, { "待つ", 1 }, { "買う", 1 },
        { "帰る", 2 }, { "食べる", 2 }, { "する", 3 }, { "勉強する", 3 }, { "くる", 3 },
        { "来る", 2 } };
    const ConjugationTable table;
    for (const auto& [verb, verbClass] : cases)
        EXPECT_EQ(detectVerbClass(table, sjis(verb).c_str()), verbClass) << verb;
}

TEST(ShiftVerbEnding, MovesTheKanaAlongItsRow)
{
    const ConjugationTable table;
    EXPECT_EQ(utf8FromSjis(*shiftVerbEnding(table, 0x82A4, 'a')), "わ"); // う
    EXPECT_EQ(utf8FromSjis(*shiftVerbEnding(table, 0x82C2, 'i')), "ち"); // つ over っ
    EXPECT_EQ(utf8FromSjis(*shiftVerbEnding(table, 0x82D4, 'e')), "べ"); // ぶ
    EXPECT_EQ(utf8FromSjis(*shiftVerbEnding(table, 0x82E9, 'x')), "る"); // unknown code: no move
    EXPECT_EQ(utf8FromSjis(*shiftVerbEnding(table, 0x82AE, '1')), "いだ"); // ぐ
    EXPECT_FALSE(shiftVerbEnding(table, 0x82A0, 'a')); // あ is no u-column kana
}
