#include "japanese/DictionaryForms.h"

#include <algorithm>
#include <vector>

#include <QString>

#include <gtest/gtest.h>

// Each form of the table leads back to its verb. Where a text is the form of two verbs, the
// longer comes first (起きます: 起きる before 起く), then the one of which the row made more of
// the text (行った: 行く, whose past is its own, before 行う).
TEST(DictionaryForms, EachFormOfTheTableLeadsBackToItsVerb)
{
    const struct {
        const char* text;
        const char* verb;
        const char* before; // null: no other verb to come after it
    } cases[] = {
        { "食べました", "食べる", nullptr },
        { "書いて", "書く", nullptr },
        { "書きます", "書く", nullptr },
        { "勉強します", "勉強する", nullptr },
        { "した", "する", nullptr },
        { "行った", "行く", "行う" },
        { "持っていった", "持っていく", nullptr },
        { "来ない", "来る", nullptr },
        { "こない", "くる", nullptr },
        { "読まなかった", "読む", nullptr },
        { "飲んで", "飲む", nullptr },
        { "見られる", "見る", nullptr },
        { "起きます", "起きる", "起く" },
        { "愛した", "愛する", "愛す" },
        { "泳げば", "泳ぐ", nullptr },
        { "花が咲いた", "花が咲く", nullptr },
        { "待ちながら", "待つ", nullptr },
    };
    for (const auto& [text, verb, before] : cases) {
        SCOPED_TRACE(text);
        const std::vector<QString> forms = dictionaryFormsOf(QString::fromUtf8(text));
        const auto found = std::ranges::find(forms, QString::fromUtf8(verb));
        ASSERT_NE(found, forms.end());
        if (before) {
            EXPECT_LT(found, std::ranges::find(forms, QString::fromUtf8(before)));
        }
        // No verb twice, and none the text itself.
        for (const QString& form : forms) {
            EXPECT_EQ(std::ranges::count(forms, form), 1) << form.toStdString();
            EXPECT_NE(form, QString::fromUtf8(text));
        }
    }
}

// A text that is no form of any row has no dictionary form; one the engine's Shift-JIS cannot
// hold has none either, rather than one made of its question marks.
TEST(DictionaryForms, TextsOfNoRowHaveNone)
{
    for (const char* text : { "", "猫", "ねこ", "cat", "새로운", "食べ새" })
        EXPECT_TRUE(dictionaryFormsOf(QString::fromUtf8(text)).empty()) << text;
}
