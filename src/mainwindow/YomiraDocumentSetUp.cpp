// The main window's set-up from the preferences and what it writes back at close: the
// controls that show settings, the fonts and colours the preferences window changes, and the
// state the next window starts from.

#include "mainwindow/YomiraDocument.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include <QBoxLayout>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>

#include "browser/SearchField.h"
#include "dictset/DictCenter.h"
#include "engine/prefs/EngineGlobals.h"
#include "gui/core/DefaultsColorsFonts.h"
#include "gui/core/Pasteboard.h"
#include "gui/core/PreferenceButtons.h"
#include "kanji/ComponentMatcher.h"
#include "mainwindow/ClipboardLookUp.h"
#include "mainwindow/WordSearch.h"
#include "util/files/DataFolder.h"
#include "util/process/Defaults.h"
#include "util/process/Timing.h"
#include "util/text/UniChars.h"
#include "util/text/YomiraText.h"
#include "widgets/TableFonts.h"

namespace {

const QString kLastKanjiNumKey = QStringLiteral("kanji:lastKanjiNum");
const QString kLastKanjiListKey = QStringLiteral("kanji:lastKanjiList");
const QString kLastResultiveDictKey = QStringLiteral("IndexOfLastResultiveDict");
const QString kHeadwordSplitKey = QStringLiteral("splitView:HeadwordSplitView");

// The outline's own light blue behind the dictionaries and headwords.
constexpr QColor kOutlineBackground(231, 237, 246);

// The word-type filter's items, for "search:wordShown" 1 to 9.
constexpr std::array kWordTypes = {
    QT_TRANSLATE_NOOP("Yomira", "All words"),
    QT_TRANSLATE_NOOP("Yomira", "Common words"),
    QT_TRANSLATE_NOOP("Yomira", "Nouns"),
    QT_TRANSLATE_NOOP("Yomira", "Verbs"),
    QT_TRANSLATE_NOOP("Yomira", "Adjectives"),
    QT_TRANSLATE_NOOP("Yomira", "Adverbs"),
    QT_TRANSLATE_NOOP("Yomira", "Kanji only"),
    QT_TRANSLATE_NOOP("Yomira", "Without kanji"),
    QT_TRANSLATE_NOOP("Yomira", "Two kanji"),
};

// The search modes' items, for "search:showCompound" 1 to 6.
constexpr std::array kSearchModes = {
    QT_TRANSLATE_NOOP("Yomira", "Contains"),
    QT_TRANSLATE_NOOP("Yomira", "Begins with"),
    QT_TRANSLATE_NOOP("Yomira", "Ends with"),
    QT_TRANSLATE_NOOP("Yomira", "Whole word"),
    QT_TRANSLATE_NOOP("Yomira", "Whole word in phrases"),
    QT_TRANSLATE_NOOP("Yomira", "Whole text"),
};

// A 1-based setting within the pop-up's items, else 1.
int16_t withinItems(int value, const QComboBox* popUp)
{
    const int items = popUp ? popUp->count() : 0;
    return static_cast<int16_t>(value >= 1 && value <= items ? value : 1);
}

// The pronunciation icons that StarDict articles link to from the data folder: copied there
// from the resources when missing. A copy that fails leaves the articles without the icon.
void installPronunciationIcons()
{
    if (gDataFolder.empty() || gResourceFolder.empty())
        return;
    for (const char* name : { "pron-us.png", "pron-uk.png", "pron.jpg" }) {
        const std::filesystem::path target = std::filesystem::path(gDataFolder) / name;
        const std::filesystem::path source
            = std::filesystem::path(gResourceFolder) / "icons" / name;
        std::error_code failure;
        if (!std::filesystem::exists(target, failure) && std::filesystem::exists(source, failure))
            std::filesystem::copy_file(source, target, failure);
    }
}

} // namespace

QComboBox* YomiraDocument::makePopUp(
    QWidget& parent, const char* name, std::span<const char* const> items)
{
    auto* popUp = new QComboBox(&parent);
    popUp->setObjectName(QString::fromLatin1(name));
    for (const char* item : items)
        popUp->addItem(yomiraText(item));
    return popUp;
}

