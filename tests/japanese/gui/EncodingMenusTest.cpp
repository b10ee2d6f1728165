/*
 * Checks how encodings are named, offered in popups and menus, remembered as a default, and used
 * for decoding. One number stands for an encoding throughout: titles, IANA names and popup item
 * data are each turned into it or found by it. Most of the state lives outside the tests, in the
 * shared Encodings instance and the stored "defaultEncoding" title. A test that picks an encoding
 * as the user would therefore declares PrivateSettings first and DefaultEncodingReset after it:
 * destructors run in reverse order, so the reset still writes while the private settings are in
 * place.
 */
#include "japanese/gui/EncodingMenus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>

#include "gui/core/GuiTestSupport.h"
#include "util/process/Defaults.h"

namespace {

// The user picks the item at index in the popup.
void pick(QComboBox* popup, int index)
{
    // QComboBox emits activated only for the user's own choice, not for setCurrentIndex, so the
    // signal is emitted by hand; without it the listeners would not hear of the pick.
    popup->setCurrentIndex(index);
    emit popup->activated(index);
}

struct DefaultEncodingReset {
    // Puts the default back in two steps: store the title, then fill a popup, which takes the
    // stored title over as the default in memory. The shared instance outlives the test, so a pick
    // left behind would change what later tests see.
    ~DefaultEncodingReset()
    {
        // Refilling without a stored title leaves the default alone; store Mac Japanese's name.
        defaultsSetObjectForKey(QStringLiteral("Mac Japanese"), QStringLiteral("defaultEncoding"));
        QComboBox popup;
        Encodings::populatePopup(&popup, true);
    }
};

} // namespace

TEST(EncodingMenus, EveryEntryNamesAnEncodingOfTheTable)
{
    int separators = 0;
    for (int64_t entry : encodingPopupTable()) {
        // Separators share the table with the encodings but have no title, so they are counted and
        // skipped.
        if (entry == kEncodingSeparator) {
            ++separators;
            continue;
        }
        EXPECT_FALSE(Encodings::titleOfEncoding(entry).isEmpty()) << std::hex << entry;
        // Every title turns back into its number.
        EXPECT_EQ(encodingForName(Encodings::titleOfEncoding(entry)), entry) << std::hex << entry;
    }
    // The table and the menus must agree: a separator added to the table also changes the action
    // counts in MenusHoldEveryEntryAsActions.
    EXPECT_EQ(separators, 14);
}

TEST(EncodingMenus, TitlesTurnBackIntoNumbers)
{
    // No title at all means "Auto detect" (0xF000), while an unknown title gives -1; callers can
    // tell the two apart.
    EXPECT_EQ(encodingForName(QString()), 0xF000);
    for (const char* title : { "Auto detect", "AUTO DETECT", "auto Detect" })
        EXPECT_EQ(encodingForName(QString::fromLatin1(title)), 0xF000) << title;
    EXPECT_EQ(encodingForName(QStringLiteral("shift_jis x0213")), 0x628);
    EXPECT_EQ(encodingForName(QStringLiteral("Mac Japanese")), 1); // not offered, still known
    // The UTF-16 forms are offered, so their titles must give their numbers, never -1 (which
    // a converter would take as "pick an encoding").
    EXPECT_EQ(encodingForName(QStringLiteral("UTF-16 big-endian")), 0x10000100);
    EXPECT_EQ(encodingForName(QStringLiteral("UTF-16 little-endian")), 0x14000100);
    EXPECT_EQ(encodingForName(QStringLiteral("Klingon")), -1);
}

TEST(EncodingMenus, IanaNamesAndNumbersConvertBothWays)
{
    EXPECT_EQ(encodingFromIANAName(QStringLiteral("UTF-8")), 0x08000100u);
    EXPECT_EQ(ianaNameFromEncoding(0x08000100), QStringLiteral("UTF-8"));
    // Only the round trip is checked for "Auto detect", not how its IANA name is spelled.
    EXPECT_EQ(encodingFromIANAName(*ianaNameFromEncoding(0xF000)), 0xF000u);
    EXPECT_EQ(encodingFromIANAName(QStringLiteral("euc-jp")), 0x920u);
    EXPECT_EQ(encodingFromIANAName(QString()), std::nullopt);
    // Unlike encodingForName, which gives -1, an unknown or empty IANA name gives no value.
    EXPECT_EQ(encodingFromIANAName(QStringLiteral("x-klingon")), std::nullopt);
    EXPECT_EQ(ianaNameFromEncoding(0x7777), std::nullopt);
}

