#pragma once

// The books make_test_books.sh builds for the EPWING tests, and a fixture that opens the
// sample subbook of the test book.

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include <QString>

#include "formats/epwing/EBook.h"

namespace yomira::test {

// A book folder of the fixture: "testbook", "testbook-ebzip" or "edict".
inline QString epwingBookPath(const char* name)
{
    return QString::fromStdString((std::filesystem::path(YOMIRA_EPWING_BOOKS_DIR) / name).string());
}

inline constexpr int kSampleSubbook = 0;
inline constexpr int kKeywordOnlySubbook = 1;

// The text with one "[text|url]" per linked run, for comparing whole entries.
inline QString withLinks(const AttributedText& text)
{
    QString shown;
    for (const AttributedText::Run& run : text.runs()) {
        const QString part = text.text().mid(run.start, run.length);
        shown += run.attributes.link.isEmpty()
            ? part
            : QStringLiteral("[%1|%2]").arg(part, run.attributes.link);
    }
    return shown;
}

// A hit at the element's text.
inline EB_Hit hitOf(const DictionaryElement& element)
{
    EB_Hit hit {};
    hit.text = { element.anchor().page, element.anchor().offset };
    return hit;
}

class SampleBookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(book.bind(epwingBookPath("testbook")));
        ASSERT_TRUE(book.selectSubbook(kSampleSubbook));
    }

    // The first hit of a word search.
    DictionaryElement firstHit(const QString& word)
    {
        const QList<DictionaryElement> found = book.search(word, EBook::kWordSearch, 2);
        EXPECT_EQ(found.size(), 2) << word.toStdString();
        return found.value(1, DictionaryElement({}, {}));
    }

    EBook book;
};

} // namespace yomira::test
