#pragma once

// The main window's word-list page: one word at a time from the shared study list (the four
// JLPT levels, then the word lists of the data folder), large and centred, with its counter,
// a slider over the list, the word's details below, and the controls to step, jump, mark words
// learned and hide them, shuffle, test oneself (details hidden until the hint), swap word and
// reading and play the word's recording. The list keeps its own position and marks; the page
// keeps its check boxes under "jlpt:kana", "jlpt:mTest" and "jlpt:mRandom". It never writes a
// list file. Main thread only.
//
//   auto* page = new JLPTPage(sharedJLPTList(), sound, { setStatus, searchField }, parent);
//   page->initJLPT();          // once, when the window is set up
//   page->jlptFind(u"食べる"_s);

#include <memory>
#include <optional>

#include <QWidget>

#include "engine/dict/SearchHold.h"

class CJLPTList;
struct AlertRequest;
class CSound;
class DRFileNotificationSubscription;
class MyTextView;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTextDocument;
class QToolButton;

class JLPTPage : public QWidget {
    Q_OBJECT

public:
    // What the page asks of its window, which outlives the page's use of it.
    class Host {
    public:
        virtual ~Host() = default;
        // The window's status line.
        virtual void setStatus(const QString& status) = 0;
        // The search field that takes the focus after each word shown while the page shows;
        // null while there is none.
        virtual QWidget* searchField() const = 0;
    };

    static constexpr int kLevelItems = 4;
    static constexpr int kDetailsPointSize = 36;
    static constexpr int kTextPointSize = 28;

    JLPTPage(CJLPTList& list, CSound& player, Host& host, QWidget* parent = nullptr);
    ~JLPTPage() override;

    // --- Widgets ---
    // Four level items, then one per further list: item i stands for list number i + 1.
    QComboBox* jlptMenu() const { return mMenu; }
    QSlider* jlptSlider() const { return mSlider; }
    QLabel* jlptWord() const { return mWord; }
    QLabel* jlptCounter() const { return mCounter; }
    // Shown beside the counter while the word on show is marked learned.
    QLabel* learnedMark() const { return mLearnedMark; }
    MyTextView* jlptText() const { return mText; }
    QCheckBox* jlptTestBox() const { return mTestBox; }
    QPushButton* jlptHintButton() const { return mHintButton; }
    QCheckBox* jlptRandomButton() const { return mRandomButton; }
    QCheckBox* jlptHideLearnenButton() const { return mHideLearnedButton; }
    // Item 0 "Word first", item 1 "Reading first" (the index stored under "jlpt:kana").
    QComboBox* jlptKanaPopup() const { return mKanaPopup; }
    QToolButton* fJLPTAudioButton() const { return mAudioButton; }
    QPushButton* learnedButton() const { return mLearnedButton; }
    QPushButton* clearLearnedButton() const { return mClearLearnedButton; }
    QPushButton* playerButton() const { return mPlayerButton; }

    // --- Actions ---
    // One entry on or back (wrapping), shown with the details hidden in test mode.
    void jlptNext();
    void jlptPrev();
    // The details shown, also in test mode.
    void jlptHint();
    // The list of the menu's item index (list number index + 1), shown with its details.
    void jlptLoad(int index);
    // Stores the pop-up's index under "jlpt:kana"; 1 makes the reading lead.
    void jlptSetKana(int index);
    // Marks the word shown learned and moves on.
    void jlptSetLearned();
    // Clears the list's learned marks once the user agrees (Cancel the default); a list
    // without marks asks nothing. The word shown stays.
    void jlptClearLearned();
    // The word's level list at the word; a word the data does not hold changes nothing.
    void jlptFind(const QString& word);
    void jlptHideLearned(bool hide);
    // The JLPT player window, which loads lists through this page.
    void openPlayer();
    // Plays the word's recording; nothing without one.
    void jlptPlay();
    // Stores the state under "jlpt:mRandom" and orders the list again; the word shown stays.
    void jlptRandom(bool random);
    void jlptSliderMoved(int position);
    // Stores the state under "jlpt:mTest"; the hint button shows in test mode only.
    void jlptTest(bool test);
    // Shows the entry at the list's position: the word, the counter, the slider, the details
    // (unless hidden by test mode without hint), the play button when there is a recording.
    void showJLPT(bool hint);
    // Once at the window's set-up: the menu, the list, the check boxes from the settings, the
    // watcher of the data folder's "list" folder.
    void initJLPT();
    // The four level items, then the further lists, titled by their file names without the
    // extension.
    void populateListMenu();
    // The "list" folder changed: the menu is built again.
    void listFolderIsChanged();
    // After a line joined the word list (which the list took in then): the menu offers it once
    // (titled by the file's name without the extension) and the page shows its entry again.
    void showWordList();

