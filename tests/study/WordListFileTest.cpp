#include "study/WordListFile.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "japanese/EncodingConversion.h"
#include "japanese/UserTextEncoding.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"
#include "support/UserTextCases.h"

#include "FullDisk.h"
#include "WordListTestSupport.h"

using namespace Qt::StringLiterals;
using yomira::test::eucJp;
using yomira::test::readFile;
using yomira::test::sjis;
using yomira::test::TempDir;
using yomira::test::writeFile;

namespace {

std::string windowsCyrillic(const QString& text)
{
    int64_t length = 0;
    cfStringToBytes(text, nullptr, 0, Encoding::WindowsCyrillic, &length);
    std::string bytes(static_cast<size_t>(length) + 1, '\0');
    cfStringToBytes(text, bytes.data(), length + 1, Encoding::WindowsCyrillic, &length);
    bytes.resize(static_cast<size_t>(length));
    return bytes;
}

} // namespace

TEST(WordListFile, SeparatorsAndEncodingsAreFoundFromNameAndBytes)
{
    struct Case {
        const char* name;
        std::string bytes;
        CFStringEncoding encoding; // asked for
        QString separator;
        std::vector<QStringList> rows;
        CFStringEncoding read = Encoding::UTF8; // plain ASCII is valid UTF-8
    };
    const CFStringEncoding detect = Encoding::DetectAutomatically;
    const std::vector<Case> cases {
        { "pairs.txt", "見る\tみる\r\n食べる\tたべる\r\n", detect, u"\t"_s,
            { { u"見る"_s, u"みる"_s }, { u"食べる"_s, u"たべる"_s } } },
        { "single.txt", "cat\ndog\n", detect, u"\t"_s, { { u"cat"_s }, { u"dog"_s } } },
        { "semi.csv", "a;b\nc;d\n", detect, u","_s, { { u"a;b"_s }, { u"c;d"_s } } },
        { "comma.txt", "a,b\nc,d\n", detect, u","_s, { { u"a"_s, u"b"_s }, { u"c"_s, u"d"_s } } },
        { "Пары.tsv", "дом — house\tx\n", detect, u" — "_s, { { u"дом"_s, u"house\tx"_s } } },
        // A saved EDICT list is UTF-8 whatever encoding the caller assumed.
        { "edict-vs", "勉強\tべんきょう\t/study/\n", Encoding::MacJapanese, u"\t"_s,
            { { u"勉強"_s, u"べんきょう"_s, u"/study/"_s } } },
        { "edict-v1", sjis("見る\tみる\t/to see/\n"), detect, u"\t"_s,
            { { u"見る"_s, u"みる"_s, u"/to see/"_s } }, Encoding::MacJapanese },
        { "bom.txt", "\xEF\xBB\xBFone\ttwo\n", detect, u"\t"_s, { { u"one"_s, u"two"_s } } },
        { "utf8.txt", "x\ty\n", 4, u"\t"_s, { { u"x"_s, u"y"_s } } },
        { "nul.txt", std::string("a\tb\0c\td\r\r", 10), detect, u"\t"_s,
            { { u"a"_s, u"b"_s }, { u"c"_s, u"d"_s } } },
        // One line that does not decode decides nothing: the other lines' encoding is taken.
        { "sjis.txt", sjis("犬\tdog\n猫\tcat\n") + "\x82\xFF\x82\xA0\tbad\n" + sjis("鳥\tbird\n"),
            detect, u"\t"_s,
            { { u"犬"_s, u"dog"_s }, { u"猫"_s, u"cat"_s }, { u"\uFFFD\uFFFDあ"_s, u"bad"_s },
                { u"鳥"_s, u"bird"_s } },
            Encoding::MacJapanese },
        { "utf8-bad.txt", "犬\tdog\n猫\tcat\n\xE7\x8A\tbad\n", Encoding::MacJapanese, u"\t"_s,
            { { u"犬"_s, u"dog"_s }, { u"猫"_s, u"cat"_s }, { u"\uFFFD\uFFFD"_s, u"bad"_s } } },
        // Japanese bytes tell their encoding before a trial decoding takes EUC-JP for Shift-JIS,
        // and Shift-JIS made on Windows shows the kanji of its extension rows.
        { "euc.txt", eucJp("猫\tねこ\n"), detect, u"\t"_s, { { u"猫"_s, u"ねこ"_s } },
            Encoding::EUCJP },
        { "windows.txt", "\xFB\xFC\x8B\xB4\t\x8E\x52\xFA\xB1\n", detect, u"\t"_s,
            { { u"髙橋"_s, u"山﨑"_s } }, Encoding::MacJapanese },
    };
    for (const Case& c : cases) {
        TempDir folder;
        writeFile(folder.file(c.name), c.bytes);
        const WordListFileContents contents
            = readWordListFile(pathOf(folder.file(c.name)), c.encoding);
        ASSERT_EQ(contents.status, WordListLoadStatus::Loaded) << c.name;
        EXPECT_EQ(contents.format.separator, c.separator) << c.name;
        EXPECT_EQ(cellsOf(contents.rows), c.rows) << c.name;
        EXPECT_EQ(contents.format.encoding, c.read) << c.name;
        EXPECT_EQ(contents.firstLine, c.rows.front()) << c.name;
    }
}

