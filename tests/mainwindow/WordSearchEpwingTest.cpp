// An EPWING book in the Dicts folder, as a user meets it on the word page: the book that the
// EPWING tests make with FreePWING (a sample entry with a reference, a picture and a sound)
// beside a small EDICT file. The book is made afresh into a temporary folder.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMediaPlayer>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTreeView>

#include <gtest/gtest.h>

#include "DocumentsTestSupport.h"
#include "browser/BrowserProfile.h"
#include "dictset/DictCenter.h"
#include "documents/DocumentWindow.h"
#include "documents/MyTextView.h"
#include "engine/dict/ZDict.h"
#include "mainwindow/WordSearch.h"
#include "mainwindow/YomiraDocument.h"
#include "support/LoadedDictionarySet.h"
#include "support/ProgramRun.h"
#include "support/EngineTestSupport.h"
#include "support/QStringPrinters.h"
#include "support/WordSearchWait.h"
#include "util/files/DataFolder.h"
#include "gui/core/GuiTestSupport.h"
#include "gui/core/MediaTestSupport.h"
#include "gui/core/WordSound.h"
#include "util/process/Defaults.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

namespace {

// The book's sample subbook is named after its title.
const QString kBookName = u"試験辞書"_s;

// The first link of the document whose target begins so, and the position of its first
// character; none when there is none.
std::optional<std::pair<QString, int>> firstLink(
    const QTextDocument& document, const QString& prefix)
{
    // Links are character formats, so the search goes through each block's fragments, in document
    // order.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString href = fragment.charFormat().anchorHref();
            if (href.startsWith(prefix))
                return std::pair(href, fragment.position());
        }
    }
    // Callers assert on this before they click, as an article without such a link gives nothing to
    // follow.
    return std::nullopt;
}

// The pictures of the document that a view can draw.
int drawablePictures(QTextDocument& document)
{
    int pictures = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            // The format holds only a name; the picture is what the document finds under it. A
            // name that leads to nothing gives a null image and is not counted.
            const QVariant image = document.resource(
                QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
            if (!image.value<QImage>().isNull())
                ++pictures;
        }
    }
    return pictures;
}

// The strongly red and the strongly blue pixels of the image within the rectangle: the Japanese
// flag's disc and the stripes and canton of the English one; text and the selection are neither.
std::pair<int, int> flagColouredPixels(const QImage& image, const QRect& area)
{
    int red = 0;
    int blue = 0;
    // A QRect's bottom and right are its last row and column, hence <= in both loops. The area has
    // to lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each test adds 0 or 1. Black text fails both, as its red is not above 150 nor its
            // blue above 90; white fails both through its green of 255.
            red += pixel.red() > 150 && pixel.green() < 90 && pixel.blue() < 90;
            blue += pixel.blue() > 90 && pixel.red() < 80 && pixel.green() < 80;
        }
    }
    return { red, blue };
}

