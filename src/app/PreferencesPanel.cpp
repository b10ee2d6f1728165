/*
 * Builds the preferences window and applies each choice as soon as it is made. The tab makers fill
 * their controls from the store and the globals; tables of check boxes, colours and web attributes
 * carry the key, the global to update and the follow-up, so one handler serves many rows. A change
 * goes to the store or its global first and then to the main window, if there is one, because the
 * redraw reads the new values. Fonts, colours and pop-ups all end in showSample. One shared panel,
 * made on first use, lives behind thePanel().
 */
#include "app/PreferencesPanel.h"

#include <algorithm>
#include <optional>

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "app/PrefController.h"
#include "app/VersionChecker.h"
#include "app/WebGraphics.h"
#include "browser/BrowserProfile.h"
#include "dictset/DictCenter.h"
#include "documents/DocumentController.h"
#include "documents/MainWindowDocument.h"
#include "documents/MyTextView.h"
#include "documents/TextWebPreferences.h"
#include "engine/prefs/EngineGlobals.h"
#include "engine/prefs/PreferenceGlobals.h"
#include "engine/styled/StyleTextHandler.h"
#include "kanji/KanjiEntryPrefs.h"
#include "gui/core/CloseKeys.h"
#include "gui/core/DefaultsColorsFonts.h"
#include "gui/core/TextFonts.h"
#include "util/process/Defaults.h"
#include "util/process/UiBridge.h"
#include "util/text/YomiraText.h"

