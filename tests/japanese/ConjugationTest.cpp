/*
 * Checks the verb conjugator against written-out Japanese forms. Test words are UTF-8 literals
 * that pass through sjis() on the way in and utf8FromSjis() on the way out, since the conjugator
 * works on Shift-JIS bytes. formOf joins these steps with a row's ending from a ConjugationTable,
 * and the tests compare its text with the expected form, for whole paradigms or for picked rows.
 * Other tests call class detection, the shift of the final kana and the refusals directly. Each
 * test builds its own table, so no state passes between them.
 */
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
    // conjugateVerb sees the row's ending, not its number. Class 0 leaves the class to be
    // detected; any other value is taken as the caller's word. Row 35 has a null ending, which
    // gives the verb back unchanged, so a row one too far does not show up as "(none)".
    if (!conjugateVerb(table, sjis(verb).c_str(), verbClass, table.ending[row], out))
        return "(none)";
    return utf8FromSjis(out);
}

// Row numbers by the form they make, for readable case tables.
constexpr int kFormalPresent = 1;
// The numbers index table.ending and must follow the order of the full lists below, counted from
// 0: for 書く, row 2 is 書きました and row 8 is 書いて. A row inserted in the table shifts all that follow
// it.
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
// The row in which する shows its せ stem: せず, against しない in row 5.
constexpr int kZuForm = 31;

} // namespace

TEST(ConjugationTable, HoldsThirtyFiveRowsAndTheKanaRows)
{
    const ConjugationTable table;
    EXPECT_EQ(table.count, 35);
    EXPECT_STREQ(table.ending[0], "");
    // The slot after the last row is null, and its name is empty, so the arrays hold at least 36
    // entries for 35 rows.
    EXPECT_EQ(table.ending[35], nullptr);
    EXPECT_STREQ(table.name[0], "Informal Present (Dictionary Form)");
    EXPECT_STREQ(table.name[13], "\"While\" form 1");
    EXPECT_STREQ(table.name[15], "-tari form (listing actions)");
    EXPECT_STREQ(table.name[35], "");
    // A kana is kept as one number with the Shift-JIS lead byte on top: 0x82B7 is the byte pair 82
    // B7.
    EXPECT_EQ(table.kana[2], 0x82B7); // す
    EXPECT_EQ(table.kana[37], 0x82C2); // つ
    EXPECT_EQ(table.kana[40], 0x82ED); // わ
    EXPECT_EQ(table.kana[42], 0x82A4); // う

    ConjugationTable cleared;
    // Clear zeroes the one entry it is given. It runs on a second table so that the first keeps
    // its values.
    ConjugationTable::Clear(cleared.kana[5]);
    EXPECT_EQ(cleared.kana[5], 0);
}

TEST(ConjugateVerb, FiveGradeKakuGivesEveryRow)
{
    // The position in this list is the row number: 書けば stands at index 17, which is
    // kConditionalEba.
    const std::vector<std::string> expected { "書く", "書きます", "書きました", "書きません",
        "書きませんでした", "書かない", "書いた", "書かなかった", "書いて", "書かないで",
        "書かなくて", "書きたい", "書きたがる", "書きながら", "書きがてら", "書いたり", "書くべき",
        "書けば", "書かなければ", "書いたら", "書かなかったら", "書きましょう", "書ける", "書こう",
        "書かれる", "書かせる", "書かせられる", "書け", "書くな", "書きなさい", "書きたまえ",
        "書かず", "書きやがる", "書くまい", "書くべし" };
    const ConjugationTable table;
    // Stops the test on a mismatch, because the loop runs to table.count and would read past the
    // end of a shorter list.
    ASSERT_EQ(static_cast<int>(expected.size()), table.count);
    // Class 1 is passed in, so a failure here lies in the endings or the stem and not in class
    // detection.
    for (int row = 0; row < table.count; ++row)
        EXPECT_EQ(formOf(table, "書く", row, 1), expected[row]) << "row " << row;
}

