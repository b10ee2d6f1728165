/*
 * Drives a WordSearch page over an outline, a text view and a set of fake dictionaries, and checks
 * what the page shows and signals. Searches run off the window's thread: a search call returns a
 * request number, 0 when no search started, and found() waits for that request to end and gives
 * its entry count. RankedDict answers straight away with fixed bytes, while GatedDict holds its
 * answer back until its open flag is set. Tests that need an in-between state shut a gate before
 * the search starts, check the page, then open the gate and wait for the end.
 */
#include "mainwindow/WordSearch.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeView>

#include <gtest/gtest.h>

#include "DictCenterSupport.h"
#include "FakeDict.h"
#include "documents/MyTextView.h"
#include "engine/prefs/EngineGlobals.h"
#include "gui/core/StyleAttributes.h"
#include "japanese/EncodingConversion.h"
#include "mainwindow/ArticleFormat.h"
#include "mainwindow/GatedDict.h"
#include "support/MessageCapture.h"
#include "support/QStringPrinters.h"
#include "support/WordSearchWait.h"

using namespace Qt::StringLiterals;

namespace {

using namespace std::chrono_literals;

// The headword of the first row a page shows; empty without one.
QString firstHeadword(WordSearch& page)
{
    // The merged results can be null, and GetRow tells whether row 0 exists, so a page with no
    // rows gives an empty string. fromUtf16 gets no length and reads up to the zero unit that ends
    // the headword.
    Result row {};
    const CResults* merged = page.model().results().merged.get();
    return merged && merged->GetRow(0, row) ? QString::fromUtf16(row.uHeadword) : QString();
}

// The top-level rows' texts.
QStringList topRows(const ResultOutlineModel& model)
{
    // Counts the rows under the root alone, so headword rows beneath a dictionary's row are left
    // out.
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows.append(model.index(row, 0).data().toString());
    return rows;
}

// The word page's two views over a centre of fake dictionaries that find what they are given.
class WordSearchTest : public CenterTest {
protected:
    WordSearchTest()
    {
        // 240 is wide enough for the result pane not to count as collapsed, which would make
        // searchString refuse to search. The common word notice is remembered in static state that
        // outlives a page, so it is reset here to keep one test from silencing the next.
        outline.resize(240, 300);
        WordSearch::resetCommonMarkNotice();
    }

    // The entry is written in the engine's Shift-JIS, as the dictionaries' results are.
    RankedDict* add(const std::string& name, int16_t fit, const QString& entry,
        DictKindCode kind = DictKind::Edict, int16_t source = DictLanguage::Japanese)
    {
        FakeDict::Description description { "/nowhere/" + name, name, source };
        description.kind = kind;
        // One byte is held back from the converter so that the buffer stays zero-terminated. The
        // entry is then cut by the length the converter reports, not by the terminator.
        char bytes[512] = {};
        int64_t length = 0;
        cfStringToBytes(entry, bytes, sizeof bytes - 1, Encoding::ShiftJISX0213, &length);
        auto dict = std::make_unique<RankedDict>(description, fit, std::string(bytes, length));
        // The raw pointer is taken before the move, because the dictionary set owns the object
        // afterwards. Tests use it to read counters and flags and must not delete it.
        RankedDict* added = dict.get();
        center().owner().AddDict(std::move(dict));
        return added;
    }

    // The entries the search that request started found, once it is done.
    int found(uint64_t request) { return yomira::test::searchedEntries(search, request); }
    // Ownership goes to the set as in add(), and the reference lets a test work the gate during a
    // search. With fails set, the dictionary's search ends in an error instead of entries.
    GatedDict& addGated(const std::string& name, bool fails = false)
    {
        auto dict = std::make_unique<GatedDict>(name, fails);
        GatedDict& added = *dict;
        center().owner().AddDict(std::move(dict));
        return added;
    }
    QString article() const { return view.toPlainText(); }
    QColor colourOf(const QString& text) const
    {
        QTextCursor cursor(view.document());
        // charFormat() describes the character before the cursor, so the cursor goes one past the
        // start of the text: for a match at index 10 it stands at 11 and reads character 10. For a
        // text that is not in the article, indexOf gives -1 and the cursor stands at 0.
        cursor.setPosition(static_cast<int>(article().indexOf(text)) + 1);
        return cursor.charFormat().foreground().color();
    }

