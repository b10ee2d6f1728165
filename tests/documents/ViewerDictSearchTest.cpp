// The viewer's search of a dictionary finds what the viewer shows of it, for each kind of
// dictionary it shows: entries read a page at a time (StarDict, dictd form), records the
// dictionary formats as it reads them (EDICT, XDXF, DSL) and records shown as stored (ENAMDICT in
// EUC-JP).

#include "documents/viewer/FileController.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

#include "FakeMainWindowDocument.h"
#include "ViewerTestSupport.h"
#include "formats/cdic/CdicWriter.h"
#include "formats/dictzip/DictzipWriter.h"
#include "formats/stardict/StarDictTestSupport.h"
#include "japanese/UserTextEncoding.h"
#include "support/EngineTestSupport.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

namespace {

// Filler lines before the two lines holding the word (more than a page of the viewer), and
// after them.
constexpr int kFillerLines = 60;
constexpr int kLinesAfter = 40;

// A kind of dictionary, with a word shown on two lines below the first page but not stored so
// (except where the dictionary shows its records as stored).
struct DictionaryKind {
    const char* name;
    // Writes the dictionary's files into the Dicts folder: the data file's path.
    std::function<fs::path(const fs::path& dicts)> write;
    QString word;
    // The lines (from 0) showing the word.
    std::array<int64_t, 2> hitLines;
    // Text the files hold that no line shows.
    QStringList notShown { u"not stored anywhere"_s };
};

void PrintTo(const DictionaryKind& kind, std::ostream* out)
{
    *out << kind.name;
}

fs::path writeBytes(const fs::path& path, const std::string& bytes)
{
    writeFile(path, bytes);
    return path;
}

// Numbered entries, then the two texts (under x-neko and y-mike), then more entries of the
// text after.
std::vector<std::pair<std::string, std::string>> entriesAround(
    const std::array<std::string, 2>& texts, const std::string& after)
{
    std::vector<std::pair<std::string, std::string>> entries = numberedEntries(kFillerLines);
    entries.emplace_back("x-neko", texts[0]);
    entries.emplace_back("y-mike", texts[1]);
    for (int i = 0; i < kLinesAfter; ++i)
        entries.emplace_back("z" + std::to_string(i), after);
    return entries;
}

std::string eucJp(const QString& text)
{
    return encodeUserText(text, Encoding::EUCJP).value_or("(none)").toStdString();
}

std::vector<DictionaryKind> dictionaryKinds()
{
    const auto lines = [](int count, const std::function<std::string(int)>& line) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += line(i);
        return text;
    };
    const auto filler = [lines](const auto& line) { return lines(kFillerLines, line); };
    const auto after = [lines](const auto& line) { return lines(kLinesAfter, line); };
    return {
        // The entries of the compressed data: the file's bytes hold no text.
        { "StarDict",
            [](const fs::path& dicts) {
                return writeStarDict(dicts / "stardict" / "pets", "pets",
                    entriesAround({ "猫 a cat", "三毛猫 a calico cat" }, "sample"));
            },
            u"猫"_s, { kFillerLines, kFillerLines + 1 } },
        // Formatted as it is read: the common mark for "(P)", the glosses without slashes,
        // romaji after the reading and a note such as "(uk)" without the marks that style it,
        // a blank after it as in the results.
        { "Edict",
            [filler, after](const fs::path& dicts) {
                return writeBytes(dicts / "edict",
                    sjis("　？？？ /EDICT, Test File/\n" + filler([](int i) {
                        return "見本 [みほん] /(n) sample " + std::to_string(i) + "/\n";
                    }) + "猫 [ねこ] /(n) (uk) cat/(P)/\n"
                        + "三毛猫 [みけねこ] /(n) (uk) cat, calico/(P)/\n" + after([](int i) {
                              return "見本 [みほん] /(n) " + std::to_string(i) + "/\n";
                          })
                        + "見本 [みほん] /(n) last line/\n"));
            },
            u"(uk) cat"_s, { kFillerLines + 1, kFillerLines + 2 },
            // Entries mode shows as many lines as the dictionary counts entries, and the
            // first line is none: the last line is never shown.
            { u"cat/(P)"_s, u"last line"_s } },
        // Shown as stored, in EUC-JP.
        { "EnamdictInEucJp",
            [filler, after](const fs::path& dicts) {
                return writeBytes(dicts / "enamdict",
                    eucJp(QString::fromStdString("　？？？ /ENAMDICT/\n" + filler([](int i) {
                        return "見本 [みほん] /Mihon " + std::to_string(i) + " (s)/\n";
                    }) + "猫田 [ねこた] /Nekota (s)/\n猫山 [ねこやま] /Nekoyama (s)/\n"
                        + after([](int i) {
                              return "見本 [みほん] /Mihon " + std::to_string(i) + "/\n";
                          }))));
            },
            u"猫"_s, { kFillerLines + 1, kFillerLines + 2 } },
        // Articles without their markup.
        { "Xdxf",
            [filler, after](const fs::path& dicts) {
                return writeBytes(dicts / "pets.xdxf",
                    "<xdxf>" + filler([](int i) {
                        return "<ar><k>w" + std::to_string(i) + "</k> sample</ar>";
                    }) + "<ar><k>cat</k> a <b>small</b> cat</ar>"
                        + "<ar><k>kitten</k> a <b>small</b> cat's young</ar>" + after([](int i) {
                              return "<ar><k>z" + std::to_string(i) + "</k> x</ar>";
                          })
                        + "</xdxf>");
            },
            u"a small cat"_s, { kFillerLines + 1, kFillerLines + 2 }, { u"<b>small"_s } },
        // Compressed records of brace markup, shown as plain text.
        { "DictdCompressed",
            [](const fs::path& dicts) {
                CdicOptions brace;
                brace.brace = true;
                const fs::path plain = dicts / "pets.dic";
                EXPECT_TRUE(writeCdicFile(entriesAround({ "{s}{ss}a small cat{/ss}{/s}",
                                                            "{s}{ss}a small calico cat{/ss}{/s}" },
                                              "{s}{ss}sample{/ss}{/s}"),
                    brace, plain.c_str()));
                EXPECT_EQ(dict_data_zip(plain.c_str(), (plain.string() + ".dz").c_str(), false), 0);
                fs::remove(plain);
                return fs::path(plain.string() + ".dz");
            },
            u"small"_s, { kFillerLines, kFillerLines + 1 } },
    };
}

