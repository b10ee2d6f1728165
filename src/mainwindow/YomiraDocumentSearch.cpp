// The main window's search entry points that other parts of the program use: the word page
// searches, the drawer looks up, dropped text goes to the page showing.

#include "mainwindow/YomiraDocument.h"

#include <QTextDocument>

#include "dictset/DictCenter.h"
#include "documents/MyTextView.h"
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
    if (mWordPage.articleView())
        mWordPage.articleView()->setDefaultFont(font);
    mTextEditorPage.changeTextFont(font);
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
        mWebBrowserPage.loadURL(link);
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