    yomira::test::ScopedGlobal<bool> mKanaSpelling { gKanaSpelling, false };
    QTreeView outline;
    MyTextView view;
    // Must stay the last member: it is built on references to outline and view, and members are
    // constructed in the order of declaration and destroyed in reverse, so both widgets outlive
    // the page.
    WordSearch search { center(), outline, view };
};

// A search that finds nothing names its own query above the empty outline, not the one before.
TEST_F(WordSearchTest, TheHeaderNamesTheQueryEvenWhenNothingIsFound)
{
    add("c", 3, u"to eat"_s);
    const auto header = [this] {
        return search.model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString();
    };
    EXPECT_EQ(found(search.searchHeadword(u"食べる"_s)), 1);
    EXPECT_EQ(header(), u"Results for <食べる>"_s);
    // Even a query too short to search gets a request that ends, so found() can wait for it and
    // the header is renewed.
    EXPECT_EQ(found(search.searchHeadword(u"q"_s)), 0) << "one letter searches no dictionary";
    EXPECT_EQ(header(), u"Results for <q>"_s);
}

// The dictionaries a and b have fit 0 and find nothing, while c, added last, is the one with an
// entry. This sets the order of the set apart from the order of the outline's rows in the checks
// below.
TEST_F(WordSearchTest, AFoundWordFillsInfoHeaderRecentsAndTheFirstResultiveRow)
{
    add("a", 0, u""_s);
    add("b", 0, u""_s);
    add("c", 3, u"① to eat ⑳ ㉑"_s);
    QSignalSpy info(&search, &WordSearch::infoChanged);
    QSignalSpy pages(&search, &WordSearch::pageRequested);
    QSignalSpy recents(&search, &WordSearch::recentsChanged);

    EXPECT_EQ(found(search.searchHeadword(u" 食べる "_s)), 1);

    ASSERT_EQ(info.size(), 2) << "emptied, then filled";
    EXPECT_TRUE(info.last().first().toString().startsWith(u"1 word, 0."_s))
        << info.last().first().toString().toStdString();
    EXPECT_EQ(pages.last().first().toInt(), WordSearch::kWordPage);
    EXPECT_EQ(search.model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
        u"Results for < 食べる >"_s)
        << "the untrimmed text";
    // The spaces around the typed text survive in the header alone; the searched word and the
    // recents are trimmed.
    EXPECT_EQ(search.foundString(), u"食べる"_s);
    EXPECT_EQ(search.recents(), QStringList { u"食べる"_s });
    EXPECT_EQ(recents.size(), 1);

    // Dictionaries with results come first and carry their entry count, so c takes row 0 ahead of
    // a.
    EXPECT_EQ(search.model().index(0, 0).data().toString(), u"c \u261E 1"_s);
    EXPECT_EQ(search.model().index(1, 0).data().toString(), u"a"_s);
    ASSERT_EQ(outline.selectionModel()->selectedIndexes().size(), 1);
    EXPECT_EQ(outline.selectionModel()->selectedIndexes().first().row(), 0);
    // The index counts positions in the dictionary set, not rows of the outline: c is third in the
    // set, hence 2, although its row is 0.
    EXPECT_EQ(search.indexOfLastResultiveDict(), 2);
    EXPECT_TRUE(article().startsWith(u"C (1 entry)\n① to eat"_s)) << article().toStdString();
    // ⑳ (U+2473) ends the run of circled numbers that starts at ① (U+2460), while ㉑ (U+3251) lies
    // in another block. The pair pins the upper edge of what is coloured as a sense number.
    EXPECT_EQ(colourOf(u"⑳"_s), ArticleFormat::kSenseColor);
    EXPECT_NE(colourOf(u"㉑"_s), ArticleFormat::kSenseColor);
}

// Each query opens on its own first dictionary with results, whichever dictionary the query
// before showed (or the last session left as shown).
TEST_F(WordSearchTest, ANewQueryOpensOnItsFirstDictionaryWithResults)
{
    add("a", 3, u"first"_s);
    add("b", 3, u"second"_s);
    // The remembered index points at b before the first search, so a page that trusted it would
    // open on row 1.
    search.setIndexOfLastResultiveDict(1);
    found(search.searchHeadword(u"word"_s));
    EXPECT_EQ(outline.selectionModel()->selectedIndexes().first().row(), 0);
    EXPECT_TRUE(article().contains(u"first"_s)) << article().toStdString();

    // The user reads the second dictionary's entry, then asks for another word.
    outline.selectionModel()->select(
        search.model().index(1, 0), QItemSelectionModel::ClearAndSelect);
    // The article may follow a change of selection with a delay, so its text is awaited instead of
    // read at once.
    ASSERT_TRUE(QTest::qWaitFor([this] { return article().contains(u"second"_s); }));
    EXPECT_EQ(search.indexOfLastResultiveDict(), 1);
    found(search.searchHeadword(u"other"_s));
    EXPECT_EQ(outline.selectionModel()->selectedIndexes().first().row(), 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return article().contains(u"first"_s); }));
}

