// Kanji entries as styled text, summaries, parts and one-line forms, and the radical-variants
// table.

#include "KanjiEntryFixture.h"

#include "engine/styled/StyleTextHandler.h"
#include "kanji/KanjiEntryText.h"
#include "kanji/KanjiHookInstall.h"
#include "kanji/KanjiTables.h"
#include "kanji/KanjidicFormat.h"
#include "support/TableTranslator.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// What a run stands for in an entry. The tests compare these instead of whole styles, so sizes and
// unrelated colours do not matter to them.
enum class Role { Label, Kanji, Number, Plain, Okurigana, Variant };

// The order of the checks counts: the font decides first, so a kanji or variant run is recognised
// whatever its face, then the face, and only then the colour. Okurigana differ from plain text in
// nothing but their blue part.
Role roleOf(const TextStyle& style)
{
    if (style.font == kFontCodeMincho)
        return Role::Kanji;
    if (style.font == kFontCodeUTF8)
        return Role::Variant;
    if (style.face == 3)
        return Role::Label;
    if (style.face == 1)
        return Role::Number;
    return style.color.blue == 0xCCCC ? Role::Okurigana : Role::Plain;
}

// Renders one kanji into a handler of its own, so the pieces hold nothing of an earlier entry. A
// failed append is reported here, and the test goes on with whatever was written.
std::vector<std::pair<std::string, Role>> entryOf(TKanjiDict& dict, int32_t kanji)
{
    CStyleTextHandler handler(8192, 200);
    EXPECT_EQ(dict.AppendEntry(kanji, &handler), 0);
    std::vector<std::pair<std::string, Role>> pieces;
    for (const auto& [text, style] : styledPieces(handler))
        pieces.emplace_back(text, roleOf(style));
    return pieces;
}

std::string textOf(const std::vector<std::pair<std::string, Role>>& pieces)
{
    std::string text;
    for (const auto& piece : pieces)
        text += piece.first;
    return text;
}

class KanjiEntry : public testing::Test {
protected:
    KanjiEntryFixture mFixture;
};

TEST_F(KanjiEntry, AnEntryListsItsPiecesInTheirStyles)
{
    using P = std::pair<std::string, Role>;
    // The line end and the label before a part belong to one run. The dot of つ.ぐ is not shown; it
    // marks where the okurigana run begins. The variant piece holds only blanks and a tab, because
    // the fixture has no table of radical variants.
    const std::vector<P> expected {
        P { "kanji:  ", Role::Label },
        P { "亜", Role::Kanji },
        P { "  strokes: ", Role::Label },
        P { "7", Role::Number },
        P { "    grade: ", Role::Label },
        P { "8 ", Role::Number },
        P { "\rradical: ", Role::Label },
        P { "亜", Role::Plain },
        P { "    \t", Role::Variant },
        P { "\ron:  ", Role::Label },
        P { "ア", Role::Plain },
        P { "\rkun: ", Role::Label },
        P { "つ", Role::Plain },
        P { "ぐ", Role::Okurigana },
        P { "\rnanori: ", Role::Label },
        P { "や, つぎ, つぐ", Role::Plain },
        P { "\rmeaning: ", Role::Label },
        P { " Asia,  rank next\r", Role::Number },
    };
    EXPECT_EQ(entryOf(mFixture.dict(), 0), expected);

    CStyleTextHandler handler(1024, 20);
    // A negative number, the first number past the end and a missing handler are refused with -1,
    // and the length check shows that nothing had been written before the refusal.
    EXPECT_EQ(mFixture.dict().AppendEntry(-1, &handler), -1);
    EXPECT_EQ(mFixture.dict().AppendEntry(mFixture.dict().kanjiCount(), &handler), -1);
    EXPECT_EQ(mFixture.dict().AppendEntry(0, nullptr), -1);
    EXPECT_EQ(handler.GetLength(), 0);
}

