#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "EBookTestSupport.h"
#include "engine/dict/Results.h"
#include "engine/styled/StyleTextHandler.h"
#include "formats/epwing/EPWINGDict.h"
#include "formats/epwing/EpwingHeadwordList.h"
#include "support/EngineTestSupport.h"
#include "support/QStringPrinters.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;

namespace {

// A copy of a fixture book in a folder of its own, so its headword list is the test's; the
// process's allowance of list builds starts afresh for it (earlier tests of the process used it up).
class BookCopy {
public:
    explicit BookCopy(const char* name, const std::string& as = {})
        : mPath(mDir.path() / (as.empty() ? name : as))
    {
        std::filesystem::copy(
            epwingBookPath(name).toStdString(), mPath, std::filesystem::copy_options::recursive);
    }

    QString path() const { return QString::fromStdString(mPath.string()); }

    std::unique_ptr<EBook> book(int subbook = kSampleSubbook) const
    {
        auto book = std::make_unique<EBook>();
        EXPECT_TRUE(book->bind(path()) && book->selectSubbook(subbook));
        return book;
    }

private:
    const ScopedGlobal<std::atomic<int>> mBuilds { gEpwingHeadwordListBuilds, 0 };
    TempDir mDir;
    std::filesystem::path mPath;
};

// Counts the entries read from the book for viewer lines.
class CountingDict : public EPWINGDict {
public:
    using EPWINGDict::EPWINGDict;
    int reads = 0;

protected:
    QByteArray ViewerLine(const HeadwordPosition& position) override
    {
        ++reads;
        return EPWINGDict::ViewerLine(position);
    }
};

SearchSettings settingsWith(SearchMode mode)
{
    SearchSettings settings;
    settings.mode = mode;
    settings.maxEntries = 100;
    return settings;
}

QStringList headwords(const CResults* results)
{
    QStringList rows;
    Result row {};
    for (int32_t i = 0; results && results->GetRow(i, row); ++i)
        rows << (row.root ? u"#"_s : QString()) + QString::fromUtf16(row.uHeadword);
    return rows;
}

} // namespace

TEST(EPWINGDict, TakesItsNamesKindAndEntryCountFromTheSubbook)
{
    const BookCopy copy("testbook");
    const ScopedGlobal builds(gEpwingHeadwordListBuilds, 0);
    EPWINGDict dict(copy.book());
    ASSERT_TRUE(dict.IsReady());
    EXPECT_EQ(dict.GetKind(), DictKind::Epwing);
    EXPECT_STREQ(dict.GetName(), "試験辞書");
    char kind[16] = {};
    EXPECT_STREQ(dict.GetKindName(kind, sizeof kind), "EPWING");
    EXPECT_EQ(dict.GetEncoding(), Encoding::EUCJP);
    EXPECT_EQ(dict.MakeIndex(nullptr), 1);
    const QString list = copy.path() + u"/sample.ldx"_s;
    EXPECT_EQ(dict.GetEntryCount(), QFileInfo(list).size() / kHeadwordRecordSize);
    EXPECT_GT(dict.GetEntryCount(), 0);
    EXPECT_TRUE(QString::fromUtf8(dict.GetPath()).startsWith(copy.path() + u"/sample/"_s));
    EXPECT_GT(dict.GetDataSize(), 0);
    char date[32] = {};
    EXPECT_TRUE(dict.GetCreationDate(date, sizeof date));

    // A second dictionary reads the list and builds nothing.
    EPWINGDict again(copy.book());
    EXPECT_EQ(again.GetEntryCount(), dict.GetEntryCount());
    EXPECT_EQ(gEpwingHeadwordListBuilds.load(), 1);

    // Without a selected subbook the dictionary is not ready.
    auto unselected = std::make_unique<EBook>();
    EXPECT_FALSE(EPWINGDict(std::move(unselected)).IsReady());
}

TEST(EPWINGDict, AListPointingPastTheTextIsRebuiltOnce)
{
    const BookCopy copy("testbook");
    const ScopedGlobal builds(gEpwingHeadwordListBuilds, 0);
    const QString list = copy.path() + u"/sample.ldx"_s;
    const std::vector<HeadwordPosition> stale = { { 1000000, 0 } };
    writeFile(list.toStdString(), headwordListBytes(stale).toStdString());
    EPWINGDict dict(copy.book());
    EXPECT_GT(dict.GetEntryCount(), 1);
    EXPECT_NE(readHeadwordList(list), stale);
}