// The book and the loaded dictionary set are made once for the suite, as they are costly, and each
// test gets a window of its own over them. When the book cannot be made, each test is skipped with
// the reason.
class WordSearchEpwing : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sBooks = std::make_unique<TempDir>();
        // The script gets the folder to write into and a second path, which nothing here creates.
        const ProgramRun make = runProgram(u"/bin/sh"_s,
            { QString::fromStdString(testSourceFile("formats/epwing/make_test_books.sh").string()),
                QString::fromStdString(sBooks->path().string()),
                QString::fromStdString((sBooks->path() / "no-edict").string()) });
        // A machine without the tools skips the tests instead of failing them. The set and the
        // centre stay null, so SetUp has to look at the reason before anything uses them.
        if (make.exitCode != 0) {
            sSkipReason = "the test book could not be made (FreePWING and eb-utils are "
                          "installed by scripts/setup.sh): "
                + make.err;
            return;
        }
        // The function fills the Dicts folder that the set is loaded from, so the book and the
        // edict file both have to be written in it.
        sSet = std::make_unique<LoadedDictionarySet>([](const fs::path& dicts) {
            fs::create_directories(dicts / "epwing");
            fs::copy(sBooks->path() / "testbook", dicts / "epwing" / "testbook",
                fs::copy_options::recursive);
            // EUC-JP: 食べる [たべる] /(v1,vt) (1) to eat/(2) to live on/(P)/
            writeFile(dicts / "edict",
                "\xA1\xA9\xA1\xA9\xA1\xA9 /EDICT test/\n"
                "\xBF\xA9\xA4\xD9\xA4\xEB [\xA4\xBF\xA4\xD9\xA4\xEB] /(v1,vt) (1) to eat/(2) to "
                "live on/(P)/\n");
        });
        // Borrowed from the set, and valid only until TearDownTestSuite resets it.
        sCenter = &sSet->center();
    }
    static void TearDownTestSuite()
    {
        // The set goes before the folder its book was copied from, the reverse of the order they
        // were made in.
        sSet.reset();
        sBooks.reset();
    }
    void SetUp() override
    {
        // The test body does not run after a skip, but TearDown does, with main still null.
        if (!sSkipReason.empty())
            GTEST_SKIP() << sSkipReason;
        main = std::make_unique<YomiraDocument>();
        main->makeWindowControllers();
        main->window()->resize(1000, 600);
        // Shown at a fixed size, so that the outline has a layout to measure and the grabs have
        // something to draw.
        main->window()->show();
    }
    void TearDown() override
    {
        // Null after a skipped SetUp.
        if (main)
            main->close();
    }

    // Types the word into the word page's field and presses Return.
    void type(const QString& word)
    {
        main->wordSearchPage().searchField()->setText(word);
        QTest::keyClick(main->wordSearchPage().searchField(), Qt::Key_Return);
        // The search may still be running when the key press returns. Waiting here lets a test
        // read the rows directly after this call.
        EXPECT_TRUE(yomira::test::searchSettled(*main->wordSearchPage().wordSearch()));
    }
    // The top-level row of the book; invalid when the outline has none.
    QModelIndex bookRow() const
    {
        const ResultOutlineModel& model = main->wordSearchPage().wordSearch()->model();
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row, 0);
            // The title role is compared because the shown text may carry the count as well.
            if (index.data(ResultOutlineModel::TitleRole).toString() == kBookName)
                return index;
        }
        return {};
    }
    void select(const QModelIndex& index)
    {
        // Replaces the selection, so the article belongs to this row alone; it is then waited for,
        // as the search was.
        main->wordSearchPage().headwordView()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        EXPECT_TRUE(articleSettled(*main->wordSearchPage().wordSearch()));
    }
    // The cast is unchecked and relies on the window's word text view being a MyTextView.
    MyTextView& article() const { return *static_cast<MyTextView*>(main->wordTextView()); }
    QString articleText() const { return article().toPlainText(); }

    // Empty means that the set was loaded and the tests can run.
    static inline std::string sSkipReason;
    static inline std::unique_ptr<TempDir> sBooks;
    static inline std::unique_ptr<LoadedDictionarySet> sSet;
    static inline DictCenter* sCenter = nullptr;
    std::unique_ptr<YomiraDocument> main;
};

