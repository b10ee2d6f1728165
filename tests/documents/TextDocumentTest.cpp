#include "documents/TextDocument.h"

#include <filesystem>
#include <functional>
#include <span>

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPageLayout>
#include <QPrinter>
#include <QStringEncoder>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include "DocumentTestFakes.h"
#include "DocumentsTestSupport.h"
#include "RichTextDescription.h"
#include "dictset/FakeUiBridge.h"
#include "documents/DocumentPanels.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "documents/MyTextView.h"
#include "documents/Translator.h"
#include "japanese/TextConverter.h"
#include "japanese/UserTextEncoding.h"
#include "japanese/gui/EncodingMenus.h"
#include "support/PlainTextCases.h"
#include "support/UserTextCases.h"

using namespace yomira::test;
using namespace DocumentTypes;
using namespace Qt::StringLiterals;

namespace {

struct TextEnvironment {
    TextViewTestEnvironment view;
    ControllerFixture fixture { {} };
    ScopedGlobal<CFStringEncoding> encoding { gDocumentEncoding, Encoding::Undetermined };
    TempDir dir;

    QString write(const std::string& name, std::string_view bytes) const
    {
        writeFile(dir.file(name), bytes);
        return QString::fromStdString(dir.file(name).string());
    }
    QString path(const std::string& name) const
    {
        return QString::fromStdString(dir.file(name).string());
    }
    // A text window of the file, as opening it makes one.
    TextDocument* open(const QString& path, CFStringEncoding encoding) const
    {
        DocumentController::shared().openFile(path, encoding);
        const QList<Document*> documents = DocumentController::shared().documents();
        return documents.isEmpty() ? nullptr : dynamic_cast<TextDocument*>(documents.constLast());
    }
};

std::optional<QString> readAsText(const QString& path, CFStringEncoding documentEncoding)
{
    const ScopedGlobal<CFStringEncoding> encoding(gDocumentEncoding, documentEncoding);
    TextDocument document(kUtf8);
    document.setFilePath(path);
    QString error;
    if (!document.readFromFile(path, kUtf8, &error))
        return std::nullopt;
    return document.fileContents()->toPlainText();
}

// A file of the bytes read as plain text, in the encoding the document was opened with.
struct ReadCase {
    std::string name;
    std::string bytes;
    CFStringEncoding documentEncoding;
    QString expected;
};

void expectReadAs(const TextEnvironment& environment, std::span<const ReadCase> cases)
{
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> text
            = readAsText(environment.write(c.name, c.bytes), c.documentEncoding);
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, c.expected);
    }
}

TEST(TextDocumentReading, PlainTextStartsFromTheEncodingTheDocumentOrItsNameImplies)
{
    const TextEnvironment environment;
    const std::string koi8 = "\xCB\xCF\xD4"; // кот in KOI8-R
    const std::string utf8Cat = "кот";
    const std::string macJapanese = sjis("猫\\");
    const QString asMacJapanese = *decodeCompletely(
        macJapanese.data(), qsizetype(macJapanese.size()), Encoding::MacJapanese);
    const ReadCase cases[] = {
        { "a.txt", koi8, Encoding::KOI8R, u"кот"_s },
        // UTF-8 comes next when the chosen encoding does not decode the bytes.
        { "b.txt", utf8Cat, Encoding::ShiftJIS, u"кот"_s },
        // Undetermined: the name's "sjis" says Mac Japanese.
        { "novel.sjis.txt", macJapanese, Encoding::Undetermined, asMacJapanese },
        // Word lists are UTF-8 whatever was chosen...
        { "wordList.txt", utf8Cat, Encoding::KOI8R, u"кот"_s },
        { "my-USERDICT.txt", utf8Cat, Encoding::KOI8R, u"кот"_s },
        // ... and go down the list when they are not.
        { "wordList.txt", macJapanese, Encoding::KOI8R, asMacJapanese },
        { "empty.txt", "", Encoding::UTF8, QString() },
    };
    expectReadAs(environment, cases);
}

std::string utf16(const QString& text, QStringConverter::Encoding order, bool mark)
{
    QStringEncoder encoder(
        order, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return QByteArray(encoder.encode(text)).toStdString();
}

// Byte encodings read UTF-16 as Latin or Cyrillic letters without complaint: its mark, else
// its zero bytes, tell it first, whatever encoding was chosen.
TEST(TextDocumentReading, UnicodeTextIsKnownByItsMarkOrItsZeroBytes)
{
    const TextEnvironment environment;
    const QString japanese = u"私は毎朝コーヒーを飲みます。\nкот & cat\n"_s;
    const std::string shiftJis = sjis("日本語");
    const ReadCase cases[] = {
        { "le-mark.txt", utf16(japanese, QStringConverter::Utf16LE, true), Encoding::KOI8R,
            japanese },
        { "be-mark.txt", utf16(japanese, QStringConverter::Utf16BE, true),
            Encoding::DetectAutomatically, japanese },
        { "le.txt", utf16(japanese, QStringConverter::Utf16LE, false), Encoding::Undetermined,
            japanese },
        { "be.txt", utf16(japanese, QStringConverter::Utf16BE, false), Encoding::ShiftJIS,
            japanese },
        { "utf8-mark.txt", "\xEF\xBB\xBF" + u"猫"_s.toStdString(), Encoding::MacJapanese, u"猫"_s },
        // Double-byte Shift-JIS has no zero byte: not taken for UTF-16.
        { "sjis.txt", shiftJis, Encoding::ShiftJIS, u"日本語"_s },
        // Zero bytes that decode into controls are no text: the byte encodings read them.
        { "binary.txt", std::string("a\0\x01\0", 4), Encoding::UTF8,
            QString::fromLatin1("a\0\x01\0", 4) },
    };
    expectReadAs(environment, cases);
}

// Shift-JIS made on Windows shows the kanji of CP932's extension rows (the NEC-selected row as
// well), found by itself or under a name saying Shift-JIS.
TEST(TextDocumentReading, WindowsShiftJisShowsTheKanjiOfItsExtensionRows)
{
    const TextEnvironment environment;
    // 髙橋と山﨑、纊 with 纊 in the NEC-selected row, and ʔ, which only Shift_JIS X0213 has.
    const std::string windows
        = "\xFB\xFC\x8B\xB4\x82\xC6\x8E\x52\xFA\xB1\x81\x41\xED\x40\x86\x40\n";
    const QString text = u"髙橋と山﨑、纊ʔ\n"_s;
    const ReadCase cases[] = {
        { "names.txt", windows, Encoding::DetectAutomatically, text },
        { "names.sjis.txt", windows, Encoding::Undetermined, text },
    };
    expectReadAs(environment, cases);
}

TEST(TextDocumentWriting, TextSavedAsUnicodeReopensTheSame)
{
    const TextEnvironment environment;
    Document* made = DocumentController::shared().openUntitledDocumentOfTypeAndDisplay(kUtf8);
    auto& document = dynamic_cast<TextDocument&>(*made);
    const QString text = u"私は毎朝コーヒーを飲みます。\nкот"_s;
    document.loadString(text);
    const QString path = environment.path("unicode.txt");
    document.saveToFile(path, kUnicode, Document::SaveOperation::SaveTo);
    EXPECT_EQ(readFile(environment.dir.file("unicode.txt")).substr(0, 2), "\xFF\xFE");
    TextDocument* reopened = environment.open(path, Encoding::DetectAutomatically);
    ASSERT_NE(reopened, nullptr);
    ASSERT_NE(reopened, &document);
    EXPECT_EQ(reopened->textView()->toPlainText(), text);
}

// What a Save As panel offered when it showed.
struct SaveAsOffer {
    int64_t encoding = -1;
    QString title;
};

// Runs the document's Save As: its panel saves to the path, in the encoding chosen or else the
// one it offers, or is cancelled when no path is given.
SaveAsOffer runSaveAs(Document& document, const QString& path = {},
    std::optional<CFStringEncoding> chosen = std::nullopt)
{
    SaveAsOffer offer;
    QTimer::singleShot(0, [&] {
        auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!panel)
            return;
        QComboBox* encodings = savePanelEncodingList(*panel);
        offer = { encodings->currentData().toLongLong(), encodings->currentText() };
        if (path.isEmpty()) {
            panel->reject();
            return;
        }
        if (chosen)
            Encodings::selectEncoding(*chosen, encodings);
        panel->selectFile(path);
        QMetaObject::invokeMethod(panel, "accept");
    });
    document.saveAs();
    return offer;
}