// The labels were written in English whatever the interface's language.
TEST_F(KanjiEntry, LabelsAreInTheInterfacesLanguage)
{
    // Cyrillic as well: the labels are Shift-JIS text, which has it.
    const TableTranslator translated({ { "kanji:", QStringLiteral("漢字:") },
        { "strokes:", QStringLiteral("画数:") }, { "radical:", QStringLiteral("部首:") },
        { "on:", QStringLiteral("音読み:") }, { "meaning:", QStringLiteral("значение:") } });
    // The translator covers only some of the labels, so "grade:" and "kun:" stay English. That
    // shows the labels are looked up one at a time.
    const std::string text = textOf(entryOf(mFixture.dict(), 0));
    EXPECT_TRUE(text.starts_with("漢字:  亜  画数: 7    grade: 8 \r部首: 亜")) << text;
    EXPECT_NE(text.find("\r音読み:  ア\rkun: "), std::string::npos) << text;
    EXPECT_NE(text.find("\rзначение:  Asia,  rank next\r"), std::string::npos) << text;
}

TEST_F(KanjiEntry, PartsThatAKanjiLacksAreLeftOut)
{
    // Hiragana only after T1: names, no kun. No grade: the radical follows the strokes.
    const std::string mute = textOf(entryOf(mFixture.dict(), 1));
    // おし stands behind T1 and therefore counts as a name. A search for hiragana alone would
    // wrongly show it as a kun reading.
    EXPECT_EQ(mute.find("\rkun: "), std::string::npos);
    EXPECT_NE(mute.find("\rnanori: おし"), std::string::npos);
    EXPECT_NE(mute.find("strokes: 10\rradical: "), std::string::npos);
    EXPECT_NE(textOf(entryOf(mFixture.dict(), 2)).find("strokes: 9\rradical: "), std::string::npos);

    // No meanings: everything else is there.
    const std::string bare = textOf(entryOf(mFixture.dict(), 3));
    EXPECT_EQ(bare.find("meaning"), std::string::npos);
    EXPECT_NE(bare.find("\ron:  ア, オ"), std::string::npos);

    // Leading dashes are passed over.
    const auto dashed = entryOf(mFixture.dict(), 4);
    // The on reading is followed directly by the kun label, with no dash left over. The kun text
    // reads つぐ here because the pieces are joined; the next check shows that ぐ still has its own
    // style.
    EXPECT_NE(textOf(dashed).find("\ron:  ア\rkun: つぐ\rmeaning:  a,  b\r"), std::string::npos);
    EXPECT_NE(std::find(dashed.begin(), dashed.end(),
                  std::pair<std::string, Role>("ぐ", Role::Okurigana)),
        dashed.end());

    // A kanji without any field still renders its head.
    EXPECT_EQ(textOf(entryOf(mFixture.dict(), 6)).substr(0, 22), "kanji:  愛  strokes: ");
}

TEST_F(KanjiEntry, SummariesPartsAndOneLineForms)
{
    TKanjiDict& dict = mFixture.dict();
    EXPECT_EQ(dict.EntrySummary(0), QStringLiteral("亜 on: ア kun: つ.ぐ\t Asia,  rank next"));
    // The parts come in a fixed order: kanji, on readings, kun readings, meanings and names.
    // Absent readings or meanings stay as empty strings to keep the positions, but without names
    // the list is one shorter, as for kanji 3.
    EXPECT_EQ(dict.EntryParts(0),
        QStringList({ "亜", "ア", "つ.ぐ", " Asia,  rank next", "  や つぎ つぐ" }));
    EXPECT_EQ(dict.EntryParts(3), QStringList({ "阿", "ア, オ", "", "" }));
    // A bad number gives a null string here and an empty list for the parts, so a caller can tell
    // it from a kanji with little to show.
    EXPECT_TRUE(dict.EntrySummary(-1).isNull());
    EXPECT_TRUE(dict.EntryParts(99).isEmpty());

    std::string line;
    // On success the Shift-JIS code of the kanji is returned. The last argument chooses whether
    // the meanings follow on the same line or after a carriage return.
    EXPECT_EQ(dict.FormatLine(0, line, false), 0x889F);
    EXPECT_EQ(utf8FromSjis(line), "亜 (亜)  ア,  つ.ぐ,  N: や,  つぎ,  つぐ  Asia,  rank next");
    dict.FormatLine(0, line, true);
    EXPECT_EQ(utf8FromSjis(line), "亜 (亜)  ア,  つ.ぐ,  N: や,  つぎ,  つぐ \rAsia,  rank next");
    // A failed call also empties the string, which still held the line of the call before.
    EXPECT_EQ(dict.FormatLine(-1, line, false), -1);
    EXPECT_TRUE(line.empty());
}

