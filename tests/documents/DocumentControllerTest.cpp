/*
 * Drives the shared DocumentController through opening files, making new documents, naming,
 * broadcasting and closing, with fake document types registered in place of the usual ones. The
 * fakes write to one log, so a test reads either that log or the controller's document list to
 * learn which route was taken. Controller and log both live as long as the process;
 * ControllerFixture therefore closes all documents and clears the log before and after each use.
 * Tests that need files on disk use RoutingEnvironment, the others the DocumentControllerNames
 * fixture.
 */
#include "documents/DocumentController.h"

#include <filesystem>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "DocumentTestFakes.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "documents/MainWindowDocument.h"
#include "documents/Translator.h"
#include "support/EngineTestSupport.h"
#include "gui/core/GuiTestSupport.h"
#include "util/process/Defaults.h"

using namespace yomira::test;
using namespace DocumentTypes;
using namespace Qt::StringLiterals;

namespace {

// A main window that records the user dictionary's changes.
class FakeYomira : public PlainYomira {
public:
    using PlainYomira::PlainYomira;

    // The log line carries only the sender's objectName, so a test has to name its sender to
    // recognise it.
    void reloadUserDict(const QObject* sender) override
    {
        fakeLog().append(QStringLiteral("reloadUserDict ") + sender->objectName());
    }
};

// Every type a file may be routed to, each recording what it is asked.
QList<std::pair<QString, DocumentController::Factory>> recordingTypes()
{
    // ControllerFixture registers these pairs and keeps the factories they replace, to put them
    // back at its end. The viewer and PDF types need fakes of their own because they are opened
    // through loadFile and loadUrl, not only through readFromFile.
    return {
        { kYomira, factoryOf<FakeYomira>(kYomira) },
        { kHtml, factoryOf<RecordingDocument>(kHtml) },
        { kWebArchive, factoryOf<RecordingDocument>(kWebArchive) },
        { kRtf, factoryOf<RecordingDocument>(kRtf) },
        { kUtf8, factoryOf<RecordingDocument>(kUtf8) },
        { kTextViewer, factoryOf<FakeViewerDocument>(kTextViewer) },
        { kPdf, factoryOf<FakePdfDocument>(kPdf) },
    };
}

// The order of the members matters: they are built from top to bottom and destroyed in reverse.
// The services object has to exist before the three installers that take it, and the fixture has
// cleared the log before a test opens its first file.
struct RoutingEnvironment {
    PrivateSettings settings;
    ControllerFixture fixture { recordingTypes() };
    const std::shared_ptr<RecordingServices> services = std::make_shared<RecordingServices>();
    SystemOpener::Installed opener { services };
    ZipExtractor::Installed extractor { services };
    DslConversionStarter::Installed dsl { services };
    // Starts from Undetermined, so an encoding found here after openFile was put there by that
    // call.
    ScopedGlobal<CFStringEncoding> encoding { gDocumentEncoding, Encoding::Undetermined };
    TempDir dir;

