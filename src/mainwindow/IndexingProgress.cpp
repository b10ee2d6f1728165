// The main window's side of an index build: the indexer's reports, which every main window
// hears on the main thread, drive the status bar's progress bar, status line and Cancel button
// and, through the indexing hooks, the dictionaries table and the set controls.

#include "mainwindow/IndexingProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

#include "dictset/DictCenter.h"
#include "dictset/DictOwner.h"
#include "mainwindow/YomiraDocument.h"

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
    mIndexingHooks.setDictListEnabled(false);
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
    mIndexingHooks.setDictListEnabled(true);
    if (QProgressBar* bar = mWebPage.progressView())
        bar->hide();
    if (QToolButton* cancel = mWebPage.progressCancelButton()) {
        disconnect(cancel, &QToolButton::clicked, this, nullptr);
        cancel->hide();
    }
    setStatus(QString());
    mIndexingHooks.reloadDictList();
    // The dictionaries indexed came back at the end of the list: they take their saved flags
    // and places, and the list is saved as it now stands.
    mDictionaries.owner().LoadStatus(nullptr, true);
    mDictionaries.saveDictStatus();
    updateDictList();
    mIndexingHooks.updateSetInfo();
}

void YomiraDocument::updateDictList()
{
    mIndexingHooks.sortDictList();
}

void YomiraDocument::clearInfo()
{
    if (QLabel* info = mWebPage.infoField())
        info->clear();
}

void YomiraDocument::selectDict(int row)
{
    mIndexingHooks.selectDictRow(row);
}
