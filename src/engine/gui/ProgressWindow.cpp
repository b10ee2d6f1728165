#include "engine/gui/ProgressWindow.h"

#include <cstring>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/UserInput.h"
#include "japanese/EncodingConversion.h"
#include "util/PascalStrings.h"
#include "util/SystemInfo.h"
#include "util/gui/MainThread.h"

namespace {

constexpr double kYieldSeconds = 0.000001;

// The panel's part of the application's event hook: on the main thread, repaint and take
// clicks (Cancel) before the job goes on.
void handlePendingEvents()
{
    if (isMainThread() && QCoreApplication::instance())
        QCoreApplication::processEvents();
    pollEvents();
}

} // namespace

ProgressWindow::ProgressWindow(QWidget* parent)
    : QDialog(parent)
    , mBar(new QProgressBar(this))
    , mStatusField(new QLabel(this))
    , mCancelButton(new QPushButton(tr("Cancel"), this))
{
    setWindowTitle(tr("Progress"));
    mBar->setRange(0, 100);
    mBar->setValue(0);
    mStatusField->setMinimumWidth(360);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mStatusField);
    layout->addWidget(mBar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mCancelButton);
    layout->addLayout(buttons);
    connect(mCancelButton, &QPushButton::clicked, this, &ProgressWindow::reject);
}

void ProgressWindow::reject()
{
    // The panel stays up until the job stops; the job sees the request at its next poll.
    mCancelRequested = true;
    searchControl(kSearchRequestCancel);
}

void ProgressWindow::start(float maximum, const QString& status, const QString& title)
{
    runOnMainThread([&] {
        mMaximum = maximum > 0 ? maximum : 100;
        mBar->setRange(0, 100);
        mBar->setValue(0);
        if (!status.isNull())
            mStatusField->setText(status);
        if (!title.isNull())
            setWindowTitle(title);
        show();
        raise();
    });
    handlePendingEvents();
    sleepSeconds(kYieldSeconds);
}

void ProgressWindow::update(float value)
{
    runOnMainThread([&] { showPercent(static_cast<int>(100.0 * value / mMaximum)); });
    handlePendingEvents();
    sleepSeconds(kYieldSeconds);
}

void ProgressWindow::showPercent(int percent)
{
    if (percent == mBar->value())
        return;
    mBar->setValue(percent);
    mBar->repaint();
    ++mRedraws;
}

void ProgressWindow::stopP()
{
    runOnMainThread([this] { showPercent(100); });
}

void ProgressWindow::closePanel()
{
    runOnMainThread([this] { hide(); });
}

void ProgressWindow::setStatus(const QString& status)
{
    runOnMainThread([&] { mStatusField->setText(status); });
}

void CProgressWin::MainThreadDelete::operator()(ProgressWindow* panel) const
{
    runOnMainThread([panel] { delete panel; });
}

CProgressWin::CProgressWin(const QString& title, const QString& status)
{
    ProgressWindow* panel = nullptr;
    runOnMainThread([&] {
        panel = new ProgressWindow;
        if (!status.isNull())
            panel->statusField()->setText(status);
        if (!title.isNull())
            panel->setWindowTitle(title);
    });
    mPanel.reset(panel);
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
    SetCancelled(mPanel->wantCancel());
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
    if (info.isNull())
        return;
    mPanel->setStatus(info);
    handlePendingEvents();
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
