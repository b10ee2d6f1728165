// The kanji page's ways to choose kanji: the kanji search field, the kanji and component
// matrices, the grapheme filter with its stroke segments, the stroke combo box and the scan
// buttons. The filter keeps the kanji that hold every picked component and narrows the
// component matrix to the components still found with them.

#include "mainwindow/KanjiPage.h"
#include "mainwindow/YomiraDocument.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QToolButton>

#include "browser/SearchField.h"
#include "dictset/DictCenter.h"
#include "dictset/KanjiCodeSearch.h"
#include "dictset/SearchService.h"
#include "japanese/ReadingCompare.h"
#include "kanji/ComponentMatcher.h"
#include "kanji/DeveloperKanjiQuery.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiLookups.h"
#include "kanji/KanjiTables.h"
#include "kanji/RadTable.h"
#include "util/files/DataFolder.h"
#include "util/process/Defaults.h"
#include "util/text/YomiraText.h"
#include "widgets/SegmentedControl.h"

// Narrows the kanji matrix by typed text, picked components, stroke counts or stepping, and keeps
// the controls in line with the result. Searches hand their kanji to initKanjiList, at once or
// when the search service answers. The component filter reads its picks from fGraphFilter, matches
// them against the whole kanji list, and feeds both the kanji matrix and the component matrix.
// fFilterOn decides whether a pick takes effect immediately or waits for the apply segment.
// mStrokeMask holds which stroke segments may be used, and enableSegments must follow a change to
// it before the buttons show it.
Q_LOGGING_CATEGORY(lcKanjiSearch, "yomira.kanjisearch")

namespace {

const QString kScanModeKey = QStringLiteral("kanji:scanMode");

// Room for the kanji of a shape query, and of a kanji search or list file.
constexpr size_t kShapeQueryRoom = 1000;
constexpr size_t kKanjiSearchRoom = 6000;
// At most this many picked components are read from the filter.
constexpr int32_t kMostPickedComponents = 8;
// Segment of fGraphControl that runs the filter; segments 0 and 1 remove the last pick and all
// picks.
constexpr int kGraphControlApply = 2;
// Added to a stroke count to mean "this many or more", so 112 stands for 12 strokes and up.
constexpr int kOrMoreCode = 100;

// The values are the item positions of fScanModePopup, whose index doPrefsPopup stores and scan
// reads back. Reordering either one alone would change the meaning of a stored preference.
enum class ScanMode { KanjiNumber = 0, KanjiList = 1, RecentKanji = 2 };

// The whole kanji list in the kanji dictionary's all-kanji order, a fresh copy each time.
std::vector<int32_t> allKanjiCandidates()
{
    // The span points into the local table, so the items are copied out before the table goes. The
    // filter needs its own copy anyway, because it narrows the vector in place.
    CTable all;
    all.LoadKanjiList(0);
    const std::span<int32_t> items = all.items();
    return { items.begin(), items.end() };
}

int componentStrokes(int32_t component)
{
    // A component outside the pattern table counts as having 0 strokes.
    return component >= 0 && component < patternCount
        ? patternList[static_cast<size_t>(component)].strokes
        : 0;
}

// The list file a "mnn" text names: a bare file name in the data folder's "kanji" folder, which
// its real path (links followed) must not leave. Nothing for any other text, so that a typed or
// dropped text cannot read files elsewhere.
std::optional<std::filesystem::path> kanjiListFile(const QString& name)
{
    namespace fs = std::filesystem;
    // The name must be a single path component. A zero character is refused because the conversion
    // through constData() would end there and name a different file from the one checked.
    if (name.contains(u'/') || name.contains(QChar(0)) || name == u".." || name == u".")
        return std::nullopt;
    const std::string folderPath = dataFolderPath("kanji");
    if (folderPath.empty())
        return std::nullopt;
    std::error_code failed;
    const fs::path folder = fs::weakly_canonical(fs::path(folderPath), failed);
    if (failed)
        return std::nullopt;
    // Links are resolved before the folders are compared: a link in the folder that leads to a
    // file elsewhere ends up with another parent and is refused. The weak form also accepts a file
    // that does not exist, which is left to the reader.
    const fs::path file
        = fs::weakly_canonical(folder / fs::path(QFile::encodeName(name).constData()), failed);
    if (failed || file.parent_path() != folder)
        return std::nullopt;
    return file;
}

} // namespace

