#include "mainwindow/SearchScopeSelector.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QAbstractButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QToolButton>

#include "dictset/DictCenter.h"
#include "mainwindow/LangPairTable.h"
#include "mainwindow/WordSearch.h"
#include "mainwindow/WordSearchPage.h"
#include "util/process/Defaults.h"
#include "util/process/UserInput.h"
#include "util/text/YomiraText.h"
#include "widgets/FlagImages.h"
#include "widgets/SegmentedControl.h"

namespace {

constexpr int kSegmentWidth = 23;
constexpr int kSetSegmentTag = 0;
constexpr int kAllSegmentTag = 1;
constexpr int kLanguageSegments = 6;
// Between the selector and the set box.
constexpr int kComboGap = 10;
const QString kSetSegmentLabel = QStringLiteral("\u2661"); // ♡

// The keys that keep a scope active after its search: Shift, Alt, Ctrl and the command key.
constexpr int kKeyCodeControl = 59;
bool keepsScope()
{
    const int16_t key = firstPressedKeyCode();
    return key == kKeyCodeShift || key == kKeyCodeOption || key == kKeyCodeCommand
        || key == kKeyCodeControl;
}

// A language segment of the selector and whether the dictionaries serve it.
struct LanguageSegment {
    int tag;
    const char* label;
    std::function<bool(const DictCenter&)> present;
};

const std::vector<LanguageSegment>& languageSegments()
{
    static const std::vector<LanguageSegment> segments {
        { 3, "Ru", [](const DictCenter& c) { return c.hasDictsWithLang(0, 7); } },
        { 2, "JE", [](const DictCenter& c) { return c.hasDictsWithLang(0, 1); } },
        { 7, "Fr", [](const DictCenter& c) { return c.hasDictsWithLang(101); } },
        { 8, "De", [](const DictCenter& c) { return c.hasDictsWithLang(102); } },
        { 9, "Es", [](const DictCenter& c) { return c.hasDictsWithLang(141); } },
        { 10, "名",
            [](const DictCenter& c) { return c.countDicts(DictCenter::kNamesLanguage) > 0; } },
        { 4, "日", [](const DictCenter& c) { return c.countExplDicts(1) > 0; } },
        { 6, "RR", [](const DictCenter& c) { return c.countExplDicts(7) > 0; } },
        { 5, "EE", [](const DictCenter& c) { return c.countExplDicts(0) > 0; } },
    };
    return segments;
}

// The pair buttons: 52 x 22, in columns from the top left, 12 at most.
constexpr int kPairButtonWidth = 52;
constexpr int kPairButtonHeight = 22;
constexpr int kPairButtonMargin = 4;
constexpr int kPairColumnStep = kPairButtonWidth + 2 * kPairButtonMargin;
constexpr int kMostPairButtons = 12;
constexpr int kLeastPairTotal = 3;
constexpr int kAllButtonTag = -2;
constexpr int kNoneButtonTag = -1;
// The button's tag: -2 all, -1 none, else the packed pair.
constexpr char kPairTagProperty[] = "pairTag";

// The control as wide as its segments, and at least 23 per segment; the set box takes the
// rest of the row.
void fitSearchControl(SegmentedControl& control)
{
    int width = 0;
    for (int i = 0; i < control.segmentCount(); ++i)
        width += control.segment(i)->width();
    control.setFixedWidth(std::max(width, control.segmentCount() * kSegmentWidth));
}

} // namespace

SearchScopeSelector::SearchScopeSelector(
    DictCenter& dictionaries, WordSearchPage& wordPage, SearchScopeSets& sets)
    : mDictionaries(dictionaries)
    , mWordPage(wordPage)
    , mSets(sets)
{
}

SegmentedControl* SearchScopeSelector::searchControl() const
{
    return mSearchControl;
}