TEST(EPWINGDict, FindsHeadwordRows)
{
    const BookCopy copy("testbook");
    EPWINGDict dict(copy.book());
    int16_t matched = 0;
    const SearchSettings any = settingsWith(SearchMode::AnyMatch);
    // One hit: the root and one child; the query keeps its hyphen in the root row.
    const SearchResult eat = dict.FindEntries(u"た‐べる"_s, nullptr, &matched, any);
    EXPECT_EQ(headwords(eat.rows.get()), (QStringList { u"#た‐べる"_s, u"たべる【食べる】"_s }));
    EXPECT_EQ(matched, 3);
    EXPECT_EQ(eat.fit, 3);
    Result root {};
    ASSERT_TRUE(eat.rows->GetRow(0, root));
    EXPECT_EQ(root.items, 1);
    EXPECT_EQ(root.fitLen, Result::kWholeKeyFit); // the book matched the whole query
    EXPECT_EQ(eat.rows->GetLevel(), 3);
    // The child row's place is a link target whose text the dictionary reads.
    Result child {};
    ASSERT_TRUE(eat.rows->GetRow(1, child));
    const std::optional<AttributedText> target
        = dict.EntryAtLocation({ 0, child.page, child.offset });
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->text().contains(u"to eat"_s));
    EXPECT_FALSE(dict.EntryAtLocation({ 0, 0, 0 }));
    // The library finds the word without its spaces; the query does not occur in the
    // heading then, and each space lowers the level below -1.
    const SearchResult spacedFound = dict.FindEntries(u"た べる"_s, nullptr, &matched, any);
    const CResults* spaced = spacedFound.rows.get();
    ASSERT_NE(spaced, nullptr);
    EXPECT_EQ(spaced->RowCount(), 2);
    EXPECT_EQ(spaced->GetLevel(), -2);
    // No hit: no result list.
    EXPECT_EQ(dict.FindEntries(u"ない"_s, nullptr, &matched, any).rows, nullptr);
    // Whole-word modes drop headings that are longer once cleaned: たべる食べる is.
    const SearchResult wholeFound
        = dict.FindEntries(u"たべる"_s, nullptr, &matched, settingsWith(SearchMode::WholeText));
    const CResults* whole = wholeFound.rows.get();
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->RowCount(), 0);
}

// A word is a key of the book's word index, whole: a headword or its reading; a heading, a part
// of a key or a word of the text is none, nor a word EUC-JP cannot hold.
TEST(EPWINGDict, WordsAreTheWordIndexsWholeKeys)
{
    struct Case {
        const char16_t* word;
        bool isWord;
    };
    const struct {
        const char* book;
        std::vector<Case> cases;
    } books[] = {
        { "testbook",
            { { u"食べる", true }, { u"たべる", true }, { u"見る", true }, { u"食べ", false },
                { u"たべる【食べる】", false }, { u"to eat", false },
                { u"食べる\U0001F600", false }, { u"", false } } },
        // Debian's edict: the headwords and readings of 2,000 lines around 食べる.
        { "edict",
            { { u"食べる", true }, { u"たべる", true }, { u"食べかけ", true },
                { u"たべかけ", true }, { u"食べか", false }, { u"eat", false } } },
    };
    for (const auto& [name, cases] : books) {
        SCOPED_TRACE(name);
        if (!QFile::exists(epwingBookPath(name) + u"/catalogs"_s))
            continue; // the edict book is made only where Debian's edict is installed
        const BookCopy copy(name);
        EPWINGDict dict(copy.book(0));
        ASSERT_TRUE(dict.IsReady());
        for (const Case& c : cases)
            EXPECT_EQ(dict.HasWord(QString::fromUtf16(c.word)), c.isWord)
                << QString::fromUtf16(c.word).toStdString();
    }
}

