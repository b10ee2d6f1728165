/*
 * Restores the kanji shown last, the recent titles and the control settings from the stored
 * defaults, writes the kanji and titles back for the next window, and fits controls to the
 * window's width. restoreShownKanji must run before initCombos, which lists the restored number in
 * the matrix and then resets it. Widgets are tested for null before direct use, so these steps are
 * skipped while the widgets are not made.
 */
#include "mainwindow/KanjiPage.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "browser/SearchField.h"
#include "dictset/KanjiDictOfSet.h"
#include "dictset/SearchService.h"
#include "gui/core/PreferenceButtons.h"
#include "kanji/ComponentMatcher.h"
#include "kanji/KanjiTables.h"
#include "mainwindow/WindowSizing.h"
#include "mainwindow/YomiraDocument.h"
#include "util/process/Defaults.h"
#include "util/text/YomiraText.h"
#include "widgets/SegmentedControl.h"

namespace {

const QString kLastKanjiNumKey = QStringLiteral("kanji:lastKanjiNum");
const QString kLastKanjiListKey = QStringLiteral("kanji:lastKanjiList");

} // namespace

KanjiPage::KanjiPage(YomiraDocument& window, DictCenter& dictionaries, TKanjiDict* kanjiDict)
    : mWindow(window)
    , mDictionaries(dictionaries)
    , mKanjiDict(kanjiDict)
{
}

// Defaulted here, not in the header, because destroying the unique_ptr member needs the complete
// SearchService type.
KanjiPage::~KanjiPage() = default;

QString KanjiPage::name() const
{
    return yomiraText(QT_TRANSLATE_NOOP("Yomira", "Kanji Search"));
}

bool KanjiPage::takeDroppedText(const QString& text)
{
    // The kanji search field shows what is searched.
    if (fKanjiSearchField)
        fKanjiSearchField->setText(text);
    doKanjiSearch(text);
    return true;
}

TKanjiDict* KanjiPage::kanjiDict() const
{
    // Without a dictionary handed in, the set is asked at each call, so no pointer into it is
    // kept.
    return mKanjiDict ? mKanjiDict : kanjiDictOf(mDictionaries);
}

// The clamp works on 64 bits before the cast to int, so a huge stored number cannot wrap into a
// valid kanji; -5 becomes -1.
void KanjiPage::restoreShownKanji()
{
    // No kanji before the first, none past the last: the next close stores what is shown.
    fSelKanjiNum = static_cast<int>(
        std::clamp<int64_t>(defaultsIntegerForKey(kLastKanjiNumKey), -1, kKanjiCount - 1));
    connectKanjiShowControls();
}

void KanjiPage::initCombos()
{
    if (fKanjiSearchField && !fKanjiSearchField->recentSearches().isEmpty())
        fKanjiSearchField->setText(fKanjiSearchField->recentSearches().first());
    if (!fLastKanjiMenu)
        return;
    fLastKanjiMenu->clear();
    const QStringList stored = defaultsObjectForKey(kLastKanjiListKey).toStringList();
    for (const QString& title : stored) {
        if (!title.isEmpty() && !title.front().isSpace())
            fLastKanjiMenu->addItem(title);
    }
    // The matrix shows the kanji shown at the last close alone; the set-up's end shows
    // the menu's newest kanji.
    if (!stored.isEmpty() && fSelKanjiNum >= 0) {
        // A copy, since the span needs an object that keeps its value while the list is built,
        // even if fSelKanjiNum changes.
        const int32_t shown = fSelKanjiNum;
        initKanjiList(std::span(&shown, 1));
        fSelKanjiNum = -1;
    }
    // Adding the first item to an empty combo box selects it, which this undoes.
    fLastKanjiMenu->setCurrentIndex(-1);
}

void KanjiPage::setPrefsControls()
{
    fFilterOn = initCheckBoxFromDefaults(fFilterOnButton, QStringLiteral("kanji:filterOn"), true);
    gFuzzyMatch
        = initCheckBoxFromDefaults(fFuzzyMatchButton, QStringLiteral("kanji:fuzzyMatch"), true);
    initPopUpFromDefaults(fScanModePopup, QStringLiteral("kanji:scanMode"), 0);
    initPopUpFromDefaults(fMonitorClipboard, QStringLiteral("search:monitorClipboard"), 1);
    initPopUpFromDefaults(fKanjiListOrder, QStringLiteral("kanji:kanjiListOrder"), 0);
    if (fGraphFilter)
        fGraphFilter->setEnabled(true);
}

void KanjiPage::storeState() const
{
    defaultsSetIntegerForKey(fSelKanjiNum, kLastKanjiNumKey);
    // Without the menu the stored titles stay as they are instead of being replaced by an empty
    // list.
    if (fLastKanjiMenu)
        defaultsSetObjectForKey(lastKanjiTitles(), kLastKanjiListKey);
}

void KanjiPage::windowWillResize(QSize size)
{
    if (fKanjiListInfo)
        fKanjiListInfo->setVisible(WindowSizing::showsKanjiListInfo(size.width()));
}

void KanjiPage::fitStrokeSelector()
{
    if (!fStrokeSelector || !fKanjiSearchField || fStrokeSelector->segmentCount() == 0)
        return;
    const int segments = fStrokeSelector->segmentCount();
    const QRect frame = fStrokeSelector->geometry();
    if (const std::optional<int> width
        = WindowSizing::strokeSegmentWidth(fKanjiSearchField->x(), frame.x(), frame.width(),
            fStrokeSelector->segment(0)->width(), segments)) {
        for (int i = 0; i < segments; ++i)
            fStrokeSelector->segment(i)->setFixedWidth(*width);
        // Two extra pixels are added for each segment: 12 segments of 20 pixels give 240 + 24 =
        // 264.
        fStrokeSelector->setFixedWidth(segments * *width + 2 * segments);
    }
}
