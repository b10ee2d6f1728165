#include <filesystem>
#include <utility>

#include <gtest/gtest.h>

#include "EBookTestSupport.h"
#include "engine/prefs/EngineGlobals.h"
#include "formats/epwing/EBookAttributes.h"
#include "support/EngineTestSupport.h"
#include "support/MessageCapture.h"
#include "support/QStringPrinters.h"
#include "util/files/DataFolder.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;

namespace {

// The location of the sound's link in the sample entry.
std::pair<EBLocation, EBLocation> soundLocations(EBook& book, const DictionaryElement& eat)
{
    const AttributedText entry = book.getEntry(eat.anchor());
    const auto sound
        = EBookReference::fromUrl(entry.attributesAt(entry.text().indexOf(u"声")).link);
    const auto& data = static_cast<const EBookDataReference&>(*sound);
    return { data.beginLocation(), data.endLocation() };
}

std::string plist(const QStringList& items)
{
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array>"_s
        + items.join(QString()) + u"</array></plist>\n"_s)
        .toStdString();
}

QString dict(const QList<std::pair<QString, QString>>& pairs)
{
    QString text = u"<dict>"_s;
    for (const auto& [key, value] : pairs)
        text += u"<key>%1</key><string>%2</string>"_s.arg(key, value);
    return text + u"</dict>"_s;
}

AttributedText gaijiRead(EBook& book, unsigned int code, bool narrow, const QString& before = {},
    EBookReadMode mode = { false, false, true })
{
    EBookContainer container(book.ebookNumber(), &ContentAttributes::shared(), false, mode);
    container.setBook(&book);
    if (!before.isEmpty())
        container.appendString(before);
    appendGaiji(container, code, narrow);
    return container.attributedString();
}

} // namespace

TEST(EBookWave, KeepsOnlyTheRiffStartWhenTheBookCarriesItsOwnFormatChunk)
{
    const QByteArray header = QByteArray("RIFF\x10\0\0\0WAVE", 12);
    // What the library puts behind "WAVE" when the data has a format of its own.
    const QByteArray libraryRest = QByteArray("LIST") + QByteArray(28, '\1');
    const QByteArray libraryFormat = QByteArray("fmt ") + QByteArray(28, '\1');
    const QByteArray ownFormat = QByteArray("fmt ") + QByteArray(20, '\2');
    const struct {
        QByteArray chunk;
        QByteArray expected;
    } cases[] = {
        // The library's header then the book's own "fmt ": the library's format goes.
        { header + libraryRest + ownFormat, header + ownFormat },
        // The library's header then data: as it stands.
        { header + libraryFormat + QByteArray("data1234"), header + libraryFormat + "data1234" },
        // Too short to hold a second chunk name.
        { header + libraryFormat.left(20), header + libraryFormat.left(20) },
        // A header whose first chunk is "fmt " at 12 is never cut.
        { header + libraryFormat + ownFormat, header + libraryFormat + ownFormat },
    };
    for (const auto& [chunk, expected] : cases)
        EXPECT_EQ(repairedWaveStart(chunk), expected) << chunk.toHex().toStdString();
}

TEST_F(SampleBookTest, ReadsTheSoundAndTheColourGraphicOfAnEntry)
{
    const auto [from, to] = soundLocations(book, firstHit(u"たべる"_s));
    const std::optional<QByteArray> wave = book.soundFrom(from, to);
    ASSERT_TRUE(wave);
    EXPECT_TRUE(wave->startsWith("RIFF"));
    EXPECT_EQ(wave->mid(8, 8), "WAVEfmt ");
    // The book's 800 bytes of silence follow the header.
    EXPECT_GE(wave->count('\x80'), 800);

    const AttributedText entry = book.getEntry(firstHit(u"たべる"_s).anchor());
    const QVariantMap image = entry.attributesAt(entry.text().indexOf(u"\uFFFC\r図"))
                                  .custom.value(u"ebImage"_s)
                                  .toMap();
    const EBLocation at { book.ebookNumber(), image.value(u"page"_s).toInt(),
        image.value(u"offset"_s).toInt() };
    const std::optional<QByteArray> bmp = book.imageAt(at, 0, {});
    ASSERT_TRUE(bmp);
    EXPECT_TRUE(bmp->startsWith("BM"));
}

// A graphic the library cannot set up (its header would lie past the end of the text) is not
// read as a binary after all, which failed with "no current binary" and skipped the fallback to
// a bitmap in the text; it is refused for want of a graphic there, in either kind.
TEST_F(SampleBookTest, AGraphicThatCannotBeSetUpIsRefusedAsNoSuchGraphic)
{
    const EBLocation pastTheEnd { book.ebookNumber(), 100000, 0 };
    const QString noSuchGraphic = u"failed to set_binary_graphic : "_s
        + QString::fromUtf8(eb_error_message(EB_ERR_NO_SUCH_BINARY));
    // A colour graphic's size comes with its data; a monochrome one's with its reference.
    const std::pair<int, SSize> graphics[] = { { 0, {} }, { 1, { 16, 16 } } };
    for (const auto& [type, size] : graphics) {
        MessageCapture messages;
        EXPECT_FALSE(book.imageAt(pastTheEnd, type, size)) << type;
        EXPECT_EQ(messages.lines(), QStringList { noSuchGraphic }) << type;
    }
}