TEST(EPWINGDict, CleanedHeadingsDropDelimitersAndLowerAscii)
{
    const struct {
        QString heading;
        std::optional<QString> cleaned;
    } cases[] = {
        { u"Eat, [To]"_s, u"eatto"_s },
        { u"「見る」"_s, u"見る"_s },
        { u"…"_s, std::nullopt },
        { QString(300, u'A'), QString(255, u'a') },
    };
    for (const auto& [heading, cleaned] : cases)
        EXPECT_EQ(cleanHeading(heading), cleaned) << heading.toStdString();
}

TEST(EPWINGDict, EntriesAreFoldedAndTheQueryMarked)
{
    const struct {
        QString entry;
        QString expected;
    } cases[] = {
        { u"\rword\r\r\rmore\n"_s, u"word\rmore"_s },
        { u"a\r\nb\n\rc"_s, u"a\nb\rc"_s },
        { u"\n\nx"_s, u"\nx"_s },
    };
    for (const auto& [entry, expected] : cases) {
        AttributedText output;
        appendEpwingEntry(AttributedText(entry), u"zz"_s, output);
        EXPECT_EQ(output.text(), expected) << entry.toStdString();
    }
    AttributedText marked;
    appendEpwingEntry(AttributedText(u"to eat a meal"_s), u"eat"_s, marked);
    EXPECT_GT(marked.attributesAt(3).pointSize, 0);
    EXPECT_EQ(marked.attributesAt(0).pointSize, 0);
}

TEST(EPWINGDict, SearchWritesOneRecordAndTheRowsArticleHasItsHeader)
{
    const BookCopy copy("testbook");
    EPWINGDict dict(copy.book());
    CStyleTextHandler output(1 << 16, 1000);
    const QByteArray query = QByteArray("\x06") + QByteArray::fromHex("a4bfa4d9a4eb"); // たべる
    int16_t fit = 0;
    int64_t total = 0;
    EXPECT_EQ(dict.Search(reinterpret_cast<const unsigned char*>(query.constData()), output,
                  nullptr, &fit, &total, settingsWith(SearchMode::AnyMatch)),
        1);
    EXPECT_EQ(total, 1);
    EXPECT_EQ(fit, 6);
    ASSERT_EQ(output.Records().size(), 1);
    EXPECT_TRUE(output.Records()[0].text().startsWith(u" たべる【食べる】"_s));

    // Nothing found writes nothing.
    const QByteArray none = QByteArray("\x04") + QByteArray::fromHex("a4caa4a4"); // ない
    EXPECT_EQ(dict.Search(reinterpret_cast<const unsigned char*>(none.constData()), output, nullptr,
                  &fit, &total, settingsWith(SearchMode::AnyMatch)),
        0);
    EXPECT_EQ(output.Records().size(), 1);

    int16_t matched = 0;
    const SearchResult found
        = dict.FindEntries(u"たべる"_s, nullptr, &matched, settingsWith(SearchMode::AnyMatch));
    Result row {};
    ASSERT_NE(found.rows, nullptr);
    ASSERT_TRUE(found.rows->GetRow(1, row));
    const std::optional<AttributedText> article = dict.ContentForResult(u"EAT"_s, row);
    ASSERT_TRUE(article);
    EXPECT_TRUE(article->text().startsWith(u"試験辞書 (1 entry)\r\r"_s))
        << article->text().toStdString();
    const qsizetype eat = article->text().indexOf(u"eat");
    EXPECT_TRUE(article->attributesAt(eat).color);
    // The trailing run of line ends and spaces became one CR.
    EXPECT_TRUE(article->text().endsWith(u"声\r"_s)) << article->text().toStdString();
    // A headword not within the first three characters is put in front.
    std::memset(row.uHeadword, 0, sizeof row.uHeadword);
    row.setUHeadword(u"声"_s);
    EXPECT_TRUE(dict.ContentForResult(std::nullopt, row)
                    ->text()
                    .startsWith(u"試験辞書 (1 entry)\r\r声 たべる"_s));
}