TEST(WordListFile, RussianListsInWindowsCyrillicAreDetected)
{
    TempDir folder;
    const QString text = u"Пары слов: дом — house\r\nсобака — dog\r\nкошка — cat\r\n"_s;
    writeFile(folder.file("Пары.txt"), windowsCyrillic(text));
    const WordListFileContents contents
        = readWordListFile(pathOf(folder.file("Пары.txt")), Encoding::DetectAutomatically);
    ASSERT_EQ(contents.status, WordListLoadStatus::Loaded);
    EXPECT_EQ(contents.format.encoding, Encoding::WindowsCyrillic);
    EXPECT_EQ(cellsOf(contents.rows),
        (std::vector<QStringList> { { u"Пары слов: дом"_s, u"house"_s }, { u"собака"_s, u"dog"_s },
            { u"кошка"_s, u"cat"_s } }));

    // Half of these lines are Mac Japanese as well, by chance.
    const QString words = u"изображения\tw\nповторно\tw\nкандзи\tw\nЗаменить\tw\nимени\tw\n"
                          "Текст\tw\nкун\tw\nВкл\tw\nтекста\tw\nслово\tw\nнеизвестная\tw\n"
                          "Применить\tw\n"_s;
    writeFile(folder.file("words.txt"), windowsCyrillic(words));
    const WordListFileContents list
        = readWordListFile(pathOf(folder.file("words.txt")), Encoding::DetectAutomatically);
    EXPECT_EQ(list.format.encoding, Encoding::WindowsCyrillic);
    EXPECT_EQ(list.rows.front().entryColumns().front(), u"изображения"_s);
}

// Japanese lists with a few bytes that read in no encoding read in the encoding of the rest
// (Shift-JIS as lists read it), each such byte a U+FFFD, and are saved back byte for byte;
// Russian lists read as their letters in the code page they were written in. From one word to
// many lines, the texts documents read too.
TEST(WordListFile, JapaneseWithBadBytesAndRussianListsReadAsWritten)
{
    for (const yomira::test::UserTextCase& c : yomira::test::userTextCases()) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const std::string bytes = c.bytes.toStdString();
        writeFile(folder.file(c.name), bytes);
        const QString path = pathOf(folder.file(c.name));
        const WordListFileContents contents = readWordListFile(path, Encoding::DetectAutomatically);
        ASSERT_EQ(contents.status, WordListLoadStatus::Loaded);
        const CFStringEncoding read = contents.format.encoding;
        if (c.japanese) {
            EXPECT_TRUE(
                read == c.encoding || (isWindowsShiftJis(read) && isWindowsShiftJis(c.encoding)))
                << read;
        } else {
            EXPECT_TRUE(yomira::test::isCyrillicCodePage(read)) << read;
            EXPECT_EQ(contents.undecodedLines, 0);
        }
        QStringList lines;
        for (const DictEntry& row : contents.rows)
            lines.append(row.entryColumns().join(contents.format.separator));
        EXPECT_EQ(lines, c.lines);
        ASSERT_TRUE(saveWordListFile(path, contents.rows, contents.format));
        EXPECT_EQ(readFile(folder.file(c.name)), bytes);
    }
}

TEST(WordListFile, FilesThatCannotBeShownAreRefused)
{
    TempDir folder;
    writeFile(folder.file("empty.txt"), "");
    writeFile(folder.file("large.txt"), std::string(kMaxWordListFileBytes + 1, 'a'));
    writeFile(folder.file("limit.txt"), std::string(kMaxWordListFileBytes - 1, 'a') + "\n");
    struct Case {
        const char* name;
        WordListLoadStatus status;
    };
    for (const Case& c : { Case { "missing.txt", WordListLoadStatus::Missing },
             Case { "empty.txt", WordListLoadStatus::Empty },
             Case { "large.txt", WordListLoadStatus::TooLarge },
             Case { "limit.txt", WordListLoadStatus::Loaded } }) {
        EXPECT_EQ(
            readWordListFile(pathOf(folder.file(c.name)), Encoding::DetectAutomatically).status,
            c.status)
            << c.name;
    }
}