class ViewerDictSearch : public testing::TestWithParam<DictionaryKind>,
                         protected ViewerDictionaryService { };

// Find Next goes from the first line showing the word to the second, then from the top again,
// each hit scrolled to and selected as the page shows it.
TEST_P(ViewerDictSearch, FindsWhatThePageShows)
{
    const DictionaryKind& kind = GetParam();
    const fs::path path = kind.write(data.file("Dicts"));
    std::unique_ptr<CZDict> made = center.owner().CreateDict(path.c_str());
    ASSERT_NE(made, nullptr);
    RecordingProgress progress;
    ASSERT_EQ(made->MakeIndex(&progress), 1);
    CZDict& dict = *made;
    center.owner().AddDict(std::move(made));

    FakeMainWindowDocument main;
    FileController viewer(&center);
    viewer.textView()->attachDocument(&main);
    viewer.resize(700, 400);
    viewer.show();
    viewer.setDict(&dict);
    viewer.setTextMode(ViewerView::kEntriesMode);
    HTextView& view = *viewer.textView();
    ASSERT_GT(kind.hitLines[0], view.visibleLines());

    viewer.searchLineEdit()->setText(kind.word);
    for (const int64_t line : { kind.hitLines[0], kind.hitLines[1], kind.hitLines[0] }) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(searchViewer(viewer));
        EXPECT_EQ(view.lineScroll() + view.textCursor().block().blockNumber(), line);
        EXPECT_EQ(view.textCursor().selectedText(), kind.word);
    }
    // The page is plain text: no mark the dictionary styles its entries by shows as a box.
    const QString page = view.document()->toPlainText();
    EXPECT_FALSE(std::any_of(page.begin(), page.end(), [](QChar c) {
        return c.unicode() < 0x20 && c != u'\n' && c != u'\t';
    })) << page.toStdString();
    for (const QString& text : kind.notShown)
        EXPECT_FALSE(searchViewer(viewer, text)) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ViewerDictSearch, testing::ValuesIn(dictionaryKinds()),
    [](const testing::TestParamInfo<DictionaryKind>& info) { return info.param.name; });

// The search reads the dictionary on a worker as searches do: it holds it, so that a rebuild or
// a removal waits for the lines in reading, and it passes over a dictionary already withdrawn.
TEST_F(ViewerDictSearch, HoldsTheDictionaryAsSearchesDo)
{
    const std::vector<DictionaryKind> kinds = dictionaryKinds();
    const DictionaryKind& kind = kinds.front();
    const fs::path path = kind.write(data.file("Dicts"));
    ASSERT_TRUE(center.installStartDict(QString::fromStdString(path.parent_path().string())));
    CZDict& dict = *center.getDict(center.countDicts() - 1);
    FileController viewer(&center);
    viewer.resize(700, 400);
    viewer.show();
    viewer.setDict(&dict);
    viewer.setTextMode(ViewerView::kEntriesMode);

    dict.SetWithdrawn(true);
    EXPECT_FALSE(searchViewer(viewer, kind.word));
    dict.SetWithdrawn(false);

    // Held for a change (a rebuild), the search waits; once let go, it goes on.
    QSignalSpy ended(&viewer, &ViewerView::searchEnded);
    SearchHold change = dict.HoldForChange();
    viewer.searchAction(kind.word);
    EXPECT_FALSE(ended.wait(300));
    change.unlock();
    ASSERT_TRUE(ended.wait(10'000));
    EXPECT_TRUE(ended.front().front().toBool());
    EXPECT_EQ(viewer.textView()->lineScroll(), kind.hitLines[0]);
}

} // namespace
