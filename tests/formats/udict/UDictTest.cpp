/*
 * Builds dictionaries over small files written to temporary folders and checks what they settle
 * on: kind, languages, separators, encoding, title, layout flags and index path. These facts can
 * come from the file name, the kind passed in or the text, so a test holds some of these sources
 * still to show the effect of another. Language numbers run through the tables: 0 is English, 1
 * Japanese, 7 Russian and -1 none. The helper functions behind the name and header rules are also
 * called directly, without a dictionary. The one global a test changes, the list of headword
 * fragments, is put back by a guard object.
 */
#include "formats/udict/UDict.h"

#include "UDictTestSupport.h"
#include "engine/prefs/EngineGlobals.h"
#include "formats/udict/UDictKinds.h"
#include "formats/udict/UDictNames.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace yomira::test;

namespace {

// Plain ASCII without any header line, for tests where the name, the kind or a later call must
// decide the result rather than the text.
constexpr const char* kPlainText = "cat animal\ndog animal\n";

// Restores the name fragments a test adds.
class KeepHeadwordFragmentsGuard {
public:
    // The list is copied here, so the guard has to be created before the test assigns to the
    // global; created later, it would save the changed list.
    KeepHeadwordFragmentsGuard()
        : mSaved(gKeepHeadwordNameFragments)
    {
    }
    // Runs however the test body is left, so later tests in the same process see the list as it
    // was.
    ~KeepHeadwordFragmentsGuard() { gKeepHeadwordNameFragments = mSaved; }

private:
    std::vector<std::string> mSaved;
};

} // namespace

// Every rule that reads the file name, through the whole construction.
TEST(UDict, NameRules)
{
    using namespace DictKind;
    // The files are written empty, so nothing in a row can come from the text. All rows pass
    // Unknown, which makes the expected kind a result of the name alone. The source is the
    // language whose code stands first in the name, except where a rule for a whole name or kind
    // sets the pair, as the "_rj" row does.
    const struct {
        const char* fileName;
        DictKindCode givenKind;
        DictKindCode kind;
        int16_t source;
        int16_t target;
        const char* recordSeparator;
        const char* keySeparator;
        const char* shownSeparator;
        bool edictLayout;
    } cases[] = {
        // The "_rj" test runs after the "_jr" test and overrides it.
        { "dict_jr_rj.txt", Unknown, Universal, 7, 1, "", " ", " ", false },
        // "uk" counts inside a word, and it occurs before "ru".
        { "bukva_ru.txt", Unknown, Universal, 103, 7, "", " ", " ", false },
        // "ru" is a token after '-', "en" begins the name and comes first.
        { "English-Russian.txt", Unknown, Universal, 0, 7, "", " ", " ", false },
        { "multitran_enru.txt", Unknown, Multi, 0, 7, "", ":", " ", false },
        // A kind without its own layout takes "rj" anywhere in the name as Russian-Japanese.
        { "words_rj.sjis", Unknown, ShiftJISList, 7, 1, "", " ", " ", false },
        // "Albion" is not the code "alb": no language, only the separators.
        { "Albion-words.txt", Unknown, Universal, -1, -1, "", "|", ":", false },
        { "Albion-words.sjis", Unknown, ShiftJISList, -1, -1, "|", " ", ":", false },
        { "yakus_words.txt", Unknown, Universal, -1, -1, "", " ", "] ", false },
        { "my_warodai.txt", Unknown, Waro, 1, 7, "\n\n", " ", " ", false },
        { "x-bjrd.txt", Unknown, Bjrd, 1, 7, "\n\n", " ", "[", false },
        { "x-mjrd.txt", Unknown, Mjrd, 1, 7, "\r", "\x04", " ", false },
        { "handedict_test.txt", Unknown, Universal, 110, 102, "", " ", " ", true },
        { "kedict.txt", Unknown, Universal, 126, 0, "", " ", " ", true },
        { "jr-edict.txt", Unknown, Universal, 1, 7, "", " ", " ", true },
        { "tolkovyi_russkogo.txt", Unknown, Universal, 7, 7, "", ".", " ", false },
        { "slovar.wcyr", Unknown, WindowsCyrillic, 7, 7, "", ",", ",", false },
        { "eng-rus.xdxf", Unknown, Xdxf, 0, 7, "<ar>", "<k>", ":", false },
        { "JMdict_e", Unknown, JMdict, 1, 0, "<entry>", " ", " ", false },
        { "words.sdic", Unknown, Sdic, -1, -1, "", " ", ":", false },
        { "budd.txt", Unknown, Buddhist, 1, 0, "", " ", " ", true },
        // A kind that names no universal format becomes 'udic'.
        { "words.zip", Unknown, Universal, -1, -1, "", " ", " ", false },
    };
    for (const auto& c : cases) {
        // A fresh folder for each row keeps files of an earlier row, an index included, from lying
        // beside the dictionary under test.
        TempDir folder;
        const auto dict = makeUDict(folder, c.fileName, "", c.givenKind);
        SCOPED_TRACE(c.fileName);
        EXPECT_EQ(dict->GetKind(), c.kind);
        EXPECT_EQ(dict->GetSourceLanguage(), c.source);
        EXPECT_EQ(dict->GetTargetLanguage(), c.target);
        // The separators are C strings, so they need the STREQ form; EXPECT_EQ would compare the
        // pointers.
        EXPECT_STREQ(dict->RecordSeparator(), c.recordSeparator);
        EXPECT_STREQ(dict->KeySeparator(), c.keySeparator);
        EXPECT_STREQ(dict->GetSeparator(), c.shownSeparator);
        EXPECT_EQ(dict->IsEdictLayout(), c.edictLayout);
    }
}

