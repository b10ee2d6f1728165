/*
 * Checks that a rich-text document copied into another slice by slice ends as the same HTML as one
 * whole insertion, which wholeInsertion supplies as the reference. The slicing step, appendPart,
 * is first driven directly with several lengths. Then a DocumentFeed on a QTextEdit is driven
 * through append(), with isFeeding() and the shown signal telling whether the text went in at once
 * or is still arriving over turns of the event loop.
 */
#include "gui/core/DocumentFeed.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>

#include "support/QStringPrinters.h"

using namespace Qt::StringLiterals;

namespace {

QTextCharFormat colored(const QColor& color, bool bold = false)
{
    QTextCharFormat format;
    format.setForeground(color);
    if (bold)
        format.setFontWeight(QFont::Bold);
    return format;
}

// Callers pass differing heights and alignments so that neighbouring paragraphs differ, and a
// block format lost or moved to the next paragraph at a cut changes the HTML.
QTextBlockFormat spaced(double height, Qt::Alignment alignment = Qt::AlignLeft)
{
    QTextBlockFormat format;
    format.setLineHeight(height, QTextBlockFormat::LineDistanceHeight);
    format.setAlignment(alignment);
    return format;
}

// Paragraphs that each carry their own block format, the first and the last too, runs of
// several character formats, empty paragraphs, a four-byte character and an image.
std::unique_ptr<QTextDocument> articleLike()
{
    auto document = std::make_unique<QTextDocument>();
    QTextCursor cursor(document.get());
    // A new document already has one empty block. Its format is set here, because insertBlock
    // would leave that block unformatted in front of the text.
    cursor.setBlockFormat(spaced(4, Qt::AlignCenter));
    cursor.insertText(u"食べる  たべる"_s, colored(Qt::blue));
    cursor.insertBlock(spaced(2), colored(Qt::red));
    cursor.insertText(u"EDICT (3 entries)"_s, colored(Qt::darkGreen, true));
    // Nothing is inserted before the next insertBlock, which makes this an empty paragraph with a
    // format of its own.
    cursor.insertBlock(spaced(0));
    cursor.insertBlock(spaced(6, Qt::AlignRight));
    cursor.insertText(u"① to eat ② 𠮷 to live on (e.g. a salary)"_s, colored(Qt::black));
    // Each of these characters takes two UTF-16 units, so the run spans four positions and short
    // slices are bound to ask for a cut inside a pair.
    cursor.insertText(u"𠮷𠮷"_s, colored(Qt::magenta, true));
    QTextImageFormat image;
    image.setName(u"data:image/png;base64,"_s);
    image.setWidth(12);
    cursor.insertImage(image);
    cursor.insertBlock(spaced(8, Qt::AlignJustify), colored(Qt::gray));
    cursor.insertText(u"last line"_s, colored(Qt::darkBlue));
    return document;
}

std::unique_ptr<QTextDocument> plainLines()
{
    auto document = std::make_unique<QTextDocument>();
    // Each newline starts a new block, so the text has empty paragraphs in the middle and one at
    // the end.
    QTextCursor(document.get()).insertText(u"one\ntwo\n\n\nthree 𠮷\n"_s);
    return document;
}

// What inserting the whole document into an empty one gives.
QString wholeInsertion(const QTextDocument& source)
{
    // Inserted into an empty document instead of calling source.toHtml(), so that the reference
    // goes through the same joining with the target's initial block as the slices do.
    QTextDocument target;
    QTextCursor(&target).insertFragment(QTextDocumentFragment(&source));
    return target.toHtml();
}

TEST(DocumentFeed, PartsAppendedInOrderGiveWhatTheWholeDocumentGives)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<QTextDocument>()> make;
    } documents[] = { { "article-like", articleLike }, { "plain lines", plainLines } };
    for (const auto& document : documents) {
        const std::unique_ptr<QTextDocument> source = document.make();
        const QString whole = wholeInsertion(*source);
        // 1000 is longer than either document and gives a single part, with a requested end past
        // the end of the text. The other lengths need at least two parts.
        for (const int length : { 1, 2, 3, 5, 11, 1000 }) {
            SCOPED_TRACE(testing::Message() << document.name << ", parts of " << length);
            QTextDocument target;
            int done = 0;
            int parts = 0;
            // characterCount() includes the final paragraph separator, which is not copied: a
            // document holding "ab" counts 3, and the loop ends at position 2.
            while (done < source->characterCount() - 1) {
                const int next = DocumentFeed::appendPart(target, *source, done, done + length);
                // Each call has to advance, or this loop would not end. With length 1 at the start
                // of a surrogate pair at position p, the requested end p + 1 is inside the pair,
                // so the result must be p + 2.
                ASSERT_GT(next, done);
                // A cut inside a surrogate pair moves on past it.
                ASSERT_FALSE(source->characterAt(next).isLowSurrogate());
                done = next;
                ++parts;
            }
            EXPECT_EQ(target.toHtml(), whole);
            EXPECT_GE(parts, length == 1000 ? 1 : 2);
        }
    }
}