    QString folder() const { return QString::fromStdString(dir.path().string()); }
    // A file of the size; sparse, so that megabytes cost nothing.
    QString file(const QString& name, int64_t size, const QByteArray& bytes = {}) const
    {
        const QString path = QDir(folder()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The size only ever enlarges the file. The eight PNG bytes with size 10 grow to ten, but
        // the twelve bytes of "plain words\n" with size 10 stay twelve, since cutting them would
        // change the content under test.
        if (size > bytes.size())
            file.resize(size);
        return path;
    }
    DocumentController& controller() const { return DocumentController::shared(); }
};

// Each case opens one file and expects exactly one log line, so a file that took two routes fails
// as surely as one that took the wrong route.
TEST(DocumentControllerRouting, EachFileGoesWhereItsExtensionNameAndSizeSay)
{
    // In the expected line, %1 stands for the temporary folder, which is known only when the case
    // runs.
    struct Case {
        const char* name;
        int64_t size;
        QByteArray bytes;
        QString expected;
    };
    const QByteArray text = "plain words\n";
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
    // The sizes sit on both sides of each limit. For mylist.txt, 1,999,999 bytes still load as a
    // word list and 2,000,000 open as text; for novel.txt, 5,000,000 bytes open as text and
    // 5,000,001 go to the viewer. The first limit is thus exclusive and the second inclusive.
    const Case cases[] = {
        { "Lessons.DSL", 10, {}, "dsl Lessons.DSL" },
        { "Lessons.dsl.dz", 10, {}, "dsl Lessons.dsl.dz" },
        { "page.PHP", 10, text, "read HTML document page.PHP" },
        { "link.webloc", 10, text, "read HTML document link.webloc" },
        { "notes.rtf", 10, text, "read RTF document notes.rtf" },
        { "saved.webarchive", 10, {}, "read Web archive saved.webarchive" },
        { "pack.ZIP", 10, {}, "unzip pack.ZIP into %1/pack" },
        // Never a word list, whatever its name says: straight to the type test.
        { "wordlist.dz", 10, {}, "system wordlist.dz" },
        { "book.pdf", 10, {}, "pdf book.pdf" },
        { "Lexicon.dict", 10, "<b>word</b>", "read HTMLSource Lexicon.dict" },
        { "Lexicon.DICT", 10, text, "read UTF8 document Lexicon.DICT" },
        { "mylist.txt", 1'500'000, {}, "wordlist mylist.txt" },
        { "mylist.txt", 1'999'999, {}, "wordlist mylist.txt" },
        { "mylist.txt", 2'000'000, {}, "read UTF8 document mylist.txt" },
        { "mylist.txt", 3'000'000, {}, "read UTF8 document mylist.txt" },
        { "novel.txt", 5'000'000, {}, "read UTF8 document novel.txt" },
        { "novel.txt", 5'000'001, {}, "viewer novel.txt" },
        { "mylist.txt", 6'000'000, {}, "viewer mylist.txt" },
        { "data.csv", 10, text, "wordlist data.csv" },
        // The extensions are compared with case; the name has no "word" or "list".
        { "data.CSV", 10, text, "read UTF8 document data.CSV" },
        { "userdict.u8", 10, text, "wordlist userdict.u8" },
        { "picture.png", 10, png, "system picture.png" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.size));
        // A new environment for each case empties the log and the folder, so mylist.txt can be
        // made again with another size.
        RoutingEnvironment environment;
        // This loader reports success, so a word list ends there; with false a second log line for
        // the text document would follow.
        const RecordingWordListLoader::Installed loader(
            std::make_shared<RecordingWordListLoader>(true));
        const QString path = environment.file(QString::fromLatin1(c.name), c.size, c.bytes);
        environment.controller().openFile(path, Encoding::UTF8);
        // value(0) gives an empty string when nothing was logged, so the case fails instead of
        // reading past the end. replace() leaves the lines without %1 alone, where arg() would
        // warn about a missing marker.
        EXPECT_EQ(fakeLog().value(0), QString(c.expected).replace(u"%1"_s, environment.folder()));
        EXPECT_EQ(fakeLog().size(), 1) << fakeLog().join(u'|').toStdString();
    }
}

// The destination is the first free name: findic is taken by a file and findic-1 by a folder,
// which leaves findic-2. The fake extractor only logs the call, so no folder is unpacked here.
TEST(DocumentControllerRouting, AZipUnpacksIntoANewFolderOfItsOwn)
{
    RoutingEnvironment environment;
    // The user's file of the archive's name, and a folder of it, stay as they are.
    environment.file(QStringLiteral("findic"), 10, "mine");
    QDir(environment.folder()).mkdir(QStringLiteral("findic-1"));
    environment.controller().openFile(
        environment.file(QStringLiteral("findic.zip"), 10), Encoding::UTF8);
    EXPECT_EQ(fakeLog(),
        QStringList {
            QStringLiteral("unzip findic.zip into %1/findic-2").arg(environment.folder()) });
}

// The encoding given to openFile ends up in the global gDocumentEncoding, and the window is shown
// at once under the file's name.
TEST(DocumentControllerRouting, TextDocumentsGetTheEncodingAndAWindowNamedAfterTheFile)
{
    RoutingEnvironment environment;
    environment.controller().openFile(
        environment.file(QStringLiteral("novel.txt"), 10, "words"), Encoding::ShiftJIS);
    EXPECT_EQ(gDocumentEncoding, Encoding::ShiftJIS);
    const QList<Document*> documents = environment.controller().documents();
    // Stops the test here if the list is empty, because the next lines index its first element.
    ASSERT_EQ(documents.size(), 1);
    ASSERT_TRUE(documents[0]->window());
    EXPECT_TRUE(documents[0]->window()->isVisible());
    EXPECT_EQ(documents[0]->window()->title(), QStringLiteral("novel.txt"));
}

// The loader logs the request and then returns false, which sends the file on to the text route.
// The order of the two log lines shows that the word list is tried first.
TEST(DocumentControllerRouting, AWordListTheWindowCannotShowOpensAsText)
{
    RoutingEnvironment environment;
    const RecordingWordListLoader::Installed loader(
        std::make_shared<RecordingWordListLoader>(false));
    environment.controller().openFile(
        environment.file(QStringLiteral("mylist.txt"), 10, "a\tb\n"), Encoding::UTF8);
    EXPECT_EQ(fakeLog(),
        QStringList({ QStringLiteral("wordlist mylist.txt"),
            QStringLiteral("read UTF8 document mylist.txt") }));
}

// The type handed to readFromFile and the type of the document can differ: the routing cases log a
// read as HTMLSource for such a file, while the document itself is kUtf8. Its title is that of a
// new document and not the file's name.
TEST(DocumentControllerRouting, ADictFileOpensInANewUntitledTextWindow)
{
    RoutingEnvironment environment;
    environment.controller().openFile(
        environment.file(QStringLiteral("Lexicon.dict"), 10, "<b>x</b>"), Encoding::UTF8);
    const QList<Document*> documents = environment.controller().documents();
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(documents[0]->typeName(), kUtf8);
    EXPECT_EQ(documents[0]->window()->title(), QStringLiteral("Untitled"));
}

// With no factory registered, openFile adds no document and openNewBrowser returns null. The
// fixture saved the earlier factories when it was built, so removing the fakes here does not keep
// it from restoring them.
TEST(DocumentControllerRouting, TypesWithoutAClassOpenNothing)
{
    RoutingEnvironment environment;
    environment.controller().unregisterType(kPdf);
    environment.controller().unregisterType(kHtml);
    environment.controller().openFile(environment.file(QStringLiteral("book.pdf"), 10), 0);
    environment.controller().openFile(environment.file(QStringLiteral("page.html"), 10), 0);
    EXPECT_TRUE(environment.controller().documents().isEmpty());
    EXPECT_EQ(environment.controller().openNewBrowser(), nullptr);
}

class DocumentControllerNames : public ::testing::Test {
protected:
    // Declared before the fixture and so destroyed after it: documents that the fixture closes at
    // the end can still store window frames in the private preferences.
    PrivateSettings settings;
    ControllerFixture fixture { recordingTypes() };
    DocumentController& controller = DocumentController::shared();

