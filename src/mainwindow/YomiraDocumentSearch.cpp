// The main window's search road: the word page's field, outline and article joined to the
// dictionary set through WordSearch, and the entry points other parts of the program use.

#include "mainwindow/YomiraDocument.h"

#include <QLabel>
#include <QProgressBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include "browser/SearchField.h"
#include "dictset/DictCenter.h"
#include "documents/MyTextView.h"
#include "documents/viewer/FileController.h"
#include "documents/viewer/ViewerDictionaries.h"
#include "mainwindow/WordSearch.h"
#include "gui/core/TextFonts.h"

namespace {

// Dropped and handed-over texts longer than this are not searched.
constexpr qsizetype kLongestDroppedText = 255;

} // namespace

void YomiraDocument::setUpWordSearch()
{
    mWordSearch = std::make_unique<WordSearch>(mDictionaries, *fHeadwordView, *fWordView, this);
    fHeadwordView->setHeaderHidden(false); // the header names the query
    mWordSearch->setProgress(progressBar());
    mWordSearch->setIndexOfLastResultiveDict(fIndexOfLastResultiveDict);
    mWordSearch->setRecents(fSearchField->recentSearches());
    WordSearch& search = *mWordSearch;
    connect(&search, &WordSearch::searchStarted, this, [this](const QString& trimmed) {
        fSpeaker->hide();
        fSearchField->setText(trimmed);
        // The speaker returns for the word now in the field.
        setCanPronounce(QString());
    });
    connect(&search, &WordSearch::infoChanged, this, [this](const QString& info) {
        if (fInfo)
            fInfo->setText(info);
    });
    connect(&search, &WordSearch::busyChanged, this, [this](bool busy) {
        if (QProgressBar* spinner = mWebPage.spinner())
            spinner->setVisible(busy);
    });
    connect(&search, &WordSearch::pageRequested, this, &YomiraDocument::setPage);
    connect(&search, &WordSearch::dictViewerHidden, this, &YomiraDocument::hideDictViewer);
    connect(&search, &WordSearch::wordSearchRequested, this, &YomiraDocument::searchWord);
    connect(&search, &WordSearch::searchFieldFocusRequested, this, [this] {
        fSearchField->setFocus();
        fSearchField->selectAll();
    });
    connect(fSearchField, &SearchField::searchRequested, this, &YomiraDocument::doSearch);
    // The field's menu (made at set-up) lists the recent searches; the word searched last
    // carries the check mark unless it is the newest.
    connect(&search, &WordSearch::recentsChanged, this,
        [this](const QStringList& recents, int wordItem, bool checked) {
            fSearchField->setRecentSearches(recents);
            fSearchField->setCheckedSearch(checked ? recents.value(wordItem) : QString());
        });
    connect(fSearchField, &SearchField::recentSearchesCleared, this, [this] {
        mWordSearch->setRecents({});
        fSearchField->setCheckedSearch({});
    });
    // A dictionary row without results opens the dictionary in the viewer.
    search.setDictViewer([this](CZDict* dict) { return showDictInViewer(dict); });
}

void YomiraDocument::doSearch(const QString& text)
{
    mWordSearch->doSearch(text);
    // The field puts every search first; the page keeps a word already there in its place.
    fSearchField->setRecentSearches(mWordSearch->recents());
}

CZDict* YomiraDocument::selectedDict() const
{
    const QModelIndexList selected = fHeadwordView->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? nullptr : mWordSearch->model().dict(selected.first());
}

int YomiraDocument::indexOfLastResultiveDict() const
{
    return mWordSearch->indexOfLastResultiveDict();
}

void YomiraDocument::reloadText()
{
    mWordSearch->reloadText();
}

// The article and the editor take the new text font: the article is drawn again from its
// result, the editor's text changes face and size but keeps its other traits.
void YomiraDocument::changeTextFont()
{
    const QFont font = textFont();
    for (MyTextView* view : { fWordView.data(), fTextView.data() }) {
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
    if (fWordView && !fWordView->document()->isEmpty())
        reloadText();
    showKanji(fSelKanjiNum);
}

void YomiraDocument::searchWord(const QString& word)
{
    mWordSearch->searchString(word, fWordView);
    fSearchField->setRecentSearches(mWordSearch->recents());
}

void YomiraDocument::searchWordInDrawer(const QString& word)
{
    mWebPage.searchString(word);
}

void YomiraDocument::searchHeadword(const QString& word)
{
    mWordSearch->searchHeadword(word);
    fSearchField->setRecentSearches(mWordSearch->recents());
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
        mWordSearch->clickedOnLink(link);
}

void YomiraDocument::handleDroppedText(const QVariantMap& userInfo)
{
    const QString text = userInfo.value(QStringLiteral("NSStringPboardType")).toString();
    if (text.isEmpty() || !text.isValidUtf16() || text.size() > kLongestDroppedText)
        return;
    if (currentPage().takeDroppedText(text))
        return;
    fSearchField->setText(text);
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
