#pragma once

// The main window's word-search page: the search field with its back button, speaker and
// search pop-ups, the info line, and the result outline beside the article, joined to the
// dictionary set through WordSearch. It owns those widgets, the search and the article it saves
// and prints, and asks the window only to switch pages, show the viewer and load web pages.
// Main thread only.
//
//   WordSearchPage page(window, dictionaries);
//   page.setUp(*widget);            // when the window is made
//   page.searchWord(u"食べる"_s);     // the outline and the article fill as results arrive

#include <memory>
#include <optional>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>

#include "browser/SearchField.h"
#include "documents/MyTextView.h"
#include "documents/TextPane.h"
#include "gui/core/WordSound.h"
#include "mainwindow/MainWindowPage.h"

class CDict;
class CZDict;
class DictCenter;
class QBoxLayout;
class QMenu;
class WordSearch;
class YomiraDocument;

class WordSearchPage final : public QObject, public MainWindowPage {
    Q_OBJECT

public:
    WordSearchPage(YomiraDocument& window, DictCenter& dictionaries);
    ~WordSearchPage() override;

    QString name() const override;
    Finding finding() const override { return Finding::SearchesFieldWord; }
    // Back follows the search field's recent searches; Get Info and the StarDict text export
    // name the selected row's dictionary.
    std::optional<bool> validateUserInterfaceItem(QAction& item) const override;
    // Save As only, while the article shows and holds text.
    Saving saving() const override;
    // The selected row's dictionary's.
    std::optional<QString> informationFile() const override;
    std::optional<QString> starDictShown() const override;
    std::optional<QByteArray> dataOfType(const QString& type) const override;
    bool agreeOnEncodingToWrite(const QString& type) override;
    bool print(bool modal) override;
    // The article, except for the arrows in the field and the outline, which move the
    // outline's selection.
    ScrollTarget scrollTarget(const QWidget& focused, int key) const override;

    // Fills the window's page: the field's row (with the search pop-ups and whatever the
    // window adds below it), the info line, the outline and the article.
    void setUp(QWidget& page, const std::function<void(QWidget&, QBoxLayout&)>& addScopeRow);

    SearchField* searchField() const { return fSearchField; }
    QTreeView* headwordView() const { return fHeadwordView; }
    QLabel* infoField() const { return fInfo; }
    // The article the results show in.
    MyTextView* articleView() const { return fWordView; }
    QToolButton* speakerButton() const { return fSpeaker; }
    const CSound& speakerSound() const { return mSpeaker; }
    WordSearch* wordSearch() const { return mWordSearch.get(); }
    // The article as it is saved and printed.
    TextPane& articlePane() { return mArticlePane; }
    const TextPane& articlePane() const { return mArticlePane; }
    QComboBox* wordShownPopUp() const { return fWordShown; }
    QComboBox* showCompoundPopUp() const { return fShowCompound; }

    // --- Searching (WordSearchPage.cpp) ---
    // The field's search action: a word with a class digit shows its conjugation, any other
    // text is looked up.
    void doSearch(const QString& text);
    void searchWord(const QString& word);
    void searchHeadword(const QString& word);
    // The dictionary of the outline's selected row; null for none.
    CZDict* selectedDict() const;
    int indexOfLastResultiveDict() const;
    // The web page goes back; the word page searches the recent search after the one searched
    // last, and does nothing with fewer than two.
    void goBack();
    // The word field's text as the user edits it: its recording is looked for.
    void controlTextDidChange(const QString& text);
    // A pause in typing longer than this ends it.
    static constexpr int kTypingPauseMs = 1500;
    // The word field has the focus and the user edited it less than kTypingPauseMs ago
    // without searching since: a word copied now is not meant for the field.
    bool isTypingInSearchField() const;
    // The English recording of the word, else the speech voice; nothing for no text.
    void sayText(const QString& text);
    // The speaker: the recording, unless the article has a selection; else the voice.
    void doPronounce();
    // Loads the word's recording and shows the speaker; an empty word takes the search
    // field's text, and with none the speaker hides.
    void setCanPronounce(const QString& word);

    // --- Dictionary rows and their menu (WordSearchPageRows.cpp) ---
    // The menu of an outline row's dictionary: enable or disable it, search in it alone, show
    // it in the viewer, reveal its file, open it in a viewer window, a StarDict's information,
    // and a line naming its kind and entries. Null for no row or the separator.
    std::unique_ptr<QMenu> headwordRowMenu(const QModelIndex& index);
    // The dictionary of that short name active (1) or not (0), the outline reloaded; nothing
    // for a name that names none.
    void setDictStatus(int state, const QString& name);

    // --- The window's set-up and saved state ---
    // The last dictionary with results, as the last close left it.
    void restoreLastResultiveDict();
    // The outline's look and the stored division between the outline and the article.
    void styleOutline();
    // The field takes the copied word (while clipboard monitoring is on), else its newest
    // recent search; the info line clears.
    void initCombos();
    // The word-type and search-mode pop-ups show the settings, brought within their items.
    void setPrefsControls();

private:
    // The word page's pop-ups of the word-type filter and the search mode (item i is the
    // setting's value i + 1).
    void addSearchPopUps(QWidget& page, QBoxLayout& row);
    // The search road over the outline and the article.
    void setUpWordSearch();
    // The outline's menu of a dictionary row.
    void setUpDictRowMenu();
    // The selected row's dictionary when it is a StarDict one; null otherwise.
    const CDict* selectedStarDict() const;

    YomiraDocument& mWindow;
    DictCenter& mDictionaries;
    QPointer<SearchField> fSearchField;
    // The info line, which the look-up drawer shares.
    QPointer<QLabel> fInfo;
    QPointer<QSplitter> fHeadwordSplit;
    QPointer<QTreeView> fHeadwordView;
    QPointer<MyTextView> fWordView;
    QPointer<QToolButton> fSpeaker;
    QPointer<QComboBox> fWordShown;
    QPointer<QComboBox> fShowCompound;
    int fIndexOfLastResultiveDict = -1;
    // Since the user's last edit in the word field; invalid once it is searched.
    QElapsedTimer mSinceTyped;
    CSound mSpeaker;
    std::unique_ptr<WordSearch> mWordSearch;
    // Saved and printed as the text page's text is.
    TextPane mArticlePane;
};
