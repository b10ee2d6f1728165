// The main window's saving by page, and the line the text views append to the word list.

#include "mainwindow/YomiraDocument.h"

#include "dictset/DictCenter.h"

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
    if (!mDictionaries.stringToWordList(trimmed)) {
        mWebPage.setStatus(tr("The line could not be added to the word list."));
        return false;
    }
    mWordListPage.wordListAppended(QString::fromStdString(mDictionaries.wordListFile()));
    mWebPage.setStatus(tr("Line is successfully added to wordList <%1>").arg(trimmed));
    return true;
}
