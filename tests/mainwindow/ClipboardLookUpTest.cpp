// What the main window does with a copied word, by the monitoring mode and by what its
// word-search field holds.

#include <QTest>

#include <gtest/gtest.h>

#include "browser/SearchField.h"
#include "mainwindow/ClipboardTestWindow.h"

using namespace Qt::StringLiterals;

namespace {

struct CopyCase {
    const char* name;
    int mode; // -1: the preference absent
    QString inField; // selected whole when not empty
    QString copied;
    QString fieldAfter;
    bool searched;
};

void PrintTo(const CopyCase& copy, std::ostream* out)
{
    *out << copy.name;
}

class ClipboardLookUpTest : public ::testing::TestWithParam<CopyCase> { };

} // namespace

TEST_P(ClipboardLookUpTest, TheWordSearchFieldTakesTheWordAndTheModeSaysWhetherItIsSearched)
{
    const CopyCase& copy = GetParam();
    ClipboardTestWindow window(copy.mode);
    SearchField* field = window.main->searchField();
    field->setText(copy.inField);
    field->selectAll();

    window.main->clipboardDidChanged(copy.copied);
    EXPECT_EQ(field->text(), copy.fieldAfter);
    // A search then goes on with the field and the speaker as it does for a typed word.
    if (copy.fieldAfter != copy.inField && !copy.searched) {
        EXPECT_EQ(field->selectedText(), copy.fieldAfter);
        EXPECT_TRUE(window.main->speakerButton()->isHidden());
    }
    ASSERT_EQ(window.started->size(), copy.searched ? 1 : 0);
    if (copy.searched) {
        ASSERT_TRUE(QTest::qWaitFor([&window] { return !window.searches->isEmpty(); }, 20000));
        EXPECT_EQ(window.searches->first().at(1).toInt(), 1);
        EXPECT_EQ(window.main->page(), YomiraDocument::kWordPage);
    }
}

INSTANTIATE_TEST_SUITE_P(Copies, ClipboardLookUpTest,
    ::testing::Values(
        CopyCase { "unset mode fills the field", -1, u"猫"_s, u" 食 "_s, u"食"_s, false },
        CopyCase { "mode 1 fills the field", 1, {}, u"\t食\n"_s, u"食"_s, false },
        CopyCase { "mode 0 does nothing", 0, u"猫"_s, u"食"_s, u"猫"_s, false },
        CopyCase { "mode 2 searches", 2, u"猫"_s, u"食べる"_s, u"食べる"_s, true },
        CopyCase { "mode 3 searches", 3, {}, u"食べる "_s, u"食べる"_s, true },
        CopyCase { "a mode past 3 searches", 7, {}, u"食べる"_s, u"食べる"_s, true },
        CopyCase { "63 characters are taken", 1, {}, QString(63, u'x'), QString(63, u'x'), false },
        CopyCase { "64 characters are not", 2, u"猫"_s, QString(64, u'x'), u"猫"_s, false },
        CopyCase { "delimiters alone are not", 2, u"猫"_s, u" 、 "_s, u"猫"_s, false },
        CopyCase { "the selected text is not again", 2, u"食べる"_s, u"食べる"_s, u"食べる"_s,
            false }),
    [](const ::testing::TestParamInfo<CopyCase>& info) {
        QString name = QString::fromLatin1(info.param.name);
        name.replace(u' ', u'_');
        return name.toStdString();
    });