namespace {

// PrefController::saveGlobals writes this key from its own copy of the text, so the two spellings
// must stay equal.
const QString kSelectedTabKey = QStringLiteral("preferences:selectedTab");
// PrefController fills gMaxReturnedEntries from the same key at start-up; here the key is read for
// the field and written by doHistLen.
const QString kMaxEntriesKey = QStringLiteral("search:maxReturnedEntries");
const QString kNextCheckDateKey = QStringLiteral("app:nextCheckDate");

// The literals are wrapped in QT_TRANSLATE_NOOP, which only marks them for extraction. The
// translation happens in this call, so the static tables can hold English text and still be shown
// in the user's language.
QString text(const char* english)
{
    return yomiraText(english);
}

// Can be null, and each user of it here tests for that before asking for a refresh.
MainWindowDocument* mainWindow()
{
    return DocumentController::shared().yomira();
}

// What a check box does after writing its setting.
enum class After { RefreshView, RefreshKanjiList, ShowFlags, InitSearchIn, SearchTillSuccess };

// Selects the rows of kCheckBoxes that a tab shows; addCheckBoxes receives it as an int.
enum Group { SearchGroup, KanjiGroup, WebGroup, LookupGroup };

// A row has either a key or a global, never both: addCheckBoxes reads *global whenever key is
// null. The mirror goes with a key, and defaultValue is used for rows with a key only, since a
// bound global already holds its loaded value.
struct CheckBoxSetting {
    Group group;
    const char* title;
    const char* key; // written as a boolean; null for a bound global
    int16_t* global; // a bound global (saved through savePrefs)
    bool* mirror; // a global that follows the key
    bool defaultValue;
    After after;
};

// Within a group the order here is the order on the tab, filled left to right in two columns. A
// row with a global relies on that global being in PrefController's kBoundSettings, because
// savePrefs is what stores it.
const CheckBoxSetting kCheckBoxes[] = {
    { SearchGroup, QT_TRANSLATE_NOOP("Yomira", "Double click finds the word"), nullptr, &gDoubleClickToFind, nullptr, true, After::RefreshView },
    { SearchGroup, QT_TRANSLATE_NOOP("Yomira", "A click selects a whole word"), nullptr, &gOneClickSelect, nullptr, false, After::RefreshView },
    { SearchGroup, QT_TRANSLATE_NOOP("Yomira", "A word starts where clicked"), nullptr, &gRightClickSelect, nullptr, true, After::RefreshView },
    { SearchGroup, QT_TRANSLATE_NOOP("Yomira", "Double click searches in the drawer"), "search:doubleClickSearchInDrawer", nullptr, nullptr, false, After::RefreshView },
    { SearchGroup, QT_TRANSLATE_NOOP("Yomira", "Show kana spelling"), "word:kana", nullptr, &gKanaSpelling, true, After::RefreshView },
    { SearchGroup, QT_TRANSLATE_NOOP("Yomira", "Stop at the first dictionary that finds the word"), "search:sSearchDisabled", nullptr, nullptr, false, After::SearchTillSuccess },
    { SearchGroup, QT_TRANSLATE_NOOP("Yomira", "Search only dictionaries of the query's language"), "dict:useLanguage", nullptr, &gUseLanguage, true, After::RefreshView },
    { SearchGroup, QT_TRANSLATE_NOOP("Yomira", "Show language flags"), "dict:useFlag", nullptr, nullptr, true, After::ShowFlags },
    { SearchGroup, QT_TRANSLATE_NOOP("Yomira", "Show dictionary sets"), "search:showDictSets", nullptr, nullptr, true, After::InitSearchIn },
    { SearchGroup, QT_TRANSLATE_NOOP("Yomira", "Make sets by language pair"), "dict:sCreateLangSets", nullptr, nullptr, true, After::InitSearchIn },
    { SearchGroup, QT_TRANSLATE_NOOP("Yomira", "Install new dictionaries automatically"), "dict:autoInstall", nullptr, nullptr, true, After::RefreshView },
    { SearchGroup, QT_TRANSLATE_NOOP("Yomira", "Alternate row colours"), "common:altBackground", nullptr, nullptr, true, After::RefreshView },
    { SearchGroup, QT_TRANSLATE_NOOP("Yomira", "Write a log file"), "common:sEnableLog", nullptr, nullptr, false, After::RefreshView },
    { KanjiGroup, QT_TRANSLATE_NOOP("Yomira", "Gakken"), nullptr, &gShowGakken, nullptr, true, After::RefreshView },
    { KanjiGroup, QT_TRANSLATE_NOOP("Yomira", "Halpern"), nullptr, &gShowHalpern, nullptr, true, After::RefreshView },
    { KanjiGroup, QT_TRANSLATE_NOOP("Yomira", "Heisig"), nullptr, &gShowHeisig, nullptr, true, After::RefreshView },
    { KanjiGroup, QT_TRANSLATE_NOOP("Yomira", "Haig"), nullptr, &gShowHaig, nullptr, true, After::RefreshView },
    { KanjiGroup, QT_TRANSLATE_NOOP("Yomira", "Frequency"), nullptr, &gShowRate, nullptr, true, After::RefreshView },
    { KanjiGroup, QT_TRANSLATE_NOOP("Yomira", "Nelson"), nullptr, &gShowNelson, nullptr, true, After::RefreshView },
    { KanjiGroup, QT_TRANSLATE_NOOP("Yomira", "Radical"), nullptr, &gShowRadical, nullptr, true, After::RefreshView },
    { KanjiGroup, QT_TRANSLATE_NOOP("Yomira", "Kanji number"), nullptr, &gShowKNum, nullptr, true, After::RefreshView },
    { KanjiGroup, QT_TRANSLATE_NOOP("Yomira", "O'Neill"), nullptr, &gShowOneil, nullptr, false, After::RefreshView },
    { KanjiGroup, QT_TRANSLATE_NOOP("Yomira", "Radical frequency"), nullptr, &gShowRRate, nullptr, false, After::RefreshView },
    { KanjiGroup, QT_TRANSLATE_NOOP("Yomira", "Unicode"), nullptr, &gShowUnicode, nullptr, true, After::RefreshView },
    { KanjiGroup, QT_TRANSLATE_NOOP("Yomira", "Four corner"), "indices:Four", nullptr, nullptr, false, After::RefreshView },
    { KanjiGroup, QT_TRANSLATE_NOOP("Yomira", "Pinyin"), "indices:Pinyian", nullptr, nullptr, false, After::RefreshView },
    { KanjiGroup, QT_TRANSLATE_NOOP("Yomira", "Spahn"), "indices:Spahn", nullptr, nullptr, false, After::RefreshView },
    { KanjiGroup, QT_TRANSLATE_NOOP("Yomira", "Korean"), "indices:Korean", nullptr, nullptr, false, After::RefreshView },
    { KanjiGroup, QT_TRANSLATE_NOOP("Yomira", "SKIP"), "indices:SKIP", nullptr, nullptr, false, After::RefreshView },
    { KanjiGroup, QT_TRANSLATE_NOOP("Yomira", "Filter by stroke count"), nullptr, &gApplyStokes, nullptr, true, After::RefreshView },
    { KanjiGroup, QT_TRANSLATE_NOOP("Yomira", "Show stroke counts"), nullptr, &gShowStrokeIndex, nullptr, true, After::RefreshView },
    { KanjiGroup, QT_TRANSLATE_NOOP("Yomira", "Hide absent indices"), nullptr, &gHideAbsentIndex, nullptr, false, After::RefreshView },
    { KanjiGroup, QT_TRANSLATE_NOOP("Yomira", "Show stroke order"), nullptr, &gShowStrokeOrder, nullptr, true, After::RefreshView },
    { KanjiGroup, QT_TRANSLATE_NOOP("Yomira", "Dim rare kanji"), "kanji:dimRare", nullptr, nullptr, true, After::RefreshKanjiList },
    { WebGroup, QT_TRANSLATE_NOOP("Yomira", "Open links in one window"), "web:useOneWindow", nullptr, nullptr, false, After::RefreshView },
    { WebGroup, QT_TRANSLATE_NOOP("Yomira", "Look up text selected on a page"), "web:searchWebSelection", nullptr, &gSearchWebSelection, true, After::RefreshView },
    // Read when the program starts (off: the pages are composited in software, no GL driver).
    { WebGroup, QT_TRANSLATE_NOOP("Yomira", "Use the graphics card for web pages"), kUseGraphicsCardKey, nullptr, nullptr, false, After::RefreshView },
    { LookupGroup, QT_TRANSLATE_NOOP("Yomira", "Add the menu command"), "plugin:installMenu", nullptr, nullptr, false, After::RefreshView },
    { LookupGroup, QT_TRANSLATE_NOOP("Yomira", "Put the command first"), "plugin:firstCommand ", nullptr, nullptr, false, After::RefreshView },
    { LookupGroup, QT_TRANSLATE_NOOP("Yomira", "Bring Yomira to the front"), "plugin:bringToFront", nullptr, nullptr, true, After::RefreshView },
    { LookupGroup, QT_TRANSLATE_NOOP("Yomira", "Look up on double click in texts"), "plugin:textDoubleClick", nullptr, nullptr, false, After::RefreshView },
    { LookupGroup, QT_TRANSLATE_NOOP("Yomira", "Look up on double click in web pages"), "plugin:webDoubleClick", nullptr, nullptr, false, After::RefreshView },
    { LookupGroup, QT_TRANSLATE_NOOP("Yomira", "Skip English words"), "plugin:disableEnglish", nullptr, nullptr, false, After::RefreshView },
};

// The mirror is a global that has to follow the stored colour, null when drawing code has no such
// copy to keep in step.
struct ColorSetting {
    const char* title;
    const char* key;
    RGBColor* mirror;
};

// The position in this table is what a colour well hands to colorChosen, so both must index the
// same array.
const ColorSetting kColors[] = {
    { QT_TRANSLATE_NOOP("Yomira", "Selection"), "word:selectionColor", &gSelectionColor },
    { QT_TRANSLATE_NOOP("Yomira", "Romaji"), "word:romajiColor", &gRomajiColor },
    { QT_TRANSLATE_NOOP("Yomira", "Kanji"), "kanji:kanjiColor", nullptr },
    { QT_TRANSLATE_NOOP("Yomira", "Kanji background"), "kanji:kanjiBackColor", nullptr },
    { QT_TRANSLATE_NOOP("Yomira", "Zoomed kanji"), "kanji:zoomColor", nullptr },
    { QT_TRANSLATE_NOOP("Yomira", "EPWING text"), "epwing:Color", &gEPWINGColor },
    { QT_TRANSLATE_NOOP("Yomira", "First language"), "word:firstLangColor", &gFirstLanguageColor },
};

// Set inverted when the title says the opposite of what the attribute allows, as blocking pop-up
// windows does for JavascriptCanOpenWindows.
struct WebAttributeSetting {
    const char* title;
    QWebEngineSettings::WebAttribute attribute;
    bool inverted;
};

const WebAttributeSetting kWebAttributes[] = {
    { QT_TRANSLATE_NOOP("Yomira", "Enable plug-ins"), QWebEngineSettings::PluginsEnabled, false },
    { QT_TRANSLATE_NOOP("Yomira", "Enable JavaScript"), QWebEngineSettings::JavascriptEnabled, false },
    { QT_TRANSLATE_NOOP("Yomira", "Block pop-up windows"), QWebEngineSettings::JavascriptCanOpenWindows, true },
    { QT_TRANSLATE_NOOP("Yomira", "Load images automatically"), QWebEngineSettings::AutoLoadImages, false },
};

// QColor::name gives "#rrggbb", so the alpha channel is not shown; an invalid colour appears as
// black.
void setSwatch(QPushButton* well, const QColor& color)
{
    well->setStyleSheet(QStringLiteral("background-color: %1; min-width: 3em;").arg(color.name()));
}

// Returns the pointer by reference, so that sharedPanel can set it and the destructor can clear it
// through the same function.
PreferencesPanel*& thePanel()
{
    static PreferencesPanel* panel = nullptr;
    return panel;
}

// The font named by the style its face resolves to ("Book", "Bold"): the font dialog finds a
// font by its style name and, for one without, opens on the first style it lists.
QFont withStyleName(const QFont& font)
{
    QFont named = font;
    // A font that already names its style is left alone; only an empty name is filled with what
    // QFontInfo resolves.
    if (named.styleName().isEmpty())
        named.setStyleName(QFontInfo(font).styleName());
    return named;
}

// The dialog's answer names its style where the stored font may not: both draw the same face.
bool drawsAlike(const QFont& a, const QFont& b)
{
    // Weight and slant are compared through the resolved style name, so a stored font without a
    // name equals the dialog's answer with one. Two fonts sized in pixels both report -1 points
    // and count as equal in size.
    return a.family() == b.family() && a.pointSizeF() == b.pointSizeF()
        && QFontInfo(a).styleName() == QFontInfo(b).styleName() && a.underline() == b.underline()
        && a.strikeOut() == b.strikeOut();
}

// The font dialog on the stored font: the chosen font, or nothing when it was cancelled or
// left as it was.
std::optional<QFont> askForFont(const QFont& stored, QWidget* parent)
{
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, withStyleName(stored), parent);
    // Treating an unchanged font as no answer spares the callers from storing it and from making
    // the main window lay out its text again.
    if (!chosen || drawsAlike(font, stored))
        return std::nullopt;
    return font;
}