TEST(DocumentFeed, TablesFramesAndListsGoInWhole)
{
    // The image in this document does not prevent slicing.
    EXPECT_TRUE(DocumentFeed::canAppendInParts(*articleLike()));
    QTextDocument table;
    QTextCursor(&table).insertTable(2, 2);
    QTextDocument list;
    QTextCursor(&list).insertList(QTextListFormat::ListDisc);
    QTextDocument frame;
    QTextCursor(&frame).insertFrame(QTextFrameFormat());
    for (const QTextDocument* document : { &table, &list, &frame })
        EXPECT_FALSE(DocumentFeed::canAppendInParts(*document));

    QTextEdit view;
    DocumentFeed feed(view);
    // Set up before append(), because a text that goes in whole emits the signal during that call.
    QSignalSpy shown(&feed, &DocumentFeed::shown);
    auto withList = std::make_unique<QTextDocument>();
    QTextCursor cursor(withList.get());
    cursor.insertText(u"before"_s);
    cursor.insertList(QTextListFormat::ListDecimal);
    cursor.insertText(u"one"_s);
    cursor.insertBlock();
    cursor.insertText(u"two"_s);
    // Taken now, since the document is moved into the feed on the next line.
    const QString whole = wholeInsertion(*withList);
    feed.append(std::move(withList));
    EXPECT_EQ(shown.count(), 1) << "at once";
    EXPECT_FALSE(feed.isFeeding());
    EXPECT_EQ(view.document()->toHtml(), whole);
}

// A long text goes into the view over several turns, first part first, and ends as the whole
// would; a newer text drops what is left of the older one.
TEST(DocumentFeed, ALongTextGoesInOverSeveralTurnsAndANewerOneDropsTheRest)
{
    QTextEdit view;
    view.resize(400, 300);
    DocumentFeed feed(view);
    QSignalSpy shown(&feed, &DocumentFeed::shown);
    const auto longText = [] {
        auto document = std::make_unique<QTextDocument>();
        QTextCursor cursor(document.get());
        for (int line = 0; line < 4000; ++line) {
            // Spacing cycles through seven values and the colour alternates, so the format changes
            // at every paragraph, wherever a slice ends. Inserting a block first leaves an empty
            // paragraph at the top, 4001 in all.
            cursor.insertBlock(spaced(line % 7));
            cursor.insertText(u"%1 食べる to eat; to live on (e.g. a salary) "_s.arg(line),
                colored(line % 2 ? Qt::red : Qt::blue));
        }
        return document;
    };
    std::unique_ptr<QTextDocument> first = longText();
    const QString whole = wholeInsertion(*first);
    feed.append(std::move(first));
    EXPECT_TRUE(feed.isFeeding());
    const int firstSlice = view.document()->characterCount();
    // An empty document counts 1, so more than that means text arrived within append(), before the
    // event loop turned.
    EXPECT_GT(firstSlice, 1) << "the top at once";
    ASSERT_TRUE(shown.wait(30000));
    EXPECT_EQ(view.document()->toHtml(), whole);

    // append() adds to what the view holds, so the finished text is removed before the next round.
    view.clear();
    feed.append(longText());
    ASSERT_TRUE(feed.isFeeding());
    const int partial = view.document()->characterCount();
    auto second = std::make_unique<QTextDocument>();
    QTextCursor(second.get()).insertText(u"short"_s);
    feed.append(std::move(second));
    EXPECT_FALSE(feed.isFeeding());
    // One signal for the first long text and one for the short text. The dropped text gives none.
    EXPECT_EQ(shown.count(), 2);
    // Turns the event loop, so that a slice still queued from the dropped text would arrive and be
    // counted.
    QTest::qWait(50);
    // "short" adds five characters and no paragraph separator: it continues in the last block of
    // the part already shown.
    EXPECT_EQ(view.document()->characterCount(), partial + 5) << "nothing more of the first";
}

} // namespace
