#include "documents/pdf/PdfLookup.h"

#include <atomic>

#include <QFile>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "PdfLookupTestSupport.h"
#include "documents/pdf/TranslationMemory.h"
#include "util/process/ParallelWork.h"

using namespace Qt::StringLiterals;

namespace {

const QHash<QString, QString> kEntries = {
    { u"勉強"_s, u"study\tべんきょう"_s },
    { u"勉強する"_s, u"to study\tべんきょうする"_s },
    { u"食べる"_s, u"to eat, to live on\tたべる"_s },
    { u"日本"_s, u"Japan\tにほん"_s },
};

QString describe(const QList<TranslationRow>& rows)
{
    QStringList parts;
    for (const TranslationRow& row : rows)
        parts << row.word + u"="_s + row.translation + u"/"_s + row.reading;
    return parts.join(u" | "_s);
}

} // namespace

TEST(PdfLookup, RowsJoinAKanjiWordWithTheNextWhenThePairIsKnown)
{
    struct Case {
        QStringList tokens;
        QString rows;
    };
    const QList<Case> cases = {
        { { u"勉強"_s, u"する"_s }, u"勉強する=to study/べんきょうする"_s },
        // The pair is unknown: the kanji word alone, the kana word showing itself twice.
        { { u"勉強"_s, u"を"_s }, u"勉強=study/べんきょう | を=を/"_s },
        { { u"猫"_s }, u"猫=N/A/"_s },
        { { u"j勉強"_s }, u"勉強=study/べんきょう"_s },
        // Only a Japanese word is joined.
        { { u"日本"_s, u"abc"_s }, u"日本=Japan/にほん | abc=abc/"_s },
        { { u"食べる"_s }, u"食べる=to eat, to live on/たべる"_s },
    };
    for (const Case& c : cases) {
        EmptyMemory memory;
        const CountingGlosses::Installed glosses(std::make_shared<CountingGlosses>(kEntries));
        EXPECT_EQ(describe(translationRows(c.tokens)), c.rows)
            << c.tokens.join(u","_s).toStdString();
    }

    // Without a dictionary every kanji word is N/A and no quick gloss is offered.
    EmptyMemory memory;
    EXPECT_EQ(describe(translationRows({ u"勉強"_s, u"です"_s })), u"勉強=N/A/ | です=です/"_s);
    EXPECT_FALSE(quickGlossForWord(u"勉強"_s).has_value());
}

TEST(PdfLookup, AWordIsLookedUpOnceAndTheMemoryFileReadsBackEqual)
{
    EmptyMemory memory;
    auto glosses = std::make_shared<CountingGlosses>(kEntries);
    const CountingGlosses::Installed installed(glosses);

    EXPECT_EQ(translateWord(u"勉強"_s), u"study\tべんきょう"_s);
    // From the memory: the gloss alone, without a leading blank.
    EXPECT_EQ(translateWord(u"勉強"_s), u"study"_s);
    EXPECT_EQ(quickGlossForWord(u"勉強"_s), u"study"_s);
    EXPECT_EQ(describe(translationRows({ u"勉強"_s })), u"勉強=study/"_s);
    EXPECT_EQ(glosses->lookups.value(u"勉強"_s), 1);
    EXPECT_EQ(quickGlossForWord(u"...日本!"_s), u"Japan"_s); // edge delimiters stripped
    EXPECT_EQ(TranslationMemory::shared().lookup(u"勉強"_s),
        QStringList({ u"study"_s, u"べんきょう"_s }));

    TranslationMemory& shared = TranslationMemory::shared();
    EXPECT_EQ(shared.add(QString(), u"x"_s, QString()), -1);
    EXPECT_EQ(shared.add(u"勉強"_s, u"other"_s, QString()), 0);
    const QStringList before = shared.items();
    ASSERT_EQ(shared.save(TranslationMemory::filePath()), 0);
    QFile file(TranslationMemory::filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().endsWith('\r'));

    // Export needs a memory loaded from a file that exists, and another path.
    EXPECT_EQ(shared.exportTo(TranslationMemory::exportPath()), -1);
    shared.clear();
    EXPECT_EQ(shared.load(TranslationMemory::filePath()), 0);
    EXPECT_EQ(shared.items(), before);
    EXPECT_EQ(shared.exportTo(TranslationMemory::filePath()), -1);
    EXPECT_EQ(shared.exportTo(TranslationMemory::exportPath()), 0);
    EXPECT_EQ(shared.load(memory.dir.path().string().c_str() + u"/absent.txt"_s), -1);
}