// A plain Save writes the file in the encoding it was read in, and Save As offers that encoding;
// UTF-16 keeps its byte order, and its mark when it had one.
TEST(TextDocumentWriting, TextIsSavedInTheEncodingItWasReadIn)
{
    const TextEnvironment environment;
    const QString old = u"私は猫 cat\n"_s;
    const QString edited = u"新しい日本語 dog\n"_s;
    const struct {
        std::string name;
        std::string bytes;
        CFStringEncoding opened;
        CFStringEncoding readIn;
        std::string saved;
    } cases[] = {
        { "le-mark.txt", utf16(old, QStringConverter::Utf16LE, true), Encoding::DetectAutomatically,
            Encoding::UTF16LE, utf16(edited, QStringConverter::Utf16LE, true) },
        { "be-mark.txt", utf16(old, QStringConverter::Utf16BE, true), Encoding::ShiftJIS,
            Encoding::UTF16BE, utf16(edited, QStringConverter::Utf16BE, true) },
        { "le.txt", utf16(old, QStringConverter::Utf16LE, false), Encoding::DetectAutomatically,
            Encoding::UTF16LE, utf16(edited, QStringConverter::Utf16LE, false) },
        { "sjis.txt", sjis("私は猫 cat\n"), Encoding::ShiftJIS, Encoding::ShiftJIS,
            sjis("新しい日本語 dog\n") },
        { "utf8.txt", old.toStdString(), Encoding::DetectAutomatically, Encoding::UTF8,
            edited.toStdString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextDocument* document = environment.open(environment.write(c.name, c.bytes), c.opened);
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(document->textView()->toPlainText(), old);
        EXPECT_EQ(runSaveAs(*document).encoding, int64_t(c.readIn));

        document->loadString(edited);
        document->save();
        EXPECT_EQ(readFile(environment.dir.file(c.name)), c.saved);
        document->close();
    }
}

// Save As offers the encoding the text was read in, whichever it is (Shift-JIS found by itself
// reads as DOS Japanese, which the list has no entry of its own for), so that keeping the
// panel's choice writes the file's bytes back unchanged.
TEST(TextDocumentWriting, SaveAsOffersTheEncodingTheTextWasReadInAndKeepsTheFilesBytes)
{
    const TextEnvironment environment;
    const QString japanese = u"私は猫です。名前はまだ無い。\ncat\n"_s;
    const QString russian = u"Съешь же ещё этих мягких булок.\ncat\n"_s;
    const auto bytesIn = [](const QString& text, CFStringEncoding encoding) {
        return encodeCompletely(text, encoding).value_or("(none)").toStdString();
    };
    const struct {
        std::string name;
        std::string bytes;
        QString text;
        CFStringEncoding opened;
        CFStringEncoding readIn;
    } cases[] = {
        { "sjis-found.txt", sjis(japanese.toStdString()), japanese, Encoding::DetectAutomatically,
            Encoding::DOSJapanese },
        { "sjis.txt", sjis(japanese.toStdString()), japanese, Encoding::ShiftJIS,
            Encoding::ShiftJIS },
        { "euc.txt", eucJp(japanese.toStdString()), japanese, Encoding::EUCJP, Encoding::EUCJP },
        { "utf8.txt", japanese.toStdString(), japanese, Encoding::DetectAutomatically,
            Encoding::UTF8 },
        { "le.txt", utf16(japanese, QStringConverter::Utf16LE, true), japanese,
            Encoding::DetectAutomatically, Encoding::UTF16LE },
        { "be.txt", utf16(russian, QStringConverter::Utf16BE, true), russian,
            Encoding::DetectAutomatically, Encoding::UTF16BE },
        { "cp1251.txt", bytesIn(russian, Encoding::WindowsCyrillic), russian,
            Encoding::WindowsCyrillic, Encoding::WindowsCyrillic },
        { "koi8.txt", bytesIn(russian, Encoding::KOI8R), russian, Encoding::KOI8R,
            Encoding::KOI8R },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextDocument* document = environment.open(environment.write(c.name, c.bytes), c.opened);
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(document->textView()->toPlainText(), c.text);
        const SaveAsOffer offer = runSaveAs(*document, environment.path("copy-" + c.name));
        EXPECT_EQ(offer.encoding, int64_t(c.readIn));
        EXPECT_EQ(offer.title, Encodings::titleOfEncoding(c.readIn));
        EXPECT_EQ(readFile(environment.dir.file("copy-" + c.name)), c.bytes);
        document->close();
    }
}

// The bytes of the text in a file's encoding, with UTF-16's mark when asked.
std::string bytesOf(const QString& text, CFStringEncoding encoding, bool mark = false)
{
    if (encoding == Encoding::UTF16LE || encoding == Encoding::UTF16BE)
        return utf16(text,
            encoding == Encoding::UTF16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
            mark);
    return (mark ? "\xEF\xBB\xBF" : "") + encodeCompletely(text, encoding)->toStdString();
}

// Opens the file with Auto detect as a user would, types a word at its end and saves.
struct TypedAtTheEnd {
    QString read;
    std::string saved;
};
TypedAtTheEnd typeAtTheEndAndSave(const TextEnvironment& environment, const QString& path)
{
    TextDocument* document = environment.open(path, Encoding::DetectAutomatically);
    if (!document)
        return {};
    // The text as it stands, no-break spaces too (which toPlainText makes plain spaces).
    TypedAtTheEnd result {
        document->textView()->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n'), {}
    };
    QTest::keyClick(document->textView(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(document->textView(), u"word"_s);
    document->save();
    result.saved = readFile(std::filesystem::path(path.toStdString()));
    document->close();
    return result;
}

// Japanese text in each encoding the Open panel offers, from one line to many, opened with
// Auto detect, reads as what it says; a word typed at its end and saved leaves every other
// byte as it was: the same encoding, line ends and byte-order mark.
TEST(TextDocumentWriting, JapaneseTextOpenedByItsBytesKeepsEveryUntouchedByte)
{
    const TextEnvironment environment;
    const QString lines[] = { u"日本語の文書です。"_s, u"二行目：漢字とカタカナ。"_s,
        u"三行目 ABC"_s, u"これはペンです。"_s };
    const struct {
        const char* name;
        CFStringEncoding encoding;
        bool mark;
        QString ownLine; // characters only this encoding holds, or that it reads its own way
    } encodings[] = {
        { "euc-jp", Encoding::EUCJP, false, u"日本の丂"_s }, // JIS X 0212
        { "shift_jis", Encoding::ShiftJIS, false, u"漢字"_s },
        { "windows-31j", Encoding::DOSJapanese, false, u"髙橋と山﨑、纊"_s },
        { "shift_jisx0213", Encoding::ShiftJISX0213, false, u"ʔ擄か゚"_s },
        { "iso-2022-jp", Encoding::ISO2022JP, false, u"かな"_s },
        { "utf-8", Encoding::UTF8, false, u"髙ʔ😺\u00A0!"_s },
        { "utf-8-bom", Encoding::UTF8, true, u"髙ʔ😺\u00A0!"_s },
        { "utf-16le", Encoding::UTF16LE, false, u"髙ʔ😺\u00A0!"_s },
        { "utf-16le-bom", Encoding::UTF16LE, true, u"髙ʔ😺\u00A0!"_s },
        { "utf-16be", Encoding::UTF16BE, false, u"髙ʔ😺\u00A0!"_s },
        { "utf-16be-bom", Encoding::UTF16BE, true, u"髙ʔ😺\u00A0!"_s },
    };
    const struct {
        int count;
        QString lineEnd;
    } shapes[] = { { 1, u"\n"_s }, { 3, u"\r\n"_s }, { 2, u"\r"_s }, { 150, u"\n"_s } };
    for (const auto& e : encodings) {
        for (const auto& shape : shapes) {
            QString text;
            for (int i = 0; i < shape.count; ++i)
                text += (i == shape.count - 1 ? e.ownLine : lines[i % std::size(lines)]) + u'\n';
            const std::string name
                = std::string(e.name) + "-" + std::to_string(shape.count) + ".txt";
            SCOPED_TRACE(name);
            const std::string bytes
                = bytesOf(QString(text).replace(u'\n', shape.lineEnd), e.encoding, e.mark);
            const TypedAtTheEnd typed
                = typeAtTheEndAndSave(environment, environment.write(name, bytes));
            EXPECT_EQ(typed.read, text);
            EXPECT_EQ(typed.saved, bytes + bytesOf(u"word"_s, e.encoding));
        }
    }
}

// Types the text as an input method enters it: keys for Latin letters alone.
void typeText(QWidget* view, const QString& text)
{
    QInputMethodEvent entered;
    entered.setCommitString(text);
    QApplication::sendEvent(view, &entered);
}

// Japanese text with a few bytes that read in no encoding, opened with Auto detect, reads in the
// encoding of the rest, each such byte a U+FFFD; a word typed at its end is saved in that
// encoding, nothing asked, every other byte as it was, the bad ones too. Russian text reads as
// its letters in the code page it was written in. From one word to many lines, the texts word
// lists read too.
TEST(TextDocumentWriting, UserTextsReadAsWrittenAndTheirBytesAreSavedAsTheyWere)
{
    const TextEnvironment environment;
    const UiBridge::Installed bridge(std::make_shared<AnsweringBridge>(kAlertSecondButton));
    for (const UserTextCase& c : userTextCases()) {
        SCOPED_TRACE(c.name);
        fakeLog().clear();
        const QString path = environment.write(c.name, c.bytes.toStdString());
        TextDocument* document = environment.open(path, Encoding::DetectAutomatically);
        ASSERT_NE(document, nullptr);
        const CFStringEncoding readIn = document->writeEncoding();
        const QStringList lines
            = document->textView()->toPlainText().split(u'\n', Qt::SkipEmptyParts);
        if (c.japanese)
            EXPECT_EQ(readIn, c.encoding);
        else
            EXPECT_TRUE(isCyrillicCodePage(readIn)) << readIn;
        EXPECT_EQ(lines, c.lines);
        const QString typed = c.japanese ? u"ねこ"_s : u"кот"_s;
        QTest::keyClick(document->textView(), Qt::Key_End, Qt::ControlModifier);
        typeText(document->textView(), typed);
        document->save();
        EXPECT_EQ(readFile(environment.dir.file(c.name)),
            (c.bytes + encodeUserText(typed, readIn).value_or("(none)")).toStdString());
        EXPECT_EQ(fakeLog().filter(u"alert"_s), QStringList());
        document->close();
    }
}

// The byte a mark stands for stays with it while the text around it is edited and goes when it
// is deleted; what is typed beside it is written in the document's encoding. A kept lead byte
// that would join the character typed after it is not written: the Save asks, as it does for
// any character the encoding cannot hold. Saved in another encoding, the marks are text.
TEST(TextDocumentWriting, EditsBesideUndecodedBytesAreWrittenSoundly)
{
    const TextEnvironment environment;
    const auto cp932 = [](const QString& text) {
        return encodeUserText(text, Encoding::DOSJapanese).value_or("(none)");
    };
    // 一行目。 / two marks, 二行目。 / 三行目, a lead byte the line end cut off.
    const QByteArray original
        = cp932(u"一行目。\r\n"_s) + "\x82\xFF" + cp932(u"二行目。\r\n三行目"_s) + "\x82\r\n";
    const auto at = [](int position) {
        return [position](MyTextView& view) {
            QTextCursor cursor = view.textCursor();
            cursor.setPosition(position);
            view.setTextCursor(cursor);
        };
    };
    const auto type
        = [](const QString& text) { return [text](MyTextView& view) { typeText(&view, text); }; };
    const auto key = [](Qt::Key pressed, Qt::KeyboardModifiers modifiers = {}) {
        return
            [pressed, modifiers](MyTextView& view) { QTest::keyClick(&view, pressed, modifiers); };
    };
    const struct {
        const char* what;
        std::vector<std::function<void(MyTextView&)>> edits;
        std::optional<QByteArray> saved; // nothing: the Save asks, and the file stays
    } cases[] = {
        { "typed at the start", { at(0), type(u"新"_s) }, cp932(u"新"_s) + original },
        { "typed between the marks and their line", { at(7), type(u"猫"_s) },
            cp932(u"一行目。\r\n"_s) + "\x82\xFF" + cp932(u"猫二行目。\r\n三行目"_s) + "\x82\r\n" },
        { "a mark deleted", { at(6), key(Qt::Key_Backspace) },
            cp932(u"一行目。\r\n"_s) + "\xFF" + cp932(u"二行目。\r\n三行目"_s) + "\x82\r\n" },
        { "a line with its marks deleted",
            { at(5), key(Qt::Key_Down, Qt::ShiftModifier), key(Qt::Key_Delete) },
            cp932(u"一行目。\r\n三行目"_s) + "\x82\r\n" },
        { "a deletion undone",
            { at(7), key(Qt::Key_Backspace), key(Qt::Key_Backspace),
                key(Qt::Key_Z, Qt::ControlModifier), key(Qt::Key_Z, Qt::ControlModifier), at(0),
                type(u"a"_s) },
            "a" + original },
        // 82 61 reads as Ｂ.
        { "a letter typed after a cut-off lead byte", { at(16), type(u"a"_s) }, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = environment.write("edited.txt", original.toStdString());
        TextDocument* document = environment.open(path, Encoding::DetectAutomatically);
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(document->textView()->toPlainText(),
            u"一行目。\n\uFFFD\uFFFD二行目。\n三行目\uFFFD\n"_s);
        for (const auto& edit : c.edits)
            edit(*document->textView());
        fakeLog().clear();
        {
            const UiBridge::Installed bridge(std::make_shared<AnsweringBridge>(kAlertSecondButton));
            document->save();
        }
        EXPECT_EQ(
            readFile(environment.dir.file("edited.txt")), c.saved.value_or(original).toStdString());
        if (c.saved)
            EXPECT_EQ(fakeLog(), QStringList());
        else
            EXPECT_EQ(fakeLog(),
                QStringList(u"alert \"edited.txt\" holds characters that DOS Japanese cannot hold: "
                            u"\uFFFD\nDo you want to save it in UTF-8?"_s));
        document->close();
    }

    TextDocument* document = environment.open(
        environment.write("edited.txt", original.toStdString()), Encoding::DetectAutomatically);
    ASSERT_NE(document, nullptr);
    runSaveAs(*document, environment.path("copy.txt"), Encoding::UTF8);
    EXPECT_EQ(QString::fromStdString(readFile(environment.dir.file("copy.txt"))),
        u"一行目。\r\n\uFFFD\uFFFD二行目。\r\n三行目\uFFFD\r\n"_s);
}

// A file whose lines end in different ways is written with the most common of them.
TEST(TextDocumentWriting, MixedLineEndsAreWrittenAsTheMostCommonOne)
{
    const TextEnvironment environment;
    const struct {
        std::string name;
        std::string bytes;
        std::string saved;
    } cases[] = {
        { "crlf.txt", "a\r\nb\r\nc\n", "a\r\nb\r\nc\r\nword" },
        { "cr.txt", "a\rb\r\nc\rd\n", "a\rb\rc\rd\rword" },
        { "tie.txt", "a\r\nb\n", "a\nb\nword" },
        { "one-line.txt", "a", "aword" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            typeAtTheEndAndSave(environment, environment.write(c.name, c.bytes)).saved, c.saved);
    }
}

// Text that the file's encoding cannot hold is not written in UTF-8 unasked: a question names
// the characters that do not fit; Cancel writes nothing and keeps the edit and the document's
// encoding, also after a Save As to another encoding; agreeing writes UTF-8, which becomes the
// document's encoding. A Save As that fails leaves the document's encoding as well.
TEST(TextDocumentWriting, TextTheEncodingCannotHoldIsWrittenInUtf8OnlyWhenTheUserAgrees)
{
    const TextEnvironment environment;
    TextDocument* document = environment.open(
        environment.write("cat.txt", sjis("猫\n")), Encoding::DetectAutomatically);
    ASSERT_NE(document, nullptr);
    const std::string saved = sjis("猫と犬\n");
    document->loadString(QString::fromStdString(utf8FromSjis(saved)));
    const QString edited = u"猫 😺 і ї і\n"_s;
    {
        const UiBridge::Installed bridge(std::make_shared<AnsweringBridge>(kAlertSecondButton));
        runSaveAs(*document, environment.path("missing/copy.txt"), Encoding::EUCJP);
        document->save();
        EXPECT_EQ(readFile(environment.dir.file("cat.txt")), saved);

        document->loadString(edited);
        fakeLog().clear();
        runSaveAs(*document, environment.path("copy.txt"), Encoding::ShiftJIS);
        document->save();
    }
    const QString question = u"alert \"cat.txt\" holds characters that %1 cannot hold: 😺 і ї\n"
                             u"Do you want to save it in UTF-8?"_s;
    EXPECT_EQ(
        fakeLog(), QStringList({ question.arg(u"Shift_JIS"_s), question.arg(u"DOS Japanese"_s) }));
    EXPECT_FALSE(std::filesystem::exists(environment.dir.file("copy.txt")));
    EXPECT_EQ(readFile(environment.dir.file("cat.txt")), saved);
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(document->writeEncoding(), Encoding::DOSJapanese);

    {
        const UiBridge::Installed bridge(std::make_shared<AnsweringBridge>(kAlertFirstButton));
        document->save();
    }
    EXPECT_EQ(readFile(environment.dir.file("cat.txt")), edited.toStdString());
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(runSaveAs(*document).encoding, int64_t(Encoding::UTF8));
}

TEST(TextDocumentReading, TextWithoutAFileAndUnreadableHtmlAreRefused)
{
    const TextEnvironment environment;
    TextDocument text(kUtf8);
    QString error;
    EXPECT_FALSE(text.readFromData("words", kUtf8, &error));
    EXPECT_FALSE(error.isEmpty());

    TextDocument html(kHtmlSource);
    EXPECT_FALSE(html.readFromData("<html><body></body></html>", kHtmlSource, &error));
    EXPECT_EQ(html.fileContents(), nullptr);
    EXPECT_TRUE(html.readFromData("<p><b>猫</b> cat</p>", kHtmlSource, &error));
    ASSERT_NE(html.fileContents(), nullptr);
    EXPECT_EQ(html.fileContents()->toPlainText(), u"猫 cat"_s);
    EXPECT_TRUE(QTextCursor(html.fileContents()->findBlock(0)).charFormat().isValid());

    // Files that cannot be read say so and open no window, not even an empty one.
    const UiBridge::Installed bridge(std::make_shared<AnsweringBridge>(kAlertFirstButton));
    for (const auto& [name, bytes] :
        { std::pair { "Lexicon.dict", "" }, std::pair { "broken.rtf", "plain words" },
            std::pair { "empty.rtfd/other.txt", "" } }) {
        SCOPED_TRACE(name);
        fakeLog().clear();
        std::filesystem::create_directories(environment.dir.file(name).parent_path());
        QString path = environment.write(name, bytes);
        if (path.endsWith(u"other.txt"_s))
            path = QFileInfo(path).path(); // a package without its text
        DocumentController::shared().openFile(path, Encoding::UTF8);
        EXPECT_TRUE(DocumentController::shared().documents().isEmpty());
        ASSERT_EQ(fakeLog().size(), 1);
        EXPECT_TRUE(fakeLog()[0].startsWith(u"alert The document \""_s + QFileInfo(path).fileName()
            + u"\" could not be opened. "_s))
            << fakeLog()[0].toStdString();
    }
}

TEST(TextDocumentReading, AnOpenedFileFillsTheViewUneditedAndRevertReadsItAgain)
{
    const TextEnvironment environment;
    const QString path = environment.write("notes.txt", "first");
    TextDocument* document = environment.open(path, Encoding::DetectAutomatically);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->textView()->toPlainText(), u"first"_s);
    EXPECT_EQ(document->fileContents(), nullptr);
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(document->window()->frameAutosaveName(), TextDocument::kWindowAutosaveName);
    EXPECT_EQ(document->rangeOfEntireDocument(), (TextRange { 0, 5 }));

    document->loadString(u"changed"_s);
    EXPECT_TRUE(document->isDocumentEdited());
    writeFile(environment.dir.file("notes.txt"), "second");
    EXPECT_TRUE(document->revert());
    EXPECT_EQ(document->textView()->toPlainText(), u"second"_s);
    EXPECT_FALSE(document->isDocumentEdited());
}

// Revert to Saved as the File menu gives it: an edited text asks first, Cancel keeps the edits
// and the file, Revert shows the file again; a file gone meanwhile is told and the edits stay.
TEST(TextDocumentReverting, AnEditedTextAsksBeforeItsEditsAreDropped)
{
    const TextEnvironment environment;
    const struct {
        const char* name;
        std::string bytes;
        QString shown;
    } files[] = {
        { "notes.txt", "保存した文\r\n二行目", u"保存した文\n二行目"_s },
        { "notes.rtf", R"({\rtf1\ansi {\b \u29483?} cat})", u"猫 cat"_s },
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const QString path = environment.write(file.name, file.bytes);
        TextDocument* document = environment.open(path, Encoding::DetectAutomatically);
        ASSERT_NE(document, nullptr);
        QAction* revert = document->window()->revertAction();
        ASSERT_NE(revert, nullptr);
        EXPECT_FALSE(revert->isEnabled());
        QTest::keyClicks(document->textView(), u"typed "_s);
        const QString edited = u"typed "_s + file.shown;
        ASSERT_EQ(document->textView()->toPlainText(), edited);
        EXPECT_TRUE(revert->isEnabled());

        const auto bridge = std::make_shared<FakeUiBridge>();
        const UiBridge::Installed installed(bridge);
        bridge->answers = { kAlertSecondButton, kAlertFirstButton };
        revert->trigger();
        ASSERT_EQ(bridge->alerts.size(), 1u);
        const AlertRequest& question = bridge->alerts[0];
        EXPECT_EQ(question.message,
            u"Do you want to revert to the most recently saved version of the document \"%1\"?"_s
                .arg(QString::fromLatin1(file.name)));
        EXPECT_EQ(question.informativeText, u"Your current changes will be lost."_s);
        EXPECT_EQ(question.buttons, QStringList({ u"Revert"_s, u"Cancel"_s }));
        EXPECT_EQ(question.escapeButton, 1) << "Escape is Cancel";
        EXPECT_EQ(question.defaultButton, 1) << "Return is Cancel";
        EXPECT_EQ(document->textView()->toPlainText(), edited) << "Cancel keeps the edits";
        EXPECT_TRUE(document->isDocumentEdited());
        EXPECT_EQ(readFile(environment.dir.file(file.name)), file.bytes);

        revert->trigger();
        EXPECT_EQ(bridge->alerts.size(), 2u);
        EXPECT_EQ(document->textView()->toPlainText(), file.shown);
        EXPECT_FALSE(document->isDocumentEdited());
        EXPECT_FALSE(revert->isEnabled());
        EXPECT_FALSE(document->window()->saveAction()->isEnabled());
        EXPECT_EQ(readFile(environment.dir.file(file.name)), file.bytes);

        // The file gone, Revert cannot read it: the user hears so and keeps the edits.
        QTest::keyClicks(document->textView(), u"again "_s);
        std::filesystem::remove(environment.dir.file(file.name));
        bridge->answers = { kAlertFirstButton, kAlertFirstButton };
        EXPECT_FALSE(document->revertToSaved());
        ASSERT_EQ(bridge->alerts.size(), 4u);
        EXPECT_TRUE(bridge->alerts[3].message.startsWith(
            u"The document \"%1\" could not be reverted."_s.arg(QString::fromLatin1(file.name))))
            << bridge->alerts[3].message.toStdString();
        EXPECT_EQ(document->textView()->toPlainText(), u"again "_s + file.shown);
        EXPECT_TRUE(document->isDocumentEdited());
        document->close();
    }
}

// Without edits there is nothing to lose, so Revert to Saved reads the file without a question;
// a text never saved has no file to go back to.
TEST(TextDocumentReverting, NoQuestionWithoutEditsAndNoRevertWithoutAFile)
{
    const TextEnvironment environment;
    const auto bridge = std::make_shared<FakeUiBridge>();
    const UiBridge::Installed installed(bridge);

    TextDocument* opened
        = environment.open(environment.write("notes.txt", "first"), Encoding::DetectAutomatically);
    ASSERT_NE(opened, nullptr);
    writeFile(environment.dir.file("notes.txt"), "changed on disk");
    EXPECT_TRUE(opened->revertToSaved());
    EXPECT_EQ(opened->textView()->toPlainText(), u"changed on disk"_s);

    Document* untitled = DocumentController::shared().openUntitledDocumentOfTypeAndDisplay(kUtf8);
    auto* text = dynamic_cast<TextDocument*>(untitled);
    ASSERT_NE(text, nullptr);
    QTest::keyClicks(text->textView(), u"new words"_s);
    EXPECT_TRUE(text->isDocumentEdited());
    EXPECT_FALSE(text->window()->revertAction()->isEnabled());
    EXPECT_FALSE(text->revertToSaved());
    EXPECT_EQ(text->textView()->toPlainText(), u"new words"_s);
    EXPECT_TRUE(bridge->alerts.empty());
}

// A text opened in the encoding the user chose is read again in it, whatever encoding the
// files opened since were read in, and is saved in it after that.
TEST(TextDocumentReverting, TheTextIsReadAgainInItsOwnEncoding)
{
    const TextEnvironment environment;
    const QString russian = u"Съешь же ещё этих мягких булок.\n"_s;
    const std::string koi8r = encodeCompletely(russian, Encoding::KOI8R)->toStdString();
    for (const CFStringEncoding openedSince :
        { Encoding::DetectAutomatically, Encoding::ShiftJIS }) {
        SCOPED_TRACE(openedSince);
        TextDocument* document
            = environment.open(environment.write("bulki.txt", koi8r), Encoding::KOI8R);
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(document->textView()->toPlainText(), russian);
        TextDocument* other = environment.open(environment.write("other.txt", "x"), openedSince);
        ASSERT_NE(other, nullptr);

        document->loadString(u"edited"_s);
        EXPECT_TRUE(document->revert());
        EXPECT_EQ(document->textView()->toPlainText(), russian);
        document->loadString(russian + u"Да"_s);
        document->save();
        EXPECT_EQ(readFile(environment.dir.file("bulki.txt")),
            encodeCompletely(russian + u"Да"_s, Encoding::KOI8R)->toStdString());
        other->close();
        document->close();
    }
}

// A Revert to Saved that cannot read the file (saved as UTF-16, which is never read back, or as
// RTF broken since) leaves the form of the text as the file it was read from had it: a later
// Save as plain text writes its line ends, byte-order mark and unread bytes as they were.
TEST(TextDocumentReverting, AFailedRevertLeavesTheFormOfTheTextAsItWas)
{
    const TextEnvironment environment;
    const auto cp932 = [](const QString& text) {
        return encodeUserText(text, Encoding::DOSJapanese).value_or("(none)");
    };
    const auto withMark = [](const QString& text) { return "\xEF\xBB\xBF" + text.toUtf8(); };
    const auto utf16 = [](const QString& text) {
        QStringEncoder encoder(QStringConverter::Utf16, QStringConverter::Flag::WriteBom);
        return QByteArray(encoder.encode(text));
    };
    const QString lines = u"一行目\r\n二行目\r\n"_s;
    const QString edited = u"前後一行目\r\n二行目\r\n"_s;
    const struct {
        const char* name;
        QByteArray bytes;
        QString savedAs; // the type the text is saved in before the Revert
        QByteArray saved; // the file's bytes, saved as plain text after it
    } cases[] = {
        { "utf-8-mark-crlf.txt", withMark(lines), kUnicode, utf16(edited) },
        { "utf-8-mark-crlf-rtf.txt", withMark(lines), kRtf, withMark(edited) },
        { "cp932-bad-bytes.txt", cp932(u"一行目\r\n"_s) + "\x82\xFF" + cp932(u"二行目\r\n"_s), kRtf,
            cp932(u"前後一行目\r\n"_s) + "\x82\xFF" + cp932(u"二行目\r\n"_s) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = environment.write(c.name, c.bytes.toStdString());
        TextDocument* document = environment.open(path, Encoding::DetectAutomatically);
        ASSERT_NE(document, nullptr);
        typeText(document->textView(), u"前"_s);
        // UTF-16 over the file itself; RTF beside it, then broken.
        const std::string savedAs = c.savedAs == kRtf ? std::string(c.name) + ".rtf" : c.name;
        document->saveToFile(environment.path(savedAs), c.savedAs, Document::SaveOperation::SaveAs);
        ASSERT_EQ(document->typeName(), c.savedAs);
        if (c.savedAs == kRtf)
            writeFile(environment.dir.file(savedAs), "plain words");
        typeText(document->textView(), u"後"_s);

        const auto bridge = std::make_shared<FakeUiBridge>();
        const UiBridge::Installed installed(bridge);
        bridge->answers = { kAlertFirstButton, kAlertFirstButton };
        EXPECT_FALSE(document->revertToSaved());
        ASSERT_EQ(bridge->alerts.size(), 2u);
        EXPECT_TRUE(bridge->alerts[1].message.contains(u"could not be reverted"_s))
            << bridge->alerts[1].message.toStdString();

        if (c.savedAs == kRtf)
            document->saveToFile(path, kUtf8, Document::SaveOperation::SaveAs);
        else
            document->save();
        EXPECT_EQ(bridge->alerts.size(), 2u) << "nothing asked";
        EXPECT_EQ(QByteArray::fromStdString(readFile(environment.dir.file(c.name)))
                      .toHex(' ')
                      .toStdString(),
            c.saved.toHex(' ').toStdString());
        document->close();
    }
}

bool startsBold(const TextDocument& document)
{
    QTextCursor cursor(document.textView()->document());
    cursor.movePosition(QTextCursor::NextCharacter);
    return cursor.charFormat().fontWeight() >= QFont::Bold;
}

TEST(TextDocumentReading, RichTextFilesAndPackagesOpenAndSaveAsRtf)
{
    const TextEnvironment environment;
    const std::string rtf = R"({\rtf1\ansi {\b \u29483?} cat})";
    std::filesystem::create_directories(environment.dir.file("notes.RTFD"));
    environment.write("notes.RTFD/TXT.rtf", rtf);
    TextDocument* package = environment.open(environment.path("notes.RTFD"), 0);
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->typeName(), kRtf);
    EXPECT_EQ(package->textView()->toPlainText(), u"猫 cat"_s);
    EXPECT_TRUE(startsBold(*package));
    EXPECT_EQ(package->writableTypes(), QStringList({ kUtf8, kRtf, kUnicode, kHtml }));

    // Saved as RTF and opened again, the styles stay.
    package->saveToFile(environment.path("copy.rtf"), kRtf, Document::SaveOperation::SaveTo);
    TextDocument* copy = environment.open(environment.path("copy.rtf"), 0);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, package);
    EXPECT_EQ(copy->textView()->toPlainText(), u"猫 cat"_s);
    EXPECT_TRUE(startsBold(*copy));

    // Data that is no RTF, and flat RTFD, open nothing.
    DocumentController::shared().closeAllDocuments();
    environment.open(environment.write("broken.rtf", "plain words"), 0);
    EXPECT_TRUE(DocumentController::shared().documents().isEmpty());
    TextDocument flat(kRtfd);
    QString error;
    EXPECT_FALSE(flat.readFromData("rtfd\0\0", kRtfd, &error));
    EXPECT_FALSE(error.isEmpty());
}

QByteArray written(TextDocument& document, const QString& type)
{
    return document.dataOfType(type).value_or("(none)");
}

TEST(TextDocumentWriting, PlainTextKeepsEveryCharacter)
{
    const TextEnvironment environment;
    Document* made = DocumentController::shared().openUntitledDocumentOfTypeAndDisplay(kUtf8);
    auto& document = dynamic_cast<TextDocument&>(*made);
    document.loadString(u"猫ʃ"_s);
    EXPECT_EQ(written(document, kUtf8), u"猫ʃ"_s.toUtf8());
    // Shift_JIS cannot hold ʃ: written as UTF-8, nothing lost.
    document.setWriteEncoding(Encoding::ShiftJIS);
    EXPECT_EQ(written(document, kUtf8), u"猫ʃ"_s.toUtf8());
    document.loadString(u"猫"_s);
    EXPECT_EQ(written(document, kUtf8), QByteArray::fromHex("944c"));
    EXPECT_EQ(written(document, kUnicode), QByteArray::fromHex("fffe2b73"));
    const QByteArray html = written(document, kHtml);
    EXPECT_TRUE(html.contains("<html") && html.contains(u"猫"_s.toUtf8()));
    EXPECT_EQ(written(document, kRtfd), "(none)");
}

// Results (a read-only view) are saved as their plain text; the user's own text keeps every
// character, controls too.
TEST(TextDocumentWriting, ResultsAreSavedAsPlainText)
{
    const TextEnvironment environment;
    Document* made = DocumentController::shared().openUntitledDocumentOfTypeAndDisplay(kUtf8);
    auto& document = dynamic_cast<TextDocument&>(*made);
    for (const auto& c : yomira::test::plainTextCases()) {
        SCOPED_TRACE(c.what);
        document.loadString(QString::fromStdString(c.made));
        document.textView()->setReadOnly(true);
        EXPECT_EQ(written(document, kUtf8).toStdString(), c.plain);
        QTextDocument html;
        html.setHtml(QString::fromUtf8(written(document, kHtml)));
        EXPECT_EQ(html.toPlainText().toStdString(), c.plain);
        document.textView()->setReadOnly(false);
        EXPECT_EQ(written(document, kUtf8).toStdString(), c.made);
    }
}

TEST(TextDocumentWriting, SaveIsOfferedOnlyForEditsAndClearsTheMarkWhenWritten)
{
    const TextEnvironment environment;
    TextDocument* document
        = environment.open(environment.write("notes.txt", "old"), Encoding::DetectAutomatically);
    ASSERT_NE(document, nullptr);
    DocumentWindow& window = *document->window();
    EXPECT_FALSE(window.saveAction()->isEnabled());
    EXPECT_TRUE(window.saveAsAction()->isEnabled());
    QTest::keyClicks(document->textView(), u"new "_s);
    EXPECT_TRUE(window.saveAction()->isEnabled());

    document->save();
    EXPECT_EQ(QString::fromStdString(readFile(environment.dir.file("notes.txt"))), u"new old"_s);
    EXPECT_FALSE(window.saveAction()->isEnabled());
    EXPECT_FALSE(document->isDocumentEdited());
}

// An edit marks the window however it comes, not only by a key: Japanese committed by an input
// method, a paste or cut from the Edit menu, a drop. Unmarked, the window would close without
// asking and the edit be lost.
TEST(TextDocumentWriting, EveryEditMarksTheWindowEdited)
{
    const TextEnvironment environment;
    TextDocument* document = environment.open(
        environment.write("notes.txt", "一行目\n二行目\n"), Encoding::DetectAutomatically);
    ASSERT_NE(document, nullptr);
    MyTextView& view = *document->textView();
    const auto selectFirstLine = [&view] {
        QTextCursor cursor(view.document());
        cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
        view.setTextCursor(cursor);
    };
    const struct {
        const char* name;
        std::function<void()> edit;
        QString text;
    } edits[] = {
        { "input method", [&view] { typeText(&view, u"猫"_s); }, u"猫一行目\n二行目\n"_s },
        { "cut", [&] { selectFirstLine(), view.cut(); }, u"\n二行目\n"_s },
        { "paste", [&view] { view.paste(); }, u"猫一行目\n二行目\n"_s },
        { "drop",
            [&view] {
                QMimeData dropped;
                dropped.setText(u"犬"_s);
                const QPointF at = view.cursorRect(QTextCursor(view.document())).center();
                QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &dropped, Qt::LeftButton, {});
                QApplication::sendEvent(view.viewport(), &enter);
                QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, {});
                QApplication::sendEvent(view.viewport(), &drop);
            },
            u"犬猫一行目\n二行目\n"_s },
        // From the Edit menu or the context menu: no key and no new undo step.
        { "undo", [&view] { view.undo(); }, u"猫一行目\n二行目\n"_s },
        { "redo", [&view] { view.redo(); }, u"犬猫一行目\n二行目\n"_s },
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        document->setDocumentEdited(false);
        view.moveCursor(QTextCursor::Start);
        e.edit();
        EXPECT_EQ(view.toPlainText(), e.text);
        EXPECT_TRUE(document->isDocumentEdited());
    }
}

