/*
 * Runs the viewer on full-size data and checks it against answers obtained another way. The edict
 * test scans the raw bytes of the file for its line count and hits, then opens the same file
 * through the shared document controller. The other two tests put a dictionary behind a
 * DictCenter, select it in a FileController by name and compare the line count with the
 * dictionary's own word count. In all three the test environment is made before any window, and
 * the searches run from a known scroll position, since where a search starts decides which hit
 * comes first.
 */
#include "documents/viewer/FileController.h"
#include "documents/viewer/TextViewer.h"

#include <filesystem>
#include <fstream>

#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

#include "DocumentsTestSupport.h"
#include "FakeMainWindowDocument.h"
#include "ViewerTestSupport.h"
#include "dictset/DictCenter.h"
#include "dictset/FakeUiBridge.h"
#include "documents/DocumentController.h"
#include "documents/DocumentWindow.h"
#include "formats/stardict/DictdToStarDict.h"
#include "gui/core/WindowGrab.h"
#include "japanese/EncodingConversion.h"
#include "study/jlpt/JLPT.h"
#include "support/TestSupport.h"
#include "util/files/DataFolder.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;

namespace {

// The numbers (from 0) of the non-empty lines, and of those holding the bytes.
struct EdictLines {
    int64_t count = 0;
    std::vector<int64_t> holding;
};

EdictLines scanLines(const std::filesystem::path& path, const std::string& bytes)
{
    EdictLines lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (line.empty())
            continue;
        // The number is taken before the count goes up, which makes it count from 0 as the
        // viewer's scroll position does.
        if (line.find(bytes) != std::string::npos)
            lines.holding.push_back(lines.count);
        ++lines.count;
    }
    return lines;
}

TEST(ViewerRealData, EdictOpensInATextViewerAndSearchesItsLines)
{
    YOMIRA_REQUIRE_REAL_DATA(edict, "edict");
    TextViewTestEnvironment environment;
    TempDir dir;
    // The viewer writes its line index beside the file it opens, so the test opens a copy in its
    // own folder. That folder holds no index yet, which is why the first opening has to scan.
    const std::filesystem::path copy = dir.file("edict");
    std::filesystem::copy_file(edict, copy);
    DocumentController& controller = DocumentController::shared();
    FakeMainWindowDocument main;
    main.setPage(1);

    // The buffer is larger than needed: the three characters take two bytes each in EUC-JP, 6 in
    // all. Only wordLength bytes go into the search, as the zero bytes after them would match no
    // line.
    QByteArray word(32, '\0');
    int64_t wordLength = 0;
    cfStringToBytes(u"食べる"_s, word.data(), word.size(), Encoding::EUCJP, &wordLength);
    const EdictLines expected = scanLines(copy, std::string(word.constData(), wordLength));
    ASSERT_GT(expected.count, 5'000'000 / 100);
    ASSERT_FALSE(expected.holding.empty());

    const QString path = QString::fromStdString(copy.string());
    controller.openFile(path, Encoding::EUCJP);
    auto* document = dynamic_cast<TextViewer*>(controller.documents().back());
    ASSERT_NE(document, nullptr);
    FileController& viewer = *document->fileViewer();
    viewer.textView()->attachDocument(&main);
    EXPECT_EQ(viewer.fileBlock().source(), CFileBlock::Source::Scanned);
    EXPECT_EQ(viewer.lineCount(), expected.count);
    EXPECT_TRUE(viewer.showInfo().endsWith(u", line 1 of %1"_s.arg(expected.count)))
        << viewer.showInfo().toStdString();
    // The index holds four bytes for each line, so 1000 lines would make a file of 4000 bytes.
    EXPECT_EQ(std::filesystem::file_size(dir.file("edict.idxl")),
        static_cast<uintmax_t>(expected.count * 4));
    EXPECT_EQ(document->window()->title(), u"edict"_s);

    keepGrab(document->window()->grab().toImage(), u"viewer-edict-lines.png"_s);
    viewer.setHexBytesPerLine(0);
    viewer.setTextMode(ViewerView::kHexMode);
    keepGrab(document->window()->grab().toImage(), u"viewer-edict-hex.png"_s);
    EXPECT_TRUE(viewer.textView()->document()->toPlainText().startsWith(u"00000000: "_s));
    // The search below is checked by text line numbers, which rows of hex would not match.
    viewer.setTextMode(ViewerView::kLinesMode);

    // Each search visits the next line holding the word, then wraps to the first.
    HTextView& view = *viewer.textView();
    std::vector<int64_t> visited;
    // One search more than there are hits: with 3 hits it runs 4 times, and the last must come
    // back to the first.
    for (size_t i = 0; i <= expected.holding.size(); ++i) {
        ASSERT_TRUE(searchViewer(viewer, u"食べる"_s)) << i;
        EXPECT_EQ(view.textCursor().selectedText(), u"食べる"_s);
        visited.push_back(view.lineScroll() + view.textCursor().block().blockNumber());
    }
    std::vector<int64_t> wanted = expected.holding;
    wanted.push_back(expected.holding.front());
    EXPECT_EQ(visited, wanted);
    // The closed window goes on a later turn, after this test's main window: a refresh queued
    // before then must not reach it.
    view.attachDocument(nullptr);
    document->close();

    // The second opening reads the line index.
    controller.openFile(path, Encoding::EUCJP);
    auto* again = dynamic_cast<TextViewer*>(controller.documents().back());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->fileViewer()->fileBlock().source(), CFileBlock::Source::Cached);
    EXPECT_EQ(again->fileViewer()->lineCount(), expected.count);
    again->close();
}