    // --- Fonts ---
    // The details in the text font's face at 28 points, the word in the kanji font's face at
    // its own size cut to whole points.
    void commitFonts();
    // The word in the kanji font's face at its own size.
    void changeKanjiFont();

    // The shown text of an entry's details: an empty paragraph, then each TAB-separated part a
    // paragraph of its own and an empty one after the last, all centred and wrapped, in the
    // system font at 36 points. No details give the two empty paragraphs alone.
    static std::unique_ptr<QTextDocument> detailsDocument(const QString& details);

private:
    void buildControls();
    void connectControls();
    // The menu's item of the list shown (item 0 when outside the menu).
    void selectListItem();
    // Items for the lists of the table past the menu's last item.
    void appendListItems();
    // That item and the slider's range over the list.
    void showListSelection();
    // The counter of position p: "r of u" among the unlearned, "p of c", or "p [w] of c".
    QString counterText(int64_t position) const;
    // The counter and the learned mark of the word at the position.
    void showCounter(int64_t position);
    // The question asked before the marks of the list shown go: Clear Marks or Cancel (the
    // default and Escape), naming the list and how many of its words are marked. Nothing when
    // none is.
    std::optional<AlertRequest> clearLearnedQuestion() const;
    // The list shown as the menu titles it.
    QString shownListTitle() const;
    // Why the list shows nothing, for the status line.
    QString emptyListStatus() const;
    // The recording of the entry shown loaded, else the sound let go: whether there is one.
    bool loadRecording();

    // The list held alone while the page calls it: the dictionary sets search it on workers
    // (it is lent to them). The actions call one another, so the outermost takes the hold.
    class ListHold {
    public:
        explicit ListHold(JLPTPage& page);
        ~ListHold();
        ListHold(const ListHold&) = delete;
        ListHold& operator=(const ListHold&) = delete;

    private:
        JLPTPage& mPage;
    };

    CJLPTList& mList;
    SearchHold mListHold;
    int mListHoldDepth = 0;
    CSound& mPlayer;
    Host& mHost;
    std::unique_ptr<DRFileNotificationSubscription> mListFolderWatcher;

    // Children of the page.
    QComboBox* mMenu = nullptr;
    QSlider* mSlider = nullptr;
    QLabel* mWord = nullptr;
    QLabel* mCounter = nullptr;
    QLabel* mLearnedMark = nullptr;
    MyTextView* mText = nullptr;
    QCheckBox* mTestBox = nullptr;
    QPushButton* mHintButton = nullptr;
    QCheckBox* mRandomButton = nullptr;
    QCheckBox* mHideLearnedButton = nullptr;
    QComboBox* mKanaPopup = nullptr;
    QToolButton* mAudioButton = nullptr;
    QToolButton* mPrevButton = nullptr;
    QToolButton* mNextButton = nullptr;
    QPushButton* mLearnedButton = nullptr;
    QPushButton* mClearLearnedButton = nullptr;
    QPushButton* mPlayerButton = nullptr;
};
