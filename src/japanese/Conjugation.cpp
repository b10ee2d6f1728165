#include "japanese/Conjugation.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// Shift-JIS codes of the kana the rules test.
constexpr uint16_t kKanaBa = 0x82CE; // ば
constexpr uint16_t kKanaZu = 0x82B8; // ず
constexpr uint16_t kKanaSe = 0x82B9; // せ
constexpr uint16_t kKanaRe = 0x82EA; // れ
constexpr uint16_t kKanaRu = 0x82E9; // る

constexpr std::string_view kSuru = "\x82\xb7\x82\xe9"; // する
constexpr std::string_view kKuru = "\x82\xad\x82\xe9"; // くる
constexpr std::string_view kKuruKanji = "\x97\x88\x82\xe9"; // 来る
// The kana before a compound's くる: the te form's て or で (持ってくる, 飛んでくる).
constexpr std::array<std::string_view, 2> kKuruCompoundJoints {
    "\x82\xc4", "\x82\xc5" // て で
};
constexpr std::string_view kIku = "\x82\xa2\x82\xad"; // いく
constexpr std::string_view kIkuKanji = "\x8d\x73\x82\xad"; // 行く

struct Row {
    const char* name;
    const char* ending; // code byte, then the Shift-JIS suffix
};

constexpr std::array<Row, 35> kRows { {
    { "Informal Present (Dictionary Form)", "" }, // the verb itself
    { "Formal present", "i\x82\xdc\x82\xb7" }, // ます
    { "Formal past", "i\x82\xdc\x82\xb5\x82\xbd" }, // ました
    { "Formal negative", "i\x82\xdc\x82\xb9\x82\xf1" }, // ません
    { "Formal past negative", "i\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd" }, // ませんでした
    { "Informal negative", "a\x82\xc8\x82\xa2" }, // ない
    { "Informal past", "1" }, // 書いた
    { "Informal past negative", "a\x82\xc8\x82\xa9\x82\xc1\x82\xbd" }, // なかった
    { "Gerundive (te-form)", "2" }, // 書いて
    { "Gerundive negative", "a\x82\xc8\x82\xa2\x82\xc5" }, // ないで
    { "Gerundive negative 2", "a\x82\xc8\x82\xad\x82\xc4" }, // なくて
    { "Desiderative (self)", "i\x82\xbd\x82\xa2" }, // たい
    { "Desiderative (others)", "i\x82\xbd\x82\xaa\x82\xe9" }, // たがる
    { "\"While\" form 1", "i\x82\xc8\x82\xaa\x82\xe7" }, // ながら
    { "\"While\" form 2", "i\x82\xaa\x82\xc4\x82\xe7" }, // がてら
    { "-tari form (listing actions)", "1\x82\xe8" }, // り
    { "\"Should\" form", "u\x82\xd7\x82\xab" }, // べき
    { "Conditional 1 (eba)", "e\x82\xce" }, // ば
    { "Conditional 1 (eba) negative", "a\x82\xc8\x82\xaf\x82\xea\x82\xce" }, // なければ
    { "Conditional 2 (ra)", "1\x82\xe7" }, // ら
    { "Conditional 2 (ra) negative", "a\x82\xc8\x82\xa9\x82\xc1\x82\xbd\x82\xe7" }, // なかったら
    { "Volitional formal", "i\x82\xdc\x82\xb5\x82\xe5\x82\xa4" }, // ましょう
    { "Potential", "e\x82\xe9" }, // る
    { "Volitional", "o\x82\xa4" }, // う
    { "Passive", "a\x82\xea\x82\xe9" }, // れる
    { "Causative", "a\x82\xb9\x82\xe9" }, // せる
    { "Causative passive", "a\x82\xb9\x82\xe7\x82\xea\x82\xe9" }, // せられる
    { "Brusque imperative", "e" }, // 書け
    { "Imperative negative", "u\x82\xc8" }, // な
    { "The -nasai imperative is the most \"polite\" of the imperatives",
        "i\x82\xc8\x82\xb3\x82\xa2" }, // なさい
    { "-tamae imperative", "i\x82\xbd\x82\xdc\x82\xa6" }, // たまえ
    { "The -zu form means \"instead\" of, \"without\"", "a\x82\xb8" }, // ず
    { "Contemptuous ; The -yagaru form expresses contempt for the doer of the action.",
        "i\x82\xe2\x82\xaa\x82\xe9" }, // やがる
    { "Literary neg. The -mai form emphasises the negative.", "u\x82\xdc\x82\xa2" }, // まい
    { "The -beshi form expresses responsibility, a stronger form of \"should\"",
        "u\x82\xd7\x82\xb5" }, // べし
} };

