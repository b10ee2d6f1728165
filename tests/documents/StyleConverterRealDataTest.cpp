// A search of Debian's edict shown in a text view: the styled result text of 日本 converted,
// one word highlighted and one noted.

#include <set>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include "DocumentsTestSupport.h"
#include "documents/ExtTextView.h"
#include "documents/FontPanel.h"
#include "documents/StyleConverter.h"
#include "formats/edict/EngDict.h"
#include "gui/core/StyleAttributes.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;

namespace {

TEST(StyleConverterRealData, EdictResultsOfJapanShowInTheirColoursWithMarkedWords)
{
    YOMIRA_REQUIRE_REAL_DATA(edict, "edict");
    const TextViewTestEnvironment environment;
    const TempDir dir;
    const std::filesystem::path path = dir.file("edict");
    // The first lines of edict and every line whose headword starts with 日本.
    writeFile(path,
        edictSlice(edict, 2000, [](const QString& line) { return line.startsWith(u"日本"_s); }));
    TEngDict dict(path.string().c_str());
    RecordingProgress progress;
    // The index has to be built before the search can find anything.
    ASSERT_NE(dict.MakeIndex(&progress), 0);
    SearchOutcome result = searchFor(dict, sjis("日本"));
    ASSERT_GT(result.written, 3);
    const CStyleTextHandler& handler = *result.handler;

    ExtTextView view;
    QFont font(u"Noto Sans CJK JP"_s);
    font.setPointSizeF(13);
    view.setDefaultFont(font);
    view.resize(640, 420);
    const std::unique_ptr<QTextDocument> text = StyleConverter::convertStyledText(
        &view, handler.GetText(), handler.GetLength(), &handler.GetRuns(), &handler);
    const QString plain = text->toPlainText();
    EXPECT_TRUE(plain.contains(u"日本 [にほん"_s)) << plain.left(40).toStdString();
    EXPECT_TRUE(plain.contains(u"Japan"_s));
    // U+FFFD would stand for bytes that did not decode.
    EXPECT_FALSE(plain.contains(u'\uFFFD'));

    // Every colour of the handler's text runs shows.
    std::set<QRgb> shown;
    // A fragment is a stretch of one character format, so visiting each fragment of each block
    // collects every text colour in the document.
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            shown.insert(it.fragment().charFormat().foreground().color().rgb());
    }
    for (int i = 0; i < handler.GetRunCount(); ++i) {
        const ScrpSTElement& run = handler.GetRun(i);
        // Runs whose font field holds a font code are left out; only the colours of the others are
        // looked for.
        if (!isFontCode(run.scrpFont)) {
            EXPECT_TRUE(shown.count(colorFromRGBColor(run.scrpColor).rgb())) << "run " << i;
        }
    }

    // The converted text is a document of its own and is copied into the view's. The positions
    // below are therefore taken from the view's text, after the copy.
    QTextCursor(view.document()).insertFragment(QTextDocumentFragment(text.get()));
    const QString shownText = view.toPlainText();
    // Marks the first occurrence of the word. The type of the value chooses the mark: a colour
    // highlights, a string becomes a note. The assertion leaves only this lambda, so a missing
    // word fails the test but does not stop it.
    const auto markWord = [&view, &shownText](const QString& word, const QVariant& value) {
        const int start = static_cast<int>(shownText.indexOf(word));
        ASSERT_GE(start, 0) << word.toStdString();
        QTextCursor cursor(view.document());
        cursor.setPosition(start);
        cursor.setPosition(start + static_cast<int>(word.size()), QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setProperty(HighlightAttributeName, value);
        // Merging adds the one property and keeps the colours and fonts already there; setting the
        // format would replace them.
        cursor.mergeCharFormat(format);
    };
    markWord(u"Japan"_s, QColor(255, 230, 0));
    markWord(u"にほんご"_s, u"Nihongo"_s);
    view.spacingDidChange(10); // room for the note above its line
    // Only marks inside the visible rectangle are counted below, so the view has to show its
    // beginning, where both words are expected.
    view.moveCursor(QTextCursor::Start);
    view.show();
    const QImage image = view.grab().toImage();
    EXPECT_EQ(view.layoutManager().markedRuns(view.viewport()->rect()).size(), 2);
    EXPECT_FALSE(image.isNull());
    keepGrab(image, u"extextview-realdata.png"_s);

    view.doChangeFont();
    keepGrab(FontPanel::sharedPanel().grab().toImage(), u"font-panel.png"_s);
    // The panel is shared by the whole process and would otherwise stay open after this test.
    FontPanel::sharedPanel().hide();
}

} // namespace