TEST(UDict, LanguagesFromNameNeedTwoCodes)
{
    // The names have no extension here, as the function gets just the stem. Position decides the
    // direction: in "bukva_ru" the "uk" at index 1 gives source 103 and the "ru" after the
    // underscore gives target 7, while "jap-eng" gives 1 and then 0.
    const struct {
        const char* name;
        int16_t source;
        int16_t target;
    } cases[] = {
        { "bukva_ru", 103, 7 },
        { "English-Russian", 0, 7 },
        { "german-dict", -1, -1 }, // one code: nothing
        { "rusalka-moments", -1, -1 }, // "ru" inside words does not count
        { "jap-eng", 1, 0 },
    };
    for (const auto& c : cases) {
        const LanguagePair pair = languagesFromName(c.name);
        EXPECT_EQ(pair.source, c.source) << c.name;
        EXPECT_EQ(pair.target, c.target) << c.name;
    }
}

// One code in the name keeps its language; the text gives the partner.
TEST(UDict, OneCodeInTheNameIsCompletedByTheText)
{
    // Both rows use the same name, which alone gives no pair at all, as the "german-dict" row of
    // the test above shows. The 102 comes from the name, and the script of the second column then
    // decides the target: Japanese characters give 1, Cyrillic ones 7.
    const struct {
        const char* fileName;
        const char* content;
        int16_t source;
        int16_t target;
    } cases[] = {
        { "german-dict.txt", "Hund 犬\nKatze 猫\nMaus 鼠\n", 102, 1 },
        { "german-dict.txt", "Hund собака\nKatze кошка\nMaus мышь\n", 102, 7 },
    };
    for (const auto& c : cases) {
        TempDir folder;
        const auto dict = makeUDict(folder, c.fileName, c.content);
        SCOPED_TRACE(c.fileName);
        EXPECT_EQ(dict->GetSourceLanguage(), c.source);
        EXPECT_EQ(dict->GetTargetLanguage(), c.target);
    }
}

TEST(UDict, LanguagesFromTextWhenTheNameTellsNothing)
{
    TempDir folder;
    // The Cyrillic word stands before the Latin one on each line, and the expected pair follows
    // that order: source 7, target 0.
    const auto dict = makeUDict(folder, "slovar.txt", "кошка cat\nсобака dog\nмышь mouse\n");
    EXPECT_EQ(dict->GetSourceLanguage(), 7);
    EXPECT_EQ(dict->GetTargetLanguage(), 0);
}

