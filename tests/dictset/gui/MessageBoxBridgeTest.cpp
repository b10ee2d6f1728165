/*
 * Raises alerts through an installed MessageBoxBridge and answers the real message boxes without a
 * user. An alert does not return until its box is closed, so each test starts a timer before
 * raising it; the timer fires inside the box's own event loop, finds the box as the active modal
 * widget and clicks a button or sends a key. What a test wants to know of the box is read in that
 * same tick, before the answer closes it. The last test shows no box: it sends window calls
 * through the bridge to registered listeners.
 */
#include "dictset/gui/MessageBoxBridge.h"

#include <atomic>
#include <thread>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "dictset/InstallAlerts.h"

using namespace Qt::StringLiterals;

namespace {

// Clicks the button of that title in the next alert box, from within the box's event loop.
void clickWhenShown(const char* title, QString* windowTitle)
{
    // On the heap, since this function returns before the box is up. The title is written through
    // the pointer later, so the caller's string must live until the alert is answered.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, title, windowTitle] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        *windowTitle = box->windowTitle();
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == title)
                button->click();
        }
        // The slot runs within the timer's own signal, so the timer may not be deleted outright.
        // Stopping it keeps a further tick from answering the box of the next alert.
        poll->deleteLater();
        poll->stop();
    });
    poll->start(20);
}

} // namespace

TEST(MessageBoxBridge, AnAlertRaisedOnAWorkerIsAnsweredOnTheMainThread)
{
    const UiBridge::Installed installed(std::make_shared<MessageBoxBridge>());
    // The box runs in its own event loop: the answer comes from a timer of that loop.
    QString shown;
    int buttons = 0;
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown = box->text();
        buttons = static_cast<int>(box->buttons().size());
        // Leaves a picture of the box in the temporary directory. The result of saving is not
        // looked at, so a failure there does not fail the test.
        box->grab().save(QDir::temp().filePath("yomira-replace-alert.png"));
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == "Cancel")
                button->click();
        }
    });
    clicker.start(20);

    // Written by the worker and read here, hence atomic; 0 stands for no answer yet. The text and
    // the button count need no such care, as the timer's slot runs on this thread.
    std::atomic<int> answer { 0 };
    std::thread worker([&] { answer = confirmReplaceDictionary("/dicts/enamdict"); });
    QElapsedTimer clock;
    clock.start();
    // The box is shown on this thread, so it has to handle events while the worker waits; joining
    // at once would leave both waiting for each other. The loop gives up after ten seconds.
    while (answer == 0 && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    worker.join();
    EXPECT_EQ(answer, kAlertSecondButton);
    EXPECT_EQ(shown, "'enamdict' dictionary is already installed.\nDo you want to replace it?");
    EXPECT_EQ(buttons, 2);
}

// Save, Cancel, Don't Save: Escape must not let the changes go.
TEST(MessageBoxBridge, EscapeAnswersTheButtonTheAlertNames)
{
    const UiBridge::Installed installed(std::make_shared<MessageBoxBridge>());
    int escapes = 0;
    QTimer keys;
    QObject::connect(&keys, &QTimer::timeout, [&escapes] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // A box that Escape left open is closed by its last button, which fails the test.
        if (escapes++ > 0) {
            // By now the count is 2, so the expectation of exactly one Escape fails, but the alert
            // returns and the test does not hang.
            box->buttons().constLast()->click();
            return;
        }
        QTest::keyClick(box, Qt::Key_Escape);
    });
    keys.start(20);
    // The last 1 is the index, from 0, of the button that Escape stands for: Cancel, the second,
    // between the two others.
    const int answer = runAlert({ AlertStyle::Warning, u"Do you want to save it?"_s,
        { u"Save"_s, u"Cancel"_s, u"Don't Save"_s }, 1 });
    EXPECT_EQ(answer, kAlertSecondButton);
    EXPECT_EQ(escapes, 1);
}

// Revert, Cancel with Cancel the default: Return by habit must not drop the edits; what the
// answer means stands under the question.
TEST(MessageBoxBridge, ReturnAnswersTheDefaultTheAlertNames)
{
    const UiBridge::Installed installed(std::make_shared<MessageBoxBridge>());
    QString informative;
    QTimer keys;
    QObject::connect(&keys, &QTimer::timeout, [&informative] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        informative = box->informativeText();
        QTest::keyClick(box, Qt::Key_Return);
    });
    keys.start(20);
    // The 1 here names the button for Escape, and defaultButton, set apart from it, the one for
    // Return. Both are Cancel, at index 1, while Revert at 0 is reached by neither key.
    AlertRequest question { AlertStyle::Warning, u"Do you want to revert?"_s,
        { u"Revert"_s, u"Cancel"_s }, 1 };
    question.defaultButton = 1;
    question.informativeText = u"Your current changes will be lost."_s;
    EXPECT_EQ(runAlert(question), kAlertSecondButton);
    EXPECT_EQ(informative, u"Your current changes will be lost."_s);
}

TEST(MessageBoxBridge, TheCopyErrorPanelGoesOnOnlyWithContinue)
{
    const UiBridge::Installed installed(std::make_shared<MessageBoxBridge>());
    for (const char* title : { "Continue", "Stop" }) {
        QString windowTitle;
        // Has to come first, as the next call blocks until the box is answered. The title string
        // is new in each pass, so the one read for "Continue" cannot pass for that of "Stop".
        clickWhenShown(title, &windowTitle);
        const bool goOn
            = continueAfterCopyError(copyErrorMessage("No space left", "/a/edict", "/b/edict"));
        EXPECT_EQ(goOn, std::string(title) == "Continue") << title;
        EXPECT_EQ(windowTitle, "Yomira Alert");
    }
}

TEST(MessageBoxBridge, EveryRegisteredMainWindowHearsTheCalls)
{
    // Kept under its own type because listeners are added on the bridge itself; Installed shares
    // the same object, through which toMainWindows reaches them.
    auto bridge = std::make_shared<MessageBoxBridge>();
    const UiBridge::Installed installed(bridge);
    QObject first;
    std::vector<WindowCall> heard;
    bridge->addMainWindow(&first, [&](const WindowCall& call) { heard.push_back(call); });
    {
        // Stands for a window that closes: nothing takes its listener off, the end of the block
        // destroys the object and that alone must end its calls.
        QObject second;
        bridge->addMainWindow(&second, [&](const WindowCall& call) { heard.push_back(call); });
        toMainWindows(WindowMessage::SetStatus, "Indexing");
    }
    toMainWindows(WindowMessage::UpdateProgress, {}, 42);
    // Two listeners heard the status and one the progress: 2 + 1 = 3. The calls are there without
    // any events being handled in between. The test stops here on another count, since the lines
    // below index up to 2.
    ASSERT_EQ(heard.size(), 3U) << "a closed window hears nothing";
    EXPECT_EQ(heard[0].text, "Indexing");
    EXPECT_EQ(heard[2].value, 42);
}
