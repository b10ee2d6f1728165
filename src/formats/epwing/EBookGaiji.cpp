// The gaiji of a book: the strings its property list gives them, the built-in tables, and
// their glyph images from the book's fonts.

#include "formats/epwing/EBook.h"

#include <array>

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <eb/error.h>

#include "engine/prefs/EngineGlobals.h"
#include "formats/epwing/EBookLogging.h"
#include "util/files/DataFolder.h"
#include "util/files/FilePaths.h"
#include "util/process/Defaults.h"
#include "util/text/Gaiji.h"

namespace {

// Doubles as the mark for "no string": createFontTable stores it, stringWithCode answers it for an
// unknown code, and appendGaiji compares with it. A property list that gives "?" for a code
// therefore also passes on to the tables.
const QString kNoString = QStringLiteral("?");
// Ten codes in a row, 0xC373 to 0xC37C, which tableText maps to U+2460 to U+2469 in table 1 only.
constexpr unsigned int kFirstCircledDigitCode = 0xC373;
constexpr unsigned int kLastCircledDigitCode = 0xC37C;
constexpr int kDaijisenTable = 1;
// Text sizes up to this take the 16-dot glyphs, larger ones the largest font.
constexpr int kSmallGlyphTextSize = 24;

// The code in lowercase hex digits without leading zeros, as QString::number(code, 16) writes
// it, at the end of digits; their count.
qsizetype hexDigits(unsigned int code, std::array<char16_t, 2 * sizeof(unsigned int)>& digits)
{
    // Fills the array from its end, lowest digit first: 0xA15F writes f, 5, 1, a backwards and
    // answers 4, so the caller reads the last 4 units. The test comes after the first digit, so
    // that code 0 still gives "0".
    qsizetype length = 0;
    do {
        digits[digits.size() - size_t(++length)] = u"0123456789abcdef"[code % 16];
        code /= 16;
    } while (code != 0);
    return length;
}

// Dictionary keys are the code in decimal, so 0xA121 is looked up as "41249". Writing and lookup
// both go through here; the property list has to use the same form.
QString codeKey(int code)
{
    return QString::number(code);
}

// One <dict> of string values; the reader stands on its start element.
EBook::GaijiDictionary readStringDictionary(QXmlStreamReader& reader)
{
    // A string is filed under the last key read. A value of another type is skipped whole, so the
    // reader stays at the level of this dict's children.
    EBook::GaijiDictionary dictionary;
    QString key;
    while (reader.readNextStartElement()) {
        if (reader.name() == u"key")
            key = reader.readElementText();
        else if (reader.name() == u"string")
            dictionary.insert(key, reader.readElementText());
        else
            reader.skipCurrentElement();
    }
    return dictionary;
}

// The text of the built-in tables for the gaiji, with daijisen's circled digits.
QString tableText(const EBookContainer& container, unsigned int code, int table)
{
    // For example, 0xC375 is 2 past the first code and gives U+2462. The digit starts a new line
    // with "\r" unless the text so far ends in an ASCII opening parenthesis.
    if (table == kDaijisenTable && code >= kFirstCircledDigitCode
        && code <= kLastCircledDigitCode) {
        const QChar digit(char16_t(u'\u2460' + (code - kFirstCircledDigitCode)));
        return container.string().endsWith(u'(') ? QString(digit) : u'\r' + QString(digit);
    }
    // The table lookup sees only the low 16 bits of the code. A null answer becomes an empty
    // string, which appendGaiji takes as no entry.
    const char* text = gaijiToUTF8(uint16_t(code), table);
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

QString EBook::stringWithCode(int code, int kind) const
{
    const std::optional<GaijiDictionary>& dictionary = getFontDictionary(kind);
    if (!dictionary)
        return kNoString;
    return dictionary->value(codeKey(code), kNoString);
}

void EBook::createFontTable(int kind)
{
    // Held until the function returns, because the walk below depends on the font selected in
    // mBook.
    const auto library = holdLibrary();
    GaijiDictionary dictionary;
    // Without a subbook or a 16-dot font, an empty dictionary is still stored below, so the kind
    // counts as loaded.
    if (hasSubbook() && eb_set_font(&mBook, EB_FONT_16) == EB_SUCCESS) {
        int character = -1;
        const EB_Error_Code error = kind == 1 ? eb_wide_font_start(&mBook, &character)
                                              : eb_narrow_font_start(&mBook, &character);
        while (error == EB_SUCCESS && character >= 0) {
            // Records only that the font has this glyph; the placeholder value lets appendGaiji go
            // on to the tables and the image.
            dictionary.insert(codeKey(character), kNoString);
            const EB_Error_Code step = kind == 1
                ? eb_forward_wide_font_character(&mBook, 1, &character)
                : eb_forward_narrow_font_character(&mBook, 1, &character);
            if (step != EB_SUCCESS)
                break;
        }
        eb_unset_font(&mBook);
    }
    setFontDictionary(dictionary, kind);
}

void EBook::createFontTableAll()
{
    createFontTable(0);
    createFontTable(1);
}

// Kind 1 is wide and any other value is narrow, here as in getFontDictionary.
void EBook::setFontDictionary(const GaijiDictionary& dictionary, int kind)
{
    (kind == 1 ? mWideFontDic : mNarrowFontDic) = dictionary;
}

const std::optional<EBook::GaijiDictionary>& EBook::getFontDictionary(int kind) const
{
    return kind == 1 ? mWideFontDic : mNarrowFontDic;
}

QString gaijiFolder()
{
    // A chosen folder counts only while it exists as a directory. The fallback is not checked
    // here; gaijiPath does that.
    const QString chosen = defaultsObjectForKey(QStringLiteral("epwing:gaijidict")).toString();
    if (!chosen.isEmpty() && QFileInfo(chosen).isDir())
        return chosen;
    return QString::fromStdString(joinedPath(gResourceFolder, "gaijidict"));
}

// Names a file called after the book's directory, without checking that the file exists;
// loadPrefFromFile tests that.
std::optional<QString> EBook::gaijiPath() const
{
    const QString folder = gaijiFolder();
    if (!QFileInfo(folder).isDir()) {
        qCInfo(lcEPWING) << "no gaiji path" << folder;
        return std::nullopt;
    }
    return folder + u'/' + directoryName();
}

// Answers one dictionary for each item of the plist's top array, in file order, since
// loadPrefFromArray goes by position. A file that cannot be opened or has another shape gives
// none.
std::optional<QList<EBook::GaijiDictionary>> readGaijiPropertyList(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader reader(&file);
    if (!reader.readNextStartElement() || reader.name() != u"plist"
        || !reader.readNextStartElement() || reader.name() != u"array")
        return std::nullopt;
    QList<EBook::GaijiDictionary> array;
    while (reader.readNextStartElement()) {
        if (reader.name() == u"dict") {
            array.append(readStringDictionary(reader));
        } else {
            array.append(EBook::GaijiDictionary()); // an item of another type keeps its place
            reader.skipCurrentElement();
        }
    }
    // The loop ends the same way at the close of the array and at an XML error, so only this test
    // tells them apart. After an error the items already read are dropped.
    if (reader.hasError()) {
        qCWarning(lcEPWING) << "gaiji list" << path << ":" << reader.errorString();
        return std::nullopt;
    }
    return array;
}

// Tries the given path, or gaijiPath when there is none, then a file named after the book in the
// resource folder. Only when neither is a file are the dictionaries built from the book's fonts.
void EBook::loadPrefFromFile(const std::optional<QString>& path)
{
    QString file = path ? *path : gaijiPath().value_or(QString());
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        file = QString::fromStdString(joinedPath(gResourceFolder, directoryName().toStdString()));
        if (gResourceFolder.empty() || !QFileInfo(file).isFile()) {
            createFontTableAll();
            return;
        }
    }
    if (const std::optional<QList<GaijiDictionary>> array = readGaijiPropertyList(file))
        loadPrefFromArray(*array);
}

// Item 0 is narrow, item 1 wide and item 2 holds the tag name. The two dictionaries are set
// together or not at all: a list of one item changes nothing.
void EBook::loadPrefFromArray(const QList<GaijiDictionary>& array)
{
    if (array.size() >= 2) {
        setFontDictionary(array[0], 0);
        setFontDictionary(array[1], 1);
    }
    if (array.size() >= 3)
        setTagName(array[2].value(QStringLiteral("DictionaryTagName")));
}

bool appendGaijiImage(unsigned int code, EBookContainer& container, bool narrow)
{
    EBook* book = container.book();
    if (!book || container.mode().plainText)
        return false;
    // Asks for kind 0 or 1, and for the small glyph at text sizes up to and including 24.
    const std::optional<QByteArray> bmp
        = book->fontImageWithCode(int(code), narrow ? 0 : 1, gTextSize <= kSmallGlyphTextSize);
    if (!bmp || bmp->isEmpty())
        return false;
    // The position is taken before the append: after 5 units of text the object character stands
    // at 5, and the range { 5, 1 } is replaced by the image. The character must go in first, as
    // replaceInlineImage works only on a range within the text.
    const qsizetype at = container.string().size();
    container.appendString(QString(QChar(u'\uFFFC')));
    container.replaceInlineImage(*bmp, { at, 1 });
    return true;
}

// Tries the book's own string, then the built-in tables if the mode allows them, then the glyph
// image. False means that only the hex code was written.
bool appendGaiji(EBookContainer& container, unsigned int code, bool narrow)
{
    EBook* book = container.book();
    const int kind = narrow ? 0 : 1;
    if (book) {
        const QString own = book->stringWithCode(int(code), kind);
        // An empty string of the book's own passes this test too: the gaiji then shows nothing and
        // counts as handled.
        if (own != kNoString) {
            container.appendString(own);
            return true;
        }
    }
    if (book && container.mode().gaijiAsText) {
        const QString text = tableText(container, code, book->gaijiTable());
        if (!text.isEmpty()) {
            // With 4 units before it and a table text of "\r" and a digit, the attributes come
            // from unit 3 and go to the range { 4, 2 }. At 0 there is no unit before it to copy
            // from, so the text keeps the provider's attributes.
            const qsizetype before = container.string().size();
            container.appendString(text);
            if (before > 0 && !container.mode().plainText) {
                // A table character among text stands out: bold and teal, in the size of the
                // text before it.
                TextAttributes attributes = container.attributedString().attributesAt(before - 1);
                attributes.bold = true;
                attributes.color = makeRGBColor(0, 0x8000, 0x8000);
                container.setAttributes({ before, container.string().size() - before }, attributes);
            }
            return true;
        }
    }
    if (appendGaijiImage(code, container, narrow))
        return true;
    // "[🔴<code in hex>]", appended piece by piece: a damaged text shows many of these, and
    // formatting each as a string of its own took more time than the rest of the gaiji.
    std::array<char16_t, 2 * sizeof code> digits {};
    // The digits fill the end of the array, so the view below starts length units before it:
    // 0xA15F shows as "[🔴a15f]".
    const qsizetype length = hexDigits(code, digits);
    container.appendText(u"[🔴");
    container.appendText(QStringView(digits.data() + digits.size() - length, length));
    container.appendText(u"]");
    return false;
}