TEST(TextDocumentWriting, TheCallersCompletionHearsTheResultAfterTheSave)
{
    const TextEnvironment environment;
    TextDocument* document
        = environment.open(environment.write("notes.txt", "old"), Encoding::DetectAutomatically);
    ASSERT_NE(document, nullptr);
    document->loadString(u"kept"_s);
    QStringList heard;
    const auto completion = [&heard](Document& saved, bool ok) {
        heard.append(u"%1 %2 %3"_s.arg(ok ? 1 : 0)
                         .arg(QFileInfo(saved.filePath()).fileName())
                         .arg(saved.isDocumentEdited() ? 1 : 0));
    };

    const UiBridge::Installed bridge(std::make_shared<AnsweringBridge>(kAlertFirstButton));
    // A failed save keeps the mark, the file and its name, and tells the user.
    document->saveToFile(
        environment.path("missing/x.txt"), kUtf8, Document::SaveOperation::SaveAs, completion);
    // A type that cannot be written leaves the file on disk as it was.
    document->saveToFile(
        environment.path("notes.txt"), kRtfd, Document::SaveOperation::Save, completion);
    EXPECT_EQ(readFile(environment.dir.file("notes.txt")), "old");
    document->saveToFile(
        environment.path("copy.txt"), kUtf8, Document::SaveOperation::SaveAs, completion);
    EXPECT_EQ(heard, QStringList({ u"0 notes.txt 1"_s, u"0 notes.txt 1"_s, u"1 copy.txt 0"_s }));
    EXPECT_EQ(readFile(environment.dir.file("copy.txt")), "kept");
    EXPECT_EQ(fakeLog().filter(u"could not be saved"_s).size(), 2);
    EXPECT_EQ(document->window()->title(), u"copy.txt"_s);
}