// A row the user picks while the query's dictionaries still search stays picked: its own
// dictionary's late answer shows its entries there, and the last dictionary's answer leaves it.
TEST_F(WordSearchTest, ARowPickedWhileTheQuerySearchesStaysSelected)
{
    // The three answers arrive in a fixed order: a at once, b when its gate opens, slow last. That
    // gives one check after the picked dictionary's answer and another after the end of the whole
    // request.
    add("a", 3, u"first"_s);
    GatedDict& picked = addGated("b");
    picked.entry = "second";
    picked.open = false;
    GatedDict& slow = addGated("slow");
    slow.open = false;
    const uint64_t request = search.searchHeadword(u"word"_s);
    // The first row is selected once the first dictionary's rows are in.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return !outline.selectionModel()->selectedIndexes().isEmpty(); }));
    EXPECT_EQ(outline.selectionModel()->selectedIndexes().first().row(), 0);
    // Row 1 is already there for b although its gate is shut, so it can be picked before it has
    // any entries.
    outline.selectionModel()->select(
        search.model().index(1, 0), QItemSelectionModel::ClearAndSelect);
    picked.open = true;
    ASSERT_TRUE(QTest::qWaitFor([this, &picked] {
        return search.model().results().hasRowsOf(&picked) && article().contains(u"second"_s);
    })) << article().toStdString();
    ASSERT_FALSE(outline.selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(outline.selectionModel()->selectedIndexes().first().row(), 1);
    slow.open = true;
    // One entry from each of a, b and slow.
    EXPECT_EQ(found(request), 3);
    ASSERT_FALSE(outline.selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(outline.selectionModel()->selectedIndexes().first().row(), 1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return article().contains(u"second"_s); }));
}

// A headword row picked under its dictionary's row stays picked when a later dictionary's rows
// come in, rather than giving way to its dictionary's row.
TEST_F(WordSearchTest, AHeadwordRowPickedWhileTheQuerySearchesStaysSelected)
{
    GatedDict& first = addGated("a");
    first.headwords = 2;
    GatedDict& slow = addGated("slow");
    slow.open = false;
    const uint64_t request = search.searchHeadword(u"word"_s);
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return !outline.selectionModel()->selectedIndexes().isEmpty(); }));
    // The second child of the first dictionary's row. It exists because headwords is 2, and the
    // text of a headword row is indented by two spaces.
    const QModelIndex headword = search.model().index(1, 0, search.model().index(0, 0));
    ASSERT_EQ(headword.data().toString(), u"  word2"_s);
    outline.selectionModel()->select(headword, QItemSelectionModel::ClearAndSelect);
    slow.open = true;
    EXPECT_GT(found(request), 0);
    // The selection is read anew and compared by text, because a QModelIndex taken earlier is not
    // to be relied on once the model has changed.
    const QModelIndexList selected = outline.selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().data().toString(), u"  word2"_s);
}