// --- Kanji search ---

void KanjiPage::doKanjiSearch(const QString& text)
{
    // An empty text returns before the cancel below, so a search already running goes on.
    if (text.isEmpty())
        return;
    // This search is the newest: an earlier one's answer would replace its list.
    if (mKanjiSearch)
        mKanjiSearch->cancel();
    // Texts beginning below "0" may be developer queries, which the application installs; they
    // answer 0 for any other text and whenever the developer tools are off.
    if (text.front() < u'0') {
        // The buffer has its full size before the call because the query writes into it; only the
        // first count entries become the list.
        std::vector<int32_t> found(kShapeQueryRoom);
        const int count = DeveloperKanjiQuery::current()->search(text, found);
        if (count > 0) {
            initKanjiList(std::span(found).first(static_cast<size_t>(count)));
            return;
        }
    }
    if (text.startsWith(u"mnn")) {
        std::vector<int32_t> found(kKanjiSearchRoom);
        const std::optional<std::filesystem::path> file = kanjiListFile(text);
        if (!file) {
            qCWarning(lcKanjiSearch) << "kanji list file refused:" << text;
            mWindow.setStatus(yomiraText(
                QT_TRANSLATE_NOOP("Yomira",
                    "The kanji list \"%1\" was refused: only a file of the data folder's kanji "
                    "folder can be read"))
                          .arg(text));
            return;
        }
        // A missing file lists nothing, which empties the matrix.
        const int count = readKanjiListFile(file->c_str(), Encoding::UTF8, found);
        initKanjiList(std::span(found).first(static_cast<size_t>(count)));
        mWindow.setPage(YomiraDocument::kKanjiPage);
        return;
    }
    // The service is made on the first search and kept, so its signal is connected once and each
    // answer fills the matrix once.
    if (!mKanjiSearch) {
        mKanjiSearch = std::make_unique<SearchService>(mDictionaries.owner());
        connect(mKanjiSearch.get(), &SearchService::kanjiFound, this,
            [this](uint64_t, const SearchService::KanjiNumbers& kanji) {
                // An answer without kanji leaves both the matrix and the current page as they are.
                if (kanji->empty())
                    return;
                initKanjiList(*kanji);
                mWindow.setPage(YomiraDocument::kKanjiPage);
            });
    }
    mKanjiSearch->submitKanji(trimDelimiters(text), kKanjiSearchRoom);
}

bool KanjiPage::isKanjiSearchRunning() const
{
    // Covers the search service only; developer queries and list files are finished when
    // doKanjiSearch returns.
    return mKanjiSearch && mKanjiSearch->isBusy();
}

// --- Grapheme filter ---

int KanjiPage::selectedStrokeCount() const
{
    // The last segment means any stroke count and gives 0, as does no selection. With 10 segments,
    // segment 0 gives 1, segment 8 gives 9 and segment 9 gives 0.
    const int segments = fStrokeSelector->segmentCount();
    const int selected = fStrokeSelector->selectedSegment();
    return selected + 1 >= segments || selected < 0 ? 0 : selected + 1;
}

bool KanjiPage::isOrMoreStrokeCount(int strokes) const
{
    // The segment before the last stands for its count or more: with 10 segments, 9 means 9
    // strokes and up.
    return strokes > 0 && strokes == fStrokeSelector->segmentCount() - 1;
}

bool KanjiPage::strokesMatch(int32_t component, int strokes) const
{
    // A count of 0 accepts every component. With 10 segments, a component of 12 strokes matches 9
    // but not 8.
    const int own = componentStrokes(component);
    return strokes == 0 || own == strokes || (isOrMoreStrokeCount(strokes) && own >= strokes);
}

std::vector<int32_t> KanjiPage::pickedComponents() const
{
    std::array<int32_t, kMostPickedComponents> picked {};
    const int32_t count = fGraphFilter->componentList(picked.data(), kMostPickedComponents);
    return { picked.begin(), picked.begin() + count };
}

bool KanjiPage::filterHasRoom(const std::vector<int32_t>& picked) const
{
    // False once the picks fill the filter. The callers then skip matching: applyFilter changes
    // nothing, getFreeGraphemes returns an empty list and isValidKanjiComponents says no.
    return static_cast<int32_t>(picked.size()) < fGraphFilter->count();
}