TEST(TextDocumentPrinting, FixedMarginsAndTheTextLaidOutToThePageWidth)
{
    const TextEnvironment environment;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(environment.path("out.pdf"));
    printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    TextPane::applyPrintLayout(printer);
    EXPECT_EQ(printer.pageLayout().margins(QPageLayout::Point), QMarginsF(36, 72, 72, 24));

    // A long line in a narrow window wraps at the page's width in print.
    MyTextView view;
    view.resize(120, 200);
    view.setPlainText(QString(u"word "_s).repeated(400));
    const std::unique_ptr<QTextDocument> laidOut
        = TextPane::layoutForPrinting(*view.document(), printer);
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    EXPECT_DOUBLE_EQ(laidOut->pageSize().width(), page.width());
    EXPECT_GT(laidOut->pageCount(), 0);
    EXPECT_LE(laidOut->documentLayout()->documentSize().width(), page.width());

    TextPane::printText(*view.document(), printer);
    EXPECT_EQ(readFile(environment.dir.file("out.pdf")).substr(0, 4), "%PDF");
}

TEST(TextDocumentWindows, TheTranslatorIsATextWindowAndTheFileMenuIsThere)
{
    const TextEnvironment environment;
    Translator* translator = DocumentController::shared().sharedTranslator();
    ASSERT_NE(translator, nullptr);
    ASSERT_NE(translator->textView(), nullptr);
    EXPECT_EQ(translator->window()->frameAutosaveName(), TextDocument::kWindowAutosaveName);
    translator->textView()->setText(u"猫 ねこ cat"_s);
    keepGrab(translator->window()->grab().toImage(), u"translator.png"_s);
}

