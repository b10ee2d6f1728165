#include "mainwindow/WordSearch.h"

#include <filesystem>
#include <memory>
#include <string>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeView>

#include <gtest/gtest.h>

#include "DictCenterSupport.h"
#include "FakeDict.h"
#include "documents/MyTextView.h"
#include "engine/EngineGlobals.h"
#include "japanese/EncodingConversion.h"
#include "mainwindow/ArticleFormat.h"
#include "support/MessageCapture.h"
#include "support/QStringPrinters.h"
#include "util/gui/StyleAttributes.h"

using namespace Qt::StringLiterals;

namespace {

// The word page's two views over a centre of fake dictionaries that find what they are given.
class WordSearchTest : public CenterTest {
protected:
    WordSearchTest()
    {
        outline.resize(240, 300);
        WordSearch::resetCommonMarkNotice();
    }

    // The entry is written in the engine's Shift-JIS, as the dictionaries' results are.
    RankedDict* add(const std::string& name, int16_t fit, const QString& entry,
        DictKindCode kind = DictKind::Edict, int16_t source = DictLanguage::Japanese)
    {
        FakeDict::Description description { "/nowhere/" + name, name, source };
        description.kind = kind;
        char bytes[512] = {};
        int64_t length = 0;
        cfStringToBytes(entry, bytes, sizeof bytes - 1, Encoding::ShiftJISX0213, &length);
        auto dict = std::make_unique<RankedDict>(description, fit, std::string(bytes, length));
        RankedDict* added = dict.get();
        center().owner().AddDict(std::move(dict));
        return added;
    }

    QString article() const { return view.toPlainText(); }
    QColor colourOf(const QString& text) const
    {
        QTextCursor cursor(view.document());
        cursor.setPosition(static_cast<int>(article().indexOf(text)) + 1);
        return cursor.charFormat().foreground().color();
    }