TEST(UDict, LineBreakRecordSeparatorFollowsTheFile)
{
    // The name "warodai.txt" starts each row with "\n\n" as record separator, and the text may
    // then replace it. In the first row the line feeds are always parted by a carriage return, so
    // "\n\n" never occurs and "\r\n\r\n" takes its place. With single carriage returns only, "\r"
    // is chosen.
    const struct {
        const char* content;
        const char* separator;
    } cases[] = {
        { "a\r\n\r\nb\r\n\r\nc", "\r\n\r\n" },
        // The given one stays when it occurs, even beside a preferred one.
        { "a\r\n\r\nb\n\nc", "\n\n" }, { "a\rb\rc", "\r" }, { "", "\n\n" }, // nothing read: kept
    };
    for (const auto& c : cases) {
        TempDir folder;
        const auto dict = makeUDict(folder, "warodai.txt", c.content);
        EXPECT_STREQ(dict->RecordSeparator(), c.separator) << c.content;
    }
    // A tag is never replaced.
    TempDir folder;
    // The text holds "\n\n" and no "<ar>" at all, which would be reason enough to replace a
    // line-break separator.
    const auto xdxf = makeUDict(folder, "words.xdxf", "a\n\nb");
    EXPECT_STREQ(xdxf->RecordSeparator(), "<ar>");
}

TEST(UDict, HtmlLayoutNeedsFortyArticles)
{
    // Starts with "<p><b>", the very text that becomes the record separator once the layout is
    // recognised.
    const std::string article = "<p><b>word</b> слово</p>\n";
    // Tests both sides of the limit: 39 articles must leave the layout undetected, 40 must find
    // it.
    for (const int articles : { 39, 40 }) {
        TempDir folder;
        const auto dict = makeUDict(folder, "words.html", repeated(article, articles));
        SCOPED_TRACE(articles);
        EXPECT_TRUE(dict->IsHtmlText());
        EXPECT_FALSE(dict->HasMarkup());
        // Below the limit the file still counts as HTML text, but it has no layout number, no
        // separator and no index.
        if (articles < 40) {
            EXPECT_EQ(dict->DetectHtmlLayout(), -1);
            EXPECT_STREQ(dict->RecordSeparator(), "");
            EXPECT_FALSE(dict->IsIndexed());
        } else {
            // Layout numbers start at 0, so a caller has to test for -1 and not for zero. Finding
            // the layout also sets the separator and the languages, and IsIndexed answers true
            // although this test neither writes an index file nor builds one.
            EXPECT_EQ(dict->DetectHtmlLayout(), 0);
            EXPECT_STREQ(dict->RecordSeparator(), "<p><b>");
            EXPECT_EQ(dict->GetSourceLanguage(), 0);
            EXPECT_EQ(dict->GetTargetLanguage(), 7);
            EXPECT_TRUE(dict->IsIndexed());
        }
    }
    TempDir folder;
    EXPECT_EQ(makeUDict(folder, "short.html", "<p><b>a</b>")->DetectHtmlLayout(), -1);
}

TEST(UDict, EijiroEncodingByReleaseNumber)
{
    // The expected encoding depends on the release number first and on the bytes second. Release
    // 113 is over the limit, so even pure ASCII gives DOS Japanese. Release 112 is not, and its
    // Shift-JIS bytes give Shift-JIS X 0213. Without a number, UTF-8 bytes give UTF-8, and the
    // file is then not treated as EIJIRO text.
    const std::string sjisLine = sjis("apple : りんご\n");
    const struct {
        const char* fileName;
        std::string content;
        CFStringEncoding encoding;
        bool eijiroText;
    } cases[] = {
        // Releases after 112 are DOS Japanese whatever the bytes.
        { "EIJI-113.TXT", "apple : ringo\n", Encoding::DOSJapanese, true },
        { "EIJI-112.TXT", sjisLine, Encoding::ShiftJISX0213, true },
        { "EIJIRO.TXT", "apple : \xE3\x82\x8A\xE3\x82\x93\xE3\x81\x94\n", Encoding::UTF8, false },
    };
    for (const auto& c : cases) {
        TempDir folder;
        const auto dict = makeUDict(folder, c.fileName, c.content);
        SCOPED_TRACE(c.fileName);
        // No kind is passed to makeUDict, so Eiji is found from the name, for names with and
        // without a release number.
        EXPECT_EQ(dict->GetKind(), DictKind::Eiji);
        EXPECT_EQ(dict->GetEncoding(), c.encoding);
        EXPECT_EQ(dict->EntryEncoding(), c.encoding);
        EXPECT_EQ(dict->IsEijiroText(), c.eijiroText);
        EXPECT_STREQ(dict->KeySeparator(), " : ");
        EXPECT_EQ(dict->GetSourceLanguage(), 0);
        EXPECT_EQ(dict->GetTargetLanguage(), 1);
    }
}

