// freedict-jpn-eng made into catalogued dictionaries by yomira-mkcdic: a plain UTF-8 ".dic" and,
// with brace records and Debian's dictzip, a ".dic.dz".

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <QStandardPaths>
#include <QStringList>

#include "engine/dict/Results.h"
#include "engine/styled/StyleTextHandler.h"
#include "formats/cdic/CDictionary.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"

using namespace yomira::test;

namespace {

bool run(const QString& program, const QStringList& arguments)
{
    return runProgram(program, arguments).exitCode == 0;
}

// The headwords of the dictd index that begin with the prefix (grep '^prefix').
std::set<QString> indexHeadwordsStartingWith(
    const std::filesystem::path& index, const std::string& prefix)
{
    // A headword can stand on several index lines, and the set keeps it once. A file that cannot
    // be opened gives an empty set.
    std::set<QString> headwords;
    std::ifstream input(index);
    std::string line;
    while (std::getline(input, line)) {
        // The prefix is compared as UTF-8 bytes; the headword is the text before the first tab.
        if (line.compare(0, prefix.size(), prefix) == 0)
            headwords.insert(QString::fromStdString(line.substr(0, line.find('\t'))));
    }
    return headwords;
}

// Lists the headwords that begin with 食べる and looks each one up in the dictd index. The check goes
// one way: a headword missing from the results is not noticed. A failed ASSERT leaves this helper,
// not the test that called it.
void expectTabeRuHeadwords(CDictionary& dict, const std::filesystem::path& index)
{
    ASSERT_TRUE(dict.IsValid()) << dict.GetPath();
    SearchSettings settings;
    settings.mode = SearchMode::BeginsWith;
    int16_t matched = 0;
    const SearchResult resultsFound
        = dict.FindEntries(QStringLiteral("食べる"), nullptr, &matched, settings);
    CResults* results = resultsFound.rows.get();
    ASSERT_NE(results, nullptr);
    Result row;
    ASSERT_TRUE(results->GetRow(0, row));
    EXPECT_TRUE(row.root);
    // Row 0 is the root and does not count itself, which is also why the loop below starts at 1.
    EXPECT_EQ(row.items, results->RowCount() - 1);
    // Counted in characters: 食べる has 3, but 9 bytes in UTF-8.
    EXPECT_EQ(row.fitLen, 3);
    const std::set<QString> headwords = indexHeadwordsStartingWith(index, "食べる");
    for (int i = 1; i < results->RowCount(); ++i) {
        ASSERT_TRUE(results->GetRow(i, row));
        const QString headword = QString::fromUtf16(row.uHeadword);
        EXPECT_TRUE(headwords.count(headword)) << headword.toStdString();
    }
}

// Converts one dictd source twice, plain and with brace records, and compresses the second, so
// that both kinds of file face the same checks. Missing data or a missing dictzip skips the test;
// a failing converter ends it.
TEST(CDictionaryRealData, FreedictJapaneseEnglishAsPlainAndCompressedFiles)
{
    YOMIRA_REQUIRE_REAL_DATA(index, "freedict-jpn-eng.index");
    if (!realDataFile("freedict-jpn-eng.dict.dz"))
        GTEST_SKIP() << "freedict-jpn-eng.dict.dz is missing: run scripts/setup.sh to install it";
    const QString dictzip = QStandardPaths::findExecutable(QStringLiteral("dictzip"));
    if (dictzip.isEmpty())
        GTEST_SKIP() << "dictzip is missing: run scripts/setup.sh to install it";
    TempDir dir;
    const std::string plain = dir.file("jpn-eng.dic").string();
    const std::string brace = dir.file("jpn-eng-brace.dic").string();
    const QString maker = QStringLiteral(YOMIRA_MKCDIC_PROGRAM);
    ASSERT_TRUE(run(maker,
        { "--dictd", QString::fromStdString(index.string()), QString::fromStdString(plain) }));
    ASSERT_TRUE(run(maker,
        { "--brace", "--dictd", QString::fromStdString(index.string()),
            QString::fromStdString(brace) }));
    // dictzip writes its output under the input's name with .dz added, which is the path opened
    // below.
    ASSERT_TRUE(run(dictzip, { QString::fromStdString(brace) }));

    CDictionary plainDict(plain.c_str());
    expectTabeRuHeadwords(plainDict, index);
    CDictionary compressed((brace + ".dz").c_str());
    expectTabeRuHeadwords(compressed, index);

    SearchSettings settings;
    settings.mode = SearchMode::BeginsWith;
    CStyleTextHandler output(131072, 10000);
    int16_t fit = 0;
    int64_t total = 0;
    // The length byte 9 comes before the query: three characters of three bytes each.
    const std::string query = std::string(1, 9) + "食べる";
    ASSERT_GT(compressed.Search(reinterpret_cast<const unsigned char*>(query.c_str()), output,
                  nullptr, &fit, &total, settings),
        0);
    bool found = false;
    const std::string text(output.GetText(), static_cast<size_t>(output.GetLength()));
    for (int run = 0; run < output.GetRunCount(); ++run) {
        // A run ends where the next one begins, and the last at the end of the text.
        const int64_t from = output.GetRun(run).scrpStartChar;
        const int64_t to = run + 1 < output.GetRunCount() ? output.GetRun(run + 1).scrpStartChar
                                                          : output.GetLength();
        // The words must lie inside a run of the HTML font; finding them in another font does not
        // count.
        if (output.GetRun(run).scrpFont == kFontCodeHtmlSecond
            && text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)).find("to eat")
                != std::string::npos)
            found = true;
    }
    EXPECT_TRUE(found);
}

} // namespace