    yomira::test::ScopedGlobal<bool> mKanaSpelling { gKanaSpelling, false };
    QTreeView outline;
    MyTextView view;
    WordSearch search { center(), outline, view };
};

TEST_F(WordSearchTest, AFoundWordFillsInfoHeaderRecentsAndTheFirstResultiveRow)
{
    add("a", 0, u""_s);
    add("b", 0, u""_s);
    add("c", 3, u"① to eat ⑳ ㉑"_s);
    QSignalSpy info(&search, &WordSearch::infoChanged);
    QSignalSpy pages(&search, &WordSearch::pageRequested);
    QSignalSpy recents(&search, &WordSearch::recentsChanged);

    EXPECT_EQ(search.searchHeadword(u" 食べる "_s), 1);

    ASSERT_EQ(info.size(), 2) << "emptied, then filled";
    EXPECT_TRUE(info.last().first().toString().startsWith(u"1 word, 0."_s))
        << info.last().first().toString().toStdString();
    EXPECT_EQ(pages.last().first().toInt(), WordSearch::kWordPage);
    EXPECT_EQ(search.model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
        u"Results for < 食べる >"_s)
        << "the untrimmed text";
    EXPECT_EQ(search.foundString(), u"食べる"_s);
    EXPECT_EQ(search.recents(), QStringList { u"食べる"_s });
    EXPECT_EQ(recents.size(), 1);

    EXPECT_EQ(search.model().index(0, 0).data().toString(), u"c \u261E 1"_s);
    EXPECT_EQ(search.model().index(1, 0).data().toString(), u"a"_s);
    ASSERT_EQ(outline.selectionModel()->selectedIndexes().size(), 1);
    EXPECT_EQ(outline.selectionModel()->selectedIndexes().first().row(), 0);
    EXPECT_EQ(search.indexOfLastResultiveDict(), 2);
    EXPECT_TRUE(article().startsWith(u"C (1 entry)\n① to eat"_s)) << article().toStdString();
    EXPECT_EQ(colourOf(u"⑳"_s), ArticleFormat::kSenseColor);
    EXPECT_NE(colourOf(u"㉑"_s), ArticleFormat::kSenseColor);
}

TEST_F(WordSearchTest, TheRowOfTheDictionaryShownLastIsSelectedAgain)
{
    add("a", 3, u"first"_s);
    add("b", 3, u"second"_s);
    search.setIndexOfLastResultiveDict(1);
    search.searchHeadword(u"word"_s);
    EXPECT_EQ(outline.selectionModel()->selectedIndexes().first().row(), 1);
    EXPECT_TRUE(article().contains(u"second"_s));

    search.setIndexOfLastResultiveDict(7);
    search.searchHeadword(u"word"_s);
    EXPECT_EQ(outline.selectionModel()->selectedIndexes().first().row(), 0) << "gone: the first";
}

TEST_F(WordSearchTest, StarDictHitsTakeTheSelectionColour)
{
    add("freedict-jpn-eng", 3, u"食べる\nto eat; 食べる"_s, DictKind::StarDict);
    search.searchHeadword(u"食べる"_s);
    const QString text = article();
    QTextCursor cursor(view.document());
    cursor.setPosition(static_cast<int>(text.lastIndexOf(u"食べる"_s)) + 1);
    EXPECT_EQ(cursor.charFormat().foreground().color(), colorFromRGBColor(gSelectionColor));
    EXPECT_TRUE(text.startsWith(u"FREEDICT-JPN-ENG (1 entry)"_s)) << text.toStdString();
}

TEST_F(WordSearchTest, NothingFoundSaysSo)
{
    add("a", 0, u""_s);
    QSignalSpy pages(&search, &WordSearch::pageRequested);
    EXPECT_EQ(search.searchHeadword(u"zzz"_s), 0);
    EXPECT_TRUE(article().contains(u"Nothing found..."_s));
    EXPECT_TRUE(pages.isEmpty());
    EXPECT_TRUE(search.recents().isEmpty());
}

TEST_F(WordSearchTest, TheCommonWordMarkIsExplainedOncePerSearchAction)
{
    view.setText(u"an article"_s);
    const QString mark = QString(ArticleFormat::commonWordMark());
    EXPECT_EQ(search.searchHeadword(mark), 0);
    EXPECT_EQ(search.searchHeadword(mark), 0);
    EXPECT_EQ(article(), mark + u" is a common word mark. \nan article"_s);

    WordSearch::resetCommonMarkNotice();
    search.searchHeadword(mark);
    EXPECT_EQ(article().count(u"common word mark"_s), 2);
}

TEST_F(WordSearchTest, ACollapsedResultPaneSearchesNothing)
{
    RankedDict* dict = add("a", 3, u"entry"_s);
    outline.resize(WordSearch::kCollapsedWidth, 300);
    EXPECT_EQ(search.searchString(u"word"_s, &view), 0);
    EXPECT_EQ(dict->searches, 0);
    outline.resize(240, 300);
    EXPECT_EQ(search.searchString(u"word"_s, nullptr), 0) << "another output";
    EXPECT_EQ(search.searchString(u"word"_s, &view), 1);
}

TEST_F(WordSearchTest, AHiraganaWordWithAClassDigitShowsItsConjugation)
{
    RankedDict* dict = add("a", 3, u"entry"_s);
    QSignalSpy pages(&search, &WordSearch::pageRequested);
    EXPECT_TRUE(search.showConjugation(u"たべる2"_s));
    EXPECT_FALSE(article().isEmpty());
    EXPECT_EQ(pages.size(), 1);
    EXPECT_EQ(dict->searches, 0);
    for (const QString& text : { u"たべる4"_s, u"食べる2"_s, u"たべる"_s, QString() })
        EXPECT_FALSE(search.showConjugation(text)) << text.toStdString();
}

TEST_F(WordSearchTest, ASearchInOneDictionarySelectsItsRow)
{
    RankedDict* first = add("a", 3, u"first"_s);
    RankedDict* second = add("second", 3, u"other"_s);
    ASSERT_GT(search.searchHeadword(u"word"_s), 0);
    ASSERT_TRUE(search.model().results().hasRowsOf(first));
    EXPECT_TRUE(search.searchInDict(u"second"_s, u"word"_s));
    EXPECT_EQ(search.model().dict(outline.selectionModel()->selectedIndexes().first()), second);
    // The outline holds that search's rows alone, none left from the search before.
    EXPECT_FALSE(search.model().results().hasRowsOf(first));
    EXPECT_TRUE(search.model().results().hasRowsOf(second));
    EXPECT_FALSE(search.searchInDict(u"none"_s, u"word"_s));
    EXPECT_FALSE(search.searchInDict(u"second"_s, QString()));
}

TEST_F(WordSearchTest, SearchInKeepsTheLanguageFilterOnlyWhenAsked)
{
    RankedDict* japanese = add("ja", 3, u"japanese"_s);
    RankedDict* russian = add("ru", 3, u"russian"_s, DictKind::Edict, DictLanguage::Russian);

    EXPECT_EQ(search.searchIn(3, false, u"word"_s), 1) << "Russian";
    EXPECT_EQ(japanese->searches, 0);
    EXPECT_GT(russian->searches, 0);
    EXPECT_TRUE(japanese->IsActive()) << "the previous activation returns";

    EXPECT_EQ(search.searchIn(3, true, u"word"_s), 1) << "Russian, a modifier held";
    EXPECT_FALSE(japanese->IsActive());
    EXPECT_TRUE(russian->IsActive());

    const int searches = russian->searches;
    EXPECT_EQ(search.searchIn(50, false, u"word"_s), 0) << "no such segment";
    EXPECT_EQ(russian->searches, searches);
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
    EXPECT_EQ(model.rowCount(model.separatorIndex()), 2);
    EXPECT_TRUE(outline.isExpanded(model.separatorIndex()));
}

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
    QFile(foreign).open(QIODevice::WriteOnly);
    const QString own = QString::fromStdString((dicts() / "a.wav").string());
    QFile(own).open(QIODevice::WriteOnly);
    MessageCapture capture;
    search.clickedOnLink(QUrl::fromLocalFile(foreign));
    EXPECT_EQ(capture.lines().filter(u"not playing"_s).size(), 1);
    search.clickedOnLink(QUrl::fromLocalFile(own));
    search.clickedOnLink(
        QUrl::fromLocalFile(QString::fromStdString(dicts().string()) + u"/../../x.wav"_s));
    EXPECT_EQ(capture.lines().filter(u"not playing"_s).size(), 2) << "a dictionary folder's own";
}

} // namespace
