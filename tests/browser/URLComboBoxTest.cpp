/*
 * Checks an editable address field: how it completes what is typed, which addresses it remembers,
 * how it trims edited text, and what its icon shows and carries when dragged. The completion rules
 * and the drag content are checked through static functions on plain strings, while the other
 * tests build a field and give it text or key presses. The long history lives in the stored
 * settings, so a test that needs its own history stores it before it builds the field.
 */
#include "browser/URLComboBox.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include "browser/URLAutoCompleteDataSource.h"
#include "support/QStringPrinters.h"
#include "gui/core/GuiTestSupport.h"
#include "util/process/Defaults.h"

namespace {

using Completion = URLComboBox::Completion;

class URLComboBoxTest : public ::testing::Test {
protected:
    // Reads the stored list anew on each call, so the tests see what the field has saved and not
    // what it holds in memory. The field's own list comes from longHistory().
    static QStringList storedLongHistory()
    {
        return defaultsObjectForKey(URLComboBox::kLongHistoryKey).toStringList();
    }

    // Types the text key by key, as the user does.
    static void type(URLComboBox& field, const QString& text)
    {
        // The keys go to the line edit at its cursor, so the first key typed replaces a tail that
        // is still selected from an earlier completion.
        field.lineEdit()->setFocus();
        QTest::keyClicks(field.lineEdit(), text);
    }