// A row of the query before, picked while the new query has no rows in yet, is no pick among
// the new query's rows: they open on their own first row.
TEST_F(WordSearchTest, ARowOfTheQueryBeforePickedMeanwhileGivesWayToTheNewFirstRow)
{
    GatedDict& first = addGated("a");
    first.entry = "first";
    add("b", 3, u"second"_s);
    ASSERT_EQ(found(search.searchHeadword(u"word"_s)), 2);
    // The gate shuts only after the first query has ended, so that query's two rows are in the
    // outline when the next one starts.
    first.open = false;
    const uint64_t request = search.searchHeadword(u"other"_s);
    // No events are handled between the start of the search and this pick, so row 1 still belongs
    // to the query "word".
    outline.selectionModel()->select(
        search.model().index(1, 0), QItemSelectionModel::ClearAndSelect);
    // The article of the old pick is allowed to finish before the gate opens, so it cannot be
    // mistaken for, or overwrite, the article of the new first row.
    ASSERT_TRUE(yomira::test::articleSettled(search));
    first.open = true;
    EXPECT_EQ(found(request), 2);
    ASSERT_FALSE(outline.selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(outline.selectionModel()->selectedIndexes().first().row(), 0);
    EXPECT_TRUE(article().contains(u"first"_s)) << article().toStdString();
}

// In a StarDict entry, occurrences of the searched word take the selection colour. The last
// occurrence is examined, which stands in the definition after "to eat;", since colourOf() would
// find the first one instead.
TEST_F(WordSearchTest, StarDictHitsTakeTheSelectionColour)
{
    add("freedict-jpn-eng", 3, u"食べる\nto eat; 食べる"_s, DictKind::StarDict);
    found(search.searchHeadword(u"食べる"_s));
    const QString text = article();
    QTextCursor cursor(view.document());
    cursor.setPosition(static_cast<int>(text.lastIndexOf(u"食べる"_s)) + 1);
    EXPECT_EQ(cursor.charFormat().foreground().color(), colorFromRGBColor(gSelectionColor));
    EXPECT_TRUE(text.startsWith(u"FREEDICT-JPN-ENG (1 entry)"_s)) << text.toStdString();
}

namespace {

// Finds its entry for any query, and has the words it knows; remembers the queries of its
// headword searches, in order.
class WordsDict : public RankedDict {
public:
    // A fit of 2 makes each search find the one entry "entry", whatever the query. The word list
    // has no part in that; it answers HasWord alone.
    WordsDict(const Description& description, QStringList words)
        : RankedDict(description, 2, "entry")
        , mWords(std::move(words))
    {
    }

    SearchResult FindEntries(const QString& query, CProgressT* progress, int16_t* matched,
        const SearchSettings& settings = currentSearchSettings()) override
    {
        {
            // Searches run on other threads while the test reads the list, hence the lock. Its
            // scope ends before the base class searches, so searched() never has to wait for a
            // whole search.
            const std::lock_guard lock(mSearchedMutex);
            mSearched.push_back(query);
        }
        return RankedDict::FindEntries(query, progress, matched, settings);
    }
    // An exact, case-sensitive match of the whole word; a prefix or an inflected form does not
    // count as known.
    bool HasWord(const QString& word, const SearchSettings&) override
    {
        return mWords.contains(word);
    }
    QStringList searched() const
    {
        // A copy is returned under the lock, so the caller can compare it while further searches
        // append. The mutex is mutable because this method is const.
        const std::lock_guard lock(mSearchedMutex);
        return mSearched;
    }

private:
    const QStringList mWords;
    mutable std::mutex mSearchedMutex;
    QStringList mSearched;
};

} // namespace

// A pasted sentence is read from its start (dictset/SearchedText.h): the outline and the
// article answer the longest leading part that is a word of some dictionary, or its dictionary
// form, else its first word; never a word from its middle. The dictionaries are searched for
// that word alone. The header and the recents keep the text as typed; the caller's request
// number is the one that ends.
TEST_F(WordSearchTest, ATextLongerThanAWordIsSearchedFromItsStart)
{
    const QString sentence
        = u"昨日は友達と一緒に新しいレストランで美味しい日本料理を食べに行きましたが、とても混んでいました。"_s;
    // Both dictionaries find their entry for whatever they are asked, so the searches below count
    // 2 each. The word lists decide only which leading part of the text gets searched, and a word
    // known to either dictionary is enough: 猫 is known to cats alone.
    auto wordsDict
        = std::make_unique<WordsDict>(FakeDict::Description { "/nowhere/edict", "edict" },
            QStringList { u"ice cream"_s, u"食べる"_s });
    WordsDict& dict = *wordsDict;
    center().owner().AddDict(std::move(wordsDict));
    center().owner().AddDict(std::make_unique<WordsDict>(
        FakeDict::Description { "/nowhere/cats", "cats" }, QStringList { u"猫"_s }));

    // The sentence also holds 食べに, a form of the known word 食べる, but in its middle. Picking it
    // would make foundString 食べる instead of the first word.
    EXPECT_EQ(found(search.searchHeadword(sentence)), 2);
    EXPECT_EQ(search.foundString(), u"昨日は"_s) << "a word nowhere: the first word";
    EXPECT_EQ(search.model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
        u"Results for <"_s + sentence + u">"_s);
    EXPECT_EQ(search.recents().value(0), sentence) << "kept with its full stop";
    EXPECT_EQ(dict.searched(), QStringList { u"昨日は"_s });
    EXPECT_TRUE(article().contains(u"entry"_s)) << article().toStdString();

    // One segment, ended by its full stop: its longest leading word, not a word from its
    // middle.
    EXPECT_EQ(found(search.searchHeadword(u"猫が好きです。"_s)), 2);
    EXPECT_EQ(search.foundString(), u"猫"_s);
    // Searched again as the recent searches keep it, it reads the same.
    ASSERT_EQ(search.recents().value(0), u"猫が好きです。"_s);
    EXPECT_EQ(found(search.searchHeadword(search.recents().value(0))), 2);
    EXPECT_EQ(search.foundString(), u"猫"_s);

    // Inflected: its dictionary form.
    EXPECT_EQ(found(search.searchHeadword(u"食べました。"_s)), 2);
    EXPECT_EQ(search.foundString(), u"食べる"_s);

    // The longest leading part that is a word wins: "ice cream van" is in no dictionary, "ice
    // cream" is. The search after it shows that a text which is itself a word stays whole.
    EXPECT_EQ(found(search.searchHeadword(u"ice cream van"_s)), 2);
    EXPECT_EQ(search.foundString(), u"ice cream"_s);
    EXPECT_EQ(found(search.searchHeadword(u"ice cream"_s)), 2);
    EXPECT_EQ(search.foundString(), u"ice cream"_s);
    // Six searches leave six queries, in order. Trying out the leading parts goes through HasWord
    // and leaves no trace here, so a longer part sent to FindEntries by mistake would show up as
    // an extra item.
    EXPECT_EQ(dict.searched(),
        (QStringList {
            u"昨日は"_s, u"猫"_s, u"猫"_s, u"食べる"_s, u"ice cream"_s, u"ice cream"_s }));
}

TEST_F(WordSearchTest, NothingFoundSaysSo)
{
    add("a", 0, u""_s);
    QSignalSpy pages(&search, &WordSearch::pageRequested);
    const uint64_t request = search.searchHeadword(u"zzz"_s);
    // A nonzero number means that the search did start. Finding nothing is its result, unlike the
    // 0 of a search that was refused.
    ASSERT_NE(request, 0u);
    EXPECT_EQ(found(request), 0);
    EXPECT_TRUE(article().contains(u"Nothing found..."_s));
    EXPECT_TRUE(pages.isEmpty());
    EXPECT_TRUE(search.recents().isEmpty());
}

// The first request for the mark puts the explanation above the article already shown and starts
// no search; repeating it changes nothing until the notice is reset. The reset does not remove the
// earlier line, so the count at the end is 2.
TEST_F(WordSearchTest, TheCommonWordMarkIsExplainedOncePerSearchAction)
{
    view.setText(u"an article"_s);
    const QString mark = QString(ArticleFormat::commonWordMark());
    EXPECT_EQ(search.searchHeadword(mark), 0u) << "no search";
    EXPECT_EQ(search.searchHeadword(mark), 0u);
    EXPECT_EQ(article(), mark + u" is a common word mark. \nan article"_s);

    WordSearch::resetCommonMarkNotice();
    search.searchHeadword(mark);
    EXPECT_EQ(article().count(u"common word mark"_s), 2);
}

TEST_F(WordSearchTest, ACollapsedResultPaneSearchesNothing)
{
    RankedDict* dict = add("a", 3, u"entry"_s);
    // The limit itself counts as collapsed: a pane exactly kCollapsedWidth wide is refused.
    outline.resize(WordSearch::kCollapsedWidth, 300);
    EXPECT_EQ(search.searchString(u"word"_s, &view), 0u);
    EXPECT_EQ(dict->searches, 0);
    outline.resize(240, 300);
    EXPECT_EQ(search.searchString(u"word"_s, nullptr), 0u) << "another output";
    // Wide again and with the page's own view as the output, the same text is searched, so the two
    // refusals above came from the width and from the output.
    EXPECT_EQ(found(search.searchString(u"word"_s, &view)), 1);
}

// A collapsed result pane shows every resultive dictionary's entries one after the other: they
// are written off the window's thread and shown together once they come.
TEST_F(WordSearchTest, ACollapsedPaneShowsEveryDictionarysEntriesOnceTheyCome)
{
    add("a", 3, u"first entry"_s);
    add("b", 3, u"second entry"_s);
    // The search runs while the pane is still wide; it is collapsed only afterwards, so the change
    // of selection alone brings up the joined article.
    ASSERT_GT(found(search.searchHeadword(u"word"_s)), 0);
    ASSERT_TRUE(yomira::test::articleSettled(search));
    const QModelIndex second = outline.indexBelow(search.model().index(0, 0));
    ASSERT_TRUE(second.isValid());

    outline.resize(WordSearch::kCollapsedWidth - 1, 300);
    outline.selectionModel()->select(second, QItemSelectionModel::ClearAndSelect);
    // The view is written on this thread, and no events are handled between the selection and this
    // check. Even a worker that has already finished cannot have delivered its text, so the check
    // does not depend on timing.
    EXPECT_FALSE(article().contains(u"second entry"_s)) << "written on a worker";
    ASSERT_TRUE(yomira::test::articleSettled(search));
    EXPECT_TRUE(article().contains(u"first entry"_s)) << article().toStdString();
    EXPECT_TRUE(article().contains(u"second entry"_s)) << article().toStdString();
}

TEST_F(WordSearchTest, AHiraganaWordWithAClassDigitShowsItsConjugation)
{
    RankedDict* dict = add("a", 3, u"entry"_s);
    QSignalSpy pages(&search, &WordSearch::pageRequested);
    // The conjugation is shown without asking a dictionary, yet the page is still requested, so
    // that the window can bring it to the front.
    EXPECT_TRUE(search.showConjugation(u"たべる2"_s));
    EXPECT_FALSE(article().isEmpty());
    EXPECT_EQ(pages.size(), 1);
    EXPECT_EQ(dict->searches, 0);
    // Each text breaks one condition: a digit that is not accepted, a kanji in the word, no digit,
    // no text at all.
    for (const QString& text : { u"たべる4"_s, u"食べる2"_s, u"たべる"_s, QString() })
        EXPECT_FALSE(search.showConjugation(text)) << text.toStdString();
}

TEST_F(WordSearchTest, ASearchInOneDictionarySelectsItsRow)
{
    RankedDict* first = add("a", 3, u"first"_s);
    RankedDict* second = add("second", 3, u"other"_s);
    ASSERT_GT(found(search.searchHeadword(u"word"_s)), 0);
    ASSERT_TRUE(search.model().results().hasRowsOf(first));
    EXPECT_GT(found(search.searchInDict(u"second"_s, u"word"_s)), 0);
    ASSERT_FALSE(outline.selectionModel()->selectedIndexes().isEmpty());
    // The row is checked through the dictionary it stands for, not by its number, because its
    // place depends on which rows the outline holds.
    EXPECT_EQ(search.model().dict(outline.selectionModel()->selectedIndexes().first()), second);
    // The outline holds that search's rows alone, none left from the search before.
    EXPECT_FALSE(search.model().results().hasRowsOf(first));
    EXPECT_TRUE(search.model().results().hasRowsOf(second));
    // An unknown dictionary name and an empty word are both refused with 0, and no request starts.
    EXPECT_EQ(search.searchInDict(u"none"_s, u"word"_s), 0u);
    EXPECT_EQ(search.searchInDict(u"second"_s, QString()), 0u);
}

// The search in one dictionary is a request like the others: the window goes on while the
// dictionary searches, and a newer search replaces it.
TEST_F(WordSearchTest, ASearchInOneDictionaryRunsOffTheWindowThread)
{
    GatedDict& slow = addGated("slow");
    slow.open = false;
    const uint64_t waiting = search.searchInDict(u"slow"_s, u"word"_s);
    ASSERT_GT(waiting, 0u) << "it returned with the dictionary still shut";
    EXPECT_TRUE(search.isSearching());
    // Waits until the search is really inside the dictionary, so that opening the gate releases a
    // running search and not one that has yet to begin.
    EXPECT_TRUE(QTest::qWaitFor([&] { return slow.started > 0; }));
    slow.open = true;
    EXPECT_EQ(found(waiting), 1);
    EXPECT_EQ(search.model().dict(outline.selectionModel()->selectedIndexes().first()), &slow);
    EXPECT_EQ(search.foundString(), u"word"_s);

    // Replaced by a newer search: its rows never show.
    slow.open = false;
    // Created after the first request has ended, so it records only the signals of the two
    // requests below.
    QSignalSpy done(&search, &WordSearch::searchDone);
    const uint64_t replaced = search.searchInDict(u"slow"_s, u"cat"_s);
    // The gate opens before the newer search starts, so the replaced one may even complete its
    // work in the dictionary. Its searchDone must stay away all the same.
    slow.open = true;
    EXPECT_GT(found(search.searchHeadword(u"dog"_s)), 0);
    for (const QList<QVariant>& signal : done)
        EXPECT_NE(signal.at(0).value<uint64_t>(), replaced);
    EXPECT_EQ(search.foundString(), u"dog"_s);
}

// The second argument decides whether the language filter outlasts the search. With false, the
// Japanese dictionary is skipped but keeps its active flag; with true, it is left inactive
// afterwards.
TEST_F(WordSearchTest, SearchInKeepsTheLanguageFilterOnlyWhenAsked)
{
    RankedDict* japanese = add("ja", 3, u"japanese"_s);
    RankedDict* russian = add("ru", 3, u"russian"_s, DictKind::Edict, DictLanguage::Russian);

    // Switched off beforehand, so that finding it active later can only be the work of the search,
    // which activates a dictionary that found something.
    russian->SetActive(false);
    const size_t postersBefore = posters.size();
    EXPECT_EQ(found(search.searchIn(3, false, u"word"_s)), 1) << "Russian";
    EXPECT_EQ(japanese->searches, 0);
    EXPECT_GT(russian->searches, 0);
    EXPECT_TRUE(japanese->IsActive()) << "the active flags stay";
    EXPECT_TRUE(russian->IsActive()) << "it found something";
    EXPECT_EQ(posters.size(), postersBefore + 1) << "the activation is announced";
    // value(0) gives an invalid index when nothing is selected, so the test then fails here
    // instead of reading past an empty list.
    EXPECT_EQ(search.model().dict(outline.selectionModel()->selectedIndexes().value(0)), russian);

    EXPECT_EQ(found(search.searchIn(3, true, u"word"_s)), 1) << "Russian, a modifier held";
    EXPECT_FALSE(japanese->IsActive());
    EXPECT_TRUE(russian->IsActive());

    const int searches = russian->searches;
    EXPECT_EQ(search.searchIn(50, false, u"word"_s), 0u) << "no such segment";
    EXPECT_EQ(russian->searches, searches);
}

TEST_F(WordSearchTest, OnlyTheNewestOfThreeQuickKeystrokesIsShown)
{
    add("quick", 3, u"entry"_s);
    GatedDict& slow = addGated("slow");
    slow.open = false;
    QSignalSpy done(&search, &WordSearch::searchDone);
    QSignalSpy busy(&search, &WordSearch::busyChanged);
    QSignalSpy info(&search, &WordSearch::infoChanged);
    // Notes, at each reset of the model, which query the page says it shows, so a brief appearance
    // of an older query's rows is caught even if newer rows replace them at once.
    QStringList shownFor;
    QObject::connect(&search.model(), &QAbstractItemModel::modelReset,
        [&] { shownFor.append(search.foundString()); });

    const uint64_t first = search.searchHeadword(u"t"_s);
    const uint64_t second = search.searchHeadword(u"ta"_s);
    const uint64_t third = search.searchHeadword(u"tab"_s);
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    // The two older requests stop; the newest waits for the slow dictionary, with the quick
    // one's rows shown already.
    ASSERT_TRUE(waitUntil([&] { return !shownFor.isEmpty(); }));
    settle(50ms);
    // The difference holds whether or not an older request got as far as this dictionary: if ta
    // started and was cancelled, it is 2 - 1, and if ta was dropped before, 1 - 0. The single
    // letter t searches no dictionary.
    EXPECT_EQ(slow.started - slow.cancelled, 1) << "only the newest still searches";
    EXPECT_TRUE(search.isSearching());
    EXPECT_TRUE(done.isEmpty());
    EXPECT_EQ(topRows(search.model()).value(0), u"quick \u261E 1"_s);
    EXPECT_TRUE(search.recents().isEmpty()) << "recents wait for the whole result";

    slow.open = true;
    EXPECT_EQ(found(third), 2);
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done.first().first().value<uint64_t>(), third);
    // The number of resets is not fixed, so the expected list is built to the same length. One
    // entry other than "tab" makes the two differ.
    EXPECT_EQ(shownFor, QStringList(shownFor.size(), u"tab"_s)) << "nothing of t or ta shown";
    EXPECT_EQ(search.recents(), QStringList { u"tab"_s });
    QStringList filled;
    // infoChanged also comes with an empty text when the line is cleared, so only the filled ones
    // are counted: one for three requests.
    for (const QList<QVariant>& line : info) {
        if (!line.first().toString().isEmpty())
            filled.append(line.first().toString());
    }
    EXPECT_EQ(filled.size(), 1) << filled.join(u" | "_s).toStdString();
    EXPECT_EQ(busy.size(), 2) << "on through the three, off at the end";
    EXPECT_FALSE(search.isSearching());
}