// Matches in place: the kanji that hold the picked components end up at the front of the vector,
// and their number is returned. The vector is then cut to that number, and freeGraphemes receives
// the components found with them. Both counts are clamped before use, but the returned number is
// not, so callers should test it with "> 0".
int32_t KanjiPage::filterKanji(const std::vector<int32_t>& picked, std::vector<int32_t>& kanji,
    std::vector<int32_t>& freeGraphemes) const
{
    kanji = allKanjiCandidates();
    std::array<int16_t, kMatchFlagCount> found {};
    int32_t foundCount = 0;
    const int32_t remaining = filterKanjiByComponents(kanji, picked, found, &foundCount);
    kanji.resize(static_cast<size_t>(std::max(remaining, 0)));
    freeGraphemes.assign(found.begin(), found.begin() + std::clamp(foundCount, 0, kMatchFlagCount));
    return remaining;
}

void KanjiPage::enableAllStrokeSegments()
{
    // Changes the mask only; the buttons follow when enableSegments runs.
    mStrokeMask.mask.fill(1);
}

// Rebuilds both matrices from the picked components. With nothing picked, the component matrix
// shows its full list for the chosen stroke count and the kanji matrix keeps its list. Otherwise
// the kanji matrix takes the matching kanji, while the component matrix narrows only if fFilterOn
// is set. The controls are refreshed on each path except when the filter is full.
void KanjiPage::applyFilter()
{
    const int strokes = selectedStrokeCount();
    const int segments = fStrokeSelector->segmentCount();
    if (fGraphFilter->isEmptySelector()) {
        enableAllStrokeSegments();
        fRadicalList->setRadicalList(strokes);
        enableSegments();
        updateControls();
        return;
    }
    const std::vector<int32_t> picked = pickedComponents();
    if (!filterHasRoom(picked))
        return;
    std::vector<int32_t> kanji;
    std::vector<int32_t> freeGraphemes;
    filterKanji(picked, kanji, freeGraphemes);
    initKanjiList(kanji);
    if (kanji.empty()) {
        // No kanji is left, so no component could be added either, whether the filter is on or
        // off.
        fRadicalList->initRadicalList(nullptr, 0);
    } else if (fFilterOn) {
        // The mask is built afresh from the components still possible, before the stroke choice
        // narrows them, so that the user can move to other counts that have components.
        mStrokeMask.mask.fill(0);
        for (const int32_t grapheme : freeGraphemes) {
            const int own = componentStrokes(grapheme);
            if (isOrMoreStrokeCount(strokes) && own >= strokes)
                mStrokeMask.enable(segments - 2);
            // Segments count from 0, so a component of 3 strokes enables segment 2.
            mStrokeMask.enable(own - 1);
        }
        std::vector<int32_t> retained;
        std::copy_if(freeGraphemes.begin(), freeGraphemes.end(), std::back_inserter(retained),
            [&](int32_t grapheme) { return strokesMatch(grapheme, strokes); });
        // The chosen stroke count may have lost its last component through the newest pick. All
        // remaining components are then shown and the selection moves to the last segment, rather
        // than leaving an empty matrix.
        if (retained.empty() && strokes != 0) {
            retained = freeGraphemes;
            fStrokeSelector->setSelectedSegment(segments - 1);
        }
        // The last segment accepts any count, so it stays usable whatever was found.
        mStrokeMask.enable(segments - 1);
        fRadicalList->initRadicalList(retained.data(), static_cast<int32_t>(retained.size()));
    }
    // With the filter off the component matrix is not narrowed, so no stroke count is ruled out.
    if (!fFilterOn)
        enableAllStrokeSegments();
    enableSegments();
    updateControls();
}

void KanjiPage::enableSegments()
{
    for (int segment = 0; segment < fStrokeSelector->segmentCount(); ++segment)
        fStrokeSelector->segment(segment)->setEnabled(mStrokeMask.isEnabled(segment));
}