constexpr std::array<uint16_t, ConjugationTable::kKanaCount> kKana {
    0x82B3, 0x82B5, 0x82B7, 0x82B9, 0x82BB, // さ し す せ そ
    0x82A9, 0x82AB, 0x82AD, 0x82AF, 0x82B1, // か き く け こ
    0x82AA, 0x82AC, 0x82AE, 0x82B0, 0x82B2, // が ぎ ぐ げ ご
    0x82CE, 0x82D1, 0x82D4, 0x82D7, 0x82DA, // ば び ぶ べ ぼ
    0x82DC, 0x82DD, 0x82DE, 0x82DF, 0x82E0, // ま み む め も
    0x82C8, 0x82C9, 0x82CA, 0x82CB, 0x82CC, // な に ぬ ね の
    0x82E7, 0x82E8, 0x82E9, 0x82EA, 0x82EB, // ら り る れ ろ
    0x82BD, 0x82BF, 0x82C2, 0x82C4, 0x82C6, // た ち つ て と
    0x82ED, 0x82A2, 0x82A4, 0x82A6, 0x82A8, // わ い う え お
};

constexpr int kColumns = 5;
constexpr int kUColumn = 2;
constexpr int kRuRow = 6; // る is five-grade only when the caller says so

// Past and te endings by row, in the order of the kana table's rows.
constexpr std::array<const char*, 9> kPastEndings {
    "\x82\xb5\x82\xbd", "\x82\xa2\x82\xbd", "\x82\xa2\x82\xbe", // した いた いだ
    "\x82\xf1\x82\xbe", "\x82\xf1\x82\xbe", "\x82\xf1\x82\xbe", // んだ んだ んだ
    "\x82\xc1\x82\xbd", "\x82\xc1\x82\xbd", "\x82\xc1\x82\xbd", // った った った
};
constexpr std::array<const char*, 9> kTeEndings {
    "\x82\xb5\x82\xc4", "\x82\xa2\x82\xc4", "\x82\xa2\x82\xc5", // して いて いで
    "\x82\xf1\x82\xc5", "\x82\xf1\x82\xc5", "\x82\xf1\x82\xc5", // んで んで んで
    "\x82\xc1\x82\xc4", "\x82\xc1\x82\xc4", "\x82\xc1\x82\xc4", // って って って
};

constexpr const char* kIkuPast = "\x82\xc1\x82\xbd"; // った
constexpr const char* kIkuTe = "\x82\xc1\x82\xc4"; // って

uint16_t codeAt(const char* bytes)
{
    return static_cast<uint16_t>(
        (static_cast<uint8_t>(bytes[0]) << 8) | static_cast<uint8_t>(bytes[1]));
}

void appendCode(std::string& text, uint16_t code)
{
    text += static_cast<char>(code >> 8);
    text += static_cast<char>(code & 0xFF);
}

// Row of the kana table whose u-column holds the kana, or -1.
int uColumnRow(const ConjugationTable& table, uint16_t kana)
{
    for (int row = 0; row < ConjugationTable::kKanaCount / kColumns; ++row) {
        if (table.kana[row * kColumns + kUColumn] == kana)
            return row;
    }
    return -1;
}

// Column of the kana in the table (0 a .. 4 o), or -1.
int columnOfKana(const ConjugationTable& table, uint16_t kana)
{
    const auto found = std::find(table.kana.begin(), table.kana.end(), kana);
    return found == table.kana.end() ? -1 : static_cast<int>(found - table.kana.begin()) % kColumns;
}

int columnShift(char code)
{
    switch (code) {
    case 'a':
        return -2;
    case 'i':
        return -1;
    case 'e':
        return 1;
    case 'o':
        return 2;
    default:
        return 0;
    }
}

// The fixed stem of する for the code and the suffix's first kana.
std::string_view suruStem(char code, uint16_t next)
{
    switch (code) {
    case 'e':
        if (next == kKanaBa)
            return "\x82\xb7\x82\xea"; // すれ
        if (next == kKanaRu)
            return "\x82\xc5\x82\xab"; // でき
        return "\x82\xb5\x82\xeb"; // しろ
    case 'o':
        return "\x82\xb5\x82\xe6"; // しよ
    case 'a':
        if (next == kKanaZu)
            return "\x82\xb9"; // せ
        if (next == kKanaSe || next == kKanaRe)
            return "\x82\xb3"; // さ
        return "\x82\xb5"; // し
    case 'u':
        return kSuru;
    case '2':
        return "\x82\xb5\x82\xc4"; // して
    case '1':
        return "\x82\xb5\x82\xbd"; // した
    default:
        return "\x82\xb5"; // し
    }
}

// The fixed stem of くる, in kana; 来る writes its first kana as 来.
std::string_view kuruStem(char code, uint16_t next)
{
    switch (code) {
    case 'e':
        if (next == kKanaBa)
            return "\x82\xad\x82\xea"; // くれ
        if (next == kKanaRu)
            return "\x82\xb1\x82\xe7\x82\xea"; // こられ: the standard potential
        return "\x82\xb1\x82\xa2"; // こい
    case 'o':
        return "\x82\xb1\x82\xe6"; // こよ
    case 'a':
        if (next == kKanaSe)
            return "\x82\xb1\x82\xb3"; // こさ
        if (next == kKanaRe)
            return "\x82\xb1\x82\xe7"; // こら
        return "\x82\xb1"; // こ
    case 'u':
        return kKuru;
    case '2':
        return "\x82\xab\x82\xc4"; // きて
    case '1':
        return "\x82\xab\x82\xbd"; // きた
    default:
        return "\x82\xab"; // き
    }
}