// The two pages share one dictionary set, but each has its own requests: a new search replaces an
// older one of the same page and leaves the other page's alone.
TEST_F(WordSearchTest, TwoPagesOnOneSetSearchAtOnceAndEachShowsItsOwnResults)
{
    GatedDict& slow = addGated("slow");
    add("quick", 3, u"entry"_s);
    slow.open = false;
    QTreeView otherOutline;
    otherOutline.resize(240, 300);
    MyTextView otherView;
    WordSearch other { center(), otherOutline, otherView };
    QSignalSpy mineDone(&search, &WordSearch::searchDone);
    QSignalSpy otherDone(&other, &WordSearch::searchDone);

    search.searchHeadword(u"cat"_s);
    other.searchHeadword(u"dog"_s);
    EXPECT_TRUE(search.isSearching());
    EXPECT_TRUE(other.isSearching()) << "the second request does not replace the first";
    slow.open = true;
    ASSERT_TRUE(waitUntil([&] { return mineDone.size() == 1 && otherDone.size() == 1; }, 30s));
    EXPECT_EQ(search.foundString(), u"cat"_s);
    // The headword comes from the merged results themselves, so this shows that the rows belong to
    // the page's own query, beyond the name in foundString.
    EXPECT_EQ(firstHeadword(search), u"cat"_s);
    EXPECT_EQ(other.foundString(), u"dog"_s);
    EXPECT_EQ(firstHeadword(other), u"dog"_s);
    EXPECT_EQ(slow.cancelled, 0);
}