// "<family> <size> <style>": size and style share the second place, which the translations
// of the label already have.
QString fontLabelText(const char* format, const QFont& font, int points)
{
    // The two-argument arg replaces both places in one pass, so a family name that contains "%2"
    // is not filled in again. For 30 points in Bold the second place reads "30 Bold".
    return text(format).arg(
        font.family(), QStringLiteral("%1 %2").arg(points).arg(withStyleName(font).styleName()));
}

// No validator limits the typing; doHistLen turns whatever the field holds into a number.
QLineEdit* addNumberField(QFormLayout* form, const QString& label, int value)
{
    auto* field = new QLineEdit(QString::number(value));
    field->setMaximumWidth(100);
    form->addRow(label, field);
    return field;
}

} // namespace

// Takes grouping commas out, then forces the result into 10 to 8000, which also makes the cast to
// int16_t lossless. "1,500" gives 1500, "5" gives 10, "99999" gives 8000, and text that is no
// number, or too large for 64 bits, reads 0 and so gives 10.
int16_t maxReturnedEntriesFromText(const QString& text)
{
    QString digits = text;
    digits.remove(u',');
    const int64_t value = digits.trimmed().toLongLong(); // no number reads 0
    return static_cast<int16_t>(std::clamp<int64_t>(value, 10, 8000));
}

// Brings a stored index into the tabs that exist: with 6 tabs, -1 gives 0, 3 stays 3 and 9 gives
// 5. The comparison is made in 64 bits, so a huge stored value is limited before it is cast.
int tabIndexForStored(int64_t stored, int count)
{
    if (count <= 0 || stored < 0)
        return 0;
    return static_cast<int>(std::min<int64_t>(stored, count - 1));
}

// Builds the sample entry record by record, in reading order. speechPart runs from 1 to 4 and
// holds two choices: 2 and 4 show the mark, 3 and 4 show the text, 1 shows neither. With
// speechPart 4 and romaji 2 the entry has the mark, the headword, the reading in style 15 and
// "(n,vs) ".
void fillPreferenceSample(CStyleTextHandler& scrap, int speechPart, int romaji)
{
    // "例会 [れいかい" in Shift-JIS, the engine's text encoding.
    static const char kHeadword[] = "\x97\xe1\x89\xef [\x82\xea\x82\xa2\x82\xa9\x82\xa2";
    // Two characters packed into one number, 'n' in the high byte and a blank in the low one:
    // 0x6E20.
    if (speechPart % 2 == 0)
        scrap.AddPartOfSpeechMark('n' << 8 | ' ');
    // The array's size includes the closing zero byte; minus 1 leaves the 14 bytes of text.
    scrap.AddRecord(kHeadword, sizeof kHeadword - 1, 1);
    // Both settings add the same 8 bytes; only the style differs, 1 for plain and 15 for coloured.
    // With 0 the closing bracket follows the kana directly.
    if (romaji == 1 || romaji == 2)
        scrap.AddRecord(" :REIKAI", 8, romaji == 1 ? 1 : 15);
    scrap.AddRecord("] ", 2, 1);
    if (speechPart >= 3)
        scrap.AddRecord("(n,vs) ", 7, 1);
    scrap.AddRecord("illustration, ", 14, 1);
    scrap.AddRecord("example", 7, 2);
}