TEST_F(WordSearchEpwing, TheBooksRowShowsItsEntriesAndItsHeadwordsShowTheirArticles)
{
    type(u"たべる"_s);
    const QModelIndex book = bookRow();
    ASSERT_TRUE(book.isValid()) << "no row for the book";
    // One entry of the book matches, and the title line below repeats it as 1 entry.
    EXPECT_EQ(book.data(ResultOutlineModel::CountRole).toInt(), 1);

    // The book's own row: its title line and the entry, rendered by the book.
    select(book);
    // Taken afresh after each selection, since the text is a copy and does not follow the view.
    QString text = articleText();
    // The name has no letters with case, so toUpper leaves it as it is here.
    EXPECT_TRUE(text.contains(kBookName.toUpper() + u" (1 entry)"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"to eat"_s)) << text.toStdString();
    EXPECT_TRUE(firstLink(*article().document(), u"x-yomira-eb:jump"_s));
    EXPECT_GE(drawablePictures(*article().document()), 1) << "the colour graphic";

    // The headword row: the book's article of that entry, with its heading first.
    const QModelIndex headword = main->wordSearchPage().wordSearch()->model().index(0, 0, book);
    // The headword is the first child of the book's row, so the book must have given a record
    // beside its root.
    ASSERT_TRUE(headword.isValid());
    select(headword);
    text = articleText();
    // Here the title line has to open the text, where the book's own row only has to contain it.
    EXPECT_TRUE(text.startsWith(kBookName + u" (1 entry)"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"たべる【食べる】"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"強調"_s));
    // The picture and the two gaiji glyphs.
    EXPECT_EQ(drawablePictures(*article().document()), 3);
    keepGrab(main->window()->grab().toImage(), u"word-search-epwing.png"_s);

    // The other dictionary keeps its row.
    bool edictRow = false;
    // The same search must also have found the edict entry; a book among the results does not push
    // it out.
    const ResultOutlineModel& model = main->wordSearchPage().wordSearch()->model();
    for (int row = 0; row < model.rowCount(); ++row)
        edictRow
            |= model.index(row, 0).data(ResultOutlineModel::TitleRole).toString() == u"edict"_s;
    EXPECT_TRUE(edictRow);
}

TEST_F(WordSearchEpwing, AReferenceOpensTheEntryItLeadsToAndASoundReferencePlays)
{
    type(u"たべる"_s);
    const QModelIndex book = bookRow();
    ASSERT_TRUE(book.isValid());
    select(main->wordSearchPage().wordSearch()->model().index(0, 0, book));

    const auto sound = firstLink(*article().document(), u"x-yomira-eb:sound"_s);
    ASSERT_TRUE(sound) << articleText().toStdString();
    // Given the target and its position in the text, as for a click on the link itself.
    article().clickedOnLink(sound->first, sound->second);
    const CSound& played = main->wordSearchPage().wordSearch()->sound();
    ASSERT_TRUE(played.IsLoaded());
    // RIFF is the opening of a WAV file, so the reference was turned into a whole sound file and
    // not bare samples.
    EXPECT_TRUE(played.Data().startsWith("RIFF"));
    ASSERT_NE(played.Player(), nullptr);
    // Without a working media backend the data above is all that can be checked.
    if (played.Player()->isAvailable()) {
        // Waits for the player to finish loading, which has to come before the duration is read.
        EXPECT_NE(settledStatus(*played.Player()), QMediaPlayer::InvalidMedia)
            << played.Player()->errorString().toStdString();
        EXPECT_GT(played.Player()->duration(), 0);
    }

    // Still found in the same article, so playing the sound did not replace it.
    const auto jump = firstLink(*article().document(), u"x-yomira-eb:jump"_s);
    ASSERT_TRUE(jump);
    article().clickedOnLink(jump->first, jump->second);
    const QString text = articleText();
    EXPECT_TRUE(text.contains(u"みる【見る】"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"to see"_s)) << text.toStdString();
    // The entry replaces the article it was opened from and is not added below it.
    EXPECT_FALSE(text.contains(u"to eat"_s)) << text.toStdString();
}