TEST_F(WordSearchTest, ADictionaryThatFailsIsNamedInItsRowAndTheOthersStand)
{
    addGated("broken", true);
    add("sound", 3, u"entry"_s);
    EXPECT_EQ(found(search.searchHeadword(u"word"_s)), 1);
    // The failed dictionary was added first but stands after the one with results, and its row
    // carries the reason instead of a count.
    EXPECT_EQ(topRows(search.model()),
        (QStringList {
            u"sound \u261E 1"_s, u"broken \u2014 could not be searched: the index is damaged"_s }));
    EXPECT_TRUE(article().startsWith(u"SOUND (1 entry)"_s)) << article().toStdString();

    // Index 1 is "sound", the second dictionary added. With it inactive, the failing one is all
    // that is left to search, so the count is 0 and the article says that nothing was found.
    center().owner().GetDict(1)->SetActive(false);
    EXPECT_EQ(found(search.searchHeadword(u"word"_s)), 0);
    EXPECT_TRUE(article().contains(u"Nothing found..."_s));
    EXPECT_EQ(topRows(search.model()).value(0),
        u"broken \u2014 could not be searched: the index is damaged"_s)
        << "named when nothing else found anything too";
}

TEST_F(WordSearchTest, EscapeCancelsTheSearchOfItsOwnWindowOnlyAndNoLaterIndexBuild)
{
    GatedDict& slow = addGated("slow");
    slow.open = false;
    QTreeView otherOutline;
    otherOutline.resize(240, 300);
    MyTextView otherView;
    WordSearch other { center(), otherOutline, otherView };
    // Both outlines are shown, each as a window of its own, so that the key press goes to one of
    // them and the other stands for another window.
    outline.show();
    otherOutline.show();
    QSignalSpy mineDone(&search, &WordSearch::searchDone);
    QSignalSpy otherDone(&other, &WordSearch::searchDone);
    QSignalSpy mineBusy(&search, &WordSearch::busyChanged);

    search.searchHeadword(u"cat"_s);
    other.searchHeadword(u"dog"_s);
    QTest::keyClick(&outline, Qt::Key_Escape);
    // The page stops being busy at once, while the dictionary's gate is still shut: cancelling
    // does not wait for the search to return.
    EXPECT_FALSE(search.isSearching());
    ASSERT_EQ(mineBusy.size(), 2);
    EXPECT_FALSE(mineBusy.last().first().toBool());
    EXPECT_TRUE(other.isSearching()) << "another window's search goes on";

    slow.open = true;
    ASSERT_TRUE(waitUntil([&] { return otherDone.size() == 1; }, 30s));
    EXPECT_EQ(other.foundString(), u"dog"_s);
    // With the gate open, a late answer of the cancelled search could still arrive. The pause
    // gives it time to do so before its absence is checked.
    settle(100ms);
    EXPECT_TRUE(mineDone.isEmpty());
    EXPECT_TRUE(search.foundString().isEmpty()) << "nothing of the cancelled search shown";

    // A build the indexer starts afterwards runs under its own token.
    yomira::test::writeFile(dicts() / "animals.txt", "cat\tkoshka\ndog\tsobaka\n");
    ASSERT_TRUE(waitUntil(
        [&] {
            return center().canIndex() && std::filesystem::exists(dicts() / "animals.txt.idxn");
        },
        30s));
    EXPECT_EQ(listed(), std::vector<std::string> { "animals.txt" }) << "the fake left the folder";
    EXPECT_TRUE(bridge->messages().isEmpty()) << "a copied file is no install the user asked for";
    EXPECT_TRUE(bridge->statusLines().contains(QStringLiteral("Indexed and added: animals")));
}