TEST(UDict, CutsKeysOfLargeDictionaries)
{
    // The size is an argument of CutsKeyAtSeparator, so a file of two lines can stand for a large
    // one. For an ordinary name the limit is 15000 kilobytes, which itself does not cut.
    // "slovar_russkogo.txt" cuts even at 10, while the rows at 20000 are over the limit and still
    // must not cut, because of their name, kind or layout.
    const struct {
        const char* fileName;
        DictKindCode kind;
        int64_t kilobytes;
        bool cuts;
    } cases[] = {
        { "words.txt", DictKind::Unknown, 15000, false },
        { "words.txt", DictKind::Unknown, 15001, true },
        { "slovar_russkogo.txt", DictKind::Unknown, 10, true },
        { "jap-eng.txt", DictKind::Unknown, 20000, false },
        { "Yakusu.txt", DictKind::Unknown, 20000, false },
        { "edict_like.txt", DictKind::Unknown, 20000, false },
        { "budd.txt", DictKind::Unknown, 20000, false }, // EDICT layout
        { "words.jmd", DictKind::JMdict, 20000, false },
        { "x-bjrd.txt", DictKind::Unknown, 20000, false },
    };
    for (const auto& c : cases) {
        TempDir folder;
        const auto dict = makeUDict(folder, c.fileName, kPlainText, c.kind);
        EXPECT_EQ(dict->CutsKeyAtSeparator(c.kilobytes), c.cuts)
            << c.fileName << " " << c.kilobytes;
    }
}

TEST(UDict, BracketEntryLines)
{
    TempDir folder;
    // The "yakus" in the name selects the bracket layout, whose lines ReadEntry rewrites while
    // reading.
    const auto dict = makeUDict(
        folder, "yakus_test.txt", "[кот] (cat...)\n[a] (b) = c (d)\nplain line\n[x] y\n");
    // A negative result means the file could not be opened, and the reads below would have nothing
    // to work on, so the test stops here.
    ASSERT_GE(dict->OpenRead(4096), 0);
    // The blank after "]" becomes ":", and the first pair of parentheses becomes two blanks: "[a]
    // (b) = c (d)" turns into "[a]: b  = c (d)", with the later "(d)" untouched. "..." becomes one
    // full-width tilde, which takes three bytes in UTF-8. Each replacement thus keeps the byte
    // length of the line. A line without a bracket passes unchanged.
    const std::vector<std::string> expected {
        "[кот]: cat\xEF\xBD\x9E ",
        "[a]: b  = c (d)",
        "plain line",
        "[x]:y",
    };
    for (const std::string& line : expected) {
        char text[256];
        // The return value is the length in bytes, and the comparison uses it, so a wrong length
        // fails even when the characters are right.
        const int64_t length = dict->ReadEntry(text, sizeof text, dict->RecordSeparator());
        EXPECT_EQ(std::string(text, static_cast<size_t>(length)), line);
    }
    char text[256];
    // After the fourth line the next read reports the end of the file with -1, which differs from
    // the length 0 of an empty entry.
    EXPECT_EQ(dict->ReadEntry(text, sizeof text, dict->RecordSeparator()), -1);
    dict->Close();
}