// A line that does not decode is shown with replacement marks and saved as it was read.
TEST(WordListFile, LinesThatDoNotDecodeAreKeptByteForByte)
{
    TempDir folder;
    const std::string bytes = "ok\tfine\n\xFF\xFE\xFD\tbad\r\nstill\tok\n" + sjis("猫\tねこ\n");
    writeFile(folder.file("mixed.txt"), bytes);
    WordListFileContents contents
        = readWordListFile(pathOf(folder.file("mixed.txt")), Encoding::UTF8);
    ASSERT_EQ(contents.status, WordListLoadStatus::Loaded);
    ASSERT_EQ(contents.rows.size(), 4);
    EXPECT_EQ(contents.undecodedLines, 2);
    EXPECT_EQ(contents.rows[1].entryColumns(), (QStringList { u"\uFFFD\uFFFD\uFFFD"_s, u"bad"_s }));
    EXPECT_TRUE(contents.rows[1].isUndecoded());
    EXPECT_FALSE(contents.rows[0].isUndecoded());
    EXPECT_TRUE(contents.rows[3].entryColumns().front().contains(QChar::ReplacementCharacter));

    const QString path = pathOf(folder.file("mixed.txt"));
    ASSERT_TRUE(saveWordListDocument(path, contents.rows, contents.format));
    EXPECT_EQ(readFile(folder.file("mixed.txt")), bytes);
    EXPECT_EQ(readWordListFile(path, Encoding::UTF8).rows, contents.rows);

    // An edited cell is written as text; the cells not edited keep their bytes.
    contents.rows[1].setValue(u"fixed"_s, u"2"_s);
    contents.rows[3].setValue(u"cat"_s, u"2"_s);
    ASSERT_TRUE(saveWordListDocument(path, contents.rows, contents.format));
    EXPECT_EQ(readFile(folder.file("mixed.txt")),
        "ok\tfine\n\xFF\xFE\xFD\tfixed\r\nstill\tok\n" + sjis("猫") + "\tcat\n");
    // Left with its marks, an edited cell is text that says it lost its bytes.
    contents.rows[1].setValue(u"\uFFFD\uFFFD"_s, u"1"_s);
    EXPECT_EQ(wordListText(contents.rows, contents.format)->mid(8, 9),
        QByteArray("\xEF\xBF\xBD\xEF\xBF\xBD\tfi"));
}

// Saved without edits a list is the file it was, whatever its encoding, line ends and byte
// order mark; an edited row is written in the list's encoding with the line end it had.
TEST(WordListFile, RowsNotEditedAreWrittenBackByteForByte)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string edited; // the first cell of the second row set to 犬
        CFStringEncoding read;
    };
    const auto utf16le = [](const QString& text) {
        return std::string(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    };
    const std::vector<Case> cases {
        { "crlf.txt", sjis("見る\tみる\r\n猫\tねこ\r\n"), sjis("見る\tみる\r\n犬\tねこ\r\n"),
            Encoding::MacJapanese },
        // Empty lines, lines ending at CR or NUL and a last line without an end all stay.
        { "ends.txt", sjis("\n\n猫\tねこ\r\r\nb\tx") + std::string("\0\0c\td", 5),
            sjis("\n\n猫\tねこ\r\r\n犬\tx") + std::string("\0\0c\td", 5), Encoding::MacJapanese },
        { "bom.txt",
            "\xEF\xBB\xBF"
            "a\tb\r\nc\td\r\n",
            "\xEF\xBB\xBF"
            "a\tb\r\n犬\td\r\n",
            Encoding::UTF8 },
        { "windows.txt", "\xFB\xFC\x8B\xB4\tTakahashi\r\n\x94\x4C\tneko\r\n",
            "\xFB\xFC\x8B\xB4\tTakahashi\r\n\x8C\xA2\tneko\r\n", Encoding::MacJapanese },
        { "euc.txt", "\xB8\xAB\xA4\xEB\tmiru\n\xC7\xAD\tneko\n",
            "\xB8\xAB\xA4\xEB\tmiru\n\xB8\xA4\tneko\n", Encoding::EUCJP },
        { "utf16.txt", utf16le(u"\uFEFF見る\tみる\r\n猫\tねこ\r\n"_s),
            utf16le(u"\uFEFF見る\tみる\r\n犬\tねこ\r\n"_s), Encoding::UTF16LE },
    };
    for (const Case& c : cases) {
        TempDir folder;
        writeFile(folder.file(c.name), c.bytes);
        WordListFileContents contents
            = readWordListFile(pathOf(folder.file(c.name)), Encoding::DetectAutomatically);
        ASSERT_EQ(contents.status, WordListLoadStatus::Loaded) << c.name;
        EXPECT_EQ(contents.format.encoding, c.read) << c.name;
        ASSERT_GE(contents.rows.size(), 2) << c.name;
        // Rows padded to the widest one are not edited.
        contents.rows[1].entryColumns().resize(4);
        EXPECT_EQ(wordListText(contents.rows, contents.format), QByteArray::fromStdString(c.bytes))
            << c.name;
        contents.rows[1].setValue(u"犬"_s, u"1"_s);
        EXPECT_EQ(wordListText(contents.rows, contents.format), QByteArray::fromStdString(c.edited))
            << c.name;
    }
}