TEST_F(WordSearchTest, TheDisabledDictionariesStayOpenAfterADrop)
{
    add("a", 0, u""_s);
    add("b", 0, u""_s);
    add("off", 0, u""_s)->SetActive(false);
    ResultOutlineModel& model = search.model();
    outline.expand(model.separatorIndex());
    ASSERT_TRUE(outline.isExpanded(model.separatorIndex()));
    ASSERT_TRUE(model.dropRow({ 0, -1 }, 3)) << "a onto off";
    // The separator's children are the disabled dictionaries: "off" alone before the drop, "off"
    // and "a" after it.
    EXPECT_EQ(model.rowCount(model.separatorIndex()), 2);
    EXPECT_TRUE(outline.isExpanded(model.separatorIndex()));
}

// The word is the last part of the link's path, percent-decoded: %E6%97%A5 is the UTF-8 form of 日.
// A bare relative link works like a full one, and a link with nothing after the last slash
// requests no word.
TEST_F(WordSearchTest, ArticleLinksSearchWordsAndPlayOnlyDictionarySounds)
{
    QSignalSpy words(&search, &WordSearch::wordSearchRequested);
    search.clickedOnLink(QUrl(u"applewebdata://host/some/%E6%97%A5"_s));
    search.clickedOnLink(QUrl(u"%E6%97%A5"_s));
    search.clickedOnLink(QUrl(u"ApplewebData://host/"_s));
    ASSERT_EQ(words.size(), 2) << "no word in the last";
    EXPECT_EQ(words.at(0).first().toString(), u"日"_s);
    EXPECT_EQ(words.at(1).first().toString(), u"日"_s);

    QTemporaryDir outside;
    const QString foreign = outside.filePath(u"a.wav"_s);
    // Opening the file for writing creates it, empty. It therefore exists, and the refusal below
    // comes from its place outside the dictionary folder.
    QFile(foreign).open(QIODevice::WriteOnly);
    const QString own = QString::fromStdString((dicts() / "a.wav").string());
    QFile(own).open(QIODevice::WriteOnly);
    MessageCapture capture;
    search.clickedOnLink(QUrl::fromLocalFile(foreign));
    EXPECT_EQ(capture.lines().filter(u"not playing"_s).size(), 1);
    search.clickedOnLink(QUrl::fromLocalFile(own));
    // This path begins with the dictionary folder but climbs two levels up from it, so comparing
    // the start of the text would let it through. The path has to be resolved before it is judged.
    search.clickedOnLink(
        QUrl::fromLocalFile(QString::fromStdString(dicts().string()) + u"/../../x.wav"_s));
    // Two refusals in all, the foreign file and the climbing path; the dictionary folder's own
    // sound adds none.
    EXPECT_EQ(capture.lines().filter(u"not playing"_s).size(), 2) << "a dictionary folder's own";
}

} // namespace