void SearchScopeSelector::addSearchScopeRow(QWidget& page, QBoxLayout& column)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(kComboGap);
    mSearchControl = new SegmentedControl(&page);
    mSearchControl->setObjectName(QStringLiteral("searchControl"));
    // The set segment is there from the start, as the window was drawn.
    appendSegmentWithTag(kSetSegmentTag, kSetSegmentLabel);
    fitSearchControl(*mSearchControl);
    connect(mSearchControl, &SegmentedControl::segmentSelected, this,
        [this](int index) { searchIn(mSearchControl->segmentTag(index)); });
    row->addWidget(mSearchControl);
    // The set box follows the selector and ends under the search field's end (windowDidResize).
    mDictSetCombo = new QComboBox(&page);
    mDictSetCombo->setObjectName(QStringLiteral("fDictSetCombo"));
    // Editable from the start, so that its field follows it in the tab chain: a field made
    // later joins the chain's end, and Shift+Tab would reach the box before the results.
    mDictSetCombo->setEditable(true);
    mDictSetCombo->setInsertPolicy(QComboBox::NoInsert);
    row->addWidget(mDictSetCombo, 1);
    // Room the set box leaves once it is fitted stays at the row's end.
    row->addStretch(0);
    column.addLayout(row);
}

int SearchScopeSelector::appendSegmentWithTag(int tag, const QString& label)
{
    const int index = mSearchControl->addSegment(label);
    mSearchControl->setSegmentTag(index, tag);
    QToolButton* segment = mSearchControl->segment(index);
    // Every segment is widened to its label: a translated one ("すべて") is longer than the
    // English.
    const int fitted
        = static_cast<int>(std::trunc(QFontMetricsF(segment->font()).horizontalAdvance(label) + 8));
    segment->setFixedWidth(std::max(kSegmentWidth, std::max(fitted, segment->sizeHint().width())));
    segment->setMenu(mSets.setMenu());
    // A click searches; holding the button down opens the set menu.
    segment->setPopupMode(QToolButton::DelayedPopup);
    // A segment searches at each click and stays up: checkable segments of one group would
    // leave Tab only the one last checked.
    segment->setCheckable(false);
    // One made once the window is up (the dictionaries loaded) would join the end of the focus
    // chain, after the results and the article.
    if (index > 0)
        QWidget::setTabOrder(mSearchControl->segment(index - 1), segment);
    return index + 1;
}

int SearchScopeSelector::addLangDicts(int most)
{
    if (!defaultsBoolForKey(QStringLiteral("dict:sCreateLangSets")))
        return 0;
    int added = 0;
    for (const LanguageSegment& segment : languageSegments()) {
        if (added >= most)
            break;
        if (!segment.present(mDictionaries))
            continue;
        appendSegmentWithTag(segment.tag, QString::fromUtf8(segment.label));
        ++added;
    }
    return added;
}

void SearchScopeSelector::initSearchInControl()
{
    if (!mSearchControl)
        return;
    if (!defaultsBoolForKey(QStringLiteral("search:showDictSets"))) {
        mSearchControl->hide();
        return;
    }
    mSearchControl->show();
    // A rerun (a preference changed) starts again from the set segment.
    mSearchControl->removeSegmentsFrom(1);
    if (mSets.setMenu() && !mSets.setMenu()->isEmpty()) {
        QToolButton* segment = mSearchControl->segment(0);
        mSearchControl->setSegmentTag(0, kSetSegmentTag);
        segment->setText(kSetSegmentLabel);
        segment->setMenu(mSets.setMenu());
        segment->setPopupMode(QToolButton::DelayedPopup);
    }
    addLangDicts(kLanguageSegments);
    appendSegmentWithTag(kAllSegmentTag, yomiraText(QT_TRANSLATE_NOOP("Yomira", "All")));
    fitSearchControl(*mSearchControl);
}