// A browser window: a text document with a page view, which answers the interface as the
// program's browsers do.
class FakeBrowser : public TextDocument, public BrowserDocument {
    Q_OBJECT
    Q_INTERFACES(BrowserDocument)

public:
    using TextDocument::TextDocument;
    QWidget* webView() override { return textView(); }
    QWidget* openUrl(const QUrl&) override { return textView(); }
    void openUrlString(const QString&) override { }
    bool reloadUrlIfExists(const QUrl&) override { return false; }
};

TEST(TextDocumentWindows, ABrowserIsTheTopPageWhenActiveAndKeepsNoFrame)
{
    const TextEnvironment environment;
    DocumentController& controller = DocumentController::shared();
    auto made = std::make_unique<FakeBrowser>(kHtml);
    FakeBrowser* browser = made.get();
    controller.addDocument(std::move(made));
    browser->makeWindowControllers();
    browser->showWindows();
    EXPECT_TRUE(browser->window()->frameAutosaveName().isEmpty());
    EXPECT_EQ(browserForWindow(browser->textView()), browser);
    QApplication::setActiveWindow(browser->window());
    EXPECT_EQ(controller.currentDocument(), browser);
    EXPECT_EQ(controller.topWebView(), browser->textView());
}

TEST(DocumentPanels, TheOpenAndSavePanelsCarryTheEncodingRow)
{
    const TextEnvironment environment;
    const std::unique_ptr<QFileDialog> open = makeOpenPanel(nullptr);
    ASSERT_NE(Encodings::sharedInstance().openEncodingPopup(), nullptr);
    EXPECT_EQ(Encodings::sharedInstance().openEncodingPopup()->window(), open.get());
    EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFiles);
    open->resize(700, 480);
    keepGrab(open->grab().toImage(), u"open-panel.png"_s);

    const QStringList types { kUtf8, kUnicode, kHtml };
    const std::unique_ptr<QFileDialog> save = makeSavePanel(
        nullptr, types, environment.path("notes.txt"), u"notes.txt"_s, Encoding::ShiftJIS);
    QComboBox* typeList = savePanelTypeList(*save);
    ASSERT_NE(typeList, nullptr);
    EXPECT_EQ(typeList->count(), 3);
    EXPECT_EQ(typeList->currentText(), kUtf8);
    // The document's encoding is shown; Auto detect (UTF-8) is among the choices.
    QComboBox* encodings = savePanelEncodingList(*save);
    ASSERT_NE(encodings, nullptr);
    EXPECT_EQ(encodings->currentData().toLongLong(), Encoding::ShiftJIS);
    EXPECT_GE(encodings->findData(qlonglong(Encoding::DetectAutomatically)), 0);
    save->resize(700, 520);
    keepGrab(save->grab().toImage(), u"save-panel.png"_s);
}

