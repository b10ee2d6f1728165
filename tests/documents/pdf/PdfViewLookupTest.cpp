#include <chrono>
#include <optional>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include "DocumentTestFakes.h"
#include "DocumentsTestSupport.h"
#include "PdfLookupTestSupport.h"
#include "PdfTestSupport.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "documents/MyTextView.h"
#include "documents/TextDocument.h"
#include "documents/pdf/PdfDocument.h"
#include "documents/pdf/PdfViewEdit.h"
#include "engine/index/DictIndex.h"
#include "engine/gui/ProgressWindow.h"
#include "engine/gui/ProgressJob.h"
#include "support/GuiStallWatch.h"
#include "support/PoolThreadRecord.h"
#include "util/process/CancelToken.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;

namespace {

const QString k31 = QString(31, u'l');
const QString k32 = QString(32, u'i');

class RecordingYomira : public RecordingDocument, public FakeMainWindowDocument {
public:
    RecordingYomira()
        : RecordingDocument(DocumentTypes::kYomira)
    {
    }
};

struct LookupEnvironment {
    PrivateSettings settings;
    EmptyMemory memory;
    ControllerFixture fixture { {
        { DocumentTypes::kPdf, [] { return std::make_unique<PdfDocument>(); } },
        { DocumentTypes::kUtf8,
            [] { return std::make_unique<TextDocument>(DocumentTypes::kUtf8); } },
        { DocumentTypes::kYomira, [] { return std::make_unique<RecordingYomira>(); } },
    } };

    PdfDocument* open(const QList<QStringList>& pages)
    {
        const QString file
            = QDir(QString::fromStdString(memory.dir.path().string())).filePath(u"paper.pdf"_s);
        writeTestPdf(file, pages);
        DocumentController::shared().openFile(file, Encoding::DetectAutomatically);
        for (Document* document : DocumentController::shared().documents()) {
            if (auto* pdf = dynamic_cast<PdfDocument*>(document))
                return pdf;
        }
        return nullptr;
    }
};

bool selectWord(PdfViewEdit& view, const QString& word)
{
    for (int page = 0; page < view.pageCount(); ++page) {
        QString text;
        for (const PdfViewEdit::PageChar& c : view.pageChars(page))
            text += c.text;
        const qsizetype at = text.indexOf(word);
        if (at >= 0) {
            view.setSelection({ page, int(at), int(at + word.size() - 1) });
            return true;
        }
    }
    return false;
}

// Translates and waits for the translation's end: whether it completed.
bool translateAndWait(PdfViewEdit& view)
{
    ProgressJob* job = view.translateSelection();
    if (!job)
        return false;
    QSignalSpy finished(job, &ProgressJob::finished);
    return finished.wait(60000) && finished.first().first().toBool();
}

QStringList lookupTitles(QMenu& menu)
{
    QStringList titles;
    bool after = false;
    for (QAction* action : menu.actions()) {
        after = after || action->text() == u"Translate"_s;
        if (after && action->text() != u"Translate"_s)
            titles << (action->isSeparator() ? u"--"_s : action->text());
    }
    return titles;
}

} // namespace

TEST(PdfViewLookup, TheContextMenuOffersAGlossAndASearchForShortSelections)
{
    LookupEnvironment environment;
    const CountingGlosses::Installed glosses(std::make_shared<CountingGlosses>(
        QHash<QString, QString> { { u"勉強"_s, u"study\tべんきょう"_s } }));
    PdfDocument* document = environment.open({ { u"日本語を勉強する"_s, k31, k32 } });
    ASSERT_NE(document, nullptr);
    PdfViewEdit& view = *document->pdfView();

    struct Case {
        QString selection;
        QStringList items;
    };
    const QList<Case> cases = {
        { u"勉強"_s, { u"--"_s, u"勉強 : study"_s, u"Search in Yomira: 勉強"_s } },
        { u"する"_s, { u"Search in Yomira: する"_s } }, // kana only: no gloss, no separator
        { u"日本"_s, { u"Search in Yomira: 日本"_s } }, // no gloss known
        { k31, { u"Search in Yomira: "_s + k31 } },
        { k32, {} },
        { QString(), {} },
    };
    for (const Case& c : cases) {
        if (c.selection.isEmpty())
            view.clearSelection();
        else
            ASSERT_TRUE(selectWord(view, c.selection)) << c.selection.toStdString();
        const std::unique_ptr<QMenu> menu = view.contextMenu();
        EXPECT_EQ(lookupTitles(*menu), c.items) << c.selection.toStdString();
    }

    // Both items search their word in the main window.
    DocumentController::shared().openUntitledDocumentOfTypeAndDisplay(
        DocumentTypes::kYomira, false);
    auto* main = dynamic_cast<RecordingYomira*>(DocumentController::shared().yomira());
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(selectWord(view, u"勉強"_s));
    const std::unique_ptr<QMenu> menu = view.contextMenu();
    menu->findChild<QAction*>(u"gloss"_s)->trigger();
    menu->findChild<QAction*>(u"search"_s)->trigger();
    EXPECT_EQ(main->calls, QStringList({ u"searchSelection:勉強"_s, u"searchSelection:勉強"_s }));
}

