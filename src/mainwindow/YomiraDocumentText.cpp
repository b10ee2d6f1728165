// The main window's saving by page, and the line the text views append to the word list.

#include "mainwindow/YomiraDocument.h"

#include "dictset/DictCenter.h"
#include "engine/prefs/StudyListService.h"
#include "study/WordListFile.h"

// --- Saving by page ---

QUrl YomiraDocument::fileURL() const
{
    return page() == kTextPage ? Document::fileURL() : QUrl();
}

void YomiraDocument::save()
{
    if (!currentPage().saveInPlace())
        Document::save();
}

void YomiraDocument::saveEditedContent()
{
    // Saving follows the page shown: the text shows while it is saved (its Save As panel too).
    const int shown = page();
    setPage(kTextPage);
    save();
    setPage(shown);
}

// --- The word list ---

bool YomiraDocument::stringToWordList(const QString& line)
{
    const QString trimmed = DictCenter::wordListLine(line);
    if (trimmed.isEmpty())
        return false;
    const QString path = QString::fromStdString(mDictionaries.wordListFile());
    switch (path.isEmpty() ? WordListAppend::NotWritten : appendWordListLine(path, trimmed)) {
    case WordListAppend::Added:
        break;
    case WordListAppend::Unreadable:
        mWebPage.setStatus(tr("The word list could not be read whole, so the line was not added."));
        return false;
    case WordListAppend::OutsideEncoding:
        mWebPage.setStatus(
            tr("The word list's encoding cannot hold the line, so it was not added."));
        return false;
    case WordListAppend::NotWritten:
        mWebPage.setStatus(tr("The line could not be added to the word list."));
        return false;
    }
    StudyListService::current()->wordListChanged();
    mWordListPage.wordListAppended(path);
    mWebPage.setStatus(tr("Line is successfully added to wordList <%1>").arg(trimmed));
    return true;
}
