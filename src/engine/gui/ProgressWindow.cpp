/*
 * Shows a job's progress in a dialog that is built and changed on the main thread while the job
 * reports from its own. Values pass a percentage filter on the calling thread, then go through
 * post(), whose first queued change builds the dialog before it runs. CProgressWin converts the
 * engine's texts and values into calls on the window, and its Update carries a cancel request back
 * to the job. On destruction it queues the hiding first and the deletion of the window after it.
 */
#include "engine/gui/ProgressWindow.h"

#include <cstring>
#include <optional>

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "japanese/EncodingConversion.h"
#include "gui/core/MainThread.h"
#include "util/process/CancelToken.h"
#include "util/text/PascalStrings.h"

namespace {

// Escape and the window's close button ask the job to stop instead of hiding the panel: it
// stays up until the job closes it.
class ProgressPanel : public QDialog {
public:
    explicit ProgressPanel(std::function<void()> onCancel)
        : mOnCancel(std::move(onCancel))
    {
    }
    void reject() override { mOnCancel(); }

private:
    std::function<void()> mOnCancel;
};

} // namespace

ProgressWindow::ProgressWindow(const QString& title, const QString& status)
{
    // Moved before the first post, so that the object already belongs to the main thread when its
    // changes are queued. Qt lets an object be moved only from the thread it currently lives in,
    // which here is the constructing one.
    if (!isMainThread())
        moveToThread(QCoreApplication::instance()->thread());
    post([this, title, status] {
        if (!status.isNull())
            mStatusField->setText(status);
        if (!title.isNull())
            mPanel->setWindowTitle(title);
    });
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::post(std::function<void()> change)
{
    postToMainThread(this, [this, change = std::move(change)] {
        // Changes use mBar, mPanel and the rest without null checks because this test comes before
        // each of them.
        if (!mPanel)
            buildPanel();
        change();
    });
}

void ProgressWindow::buildPanel()
{
    // The widgets below are children of the panel and die with it, so the raw member pointers are
    // valid as long as mPanel is.
    mPanel = std::make_unique<ProgressPanel>([this] { requestCancel(); });
    mPanel->setWindowTitle(tr("Progress"));
    mBar = new QProgressBar(mPanel.get());
    mBar->setRange(0, 100);
    mBar->setValue(0);
    mStatusField = new QLabel(mPanel.get());
    mStatusField->setMinimumWidth(360);
    mCancelButton = new QPushButton(tr("Cancel"), mPanel.get());
    auto* layout = new QVBoxLayout(mPanel.get());
    layout->addWidget(mStatusField);
    layout->addWidget(mBar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mCancelButton);
    layout->addLayout(buttons);
    connect(mCancelButton, &QPushButton::clicked, this, &ProgressWindow::requestCancel);
}

QRect ProgressWindow::cancelButtonRect() const
{
    return mCancelButton ? mCancelButton->geometry() : QRect();
}

void ProgressWindow::requestCancel()
{
    // A reporting job sees the request at its next update; a job with a token of its own
    // hears the signal.
    mCancelRequested = true;
    emit cancelRequested();
}

// The filter is set up on the calling thread and the widgets later, so start must come before the
// first update. An earlier cancel request is left standing and reaches a reporting job at its next
// update.
void ProgressWindow::start(float maximum, const QString& status, const QString& title)
{
    mSteps.start(maximum);
    post([this, status, title] {
        mBar->setValue(0);
        if (!status.isNull())
            mStatusField->setText(status);
        if (!title.isNull())
            mPanel->setWindowTitle(title);
        mPanel->show();
        mPanel->raise();
    });
}

void ProgressWindow::update(float value)
{
    // With a maximum of 1000, 250 and 259 are both 25 percent: the second gives no value and
    // queues nothing, while 260 queues 26.
    if (const std::optional<int> percent = mSteps.step(value)) {
        post([this, shown = *percent] { showPercent(shown); });
    }
}

void ProgressWindow::showPercent(int percent)
{
    if (percent == mBar->value())
        return;
    mBar->setValue(percent);
    ++mRedraws;
}

void ProgressWindow::stopP()
{
    // The 100 below does not pass through step(), so the filter is told of it here.
    mSteps.reach(100);
    post([this] { showPercent(100); });
}

void ProgressWindow::closePanel()
{
    post([this] { mPanel->hide(); });
}

void ProgressWindow::setStatus(const QString& status)
{
    post([this, status] { mStatusField->setText(status); });
}

void CProgressWin::MainThreadDelete::operator()(ProgressWindow* panel) const
{
    // Queued after the panel's pending changes, which therefore still find it.
    postToMainThread(QCoreApplication::instance(), [panel] { delete panel; });
}

CProgressWin::CProgressWin(const QString& title, const QString& status)
    : mPanel(new ProgressWindow(title, status))
{
}

CProgressWin::~CProgressWin()
{
    Close();
}

void CProgressWin::Start(float maximum, const unsigned char* status, const unsigned char* title)
{
    CProgressT::Start(maximum, status, title);
    mPanel->start(maximum, stringFromPascal(status), stringFromPascal(title));
}

void CProgressWin::Stop()
{
    mPanel->stopP();
}

int CProgressWin::Update(int16_t kind, float value)
{
    CProgressT::Update(kind, value);
    // The request stays set, so each later update cancels again; the value is shown all the same.
    if (mPanel->wantCancel()) {
        // Reported from the job's own thread: its loops that poll instead of reporting stop
        // too, and no other job hears of it.
        SetCancelled(true);
        cancelCurrentJob();
    }
    mPanel->update(value);
    return 0;
}

void CProgressWin::SetStatusText(const char* text)
{
    CProgressT::SetStatusText(text);
    if (!text)
        return;
    if (const std::optional<QString> status
        = createCFStringFromBytes(text, static_cast<int64_t>(std::strlen(text)), Encoding::UTF8))
        mPanel->setStatus(*status);
}

void CProgressWin::SetInfo(const QString& info)
{
    if (!info.isNull())
        mPanel->setStatus(info);
}

void CProgressWin::Close()
{
    mPanel->closePanel();
}

std::unique_ptr<CProgressT> ProgressWindowFactory::create(
    const QString& title, const QString& status) const
{
    return std::make_unique<CProgressWin>(title, status);
}

void ProgressWindowFactory::install()
{
    ProgressFactory::install(std::make_shared<const ProgressWindowFactory>());
}