TEST(PdfViewLookup, TranslateWithNothingSelectedWritesTheWholeDocumentIntoTheTranslatorWindow)
{
    LookupEnvironment environment;
    const CountingGlosses::Installed glosses(std::make_shared<CountingGlosses>(
        QHash<QString, QString> { { u"勉強"_s, u"study\tべんきょう"_s },
            { u"食べる"_s, u"to eat; to live on\tたべる"_s } }));
    PdfDocument* document = environment.open({ { u"日本語を勉強する"_s }, { u"食べる"_s } });
    ASSERT_NE(document, nullptr);
    translateAndWait(*document->pdfView());

    TextDocument* output = PdfViewEdit::textTranslatorDocument();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->window()->title(), u"TextTranslator"_s);
    const QStringList lines = output->textView()->toPlainText().split(u'\n');
    ASSERT_GE(lines.size(), 3);
    const qsizetype study = lines[0].indexOf(u"勉強"_s);
    ASSERT_GE(study, 0);
    EXPECT_TRUE(lines[0].contains(u"食べる"_s));
    EXPECT_TRUE(lines[1].contains(u"study"_s));
    EXPECT_TRUE(lines[1].contains(u"to eat; to live on"_s));
    EXPECT_TRUE(lines[1].contains(u"N/A"_s)); // 日本語 is unknown
    EXPECT_FALSE(output->isDocumentEdited());
    keepGrab(output->window()->grab().toImage(), u"pdf-text-translator.png"_s);

    // The memory went to its file; a second translation reuses the window.
    EXPECT_TRUE(QFile::exists(TranslationMemory::filePath()));
    const int documents = int(DocumentController::shared().documents().size());
    translateAndWait(*document->pdfView());
    EXPECT_EQ(DocumentController::shared().documents().size(), documents);
    EXPECT_EQ(PdfViewEdit::textTranslatorDocument(), output);

    // Closed, it is forgotten at once: the next translation opens a new window, even before
    // the closed one is deleted.
    // The closed one may be deleted meanwhile and its address given to the new one: it is
    // watched rather than compared by address.
    const QPointer<TextDocument> closed(output);
    output->close();
    EXPECT_EQ(PdfViewEdit::textTranslatorDocument(), nullptr);
    translateAndWait(*document->pdfView());
    TextDocument* next = PdfViewEdit::textTranslatorDocument();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(closed.isNull() || next != closed.data());
    EXPECT_TRUE(next->window()->isVisible());
}

// A long document is translated on the shared pool: the window goes on drawing meanwhile and
// the panel's Cancel drops the translation before any of it is shown.
TEST(PdfViewLookup, ALongTranslationLeavesTheWindowFreeAndItsCancelShowsNothing)
{
    // Each look-up takes about a millisecond, as one in edict's index does; unknown words are
    // asked again wherever they occur.
    class SlowGlosses : public CountingGlosses {
    public:
        using CountingGlosses::CountingGlosses;
        std::optional<QString> commonEntry(const QString& word) const override
        {
            lookUps.note();
            // Busy, as a search is, not asleep.
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(1000);
            while (std::chrono::steady_clock::now() < until) { }
            return CountingGlosses::commonEntry(word);
        }
        yomira::test::PoolThreadRecord lookUps;
    };
    LookupEnvironment environment;
    const auto slowGlosses = std::make_shared<SlowGlosses>(
        QHash<QString, QString> { { u"勉強"_s, u"study\tべんきょう"_s } });
    const EdictGlossSource::Installed glosses(slowGlosses);
    QList<QStringList> pages;
    for (int page = 0; page < 15; ++page)
        pages.append(QStringList(12, u"日本語を勉強する。食べる物を買った。"_s));
    PdfDocument* document = environment.open(pages);
    ASSERT_NE(document, nullptr);
    PdfViewEdit& view = *document->pdfView();

    // The whole text selected and drawn so beforehand: the view's own drawing is not the job's.
    view.selectAll();
    view.grab();
    const ForegroundJob search; // the main window's search meanwhile
    ProgressJob* job = view.translateSelection();
    ASSERT_NE(job, nullptr);
    QSignalSpy finished(job, &ProgressJob::finished);
    ProgressWindow* panel = job->window();
    ASSERT_TRUE(
        waitUntil([&] { return panel->progressPanel() && panel->progressPanel()->isVisible(); }));
    EXPECT_EQ(PdfViewEdit::textTranslatorDocument(), nullptr) << "nothing shown before the end";
    panel->progressPanel()->grab(); // drawn once, its fonts loaded
    ASSERT_TRUE(waitUntil([&] { return panel->bar()->value() > 10 || !finished.isEmpty(); }));
    keepGrab(panel->progressPanel()->grab().toImage(), u"pdf-translation-progress.png"_s);
    // The translation itself runs on the pool: the main thread never waits behind it while
    // the words are looked up. The bar is full before the worker lays out the result; opening
    // the window that shows it is the main thread's own work, not watched.
    std::optional<yomira::test::GuiStallWatch> watch(std::in_place);
    ASSERT_TRUE(waitUntil([&] { return panel->bar()->value() == 100 || !finished.isEmpty(); },
        std::chrono::seconds(60)));
    const int answered = watch->answered();
    const int stalls = watch->stalls();
    const double longest = watch->longestWaitMs();
    watch.reset();
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(60000));
    EXPECT_GT(answered, 5) << "the translation ended too soon to show anything";
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_EQ(stalls, 0) << "longest wait " << longest << " ms";
    const yomira::test::PoolThreadRecord& lookUps = slowGlosses->lookUps;
    EXPECT_TRUE(lookUps.allOnPool())
        << lookUps.callsOffPool() << " of " << lookUps.calls() << " look-ups off the shared pool";
    TextDocument* output = PdfViewEdit::textTranslatorDocument();
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(output->textView()->toPlainText().contains(u"study"_s));
    output->close();

    job = view.translateSelection();
    ASSERT_NE(job, nullptr);
    QSignalSpy cancelled(job, &ProgressJob::finished);
    ASSERT_TRUE(waitUntil([&] { return job->window()->cancelButton() != nullptr; }));
    job->window()->cancelButton()->click();
    // The end comes once the worker has seen the cancel.
    ASSERT_TRUE(!cancelled.isEmpty() || cancelled.wait(10000));
    EXPECT_FALSE(cancelled.first().first().toBool());
    settle(std::chrono::milliseconds(200));
    EXPECT_EQ(PdfViewEdit::textTranslatorDocument(), nullptr);
    EXPECT_FALSE(search.isCancelled());
}