    // The tests count on beginning with no stored history: the test of the limit expects its own
    // first address, site1, as the last of 500 entries.
    PrivateSettings mSettings;
};

TEST_F(URLComboBoxTest, TypedTextCompletesFromTheFirstEntryThatBeginsWithIt)
{
    // The order matters: "ji" fits both list[0] and list[2], and the earlier entry must win.
    const QStringList list { QStringLiteral("http://www.jisho.org/search"),
        QStringLiteral("https://Kotobank.jp/word"), QStringLiteral("http://jim.org"),
        QStringLiteral("ftp://files.org") };
    struct Case {
        const char* typed;
        std::optional<Completion> completion;
    };
    const Case cases[] = {
        // The prefix is set aside; the selection starts after it and the typed text.
        { "jis", Completion { list[0], 14 } },
        { "JI", Completion { list[0], 13 } },
        { "koto", Completion { list[1], 12 } },
        // Typed with the prefix: the whole entry, selected after what was typed.
        { "http://www.jis", Completion { list[0], 14 } },
        { "http://ji", Completion { list[2], 9 } },
        // "http://www." is set aside whole, so a typed "www." finds nothing.
        { "www.jis", std::nullopt },
        { "ftp://f", Completion { list[3], 7 } },
        { "files", std::nullopt },
        { "zzz", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            URLComboBox::completedStringFromList(QString::fromLatin1(c.typed), list), c.completion)
            << c.typed;
    EXPECT_EQ(URLComboBox::completedStringFromList(QStringLiteral("jis"), {}), std::nullopt);
}

TEST_F(URLComboBoxTest, ShownAddressesMakeTheLongHistoryOfAtMost500)
{
    URLComboBox field;
    // Each new address goes in at the front, so after the loop site500 is first and site1 last.
    for (int i = 1; i <= URLComboBox::kLongHistoryLimit; ++i)
        field.setEditText(QStringLiteral("http://site%1.org/").arg(i));
    ASSERT_EQ(storedLongHistory().size(), URLComboBox::kLongHistoryLimit);
    EXPECT_EQ(storedLongHistory().constFirst(), "http://site500.org/");
    EXPECT_EQ(storedLongHistory().constLast(), "http://site1.org/");

    // An address already there does not move; the 501st distinct one drops the oldest.
    field.setEditText(QStringLiteral("http://site7.org/"));
    EXPECT_EQ(storedLongHistory().constFirst(), "http://site500.org/");
    field.setEditText(QStringLiteral("http://site501.org/"));
    // The size stays at the limit because site1 falls off the end when site501 comes in, which
    // leaves site2 last.
    EXPECT_EQ(storedLongHistory().size(), URLComboBox::kLongHistoryLimit);
    EXPECT_EQ(storedLongHistory().constFirst(), "http://site501.org/");
    EXPECT_EQ(storedLongHistory().constLast(), "http://site2.org/");
    field.setEditText(QString());
    EXPECT_EQ(storedLongHistory().size(), URLComboBox::kLongHistoryLimit);

    // A new field starts from the stored history.
    const URLComboBox next;
    EXPECT_EQ(next.longHistory(), storedLongHistory());
}

TEST_F(URLComboBoxTest, TypingCompletesInlineWithTheTailSelected)
{
    // Stored before the field is built, because a field takes over the stored history when it is
    // made.
    defaultsSetObjectForKey(QStringList { QStringLiteral("http://www.jisho.org/search") },
        URLComboBox::kLongHistoryKey);
    URLComboBox field;
    field.show();
    type(field, QStringLiteral("jis"));
    EXPECT_EQ(field.currentText(), "http://www.jisho.org/search");
    EXPECT_EQ(field.lineEdit()->selectedText(), "ho.org/search");
    // Typed text is not an address the field was given.
    EXPECT_EQ(storedLongHistory(), QStringList({ "http://www.jisho.org/search" }));

    // The next key replaces the tail and completes again; deleting the tail leaves the text.
    type(field, QStringLiteral("h"));
    EXPECT_EQ(field.currentText(), "http://www.jisho.org/search");
    EXPECT_EQ(field.lineEdit()->selectedText(), "o.org/search");
    // Backspace takes away just the selected tail and must not complete again, or the user could
    // never get rid of the proposed ending.
    QTest::keyClick(field.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(field.currentText(), "http://www.jish");
    EXPECT_FALSE(field.lineEdit()->hasSelectedText());

    // The field's own items come before the long history.
    field.addItem(QStringLiteral("http://jisho.example/"));
    field.setEditText(QString());
    type(field, QStringLiteral("ji"));
    EXPECT_EQ(field.currentText(), "http://jisho.example/");
}

TEST_F(URLComboBoxTest, AHistoryDataSourceTakesOverTheCompletion)
{
    // The source and the field's own item both have an address beginning with "tang", so the
    // completed text tells which of the two was asked.
    URLAutoCompleteDataSource::setHistorySource(
        [] { return QStringList { QStringLiteral("http://www.tangorin.com/words") }; });
    URLAutoCompleteDataSource source;
    URLComboBox field;
    field.addItem(QStringLiteral("http://tango.example/"));
    field.show();
    EXPECT_EQ(field.absoluteURLStringOfCompletedString(QStringLiteral("foo")), std::nullopt);
    field.setCompleteDataSource(&source);
    field.clearEditText();
    type(field, QStringLiteral("tang"));
    EXPECT_EQ(field.currentText(), "tangorin.com");
    EXPECT_EQ(field.lineEdit()->selectedText(), "orin.com");
    EXPECT_EQ(
        field.absoluteURLStringOfCompletedString(field.currentText()), "http://www.tangorin.com");
    EXPECT_EQ(
        field.absoluteURLStringOfCompletedString(QStringLiteral("foo")), "http://www.foo.com");
    field.setCompleteDataSource(nullptr);
    // The history source is set on the class and not on the object, so it is taken away here for
    // the tests that follow.
    URLAutoCompleteDataSource::setHistorySource({});
}

TEST_F(URLComboBoxTest, BlanksAroundAnEditedAddressGo)
{
    URLComboBox field;
    field.show();
    field.lineEdit()->setFocus();
    field.lineEdit()->insert(QStringLiteral("  http://a.org/x \n"));
    EXPECT_EQ(field.currentText(), "http://a.org/x");
}

TEST_F(URLComboBoxTest, TheFaviconAlwaysShowsAnIcon)
{
    URLComboBox field;
    EXPECT_FALSE(field.image().isNull());
    QPixmap red(16, 16);
    red.fill(Qt::red);
    field.setImage(QIcon(red));
    EXPECT_EQ(field.image().pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));
    // An empty icon stands for "no icon known": the field then shows a default one instead of a
    // gap.
    field.setImage({});
    EXPECT_FALSE(field.image().isNull());
    EXPECT_TRUE(field.lineEdit()->actions().contains(field.faviconAction()));
}

TEST_F(URLComboBoxTest, DraggingTheFaviconCarriesTheFieldsAddress)
{
    const QString page = QStringLiteral("http://127.0.0.1:8080/jp.html");
    struct Case {
        const char* what;
        QString field;
        QString title;
        std::optional<URLComboBox::FaviconDrag> drag;
    };
    // The title goes along only while the field still holds the page's own address. Once the text
    // is edited the title would describe another page, so the address serves as the title too.
    const Case cases[] = {
        { "the page's own address", page, QStringLiteral("日本語"),
            URLComboBox::FaviconDrag { page, QStringLiteral("日本語") } },
        { "a page without a title", page, {}, URLComboBox::FaviconDrag { page, page } },
        { "edited text", QStringLiteral("http://other.org/"), QStringLiteral("日本語"),
            URLComboBox::FaviconDrag {
                QStringLiteral("http://other.org/"), QStringLiteral("http://other.org/") } },
        { "an empty field", QString(), QStringLiteral("日本語"), std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(URLComboBox::faviconDragContent(c.field, page, c.title), c.drag) << c.what;

    const std::unique_ptr<QMimeData> data = URLComboBox::faviconDragData(
        { QStringLiteral("http://a.org/?q=1&r=<2>"), QStringLiteral("A & B") });
    // The address goes out unchanged as a URL and as plain text. Only the HTML form escapes the
    // ampersand and the angle brackets, in the link and in the title alike.
    EXPECT_EQ(data->urls(), QList<QUrl>({ QUrl(QStringLiteral("http://a.org/?q=1&r=<2>")) }));
    EXPECT_EQ(data->text(), "http://a.org/?q=1&r=<2>");
    EXPECT_EQ(data->html(), "<a href=\"http://a.org/?q=1&amp;r=&lt;2&gt;\">A &amp; B</a>");
}

} // namespace