TEST(UDict, XdxfHeader)
{
    // Leaves out the description, so that the two files below differ in that line alone. The name
    // "test.xdxf" holds no language code, so 0 and 7 must come from lang_from and lang_to.
    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                               "<xdxf lang_from=\"eng\" lang_to=\"rus\" format=\"visual\">\n"
                               "<full_name>Test English-Russian</full_name>\n";
    TempDir folder;
    const auto dict = makeUDict(folder, "test.xdxf",
        header + "<description>database of words</description>\n<ar><k>cat</k>кот</ar>\n");
    EXPECT_EQ(dict->GetSourceLanguage(), 0);
    EXPECT_EQ(dict->GetTargetLanguage(), 7);
    EXPECT_STREQ(dict->GetTitle(), "Test English-Russian");
    EXPECT_TRUE(dict->ExtractsHeadword());
    EXPECT_TRUE(dict->HasMarkup());
    // Records are split at "<ar>", so the first record is the header that stands before the first
    // article, and it is no entry.
    EXPECT_TRUE(dict->SkipsFirstRecord());

    // Without "database" the headword stays in the record text.
    const auto plain = makeUDict(folder, "plain.xdxf", header + "<ar><k>cat</k>кот</ar>\n");
    EXPECT_FALSE(plain->ExtractsHeadword());
}

TEST(UDict, SdicHeaderTitleForms)
{
    // The blanks around "=" are optional and must not end up in the title.
    for (const char* titleLine : { "# title = Small SDIC\n", "# title=Small SDIC\n" }) {
        TempDir folder;
        const auto dict = makeUDict(folder, "words.sdic",
            std::string(titleLine) + "# w_lang = en\n# a_lang = ja\n<K>cat</K>neko\n");
        EXPECT_STREQ(dict->GetTitle(), "Small SDIC") << titleLine;
        // An empty "words.sdic" has no languages in NameRules, so these come from the w_lang and
        // a_lang lines.
        EXPECT_EQ(dict->GetSourceLanguage(), 0);
        EXPECT_EQ(dict->GetTargetLanguage(), 1);
        EXPECT_TRUE(dict->IsSdicLayout());
        EXPECT_TRUE(dict->IsHtmlText());
    }
}

// A DSL file's title is the text between the quotes of its "#NAME" line, whatever blank
// follows the keyword.
TEST(UDict, DslTitleIsTheQuotedName)
{
    // The rows vary one thing after another: a blank, a tab, a byte order mark with mixed blanks
    // before and after the quoted text, a "#NAME" line that is not the first, and a name without
    // quotes, which is taken as it stands.
    const struct {
        const char* content;
        const char* title;
    } cases[] = {
        { "#NAME \"Yomira DSL\"\n\ncat\n\tkoshka\n", "Yomira DSL" },
        { "#NAME\t\"Yomira DSL\"\n\ncat\n\tkoshka\n", "Yomira DSL" },
        { "\xEF\xBB\xBF#NAME  \t\"Yomira DSL\"  \n#INDEX_LANGUAGE \"English\"\n\ncat\n\tkoshka\n",
            "Yomira DSL" },
        { "#INDEX_LANGUAGE \"English\"\n#NAME \"Second\"\n\ncat\n\tkoshka\n", "Second" },
        { "#NAME Unquoted words\n\ncat\n\tkoshka\n", "Unquoted words" },
    };
    for (const auto& c : cases) {
        TempDir folder;
        const auto dict = makeUDict(folder, "words.dsl8", c.content, DictKind::Dsl8);
        EXPECT_STREQ(dict->GetTitle(), c.title) << c.content;
    }
}

TEST(UDict, UserTextHeader)
{
    // The first row puts an ordinary line before the header lines, so they need not open the file.
    // The language pair may be joined by "-" or "_". Without a title line and without a leading
    // "#" line, as in the second row, the title stays empty.
    const struct {
        const char* content;
        int16_t source;
        int16_t target;
        const char* title;
    } cases[] = {
        { "x y\n;;title=Nice Words\n;;language=English-Russian\ncat кот\n", 0, 7, "Nice Words" },
        { ";;language=Japanese_English\n猫 cat\n", 1, 0, "" },
        // No title line: the first line after '#' and the bytes below '0'.
        { "#  My Word List\ncat кот\n", -1, -1, "My Word List" },
    };
    for (const auto& c : cases) {
        TempDir folder;
        const auto dict = makeUDict(folder, "mydict.txt", c.content);
        SCOPED_TRACE(c.content);
        // Here -1 means that the row does not check the languages, unlike in NameRules, where it
        // is the expected value.
        if (c.source >= 0) {
            EXPECT_EQ(dict->GetSourceLanguage(), c.source);
            EXPECT_EQ(dict->GetTargetLanguage(), c.target);
        }
        EXPECT_STREQ(dict->GetTitle(), c.title);
    }
}