// Makes the tabs, then restores the one shown last. The text tab sets up the sample, and the
// handlers made in the other tabs can redraw it later.
PreferencesPanel::PreferencesPanel(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(text(QT_TRANSLATE_NOOP("Yomira", "Preferences")));
    setModal(false);
    // Ctrl+W as in every window, and Escape as in any dialog.
    closeOnKeys(*this);
    mTabs = new QTabWidget(this);
    // The stored tab is an index, so the order of these calls decides which page a saved number
    // opens.
    mTabs->addTab(makeTextTab(), text(QT_TRANSLATE_NOOP("Yomira", "Text")));
    mTabs->addTab(makeSearchTab(), text(QT_TRANSLATE_NOOP("Yomira", "Search")));
    mTabs->addTab(makeKanjiTab(), text(QT_TRANSLATE_NOOP("Yomira", "Kanji")));
    mTabs->addTab(makeWebTab(), text(QT_TRANSLATE_NOOP("Yomira", "Web")));
    mTabs->addTab(makeLookupTab(), text(QT_TRANSLATE_NOOP("Yomira", "Look-up")));
    mTabs->addTab(makeUpdateTab(), text(QT_TRANSLATE_NOOP("Yomira", "Update")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mTabs);

    // Restored before the signal below is connected, so neither adding the tabs nor this call
    // reaches the handler.
    mTabs->setCurrentIndex(tabIndexForStored(defaultsIntegerForKey(kSelectedTabKey), mTabs->count()));
    connect(mTabs, &QTabWidget::currentChanged, this,
        [](int index) { PrefController::sharedController().setSelectedTab(index); });
    // Hands over the restored index by hand; from here on saveGlobals writes a tab even when the
    // user never switches to another one.
    PrefController::sharedController().setSelectedTab(mTabs->currentIndex());
    showSample();
}

// Clears the shared pointer only when it points to this panel, so a panel made separately can go
// without affecting the shared one. After the shared panel is gone, sharedPanel makes a new one.
PreferencesPanel::~PreferencesPanel()
{
    if (thePanel() == this)
        thePanel() = nullptr;
}

// Makes the whole window on the first call; a caller that only wants to update an existing window
// asks hasSharedPanel first.
PreferencesPanel& PreferencesPanel::sharedPanel()
{
    if (!thePanel())
        thePanel() = new PreferencesPanel; // kept to the end of the process
    return *thePanel();
}

// Lets the update check report its state without creating a window that nobody opened.
bool PreferencesPanel::hasSharedPanel()
{
    return thePanel() != nullptr;
}

void PreferencesPanel::showPanel()
{
    PreferencesPanel& panel = sharedPanel();
    // show alone does not bring a window that is already open in front of the others; the next two
    // calls do.
    panel.show();
    panel.raise();
    panel.activateWindow();
}

// Lays out fonts, colours, the two text pop-ups and the sample. The order matters at the end:
// commitFonts writes into the labels and redraws the samples, so it runs when all of them exist.
QWidget* PreferencesPanel::makeTextTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);

    auto* fonts = new QGridLayout;
    mTextFontLabel = new QLabel;
    mKanjiFontLabel = new QLabel;
    auto* textFontButton = new QPushButton(text(QT_TRANSLATE_NOOP("Yomira", "Text Font...")));
    auto* kanjiFontButton = new QPushButton(text(QT_TRANSLATE_NOOP("Yomira", "Kanji Font...")));
    fonts->addWidget(mTextFontLabel, 0, 0);
    fonts->addWidget(textFontButton, 0, 1);
    fonts->addWidget(mKanjiFontLabel, 1, 0);
    fonts->addWidget(kanjiFontButton, 1, 1);
    layout->addLayout(fonts);
    // askForFont returns nothing when the dialog was cancelled or the font stayed the same, and
    // changeTextFont is then skipped.
    connect(textFontButton, &QPushButton::clicked, this, [this] {
        if (const std::optional<QFont> font = askForFont(textFont(), this))
            changeTextFont(*font);
    });
    connect(kanjiFontButton, &QPushButton::clicked, this, [this] {
        if (const std::optional<QFont> font = askForFont(kanjiFont(), this))
            changeKanjiFont(*font);
    });

    auto* colors = new QGridLayout;
    // Gives each colour its place in the grid, two pairs of label and well to a row. Index 3 lands
    // in row 1, with the label in column 2 and the well in column 3.
    int index = 0;
    for (const ColorSetting& setting : kColors) {
        auto* well = new QPushButton;
        setSwatch(well, defaultsColorForKey(QString::fromLatin1(setting.key)));
        colors->addWidget(new QLabel(text(setting.title)), index / 2, (index % 2) * 2);
        colors->addWidget(well, index / 2, (index % 2) * 2 + 1);
        // Index and key are captured by value because the loop moves on; the key points to a
        // string literal, which lives as long as the program. The dialog opens on the colour
        // stored at the time of the click.
        connect(well, &QPushButton::clicked, this, [this, well, index, key = setting.key] {
            const QColor color = QColorDialog::getColor(
                defaultsColorForKey(QString::fromLatin1(key)), this);
            // A cancelled dialog returns an invalid colour, and the well and the setting then stay
            // as they are.
            if (color.isValid()) {
                setSwatch(well, color);
                colorChosen(index, color);
            }
        });
        ++index;
    }
    layout->addLayout(colors);

    auto* form = new QFormLayout;
    // The empty key means that addPopUp stores nothing under a key itself: the choice goes into
    // gRomaji, and the savePrefs call in addPopUp keeps it.
    mRomaji = addPopUp(tab,
        { text(QT_TRANSLATE_NOOP("Yomira", "None")), text(QT_TRANSLATE_NOOP("Yomira", "Plain")),
            text(QT_TRANSLATE_NOOP("Yomira", "Coloured")) },
        {}, 0, [](QComboBox* popUp) { gRomaji = static_cast<int16_t>(popUp->currentIndex()); });
    // Setting the index from code does not emit activated, so showing the current value does not
    // save anything. The clamp keeps an unexpected value from selecting no item.
    mRomaji->setCurrentIndex(std::clamp<int>(gRomaji, 0, 2));
    mSpeechParts = addPopUp(tab,
        { text(QT_TRANSLATE_NOOP("Yomira", "None")), text(QT_TRANSLATE_NOOP("Yomira", "Mark")),
            text(QT_TRANSLATE_NOOP("Yomira", "Text")), text(QT_TRANSLATE_NOOP("Yomira", "Mark and text")) },
        {}, 0, [](QComboBox* popUp) { gSpeechPart = static_cast<int16_t>(popUp->currentIndex() + 1); });
    // gSpeechPart counts from 1 and the pop-up from 0: a value of 3 selects index 2, "Text", and
    // the handler adds the 1 back.
    mSpeechParts->setCurrentIndex(std::clamp<int>(gSpeechPart - 1, 0, 3));
    form->addRow(text(QT_TRANSLATE_NOOP("Yomira", "Romaji:")), mRomaji);
    form->addRow(text(QT_TRANSLATE_NOOP("Yomira", "Part of speech:")), mSpeechParts);
    layout->addLayout(form);

    mTextSample = new MyTextView;
    mTextSample->setReadOnly(true);
    mTextSample->setMinimumHeight(80);
    layout->addWidget(mTextSample);
    auto* samples = new QHBoxLayout;
    for (const QString& kanji : { QStringLiteral("例"), QStringLiteral("会") }) {
        auto* sample = new QPushButton(kanji);
        sample->setFlat(true);
        samples->addWidget(sample);
        mKanjiSamples.append(sample);
    }
    samples->addStretch();
    layout->addLayout(samples);
    // Fills the font labels and draws the sample for the first time; mTextSample, the kanji
    // buttons and both labels have to be set by now.
    commitFonts();
    return tab;
}

// Makes a pop-up that stores the chosen index under key, if there is one, and then calls apply, if
// there is one. A caller whose setting is not a plain index passes an empty key and does the
// storing in apply.
QComboBox* PreferencesPanel::addPopUp(QWidget* tab, const QStringList& items, const QString& key,
    int defaultValue, std::function<void(QComboBox*)> apply)
{
    auto* popUp = new QComboBox(tab);
    popUp->addItems(items);
    // Without a key the pop-up stays on its first item, and the caller selects the current one.
    if (!key.isEmpty())
        initPopUpFromDefaults(popUp, key, defaultValue);
    // Every pop-up stores its choice, then redraws the sample and keeps the bound globals.
    connect(popUp, &QComboBox::activated, this, [this, popUp, key, apply](int index) {
        if (!key.isEmpty())
            defaultsSetIntegerForKey(index, key);
        if (apply)
            apply(popUp);
        // Runs after apply, so that the sample and savePrefs both see the global that apply has
        // just changed.
        showSample();
        PrefController::sharedController().savePrefs();
    });
    return popUp;
}