// What a one-grade verb's stem takes before the suffix.
std::string_view oneGradeAddition(char code, uint16_t next)
{
    switch (code) {
    case '1':
        return "\x82\xbd"; // た
    case '2':
        return "\x82\xc4"; // て
    case 'a':
        if (next == kKanaSe)
            return "\x82\xb3"; // さ
        if (next == kKanaRe)
            return "\x82\xe7"; // ら
        return {};
    case 'e':
        if (next == kKanaBa)
            return "\x82\xea"; // れ
        if (next == kKanaRu)
            return "\x82\xe7\x82\xea"; // られ
        return "\x82\xeb"; // ろ
    case 'o':
        return "\x82\xe6"; // よ
    case 'u':
        return "\x82\xe9"; // る
    default:
        return {};
    }
}

// くる alone or after a te form: つくる, おくる and まくる are five-grade verbs that end in it.
bool isKuruInKana(std::string_view verb)
{
    if (!verb.ends_with(kKuru))
        return false;
    const std::string_view before = verb.substr(0, verb.size() - kKuru.size());
    return before.empty()
        || std::any_of(kKuruCompoundJoints.begin(), kKuruCompoundJoints.end(),
            [before](std::string_view joint) { return before.ends_with(joint); });
}

} // namespace

ConjugationTable::ConjugationTable()
{
    for (uint16_t& slot : kana)
        Clear(slot);
    initConjugationTable(*this);
}

void initConjugationTable(ConjugationTable& table)
{
    table.name.fill("");
    table.ending.fill(nullptr);
    table.count = 0;
    for (const Row& row : kRows) {
        table.name[table.count] = row.name;
        table.ending[table.count] = row.ending;
        ++table.count;
    }
    table.kana = kKana;
}

int16_t detectVerbClass(const ConjugationTable& table, const char* verb)
{
    const std::string_view text(verb);
    if (text.size() < 2)
        return 2;
    const int row = uColumnRow(table, codeAt(text.data() + text.size() - 2));
    if (row >= 0 && row != kRuRow)
        return 1;
    if (text.ends_with(kSuru) || text.ends_with(kKuruKanji) || isKuruInKana(text))
        return 3;
    // A one-grade verb ends in an i- or e-column kana and る: one on a, u or o (わかる, つくる,
    // のぼる) is five-grade.
    if (text.size() >= 4 && row == kRuRow) {
        const int column = columnOfKana(table, codeAt(text.data() + text.size() - 4));
        if (column == 0 || column == kUColumn || column == kColumns - 1)
            return 1;
    }
    return 2;
}

std::optional<std::string> shiftVerbEnding(
    const ConjugationTable& table, uint16_t finalKana, char code)
{
    const int row = uColumnRow(table, finalKana);
    if (row < 0)
        return std::nullopt;
    if (code == '1')
        return kPastEndings[row];
    if (code == '2')
        return kTeEndings[row];
    // The kana moves along its own row of the table: く with 'a' gives か, う with 'a' gives わ.
    std::string moved;
    appendCode(moved, table.kana[row * kColumns + kUColumn + columnShift(code)]);
    return moved;
}

bool conjugateVerb(const ConjugationTable& table, const char* verb, int16_t verbClass,
    const char* ending, std::string& out)
{
    const std::string_view text(verb);
    if (text.size() < 4)
        return false;
    if (ending == nullptr || *ending == '\0') {
        out = text;
        return true;
    }
    const std::string_view stem = text.substr(0, text.size() - 2);
    const char code = ending[0];
    const std::string_view suffix(ending + 1);
    const uint16_t next = suffix.size() >= 2 ? codeAt(suffix.data()) : 0;
    const int16_t kind = verbClass != 0 ? verbClass : detectVerbClass(table, verb);

    std::string form;
    switch (kind) {
    case 1: {
        // 行く is the one five-grade verb whose past and te forms take っ: 行った, 行って; its
        // compounds in kana too (持っていく -> 持っていった).
        const bool iku = text.ends_with(kIku) || text.ends_with(kIkuKanji);
        const auto replacement = iku && (code == '1' || code == '2')
            ? std::optional<std::string>(code == '1' ? kIkuPast : kIkuTe)
            : shiftVerbEnding(table, codeAt(stem.data() + stem.size()), code);
        if (!replacement)
            return false;
        form.append(stem).append(*replacement);
        break;
    }
    case 2:
        form.append(stem).append(oneGradeAddition(code, next));
        break;
    case 3: {
        // The fixed forms replace する or くる only; a compound keeps its first part
        // (勉強する -> 勉強します).
        form.append(text.substr(0, text.size() - 4));
        if (text.ends_with(kSuru)) {
            form.append(suruStem(code, next));
        } else if (text.ends_with(kKuruKanji)) {
            // 来 stands for the stem's first kana: 来ない, 来ます, 来られる.
            form.append(kKuruKanji.substr(0, 2)).append(kuruStem(code, next).substr(2));
        } else {
            form.append(kuruStem(code, next));
        }
        break;
    }
    default:
        return false;
    }
    form.append(suffix);
    out = std::move(form);
    return true;
}
