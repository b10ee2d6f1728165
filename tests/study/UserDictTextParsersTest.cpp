/*
 * Feeds single lines of text to the user dictionary's parsers and checks how each is cut into five
 * fields: word, reading, part of speech, translation and comment. The first tests call the
 * splitting functions directly on bytes, with no model involved. The fixture tests then go through
 * the model's add and load calls, so they also cover which lines are refused, the row count, the
 * dirty flag and the sort state. Japanese input for the byte parsers is converted to Shift-JIS
 * first, because offsets and limits are counted in bytes.
 */
#include "study/UserDictTextParsers.h"

#include "UserDictSupport.h"

using namespace Qt::StringLiterals;
using yomira::test::sjis;

namespace {

// Works on a trimmed copy, so blanks that the splitter leaves around a field do not count as a
// difference.
std::vector<QString> fieldsOf(const UserDictRow& row)
{
    std::vector<QString> fields(row.begin(), row.end());
    for (QString& field : fields)
        field = field.trimmed();
    return fields;
}

} // namespace

TEST(UserDictTextParsers, FreeTextGivesTheFiveFields)
{
    struct Case {
        const char* text;
        std::vector<QString> fields; // trimmed, as addString stores them
    };
    const std::vector<Case> cases = {
        { "■cat : ねこ", { {}, u"ねこ"_s, {}, u"cat"_s, {} } },
        { "■ねこ: cat", { {}, u"ねこ"_s, {}, u"cat"_s, {} } },
        { "■cat", { {}, {}, {}, u"cat"_s, {} } },
        { "食べる [たべる] /(vt) to eat/",
            { u"食べる"_s, u"たべる"_s, u"vt"_s, u"to eat/"_s, {} } },
        { "日本 [にほん] /(n) Japan/", { u"日本"_s, u"にほん"_s, u"n"_s, u"Japan/"_s, {} } },
        // Not a part-of-speech marking: the parentheses stay in the translation.
        { "猫 [ねこ] /(col) cat./", { u"猫"_s, u"ねこ"_s, {}, u"(col) cat./"_s, {} } },
        { "日本 にほん Japan\tnote", { u"日本"_s, u"にほん"_s, {}, u"Japan"_s, u"note"_s } },
        { "ねこ cat", { {}, u"ねこ"_s, {}, u"cat"_s, {} } },
        { "日本語", { u"日本語"_s, {}, {}, {}, {} } },
        { "コーヒー [コーヒー] /coffee.", { u"コーヒー"_s, u"コーヒー"_s, {}, u"coffee"_s, {} } },
        // The second byte of ゾ is the byte of ']': the reading keeps the whole kana.
        { "象 [ゾウ", { u"象"_s, u"ゾウ"_s, {}, {}, {} } },
        { "[", { {}, {}, {}, {}, {} } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fieldsOf(splitOldLine(sjis(c.text))), c.fields);
    }
}

TEST(UserDictTextParsers, PartStartsBeyondTheFirst128BytesAreAbsent)
{
    // In Shift-JIS the word takes 4 bytes and a space 1, so after 130 padding bytes and another
    // space the '[' sits at offset 136 and the '/' at 145. Both lie past offset 127, so neither
    // reading nor translation is found.
    const std::string padding(130, 'x');
    const UserDictRow row = splitOldLine(sjis("日本 " + padding + " [にほん] /Japan/"));
    EXPECT_EQ(row[1], QString());
    EXPECT_EQ(row[3], QString());
}

TEST(UserDictTextParsers, EdictLineFieldsStayInsideTheLine)
{
    // Starts point past the text: nothing is read beyond it.
    std::string line = "abc";
    // The last three bytes hold the starts of word, reading and translation. Of the 6 bytes only 3
    // are text, so start 0 gives a word of length 3, while 100 and 120 point outside.
    line += { static_cast<char>(0), static_cast<char>(100), static_cast<char>(120) };
    const EdictLineFields fields = splitEdictLineFields(line.data(), 6);
    EXPECT_EQ(fields.word, (TextRange { 0, 3 }));
    EXPECT_FALSE(fields.reading.found());
    EXPECT_FALSE(fields.translation.found());
    // Two bytes cannot even hold the three starts, so no field is found.
    EXPECT_FALSE(splitEdictLineFields(line.data(), 2).word.found());
    EXPECT_FALSE(splitEdictLineFields(nullptr, 10).word.found());

    // A marking whose ')' lies in the comment is not taken.
    std::string open = "(n\t)";
    // Only the translation has a usable start, 0. The tab at offset 2 ends it after "(n", and the
    // ')' at offset 3 becomes the comment.
    open += { static_cast<char>(-1), static_cast<char>(-1), static_cast<char>(0) };
    const EdictLineFields unclosed = splitEdictLineFields(open.data(), 7);
    EXPECT_TRUE(unclosed.partOfSpeech.empty());
    EXPECT_EQ(unclosed.translation, (TextRange { 0, 2 }));
    EXPECT_EQ(unclosed.comment, (TextRange { 3, 1 }));
}