// Adds the group's rows to a tab that already has a QVBoxLayout; the cast at the end depends on
// it. Each box gets its state before its signal is connected, so filling the tab does not write
// settings or refresh the main window.
void PreferencesPanel::addCheckBoxes(QWidget* tab, int group)
{
    auto* layout = new QGridLayout;
    int row = 0;
    for (const CheckBoxSetting& setting : kCheckBoxes) {
        if (setting.group != group)
            continue;
        auto* box = new QCheckBox(text(setting.title), tab);
        if (setting.key)
            initCheckBoxFromDefaults(box, QString::fromLatin1(setting.key), setting.defaultValue);
        else
            box->setChecked(*setting.global != 0);
        // Kept for makeLookupTab, which enables or disables this box along with the choice of
        // where results appear.
        if (setting.key && QLatin1String(setting.key) == QLatin1String("plugin:bringToFront"))
            mBringToFront = box;
        // Compares addresses, not characters: the table row was initialised from this same
        // constant.
        if (setting.key == kUseGraphicsCardKey)
            box->setToolTip(text(QT_TRANSLATE_NOOP("Yomira", "Takes effect when Yomira starts again")));
        // Two boxes to a row: the fifth one, row 4, goes to grid row 2, column 0.
        layout->addWidget(box, row / 2, row % 2);
        ++row;
        // Holds a reference to the table row, which is static and so outlives the box. The store,
        // the bound global and the mirror are updated before the main window is asked to redraw,
        // since the redraw reads them.
        connect(box, &QCheckBox::toggled, this, [&setting](bool on) {
            if (setting.key)
                defaultsSetBoolForKey(on, QString::fromLatin1(setting.key));
            if (setting.global) {
                *setting.global = on ? 1 : 0;
                // A bound global has no write under a key here; savePrefs is what makes the change
                // last.
                PrefController::sharedController().savePrefs();
            }
            if (setting.mirror)
                *setting.mirror = on;
            MainWindowDocument* main = mainWindow();
            // The kanji list and flag cases do their own refresh and return. The others leave the
            // switch and go on to the common refresh and sync below.
            switch (setting.after) {
            case After::RefreshKanjiList:
                if (main)
                    main->refreshKanjiList();
                return;
            case After::ShowFlags:
                if (main)
                    main->refreshView();
                return;
            case After::InitSearchIn:
                // The search control is set up again before the common refresh, so the view is
                // redrawn with the new list of sets.
                if (main)
                    main->initSearchInControl();
                break;
            case After::SearchTillSuccess:
                // Passed to the dictionary centre at once, so the change applies without a restart
                // and even when there is no main window.
                DictCenter::sharedInstance().setSearchTillSuccess(on);
                break;
            case After::RefreshView:
                break;
            }
            if (main)
                main->refreshView();
            userSettings().sync();
        });
    }
    // The boxes go below whatever the tab's layout holds already, so the place of the call decides
    // where they appear.
    static_cast<QVBoxLayout*>(tab->layout())->addLayout(layout);
}

// Fills the search page from the history lengths, the entry limit and the stored pop-up choices.
// The number fields share one handler, doHistLen, which reads all three of them.
QWidget* PreferencesPanel::makeSearchTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    auto* form = new QFormLayout;
    mWordHistLen = addNumberField(form, text(QT_TRANSLATE_NOOP("Yomira", "Word history length:")), gWordHistLen);
    mKanjiHistLen = addNumberField(form, text(QT_TRANSLATE_NOOP("Yomira", "Kanji history length:")), gKanjiHistLen);
    mMaxEntries = addNumberField(form, text(QT_TRANSLATE_NOOP("Yomira", "Maximum entries:")),
        static_cast<int>(storedOrDefaultInteger(kMaxEntriesKey, 100)));
    // Connected only after all three fields exist. editingFinished comes with Return or when the
    // field loses the focus, not with each key.
    for (QLineEdit* field : { mWordHistLen, mKanjiHistLen, mMaxEntries })
        connect(field, &QLineEdit::editingFinished, this, &PreferencesPanel::doHistLen);
    auto* monash = new QLineEdit(defaultsObjectForKey(QStringLiteral("MonashURL")).toString());
    form->addRow(text(QT_TRANSLATE_NOOP("Yomira", "EDICT archive folder:")), monash);
    // Stored as typed, without trimming or any check of the address.
    connect(monash, &QLineEdit::editingFinished, this,
        [monash] { defaultsSetObjectForKey(monash->text(), QStringLiteral("MonashURL")); });
    form->addRow(text(QT_TRANSLATE_NOOP("Yomira", "Start page:")),
        addPopUp(tab,
            { text(QT_TRANSLATE_NOOP("Yomira", "Kanji")),
                text(QT_TRANSLATE_NOOP("Yomira", "Words")),
                text(QT_TRANSLATE_NOOP("Yomira", "Last page shown")) },
            QStringLiteral("common:startPage"), 2));
    // The key is empty because this setting holds the size itself and not the index: the sixth
    // item, index 5, stores 16.
    auto* drawerSize = addPopUp(tab, { QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"),
        QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18") },
        {}, 0, [](QComboBox* popUp) {
            defaultsSetIntegerForKey(popUp->currentText().toInt(), QStringLiteral("search:drawerTextSize"));
        });
    // Selects the item whose text equals the stored size. For a size that is not in the list, such
    // as 15, nothing matches and the first item stays selected.
    drawerSize->setCurrentText(QString::number(storedOrDefaultInteger(QStringLiteral("search:drawerTextSize"), 12)));
    form->addRow(text(QT_TRANSLATE_NOOP("Yomira", "Drawer text size:")), drawerSize);
    // 0 keeps the tab bar; any other value puts the toolbar of pages in its place.
    auto* pages = addPopUp(tab, { text(QT_TRANSLATE_NOOP("Yomira", "Tabs")),
        text(QT_TRANSLATE_NOOP("Yomira", "Toolbar")), text(QT_TRANSLATE_NOOP("Yomira", "Toolbar and tabs")) },
        QStringLiteral("common:useTabView "), 2, [](QComboBox* popUp) { gUseTabView = popUp->currentIndex(); });
    // The pop-up's index is also copied into gUseTabView, so code that reads the global sees the
    // new page style without a restart.
    form->addRow(text(QT_TRANSLATE_NOOP("Yomira", "Pages:")), pages);
    layout->addLayout(form);
    addCheckBoxes(tab, SearchGroup);
    layout->addStretch();
    return tab;
}

QWidget* PreferencesPanel::makeKanjiTab()
{
    auto* tab = new QWidget;
    // Has to be made before addCheckBoxes, which looks for it through the tab.
    auto* layout = new QVBoxLayout(tab);
    addCheckBoxes(tab, KanjiGroup);
    layout->addStretch();
    return tab;
}

