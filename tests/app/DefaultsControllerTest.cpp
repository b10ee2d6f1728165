/*
 * Checks how DefaultsController ties named settings to program variables. addParam binds a key, a
 * type code, a variable and a size; getPrefs then fills the bound variables from the store, and
 * savePrefs or the controller's destructor writes them back. The typed accessors take their key
 * with each call and need no binding. Each test declares its PrivateSettings first, so that it is
 * destroyed last and is still there for the save a controller makes when it goes.
 */
#include "app/DefaultsController.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include <QSettings>

#include <gtest/gtest.h>

#include "PreferenceTestSupport.h"
#include "gui/core/StyleAttributes.h"
#include "util/process/Defaults.h"

using namespace Qt::StringLiterals;

TEST(DefaultsController, TakesTwoHundredBindingsAndRefusesTheRest)
{
    PrivateSettings settings;
    int16_t variable = 0;
    DefaultsController controller;
    for (int i = 1; i <= 205; ++i) {
        const std::string key = "test:key" + std::to_string(i);
        // addParam answers with the binding's number counted from 1, and with 0 once 200 are
        // taken: i = 200 gives 200, i = 201 gives 0. param below counts from 0.
        EXPECT_EQ(controller.addParam(key.c_str(), kPrefTypeInt16, &variable, 2), i <= 200 ? i : 0);
    }
    EXPECT_EQ(controller.count(), 200);
    EXPECT_STREQ(controller.param(199).key, "test:key200");
}

TEST(DefaultsController, KeepsKeysOfSixtyThreeBytesAndSizesOfAtLeastOne)
{
    PrivateSettings settings;
    int16_t variable = 0;
    DefaultsController controller;
    const std::string longKey(70, 'k');
    // 62 ASCII bytes and a three-byte character: the character does not fit and goes.
    const std::string splitKey = std::string(62, 'a') + "漢";
    // A size below 1 is replaced by 8, so 0 and -4 both read back as 8, while the 2 of the third
    // binding is kept.
    controller.addParam(longKey.c_str(), kPrefTypeInt16, &variable, 0);
    controller.addParam(splitKey.c_str(), kPrefTypeInt16, &variable, -4);
    controller.addParam("test:size", kPrefTypeInt16, &variable, 2);
    EXPECT_EQ(controller.param(0).key, longKey.substr(0, 63));
    EXPECT_EQ(controller.param(1).key, std::string(62, 'a'));
    EXPECT_EQ(controller.param(0).ptrSize, 8);
    EXPECT_EQ(controller.param(1).ptrSize, 8);
    EXPECT_EQ(controller.param(2).ptrSize, 2);

    // The cut key is the one loaded and saved.
    variable = 9;
    controller.savePrefs();
    EXPECT_EQ(defaultsIntegerForKey(QString::fromStdString(longKey.substr(0, 63))), 9);
}

TEST(DefaultsController, LoadsEachTypeAsItsVariableHoldsIt)
{
    PrivateSettings settings;
    int8_t tiny = 0;
    int16_t small = 0;
    int16_t negative = 0;
    std::atomic<int16_t> shared { 0 };
    int64_t wide = 0;
    int64_t wideNegative = 0;
    float single = 0;
    double precise = 0;
    QByteArray bytes;
    QString text;
    QVariant object;
    // 300 = 256 + 44 and 70000 = 65536 + 4464, so a load has to keep the low bits and not clamp to
    // 127 or 32767.
    defaultsSetObjectForKey(qint64(300), "t:int8");
    defaultsSetObjectForKey(qint64(70000), "t:int16");
    defaultsSetObjectForKey(qint64(-1), "t:negative");
    defaultsSetObjectForKey(qint64(70000), "t:atomic");
    defaultsSetObjectForKey(qint64(5000000000), "t:int64");
    defaultsSetObjectForKey(qint64(-5), "t:int64negative");
    defaultsSetObjectForKey(2.5, "t:float");
    defaultsSetObjectForKey(0.1, "t:double");
    // The length 3 has to be given: the data begins with a zero byte and would otherwise be taken
    // for an empty string.
    defaultsSetObjectForKey(QByteArray("\x00\xff\x01", 3), "t:bytes");
    defaultsSetObjectForKey(u"見出し"_s, "t:string");
    defaultsSetObjectForKey(QStringList { u"a"_s, u"b"_s }, "t:object");

    DefaultsController controller;
    controller.addParam("t:int8", kPrefTypeInt8, &tiny, 1);
    controller.addParam("t:int16", kPrefTypeInt16, &small, 2);
    controller.addParam("t:negative", kPrefTypeInt16, &negative, 2);
    controller.addParam("t:atomic", kPrefTypeInt16, &shared, 2);
    controller.addParam("t:int64", kPrefTypeInt64, &wide, 8);
    controller.addParam("t:int64negative", kPrefTypeInt64, &wideNegative, 8);
    controller.addParam("t:float", kPrefTypeFloat, &single, 4);
    controller.addParam("t:double", kPrefTypeDouble, &precise, 8);
    controller.addParam("t:bytes", kPrefTypeBytes, &bytes, 0);
    controller.addParam("t:string", kPrefTypeString, &text, 0);
    controller.addParam("t:object", kPrefTypeObject, &object, 0);
    controller.getPrefs();

    EXPECT_EQ(tiny, 44); // 300 cut to 8 bits
    EXPECT_EQ(small, 4464); // 70000 cut to 16 bits
    EXPECT_EQ(negative, -1);
    EXPECT_EQ(shared.load(), 4464);
    EXPECT_EQ(wide, 705032704); // the low 32 bits of 5000000000
    EXPECT_EQ(wideNegative, -5);
    EXPECT_EQ(single, 2.5f);
    // The double is loaded through a float, so 0.1 comes back as 0.1f widened, about
    // 0.10000000149. 2.5 shows no such loss, as a float holds it exactly.
    EXPECT_EQ(precise, static_cast<double>(0.1f));
    EXPECT_EQ(bytes, QByteArray("\x00\xff\x01", 3));
    EXPECT_EQ(text, u"見出し"_s);
    EXPECT_EQ(object.toStringList(), (QStringList { u"a"_s, u"b"_s }));
}