TEST(EncodingMenus, PopupsWithoutAutoDetectStartWithShiftJisX0213)
{
    PrivateSettings settings;
    QComboBox popup;
    Encodings::populatePopup(&popup, false);
    EXPECT_EQ(popup.itemText(0), QStringLiteral("Shift_JIS X0213"));
    EXPECT_EQ(popup.itemData(0).toLongLong(), 0x628);
    EXPECT_EQ(popup.findText(QStringLiteral("Auto detect")), -1);

    // Filling the same popup again must replace its items: if they were appended, item 0 would
    // still be Shift_JIS X0213.
    Encodings::populatePopup(&popup, true);
    EXPECT_EQ(popup.itemText(0), QStringLiteral("Auto detect"));
    const int index = Encodings::selectEncoding(0x10000100, &popup);
    EXPECT_EQ(index, popup.currentIndex());
    EXPECT_EQ(popup.currentText(), QStringLiteral("UTF-16 big-endian"));
    // A number that the popup does not hold gives -1 instead of an index.
    EXPECT_EQ(Encodings::selectEncoding(1, &popup), -1); // Mac Japanese is not offered
}

TEST(EncodingMenus, ThePickInTheOpenPopupBecomesTheDefault)
{
    PrivateSettings settings;
    DefaultEncodingReset reset;
    QWidget window;
    Encodings& encodings = Encodings::sharedInstance();
    encodings.createOpenEncodingView(&window);
    QComboBox* open = encodings.openEncodingPopup();
    pick(open, open->findData(0x920));
    EXPECT_EQ(encodings.openEncoding(), 0x920u);
    // The default is stored as a title, not as a number, so a title must keep turning back into
    // its encoding.
    EXPECT_EQ(defaultsObjectForKey(QStringLiteral("defaultEncoding")).toString(),
        QStringLiteral("EUC-JP"));

    // A popup filled after the pick starts on the new default, not on its first item.
    QComboBox fresh;
    Encodings::populatePopup(&fresh, false);
    EXPECT_EQ(fresh.currentText(), QStringLiteral("EUC-JP"));
    EXPECT_EQ(Encodings::defaultEncoding(), 0x920);
}

TEST(EncodingMenus, TheDictionaryPopupTellsItsListener)
{
    PrivateSettings settings;
    DefaultEncodingReset reset;
    QWidget window;
    Encodings& encodings = Encodings::sharedInstance();
    encodings.createAccessoryView(&window);
    ASSERT_NE(encodings.textView(), nullptr);
    QComboBox* popup = nullptr;
    // The listener writes to a local variable and the sender is the shared instance, so the
    // connection has to be cut before the test returns.
    const auto connection = QObject::connect(
        &encodings, &Encodings::encodingChanged, [&](QComboBox* sender) { popup = sender; });
    pick(encodings.dictEncodingPopup(), encodings.dictEncodingPopup()->findData(0x502));
    QObject::disconnect(connection);
    EXPECT_EQ(popup, encodings.dictEncodingPopup());
    EXPECT_EQ(encodings.accessoryEncoding(), 0x502u);
    EXPECT_EQ(defaultsObjectForKey(QStringLiteral("defaultEncoding")).toString(),
        QStringLiteral("Windows Cyrillic"));
}