TEST_F(KanjiEntry, TheRadicalVariantsTableNamesARadicalOnlyOnItsOwnLine)
{
    TempDir dir;
    // Writes a table file and loads it. The stream is closed before the load, as buffered text
    // might not have reached the file yet. The returned table owns its lines, so the file can be
    // overwritten by the next call.
    const auto tableWith = [&](int lines, const std::function<std::string(int)>& lineFor) {
        std::ofstream out(dir.file("multirad.txt"), std::ios::binary | std::ios::trunc);
        for (int r = 1; r <= lines; ++r)
            out << lineFor(r) << '\n';
        out.close();
        MultiradTable table;
        loadMultiradTable(table, QString::fromStdString(dir.file("multirad.txt").string()));
        return table;
    };
    const MultiradTable shifted = tableWith(
        214, [](int r) { return r == 3 ? std::string("4 丶") : std::to_string(r) + "\t二 亠"; });
    EXPECT_EQ(shifted.lines.size(), 214u);
    EXPECT_EQ(multiradText(shifted, 5), std::nullopt); // 丸, radical 3
    EXPECT_EQ(multiradText(shifted, 0), "二 亠"); // 亜, radical 7

    // Other lengths: the first line of the number; an empty line ends the table.
    const MultiradTable listed = tableWith(3, [](int r) {
        return r == 1 ? std::string("7: 二") : r == 2 ? std::string() : std::string("3 丶");
    });
    EXPECT_EQ(listed.lines.size(), 1u);
    EXPECT_EQ(multiradText(listed, 0), "二");
    EXPECT_EQ(multiradText(listed, 5), std::nullopt);

    // A file that cannot be opened leaves the table marked as absent, and asking it for a kanji
    // gives nothing.
    MultiradTable missing;
    loadMultiradTable(missing, QString::fromStdString(dir.file("none.txt").string()));
    EXPECT_FALSE(missing.present);
    EXPECT_EQ(multiradText(missing, 0), std::nullopt);
}

TEST_F(KanjiEntry, EntriesWrittenOnSeveralThreadsAtOnceAreWhatEachIsAlone)
{
    // Article builds write entries on search threads while the kanji panels write theirs: each
    // radical's variants and each stroke suffix must stay the caller's own.
    MultiradTable variants;
    // Each radical gets its own text, so a buffer shared between threads would show the variant of
    // another kanji's radical.
    variants.present = true;
    for (int r = 1; r <= 214; ++r)
        variants.lines.push_back(std::to_string(r) + "\tvariant of " + std::to_string(r));
    gMultiradTable = variants;
    TKanjiDict& dict = mFixture.dict();
    const int32_t kanji[] = { 0, 1, 4, 5 };
    // Joins the entry and the column values into one string, so one comparison covers both the
    // variants and the stroke suffix. The buffers are local to the call and belong to the calling
    // thread.
    const auto written = [&](int32_t k) {
        char values[kKanjiColumnRowSize];
        char labels[kKanjiColumnRowSize];
        // The number after the line's first blank names the kanji whose suffix it shows.
        const std::string line = sjis("唖 " + std::to_string(k) + " B30 S10 ア {mute}");
        formatKanjidicColumns(line.c_str(), static_cast<int64_t>(line.size()), values, labels);
        return textOf(entryOf(dict, k)) + "|" + values;
    };
    std::map<int32_t, std::string> alone;
    for (const int32_t k : kanji)
        alone[k] = written(k);
    // Makes sure that the texts at risk really occur in the output. If variants or suffixes were
    // missing altogether, the comparison between the threads would pass without proving anything.
    ASSERT_NE(alone[0].find("variant of 7"), std::string::npos) << alone[0];
    ASSERT_NE(alone[1].find("10 (11)"), std::string::npos) << alone[1];

    std::atomic<int> differing = 0;
    std::vector<std::thread> threads;
    for (size_t t = 0; t < std::size(kanji); ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 300; ++round) {
                // Each thread starts at another kanji and moves on by one each round, so threads
                // in step work on different kanji: thread 0 takes 0, 1, 4, 5 while thread 1 takes
                // 1, 4, 5, 0.
                const int32_t k = kanji[(t + static_cast<size_t>(round)) % std::size(kanji)];
                // The threads only read the map. It is asked through at(), because operator[]
                // could insert and would not be safe to share.
                differing += written(k) != alone.at(k);
            }
        });
    }
    // The count is complete only after the joins, and the threads refer to locals of this test
    // that must outlive them.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(differing, 0);
}