TEST(UDict, WindowsCyrillicWhateverItWasCreatedWith)
{
    TempDir folder;
    const auto dict = makeUDict(folder, "slovar.txt", kPlainText, DictKind::WindowsCyrillic);
    // The default encoding listed for this kind in KindsAndDefaultEncodings is Mac Cyrillic. The
    // text is ASCII and could not correct it, so the dictionary itself has to replace it with
    // Windows Cyrillic for this kind.
    EXPECT_EQ(dict->GetEncoding(), Encoding::WindowsCyrillic);
    EXPECT_EQ(dict->EntryEncoding(), Encoding::WindowsCyrillic);
}

TEST(UDict, NameFragmentsKeepTheHeadwordInTheText)
{
    KeepHeadwordFragmentsGuard guard;
    TempDir folder;
    // The word "database" would make the headword be extracted, as XdxfHeader shows, so a false
    // result below can come from the file name alone.
    const std::string xdxf = "<xdxf><description>database</description>\n";
    EXPECT_FALSE(makeUDict(folder, "rus_eng_full.xdxf", xdxf)->ExtractsHeadword());
    // Shows that "surname" has no effect before it is added, so the later false is due to the
    // fragment.
    EXPECT_TRUE(makeUDict(folder, "surname_dict.xdxf", xdxf)->ExtractsHeadword());
    // Replaces the whole list rather than adding to it; the guard brings the earlier entries back.
    gKeepHeadwordNameFragments = { "surname" };
    // The name now has a capital S while the fragment is lower case: the match ignores letter
    // case.
    EXPECT_FALSE(makeUDict(folder, "Surname_dict.xdxf", xdxf)->ExtractsHeadword());
}

TEST(UDict, WithoutAPathNothingIsRead)
{
    // With a null path the kind stays Unknown, whereas a real file whose name tells nothing
    // becomes Universal. The getters must still return usable defaults.
    const UDict dict(nullptr, DictKind::Unknown);
    EXPECT_EQ(dict.GetKind(), DictKind::Unknown);
    EXPECT_EQ(dict.GetSourceLanguage(), -1);
    EXPECT_STREQ(dict.KeySeparator(), " ");
    EXPECT_EQ(dict.IndexPath(), "");
}

TEST(UDict, SetPathFindsTheWordIndex)
{
    TempDir folder;
    // The index lies beside the dictionary, and its name is the full file name, extension
    // included, plus ".idxn". It is written first so that it is there when the dictionary is made.
    writeFile(folder.file("words.txt.idxn"), "index bytes");
    const auto dict = makeUDict(folder, "words.txt", kPlainText);
    EXPECT_EQ(dict->IndexPath(), folder.file("words.txt.idxn").string());
    EXPECT_TRUE(dict->IsIndexed());
    // Eleven is the byte count of "index bytes". The content is no real index, so IsIndexed tells
    // that a file with some length exists, not that LoadIndex would accept it.
    EXPECT_EQ(dict->GetIndexLength(), 11);

    // An index file of zero length counts the same as a missing one.
    writeFile(folder.file("empty.txt.idxn"), "");
    EXPECT_FALSE(makeUDict(folder, "empty.txt", kPlainText)->IsIndexed());
    EXPECT_FALSE(makeUDict(folder, "none.txt", kPlainText)->IsIndexed());
}

