/*
 * Steps through vocabulary lists one word at a time, with a test mode, learned marks and
 * recordings. User actions change the shared list's position or selection, or a stored default,
 * and most then call showJLPT, which reads the current entry back from the list and redraws the
 * page. Code that changes or reads the list in several steps runs under a ListHold, so that the
 * steps belong together. The constructor just builds and connects the controls; initJLPT must
 * follow to fill the list menu, select a list and restore the saved choices.
 */
#include "mainwindow/JLPTPage.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "browser/ToolButtons.h"
#include "documents/MyTextView.h"
#include "gui/core/PreferenceButtons.h"
#include "gui/core/TextFonts.h"
#include "gui/core/WordSound.h"
#include "japanese/EncodingConversion.h"
#include "study/gui/JLPTPlayer.h"
#include "study/jlpt/CJLPTList.h"
#include "study/jlpt/JLPTLogging.h"
#include "util/files/DataFolder.h"
#include "util/files/FolderWatcher.h"
#include "util/process/Defaults.h"
#include "util/process/UiBridge.h"
#include "util/text/YomiraText.h"

namespace {

const QString kKanaKey = QStringLiteral("jlpt:kana");
const QString kTestKey = QStringLiteral("jlpt:mTest");
const QString kRandomKey = QStringLiteral("jlpt:mRandom");
// Read at set-up to tick the box; a click does not write it here but goes to the list's
// SetHideLearned.
const QString kHideLearnedKey = QStringLiteral("jlpt:hideLearned");

// In menu order: item 0 is list number 1. The macro just marks the titles for translation, and
// yomiraText translates them where they are used.
constexpr const char* kLevelTitles[JLPTPage::kLevelItems] = {
    QT_TRANSLATE_NOOP("Yomira", "JLPT 1"),
    QT_TRANSLATE_NOOP("Yomira", "JLPT 2"),
    QT_TRANSLATE_NOOP("Yomira", "JLPT 3"),
    QT_TRANSLATE_NOOP("Yomira", "JLPT 4"),
};
constexpr const char* kLevelSource = QT_TRANSLATE_NOOP("Yomira",
    "Jonathan Waller's JLPT lists. JLPT 4 = N5, JLPT 3 = N4, JLPT 2 = N3 + N2, JLPT 1 = N1");
constexpr int kReadingFirst = 1;
// The word's own size until the preferences give it the kanji font's face.
constexpr int kWordPointSize = 48;

// The list's file name without its extension: "wordList.txt" gives "wordList".
QString listTitle(const QString& fileName)
{
    // A dot in first place does not count, so ".txt" stays whole instead of giving an empty title;
    // "a.b.txt" gives "a.b".
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > 0 ? fileName.left(dot) : fileName;
}

// Bytes of the list as text; empty when they read in no encoding.
QString decoded(const QByteArray& bytes, int encoding)
{
    if (bytes.isEmpty() || encoding <= 0)
        return {};
    return createCFStringWithFallback(
        bytes.constData(), bytes.size(), static_cast<CFStringEncoding>(encoding))
        .value_or(QString());
}

// A push button or check box with its title.
template <class Button> Button* makeTitled(QWidget& parent, const char* name, const char* title)
{
    auto* button = new Button(yomiraText(title), &parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QToolButton* makeToolButton(
    QWidget& parent, const char* name, QStyle::StandardPixmap icon, const char* toolTip)
{
    QToolButton* button = makeButton(&parent, icon, yomiraText(toolTip));
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

// Selects no list and shows no word yet; the menu has its level items, and the rest waits for
// initJLPT.
JLPTPage::JLPTPage(CJLPTList& list, CSound& player, Host& host, QWidget* parent)
    : QWidget(parent)
    , mList(list)
    , mPlayer(player)
    , mHost(host)
{
    setObjectName(QStringLiteral("jlptPage"));
    buildControls();
    connectControls();
}

JLPTPage::~JLPTPage() = default;

// --- Layout ---

void JLPTPage::buildControls()
{
    mMenu = new QComboBox(this);
    mMenu->setObjectName(QStringLiteral("jlptMenu"));
    mMenu->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const char* title : kLevelTitles) {
        mMenu->addItem(yomiraText(title));
        mMenu->setItemData(mMenu->count() - 1, yomiraText(kLevelSource), Qt::ToolTipRole);
    }
    mKanaPopup = new QComboBox(this);
    mKanaPopup->setObjectName(QStringLiteral("jlptKanaPopup"));
    // The item's index is what the defaults store, and kReadingFirst is the second one, so the
    // order of these two must not change.
    mKanaPopup->addItem(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Word first")));
    mKanaPopup->addItem(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Reading first")));

    mWord = new QLabel(this);
    mWord->setObjectName(QStringLiteral("jlptWord"));
    mWord->setAlignment(Qt::AlignCenter);
    mWord->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont wordFont = mWord->font();
    wordFont.setPointSize(kWordPointSize);
    mWord->setFont(wordFont);
    mCounter = new QLabel(this);
    mCounter->setObjectName(QStringLiteral("jlptCounter"));
    mCounter->setAlignment(Qt::AlignCenter);
    mLearnedMark = new QLabel(
        QStringLiteral("\u2713 ") + yomiraText(QT_TRANSLATE_NOOP("Yomira", "learned")), this);
    mLearnedMark->setObjectName(QStringLiteral("jlptLearnedMark"));
    mLearnedMark->hide();
    mSlider = new QSlider(Qt::Horizontal, this);
    mSlider->setObjectName(QStringLiteral("jlptSlider"));
    // The window's Left and Right keys step the list; a focused slider would step it as well.
    mSlider->setFocusPolicy(Qt::NoFocus);
    mText = new MyTextView(this);
    mText->setObjectName(QStringLiteral("jlptText"));
    mText->setReadOnly(true);

    mPrevButton = makeToolButton(
        *this, "jlptPrev", QStyle::SP_ArrowLeft, QT_TRANSLATE_NOOP("Yomira", "Previous word"));
    mNextButton = makeToolButton(
        *this, "jlptNext", QStyle::SP_ArrowRight, QT_TRANSLATE_NOOP("Yomira", "Next word"));
    mAudioButton = makeToolButton(*this, "fJLPTAudioButton", QStyle::SP_MediaVolume,
        QT_TRANSLATE_NOOP("Yomira", "Play the recording"));
    // Stays hidden until showJLPT finds a recording for the word.
    mAudioButton->hide();
    mTestBox = makeTitled<QCheckBox>(*this, "jlptTestBox", QT_TRANSLATE_NOOP("Yomira", "Test"));
    mHintButton
        = makeTitled<QPushButton>(*this, "jlptHintButton", QT_TRANSLATE_NOOP("Yomira", "Hint"));
    mHintButton->hide();
    mRandomButton
        = makeTitled<QCheckBox>(*this, "jlptRandomButton", QT_TRANSLATE_NOOP("Yomira", "Random"));
    mHideLearnedButton = makeTitled<QCheckBox>(
        *this, "jlptHideLearnenButton", QT_TRANSLATE_NOOP("Yomira", "Hide learned"));
    mLearnedButton
        = makeTitled<QPushButton>(*this, "jlptSetLearned", QT_TRANSLATE_NOOP("Yomira", "Learned"));
    mLearnedButton->setToolTip(
        yomiraText(QT_TRANSLATE_NOOP("Yomira", "Mark the word learned and go on")));
    mClearLearnedButton = makeTitled<QPushButton>(
        *this, "jlptClearLearned", QT_TRANSLATE_NOOP("Yomira", "Clear learned"));
    mClearLearnedButton->setToolTip(
        yomiraText(QT_TRANSLATE_NOOP("Yomira", "Clear the learned marks of this list")));
    mPlayerButton
        = makeTitled<QPushButton>(*this, "openPlayer", QT_TRANSLATE_NOOP("Yomira", "Player..."));

    // The word large in the middle, the counter and the slider under it, the details below;
    // the controls in one row at the bottom.
    auto* stepRow = new QHBoxLayout;
    stepRow->addWidget(mPrevButton);
    stepRow->addWidget(mSlider, 1);
    stepRow->addWidget(mNextButton);

    auto* controls = new QHBoxLayout;
    controls->addWidget(mMenu);
    controls->addWidget(mKanaPopup);
    controls->addSpacing(12);
    controls->addWidget(mTestBox);
    controls->addWidget(mHintButton);
    controls->addWidget(mRandomButton);
    controls->addWidget(mHideLearnedButton);
    controls->addStretch(1);
    controls->addWidget(mLearnedButton);
    controls->addWidget(mClearLearnedButton);
    controls->addWidget(mAudioButton);
    controls->addWidget(mPlayerButton);

    auto* column = new QVBoxLayout(this);
    column->addWidget(mWord, 2);
    auto* counterRow = new QHBoxLayout;
    counterRow->addStretch(1);
    counterRow->addWidget(mCounter);
    counterRow->addWidget(mLearnedMark);
    counterRow->addStretch(1);
    column->addLayout(counterRow);
    column->addLayout(stepRow);
    column->addWidget(mText, 3);
    column->addLayout(controls);
}

void JLPTPage::connectControls()
{
    // Only the user's own choices act: the set-up and showJLPT set the controls quietly.
    connect(mMenu, &QComboBox::activated, this, &JLPTPage::jlptLoad);
    connect(mKanaPopup, &QComboBox::activated, this, &JLPTPage::jlptSetKana);
    // Unlike activated and clicked, valueChanged also fires when code sets the value or the range.
    // Such code therefore blocks the slider's signals first.
    connect(mSlider, &QSlider::valueChanged, this, &JLPTPage::jlptSliderMoved);
    connect(mPrevButton, &QToolButton::clicked, this, &JLPTPage::jlptPrev);
    connect(mNextButton, &QToolButton::clicked, this, &JLPTPage::jlptNext);
    connect(mAudioButton, &QToolButton::clicked, this, &JLPTPage::jlptPlay);
    connect(mTestBox, &QCheckBox::clicked, this, &JLPTPage::jlptTest);
    connect(mHintButton, &QPushButton::clicked, this, &JLPTPage::jlptHint);
    connect(mRandomButton, &QCheckBox::clicked, this, &JLPTPage::jlptRandom);
    connect(mHideLearnedButton, &QCheckBox::clicked, this, &JLPTPage::jlptHideLearned);
    connect(mLearnedButton, &QPushButton::clicked, this, &JLPTPage::jlptSetLearned);
    connect(mClearLearnedButton, &QPushButton::clicked, this, &JLPTPage::jlptClearLearned);
    connect(mPlayerButton, &QPushButton::clicked, this, &JLPTPage::openPlayer);
}

// Holds can nest: the depth is counted and only the outermost one asks the list for its hold.
// jlptNext followed by showJLPT takes the depth to 1, 2, 1 and 0, with a single hold throughout.
JLPTPage::ListHold::ListHold(JLPTPage& page)
    : mPage(page)
{
    if (mPage.mListHoldDepth++ == 0)
        mPage.mListHold = mPage.mList.HoldForChange();
}

JLPTPage::ListHold::~ListHold()
{
    // Assigning an empty SearchHold lets go of the list, at the end of the outermost scope and not
    // before.
    if (--mPage.mListHoldDepth == 0)
        mPage.mListHold = SearchHold();
}

// --- Actions ---

void JLPTPage::jlptNext()
{
    // Covers both the move and the redraw, so the word shown is the one moved to.
    const ListHold hold(*this);
    mList.Move(1);
    showJLPT(false);
}

void JLPTPage::jlptPrev()
{
    const ListHold hold(*this);
    mList.Move(-1);
    showJLPT(false);
}

void JLPTPage::jlptHint()
{
    const ListHold hold(*this);
    // The hint flag shows the details even though test mode is on.
    showJLPT(true);
}

// Takes the zero-based menu item, while the list counts from 1: item 0 selects list 1. The first
// word comes with its details, in test mode too.
void JLPTPage::jlptLoad(int index)
{
    const ListHold hold(*this);
    mList.SelectList(index + 1);
    showListSelection();
    showJLPT(true);
}

void JLPTPage::jlptSetKana(int index)
{
    const ListHold hold(*this);
    // Stored before the redraw, because showJLPT reads the order of word and reading from the
    // defaults.
    defaultsSetIntegerForKey(index, kKanaKey);
    mKanaPopup->setCurrentIndex(index == kReadingFirst ? kReadingFirst : 0);
    showJLPT(false);
}

void JLPTPage::jlptSetLearned()
{
    const ListHold hold(*this);
    mList.MarkCurrentLearned(true);
    // "Mark the word learned and go on": with learned words hidden the list moved on already.
    if (!mHideLearnedButton->isChecked())
        mList.Move(1);
    showJLPT(false);
}

// Asks first and clears on the first button, "Clear Marks". The list is held twice, once for
// counting and again for clearing, with no hold in between.
void JLPTPage::jlptClearLearned()
{
    std::optional<AlertRequest> question;
    {
        const ListHold hold(*this);
        question = clearLearnedQuestion();
    }
    // Asked with the list let go: searches of it go on while the question waits.
    if (!question || runAlert(*question) != kAlertFirstButton)
        return;
    const ListHold hold(*this);
    mList.ClearMarks();
    // The word on show stays the same, so just the counter and the learned mark are redrawn.
    showCounter(mList.Position());
}

// Gives no question when nothing is marked, and then nothing is cleared either. With 800 words of
// which 650 are unlearned, it names 150 marked ones.
std::optional<AlertRequest> JLPTPage::clearLearnedQuestion() const
{
    int64_t unlearned = 0;
    mList.CountUnlearned(0, &unlearned);
    const int64_t words = mList.LineCount();
    const int64_t marked = words - unlearned;
    if (marked <= 0)
        return std::nullopt;
    // Cancel is second in the button list and also the default button, because clearing cannot be
    // undone.
    constexpr int kCancelPosition = 1;
    AlertRequest question { AlertStyle::Warning,
        tr("Do you want to clear the learned marks of the list \"%1\"?").arg(shownListTitle()),
        { tr("Clear Marks"), yomiraText(QT_TRANSLATE_NOOP("Yomira", "Cancel")) }, kCancelPosition };
    question.defaultButton = kCancelPosition;
    question.informativeText
        = tr("Marked learned: %1 of its %2 words. The marks cannot be restored.")
              .arg(marked)
              .arg(words);
    return question;
}

void JLPTPage::showCounter(int64_t position)
{
    mCounter->setText(counterText(position));
    // The line count is tested first, so an empty list is not asked for the mark of a word it does
    // not have.
    mLearnedMark->setVisible(mList.LineCount() > 0 && mList.LearnedMark(mList.CurrentWord()));
}

void JLPTPage::jlptFind(const QString& word)
{
    const ListHold hold(*this);
    int level = -1;
    const int32_t number = mList.FindWord(word, &level);
    // A negative number or level means the word is in no list; the page then stays as it is.
    if (number < 0 || level < 0)
        return;
    // The level counts from 0 and list numbers from 1. The list is selected before its order is
    // read, since the number is a line of that list.
    mList.SelectList(level + 1);
    showListSelection();
    // The number is the word's line; in shuffled order the line sits at another position.
    const std::vector<int64_t>& order = mList.Order();
    const auto place = std::find(order.begin(), order.end(), int64_t { number });
    mList.SetPosition(place != order.end() ? place - order.begin() : number);
    showJLPT(false);
}

void JLPTPage::jlptHideLearned(bool hide)
{
    const ListHold hold(*this);
    mList.SetHideLearned(hide);
    showJLPT(false);
}

void JLPTPage::openPlayer()
{
    JLPTPlayer& player = JLPTPlayer::sharedInstance();
    // The player's lists show on the page that opened it last; once that window is gone, the
    // player selects them in the list itself again.
    player.setLevelLoader([page = QPointer<JLPTPage>(this)](int listNumber) {
        // The player passes a list number counted from 1, and jlptLoad takes a menu item counted
        // from 0.
        if (page)
            page->jlptLoad(listNumber - 1);
        else
            sharedJLPTPlayerList().selectList(listNumber);
    });
    player.show();
    player.raise();
    player.activateWindow();
}

void JLPTPage::jlptPlay()
{
    // Without a loaded recording the call does nothing; loadRecording decides what is loaded.
    if (mPlayer.IsLoaded())
        mPlayer.Play();
}

void JLPTPage::jlptRandom(bool random)
{
    const ListHold hold(*this);
    // Stored before the order is built, as BuildOrder is not passed the choice. The word on show
    // is not redrawn here.
    defaultsSetBoolForKey(random, kRandomKey);
    mList.BuildOrder();
}

void JLPTPage::jlptSliderMoved(int position)
{
    const ListHold hold(*this);
    // The slider stands for a place in the current order, which in shuffled order differs from the
    // word's line number.
    mList.SetPosition(position);
    showJLPT(false);
}

void JLPTPage::jlptTest(bool test)
{
    const ListHold hold(*this);
    // Stored before the redraw, because showJLPT reads it to decide on the details: switching the
    // test on empties them at once.
    defaultsSetBoolForKey(test, kTestKey);
    mHintButton->setVisible(test);
    showJLPT(false);
}

// --- Showing the word ---

std::unique_ptr<QTextDocument> JLPTPage::detailsDocument(const QString& details)
{
    // Puts each tab-separated part into a centred paragraph of its own. A new document already has
    // one empty paragraph and another is added at the end, so "a\tb" gives four: empty, a, b,
    // empty.
    auto document = std::make_unique<QTextDocument>();
    QTextCharFormat characters;
    QFont font = QApplication::font();
    font.setPointSize(kDetailsPointSize);
    characters.setFont(font);
    QTextBlockFormat paragraph;
    paragraph.setAlignment(Qt::AlignCenter);
    QTextCursor cursor(document.get());
    cursor.setBlockFormat(paragraph);
    cursor.setBlockCharFormat(characters);
    // Splitting an empty string would still give one empty part and so one paragraph too many.
    // Empty parts between tabs are kept as blank lines.
    const QStringList parts
        = details.isEmpty() ? QStringList() : details.split(u'\t', Qt::KeepEmptyParts);
    for (const QString& part : parts) {
        cursor.insertBlock(paragraph, characters);
        cursor.insertText(part, characters);
    }
    cursor.insertBlock(paragraph, characters);
    return document;
}

QString JLPTPage::counterText(int64_t position) const
{
    const int64_t word = mList.CurrentWord();
    const int64_t lines = mList.LineCount();
    if (word != position)
        return tr("%1 [%2] of %3").arg(position + 1).arg(word + 1).arg(lines);
    if (mHideLearnedButton->isChecked()) {
        int64_t unlearned = 0;
        // The place among the unlearned words counts from 0 too: place 6 with 650 unlearned reads
        // "7 of 650".
        const int64_t place = mList.CountUnlearned(position, &unlearned);
        return tr("%1 of %2").arg(place + 1).arg(unlearned);
    }
    return tr("%1 of %2").arg(position + 1).arg(lines);
}

// The level lists have fixed titles; a list after them is named by its file. Both lookups use the
// number less one, and a list without a file name gets an empty title.
QString JLPTPage::shownListTitle() const
{
    const int number = mList.CurrentListNumber();
    if (number >= 1 && number <= CJLPTList::kLevelLists)
        return yomiraText(kLevelTitles[number - 1]);
    return listTitle(QString::fromStdString(mList.ListFileName(number - 1).value_or("")));
}

QString JLPTPage::emptyListStatus() const
{
    // An empty level list is reported as a missing data file, while an empty list of another kind
    // is named by its title.
    if (mList.CurrentListNumber() <= CJLPTList::kLevelLists)
        return tr("No JLPT data file");
    return tr("%1 has no words").arg(shownListTitle());
}

// Tells whether the current word has a recording, which also decides if the play button shows.
bool JLPTPage::loadRecording()
{
    const std::optional<QString> audio = mList.CurrentAudioFile();
    if (!audio) {
        // Let go of the last word's recording, so that play never says the wrong word.
        mPlayer.SetFile(QString());
        return false;
    }
    qCDebug(lcJLPT) << "pathToSound" << *audio;
    mPlayer.SetFile(*audio);
    return true;
}

// Redraws everything that depends on the current word: slider, counter, learned mark, word,
// details and recording. The hint flag overrides test mode for this one call.
void JLPTPage::showJLPT(bool hint)
{
    const ListHold hold(*this);
    QByteArray wordBytes;
    QByteArray detailBytes;
    const int encoding = mList.FormatEntry(wordBytes, detailBytes);
    QString word = decoded(wordBytes, encoding);
    QString details = decoded(detailBytes, encoding);
    // The reading leads; the written form moves to the front of the details.
    const qsizetype tab = details.indexOf(u'\t');
    // Without a tab there is no reading to swap, and the word stays in front. Otherwise "猫" with
    // "ねこ\tcat" becomes "ねこ" with "猫\tcat"; mid keeps the tab that separates the two.
    if (defaultsIntegerForKey(kKanaKey) == kReadingFirst && tab >= 0) {
        const QString reading = details.left(tab);
        details = word + details.mid(tab);
        word = reading;
    }

    const int64_t position = mList.Position();
    {
        // Unblocked, setValue would come back through jlptSliderMoved and show the word a second
        // time.
        const QSignalBlocker quiet(mSlider);
        mSlider->setValue(static_cast<int>(position));
    }
    showCounter(position);
    mWord->setText(word);
    if (hint || !defaultsBoolForKey(kTestKey))
        mText->setAttributedString(*detailsDocument(details));
    else
        mText->setText(QString());
    if (mList.LineCount() <= 0)
        mHost.setStatus(emptyListStatus());

    const bool recorded = loadRecording();
    // Typing goes on in the search field; while another page shows, its focus stays.
    QWidget* field = isVisible() ? mHost.searchField() : nullptr;
    if (field)
        field->setFocus();
    // Done after the search field has taken the focus, as hiding a focused button makes Qt pass
    // the focus on to another widget.
    mAudioButton->setVisible(recorded);
}

// --- Set-up and the list menu ---

void JLPTPage::selectListItem()
{
    const int item = mList.CurrentListNumber() - 1;
    // A list without a menu item falls back to the first one. Setting the index from code does not
    // emit activated, so no list is loaded by this.
    mMenu->setCurrentIndex(item >= 0 && item < mMenu->count() ? item : 0);
}

void JLPTPage::showListSelection()
{
    selectListItem();
    // A shorter range can pull the slider's value down, and the resulting signal would move the
    // list's position.
    const QSignalBlocker quiet(mSlider);
    // For an empty list the maximum is -1, which Qt raises to the minimum, leaving 0 as the one
    // legal value.
    mSlider->setRange(0, mList.LineCount() - 1);
}

// Call once the page is built. The lists are collected before one is selected, and
// showListSelection then reads back which one became current.
void JLPTPage::initJLPT()
{
    const ListHold hold(*this);
    populateListMenu();
    mList.SelectList(-1);
    showListSelection();

    // Setting a control from code emits neither clicked nor activated, so the handlers are called
    // directly with the restored values. They store the same value again and redraw.
    jlptTest(initCheckBoxFromDefaults(mTestBox, kTestKey, false));
    initCheckBoxFromDefaults(mRandomButton, kRandomKey, false);
    mHintButton->setVisible(defaultsBoolForKey(kTestKey));
    mHideLearnedButton->setChecked(defaultsBoolForKey(kHideLearnedKey));
    // Comes after the hide-learned box is set, because the redraw in it reads that box for the
    // counter.
    jlptSetKana(initPopUpFromDefaults(mKanaPopup, kKanaKey, 0));

    // The callback holds a QPointer, so a notice that arrives after the page is gone does nothing.
    mListFolderWatcher = DRFileNotificationSubscription::initForDirectory(
        QString::fromStdString(dataFolderPath("list")),
        [page = QPointer<JLPTPage>(this)](DRFileNotificationSubscription&) {
            if (page)
                page->listFolderIsChanged();
        });
}

// Collects the lists anew and rebuilds the menu items behind the fixed levels, which stay. The
// selection is set again at the end, since removing items can change the menu's current index.
void JLPTPage::populateListMenu()
{
    const ListHold hold(*this);
    mList.CollectLists();
    while (mMenu->count() > kLevelItems)
        mMenu->removeItem(mMenu->count() - 1);
    appendListItems();
    selectListItem();
}

void JLPTPage::appendListItems()
{
    // Starts at the menu's own count, so item and list index stay equal and a second call adds
    // nothing. This relies on the items already there matching the first lists of the table.
    for (int index = mMenu->count(); index < mList.ListCount(); ++index) {
        const std::optional<std::string> name = mList.ListFileName(index);
        mMenu->addItem(listTitle(QString::fromStdString(name.value_or(""))));
    }
}

void JLPTPage::listFolderIsChanged()
{
    // Just the menu is rebuilt; the word on show is not redrawn.
    populateListMenu();
}

void JLPTPage::showWordList()
{
    const ListHold hold(*this);
    // The dictionary centre has had the list take the word list in (once, and not into a full
    // table); the menu follows the table, so the item is added once and stands for its list.
    appendListItems();
    showJLPT(false);
}

// --- Fonts ---

void JLPTPage::commitFonts()
{
    // The details get a fixed size, while the word takes the new face and keeps the size its label
    // has now.
    QFont details = textFont();
    details.setPointSize(kTextPointSize);
    mText->setFont(details);
    QFont word = kanjiFont();
    word.setPointSize(static_cast<int>(mWord->font().pointSizeF()));
    mWord->setFont(word);
}

void JLPTPage::changeKanjiFont()
{
    const QFont kanji = kanjiFont();
    // Without a family there is no face to change to, and the word keeps its present font.
    if (kanji.family().isEmpty())
        return;
    QFont word = kanji;
    word.setPointSizeF(mWord->font().pointSizeF());
    mWord->setFont(word);
}
