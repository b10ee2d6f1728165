#include "mainwindow/WordListPage.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include "browser/BrowserPane.h"
#include "dictset/BorrowedDict.h"
#include "dictset/DictCenter.h"
#include "study/gui/WordList.h"
#include "study/jlpt/CJLPTList.h"
#include "study/jlpt/JLPTResources.h"
#include "util/text/YomiraText.h"

// The page's own list view, reached while it exists.
class WordListPage::OwnSteps final : public WordListSteps {
public:
    explicit OwnSteps(const QPointer<JLPTPage>& page)
        : mPage(page)
    {
    }
    void previousWord() override
    {
        if (mPage)
            mPage->jlptPrev();
    }
    void nextWord() override
    {
        if (mPage)
            mPage->jlptNext();
    }
    void findWord(const QString& word) override
    {
        if (mPage)
            mPage->jlptFind(word);
    }
    // The list took the line in already; the page offers it and shows it.
    void wordListAppended(const QString& /*path*/) override
    {
        if (mPage)
            mPage->showWordList();
    }

private:
    const QPointer<JLPTPage>& mPage;
};

WordListPage::WordListPage(
    CJLPTList& list, BrowserPane& statusBar, DictCenter& dictionaries, Collaborators with)
    : mList(list)
    , mStatusBar(statusBar)
    , mDictionaries(dictionaries)
    , mWith(std::move(with))
    , mOwnSteps(std::make_unique<OwnSteps>(mPage))
{
}

WordListPage::~WordListPage() = default;

QString WordListPage::name() const
{
    return yomiraText(QT_TRANSLATE_NOOP("Yomira", "Word List"));
}

WordListSteps& WordListPage::steps()
{
    return mWith.steps ? *mWith.steps : *mOwnSteps;
}

bool WordListPage::redirectKey(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Left:
        steps().previousWord();
        return true;
    case Qt::Key_Right:
        steps().nextWord();
        return true;
    default:
        return false;
    }
}

bool WordListPage::findText(const QString& text)
{
    steps().findWord(text);
    return true;
}

void WordListPage::selectionChanged(bool selected)
{
    showAudioNote(selected);
}

void WordListPage::wordListAppended(const QString& path)
{
    // A word-list window showing the file takes the line too, or its Save would drop it.
    WordList::lineAppendedToFile(path);
    steps().wordListAppended(path);
}

void WordListPage::setUp(QWidget& page, std::function<QWidget*()> searchField)
{
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    mSearchField = std::move(searchField);
    mPage = new JLPTPage(mList, mPlayer, *this, &page);
    layout->addWidget(mPage);
}

void WordListPage::setStatus(const QString& status)
{
    mStatusBar.setStatus(status);
}

QWidget* WordListPage::searchField() const
{
    return mSearchField ? mSearchField() : nullptr;
}

void WordListPage::windowDidLoad(QObject& window)
{
    createAudioNote();
    if (mPage)
        mPage->initJLPT();
    // Into the loaded set, so that the load's list never has to make room for it.
    mDictionaries.whenLoaded(&window, [this] { addListToDictionaries(); });
}

void WordListPage::createAudioNote()
{
    QLabel* status = mStatusBar.statusField();
    auto* bar = status ? qobject_cast<QStatusBar*>(status->parentWidget()) : nullptr;
    if (!bar)
        return;
    mAudioNote = new QLabel(bar);
    mAudioNote->setObjectName(QStringLiteral("audioInfoText"));
    // Two short lines, so that the note fits beside the page's own status messages; a long data
    // folder's path wraps rather than being cut.
    mAudioNote->setText(jlptRecordingsNote());
    mAudioNote->setWordWrap(true);
    QFont small = mAudioNote->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    mAudioNote->setFont(small);
    mAudioNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mAudioNote->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(mAudioNote, 1);
    mAudioNote->hide();
}

void WordListPage::showAudioNote(bool onWordListPage)
{
    if (!mAudioNote)
        return;
    const QProgressBar* progress = mStatusBar.progressView();
    // The indexing progress keeps the status bar while it runs.
    const bool shown
        = onWordListPage && !mList.AudioAvailable() && !(progress && !progress->isHidden());
    mAudioNote->setVisible(shown);
}

void WordListPage::installAudioArchive(const QString& path)
{
    showAudioNote(false);
    if (mWith.audioInstaller)
        mWith.audioInstaller->installAudioArchive(path);
}

void WordListPage::addListToDictionaries()
{
    // Every window's set-up comes here; the set lists the shared list once and never owns it.
    if (mList.IsIndexed() && addBorrowedOnce(mDictionaries.owner(), mList))
        mDictionaries.loadDictStatus(nullptr, true);
}

void WordListPage::commitFonts()
{
    if (mPage)
        mPage->commitFonts();
}

void WordListPage::changeKanjiFont()
{
    if (mPage)
        mPage->changeKanjiFont();
}