TEST(UDict, SetFormatKeepsWhatItIsNotGiven)
{
    TempDir folder;
    const auto dict = makeUDict(folder, "words.txt", kPlainText);
    dict->SetFormat(Encoding::EUCJP, "-/", "<entry>", nullptr, true);
    EXPECT_STREQ(dict->Delimiters(), "-/");
    EXPECT_STREQ(dict->RecordSeparator(), "<entry>");
    // The null key separator left the blank in place that was set when the dictionary was made.
    EXPECT_STREQ(dict->KeySeparator(), " ");
    EXPECT_TRUE(dict->HasMarkup());
    EXPECT_EQ(dict->GetEncoding(), Encoding::EUCJP);
    // The converter has to follow the new encoding, or entries would be decoded with the old one.
    EXPECT_EQ(dict->Converter().GetEncoding(), Encoding::EUCJP);

    // Texts longer than their members are cut.
    dict->SetFormat(
        Encoding::UTF8, std::string(40, '*').c_str(), nullptr, std::string(30, ':').c_str(), false);
    // Of 40 characters 31 remain, which with the closing NUL fill 32 bytes; the key separator
    // keeps 19 of 30, for 20 bytes.
    EXPECT_EQ(std::string(dict->Delimiters()), std::string(31, '*'));
    EXPECT_EQ(std::string(dict->KeySeparator()), std::string(19, ':'));
    // A null record separator clears the "<entry>" set before, unlike a null key separator, which
    // changes nothing.
    EXPECT_STREQ(dict->RecordSeparator(), "");
}

TEST(UDictKinds, KindsAndDefaultEncodings)
{
    using namespace DictKind;
    // Kinds outside the family still get an answer, UTF-8, instead of an error. Bjrd is among them
    // although a UDict takes that kind for "x-bjrd.txt", so isUDictKind does not tell which kinds
    // a UDict can have.
    const struct {
        DictKindCode kind;
        bool isUDict;
        CFStringEncoding encoding;
    } cases[] = {
        { Amer, true, Encoding::ISOLatin1 },
        { EUCJPList, true, Encoding::EUCJP },
        { Kanjd212, true, Encoding::EUCJP },
        { RussianExplanatory, true, Encoding::MacCyrillic },
        { WindowsCyrillic, true, Encoding::MacCyrillic },
        { ShiftJISList, true, Encoding::MacJapanese },
        { Waei, true, Encoding::DOSJapanese },
        { Xdxf, true, Encoding::UTF8 },
        { Enamdic, false, Encoding::UTF8 },
        { Examples, false, Encoding::UTF8 },
        { Bjrd, false, Encoding::UTF8 },
        { Edict, false, Encoding::UTF8 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isUDictKind(c.kind), c.isUDict) << std::hex << c.kind;
        EXPECT_EQ(defaultEncodingForKind(c.kind), c.encoding) << std::hex << c.kind;
    }
}

TEST(UDictHeader, LanguageCodeFromName)
{
    // Codes are looked for anywhere in the word, in a fixed order and not by position, so a word
    // with several codes gives the one tried first. languagesFromName is stricter and wants most
    // codes as separate tokens.
    const struct {
        const char* word;
        int16_t language;
    } cases[] = {
        { "ENG", 0 },
        { "Russian", 7 },
        { "English and Russian", 7 }, // "ru" comes first in the order
        { "French", 0 }, // it contains "en"
        { "Japanese", 1 },
        { "nihongo", 1 },
        { "userDict", 133 },
        { "xyz", -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(languageCodeFromName(c.word), c.language) << c.word;
    EXPECT_EQ(languageCodeFromName(nullptr), -1);
}

TEST(UDictHeader, HeaderValueAfter)
{
    // The closing blank ends the value properly, so the result shows the general limit of 32
    // characters and not the four-byte rule for values without an end.
    const std::string longValue = "k=" + std::string(40, 'x') + " ";
    // Equals signs and quotes before the value are skipped, and a quote, blank or "-" ends it, so
    // "English-Russian" yields just "English". A key with nothing after it gives nullopt, the same
    // as a missing key, and never an empty string.
    const struct {
        const char* text;
        const char* key;
        std::optional<std::string> value;
    } cases[] = {
        { "<xdxf lang_from=\"ENG\" lang_to=\"RUS\">", "lang_from", "ENG" },
        { "<xdxf lang_from=\"ENG\" lang_to=\"RUS\">", "lang_to", "RUS" },
        { ";;language=English-Russian", ";;language=", "English" },
        // No separator after the value: four bytes at most.
        { "w_lang=english", "w_lang", "engl" },
        { "w_lang=", "w_lang", std::nullopt },
        { "no key here", "w_lang", std::nullopt },
        { "key=\"", "key", std::nullopt },
        { longValue.c_str(), "k", std::string(32, 'x') },
    };
    for (const auto& c : cases)
        EXPECT_EQ(headerValueAfter(c.text, c.key), c.value) << c.text;
}