TEST(EncodingMenus, DecodingTriesTheChosenEncodingFirst)
{
    PrivateSettings settings;
    DefaultEncodingReset reset;
    QWidget window;
    Encodings& encodings = Encodings::sharedInstance();
    encodings.createAccessoryView(&window);
    // Half-width katakana, or Windows Cyrillic; too short for the Japanese classifier to tell.
    const QByteArray bytes("\xB1");
    // A failed read becomes empty text, so the comparison fails with a message and no empty
    // optional is dereferenced.
    const auto read = [](const QByteArray& data, CFStringEncoding encoding) {
        return stringFromDataTryingEncodings(data, encoding).value_or(MarkedText {}).text;
    };

    // 0xFFFF with "Auto detect" chosen: the menus' default (Mac Japanese) leads.
    encodings.dictEncodingPopup()->setCurrentIndex(0);
    // This needs Mac Japanese as the default in memory, which is why the tests that pick another
    // encoding put it back.
    EXPECT_EQ(read(bytes, 0xFFFF), QStringLiteral("ｱ"));
    // A chosen encoding wins over the default.
    Encodings::selectEncoding(0x502, encodings.dictEncodingPopup());
    // The same byte B1 is ± in Windows Cyrillic (0x502), so the text shows which encoding was
    // tried first.
    EXPECT_EQ(read(bytes, 0xFFFF), QStringLiteral("±"));
    // A given encoding leads; UTF-8 follows when it fails.
    EXPECT_EQ(read(QByteArray("\xC3\xA9"), Encoding::ISO2022JP), QStringLiteral("é"));
}

TEST(EncodingMenus, MenusHoldEveryEntryAsActions)
{
    const auto menu = Encodings::createTextEncodingMenu();
    EXPECT_EQ(menu->title(), QStringLiteral("encoding"));
    EXPECT_EQ(menu->actions().size(), 54);
    EXPECT_EQ(menu->actions().first()->data().toLongLong(), 0xF000);
    EXPECT_TRUE(menu->actions()[1]->isSeparator());

    QMenu partial;
    Encodings::populate(&partial);
    // Two fewer than the 54 above: "Auto detect" and the separator after it are left out, so the
    // list starts with Shift_JIS X0213.
    EXPECT_EQ(partial.actions().size(), 52);
    EXPECT_EQ(partial.actions().first()->text(), QStringLiteral("Shift_JIS X0213"));
    // A number without a table entry gives no action, not one with an empty title.
    EXPECT_EQ(Encodings::createMenuItemOfCFStringEncoding(0x7777, &partial), nullptr);
}

TEST(EncodingMenus, TheTranscodeViewKeepsItsFields)
{
    QWidget window;
    Encodings& encodings = Encodings::sharedInstance();
    encodings.createTranscodeView(&window);
    encodings.setLang1(QStringLiteral("jp"));
    encodings.setLang2(QStringLiteral("en"));
    encodings.setOutFileName(QStringLiteral("out.txt"));
    EXPECT_EQ(encodings.lang1(), QStringLiteral("jp"));
    EXPECT_EQ(encodings.lang2(), QStringLiteral("en"));
    EXPECT_EQ(encodings.outFileName(), QStringLiteral("out.txt"));
    // Nothing has been selected yet; this is the encoding the input popup starts on.
    EXPECT_EQ(encodings.inputEncoding(), 0x628u);
    Encodings::selectEncoding(0x08000100, encodings.outEncodingPopup());
    EXPECT_EQ(encodings.outputEncoding(), 0x08000100u);
}

TEST(EncodingMenus, AComboBoxDrawsItsSelectedEncoding)
{
    PrivateSettings settings;
    QComboBox popup;
    Encodings::populatePopup(&popup, true);
    // The popup is never shown, so it gets a fixed size here; both images then have the same
    // dimensions and can differ only in what is drawn.
    popup.resize(260, popup.sizeHint().height());
    const auto grabbed = [&popup](int64_t encoding) {
        Encodings::selectEncoding(encoding, &popup);
        return popup.grab().toImage();
    };
    const QImage utf8 = grabbed(0x08000100);
    const QImage shiftJis = grabbed(0x628);
    ASSERT_FALSE(shiftJis.isNull());
    // The selected title is what is drawn.
    EXPECT_NE(shiftJis, utf8);
    // Drawing the same title again gives the same image, so the difference above comes from the
    // title and not from unsteady drawing.
    EXPECT_EQ(grabbed(0x628), shiftJis);
    // Set the variable to a file path to keep the picture for a look; when it is unset or empty,
    // nothing is saved.
    if (const QByteArray path = qgetenv("YOMIRA_ENCODING_COMBO_PNG"); !path.isEmpty()) {
        EXPECT_TRUE(shiftJis.save(QString::fromLocal8Bit(path)));
    }
}