// Gives the components that still occur with the picked ones. A value of -1 means the selected
// stroke count, and 0 means no limit; the limit applies only while the filter is on.
std::vector<int32_t> KanjiPage::getFreeGraphemes(int strokes) const
{
    const std::vector<int32_t> picked = pickedComponents();
    if (!filterHasRoom(picked))
        return {};
    std::vector<int32_t> kanji;
    std::vector<int32_t> freeGraphemes;
    filterKanji(picked, kanji, freeGraphemes);
    const int wanted = strokes == -1 ? selectedStrokeCount() : strokes;
    if (fFilterOn && wanted > 0)
        std::erase_if(
            freeGraphemes, [&](int32_t grapheme) { return !strokesMatch(grapheme, wanted); });
    return freeGraphemes;
}

bool KanjiPage::isValidKanjiComponents() const
{
    if (fGraphFilter->countNonEmpty() == 0)
        return false;
    const std::vector<int32_t> picked = pickedComponents();
    if (!filterHasRoom(picked))
        return false;
    std::vector<int32_t> kanji;
    std::vector<int32_t> freeGraphemes;
    // Runs the whole match over all kanji just to learn whether any remain, and drops the lists.
    // updateControls calls this, so each refresh of the controls costs one full match.
    return filterKanji(picked, kanji, freeGraphemes) > 0;
}

bool KanjiPage::updateControls()
{
    fGraphFilter->setEnabled(true);
    const bool picked = !fGraphFilter->isEmptySelector();
    const bool valid = isValidKanjiComponents();
    fGraphControl->segment(0)->setEnabled(picked);
    fGraphControl->segment(1)->setEnabled(picked);
    fGraphControl->segment(kGraphControlApply)->setEnabled(valid);
    // The empty text also clears the message of an earlier refresh once the picks match again.
    mWindow.setStatus(picked && !valid
            ? yomiraText(QT_TRANSLATE_NOOP("Yomira", "There is no kanji with selected components"))
            : QString());
    return valid;
}

void KanjiPage::reapplyFilter()
{
    // With the filter off, a changed pick only refreshes the controls; the matrices wait for the
    // apply segment.
    if (fFilterOn)
        applyFilter();
    else
        updateControls();
}

// Takes a matrix item code, in which components begin at kComponentItemBase, and refuses lower
// codes. It does not run the filter, so a caller that wants new matrices calls applyFilter
// afterwards, as clickRadical does.
bool KanjiPage::addItem(int32_t code)
{
    if (code - kComponentItemBase < 0)
        return false;
    fGraphFilter->addGrapheme(code - kComponentItemBase);
    updateControls();
    return true;
}

void KanjiPage::clearFilter()
{
    fGraphFilter->clear();
    reapplyFilter();
}

void KanjiPage::clearFilterLast()
{
    fGraphFilter->clearLast();
    reapplyFilter();
}

void KanjiPage::graphFilterAction(int segment)
{
    switch (segment) {
    case 0:
        clearFilterLast();
        break;
    case 1:
        clearFilter();
        break;
    case kGraphControlApply:
        applyFilter();
        break;
    default:
        break;
    }
}

void KanjiPage::setFilterOn(bool on)
{
    // Set first, because applyFilter reads it to decide whether to narrow the component matrix.
    fFilterOn = on;
    defaultsSetBoolForKey(on, QStringLiteral("kanji:filterOn"));
    if (on) {
        applyFilter();
        return;
    }
    // Switching off keeps the kanji now in the matrix and only frees the stroke segments.
    updateControls();
    enableAllStrokeSegments();
    enableSegments();
}

void KanjiPage::setFuzzyMatch(bool on)
{
    defaultsSetBoolForKey(on, QStringLiteral("kanji:fuzzyMatch"));
    // The global flag changes before reapplyFilter, so that the match it starts runs with the new
    // setting.
    gFuzzyMatch = on ? 1 : 0;
    reapplyFilter();
}

void KanjiPage::clickStroke()
{
    // A stroke segment changes the component matrix alone; the kanji matrix keeps its list.
    if (fFilterOn) {
        const std::vector<int32_t> free = getFreeGraphemes(selectedStrokeCount());
        fRadicalList->initRadicalList(free.data(), static_cast<int32_t>(free.size()));
    } else {
        fRadicalList->setRadicalList(selectedStrokeCount());
    }
}

// --- Matrices ---