// Every row of the verbs with forms of their own, as a grammar book's table gives them: 行く
// (past and te forms in っ) and its kana compound 持っていく, 来る in kanji, in kana and in the
// compound 連れて来る. The class is always detected, as for a word the user looks up.
TEST(ConjugateVerb, IkuAndKuruAndTheirCompoundsGiveEveryRow)
{
    // One table row across five verbs. The kanji columns hide a change of stem that the kana
    // column shows: 来ない is こない in row 5, 来た is きた in row 6 and 来れば is くれば in row 17.
    struct Row {
        const char* iku;
        const char* kuruKanji;
        const char* kuruKana;
        const char* motteiku;
        const char* tsuretekuru;
    };
    const std::vector<Row> rows {
        { "行く", "来る", "くる", "持っていく", "連れて来る" },
        { "行きます", "来ます", "きます", "持っていきます", "連れて来ます" },
        { "行きました", "来ました", "きました", "持っていきました", "連れて来ました" },
        { "行きません", "来ません", "きません", "持っていきません", "連れて来ません" },
        { "行きませんでした", "来ませんでした", "きませんでした", "持っていきませんでした",
            "連れて来ませんでした" },
        { "行かない", "来ない", "こない", "持っていかない", "連れて来ない" },
        { "行った", "来た", "きた", "持っていった", "連れて来た" },
        { "行かなかった", "来なかった", "こなかった", "持っていかなかった", "連れて来なかった" },
        { "行って", "来て", "きて", "持っていって", "連れて来て" },
        { "行かないで", "来ないで", "こないで", "持っていかないで", "連れて来ないで" },
        { "行かなくて", "来なくて", "こなくて", "持っていかなくて", "連れて来なくて" },
        { "行きたい", "来たい", "きたい", "持っていきたい", "連れて来たい" },
        { "行きたがる", "来たがる", "きたがる", "持っていきたがる", "連れて来たがる" },
        { "行きながら", "来ながら", "きながら", "持っていきながら", "連れて来ながら" },
        { "行きがてら", "来がてら", "きがてら", "持っていきがてら", "連れて来がてら" },
        { "行ったり", "来たり", "きたり", "持っていったり", "連れて来たり" },
        { "行くべき", "来るべき", "くるべき", "持っていくべき", "連れて来るべき" },
        { "行けば", "来れば", "くれば", "持っていけば", "連れて来れば" },
        { "行かなければ", "来なければ", "こなければ", "持っていかなければ", "連れて来なければ" },
        { "行ったら", "来たら", "きたら", "持っていったら", "連れて来たら" },
        { "行かなかったら", "来なかったら", "こなかったら", "持っていかなかったら",
            "連れて来なかったら" },
        { "行きましょう", "来ましょう", "きましょう", "持っていきましょう", "連れて来ましょう" },
        { "行ける", "来られる", "こられる", "持っていける", "連れて来られる" },
        { "行こう", "来よう", "こよう", "持っていこう", "連れて来よう" },
        { "行かれる", "来られる", "こられる", "持っていかれる", "連れて来られる" },
        { "行かせる", "来させる", "こさせる", "持っていかせる", "連れて来させる" },
        { "行かせられる", "来させられる", "こさせられる", "持っていかせられる",
            "連れて来させられる" },
        { "行け", "来い", "こい", "持っていけ", "連れて来い" },
        { "行くな", "来るな", "くるな", "持っていくな", "連れて来るな" },
        { "行きなさい", "来なさい", "きなさい", "持っていきなさい", "連れて来なさい" },
        { "行きたまえ", "来たまえ", "きたまえ", "持っていきたまえ", "連れて来たまえ" },
        { "行かず", "来ず", "こず", "持っていかず", "連れて来ず" },
        { "行きやがる", "来やがる", "きやがる", "持っていきやがる", "連れて来やがる" },
        { "行くまい", "来るまい", "くるまい", "持っていくまい", "連れて来るまい" },
        { "行くべし", "来るべし", "くるべし", "持っていくべし", "連れて来るべし" },
    };
    const ConjugationTable table;
    ASSERT_EQ(static_cast<int>(rows.size()), table.count);
    for (int r = 0; r < table.count; ++r) {
        const Row& row = rows[static_cast<size_t>(r)];
        // No class is passed, so a wrong detection fails here too: 持っていく has to come out as class
        // 1 and 来る as class 3 before the right row can be made.
        EXPECT_EQ(formOf(table, "行く", r), row.iku) << "row " << r;
        EXPECT_EQ(formOf(table, "来る", r), row.kuruKanji) << "row " << r;
        EXPECT_EQ(formOf(table, "くる", r), row.kuruKana) << "row " << r;
        EXPECT_EQ(formOf(table, "持っていく", r), row.motteiku) << "row " << r;
        EXPECT_EQ(formOf(table, "連れて来る", r), row.tsuretekuru) << "row " << r;
    }
    // Other compounds and other verbs in く, which keep い.
    EXPECT_EQ(formOf(table, "いく", kInformalPast), "いった");
    EXPECT_EQ(formOf(table, "出て行く", kTeForm), "出て行って");
    EXPECT_EQ(formOf(table, "出ていく", kConditionalEba), "出ていけば");
    EXPECT_EQ(formOf(table, "持って来る", kPotential), "持って来られる");
    EXPECT_EQ(formOf(table, "持ってくる", kZuForm), "持ってこず");
    // The plain sound change for く, from which 行く departs: 書く gives 書いて where 行く gives 行って.
    EXPECT_EQ(formOf(table, "書く", kTeForm), "書いて");
    EXPECT_EQ(formOf(table, "引く", kInformalPast), "引いた");
    EXPECT_EQ(formOf(table, "歩く", kInformalPast), "歩いた");
}