TEST(ViewerRealData, FreedictStarDictShowsItsEntries)
{
    YOMIRA_REQUIRE_REAL_DATA(dictDz, "freedict-jpn-eng.dict.dz");
    const std::filesystem::path index = dictDz.parent_path() / "freedict-jpn-eng.index";
    TextViewTestEnvironment environment;
    TemporaryDataFolder data;
    const std::filesystem::path dicts = data.file("Dicts");
    std::filesystem::create_directories(dicts / "stardict");
    ScopedGlobal<std::string> dictsFolder { gDictsFolder, dicts.string() + "/" };
    const DictdConversion converted
        = convertDictdToStarDict(index.c_str(), dictDz.c_str(), (dicts / "stardict").c_str());
    ASSERT_TRUE(converted.ok) << converted.error;
    // Declared before the centre, the bridge is installed when the centre is made and is destroyed
    // after it.
    const auto bridge = std::make_shared<FakeUiBridge>();
    const UiBridge::Installed installed(bridge);
    DictCenter center;
    ASSERT_TRUE(center.installStartDict(QString::fromStdString(converted.folder)));
    // The dictionary just installed is expected at the end of the centre's list.
    CZDict* dict = center.getDict(center.countDicts() - 1);
    ASSERT_NE(dict, nullptr);

    FileController viewer(&center);
    viewer.resize(700, 400);
    viewer.show();
    ASSERT_GE(viewer.dictPopup()->findText(QString::fromUtf8(dict->GetName())), 0);
    viewer.dictSelectionAction(QString::fromUtf8(dict->GetName()));
    viewer.setTextMode(ViewerView::kEntriesMode);
    EXPECT_EQ(viewer.lineCount(), dict->GetEntryCount());
    EXPECT_EQ(viewer.lineCount(), converted.wordCount);
    EXPECT_EQ(viewer.fileBlock().source(), CFileBlock::Source::StarDict);
    const QString shown = viewer.textView()->document()->toPlainText();
    EXPECT_GT(shown.count(u'\n'), 5);
    EXPECT_TRUE(shown.contains(u": "_s));
    // Lines come from the StarDict index, so showing them must leave no line index anywhere under
    // the dictionaries folder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dicts))
        EXPECT_NE(entry.path().extension(), ".idxl") << entry.path();
    keepGrab(viewer.grab().toImage(), u"viewer-freedict-entries.png"_s);

    // Find Next goes to the first entries below the page whose lines, as the page shows them,
    // hold the word.
    HTextView& view = *viewer.textView();
    const int64_t page = view.visibleLines();
    // Reads one line at a time through the viewer itself, so a hit is judged by the shown text and
    // not by the stored bytes. Returns a number not below lineCount() when no line from there on
    // holds the word.
    const auto nextShowing = [&](int64_t from) {
        int64_t line = from;
        while (line < viewer.lineCount()
            && !plainText(viewer.readTextLines(line, 1)).contains(u"猫"_s))
            ++line;
        return line;
    };
    // Starting below the page fits the search only while no entry on the first page shows the
    // word, because a hit on the visible page is selected there first.
    const int64_t first = nextShowing(page);
    const int64_t second = nextShowing(first + 1);
    // Covers the first hit too: had it not been found, the second scan would start past the end
    // and return that number.
    ASSERT_LT(second, viewer.lineCount());
    view.scrollToLine(0);
    viewer.searchLineEdit()->setText(u"猫"_s);
    for (const int64_t line : { first, second }) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(searchViewer(viewer));
        EXPECT_EQ(view.lineScroll() + view.textCursor().block().blockNumber(), line);
        EXPECT_EQ(view.textCursor().selectedText(), u"猫"_s);
    }
    keepGrab(viewer.grab().toImage(), u"viewer-freedict-found.png"_s);
}

// The vocabulary the build makes from the JLPT lists and edict, read by word lines.
TEST(ViewerRealData, TheShippedJLPTVocabularyShowsItsWordsByLine)
{
    TextViewTestEnvironment environment;
    TemporaryDataFolder data;
    const auto bridge = std::make_shared<FakeUiBridge>();
    const UiBridge::Installed installed(bridge);
    DictCenter center;
    JLPT& jlpt = sharedJLPT();
    if (jlpt.WordCount() == 0)
        GTEST_SKIP() << "the build made no JLPT data";
    // The one JLPT dictionary of the process is made on first use: an earlier test of the same
    // process may have made it from its own data folder.
    if (jlpt.DataFilePath().find("share") == std::string::npos)
        GTEST_SKIP() << "the JLPT dictionary was made before this test, from "
                     << jlpt.DataFilePath();

    FileController viewer(&center);
    viewer.resize(720, 420);
    viewer.show();
    ASSERT_GE(viewer.dictPopup()->findText(u"JLPT"_s), 0);
    viewer.dictSelectionAction(u"jlpt"_s);
    viewer.setTextMode(ViewerView::kEntriesMode);
    EXPECT_EQ(viewer.lineCount(), jlpt.WordCount());
    viewer.textView()->scrollToLine(0);
    // Word 0 is the first word of JLPT 4; its line is word, reading and meaning.
    const std::optional<QString> first = jlpt.getJLPTWordString(3, 0);
    ASSERT_TRUE(first);
    const QString shown = viewer.textView()->document()->toPlainText();
    // The word string can run on after a CR; only the part before the first CR is compared, or the
    // whole string if it has none. For example, "a\tb\rc" is compared as "a\tb".
    EXPECT_TRUE(shown.startsWith(first->section(u'\r', 0, 0))) << shown.left(80).toStdString();
    EXPECT_GT(shown.count(u'\n'), 10);
    grabWhenAsked(viewer, u"jlpt-viewer-shipped"_s);
}

} // namespace