// An encoding that cannot hold an edited row writes nothing; in UTF-8 every row that decoded
// is converted and a line that did not decode keeps its bytes.
TEST(WordListFile, ARowTheEncodingCannotHoldIsNotWritten)
{
    TempDir folder;
    const std::string original
        = sjis("犬\tdog\n") + "\x82\xFF\tbad\n" + sjis("猫\tcat\n鳥\tbird\n");
    writeFile(folder.file("words.txt"), original);
    const QString path = pathOf(folder.file("words.txt"));
    WordListFileContents contents = readWordListFile(path, Encoding::DetectAutomatically);
    ASSERT_EQ(contents.format.encoding, Encoding::MacJapanese);
    EXPECT_EQ(firstRowOutsideEncoding(contents.rows, contents.format), -1);
    contents.rows[2].setValue(u"고양이"_s, u"2"_s);
    EXPECT_EQ(firstRowOutsideEncoding(contents.rows, contents.format), 2);
    EXPECT_FALSE(wordListText(contents.rows, contents.format));
    EXPECT_FALSE(saveWordListDocument(path, contents.rows, contents.format));
    EXPECT_EQ(readFile(folder.file("words.txt")), original);
    EXPECT_FALSE(std::filesystem::exists(folder.file("words-sav.txt")));

    contents.format.encoding = Encoding::UTF8;
    ASSERT_TRUE(saveWordListDocument(path, contents.rows, contents.format));
    EXPECT_EQ(readFile(folder.file("words.txt")), "犬\tdog\n\x82\xFF\tbad\n猫\t고양이\n鳥\tbird\n");
}

// A line added from a text view joins the list as the editor reads it, in the list's own
// encoding and line ends, the lines already there as they were.
TEST(WordListFile, AnAddedLineTakesTheListsEncodingAndLineEnds)
{
    const struct {
        const char* label;
        std::string before; // empty: no file
        const char* line;
        std::string after;
    } cases[] = {
        { "new list", "", "猫", "猫\n" },
        { "word set off", "猫\n", "食べる [たべる] /(v1,vt) to eat/",
            "猫\n食べる\t[たべる] /(v1,vt) to eat/\n" },
        { "ideographic space", "猫\n", "見る\u3000みる", "猫\n見る\tみる\n" },
        { "tab kept", "猫\n", "本\tほん book", "猫\n本\tほん book\n" },
        { "shift-jis crlf without a last end", sjis("犬\tdog\r\n猫\tcat"), "鳥\tbird",
            sjis("犬\tdog\r\n猫\tcat\r\n鳥\tbird\r\n") },
        { "cr lines", "\xE7\x8C\xAB\r\xE7\x8A\xAC", "魚", "猫\r犬\r魚\r" },
        { "bad line kept", sjis("犬\tdog\n") + "\x82\xFF\tbad\n" + sjis("猫\tcat\n鳥\tbird\n"),
            "魚\tfish",
            sjis("犬\tdog\n") + "\x82\xFF\tbad\n" + sjis("猫\tcat\n鳥\tbird\n魚\tfish\n") },
    };
    for (const auto& c : cases) {
        TempDir folder;
        const auto file = folder.file("list/wordList.txt");
        std::filesystem::create_directories(file.parent_path());
        if (!c.before.empty())
            writeFile(file, c.before);
        EXPECT_EQ(
            appendWordListLine(pathOf(file), QString::fromUtf8(c.line)), WordListAppend::Added)
            << c.label;
        EXPECT_EQ(readFile(file), c.after) << c.label;
    }

    // Lines the list's encoding cannot hold leave it as it was.
    TempDir folder;
    const std::string shiftJis = sjis("犬\tdog\r\n猫\tcat\r\n");
    writeFile(folder.file("words.txt"), shiftJis);
    EXPECT_EQ(appendWordListLine(pathOf(folder.file("words.txt")), u"새\tbird"_s),
        WordListAppend::OutsideEncoding);
    EXPECT_EQ(readFile(folder.file("words.txt")), shiftJis);
}