TEST_F(WordSearchEpwing, BrokenReferencesLeaveTheArticleAndSayWhy)
{
    type(u"たべる"_s);
    const QModelIndex book = bookRow();
    ASSERT_TRUE(book.isValid());
    select(main->wordSearchPage().wordSearch()->model().index(0, 0, book));
    // Goes from the row to its dictionary, from there to its index in the set, and so to the
    // number by which references name a book.
    const int32_t number
        = sCenter->getDict(sCenter->indexOfDict(main->wordSearchPage().wordSearch()->model().dict(book)))
              ->GetBookNumber();
    ASSERT_GT(number, 0);
    EXPECT_EQ(main->wordSearchPage().wordSearch()->findDict(number), main->wordSearchPage().wordSearch()->model().dict(book));
    // No dictionary has this number, which the links below use for an unknown book.
    EXPECT_EQ(main->wordSearchPage().wordSearch()->findDict(number + 100), nullptr);

    // The state that each broken link has to leave as it is.
    const QString shown = articleText();
    const int rows = main->wordSearchPage().wordSearch()->model().rowCount();
    struct Case {
        QString link;
        QString info;
    };
    const QString nowhere = u"The reference leads nowhere."_s;
    const QString noSound = u"The sound is missing."_s;
    // A jump and a sound fail in two ways each: at the book, with number + 100, and at the place
    // within a known book, with a page far past its end.
    for (const Case& broken : {
             Case { u"x-yomira-eb:jump?book=%1&page=1&offset=0"_s.arg(number + 100), nowhere },
             Case { u"x-yomira-eb:jump?book=%1&page=999999&offset=0"_s.arg(number), nowhere },
             Case { u"x-yomira-eb:sound?book=%1&from=999999.0&to=999999.8"_s.arg(number), noSound },
             Case { u"x-yomira-eb:sound?book=%1&from=1.0&to=1.8"_s.arg(number + 100), noSound },
         }) {
        // Emptied so that the message must come from this click and not from the case before.
        main->browserPane().infoField()->clear();
        // These links are not in the article, so the position is only a filler.
        article().clickedOnLink(broken.link, 0);
        EXPECT_EQ(main->browserPane().infoField()->text(), broken.info) << broken.link.toStdString();
        EXPECT_EQ(articleText(), shown) << broken.link.toStdString();
        EXPECT_EQ(main->wordSearchPage().wordSearch()->model().rowCount(), rows);
    }
}

TEST_F(WordSearchEpwing, TheOutlineShowsTheLanguageFlagsOnlyWhileTheSettingIsOn)
{
    // On first and off second, so the setting is off when the last part of the test begins.
    for (const bool useFlag : { true, false }) {
        // Set before the search, so the rows are made with it in force.
        defaultsSetBoolForKey(useFlag, u"dict:useFlag"_s);
        type(u"食べる"_s);
        const ResultOutlineModel& model = main->wordSearchPage().wordSearch()->model();
        QModelIndex edict;
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.index(row, 0).data(ResultOutlineModel::TitleRole).toString() == u"edict"_s)
                edict = model.index(row, 0);
        }
        // The flags are looked for on the edict row, so it has to be among the results.
        ASSERT_TRUE(edict.isValid());
        QTreeView& outline = *main->wordSearchPage().headwordView();
        outline.viewport()->update();
        const QImage grabbed = outline.viewport()->grab().toImage();
        // The grabbed image is in device pixels, visualRect in logical ones. At a ratio of 2 the
        // 48 wide area becomes 96 pixels wide.
        const qreal scale = grabbed.devicePixelRatio();
        const QRect row = outline.visualRect(edict);
        // Where the two flags go: the start of the row, a little more than two flags wide.
        const QRect flags(QPoint(int(row.left() * scale), int(row.top() * scale)),
            QSize(int(48 * scale), int(row.height() * scale)));
        const auto [red, blue] = flagColouredPixels(grabbed, flags);
        if (useFlag) {
            EXPECT_GT(red, 0) << "the Japanese flag";
            EXPECT_GT(blue, 0) << "the English flag";
            keepGrab(grabbed, u"outline-with-flags.png"_s);
        } else {
            // Not one pixel may match, which holds only because text and selection colours fall
            // outside both tests.
            EXPECT_EQ(red, 0);
            EXPECT_EQ(blue, 0);
            keepGrab(grabbed, u"outline-without-flags.png"_s);
        }
    }
    // Turned on while the results stand: the rows follow without a new search.
    const ResultOutlineModel& model = main->wordSearchPage().wordSearch()->model();
    // Taken once and used on both sides of the change, which works because no search rebuilds the
    // rows in between.
    const QModelIndex first = model.index(0, 0);
    ASSERT_TRUE(first.isValid());
    // The setting is still off from the last pass, so the row offers no languages.
    ASSERT_TRUE(first.data(ResultOutlineModel::FlagLanguagesRole).isNull());
    defaultsSetBoolForKey(true, u"dict:useFlag"_s);
    EXPECT_FALSE(first.data(ResultOutlineModel::FlagLanguagesRole).isNull());
}

} // namespace
