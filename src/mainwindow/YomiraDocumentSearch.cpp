// The main window's search entry points that other parts of the program use: the word page
// searches, the drawer looks up, dropped text goes to the page showing, the viewer shows a
// dictionary.

#include "mainwindow/YomiraDocument.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "dictset/DictCenter.h"
#include "documents/MyTextView.h"
#include "documents/viewer/FileController.h"
#include "documents/viewer/ViewerDictionaries.h"
#include "gui/core/TextFonts.h"
#include "mainwindow/WordSearch.h"

namespace {

// Dropped and handed-over texts longer than this are not searched.
constexpr qsizetype kLongestDroppedText = 255;

} // namespace

void YomiraDocument::reloadText()
{
    mWordPage.wordSearch()->reloadText();
}

// The article and the editor take the new text font: the article is drawn again from its
// result, the editor's text changes face and size but keeps its other traits.
void YomiraDocument::changeTextFont()
{
    const QFont font = textFont();
    for (MyTextView* view : { mWordPage.articleView(), fTextView.data() }) {
        if (view)
            view->setDefaultFont(font);
    }
    if (fTextView && !fTextView->document()->isEmpty()) {
        QTextCursor whole(fTextView->document());
        whole.select(QTextCursor::Document);
        QTextCharFormat face;
        face.setFontFamilies(font.families());
        face.setFontPointSize(font.pointSizeF());
        whole.mergeCharFormat(face);
    }
    if (mWordPage.articleView() && !mWordPage.articleView()->document()->isEmpty())
        reloadText();
    mKanjiPage.showKanji(mKanjiPage.selectedKanjiNumber());
}

void YomiraDocument::searchWordInDrawer(const QString& word)
{
    mWebPage.searchString(word);
}

void YomiraDocument::searchSelection(const QString& word)
{
    searchWord(word);
    showWindows();
}

void YomiraDocument::clickedOnLink(const QUrl& link, int)
{
    if (link.scheme() == QLatin1String("http") || link.scheme() == QLatin1String("https"))
        loadURL(link);
    else
        mWordPage.wordSearch()->clickedOnLink(link);
}

void YomiraDocument::handleDroppedText(const QVariantMap& userInfo)
{
    const QString text = userInfo.value(QStringLiteral("NSStringPboardType")).toString();
    if (text.isEmpty() || !text.isValidUtf16() || text.size() > kLongestDroppedText)
        return;
    if (currentPage().takeDroppedText(text))
        return;
    mWordPage.searchField()->setText(text);
    setPage(kWordPage);
    searchWord(text);
}

void YomiraDocument::showInViewer(const QString& shortName)
{
    FileController* viewer = dictViewer();
    CZDict* dict = shortName.isEmpty()
        ? nullptr
        : mDictionaries.getDictByShortName(shortName.toUtf8().constData());
    if (!viewer || !dict)
        return;
    viewer->stopLoading();
    showDictInViewer(dict);
}

bool YomiraDocument::showDictInViewer(CZDict* dict)
{
    FileController* viewer = dictViewer();
    if (!viewer || !isDictIndexed(dict))
        return false;
    showDictViewer();
    viewer->setDict(dict);
    return true;
}

// --- What the program asks of the word page ---

CZDict* YomiraDocument::selectedDict() const
{
    return mWordPage.selectedDict();
}

int YomiraDocument::indexOfLastResultiveDict() const
{
    return mWordPage.indexOfLastResultiveDict();
}

void YomiraDocument::searchWord(const QString& word)
{
    mWordPage.searchWord(word);
}

void YomiraDocument::searchHeadword(const QString& word)
{
    mWordPage.searchHeadword(word);
}