TEST_F(UserDictFixture, AddStringStoresTheParsedRow)
{
    EXPECT_TRUE(model().addString(u"食べる [たべる] /(vt) to eat/"_s));
    // Four tabs join five fields, so the empty comment shows as a trailing tab.
    EXPECT_EQ(model().tabbedStringAtIndex(0), u"食べる\tたべる\tvt\tto eat/\t"_s);
    EXPECT_TRUE(model().isDirty());
    // A refused string adds no row: the count below is still 1.
    for (const QString& refused : { u"a"_s, u""_s, u"  "_s, u"[]"_s })
        EXPECT_FALSE(model().addString(refused)) << refused.toStdString();
    EXPECT_EQ(model().count(), 1);
}

TEST_F(UserDictFixture, WordListLinesBecomeRows)
{
    struct Case {
        std::string line;
        int result;
        std::vector<QString> fields;
    };
    // A line needs three commas; later ones stay in the translation, as in "e,f". Text after '/'
    // in the word cell opens the part of speech, and markings found in the translation are added
    // to it without dots, each once: (n.), (vt.), (n.) give "n, vt". A single marking at the end
    // is removed from the translation, while the several in the second line stay there. The key is
    // put in upper case.
    const std::vector<Case> cases = {
        { "a,b,c", 0, {} },
        { "k1,よみ,読み/他,to read (vt.)", 1,
            { u"読み"_s, u"よみ"_s, u"他  vt"_s, u"to read "_s, u"K1"_s } },
        { "x,かく,書く/自,(n.) letter;(vt.) write (n.)", 1,
            { u"書く"_s, u"かく"_s, u"自  n, vt"_s, u" (n) letter,  (vt) write  (n)"_s, u"X"_s } },
        { "ab,c,d,e,f", 1, { u"d"_s, u"c"_s, {}, u"e,f"_s, u"AB"_s } },
        // The second byte of ア is 'A': it stays as it is.
        { "aア,,,", 1, { {}, {}, {}, {}, u"Aア"_s } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const int before = model().count();
        EXPECT_EQ(model().addWordListLine(sjis(c.line).c_str()), c.result);
        if (c.result == 1) {
            const UserDictRow& row = model().wordArray().back();
            // Compared untrimmed, unlike fieldsOf, so the blanks left by removed markings are part
            // of the expected result.
            EXPECT_EQ(std::vector<QString>(row.begin(), row.end()), c.fields);
        } else {
            EXPECT_EQ(model().count(), before);
        }
    }
    // Adding rows this way leaves the model clean, whereas addString marks it dirty.
    EXPECT_FALSE(model().isDirty());
    EXPECT_EQ(model().addWordListLine(nullptr), 0);
}

TEST_F(UserDictFixture, SpacedWordLinesBecomeRows)
{
    struct Case {
        std::string line;
        int result;
        QString word;
        QString translation;
    };
    // The first piece is skipped, the second is the translation, and the rest are joined into the
    // word up to the first digit, even inside a piece: "い ぬ3" gives いぬ. With nothing before the
    // digit the line is refused. A double space makes the translation empty.
    const std::vector<Case> cases = {
        { "a b", 0, {}, {} },
        { "x cat ね こ 2 more", 1, u"ねこ"_s, u"cat"_s },
        { "x dog い ぬ3", 1, u"いぬ"_s, u"dog"_s },
        { "x bird 1", 0, {}, {} },
        { "x  a b", 1, u"ab"_s, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(model().addLineWL(sjis(c.line).c_str()), c.result);
        if (c.result == 1) {
            const UserDictRow& row = model().wordArray().back();
            EXPECT_EQ(std::vector<QString>(row.begin(), row.end()),
                (std::vector<QString> { c.word, {}, {}, c.translation, {} }));
        }
    }
    EXPECT_EQ(model().count(), 3);
}

TEST_F(UserDictFixture, AWordListReplacesTheRows)
{
    const yomira::test::TemporaryDataFolder data;
    data.write(
        "words.csv", sjis("k1,よみ,読み/他,to read (vt.)\nk2,かく,書く,to write\n\nk3,x,y,z\n"));
    // An old row, a new word and a sort come first, so the load has existing state to replace.
    ASSERT_EQ(loadFile("old\n"), 1);
    ASSERT_TRUE(model().addNewWord());
    model().doSort(2, 0);
    // The empty line ends the list, so k3 is not read and the result is 2.
    EXPECT_EQ(model().loadWordList(u"words.csv"_s), 2);
    EXPECT_EQ(model().getEntryComponentAtIndex(1, 0), u"書く"_s);
    EXPECT_EQ(model().sortColumn(), 0);
    EXPECT_EQ(model().sortedItemAtRow(1), 1);
    EXPECT_FALSE(model().isDirty());
    // A failed load returns a negative result and keeps the two rows already loaded.
    EXPECT_EQ(model().loadWordList(u"missing.csv"_s), -43);
    EXPECT_EQ(model().count(), 2);

    // Each of the three line ends ends one line; only an empty line ends the list.
    for (const char* lineEnd : { "\r\n", "\r", "\n" }) {
        SCOPED_TRACE(testing::PrintToString(std::string(lineEnd)));
        const std::string end = lineEnd;
        // If CR LF counted as two line ends, an empty line would follow k1 and the load would stop
        // at 1 instead of 3.
        data.write("ends.csv",
            sjis("k1,よみ,読み,to read" + end + "k2,かく,書く,to write" + end + "k3,x,y,z" + end
                + end + "k4,after,the,end" + end));
        EXPECT_EQ(model().loadWordList(u"ends.csv"_s), 3);
        EXPECT_EQ(model().getEntryComponentAtIndex(2, 0), u"y"_s);
    }
}
