// The main window's side of an index build: the indexer's reports, which every main window
// hears on the main thread, drive the status bar's progress bar, status line and Cancel button
// and, through hooks, the dictionaries table.

#include "mainwindow/IndexingProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

#include "dictset/DictCenter.h"
#include "dictset/DictOwner.h"
#include "mainwindow/YomiraDocument.h"

namespace {

template <typename... Arguments>
void callHook(const std::function<void(Arguments...)>& hook, Arguments... arguments)
{
    if (hook)
        hook(arguments...);
}

} // namespace

void YomiraDocument::startProgress(const QString& status)
{
    if (QProgressBar* bar = mWebPage.progressView()) {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->show();
    }
    // An index build can take minutes: the user can stop it from here.
    if (QToolButton* cancel = mWebPage.progressCancelButton()) {
        disconnect(cancel, &QToolButton::clicked, this, nullptr);
        connect(cancel, &QToolButton::clicked, this, [this] { mDictionaries.indexer().cancel(); });
        cancel->show();
    }
    clearInfo();
    callHook(mIndexingHooks.setDictListEnabled, false);
    updateDictList();
    if (!status.isNull())
        setStatus(status);
}

void YomiraDocument::updateProgress(int percent)
{
    if (QProgressBar* bar = mWebPage.progressView())
        bar->setValue(std::clamp(percent, 0, 100));
}

void YomiraDocument::setStatus(const QString& status)
{
    mWebPage.setStatus(status);
}

void YomiraDocument::finishProgress()
{
    callHook(mIndexingHooks.setDictListEnabled, true);
    if (QProgressBar* bar = mWebPage.progressView())
        bar->hide();
    if (QToolButton* cancel = mWebPage.progressCancelButton()) {
        disconnect(cancel, &QToolButton::clicked, this, nullptr);
        cancel->hide();
    }
    setStatus(QString());
    callHook(mIndexingHooks.reloadDictList);
    // The dictionaries indexed came back at the end of the list: they take their saved flags
    // and places.
    mDictionaries.owner().LoadStatus(nullptr, true);
    updateDictList();
    callHook(mIndexingHooks.updateSetInfo);
}

void YomiraDocument::updateDictList()
{
    callHook(mIndexingHooks.sortDictList);
}

void YomiraDocument::clearInfo()
{
    if (QLabel* info = mWebPage.infoField())
        info->clear();
}

void YomiraDocument::selectDict(int row)
{
    callHook(mIndexingHooks.selectDictRow, row);
}