TEST(ConjugateVerb, SoundChangesOfEachFiveGradeRow)
{
    struct Case {
        const char* verb;
        int row;
        const char* form;
    };
    // The past and te forms depend on the final kana: う and つ become っ (買った, 待った), ぬ and ぶ become
    // ん with a voiced ending (死んだ, 遊んだ), ぐ becomes い with a voiced one (泳いで), and す becomes し
    // (話した). Before ない, う turns into わ and not あ, hence 買わない.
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
    // Class 1 is forced for every case. 帰る depends on it: detection gives it class 2, by which it
    // would lose る before ない as 食べる does.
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
    // One-grade verbs drop る and share one form for potential and passive, 食べられる. する changes its
    // stem by row (しない, させる, せず) and borrows another verb for its potential, できる. くる moves between
    // こ, き and く.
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
    // The stem still changes by row behind the prefix: こ here, き in the next check.
    EXPECT_EQ(formOf(table, "持ってくる", kInformalNegative), "持ってこない");
    EXPECT_EQ(formOf(table, "持ってくる", kFormalPast), "持ってきました");
}

// Without a class from the caller: verbs in kana ending in くる are five-grade unless くる
// stands alone or follows a te form.
TEST(ConjugateVerb, KanaVerbsEndingInKuruConjugateByTheirDetectedClass)
{
    struct Case {
        const char* verb;
        int row;
        const char* form;
    };
    // Taking つくる for つ and くる would give つきた in row 6 instead of つくった. 持ってくる and 飛んでくる have て or で
    // before くる and so stay irregular.
    const std::vector<Case> cases {
        { "つくる", kFormalPresent, "つくります" },
        { "つくる", kInformalPast, "つくった" },
        { "つくる", kInformalNegative, "つくらない" },
        { "おくる", kTeForm, "おくって" },
        { "まくる", kVolitional, "まくろう" },
        { "わかる", kConditionalEba, "わかれば" },
        { "持ってくる", kFormalPresent, "持ってきます" },
        { "飛んでくる", kInformalNegative, "飛んでこない" },
        { "くる", kInformalPast, "きた" },
    };
    const ConjugationTable table;
    for (const Case& c : cases)
        EXPECT_EQ(formOf(table, c.verb, c.row), c.form) << c.verb << " row " << c.row;
}