    // The document must be non-null and have a window, as neither is checked.
    QString titleOf(Document* document) const { return document->window()->title(); }
};

// A new number is one more than the largest among the open titles, and gaps are not filled. With
// "Untitled" and "Untitled 3" left after the second is closed, the next is 4, neither 2 nor 3.
TEST_F(DocumentControllerNames, UntitledNamesCountOnFromTheLargestOpen)
{
    Document* first = controller.openUntitledDocumentOfTypeAndDisplay(kUtf8);
    Document* second = controller.openUntitledDocumentOfTypeAndDisplay(kUtf8);
    Document* third = controller.openUntitledDocumentOfTypeAndDisplay(kUtf8);
    EXPECT_EQ(titleOf(first), QStringLiteral("Untitled"));
    EXPECT_EQ(titleOf(second), QStringLiteral("Untitled 2"));
    EXPECT_EQ(titleOf(third), QStringLiteral("Untitled 3"));
    second->close();
    // No event loop runs between these lines, so the deferred deletion has to be delivered by
    // hand. The pointer to the second document must not be used after this.
    deleteClosedDocuments();
    EXPECT_EQ(titleOf(controller.openUntitledDocumentOfTypeAndDisplay(kUtf8)),
        QStringLiteral("Untitled 4"));
}

// The second window is renamed to "Yomira 5", so the third becomes "Yomira 6" although only two
// are open before it.
TEST_F(DocumentControllerNames, MainWindowsCountEveryTitleThatBeginsWithYomira)
{
    EXPECT_EQ(titleOf(controller.openNewYomira()), QStringLiteral("Yomira"));
    controller.openNewYomira()->setDisplayName(QStringLiteral("Yomira 5"));
    EXPECT_EQ(titleOf(controller.openNewYomira()), QStringLiteral("Yomira 6"));

    struct Case {
        QStringList titles;
        int count;
    };
    // The result is the largest number found, not the number of matches or their sum: "YOMIRA 12"
    // and "Yomira 3" give 12. Case is ignored, and several spaces may stand before the number.
    const Case cases[] = {
        { {}, 0 },
        { { "Untitled" }, 0 },
        // A bare match counts 1; the translator's title is one.
        { { "Yomira Translator" }, 1 },
        { { "yomira" }, 1 },
        { { "YOMIRA 12", "Yomira 3" }, 12 },
        { { "Yomira   7" }, 7 },
    };
    for (const Case& c : cases) {
        // Titles left open from the windows above or from the previous case would be counted too,
        // so each case starts with none.
        controller.closeAllDocuments();
        deleteClosedDocuments();
        for (const QString& title : c.titles)
            controller.openUntitledDocumentOfTypeAndDisplay(kUtf8)->setDisplayName(title);
        EXPECT_EQ(controller.titleCount(QStringLiteral("yomira")), c.count)
            << c.titles.join(u',').toStdString();
    }
}

// Only the naming is called and no window is opened. The tutor's name gets no number, and the
// preferences get no name at all, which nullopt keeps apart from an empty one.
TEST_F(DocumentControllerNames, TutorAndPreferencesAreNamedAsTheyAre)
{
    EXPECT_EQ(controller.makeNewDocumentName(kTutor), QStringLiteral("Tutor"));
    EXPECT_EQ(controller.makeNewDocumentName(kPrefWindow), std::nullopt);
}

// Adds nothing to its base; it gives the window tests a suite name of their own with the same
// setup.
class DocumentControllerWindows : public DocumentControllerNames { };

// The first newDocument finds no main window and opens one; the second finds it and opens a
// browser. By number, 1 gives a main window, 2 a browser and 7 a text document. The expected list
// also relies on documents() keeping the order of opening.
TEST_F(DocumentControllerWindows, NewOpensAMainWindowFirstThenBrowsers)
{
    EXPECT_EQ(controller.yomira(), nullptr);
    controller.newDocument();
    controller.newDocument();
    controller.newDocumentOfType(1);
    controller.newDocumentOfType(2);
    controller.newDocumentOfType(7);
    QStringList types;
    for (const Document* document : controller.documents())
        types.append(document->typeName());
    EXPECT_EQ(types, QStringList({ kYomira, kHtml, kYomira, kHtml, kUtf8 }));
    // The first main window, for the controller and for everyone who asks for it.
    auto* first = dynamic_cast<MainWindowDocument*>(controller.documents().constFirst());
    // The main window opened later by newDocumentOfType(1) must not take the place of the first.
    EXPECT_EQ(controller.yomira(), first);
    EXPECT_EQ(MainWindowDocument::current(), first);
    // The views of a text window talk to the controller's main window.
    const Document* text = controller.documents().constLast();
    ASSERT_NE(text->window(), nullptr);
    EXPECT_EQ(mainWindowFor(*text->window()), first);
}

// Three main windows are visited but only two log lines appear, because PlainYomira does not
// record the call. The text document is open as well and must not be counted.
TEST_F(DocumentControllerWindows, BroadcastsReachEveryMainWindowAndNothingElse)
{
    controller.openUntitledDocumentOfTypeAndDisplay(kUtf8);
    controller.openNewYomira();
    controller.addDocument(std::make_unique<PlainYomira>(kYomira)); // does nothing with it
    controller.openNewYomira();
    QObject sender;
    sender.setObjectName(u"table"_s);
    int reached = 0;
    controller.forEachYomira([&](MainWindowDocument& window) {
        ++reached;
        window.reloadUserDict(&sender);
    });
    EXPECT_EQ(reached, 3);
    EXPECT_EQ(fakeLog(), QStringList({ u"reloadUserDict table"_s, u"reloadUserDict table"_s }));
}

// The first call creates the translator and shows it, and the second returns the same object. The
// list size of 1 shows that it is kept among the ordinary documents and is not added twice.
TEST_F(DocumentControllerWindows, TheTranslatorIsMadeOnceAndNamed)
{
    Translator* translator = controller.sharedTranslator();
    ASSERT_NE(translator, nullptr);
    EXPECT_EQ(titleOf(translator), QStringLiteral("Yomira Translator"));
    EXPECT_TRUE(translator->window()->isVisible());
    EXPECT_EQ(controller.sharedTranslator(), translator);
    EXPECT_EQ(controller.documents().size(), 1);
}

TEST_F(DocumentControllerWindows, TheDocumentOfAWindowIsFoundFromAnyWidgetInIt)
{
    Document* document = controller.openUntitledDocumentOfTypeAndDisplay(kUtf8);
    // The window owns this child and deletes it, so the test does not.
    auto* child = new QWidget(document->window());
    EXPECT_EQ(controller.documentForWindow(child), document);
    EXPECT_EQ(controller.documentForWindow(nullptr), nullptr);
    // The widget does belong to a document, but to a text document and not a browser. The two
    // checks after this one give null while no main window is open.
    EXPECT_EQ(browserForWindow(child), nullptr);
    EXPECT_EQ(controller.progressBar(), nullptr);
    EXPECT_EQ(mainWordTextView(), nullptr);
}

// The close goes through the window, as when a user closes it, and its result tells whether the
// window agreed. The second button keeps the document open and the third discards the changes.
TEST_F(DocumentControllerWindows, ClosingAnEditedWindowAsksWhetherToSave)
{
    Document* document = controller.openUntitledDocumentOfTypeAndDisplay(kUtf8);
    document->setDocumentEdited(true);
    {
        // Each bridge is installed for its own block only, so the second answer does not meet the
        // first one still in place.
        const UiBridge::Installed cancel(std::make_shared<AnsweringBridge>(kAlertSecondButton));
        EXPECT_FALSE(document->window()->close());
        EXPECT_EQ(controller.documents().size(), 1);
    }
    {
        const UiBridge::Installed dontSave(std::make_shared<AnsweringBridge>(kAlertThirdButton));
        EXPECT_TRUE(document->window()->close());
        EXPECT_TRUE(controller.documents().isEmpty());
    }
    // One alert for each attempt: the refused close asked once, and the accepted one did not ask
    // again.
    EXPECT_EQ(fakeLog().size(), 2);
    deleteClosedDocuments();
}

// The frame is stored under "frame:" plus the autosave name, and a later window takes it over when
// it is given the same name. The name is therefore set before the resize on the first window and
// before the size check on the second.
TEST_F(DocumentControllerWindows, AFrameAutosaveNameKeepsTheWindowsGeometry)
{
    Document* document = controller.openUntitledDocumentOfTypeAndDisplay(kUtf8);
    document->window()->setFrameAutosaveName(QStringLiteral("TextWindow"));
    document->window()->resize(333, 222);
    document->close();
    EXPECT_TRUE(defaultsObjectForKey(QStringLiteral("frame:TextWindow")).isValid());
    Document* next = controller.openUntitledDocumentOfTypeAndDisplay(kUtf8);
    next->window()->setFrameAutosaveName(QStringLiteral("TextWindow"));
    // This proves something only as long as 333 by 222 is not the size a new window has anyway.
    EXPECT_EQ(next->window()->size(), QSize(333, 222));
}

} // namespace