TEST(DefaultsController, AbsentKeysKeepTheDefaultsThatASaveThenStores)
{
    PrivateSettings settings;
    int16_t small = 12;
    std::atomic<int16_t> shared { 2 };
    // Saving narrows as loading does: 5000000000 - 4294967296 leaves 705032704 in the store.
    int64_t wide = 5000000000;
    double precise = 0.1;
    QString text = u"既定"_s;
    QVariant object; // nothing to store
    int16_t unused = 7;
    {
        // The inner scope ends this controller before the store is read; without it the save would
        // come after the checks.
        DefaultsController controller;
        controller.addParam("t:int16", kPrefTypeInt16, &small, 2);
        controller.addParam("t:atomic", kPrefTypeInt16, &shared, 2);
        controller.addParam("t:int64", kPrefTypeInt64, &wide, 8);
        controller.addParam("t:double", kPrefTypeDouble, &precise, 8);
        controller.addParam("t:string", kPrefTypeString, &text, 0);
        controller.addParam("t:object", kPrefTypeObject, &object, 0);
        // These four bindings have nothing usable to save: no type, an unknown type code, a
        // variable that does not match its code, and no variable at all. Their keys must stay
        // absent, like that of the invalid object above.
        controller.addParam("t:none", kPrefTypeNone, &unused, 2);
        controller.addParam("t:unknown", 42, &unused, 2);
        controller.addParam("t:mismatch", kPrefTypeFloat, &unused, 2); // not a float
        controller.addParam("t:missing", kPrefTypeInt16, std::monostate {}, 2);
        controller.getPrefs();
        EXPECT_EQ(small, 12);
        EXPECT_EQ(shared.load(), 2);
        EXPECT_EQ(text, u"既定"_s);
        // The controller saves when it goes.
    }
    EXPECT_EQ(defaultsIntegerForKey("t:int16"), 12);
    EXPECT_EQ(defaultsIntegerForKey("t:atomic"), 2);
    EXPECT_EQ(defaultsIntegerForKey("t:int64"), 705032704);
    EXPECT_EQ(defaultsObjectForKey("t:double").toFloat(), 0.1f);
    EXPECT_EQ(defaultsObjectForKey("t:string").toString(), u"既定"_s);
    for (const char* absent : { "t:object", "t:none", "t:unknown", "t:mismatch", "t:missing" })
        EXPECT_FALSE(defaultsObjectForKey(QString::fromLatin1(absent)).isValid()) << absent;

    // Loading what was saved: the double comes back as the float widened.
    precise = 0;
    DefaultsController controller;
    controller.addParam("t:double", kPrefTypeDouble, &precise, 8);
    controller.getPrefs();
    EXPECT_EQ(precise, static_cast<double>(0.1f));
    EXPECT_NE(precise, 0.1);
}

