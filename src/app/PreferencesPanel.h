#pragma once

// The preferences window: a non-modal dialog of tabs whose controls write their setting at
// once and tell the main window to show it (fonts and colours with a live sample of result
// text, searching, kanji indices, the web browser with its cookies, the look-up helper and the
// update check). Made on first showPanel and kept to the end of the process. Main thread only.
//
//   PreferencesPanel::showPanel();                 // Preferences...
//   PreferencesPanel::sharedPanel().setUpdateState(true);   // a check runs: the spinner turns

#include <cstdint>
#include <functional>

#include <QDialog>
#include <QFont>
#include <QList>
#include <QNetworkCookie>

class CStyleTextHandler;
class MyTextView;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;

// The maximum-entries field's text without its commas as a number kept within 10 to 8000; a
// text that is no number gives 10.
int16_t maxReturnedEntriesFromText(const QString& text);

// The tab a stored "preferences:selectedTab" opens: a negative one the first, one beyond the
// last the last.
int tabIndexForStored(int64_t stored, int count);

// The sample entry of the text tab for the part-of-speech setting (1 nothing, 2 the mark, 3
// the text, 4 both) and the romaji setting (0 none, 1 plain, 2 coloured).
void fillPreferenceSample(CStyleTextHandler& scrap, int speechPart, int romaji);

class PreferencesPanel : public QDialog {
    Q_OBJECT

public:
    explicit PreferencesPanel(QWidget* parent = nullptr);
    ~PreferencesPanel() override;

    static PreferencesPanel& sharedPanel();
    // Shows the panel, made on first use, in front.
    static void showPanel();
    // Whether the shared panel was made.
    static bool hasSharedPanel();

    QTabWidget* tabWidget() const { return mTabs; }
    MyTextView* textSample() const { return mTextSample; }
    QLineEdit* maxEntriesField() const { return mMaxEntries; }
    QComboBox* speechPartPopUp() const { return mSpeechParts; }
    QDialog* cookiePanel() const { return mCookiePanel; }
    QTableWidget* cookieTable() const { return mCookieTable; }
    QLabel* textFontLabel() const { return mTextFontLabel; }
    QLabel* nextCheckLabel() const { return mCheckTime; }

    // The history lengths and the entry limit from their fields.
    void doHistLen();
    // The sample redrawn with the current settings and fonts.
    void showSample();
    // A font chosen in the font dialog: stored, the sample and the main window follow.
    void changeTextFont(const QFont& font);
    void changeKanjiFont(const QFont& font);
    // An update check runs: the spinner turns, the check button waits.
    void setUpdateState(bool checking);
    // The cookie list over the panel, filled from the browser's cookie store.
    void showCookiePanel();
    // Removes the cookies of the selected rows.
    void removeSelectedCookies();
    // Asks, then removes every cookie.
    void removeAllCookies();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeTextTab();
    QWidget* makeSearchTab();
    QWidget* makeKanjiTab();
    QWidget* makeWebTab();
    QWidget* makeLookupTab();
    QWidget* makeUpdateTab();
    void addCheckBoxes(QWidget* tab, int group);
    // A pop-up storing its index under the key (none when empty); apply runs before the
    // sample is redrawn.
    QComboBox* addPopUp(QWidget* tab, const QStringList& items, const QString& key,
        int defaultValue, std::function<void(QComboBox*)> apply = {});
    void commitFonts();
    void colorChosen(int index, const QColor& color);
    void showUpdateDate();
    void showCookies();
    void setCurrentPageAsHome();

    QTabWidget* mTabs = nullptr;
    MyTextView* mTextSample = nullptr;
    QList<QPushButton*> mKanjiSamples;
    QLabel* mTextFontLabel = nullptr;
    QLabel* mKanjiFontLabel = nullptr;
    QLineEdit* mWordHistLen = nullptr;
    QLineEdit* mKanjiHistLen = nullptr;
    QLineEdit* mMaxEntries = nullptr;
    QComboBox* mSpeechParts = nullptr;
    QComboBox* mRomaji = nullptr;
    QAbstractButton* mBringToFront = nullptr;
    QLineEdit* mHomePage = nullptr;
    QPushButton* mCurrentPageButton = nullptr;
    QLabel* mCheckTime = nullptr;
    QPushButton* mCheckNow = nullptr;
    QProgressBar* mSpin = nullptr;
    QDialog* mCookiePanel = nullptr;
    QTableWidget* mCookieTable = nullptr;
    QList<QNetworkCookie> mCookies;
};