TEST(ConjugateVerb, RefusesVerbsItCannotConjugate)
{
    const ConjugationTable table;
    // The marker text proves that a refused call leaves the output alone.
    std::string out = "untouched";
    // る by itself has no stem in front of it to conjugate.
    EXPECT_FALSE(conjugateVerb(table, sjis("る").c_str(), 0, table.ending[1], out));
    EXPECT_FALSE(conjugateVerb(table, "", 0, table.ending[0], out));
    // A class given by the caller does not help a word whose last kana, べ, is no verb ending.
    EXPECT_FALSE(conjugateVerb(table, sjis("食べ").c_str(), 1, table.ending[1], out));
    // The verb is fine here; the class is out of range, as only 0 to 3 are used.
    EXPECT_FALSE(conjugateVerb(table, sjis("食べる").c_str(), 4, table.ending[1], out));
    EXPECT_EQ(out, "untouched");

    // A null ending is no error: the call succeeds and replaces the marker with the verb as it
    // was.
    EXPECT_TRUE(conjugateVerb(table, sjis("食べる").c_str(), 0, nullptr, out));
    EXPECT_EQ(utf8FromSjis(out), "食べる");
}

TEST(DetectVerbClass, ByTheFinalKana)
{
    // With kana before る the vowel decides in these cases: a or o gives 1 (わかる, のぼる), i or e gives
    // 2 (いる, ねる). A kanji hides the vowel, so 帰る gets 2 just as 見る does, and a caller who wants
    // 帰らない has to pass class 1.
    const std::vector<std::pair<const char*, int16_t>> cases { { "話す", 1 }, { "書く", 1 },
        { "泳ぐ", 1 }, { "遊ぶ", 1 }, { "読む", 1 }, { "死ぬ", 1 }, { "待つ", 1 }, { "買う", 1 },
        { "帰る", 2 }, { "食べる", 2 }, { "する", 3 }, { "勉強する", 3 }, { "くる", 3 },
        { "来る", 3 }, { "連れて来る", 3 }, { "持っていく", 1 }, { "持ってくる", 3 },
        { "飛んでくる", 3 }, { "つくる", 1 }, { "おくる", 1 }, { "まくる", 1 }, { "わかる", 1 },
        { "のぼる", 1 }, { "いる", 2 }, { "ねる", 2 }, { "見る", 2 } };
    const ConjugationTable table;
    for (const auto& [verb, verbClass] : cases)
        EXPECT_EQ(detectVerbClass(table, sjis(verb).c_str()), verbClass) << verb;
}

TEST(ShiftVerbEnding, MovesTheKanaAlongItsRow)
{
    const ConjugationTable table;
    // う moves to わ, as 買わない needs. The result is dereferenced, so it must hold a value for each
    // u-column kana; the last check shows a kana for which it holds none.
    EXPECT_EQ(utf8FromSjis(*shiftVerbEnding(table, 0x82A4, 'a')), "わ"); // う
    // In Shift-JIS the small っ lies between ち and つ, so a step back by one code would land on the
    // wrong kana.
    EXPECT_EQ(utf8FromSjis(*shiftVerbEnding(table, 0x82C2, 'i')), "ち"); // つ over っ
    EXPECT_EQ(utf8FromSjis(*shiftVerbEnding(table, 0x82D4, 'e')), "べ"); // ぶ
    EXPECT_EQ(utf8FromSjis(*shiftVerbEnding(table, 0x82E9, 'x')), "る"); // unknown code: no move
    // The code '1' gives the sound-changed past ending, two kana long, where the vowel codes give
    // a single kana.
    EXPECT_EQ(utf8FromSjis(*shiftVerbEnding(table, 0x82AE, '1')), "いだ"); // ぐ
    EXPECT_FALSE(shiftVerbEnding(table, 0x82A0, 'a')); // あ is no u-column kana
}