// Takes its states from the browser's attributes, private mode and cookie policy and writes
// changes back through their setters; the start page, home page and download choices go to the
// store.
QWidget* PreferencesPanel::makeWebTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    for (const WebAttributeSetting& setting : kWebAttributes) {
        auto* box = new QCheckBox(text(setting.title), tab);
        // Unequal means checked, which flips the inverted rows. When JavascriptCanOpenWindows is
        // off, false != true ticks "Block pop-up windows"; ticking it later gives true != true, so
        // the handler turns the attribute off again.
        box->setChecked(browserAttribute(setting.attribute) != setting.inverted);
        connect(box, &QCheckBox::toggled, this, [&setting](bool on) {
            setBrowserAttribute(setting.attribute, on != setting.inverted);
        });
        layout->addWidget(box);
    }
    auto* privateBox = new QCheckBox(text(QT_TRANSLATE_NOOP("Yomira", "Private browsing")), tab);
    privateBox->setChecked(privateBrowsingEnabled());
    connect(privateBox, &QCheckBox::toggled, this, [](bool on) { setPrivateBrowsingEnabled(on); });
    layout->addWidget(privateBox);

    auto* cookies = new QHBoxLayout;
    cookies->addWidget(new QLabel(text(QT_TRANSLATE_NOOP("Yomira", "Accept cookies:")), tab));
    // The buttons' ids are the rows 0 to 2 and are cast to and from CookieAcceptPolicy, so the
    // texts below must stay in the order of that enumeration.
    auto* policy = new QButtonGroup(tab);
    const char* policies[] = { QT_TRANSLATE_NOOP("Yomira", "Always"), QT_TRANSLATE_NOOP("Yomira", "Never"),
        QT_TRANSLATE_NOOP("Yomira", "Only from sites I visit") };
    for (int row = 0; row < 3; ++row) {
        auto* radio = new QRadioButton(text(policies[row]), tab);
        policy->addButton(radio, row);
        cookies->addWidget(radio);
    }
    // button returns null for an id it does not know, so the stored policy has to be one of the
    // three rows.
    policy->button(static_cast<int>(cookieAcceptPolicy()))->setChecked(true);
    connect(policy, &QButtonGroup::idClicked, this,
        [](int row) { setCookieAcceptPolicy(static_cast<CookieAcceptPolicy>(row)); });
    auto* showCookies = new QPushButton(text(QT_TRANSLATE_NOOP("Yomira", "Show Cookies...")), tab);
    connect(showCookies, &QPushButton::clicked, this, &PreferencesPanel::showCookiePanel);
    cookies->addWidget(showCookies);
    layout->addLayout(cookies);

    auto* form = new QFormLayout;
    form->addRow(text(QT_TRANSLATE_NOOP("Yomira", "New windows open:")),
        addPopUp(tab, { text(QT_TRANSLATE_NOOP("Yomira", "Empty page")), text(QT_TRANSLATE_NOOP("Yomira", "Home page")),
            text(QT_TRANSLATE_NOOP("Yomira", "Last page")) }, QStringLiteral("web:startPage"), 0));
    mHomePage = new QLineEdit(homePageURLString(), tab);
    // Trimmed before it is stored, so blanks pasted around an address do not become part of it.
    connect(mHomePage, &QLineEdit::editingFinished, this,
        [this] { defaultsSetObjectForKey(mHomePage->text().trimmed(), QStringLiteral("web:homePage")); });
    mCurrentPageButton = new QPushButton(text(QT_TRANSLATE_NOOP("Yomira", "Set to Current Page")), tab);
    // showEvent enables this button only while a web page with an address is on top; the slot
    // checks again when it is clicked.
    connect(mCurrentPageButton, &QPushButton::clicked, this, &PreferencesPanel::setCurrentPageAsHome);
    auto* home = new QHBoxLayout;
    home->addWidget(mHomePage, 1);
    home->addWidget(mCurrentPageButton);
    form->addRow(text(QT_TRANSLATE_NOOP("Yomira", "Home page:")), home);
    form->addRow(text(QT_TRANSLATE_NOOP("Yomira", "Remove download list items:")),
        addPopUp(tab, { text(QT_TRANSLATE_NOOP("Yomira", "Manually")),
            text(QT_TRANSLATE_NOOP("Yomira", "When Yomira quits")),
            text(QT_TRANSLATE_NOOP("Yomira", "Upon successful download")) },
            QStringLiteral("web:removeDownloads"), 0));
    layout->addLayout(form);
    addCheckBoxes(tab, WebGroup);
    layout->addStretch();
    return tab;
}

// Makes the pop-up before the check boxes, because the state of one box follows the pop-up's
// choice.
QWidget* PreferencesPanel::makeLookupTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    auto* form = new QFormLayout;
    // The index stored here is read as PluginMode: 0 the main window, 1 the reply to the caller, 2
    // the translator window. The items must keep that order.
    auto* translateIn = addPopUp(tab, { text(QT_TRANSLATE_NOOP("Yomira", "Main window")),
        text(QT_TRANSLATE_NOOP("Yomira", "Popup")), text(QT_TRANSLATE_NOOP("Yomira", "Translator window")) },
        QStringLiteral("plugin:translateIn"), 0);
    form->addRow(text(QT_TRANSLATE_NOOP("Yomira", "Show results in:")), translateIn);
    layout->addLayout(form);
    // Sets mBringToFront on the way, which the following lines use.
    addCheckBoxes(tab, LookupGroup);
    // Bringing the application forward only means something for the main window.
    mBringToFront->setEnabled(translateIn->currentIndex() == 0);
    // A second handler on the same signal, beside the one addPopUp connected for storing; it only
    // switches the box.
    connect(translateIn, &QComboBox::activated, this,
        [this](int index) { mBringToFront->setEnabled(index == 0); });
    layout->addStretch();
    return tab;
}

// Shows the automatic check, its interval and the next date. The label, the progress bar and the
// button made here are the ones setUpdateState changes while a check runs.
QWidget* PreferencesPanel::makeUpdateTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    auto* autoUpdate = new QCheckBox(text(QT_TRANSLATE_NOOP("Yomira", "Check for updates automatically")), tab);
    initCheckBoxFromDefaults(autoUpdate, QStringLiteral("app:autoUpdate"), false);
    // The setting is stored before checkForUpdate runs, so the checker can already find the new
    // choice. The false says that the user did not ask for a check directly.
    connect(autoUpdate, &QCheckBox::toggled, this, [](bool on) {
        defaultsSetBoolForKey(on, QStringLiteral("app:autoUpdate"));
        VersionChecker::checkForUpdate(false);
    });
    layout->addWidget(autoUpdate);
    auto* form = new QFormLayout;
    auto* interval = new QComboBox(tab);
    interval->addItems({ text(QT_TRANSLATE_NOOP("Yomira", "Daily")), text(QT_TRANSLATE_NOOP("Yomira", "Weekly")),
        text(QT_TRANSLATE_NOOP("Yomira", "Monthly")) });
    initPopUpFromDefaults(interval, QStringLiteral("app:updateCheckInterval"), 1);
    // The order counts: moveNextCheckDate gets the new interval first, showUpdateDate then reads
    // the date back from the store, and the check comes last.
    connect(interval, &QComboBox::activated, this, [this](int index) {
        moveNextCheckDate(index);
        showUpdateDate();
        VersionChecker::checkForUpdate(false);
    });
    form->addRow(text(QT_TRANSLATE_NOOP("Yomira", "Check:")), interval);
    mCheckTime = new QLabel(tab);
    mSpin = new QProgressBar(tab);
    // An equal minimum and maximum turn the bar into a busy indicator, since the length of a check
    // is not known. It stays hidden until setUpdateState shows it.
    mSpin->setRange(0, 0);
    mSpin->setMaximumWidth(80);
    mSpin->hide();
    auto* next = new QHBoxLayout;
    next->addWidget(mCheckTime, 1);
    next->addWidget(mSpin);
    form->addRow(text(QT_TRANSLATE_NOOP("Yomira", "Next check:")), next);
    layout->addLayout(form);
    mCheckNow = new QPushButton(text(QT_TRANSLATE_NOOP("Yomira", "Check Now")), tab);
    // Passes true because the user asked for the check, unlike the two handlers above.
    connect(mCheckNow, &QPushButton::clicked, this, [] { VersionChecker::checkForUpdate(true); });
    layout->addWidget(mCheckNow, 0, Qt::AlignLeft);
    layout->addStretch();
    showUpdateDate();
    return tab;
}