void KanjiPage::clickRadical()
{
    const int32_t code = fRadicalList->selectedItem();
    if (code < kComponentItemBase)
        return;
    fSelRadNum = code - kComponentItemBase;
    if (fFilterOn) {
        addItem(code);
        applyFilter();
    } else {
        // With the filter off, a click replaces nothing in fGraphFilter: the kanji matrix itself
        // expands the component, and its information line is then brought up to date.
        fKanjiList->expandGrapheme(code);
        showKanjiListInfo();
    }
}

void KanjiPage::doubleClickRadical()
{
    const int32_t code = fRadicalList->selectedItem();
    if (code < kComponentItemBase)
        return;
    fSelRadNum = code - kComponentItemBase;
    // With the filter on, the first click of the two has added it.
    if (!fFilterOn)
        addItem(code);
    showKanji(fSelKanjiNum);
}

void KanjiPage::clickKanji()
{
    const int32_t kanji = fKanjiList->selectedItem();
    if (isValidKanjiIndex(kanji))
        fSelRadNum = kRadical[static_cast<size_t>(kanji)];
    showKanji(kanji);
}

void KanjiPage::doubleClickKanji()
{
    const QString kanji = fKanjiList->selectedKanji();
    if (kanji.isEmpty())
        return;
    // The words are shown where they can be seen: on the word page, the kanji in its field.
    mWindow.wordSearchPage().searchField()->setText(kanji);
    mWindow.setPage(YomiraDocument::kWordPage);
    mWindow.searchWord(kanji);
}

int64_t KanjiPage::kanjiStrokeListCode(const QString& text) const
{
    // The first item gives 0, as does text that holds no number, since toInt answers 0 on failure.
    // In a text of three characters the plus sign may stand on either side: "12+" and "+12" both
    // give 112, while plain "12" gives 12.
    if (fStrokePopup && text == fStrokePopup->itemText(0))
        return 0;
    if (text.size() == 3) {
        if (text.front() == u'+' || text.back() == u'+') {
            const QString digits = text.front() == u'+' ? text.mid(1) : text.left(2);
            return kOrMoreCode + digits.toInt();
        }
        if (text.front() == u'a' || text.back() == u'a')
            return 0;
    }
    return text.trimmed().toInt();
}

void KanjiPage::clickKanjiStrokeCount()
{
    // The current text is read instead of the item, because the box is editable and the count may
    // have been typed. The list goes straight to the matrix: showListInMatrix would set this box
    // back to its first item.
    fKanjiList->setKanjiList(kanjiStrokeListCode(fStrokePopup->currentText()));
    fKanjiList->sortKanjiList(fKanjiListOrder->currentIndex());
    showKanjiListInfo();
}

void KanjiPage::doSortList()
{
    const int order = fKanjiListOrder->currentIndex();
    defaultsSetIntegerForKey(order, QStringLiteral("kanji:kanjiListOrder"));
    fKanjiList->sortKanjiList(order);
    // Sorting keeps the same kanji, so only the count line is renewed. showKanjiListInfo would
    // also drop the list's name from the pop-up.
    showKanjiListCount();
}

void KanjiPage::refreshKanjiList()
{
    if (fKanjiList)
        fKanjiList->apply();
}

// --- Scanning ---

void KanjiPage::scan(int step)
{
    const TKanjiDict* const dictionary = kanjiDict();
    if (!dictionary)
        return;
    // A stored number that is no ScanMode falls to the default case and steps by kanji number.
    switch (static_cast<ScanMode>(defaultsIntegerForKey(kScanModeKey))) {
    case ScanMode::KanjiList:
        fSelKanjiNum = fKanjiList->pickNext(fSelKanjiNum, step);
        break;
    case ScanMode::RecentKanji:
        if (!stepRecentKanji(step))
            return;
        break;
    case ScanMode::KanjiNumber:
    default:
        fSelKanjiNum += step;
        break;
    }
    // Stepping wraps round at both ends. With 3000 kanji, going on from 2999 gives 0, and going
    // back from 0 gives 2999.
    const int count = dictionary->kanjiCount();
    if (step > 0 && fSelKanjiNum >= count)
        fSelKanjiNum = 0;
    else if (step < 0 && fSelKanjiNum < 0)
        fSelKanjiNum = count - 1;
    showKanji(fSelKanjiNum);
}

