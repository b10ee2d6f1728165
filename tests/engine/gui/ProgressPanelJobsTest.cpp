// The progress panel as the jobs drive it: a worker's job through an MProgress whose target
// shows the panel, and a job on the main thread that lets the panel handle its events.

#include "engine/gui/ProgressWindow.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "dictset/MProgress.h"
#include "util/gui/GuiTestSupport.h"
#include "util/gui/UserInputFilter.h"

namespace {

// What the background indexer does with its reporter's calls: shows them in a panel.
class PanelTarget : public QObject {
    Q_OBJECT

public:
    PanelTarget()
        : progress(this)
    {
    }

    Q_INVOKABLE void start()
    {
        panel.start(100, QString::fromStdString(progress.Message()), QStringLiteral("Indexing"));
    }
    Q_INVOKABLE void update() { panel.update(progress.GetValue()); }
    Q_INVOKABLE void setInfo(const QString& info) { panel.setStatus(info); }
    Q_INVOKABLE void finished() { panel.stopP(); }

    ProgressWindow panel;
    MProgress progress;
};

// The installed input and event pump are put back at the end.
struct InputState {
    const UserInput::Installed input { UserInput::current() };
    const EventPump::Installed pump { EventPump::current() };
};

} // namespace

TEST(ProgressPanelJobs, AWorkerDrivesThePanelThroughAnMProgressToTheEnd)
{
    InputState state;
    PanelTarget target;
    int updatesPosted = 0;
    runOnWorker([&] {
        const std::string title = "Reading edict";
        unsigned char pascal[256] = { static_cast<unsigned char>(title.size()) };
        title.copy(reinterpret_cast<char*>(pascal + 1), title.size());
        target.progress.Start(20000, nullptr, pascal);
        for (int value = 1; value <= 20000; ++value)
            updatesPosted += target.progress.Update(0, static_cast<float>(value));
        target.progress.SetInfo(QStringLiteral("edict: 174,000 entries"));
        target.progress.Finish();
    });
    EXPECT_EQ(updatesPosted, 100);
    ProgressWindow& panel = target.panel;
    EXPECT_TRUE(panel.progressPanel()->isVisible());
    EXPECT_EQ(panel.bar()->value(), 100);
    EXPECT_EQ(panel.statusField()->text(), QStringLiteral("edict: 174,000 entries"));
    EXPECT_EQ(panel.progressPanel()->windowTitle(), QStringLiteral("Indexing"));
    EXPECT_LE(panel.redrawCount(), 100);

    EXPECT_FALSE(panel.wantCancel());
    EXPECT_TRUE(panel.cancelButtonRect().isValid());
    panel.cancelButton()->click();
    EXPECT_TRUE(panel.wantCancel());
}

TEST(ProgressPanelJobs, AJobOnTheMainThreadSeesCancelAtItsNextUpdate)
{
    InputState state;
    UserInputFilter::install(); // and with it the event pump of pollEvents
    CProgressWin progress(QStringLiteral("Index"), QStringLiteral("Building"));
    progress.Start(100, nullptr, nullptr);
    // A click that reaches the panel only when the main thread handles its events.
    QMetaObject::invokeMethod(
        progress.Window()->cancelButton(), [&] { progress.Window()->cancelButton()->click(); },
        Qt::QueuedConnection);
    int value = 0;
    while (value < 100 && !progress.IsCancelled())
        progress.Update(0, static_cast<float>(++value));
    EXPECT_TRUE(progress.IsCancelled());
    EXPECT_LE(value, 2); // the first update handled the click, the second read it
}

#include "ProgressPanelJobsTest.moc"