TEST_F(KanjiEntry, TheAlternativeStrokeSuffixReadsOnlyLoadedKanji)
{
    // Kanji 1 has the fields S10 and S11, so the second count is shown in brackets. Kanji 0 has
    // one count and gets no suffix.
    EXPECT_EQ(altStrokesSuffix(1), " (11)");
    EXPECT_EQ(altStrokesSuffix(0), "");
    // The number after a line's first blank is whatever that dictionary put there: a JIS code
    // read as decimal lies far outside the loaded kanji.
    for (const int64_t outside :
        { int64_t { -1 }, int64_t { 7 }, int64_t { 7426 }, int64_t { 1 } << 40 })
        EXPECT_EQ(altStrokesSuffix(outside), "") << outside;
    const std::string line = sjis("唖 7426 B30 S10 ア {mute}");
    char values[kKanjiColumnRowSize];
    char labels[kKanjiColumnRowSize];
    formatKanjidicColumns(line.c_str(), static_cast<int64_t>(line.size()), values, labels);
    // The number column shows the value plus one, as kanji are counted from 0 inside and from 1
    // for the reader. The stroke count stands without a suffix because 7426 is no loaded kanji.
    EXPECT_EQ(std::string(values).substr(0, 13), "7427   10    ");
}

TEST_F(KanjiEntry, TheTablesOfAKanjiShowTheChosenNumbers)
{
    // Must come before the assignments below: it takes the current values when made and puts them
    // back at the end, also when an ASSERT leaves the test early.
    const EntryPrefsGuard prefs;
    gShowKNum = gShowGakken = gShowHalpern = gShowNelson = gShowRate = gShowGrade = 1;
    gShowRadical = gShowHaig = gShowHeisig = gShowOneil = gShowUnicode = 0;
    gHideAbsentIndex = 0;
    char values[kKanjiColumnRowSize];
    char labels[kKanjiColumnRowSize];
    // Kanji 0 is shown as number 1. It has no Halpern number, and since absent ones are not hidden
    // yet, the column stays and shows a dash.
    ASSERT_TRUE(formatKanjiInfoColumns(0, values, labels));
    // SKIP and the other user-chosen fields may follow.
    EXPECT_TRUE(
        std::string(labels).starts_with("Kanji Num  Strokes Gakken Halpern Nelson Rate Grade "))
        << labels;
    EXPECT_TRUE(
        utf8FromSjis(values).starts_with("  亜   1      7      3       -      43   1509   8   "))
        << utf8FromSjis(values);
    QString cells = formatKanjiInfoText(0, true);
    for (const char* cell : { "Kanji:   亜 \t", "Kanji #: 1 \t", "Strokes: 7 \t", "Gakken:  3\t",
             "Halpern: -\t", "Rate:    1509\t", "Grade:   8\t" })
        EXPECT_TRUE(cells.contains(QString::fromUtf8(cell))) << cell << "\n" << cells.toStdString();

    // Now the column without a value disappears from labels and text alike, while the radical
    // joins. "7 (1)" is the radical from the C field with the B value in brackets.
    gHideAbsentIndex = 1;
    gShowRadical = 1;
    ASSERT_TRUE(formatKanjiInfoColumns(0, values, labels));
    EXPECT_EQ(std::string(labels).find("Halpern"), std::string::npos);
    EXPECT_NE(std::string(labels).find("Radical "), std::string::npos);
    cells = formatKanjiInfoText(0, false);
    EXPECT_FALSE(cells.contains(QStringLiteral("Halpern")));
    EXPECT_FALSE(cells.contains(QStringLiteral("Kanji:")));
    EXPECT_TRUE(cells.contains(QStringLiteral("Radical: 7 (1)")));

    // A bad number returns false and clears the values, which still held the previous row.
    EXPECT_FALSE(formatKanjiInfoColumns(-1, values, labels));
    EXPECT_STREQ(values, "");
    EXPECT_TRUE(formatKanjiInfoText(99, true).isEmpty());
}