// Reads the date from the store each time, so a caller that has moved it needs only to call this.
// An absent date reads as an empty string and shows "unspecified".
void PreferencesPanel::showUpdateDate()
{
    const QString date = defaultsObjectForKey(kNextCheckDateKey).toString();
    mCheckTime->setText(date.isEmpty() ? text(QT_TRANSLATE_NOOP("Yomira", "unspecified")) : date);
}

// Reached through the checking observer set in connectPreferenceCommands. While a check runs, the
// button is off, so it cannot start a second one, and the bar replaces the date; at the end the
// date is read again, as it can have changed meanwhile.
void PreferencesPanel::setUpdateState(bool checking)
{
    mCheckNow->setEnabled(!checking);
    mSpin->setVisible(checking);
    if (checking)
        mCheckTime->clear();
    else
        showUpdateDate();
}

// Takes over all three number fields, whichever of them was edited. A history field that is not a
// plain whole number reads 0. The history lengths are bound globals and are kept by savePrefs,
// while the entry limit is not bound and is stored under its own key.
void PreferencesPanel::doHistLen()
{
    gWordHistLen = static_cast<int16_t>(mWordHistLen->text().toInt());
    gKanjiHistLen = static_cast<int16_t>(mKanjiHistLen->text().toInt());
    gMaxReturnedEntries = maxReturnedEntriesFromText(mMaxEntries->text());
    defaultsSetIntegerForKey(gMaxReturnedEntries, kMaxEntriesKey);
    // Shows the value that really applies: after "5" the field reads 10, and after "1,500" it
    // reads 1500.
    mMaxEntries->setText(QString::number(gMaxReturnedEntries));
    PrefController::sharedController().savePrefs();
}

// Draws the sample entry and the two kanji with the current fonts, colour, romaji and
// part-of-speech settings. Handlers call it after changing the globals it reads.
void PreferencesPanel::showSample()
{
    // Nothing to draw until makeTextTab has made the view.
    if (!mTextSample)
        return;
    CStyleTextHandler scrap(256, 10);
    fillPreferenceSample(scrap, gSpeechPart, gRomaji);
    // The sample shares the article's tag; storing its font would pin the article's.
    mTextSample->setShownFont(textFont());
    mTextSample->setScrap(scrap);
    QFont kanji = kanjiFont();
    // Keeps the kanji buttons between 20 and 96 points whatever the global says; only this local
    // copy of the font is changed.
    kanji.setPointSize(std::clamp<int>(gKanjiSize, 20, 96));
    const QColor color = defaultsColorForKey(QStringLiteral("kanji:kanjiColor"));
    for (QPushButton* sample : std::as_const(mKanjiSamples)) {
        sample->setFont(kanji);
        sample->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    }
}

// Brings the size globals and the labels in line with the stored fonts. The sizes come first
// because the labels print them; a font sized in pixels has no positive point size and leaves its
// global as it was.
void PreferencesPanel::commitFonts()
{
    const QFont kanji = kanjiFont();
    const QFont textual = textFont();
    if (kanji.pointSizeF() > 0)
        gKanjiSize = static_cast<int16_t>(kanji.pointSizeF());
    if (textual.pointSizeF() > 0)
        gTextSize = static_cast<int16_t>(textual.pointSizeF());
    mKanjiFontLabel->setText(
        fontLabelText(QT_TRANSLATE_NOOP("Yomira", "Kanji font: %1 %2"), kanji, gKanjiSize));
    mTextFontLabel->setText(
        fontLabelText(QT_TRANSLATE_NOOP("Yomira", "Text font: %1 %2"), textual, gTextSize));
    // Last, since it uses the gKanjiSize set above.
    showSample();
}

// The font is stored first because commitFonts reads it back through textFont. The global's new
// size is saved next, then the main window and the web pages are told, and the labels and the
// sample follow.
void PreferencesPanel::changeTextFont(const QFont& font)
{
    defaultsSetFontForKey(font, QStringLiteral("word:textFont"));
    if (font.pointSizeF() > 0)
        gTextSize = static_cast<int16_t>(font.pointSizeF());
    PrefController::sharedController().savePrefs();
    if (MainWindowDocument* main = mainWindow())
        main->changeTextFont();
    TextWebPreferences::update(font);
    commitFonts();
}

// Works like changeTextFont, but limits the size before storing it, so the stored font and
// gKanjiSize agree.
void PreferencesPanel::changeKanjiFont(const QFont& font)
{
    QFont sized = font;
    // A chosen 12 becomes 20 and 120 becomes 96; a font without a point size gets 30.
    const int points = std::clamp(font.pointSizeF() > 0 ? static_cast<int>(font.pointSizeF()) : 30, 20, 96);
    sized.setPointSize(points);
    gKanjiSize = static_cast<int16_t>(points);
    defaultsSetFontForKey(sized, QStringLiteral("kanji:kanjiFont"));
    PrefController::sharedController().savePrefs();
    if (MainWindowDocument* main = mainWindow())
        main->changeKanjiFont();
    commitFonts();
}

// Stores the colour, updates the global that mirrors it and redraws. The index is the well's
// position in kColors, as makeTextTab counted it.
void PreferencesPanel::colorChosen(int index, const QColor& color)
{
    const ColorSetting& setting = kColors[index];
    const QString key = QString::fromLatin1(setting.key);
    defaultsSetColorForKey(color, key);
    const RGBColor rgb = rgbColorFromNSColor(color);
    if (setting.mirror)
        *setting.mirror = rgb;
    // Choosing black switches the separate first-language colour off, by the same rule
    // applyStoredDefaults uses at start-up.
    if (setting.mirror == &gFirstLanguageColor)
        gHasFirstLanguageColor = rgb != RGBColor {};
    // The two kanji colours go through changeKanjiBack; the other colours need only the general
    // refresh.
    MainWindowDocument* main = mainWindow();
    if (main && (key == u"kanji:kanjiColor" || key == u"kanji:kanjiBackColor"))
        main->changeKanjiBack();
    else if (main)
        main->refreshView();
    // The fonts are unchanged here; this call is for the sample, which it redraws with the new
    // colours.
    commitFonts();
}