TEST(WordListFile, NumberedListsAreConvertedBeforeLoading)
{
    TempDir folder;
    // Shift-JIS with the number as the first field; CR LF line ends; an empty line ends it.
    writeFile(folder.file("wordList1.txt"),
        sjis("1 見る みる  見ること 2\r\n2 x\r\nnot numbered\r\n3 食べる たべる 食事 5語\r\n\r\n4 "
             "後 あと 後ろ\r\n"));
    // UTF-8 with the number directly before the word.
    writeFile(folder.file("wordlist3.txt"),
        "\xEF\xBB\xBF"
        "12見る みる 見ること\n13猫 ねこ cat7\n");

    ASSERT_EQ(readWordListFile(pathOf(folder.file("wordList1.txt")), Encoding::DetectAutomatically)
                  .status,
        WordListLoadStatus::Loaded);
    EXPECT_EQ(readFile(folder.file("wordList1_m.txt")),
        sjis("見る\t みる見ること\r食べる\t たべる食事\r"));

    const WordListFileContents third
        = readWordListFile(pathOf(folder.file("wordlist3.txt")), Encoding::DetectAutomatically);
    EXPECT_EQ(third.path, pathOf(folder.file("wordlist3_m.txt")));
    EXPECT_EQ(cellsOf(third.rows),
        (std::vector<QStringList> {
            { u"見る"_s, u" みる見ること"_s }, { u"猫"_s, u" ねこcat"_s } }));

    EXPECT_FALSE(isNumberedWordListName(u"wordList1_m.txt"_s));
    EXPECT_FALSE(isNumberedWordListName(u"wordList.txt"_s));
    EXPECT_TRUE(isNumberedWordListName(u"WORDLIST9.lst"_s));
}

TEST(WordListFile, SavingNewRowsWritesUtf8LinesAndKeepsTheOldTextAsBackup)
{
    TempDir folder;
    const QString path = pathOf(folder.file("words.txt"));
    writeFile(folder.file("words.txt"), "old\ttext\n");
    const QList<DictEntry> rows { DictEntry(QStringList { u"a"_s, QString(), u"c"_s }),
        DictEntry(QStringList { u"見る"_s }) };
    ASSERT_TRUE(saveWordListDocument(path, rows, WordListFormat {}));
    EXPECT_EQ(readFile(folder.file("words.txt")), "a\t\tc\n見る\n");
    EXPECT_EQ(readFile(folder.file("words-sav.txt")), "old\ttext\n");

    WordListFormat pairs;
    pairs.separator = kPairSeparator.toString();
    ASSERT_TRUE(saveWordListDocument(path, { DictEntry(QStringList { u"b"_s }) }, pairs));
    EXPECT_EQ(readFile(folder.file("words-sav.txt")), "a\t\tc\n見る\n");
    EXPECT_EQ(wordListText(rows, pairs), QByteArray("a —  — c\n見る\n"));

    EXPECT_EQ(wordListBackupPath(u"/a/list.txt"_s), u"/a/list-sav.txt"_s);
    EXPECT_EQ(wordListBackupPath(u"/a/vs"_s), u"/a/vs-sav"_s);
}

TEST(WordListFile, AFailedSaveLeavesBothFilesAsTheyWere)
{
    TempDir folder;
    writeFile(folder.file("words.txt"), "old\n");
    writeFile(folder.file("words-sav.txt"), "older\n");
    const QList<DictEntry> rows { DictEntry(QStringList { QString(300, u'x') }) };

    // The disk fills while the text is written.
    bool written = true;
    withFileSizeLimit(200, [&] {
        written = saveWordListDocument(pathOf(folder.file("words.txt")), rows, WordListFormat {});
    });

    EXPECT_FALSE(written);
    EXPECT_EQ(readFile(folder.file("words.txt")), "old\n");
    EXPECT_EQ(readFile(folder.file("words-sav.txt")), "older\n");
    EXPECT_EQ(yomira::test::folderEntryNames(folder.path()),
        (std::vector<std::string> { "words-sav.txt", "words.txt" }));
}