// A translation fills the memory on the pool while the view reads it on the main thread: words
// added and looked up from several threads at once are each kept once, in order.
TEST(PdfLookup, TheMemoryTakesWordsFromSeveralThreadsAtOnce)
{
    const EmptyMemory empty;
    TranslationMemory& memory = TranslationMemory::shared();
    constexpr int kWords = 400;
    std::atomic<int> added = 0;
    std::atomic<int> missing = 0;
    runEach(4, [&](int part) {
        for (int word = 0; word < kWords; ++word) {
            const QString key = u"w%1"_s.arg(word, 4, 10, QLatin1Char('0'));
            added += memory.add(key, QString::number(part), u"r"_s);
            missing += !memory.lookup(key);
        }
    });
    EXPECT_EQ(added, kWords);
    EXPECT_EQ(missing, 0);
    const QStringList items = memory.items();
    ASSERT_EQ(items.size(), kWords);
    for (int word = 0; word < kWords; ++word)
        EXPECT_TRUE(items[word].startsWith(u"w%1 "_s.arg(word, 4, 10, QLatin1Char('0')))) << word;
}

TEST(PdfLookup, TheInterlinearTextWrapsItsColumnsBefore1000Points)
{
    const QFont font(u"Noto Sans CJK JP"_s);
    QList<TranslationRow> rows;
    for (int i = 0; i < 40; ++i)
        rows.append({ u"勉強%1"_s.arg(i), u"study number %1"_s.arg(i), QString() });
    const std::unique_ptr<QTextDocument> text = interlinearTranslationText(rows, font);
    QFont wordFont(font);
    wordFont.setPointSizeF(14);
    QFont glossFont(font);
    glossFont.setPointSizeF(12);
    const QFontMetricsF wordMetrics(wordFont);
    const QFontMetricsF glossMetrics(glossFont);
    QStringList lines;
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next())
        lines << block.text();
    ASSERT_GE(lines.size(), 5);
    EXPECT_TRUE(lines.last().isEmpty()); // the closing line
    lines.removeLast();
    ASSERT_EQ(lines.size() % 2, 0);
    EXPECT_GT(lines.size(), 2) << "forty columns fit on one line";
    int words = 0;
    for (int i = 0; i < lines.size(); i += 2) {
        const QString trimmedWords = lines[i].trimmed();
        EXPECT_LE(wordMetrics.horizontalAdvance(trimmedWords), kInterlinearLineWidth);
        EXPECT_LE(glossMetrics.horizontalAdvance(lines[i + 1].trimmed()), kInterlinearLineWidth);
        words += int(trimmedWords.split(u' ', Qt::SkipEmptyParts).size());
        // Each word stands above its gloss: the same column starts.
        const QString firstWord = trimmedWords.section(u' ', 0, 0);
        EXPECT_TRUE(lines[i + 1].startsWith(u"study number "_s + firstWord.mid(2)));
    }
    EXPECT_EQ(words, 40);

    // A first column wider than the line closes the (empty) pending lines before it.
    const std::unique_ptr<QTextDocument> wide
        = interlinearTranslationText({ { u"長"_s, QString(200, u'x'), QString() } }, font);
    const QStringList wideLines = wide->toPlainText().split(u'\n');
    ASSERT_EQ(wideLines.size(), 5);
    EXPECT_TRUE(wideLines[0].isEmpty());
    EXPECT_TRUE(wideLines[1].isEmpty());
    EXPECT_TRUE(wideLines[2].startsWith(u"長"_s));
    // The gloss line is blue.
    EXPECT_EQ(wide->findBlockByNumber(3).begin().fragment().charFormat().foreground().color(),
        QColor(0, 0, 255));
}