// Uses the page in the top web view. The cast gives null both when there is no such view and when
// the widget is of another kind, and an empty address is refused too, so the stored home page is
// not replaced by nothing.
void PreferencesPanel::setCurrentPageAsHome()
{
    QWidget* top = DocumentController::shared().topWebView();
    auto* view = qobject_cast<QWebEngineView*>(top);
    if (!view || view->url().isEmpty())
        return;
    defaultsSetObjectForKey(view->url().toString(), QStringLiteral("web:homePage"));
    // Read back through homePageURLString, so the field shows the address in the form it is used.
    mHomePage->setText(homePageURLString());
}

// The window is kept between showings, so whatever can change while it is closed is read again
// here: whether a web page is on top, the home page and the sample.
void PreferencesPanel::showEvent(QShowEvent* event)
{
    auto* view = qobject_cast<QWebEngineView*>(DocumentController::shared().topWebView());
    mCurrentPageButton->setEnabled(view && !view->url().isEmpty());
    mHomePage->setText(homePageURLString());
    showSample();
    QDialog::showEvent(event);
}

// A field that still has the focus may not have sent editingFinished yet; reading the fields here
// keeps a number typed just before closing.
void PreferencesPanel::closeEvent(QCloseEvent* event)
{
    doHistLen();
    QDialog::closeEvent(event);
}

// The cookie window is built on the first call and used again afterwards, so the store's signals
// are connected once. From then on mCookies follows the store, even while the window is hidden.
void PreferencesPanel::showCookiePanel()
{
    if (!mCookiePanel) {
        mCookiePanel = new QDialog(this);
        mCookiePanel->setWindowTitle(text(QT_TRANSLATE_NOOP("Yomira", "Cookies")));
        // Blocks the preferences window, its parent, and leaves the other windows usable.
        mCookiePanel->setWindowModality(Qt::WindowModal);
        mCookieTable = new QTableWidget(0, 4, mCookiePanel);
        mCookieTable->setHorizontalHeaderLabels({ text(QT_TRANSLATE_NOOP("Yomira", "Website")),
            text(QT_TRANSLATE_NOOP("Yomira", "Name")), text(QT_TRANSLATE_NOOP("Yomira", "Path")),
            text(QT_TRANSLATE_NOOP("Yomira", "Expires")) });
        mCookieTable->setSelectionBehavior(QAbstractItemView::SelectRows);
        mCookieTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
        mCookieTable->horizontalHeader()->setStretchLastSection(true);
        mCookieTable->verticalHeader()->hide();
        auto* remove = new QPushButton(text(QT_TRANSLATE_NOOP("Yomira", "Remove")), mCookiePanel);
        auto* removeAll = new QPushButton(text(QT_TRANSLATE_NOOP("Yomira", "Remove All")), mCookiePanel);
        auto* done = new QPushButton(text(QT_TRANSLATE_NOOP("Yomira", "Done")), mCookiePanel);
        connect(remove, &QPushButton::clicked, this, &PreferencesPanel::removeSelectedCookies);
        connect(removeAll, &QPushButton::clicked, this, &PreferencesPanel::removeAllCookies);
        connect(done, &QPushButton::clicked, mCookiePanel, &QDialog::accept);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(remove);
        buttons->addWidget(removeAll);
        buttons->addStretch();
        buttons->addWidget(done);
        auto* layout = new QVBoxLayout(mCookiePanel);
        layout->addWidget(mCookieTable);
        layout->addLayout(buttons);
        mCookiePanel->resize(560, 320);

        QWebEngineCookieStore* store = browserProfile().cookieStore();
        // Leaves out a cookie that is listed already. hasSameIdentifier compares name, domain and
        // path and not the value, so the entry listed first stays.
        connect(store, &QWebEngineCookieStore::cookieAdded, this, [this](const QNetworkCookie& cookie) {
            for (const QNetworkCookie& known : std::as_const(mCookies))
                if (known.hasSameIdentifier(cookie))
                    return;
            mCookies.append(cookie);
            showCookies();
        });
        // Also arrives for cookies this window removed itself; they are gone from the list by
        // then, and the removal finds nothing.
        connect(store, &QWebEngineCookieStore::cookieRemoved, this, [this](const QNetworkCookie& cookie) {
            mCookies.removeIf([&](const QNetworkCookie& known) { return known.hasSameIdentifier(cookie); });
            showCookies();
        });
        // Asks for the existing cookies, which arrive one by one through cookieAdded. It must
        // follow the connections, or those signals would be missed.
        store->loadAllCookies();
    }
    showCookies();
    mCookiePanel->show();
}

// Rebuilds the table so that row n shows mCookies[n], which removeSelectedCookies relies on;
// sorting the table by itself would break that match. The table owns its items: setItem deletes
// the one it replaces, and a smaller row count deletes the rest.
void PreferencesPanel::showCookies()
{
    mCookieTable->setRowCount(static_cast<int>(mCookies.size()));
    for (int row = 0; row < mCookies.size(); ++row) {
        const QNetworkCookie& cookie = mCookies[row];
        const QString cells[] = { cookie.domain(), QString::fromUtf8(cookie.name()), cookie.path(),
            cookie.isSessionCookie() ? text(QT_TRANSLATE_NOOP("Yomira", "end of session"))
                                     : cookie.expirationDate().toString(Qt::ISODate) };
        for (int column = 0; column < 4; ++column)
            mCookieTable->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
}

// Collects the selected cookies before removing any, because each removal shifts the later ones:
// with rows 1 and 3 selected, the second cookie sits at position 2 once the first is gone.
void PreferencesPanel::removeSelectedCookies()
{
    QWebEngineCookieStore* store = browserProfile().cookieStore();
    QList<QNetworkCookie> doomed;
    for (const QModelIndex& index : mCookieTable->selectionModel()->selectedRows())
        doomed.append(mCookies.value(index.row()));
    // Works on the copies and takes each cookie out of the list at once, without waiting for the
    // store's signal.
    for (const QNetworkCookie& cookie : std::as_const(doomed)) {
        store->deleteCookie(cookie);
        mCookies.removeIf([&](const QNetworkCookie& known) { return known.hasSameIdentifier(cookie); });
    }
    showCookies();
}

// Asks first and goes on only when the first button, "Remove All", was pressed; another answer
// changes nothing. The list is then cleared here, so the table is empty at once and does not wait
// for the store to report each cookie.
void PreferencesPanel::removeAllCookies()
{
    const QString message = text(QT_TRANSLATE_NOOP("Yomira", "Are you sure you want to remove all cookies?"))
        + QStringLiteral("\n\n")
        + text(QT_TRANSLATE_NOOP("Yomira",
            "It removes all cookies stored by Yomira's web browser. You cannot undo this action."));
    if (runAlert({ AlertStyle::Warning, message,
            { text(QT_TRANSLATE_NOOP("Yomira", "Remove All")), text(QT_TRANSLATE_NOOP("Yomira", "Cancel")) } })
        != kAlertFirstButton)
        return;
    browserProfile().cookieStore()->deleteAllCookies();
    mCookies.clear();
    showCookies();
}
