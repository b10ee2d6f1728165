// The kanji dictionary's article on the word-search page: each kanji of the found text under
// itself in large type, then its entry.

#include "mainwindow/ArticleBuild.h"

#include <QTextDocument>

#include <gtest/gtest.h>

#include "kanji/KanjiTestSupport.h"

using namespace yomira::test;

namespace {

class KanjiArticle : public KanjidicRealData {
protected:
    KanjiArticle()
        : KanjidicRealData({})
    {
    }
};

} // namespace

// The heading is the kanji itself: its UTF-8 bytes once read as Shift-JIS made "豌ｴ" of 水.
TEST_F(KanjiArticle, EachEntryIsHeadedByItsKanji)
{
    for (const QString& found :
        { QStringLiteral("水"), QStringLiteral("食べる"), QStringLiteral("猫舌") }) {
        const std::unique_ptr<QTextDocument> article
            = kanjiEntriesDocument(*mDict, found, StyleConverter::Context {});
        ASSERT_NE(article, nullptr) << found.toStdString();
        const QString text = article->toPlainText();
        EXPECT_EQ(text.section(u'\n', 0, 0), found.left(1)) << text.left(80).toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("豌"))) << text.left(80).toStdString();
    }
}