TEST(KanjiEntryLongLine, ALineLongerThanTheLineBufferIsCutNotOverrun)
{
    TempDir dir;
    TempDir resources;
    const ResourcesFolderGuard guard(resources.path());
    writeKanjiInfo(resources.path(), plainKanjiInfo(20));
    writeFile(dir.file("kanjidic"), fixtureKanjidic());
    auto dict = loadKanjiDictionary(dir.file("kanjidic"));
    const int32_t longLine = 7; // 姶: more than 8191 bytes
    // The handler is made larger than the line, so a short result comes from the line buffer and
    // not from a full handler.
    CStyleTextHandler handler(1 << 16, 200);
    EXPECT_EQ(dict->AppendEntry(longLine, &handler), 0);
    std::string line;
    EXPECT_GE(dict->FormatLine(longLine, line, true), 0);
    EXPECT_LT(line.size(), static_cast<size_t>(kKanjiLineBufferSize));
    EXPECT_LT(dict->IndexLine(longLine).size(), 2048u);
    EXPECT_FALSE(dict->EntrySummary(longLine).isNull());
    // There is no fixture class to clean up here, so the test takes down the dictionary, the
    // pointer and the hooks itself before its folders go.
    dict.reset();
    gKanjiDict = nullptr;
    removeKanjiHooks();
}

TEST(KanjiEntryText, ReadingListsAndStyles)
{
    struct Case {
        // The three formatters share this signature, so one loop can run them all. Each appends to
        // the string, which is why every case starts with a fresh one.
        void (*append)(std::string&, const char*);
        const char* text;
        const char* expected;
    };
    for (const Case& c : {
             // Commas and blanks separate readings alike, and several in a row count as one.
             // Leading and trailing dashes are dropped. In kun readings the part after the dot is
             // enclosed in "<>" and "</>", which is closed before the next comma.
             Case { appendReadingList, "-ア,イ ウ", "ア, イ, ウ" },
             Case { appendKunReadings, "-つ.ぐ", "つ<>ぐ</>" },
             Case { appendKunReadings, "あ.う あ.わせる", "あ<>う</>, あ<>わせる</>" },
             Case { appendKunReadings, "いち ひと-", "いち, ひと" },
             Case { appendNameReadings, "  や  つぎ, つぐ ", "や, つぎ, つぐ" },
         }) {
        std::string out;
        c.append(out, sjis(c.text).c_str());
        EXPECT_EQ(utf8FromSjis(out), c.expected) << c.text;
    }
    EXPECT_EQ(plainTextStyle(14).font, kFontCodeSans);
    EXPECT_EQ(plainTextStyle(14).size, 14);
    EXPECT_EQ(labelTextStyle(14).face, 3);
    EXPECT_EQ(labelTextStyle(14).color.green, 0x5555);
    // Even a tiny base size must give a size of at least 1.
    EXPECT_GE(plainTextStyle(2).size, 1);
}

} // namespace