TEST_F(SampleBookTest, GlyphImagesAndTheFontTablesComeFromTheBooksFonts)
{
    EXPECT_EQ(book.smallFontType(), EB_FONT_16);
    EXPECT_EQ(book.largeFontType(), EB_FONT_16); // the book has the 16-dot font only
    const std::optional<QByteArray> narrow = book.fontImageWithCode(0xA121, 0, true);
    const std::optional<QByteArray> wide = book.fontImageWithCode(0xA121, 1, false);
    ASSERT_TRUE(narrow && wide);
    EXPECT_TRUE(narrow->startsWith("BM"));
    EXPECT_NE(*narrow, *wide);
    EXPECT_FALSE(book.fontImageWithCode(0xB000, 0, true));

    // Without a list anywhere: "?" dictionaries from the fonts, and the subbook title.
    const ScopedGlobal resources(gResourceFolder, std::string());
    book.loadPrefFromFile(std::nullopt);
    EXPECT_EQ(book.getFontDictionary(0), EBook::GaijiDictionary({ { u"41249"_s, u"?"_s } }));
    EXPECT_EQ(book.getFontDictionary(1), EBook::GaijiDictionary({ { u"41249"_s, u"?"_s } }));
    EXPECT_EQ(book.stringWithCode(0xA121, 0), u"?");
    EXPECT_EQ(book.tagName(), u"試験辞書");
}

TEST_F(SampleBookTest, AGaijiPropertyListGivesStringsAndTheDisplayName)
{
    const TempDir folder;
    const QString path = QString::fromStdString(folder.file("sample").string());
    const QString narrow = dict({ { u"41249"_s, u"ä"_s }, { u"41250"_s, u"?"_s } });
    const QString wide = dict({ { u"41249"_s, u"Ω"_s } });
    writeFile(folder.file("sample"), plist({ narrow, wide }));
    book.loadPrefFromFile(path);
    EXPECT_EQ(book.stringWithCode(0xA121, 0), u"ä");
    EXPECT_EQ(book.stringWithCode(0xA121, 1), u"Ω");
    EXPECT_EQ(book.tagName(), u"試験辞書"); // two items name nothing

    // The list's string wins over the glyph, whatever the text switch says; "?" is none.
    for (const bool asText : { true, false }) {
        EXPECT_EQ(gaijiRead(book, 0xA121, true, {}, { false, false, asText }).text(), u"ä");
        EXPECT_EQ(gaijiRead(book, 0xA122, true, {}, { true, false, asText }).text(), u"[🔴a122]");
    }

    writeFile(folder.file("sample"),
        plist({ narrow, wide, dict({ { u"DictionaryTagName"_s, u"見本"_s } }) }));
    book.loadPrefFromFile(path);
    EXPECT_EQ(book.tagName(), u"見本");

    // A file that is no property-list array sets nothing.
    EBook other;
    ASSERT_TRUE(other.bind(epwingBookPath("testbook")) && other.selectSubbook(kSampleSubbook));
    writeFile(folder.file("broken"), "<plist><dict><key>x</key></dict></plist>");
    other.loadPrefFromFile(QString::fromStdString(folder.file("broken").string()));
    EXPECT_FALSE(other.getFontDictionary(0));
}

TEST(EBookGaiji, BuiltInTablesGlyphsAndTheCodeInTurn)
{
    // A book whose path names daijisen takes table 1.
    const TempDir folder;
    const std::filesystem::path daijisen = folder.path() / "daijisen";
    std::filesystem::create_directory_symlink(epwingBookPath("testbook").toStdString(), daijisen);
    EBook book;
    ASSERT_TRUE(book.bind(QString::fromStdString(daijisen.string())));
    ASSERT_TRUE(book.selectSubbook(kSampleSubbook));
    ASSERT_EQ(book.gaijiTable(), 1);
    book.createFontTableAll();

    const struct {
        unsigned int code;
        QString before;
        QString expected;
    } cases[] = {
        { 0xC373, {}, u"\r①"_s }, { 0xC37C, u"a("_s, u"a(⑩"_s }, { 0xC373, u"x"_s, u"x\r①"_s },
        { 0xB000, {}, u"[🔴b000]"_s }, // no table string and no glyph
    };
    for (const auto& [code, before, expected] : cases)
        EXPECT_EQ(gaijiRead(book, code, true, before).text(), expected) << code;

    // A table character after text is bold and teal; at the start it keeps the text's look.
    const AttributedText after = gaijiRead(book, 0xC373, false, u"x"_s);
    EXPECT_TRUE(after.attributesAt(2).bold);
    EXPECT_EQ(after.attributesAt(2).color, makeRGBColor(0, 0x8000, 0x8000));
    EXPECT_FALSE(after.attributesAt(0).bold);
    EXPECT_FALSE(gaijiRead(book, 0xC373, false).attributesAt(1).bold);

    // Gaiji as images: the glyph, at either text size, as the book has one font.
    for (const int16_t size : { 24, 25 }) {
        const ScopedGlobal textSize(gTextSize, size);
        const AttributedText image = gaijiRead(book, 0xA121, true, {}, { false, false, false });
        EXPECT_EQ(image.text(), u"\uFFFC");
        EXPECT_EQ(image.attributesAt(0).custom.value(u"imageData"_s).toByteArray(),
            book.fontImageWithCode(0xA121, 0, size <= 24).value());
    }
    // A plain read cannot hold an image: the code stands in.
    EXPECT_EQ(gaijiRead(book, 0xA121, true, {}, { true, true, false }).text(), u"[🔴a121]");
}