TEST(EPWINGDict, TheViewerServesRequestsInsideItsWindowFromTheCache)
{
    const BookCopy copy("testbook");
    CountingDict dict(copy.book());
    const std::vector<HeadwordPosition> records = readHeadwordList(copy.path() + u"/sample.ldx"_s);
    ASSERT_GE(records.size(), 3u);
    char output[4096] = {};
    const int64_t written = dict.ReadViewerLines(records, 1, 1, output, sizeof output);
    EXPECT_GT(written, 0);
    EXPECT_EQ(output[written - 1], '\r');
    EXPECT_EQ(dict.reads, 2); // from max(1 - 1, 0) to 0 + 2 - 1
    dict.reads = 0;
    const QByteArray second(output, int(written));
    EXPECT_EQ(dict.ReadViewerLines(records, 1, 1, output, sizeof output), written);
    EXPECT_EQ(QByteArray(output, int(written)), second);
    EXPECT_EQ(dict.reads, 0);
    EXPECT_GT(dict.ReadViewerLines(records, 0, 1, output, sizeof output), 0);
    EXPECT_EQ(dict.reads, 0);
    // Outside the window: read again.
    dict.ReadViewerLines(records, 2, 1, output, sizeof output);
    EXPECT_GT(dict.reads, 0);
}

TEST(EPWINGDict, BooksSearchedOnTwoThreadsAtOnceGiveWhatTheyGiveAlone)
{
    // The library keeps the index page of the last search and the last decompressed slice
    // for the whole process: one book on two threads, and two books (one compressed) at once.
    if (!QFile::exists(epwingBookPath("edict") + u"/catalogs"_s))
        GTEST_SKIP() << "no edict book: Debian's edict is not installed";
    const BookCopy edict("edict");
    const BookCopy sample("testbook-ebzip");
    EPWINGDict edictDict(edict.book(0));
    EPWINGDict sampleDict(sample.book());
    ASSERT_TRUE(edictDict.SearchesAtOnce());
    const SearchSettings any = settingsWith(SearchMode::AnyMatch);
    const auto searched = [&](EPWINGDict& dict, const QString& query) {
        int16_t matched = 0;
        const SearchResult rows = dict.FindEntries(query, nullptr, &matched, any);
        const std::optional<AttributedText> article = dict.RenderHits(query, nullptr, any);
        return headwords(rows.rows.get()).join(u'\n') + u"\n"_s
            + withLinks(article.value_or(AttributedText()));
    };
    const struct {
        const char* name;
        EPWINGDict* dicts[2];
        QString queries[2];
    } cases[] = {
        { "one book", { &edictDict, &edictDict }, { u"食べる"_s, u"条件付き"_s } },
        { "one compressed book", { &sampleDict, &sampleDict }, { u"たべる"_s, u"みる"_s } },
        { "two books", { &edictDict, &sampleDict }, { u"条件付"_s, u"たべる"_s } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString alone[2];
        for (int i = 0; i < 2; ++i) {
            alone[i] = searched(*c.dicts[i], c.queries[i]);
            EXPECT_GT(alone[i].size(), 20) << alone[i].toStdString();
        }
        EXPECT_NE(alone[0], alone[1]);
        int differing[2] = {};
        const auto searchRepeatedly = [&](int i) {
            for (int round = 0; round < 40; ++round)
                differing[i] += searched(*c.dicts[i], c.queries[i]) != alone[i];
        };
        std::thread other(searchRepeatedly, 1);
        searchRepeatedly(0);
        other.join();
        EXPECT_EQ(differing[0], 0);
        EXPECT_EQ(differing[1], 0);
    }
}

TEST(EPWINGDict, LanguagesFollowTheNameTitleAndPath)
{
    using Pair = std::pair<int16_t, int16_t>;
    const Pair je { DictLanguage::Japanese, DictLanguage::English };
    const Pair ej { DictLanguage::English, DictLanguage::Japanese };
    const Pair jj { DictLanguage::Japanese, DictLanguage::Japanese };
    const struct {
        QString name, title, path;
        Pair expected;
    } cases[] = {
        { u"英和辞典"_s, {}, {}, ej }, { u"和英辞典"_s, {}, {}, je },
        { u"国語辞典"_s, u"Copyright"_s, u"/books/x/kokugo/honmon"_s, jj },
        { u"Genius"_s, u"和英"_s, u"/英/x/honmon"_s, je }, // the copyright line before the path
        { u"x"_s, u"y"_s, u"/和英/英/honmon"_s, ej }, // only the subbook directory and file
        { u"和"_s, u"英"_s, {}, jj }, // the name decides: 和 alone
    };
    for (const auto& [name, title, path, expected] : cases)
        EXPECT_EQ(epwingLanguages(name, title, path), expected) << name.toStdString();
}