// The panel opens on the document's own type, so that a plain Save As keeps an RTF file RTF;
// another type gives the name its extension.
TEST(DocumentPanels, SaveAsOffersTheDocumentsOwnTypeAndTheExtensionFollowsTheType)
{
    const TextEnvironment environment;
    const QStringList types { kUtf8, kRtf, kUnicode, kHtml };
    const QString rtf = environment.path("styled.rtf");
    const std::unique_ptr<QFileDialog> panel
        = makeSavePanel(nullptr, types, rtf, u"styled.rtf"_s, Encoding::UTF8, kRtf);
    QComboBox* typeList = savePanelTypeList(*panel);
    ASSERT_NE(typeList, nullptr);
    EXPECT_EQ(typeList->currentText(), kRtf);
    EXPECT_EQ(panel->selectedFiles(), QStringList { rtf });
    struct Case {
        QString type;
        QString name;
    };
    for (const Case& c : { Case { kUtf8, u"styled.txt"_s }, Case { kHtml, u"styled.html"_s },
             Case { kUnicode, u"styled.txt"_s }, Case { kRtf, u"styled.rtf"_s } }) {
        typeList->setCurrentText(c.type);
        EXPECT_EQ(panel->selectedFiles(), QStringList { environment.path(c.name.toStdString()) })
            << c.type.toStdString();
    }

    // Save As accepted as offered writes RTF.
    TextDocument* document
        = environment.open(environment.write("styled.rtf", R"({\rtf1\ansi {\b bold} plain})"), 0);
    ASSERT_NE(document, nullptr);
    QTimer::singleShot(0, [] {
        if (auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            // Replacing the file the document came from is the point here.
            shown->setOption(QFileDialog::DontConfirmOverwrite);
            static_cast<QDialog*>(shown)->accept();
        }
    });
    document->saveAs();
    EXPECT_EQ(document->typeName(), kRtf);
    EXPECT_EQ(readFile(environment.dir.file("styled.rtf")).substr(0, 5), "{\\rtf");
}

} // namespace