// Showing a kanji moves its item to the end of the recent kanji. Going on shows the oldest,
// going back turns the newest to the front and shows the one before it: either way the steps
// run through every recent kanji.
bool KanjiPage::stepRecentKanji(int step)
{
    const int items = fLastKanjiMenu ? fLastKanjiMenu->count() : 0;
    if (items == 0)
        return false;
    // With A, B, C in the menu and C the newest, going back makes it C, A, B and shows B; the next
    // step back makes it B, C, A and shows A. Going on from A, B, C shows A, and showKanji then
    // leaves B, C, A.
    if (step < 0 && items > 1) {
        const QString newest = fLastKanjiMenu->itemText(items - 1);
        fLastKanjiMenu->removeItem(items - 1);
        fLastKanjiMenu->insertItem(0, newest);
    }
    const int shown = step > 0 ? 0 : items - 1;
    fLastKanjiMenu->setCurrentIndex(shown);
    const QString title = fLastKanjiMenu->itemText(shown);
    const int32_t kanji = title.isEmpty() ? -1 : kanjiIndexOfUnicode(title.front().unicode());
    // On false, scan returns without showing anything, so fSelKanjiNum keeps its value.
    if (!isValidKanjiIndex(kanji))
        return false;
    fSelKanjiNum = kanji;
    return true;
}

void KanjiPage::scanNext()
{
    scan(+1);
}

void KanjiPage::scanPrev()
{
    scan(-1);
}

// --- Preference pop-ups ---

void KanjiPage::doPrefsPopup(const QComboBox* sender)
{
    // One slot serves both pop-ups and tells them apart by pointer.
    if (sender == fScanModePopup)
        defaultsSetIntegerForKey(fScanModePopup->currentIndex(), kScanModeKey);
    else if (sender == fMonitorClipboard)
        defaultsSetIntegerForKey(
            fMonitorClipboard->currentIndex(), QStringLiteral("search:monitorClipboard"));
}

// Expects every control used here to exist already and fStrokePopup to be editable, since a
// QComboBox has no line edit otherwise. It should run once, as a second run would make each signal
// act twice.
void KanjiPage::connectKanjiControls()
{
    connect(fKanjiSearchField, &SearchField::searchRequested, this,
        [this](const QString& text) { doKanjiSearch(text); });
    connect(fKanjiList, &DragMatrix::action, this, [this] { clickKanji(); });
    connect(fKanjiList, &DragMatrix::doubleAction, this, [this] { doubleClickKanji(); });
    connect(fKanjiList, &DragMatrix::searchRequested, this,
        [this](const QString& kanji) { doKanjiSearch(kanji); });
    connect(fRadicalList, &DragMatrix::action, this, [this] { clickRadical(); });
    connect(fRadicalList, &DragMatrix::doubleAction, this, [this] { doubleClickRadical(); });
    connect(fGraphFilter, &DragMatrix::graphemeDropped, this, [this] { reapplyFilter(); });
    connect(fGraphControl, &SegmentedControl::segmentSelected, this,
        [this](int segment) { graphFilterAction(segment); });
    connect(fStrokeSelector, &SegmentedControl::segmentSelected, this, [this] { clickStroke(); });
    // An item chosen, or a count typed and entered.
    connect(fStrokePopup, &QComboBox::activated, this, [this] { clickKanjiStrokeCount(); });
    connect(fStrokePopup->lineEdit(), &QLineEdit::returnPressed, this,
        [this] { clickKanjiStrokeCount(); });
    connect(fKanjiListOrder, &QComboBox::activated, this, [this] { doSortList(); });
    // QCheckBox::clicked is sent for the user's clicks and not for setChecked, so setting the box
    // in code neither stores the preference nor runs the filter.
    connect(fFilterOnButton, &QCheckBox::clicked, this, [this](bool on) { setFilterOn(on); });
    connect(fFuzzyMatchButton, &QCheckBox::clicked, this, [this](bool on) { setFuzzyMatch(on); });
    connect(fScanNextButton, &QToolButton::clicked, this, [this] { scanNext(); });
    connect(fScanPrevButton, &QToolButton::clicked, this, [this] { scanPrev(); });
    for (QComboBox* popUp : { fScanModePopup.data(), fMonitorClipboard.data() })
        connect(popUp, &QComboBox::activated, this, [this, popUp] { doPrefsPopup(popUp); });
}