void SearchScopeSelector::searchIn(int tag)
{
    const bool keep = keepsScope();
    mSets.beginScopedSearch(tag == kSetSegmentTag);
    // The chosen set is the active one from now on.
    mWordPage.wordSearch()->searchIn(
        tag, keep || tag == kSetSegmentTag, mWordPage.searchField()->text());
    mSets.endScopedSearch();
}

void SearchScopeSelector::createDictSelectorInView(QWidget& view)
{
    // A rerun (the set has loaded) replaces the buttons.
    for (QToolButton* button :
        view.findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (button->property(kPairTagProperty).isValid())
            delete button;
    }
    LangPairTable table;
    table.rebuild(mDictionaries);
    // A view not laid out yet has no height of its own: one column then, and the view keeps
    // room for it.
    const int room = view.testAttribute(Qt::WA_Resized)
        ? view.height()
        : kMostPairButtons * kPairButtonHeight + 2 * kPairButtonMargin;
    int x = kPairButtonMargin;
    int y = kPairButtonMargin;
    int bottom = 0;
    int made = 0;
    const auto addButton = [&](int tag, const QString& title, const QPixmap& image) {
        auto* button = new QToolButton(&view);
        button->setObjectName(QStringLiteral("pair%1").arg(tag));
        button->setProperty(kPairTagProperty, tag);
        button->setText(title);
        if (!image.isNull()) {
            button->setIcon(image);
            button->setIconSize(image.size());
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            button->setCheckable(true);
        }
        QFont font = button->font();
        font.setPointSize(10);
        button->setFont(font);
        // New columns start at the top once a button would pass the bottom.
        if (y + kPairButtonHeight > room + 2 && made > 0) {
            x += kPairColumnStep;
            y = kPairButtonMargin;
        }
        button->setGeometry(x, y, kPairButtonWidth, kPairButtonHeight);
        y += kPairButtonHeight;
        bottom = std::max(bottom, y);
        connect(button, &QToolButton::clicked, this, [this, button] { activateLang(*button); });
        button->show();
        ++made;
    };
    // A word of its own: the buttons are narrower than the set pop-up's "All".
    addButton(kAllButtonTag,
        QCoreApplication::translate("Yomira", "All", "button: every dictionary on"), {});
    addButton(kNoneButtonTag, yomiraText(QT_TRANSLATE_NOOP("Yomira", "None")), {});
    for (const LangPairUsage& pair : table.records()) {
        if (made >= kMostPairButtons || pair.total < kLeastPairTotal)
            break;
        addButton(packLangPair(pair.first, pair.second), QString(),
            flagImageForLangPair(pair.first, pair.second));
    }
    view.setMinimumHeight(std::min(bottom, room) + kPairButtonMargin);
}

void SearchScopeSelector::activateLang(QAbstractButton& button)
{
    const int tag = button.property(kPairTagProperty).toInt();
    bool on = button.isChecked();
    LangPairTable table;
    table.rebuild(mDictionaries);
    const LangPairUsage pair = table.Find(firstOfLangPair(tag), secondOfLangPair(tag));
    const int half = pair.total / 2;
    // A pair mostly off is switched on, one mostly on off; in between the button decides.
    if (pair.active < half - 1)
        on = true;
    else if (pair.active > half + 1)
        on = false;
    for (int index = 0; index < mDictionaries.countDicts(); ++index) {
        const CZDict* dict = mDictionaries.getDict(index);
        if (!dict)
            continue;
        if (tag == kAllButtonTag)
            mDictionaries.setActive(index, true);
        else if (tag == kNoneButtonTag)
            mDictionaries.setActive(index, false);
        else if (tag >= 0 && dict->GetSourceLanguage() == firstOfLangPair(tag)
            && dict->GetTargetLanguage() == secondOfLangPair(tag))
            mDictionaries.setActive(index, on);
    }
    if (button.isCheckable())
        button.setChecked(on);
    mDictionaries.saveDictStatus();
    emit mDictionaries.dictListIsModified(nullptr);
}
