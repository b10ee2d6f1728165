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
#include "mainwindow/PageControls.h"
#include "mainwindow/WordSearch.h"
#include "util/files/DataFolder.h"
#include "util/process/Defaults.h"
#include "util/process/Timing.h"
#include "util/text/UniChars.h"
#include "util/text/YomiraText.h"
#include "widgets/TableFonts.h"

namespace {

const QString kLastResultiveDictKey = QStringLiteral("IndexOfLastResultiveDict");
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

void YomiraDocument::setUpBeforeStartPage()
{
    profileMark("YOMIRA::didLoadNib in", false);
    installPronunciationIcons();
    gShowBLine = static_cast<int>(defaultsIntegerForKey(QStringLiteral("ShowBLine")));
    commitFonts();
    changeKanjiBack();
    mKanjiPage.restoreShownKanji();
    mWordListPage.windowDidLoad(*this);
    initCombos();
    mWordPage.restoreLastResultiveDict();
    gShowMJRDSamples = static_cast<int>(defaultsIntegerForKey(QStringLiteral("showMJRDSamples")));
}

void YomiraDocument::setUpAfterStartPage()
{
    mDictSets.loadSetMenu();
    mKanjiPage.applyFilter();
    updateHandwriter();
    setPrefsControls();
    if (QWidget* pairs = mDictionariesPage.dictSelectorView())
        mScopeSelector.createDictSelectorInView(*pairs);
    // The window came up while the set loads: the selector and the pair buttons follow the
    // loaded set (the table and outline reload with the list's change).
    if (mDictionaries.isLoading()) {
        mDictionaries.whenLoaded(this, [this] {
            initSearchInControl();
            if (QWidget* pairs = mDictionariesPage.dictSelectorView())
                mScopeSelector.createDictSelectorInView(*pairs);
        });
    }
    mKanjiPage.updateKanjiInfoView();

    mWordPage.styleOutline();
    profileMark("YOMIRA::didLoadNib out", false);
}

void YomiraDocument::initCombos()
{
    mWordPage.initCombos();
    mKanjiPage.initCombos();
}

void YomiraDocument::setPrefsControls()
{
    if (gRomaji < 0 || gRomaji > 2)
        gRomaji = 0;
    gSpeechPart = std::max<int16_t>(gSpeechPart, 1);
    mWordPage.setPrefsControls();
    mKanjiPage.setPrefsControls();
    initSearchInControl();
}

void YomiraDocument::initSearchInControl()
{
    mScopeSelector.initSearchInControl();
}

void YomiraDocument::commitFonts()
{
    mWordListPage.commitFonts();
}

void YomiraDocument::changeKanjiFont()
{
    mKanjiPage.refreshKanjiList();
    setZoomFont();
    mWordListPage.changeKanjiFont();
}

void YomiraDocument::changeKanjiBack()
{
    const QColor color = defaultsColorForKey(QStringLiteral("kanji:kanjiBackColor"));
    if (!color.isValid())
        return;
    for (QWidget* matrix : mKanjiPage.kanjiMatrices()) {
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
    mKanjiPage.storeState();
    defaultsSetIntegerForKey(indexOfLastResultiveDict(), kLastResultiveDictKey);
}