namespace {

// Two pictures and a note, as a package's text names them.
struct PackageFiles {
    QByteArray red = pictureFile("PNG", { 4, 2 }, Qt::red);
    QByteArray blue = pictureFile("JPEG", { 8, 8 }, Qt::blue);
    QByteArray note = "a note";

    void writeInto(const TextEnvironment& environment, const std::string& package) const
    {
        std::filesystem::create_directories(environment.dir.file(package));
        environment.write(package + "/TXT.rtf",
            "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl\\f0\\fswiss Helvetica;}\n"
            "\\pard\\tx560\\tx1120 {\\b Two pictures:}\\par\n"
            "{{\\NeXTGraphic red.png \\width600 \\height300\n}\\'ac}"
            "{{\\NeXTGraphic blue.jpg \\width1200 \\height1200\n}\\'ac} and {{\\NeXTGraphic "
            "note.txt\n}"
            "\\'ac}\\par\n}");
        environment.write(package + "/red.png", red.toStdString());
        environment.write(package + "/blue.jpg", blue.toStdString());
        environment.write(package + "/note.txt", note.toStdString());
    }
};

TEST(TextDocumentPackages, APackageWithTwoPicturesOpensIsSavedAndOpensAgainTheSame)
{
    const TextEnvironment environment;
    const PackageFiles files;
    files.writeInto(environment, "notes.rtfd");
    TextDocument* document = environment.open(environment.path("notes.rtfd"), 0);
    ASSERT_NE(document, nullptr);
    QTextDocument& text = *document->textView()->document();
    const QString blue = QImage::fromData(files.blue).pixelColor(0, 0).name();
    EXPECT_EQ(describeRichText(text),
        u"<tabs=L560,L1120>[b]Two pictures:\n"
        "<tabs=L560,L1120>{picture 40x20 of 4x2 #ff0000}{picture 80x80 of 8x8 "_s
            + blue + u"} and [attachment=note.txt]note.txt\n"_s);

    // Saved back into the package, and as a new package, with an edit.
    QTextCursor(&text).insertText(u"Edited "_s);
    const QString shown = describeRichText(text);
    document->save();
    EXPECT_FALSE(document->isDocumentEdited());
    document->saveToFile(environment.path("copy.RTFD"), kRtf, Document::SaveOperation::SaveTo);
    for (const std::string package : { "notes.rtfd", "copy.RTFD" }) {
        SCOPED_TRACE(package);
        // The files as they were read, the text naming them.
        EXPECT_EQ(readFile(environment.dir.file(package + "/red.png")), files.red.toStdString());
        EXPECT_EQ(readFile(environment.dir.file(package + "/blue.jpg")), files.blue.toStdString());
        EXPECT_EQ(readFile(environment.dir.file(package + "/note.txt")), files.note.toStdString());
        EXPECT_NE(
            readFile(environment.dir.file(package + "/TXT.rtf")).find("\\NeXTGraphic blue.jpg"),
            std::string::npos);
        DocumentController::shared().closeAllDocuments();
        TextDocument* again = environment.open(environment.path(package), 0);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(describeRichText(*again->textView()->document()), shown);
    }
}

TEST(TextDocumentPackages, OnlyThePackagesOwnFilesAreReadAndWritten)
{
    const TextEnvironment environment;
    const PackageFiles files;
    files.writeInto(environment, "notes.rtfd");
    // Outside the package: a picture its text names by a path, and one a link in it names.
    environment.write("outside.png", files.red.toStdString());
    environment.write("notes.rtfd/TXT.rtf",
        "{\\rtf1 a{{\\NeXTGraphic ../outside.png}\\'ac}b{{\\NeXTGraphic link.png}\\'ac}c"
        "{{\\NeXTGraphic red.png}\\'ac}}");
    std::filesystem::create_symlink(
        environment.dir.file("outside.png"), environment.dir.file("notes.rtfd/link.png"));
    TextDocument* document = environment.open(environment.path("notes.rtfd"), 0);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(
        describeRichText(*document->textView()->document()), u"abc{picture 4x2 of 4x2 #ff0000}"_s);

    // Saving replaces a link in the package by a file; the file it named stays as it was.
    std::filesystem::remove(environment.dir.file("notes.rtfd/red.png"));
    std::filesystem::create_symlink(
        environment.dir.file("outside.png"), environment.dir.file("notes.rtfd/red.png"));
    environment.write("outside.png", "kept");
    QTextCursor(document->textView()->document()).insertText(u"x"_s);
    document->save();
    EXPECT_EQ(readFile(environment.dir.file("outside.png")), "kept");
    EXPECT_FALSE(std::filesystem::is_symlink(environment.dir.file("notes.rtfd/red.png")));
    EXPECT_EQ(readFile(environment.dir.file("notes.rtfd/red.png")), files.red.toStdString());
}

TEST(TextDocumentWindows, TheTextWindowShowsATableAndAPicture)
{
    const TextEnvironment environment;
    const QByteArray picture = pictureFile("PNG", { 8, 8 }, Qt::red);
    const QString path = environment.write("table.rtf",
        ("{\\rtf1\\ansi{\\colortbl;\\red0\\green160\\blue0;}\\pard\\qc {\\b\\fs32 Kanji}\\par\n"
         "\\trowd\\trgaph60"
         "\\clbrdrt\\brdrs\\brdrw20\\clbrdrl\\brdrs\\brdrw20\\clbrdrb\\brdrs\\brdrw20\\clbrdrr\\brd"
         "rs\\brdrw20"
         "\\cellx1800"
         "\\clbrdrt\\brdrs\\brdrw20\\clbrdrl\\brdrs\\brdrw20\\clbrdrb\\brdrs\\brdrw20\\clbrdrr\\brd"
         "rs\\brdrw20"
         "\\clcbpat1\\cellx4800\n"
         "\\pard\\intbl \\u29483?\\cell\\pard\\intbl cat, a small {\\i felid}\\cell\\row\n"
         "\\trowd\\trgaph60"
         "\\clbrdrt\\brdrs\\brdrw20\\clbrdrl\\brdrs\\brdrw20\\clbrdrb\\brdrs\\brdrw20\\clbrdrr\\brd"
         "rs\\brdrw20"
         "\\cellx1800"
         "\\clbrdrt\\brdrs\\brdrw20\\clbrdrl\\brdrs\\brdrw20\\clbrdrb\\brdrs\\brdrw20\\clbrdrr\\brd"
         "rs\\brdrw20"
         "\\cellx4800\n"
         "\\pard\\intbl \\u29356?\\cell\\pard\\intbl dog\\cell\\row\n"
         "\\pard\\li720 {\\pict\\pngblip\\picwgoal960\\pichgoal960 "
            + picture.toHex() + "}\\par}")
            .toStdString());
    TextDocument* document = environment.open(path, 0);
    ASSERT_NE(document, nullptr);
    DocumentWindow& window = *document->window();
    window.resize(520, 360);
    QApplication::sendPostedEvents();
    const QImage image = window.grab().toImage();
    keepGrab(image, u"text-window-table-picture.png"_s);
    // The picture is drawn (red) and so is the shaded cell (green).
    int red = 0, green = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor color = image.pixelColor(x, y);
            red += color == QColor(Qt::red);
            green += color == QColor(0, 160, 0);
        }
    }
    EXPECT_GE(red, 64 * 64 * 9 / 10);
    EXPECT_GT(green, 1000);
}

} // namespace

#include "TextDocumentTest.moc"
