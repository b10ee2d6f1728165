// A search of Debian's edict for 食べる shown in the result view: its look, its context menu
// over a kanji word, and a double-clicked reading looked up in the main window.

#include <QMenu>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include "DocumentsTestSupport.h"
#include "FakeMainWindowDocument.h"
#include "documents/MyTextView.h"
#include "engine/prefs/PreferenceGlobals.h"
#include "formats/edict/EngDict.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;

namespace {

TEST(MyTextViewRealData, EdictResultOfTaberuShowsAndItsWordsLookUp)
{
    YOMIRA_REQUIRE_REAL_DATA(edict, "edict");
    const TextViewTestEnvironment environment;
    const TempDir dir;
    const std::filesystem::path path = dir.file("edict");
    // The filter matches both words searched below, 食べる and 食べ物.
    writeFile(path,
        edictSlice(edict, 2000, [](const QString& line) { return line.startsWith(u"食べ"_s); }));
    TEngDict dict(path.string().c_str());
    RecordingProgress progress;
    // The dictionary is indexed before it is searched; a result of 0 ends the test here.
    ASSERT_NE(dict.MakeIndex(&progress), 0);
    SearchOutcome result = searchFor(dict, sjis("食べる"));
    ASSERT_GT(result.written, 0);

    FakeMainWindowDocument main;
    MyTextView view;
    view.attachDocument(&main);
    QFont font(u"Noto Sans CJK JP"_s);
    font.setPointSizeF(13);
    view.setDefaultFont(font);
    view.setReadOnly(true);
    view.resize(640, 360);
    view.show();
    view.setScrap(*result.handler);
    const QString shown = view.toPlainText();
    ASSERT_TRUE(shown.contains(u"食べる [たべる"_s)) << shown.left(80).toStdString();
    EXPECT_TRUE(shown.contains(u"to eat"_s));
    // The view is read-only, so showing a result leaves the window's mark unset.
    EXPECT_FALSE(view.isWindowModified());
    keepGrab(view.grab().toImage(), u"mytextview-taberu.png"_s);
    // Another result appended after the first.
    SearchOutcome more = searchFor(dict, sjis("食べ物"));
    ASSERT_GT(more.written, 0);
    view.addScrap(*more.handler);
    EXPECT_TRUE(view.toPlainText().startsWith(shown));
    EXPECT_TRUE(view.toPlainText().mid(shown.size()).contains(u"食べ物"_s));
    // Puts the first result back alone, so that offsets found in shown fit the view's text again.
    view.setScrap(*result.handler);

    // The context menu over the selected headword.
    const int headword = static_cast<int>(shown.indexOf(u"食べる [たべる"_s));
    QTextCursor cursor(view.document());
    cursor.setPosition(headword);
    // Three characters of 食べる, one UTF-16 unit each.
    cursor.setPosition(headword + 3, QTextCursor::KeepAnchor);
    view.setTextCursor(cursor);
    const std::unique_ptr<QMenu> menu = view.menuForEvent(view.cursorRect().center());
    QStringList titles;
    for (const QAction* action : menu->actions())
        titles.append(action->isSeparator() ? u"-"_s : action->text());
    EXPECT_TRUE(titles.contains(u"Search in Yomira: 食べる"_s));
    EXPECT_TRUE(titles.contains(u"Kanji info for '食べる'"_s));
    EXPECT_TRUE(titles.contains(u"Transliterate to Hiragana"_s));
    // The entry before the view's own items is a separator. Should the title be missing, indexOf
    // gives -1 and value(-2) an empty string, so the check fails without reading out of range.
    EXPECT_EQ(titles.value(titles.indexOf(u"Add line to UserDict"_s) - 1), u"-"_s);
    menu->adjustSize();
    keepGrab(menu->grab().toImage(), u"mytextview-menu.png"_s);
    // Building and drawing the menu must leave the selection alone.
    EXPECT_EQ(view.textCursor().selectedText(), u"食べる"_s);

    // A double click on the second character of the reading.
    const ScopedGlobal find(gDoubleClickToFind, int16_t(1));
    // With 0 the whole kana run is selected although the click lands on its second character; 1
    // would start the selection at the click.
    const ScopedGlobal right(gRightClickSelect, int16_t(0));
    // Counted from the headword, 食べる takes 0 to 2, the space and the bracket 3 and 4, and たべる 5 to
    // 7, so 6 is べ. The click goes midway between the caret positions before and after it.
    cursor.setPosition(headword + 6);
    const QRect left = view.cursorRect(cursor);
    cursor.setPosition(headword + 7);
    const QPoint point((left.left() + view.cursorRect(cursor).left()) / 2, left.center().y());
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, point);
    EXPECT_EQ(view.textCursor().selectedText(), u"たべる"_s);
    // The single entry also shows that the steps before the double click called nothing in the
    // main window.
    EXPECT_EQ(main.calls, QStringList({ u"searchWord:たべる"_s }));
}

} // namespace