TEST(DefaultsController, TypedAccessorsRoundTripAndIgnoreEmptyKeysAndValues)
{
    PrivateSettings settings;
    DefaultsController controller;
    const RGBColor color { 0x1234, 0xABCD, 0x0001 };
    controller.setPrefsColor(colorFromRGBColor(color), u"word:selectionColor"_s);
    // A colour is stored as # and four hex digits for each 16-bit component, so 0x0001 keeps its
    // leading zeros and nothing is rounded to 8 bits.
    EXPECT_EQ(defaultsObjectForKey("word:selectionColor").toString(), u"#1234ABCD0001"_s);
    EXPECT_EQ(rgbColorFromNSColor(controller.getPrefsColorForKey(u"word:selectionColor"_s)), color);

    QFont font(u"DejaVu Serif"_s);
    font.setPointSize(17);
    font.setBold(true);
    controller.setPrefsFont(font, u"word:textFont"_s);
    const std::optional<QFont> stored = controller.getPrefsFontForKey(u"word:textFont"_s);
    // The optional is empty for an absent key and for a stored value that is no font, so the test
    // stops here before it would read an empty one.
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->family(), u"DejaVu Serif"_s);
    EXPECT_EQ(stored->pointSize(), 17);
    EXPECT_TRUE(stored->bold());

    controller.setPrefsInteger(-3, u"t:integer"_s);
    controller.setPrefsBool(true, u"t:bool"_s);
    controller.setPrefsFloat(1.5f, u"t:float"_s);
    EXPECT_EQ(controller.getPrefsIntegerForKey(u"t:integer"_s), -3);
    EXPECT_TRUE(controller.getPrefsBoolForKey(u"t:bool"_s));
    EXPECT_EQ(controller.getPrefsFloatForKey(u"t:float"_s), 1.5f);
    EXPECT_EQ(controller.getPrefsStringForKey(u"t:integer"_s), u"-3"_s);

    // Absent keys.
    EXPECT_FALSE(controller.getPrefsColorForKey(u"t:absent"_s).isValid());
    EXPECT_FALSE(controller.getPrefsFontForKey(u"t:absent"_s));
    EXPECT_FALSE(controller.getPrefsFontForKey(u"t:integer"_s)); // not a font
    // An absent integer reads as 0 and cannot be told from a stored 0 by this accessor.
    EXPECT_EQ(controller.getPrefsIntegerForKey(u"t:absent"_s), 0);

    // Nothing is stored for an empty key or an invalid value.
    controller.setPrefsObject(QVariant(), u"t:integer"_s);
    controller.setPrefsColor(QColor(), u"word:selectionColor"_s);
    // An invalid value neither removes nor replaces what the key held, so storing one does not
    // clear a setting.
    EXPECT_EQ(controller.getPrefsIntegerForKey(u"t:integer"_s), -3);
    EXPECT_TRUE(controller.getPrefsColorForKey(u"word:selectionColor"_s).isValid());
    controller.setPrefsInteger(5, QString());
    controller.setPrefsColor(Qt::red, QString());
    const QStringList keys = userSettings().allKeys();
    // The three are t:integer, t:bool and t:float. An entry under an empty key would make it 4,
    // and so would a t:absent created by merely reading it.
    EXPECT_EQ(std::count_if(keys.begin(), keys.end(),
                  [](const QString& key) { return key.isEmpty() || key.startsWith(u"t:"_s); }),
        3);
}

TEST(DefaultsController, KeysWithColonsSlashesAndTrailingBlanksSurviveAFreshSettingsFile)
{
    PrivateSettings settings;
    const QString keys[] = { u"search:maxReturnedEntries"_s, u"common:useTabView "_s,
        u"plugin:firstCommand "_s, u"web:a/b"_s, u"NSTableView Columns Dictionaries"_s,
        u"%@_lineSpacing"_s, u"漢字:キー"_s };
    // The keys get the numbers 1 to 7 in array order, so two keys that ran together would show a
    // wrong value. The second loop counts the same way and needs value back at 0.
    int value = 0;
    for (const QString& key : keys)
        defaultsSetObjectForKey(++value, key);
    const QString path = userSettings().fileName();
    // This reads past the defaults functions, so the keys must be stored under exactly these
    // names. QSettings takes a slash as a group separator, yet web:a/b is still found by its full
    // key.
    QSettings fresh(path, QSettings::IniFormat);
    value = 0;
    for (const QString& key : keys)
        EXPECT_EQ(fresh.value(key).toInt(), ++value) << key.toStdString();
    // A trailing blank is part of the key.
    EXPECT_FALSE(fresh.value(u"common:useTabView"_s).isValid());
}