void YomiraDocument::addSearchPopUps(QWidget& page, QBoxLayout& row)
{
    fWordShown = makePopUp(page, "wordShown", kWordTypes);
    fShowCompound = makePopUp(page, "showCompound", kSearchModes);
    fWordShown->setToolTip(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Words shown")));
    fShowCompound->setToolTip(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Search mode")));
    // The globals are written back with the other preferences when the program ends.
    connect(fShowCompound, &QComboBox::activated, this,
        [](int index) { gShowCompound = static_cast<int16_t>(index + 1); });
    connect(fWordShown, &QComboBox::activated, this, [this](int index) {
        gWordShown = static_cast<int16_t>(index + 1);
        if (!fSearchField->text().isEmpty())
            doSearch(fSearchField->text());
    });
    row.addWidget(fShowCompound);
    row.addWidget(fWordShown);
}

void YomiraDocument::setUpBeforeStartPage()
{
    profileMark("YOMIRA::didLoadNib in", false);
    installPronunciationIcons();
    gShowBLine = static_cast<int>(defaultsIntegerForKey(QStringLiteral("ShowBLine")));
    commitFonts();
    changeKanjiBack();
    // No kanji before the first, none past the last: the next close stores what is shown.
    fSelKanjiNum = static_cast<int>(
        std::clamp<int64_t>(defaultsIntegerForKey(kLastKanjiNumKey), -1, kKanjiCount - 1));
    connectKanjiShowControls();
    mWordListPage.windowDidLoad(*this);
    initCombos();
    // Absent, no dictionary had results yet; a number past the list names none.
    if (defaultsObjectForKey(kLastResultiveDictKey).isValid()) {
        fIndexOfLastResultiveDict
            = static_cast<int>(std::max<int64_t>(defaultsIntegerForKey(kLastResultiveDictKey), -1));
        mWordSearch->setIndexOfLastResultiveDict(fIndexOfLastResultiveDict);
    }
    gShowMJRDSamples = static_cast<int>(defaultsIntegerForKey(QStringLiteral("showMJRDSamples")));
}

void YomiraDocument::setUpAfterStartPage()
{
    connectSetControls();
    loadSetMenu();
    applyFilter();
    updateHandwriter();
    setPrefsControls();
    if (fDictSelectorView)
        createDictSelectorInView(*fDictSelectorView);
    // The window came up while the set loads: the selector and the pair buttons follow the
    // loaded set (the table and outline reload with the list's change).
    if (mDictionaries.isLoading()) {
        mDictionaries.whenLoaded(this, [this] {
            initSearchInControl();
            if (fDictSelectorView)
                createDictSelectorInView(*fDictSelectorView);
        });
    }
    updateKanjiInfoView();

    // The outline's one column fills its pane; a long headword is cut, never scrolled to.
    fHeadwordView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fHeadwordView->header()->setStretchLastSection(true);
    TableFonts::setDefaultFont(*fHeadwordView);
    QPalette outline = fHeadwordView->palette();
    outline.setColor(QPalette::Base, kOutlineBackground);
    fHeadwordView->setPalette(outline);
    // The division between the outline and the article is the user's.
    const QByteArray split = defaultsObjectForKey(kHeadwordSplitKey).toByteArray();
    if (!split.isEmpty())
        fHeadwordSplit->restoreState(split);
    connect(fHeadwordSplit, &QSplitter::splitterMoved, this,
        [this] { defaultsSetObjectForKey(fHeadwordSplit->saveState(), kHeadwordSplitKey); });
    profileMark("YOMIRA::didLoadNib out", false);
}

void YomiraDocument::initCombos()
{
    if (fSearchField) {
        if (clipboardMonitoring() != ClipboardMonitoring::Off) {
            if (const std::optional<QString> copied = lookupWordFromPasteboard())
                fSearchField->setText(*copied);
        }
        if (fSearchField->text().isEmpty() && !fSearchField->recentSearches().isEmpty())
            fSearchField->setText(fSearchField->recentSearches().first());
    }
    if (fKanjiSearchField && !fKanjiSearchField->recentSearches().isEmpty())
        fKanjiSearchField->setText(fKanjiSearchField->recentSearches().first());
    if (fLastKanjiMenu) {
        fLastKanjiMenu->clear();
        const QStringList stored = defaultsObjectForKey(kLastKanjiListKey).toStringList();
        for (const QString& title : stored) {
            if (!title.isEmpty() && !title.front().isSpace())
                fLastKanjiMenu->addItem(title);
        }
        // The matrix shows the kanji shown at the last close alone; the set-up's end shows
        // the menu's newest kanji.
        if (!stored.isEmpty() && fSelKanjiNum >= 0) {
            const int32_t shown = fSelKanjiNum;
            initKanjiList(std::span(&shown, 1));
            fSelKanjiNum = -1;
        }
        fLastKanjiMenu->setCurrentIndex(-1);
    }
    if (fInfo)
        fInfo->clear();
}

void YomiraDocument::setPrefsControls()
{
    if (gRomaji < 0 || gRomaji > 2)
        gRomaji = 0;
    gSpeechPart = std::max<int16_t>(gSpeechPart, 1);
    gWordShown = withinItems(gWordShown, fWordShown);
    gShowCompound = withinItems(gShowCompound.load(), fShowCompound);
    if (fWordShown)
        fWordShown->setCurrentIndex(gWordShown - 1);
    if (fShowCompound)
        fShowCompound->setCurrentIndex(gShowCompound.load() - 1);
    fFilterOn = initCheckBoxFromDefaults(fFilterOnButton, QStringLiteral("kanji:filterOn"), true);
    gFuzzyMatch
        = initCheckBoxFromDefaults(fFuzzyMatchButton, QStringLiteral("kanji:fuzzyMatch"), true);
    initPopUpFromDefaults(fScanModePopup, QStringLiteral("kanji:scanMode"), 0);
    initPopUpFromDefaults(fMonitorClipboard, QStringLiteral("search:monitorClipboard"), 1);
    initPopUpFromDefaults(fKanjiListOrder, QStringLiteral("kanji:kanjiListOrder"), 0);
    if (fGraphFilter)
        fGraphFilter->setEnabled(true);
    initSearchInControl();
}

void YomiraDocument::commitFonts()
{
    mWordListPage.commitFonts();
}

void YomiraDocument::changeKanjiFont()
{
    refreshKanjiList();
    setZoomFont();
    mWordListPage.changeKanjiFont();
}

void YomiraDocument::changeKanjiBack()
{
    const QColor color = defaultsColorForKey(QStringLiteral("kanji:kanjiBackColor"));
    if (!color.isValid())
        return;
    for (QWidget* matrix : kanjiMatrices()) {
        if (QWidget* container = matrix ? matrix->parentWidget() : nullptr) {
            QPalette back = container->palette();
            back.setColor(container->backgroundRole(), color);
            container->setPalette(back);
            container->setAutoFillBackground(true);
            container->update();
        }
    }
}

void YomiraDocument::storeStateForNextWindow()
{
    defaultsSetIntegerForKey(fSelKanjiNum, kLastKanjiNumKey);
    defaultsSetIntegerForKey(indexOfLastResultiveDict(), kLastResultiveDictKey);
    if (fLastKanjiMenu)
        defaultsSetObjectForKey(lastKanjiTitles(), kLastKanjiListKey);
}
