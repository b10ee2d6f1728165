/*
 * Puts a file viewer into the page and passes finding, selection and dictionary choice on to it.
 * mViewer is null until setUp has run, so the methods that use it test it first. A dictionary
 * shown by its short name goes from showInViewer to showDictInViewer, which brings the page
 * forward through showDictViewer before it hands the dictionary to the viewer.
 */
#include "mainwindow/DictViewerPage.h"

#include <QVBoxLayout>

#include "dictset/DictCenter.h"
#include "documents/MyTextView.h"
#include "documents/viewer/FileController.h"
#include "documents/viewer/ViewerDictionaries.h"
#include "mainwindow/YomiraDocument.h"
#include "util/text/YomiraText.h"

DictViewerPage::DictViewerPage(YomiraDocument& document, DictCenter& dictionaries)
    : mDocument(document)
    , mDictionaries(dictionaries)
{
}

QString DictViewerPage::name() const
{
    return yomiraText(QT_TRANSLATE_NOOP("Yomira", "Viewer"));
}

bool DictViewerPage::findText(const QString& text)
{
    if (mViewer)
        mViewer->searchAction(text);
    // True is returned even when there is no viewer yet.
    return true;
}

void DictViewerPage::findNext()
{
    if (mViewer)
        mViewer->searchAction();
}

MainWindowPage::ScrollTarget DictViewerPage::scrollTarget(const QWidget&, int) const
{
    return { mViewer ? mViewer->textView() : nullptr };
}

void DictViewerPage::selectionChanged(bool selected)
{
    if (selected && mViewer)
        mViewer->openChosenDictSoon();
}

void DictViewerPage::setUp(QWidget& page)
{
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    // The page's widget owns the viewer; the QPointer turns null when it is destroyed with the
    // page.
    mViewer = new FileController(&mDictionaries, &page);
    layout->addWidget(mViewer);
}

FileController* DictViewerPage::dictViewer() const
{
    return mViewer;
}

void DictViewerPage::showDictViewer()
{
    if (mViewer) {
        mViewer->stopLoading();
        mDocument.setPage(YomiraDocument::kViewerPage);
    }
}

void DictViewerPage::hideDictViewer()
{
    if (MyTextView* article = mDocument.wordSearchPage().articleView())
        article->show();
    mDocument.browserPane().setStatus(QString());
}

void DictViewerPage::showInViewer(const QString& shortName)
{
    CZDict* dict = shortName.isEmpty()
        ? nullptr
        : mDictionaries.getDictByShortName(shortName.toUtf8().constData());
    if (!mViewer || !dict)
        return;
    // Stopped before the index is checked, so a dictionary without one ends the loading although
    // the page does not come forward.
    mViewer->stopLoading();
    showDictInViewer(dict);
}

bool DictViewerPage::showDictInViewer(CZDict* dict)
{
    if (!mViewer || !isDictIndexed(dict))
        return false;
    // The order matters: loading stops and the page turns before the new dictionary is set.
    showDictViewer();
    mViewer->setDict(dict);
    return true;
}
