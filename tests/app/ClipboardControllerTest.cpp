/*
 * Checks which copied texts the clipboard monitor passes on as words. The tests put text on the
 * real clipboard and poll by calling checkPasteboard, except for one that lets the started monitor
 * poll by itself; a recording receiver collects what arrives.
 */
#include "app/ClipboardController.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "engine/prefs/PreferenceGlobals.h"
#include "gui/core/ClipboardWordReceiver.h"
#include "support/EngineTestSupport.h"

using yomira::test::ScopedGlobal;

namespace {

// A document of the document controller, as far as the monitor sees it.
class WordReceiver : public QObject, public ClipboardWordReceiver {
public:
    QStringList words;

    void clipboardDidChanged(const QString& word) override { words.push_back(word); }
};

class ClipboardControllerTest : public ::testing::Test {
protected:
    // The clipboard is shared by the whole process, so it is emptied around each test to keep one
    // test's text out of the next.
    void SetUp() override { clipboard->clear(); }
    void TearDown() override { clipboard->clear(); }

    // Copies the text and lets the monitor poll once.
    void copy(const QString& text)
    {
        // Events are processed between the copy and the poll, so that pending clipboard notices
        // are handled first.
        clipboard->setText(text);
        QCoreApplication::processEvents();
        monitor->checkPasteboard();
    }
    // Called by each test and not by SetUp, so that a test can fill the clipboard before the
    // monitor exists.
    void makeMonitor()
    {
        monitor = std::make_unique<ClipboardController>(clipboard);
        monitor->setDocuments([this] { return QList<QObject*> { &plain, &document }; });
    }

    QClipboard* clipboard = QGuiApplication::clipboard();
    QObject plain; // takes no words: skipped
    WordReceiver document;
    std::unique_ptr<ClipboardController> monitor;
};

} // namespace

TEST_F(ClipboardControllerTest, EachNewWordIsDeliveredOnceInARow)
{
    makeMonitor();
    QSignalSpy announced(monitor.get(), &ClipboardController::wordCopied);
    // "Apple" arrives as "apple" and its repeat is dropped; "Banana," loses its capital and comma,
    // and "apple" then counts as new again. The two-line text and the address deliver nothing and
    // leave the last word in place, so the "apple" between them is a repeat too.
    for (const char* text :
        { "Apple", "apple", "Banana,", "apple", "two\nlines", "apple", "www.example.org" })
        copy(QString::fromLatin1(text));
    EXPECT_EQ(document.words, (QStringList { "apple", "banana", "apple" }));
    ASSERT_EQ(announced.size(), 3);
    EXPECT_EQ(announced.at(1).at(0).toString(), u"banana");
}

TEST_F(ClipboardControllerTest, TooLongTextLeavesTheLastWord)
{
    makeMonitor();
    copy(QStringLiteral("apple"));
    // These 64 characters are not delivered and do not replace the last word, so the next "apple"
    // is still a repeat.
    copy(QString(64, QLatin1Char('x')));
    copy(QStringLiteral("apple"));
    EXPECT_EQ(document.words, QStringList { "apple" });
}

TEST_F(ClipboardControllerTest, EditModeHoldsCopiesBackUntilItEnds)
{
    makeMonitor();
    {
        const ScopedGlobal<bool> editing { gEditMode, true };
        copy(QStringLiteral("apple"));
        copy(QStringLiteral("banana"));
        EXPECT_TRUE(document.words.isEmpty());
    }
    // Only the clipboard's current text is left to read, so "apple" is lost and "banana" arrives,
    // once for the two polls.
    monitor->checkPasteboard();
    monitor->checkPasteboard();
    EXPECT_EQ(document.words, QStringList { "banana" });
}

TEST_F(ClipboardControllerTest, TextCopiedBeforeLaunchIsDeliveredOnce)
{
    clipboard->setText(QStringLiteral("kitten"));
    QCoreApplication::processEvents();
    makeMonitor();
    monitor->stop(); // before start: nothing
    monitor->start();
    monitor->start();
    EXPECT_TRUE(monitor->isRunning());
    QElapsedTimer waited;
    waited.start();
    // Nothing polls by hand here: the word has to come from the running monitor, within 5 seconds.
    while (document.words.isEmpty() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    monitor->stop();
    monitor->stop();
    EXPECT_FALSE(monitor->isRunning());
    monitor->checkPasteboard();
    EXPECT_EQ(document.words, QStringList { "kitten" });
}