TEST(PdfViewLookupRealData, AnEdictSliceGlossesTheMenuAndTheTranslatorWindow)
{
    const std::optional<std::filesystem::path> edict = realDataFile("edict");
    if (!edict)
        GTEST_SKIP() << "Debian's edict is not installed";
    LookupEnvironment environment;
    const QStringList words = { u"勉強"_s, u"食べる"_s, u"日本語"_s };
    const std::string path = environment.memory.dir.file("edict").string();
    writeFile(path, edictSlice(*edict, 0, [&](const QString& line) {
        return words.contains(line.section(u' ', 0, 0));
    }));
    CDictIndex dictionary(path.c_str());
    RecordingProgress progress;
    ASSERT_TRUE(dictionary.LoadIndex(&progress));
    const DictByShortNameFinder::Installed finder(std::make_shared<EdictSlice>(&dictionary));

    PdfDocument* document
        = environment.open({ { u"Dictionary test"_s, u"日本語を勉強する"_s }, { u"食べる"_s } });
    ASSERT_NE(document, nullptr);
    PdfViewEdit& view = *document->pdfView();
    ASSERT_TRUE(selectWord(view, u"勉強"_s));
    const std::unique_ptr<QMenu> menu = view.contextMenu();
    // Debian's line: 勉強 [べんきょう] /(n,vs) (1) study/(n,vs) (2) diligence/...
    EXPECT_EQ(lookupTitles(*menu),
        QStringList({ u"--"_s, u"勉強 : study"_s, u"Search in Yomira: 勉強"_s }));

    view.clearSelection();
    translateAndWait(view);
    TextDocument* output = PdfViewEdit::textTranslatorDocument();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->window()->title(), u"TextTranslator"_s);
    output->window()->resize(1400, 500); // the whole 1000-point line unwrapped
    QTextDocument* text = output->textView()->document();
    const QTextBlock wordLine = text->firstBlock();
    const QTextBlock glossLine = wordLine.next();
    // Where a text starts on its line, in the laid-out window.
    const auto xOf = [&](const QTextBlock& block, const QString& part) {
        text->documentLayout()->blockBoundingRect(block);
        const int at = int(block.text().indexOf(part));
        EXPECT_GE(at, 0) << part.toStdString() << " in " << block.text().toStdString();
        return at < 0 ? -1.0 : block.layout()->lineForTextPosition(at).cursorToX(at);
    };
    struct Case {
        QString word;
        QString glossStart;
    };
    const QList<Case> cases = {
        { u"勉強"_s, u"study"_s },
        { u"食べる"_s, u"to eat"_s },
        { u"日本語"_s, u"Japanese"_s },
    };
    for (const Case& c : cases) {
        const double word = xOf(wordLine, c.word);
        const double gloss = xOf(glossLine, c.glossStart);
        // Each column's blanks round up, so a gloss may stand a few blanks off its word.
        EXPECT_NEAR(gloss, word, 12) << c.word.toStdString();
    }
    keepGrab(output->window()->grab().toImage(), u"pdf-text-translator-edict.png"_s);
}
