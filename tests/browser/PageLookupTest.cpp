/*
 * Checks the text and decisions behind looking up words in a web page: the info line, the word
 * under the mouse, the context menu items and the loading status. The functions under test take
 * plain values and return strings, optionals or item lists, so no page or window is needed. An
 * empty optional means that nothing is looked up or shown. ResourceCounts alone carries state,
 * which loadStatusText() turns into words.
 */
#include <gtest/gtest.h>

#include <QVariantMap>

#include "browser/PageLookup.h"
#include "browser/RequestCounter.h"
#include "support/QStringPrinters.h"

using namespace PageLookup;
using namespace Qt::StringLiterals;

namespace {

TEST(PageLookupTest, TheInfoLineTellsEntriesTimeAndSize)
{
    // The length picks the form. Up to 1024 characters the line gives the total time alone; from
    // 1025 on it gives the search time with the total in parentheses. Times are rounded, while
    // sizes are cut to whole KB: 3000 characters are 6000 bytes, about 5.9 KB, shown as 5.
    const struct {
        int64_t entries;
        double searchSeconds;
        double totalSeconds;
        qsizetype length;
        QString info;
    } cases[] = {
        { 3, 0.21, 0.34, 500, u"3 words 0.3 s <1 KB"_s },
        { 3, 0.2, 0.3, 1024, u"3 words 0.3 s <1 KB"_s },
        // The size in UTF-16: 1025 characters are 2050 bytes, 2 KB.
        { 1, 0.0, 0.04, 1025, u"1 words 0.0 s (0.0) 2 KB"_s },
        { 9, 0.24, 0.36, 3000, u"9 words 0.2 s (0.4) 5 KB"_s },
        { 120, 1.5, 2.24, 70000, u"120 words 1.5 s (2.2) 136 KB"_s },
    };
    for (const auto& [entries, searched, total, length, info] : cases)
        EXPECT_EQ(infoText(entries, searched, total, length), info) << length;
}

TEST(PageLookupTest, OnlyAShortWordNotLookedUpLastIsLookedUpWhileHovering)
{
    // The word comes back in lower case without its punctuation, so "Hello," gives "hello". The
    // longest selection taken has 31 characters. Addresses, bare punctuation and text with a line
    // break give no word.
    const struct {
        QString selection;
        QString last;
        std::optional<QString> word;
    } cases[] = {
        { u"食べる"_s, {}, u"食べる"_s },
        { u"Hello,"_s, {}, u"hello"_s },
        { u"食べる"_s, u"食べる"_s, std::nullopt }, // the same selection twice
        { u"食べる"_s, u"飲む"_s, u"食べる"_s },
        { QString(31, u'あ'), {}, QString(31, u'あ') },
        { QString(32, u'あ'), {}, std::nullopt },
        { u"a phrase of forty characters, too long!!"_s, {}, std::nullopt },
        { {}, {}, std::nullopt },
        { u"example.com"_s, {}, std::nullopt },
        { u"!!!"_s, {}, std::nullopt },
        { u"two\nlines"_s, {}, std::nullopt },
    };
    for (const auto& [selection, last, word] : cases)
        EXPECT_EQ(hoverWord(selection, last), word) << selection.toStdString();
}

// The titles of the items, the addresses they carry as text, and the looked-up text.
QStringList describe(const QList<MenuItem>& items)
{
    // Flattening the items to strings lets one comparison cover their number, order, titles and
    // payloads.
    QStringList described;
    for (const MenuItem& item : items) {
        QString line = item.title;
        // The payload's type tells the two kinds apart: a QUrl for going to an address, a map for
        // a look-up. Other items show their title alone.
        if (item.represented.typeId() == QMetaType::QUrl)
            line += u" -> "_s + item.represented.toUrl().toString();
        else if (item.represented.typeId() == QMetaType::QVariantMap)
            line += u" ? "_s + item.represented.toMap().value(u"string"_s).toString();
        described.append(line);
    }
    return described;
}

TEST(PageLookupTest, OurContextItemsFollowWhatWasClicked)
{
    // One character over the longest text that is looked up, so no search item is expected.
    const QString longText = QString(32, u'x');
    const struct {
        ClickedElement element;
        QStringList items;
    } cases[] = {
        { { {}, {}, true, true, true },
            { u"View Source"_s, u"Make Text Larger"_s, u"Make Text Smaller"_s } },
        { { {}, {}, false, false, false }, {} },
        // A host name: the address falls back to http, and a look-up is offered too.
        { { {}, u"jisho.org"_s },
            { u"Go To Address -> http://jisho.org"_s,
                u"Go To Address in New Window -> http://jisho.org"_s,
                u"Search 'jisho.org' in Yomira ? jisho.org"_s } },
        { { {}, u"http://a.jp/x"_s },
            { u"Go To Address -> http://a.jp/x"_s,
                u"Go To Address in New Window -> http://a.jp/x"_s } },
        { { {}, u"ftp://a.jp"_s },
            { u"Go To Address -> ftp://a.jp"_s, u"Go To Address in New Window -> ftp://a.jp"_s,
                u"Search 'ftp://a.jp' in Yomira ? ftp://a.jp"_s } },
        { { {}, u"食べる"_s, true },
            { u"View Source"_s, u"Search '食べる' in Yomira ? 食べる"_s } },
        { { {}, longText }, {} },
        // Selected text inside a link belongs to the link.
        { { QUrl(u"http://a.jp/"_s), u"食べる"_s }, {} },
    };
    for (const auto& [element, items] : cases)
        EXPECT_EQ(describe(contextMenuItems(element)), items) << element.selectedText.toStdString();
}

TEST(PageLookupTest, TheStatusLineCountsLoadedRequests)
{
    // The percentage is turned into a count of the started requests: 75 of 4 gives 3. Values above
    // 100 are capped, so 150 of 1 stays at 1. With nothing started the page does not count as
    // complete, even at 100.
    const struct {
        int started;
        int percent;
        std::optional<QString> status;
        bool complete;
    } cases[] = {
        { 4, 100, u"Loaded 4 of 4"_s, true },
        { 4, 75, u"Loaded 3 of 4"_s, false },
        { 3, 0, u"Loaded 0 of 3"_s, false },
        { 1, 150, u"Loaded 1 of 1"_s, true },
        { 0, 100, u"Loaded 0 of 0"_s, false },
    };
    for (const auto& [started, percent, status, complete] : cases) {
        // The struct takes started before done; loadStatusText() takes them the other way round.
        ResourceCounts counts { started, 0 };
        counts.followProgress(percent);
        EXPECT_EQ(loadStatusText(counts.done, counts.started), status) << started << percent;
        EXPECT_EQ(counts.isComplete(), complete) << started << percent;
    }
    // More done than started: the status line is emptied.
    EXPECT_EQ(loadStatusText(5, 4), std::nullopt);
    // Progress never takes back what was done.
    ResourceCounts counts { 4, 3 };
    // Ten percent of 4 would be less than one request, below the 3 already done.
    counts.followProgress(10);
    EXPECT_EQ(counts.done, 3);
}

} // namespace
