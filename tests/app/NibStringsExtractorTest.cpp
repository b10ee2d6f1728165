/*
 * Runs localizeWindow over a window built by hand while an in-memory translator is installed, then
 * reads the texts back from the widgets. Texts with an entry in the small table must come back
 * translated, while "Unknown" and "Other", which have none, must stay as they were.
 */
#include "app/NibStringsExtractor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTranslator>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A strings table of a few entries.
class TableTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // The lookup has to use the "Yomira" context; under another name this returns a null
        // string, which Qt takes as no translation.
        if (QLatin1String(context) != QLatin1String("Yomira"))
            return {};
        static const QHash<QString, QString> table {
            { "Settings", "設定" },
            { "Use tabs", "タブを使う" },
            { "Word", "単語" },
            { "Search", "検索" },
            { "Reading", "読み" },
            { "Type a word", "単語を入力" },
            { "First", "最初" },
            { "Hint", "ヒント" },
        };
        // A source without an entry gives a null QString, so Qt falls back on the source text.
        return table.value(QString::fromUtf8(source));
    }
    // The base class counts as empty until a translation file is loaded; these entries live in
    // code, so it must be told otherwise.
    bool isEmpty() const override { return false; }
};

} // namespace

TEST(NibStringsExtractorTest, EveryKindOfTextInAWindowIsLookedUp)
{
    TableTranslator table;
    QCoreApplication::installTranslator(&table);
    QWidget window;
    window.setWindowTitle("Settings");
    auto* layout = new QVBoxLayout(&window);
    auto* check = new QCheckBox("Use tabs");
    check->setToolTip("Hint");
    auto* field = new QLineEdit;
    field->setPlaceholderText("Type a word");
    auto* popup = new QComboBox;
    popup->addItems({ "First", "Unknown" });
    auto* tabs = new QTabWidget;
    auto* page = new QWidget;
    new QLabel("Reading", page);
    tabs->addTab(page, "Search");
    auto* table2 = new QTableWidget(0, 2);
    table2->setHorizontalHeaderLabels({ "Word", "Other" });
    for (QWidget* view : std::initializer_list<QWidget*> { check, field, popup, tabs, table2 })
        layout->addWidget(view);

    NibStringsExtractor::localizeWindow(&window);
    // Removed before the checks, so they read what was stored in the widgets.
    QCoreApplication::removeTranslator(&table);

    EXPECT_EQ(window.windowTitle(), "設定");
    EXPECT_EQ(check->text(), "タブを使う");
    EXPECT_EQ(check->toolTip(), "ヒント");
    EXPECT_EQ(field->placeholderText(), "単語を入力");
    EXPECT_EQ(popup->itemText(0), "最初");
    EXPECT_EQ(popup->itemText(1), "Unknown"); // no entry: stays
    EXPECT_EQ(tabs->tabText(0), "検索");
    EXPECT_EQ(page->findChild<QLabel*>()->text(), "読み");
    EXPECT_EQ(table2->horizontalHeaderItem(0)->text(), "単語");
    EXPECT_EQ(table2->horizontalHeaderItem(1)->text(), "Other");
}
