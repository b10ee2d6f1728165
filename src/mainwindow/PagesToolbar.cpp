/*
 * Builds the toolbar from one constant table, where an item's place is its index. The constructor
 * has itemForIdentifier make the default items in order, each a page action or the search field's
 * widget action, and later lookups find them again by object name. A click reaches the window as
 * itemTriggered, and the window answers by calling markSelected, which moves the selected tag and
 * the check mark from the previous item to the new one. The item last marked is remembered so that
 * it can be cleared, and forgotten when its action leaves the toolbar. The hook behind the
 * preferences is shared by all toolbars.
 */
#include "mainwindow/PagesToolbar.h"

#include <array>

#include <QActionEvent>
#include <QActionGroup>
#include <QFile>
#include <QIcon>
#include <QToolButton>
#include <QWidgetAction>

#include "browser/SearchField.h"
#include "util/text/YomiraText.h"

namespace {

// The table holds source texts only; itemText looks up the translation when an item is made, not
// when the table is initialized.
struct ItemSpec {
    const char* identifier;
    const char* label;
    const char* toolTip;
    // The picture's name among the resources (":/toolbar/<name>.svg"); none when null.
    const char* image;
    // When false, itemText returns the text as it stands, without a translation lookup.
    bool translated = true;
};

// In index order; the index of an item is its place here.
const std::array<ItemSpec, 11> kItems = { {
    { "kanjiTab", QT_TRANSLATE_NOOP("Yomira", "Kanji view"),
        QT_TRANSLATE_NOOP("Yomira", "kanji lookup page"), "kanjiTab" },
    { "wordsTab", QT_TRANSLATE_NOOP("Yomira", "Word search"),
        QT_TRANSLATE_NOOP("Yomira", "words lookup page"), "wordsTab" },
    { "docTab", QT_TRANSLATE_NOOP("Yomira", "Text editor"),
        QT_TRANSLATE_NOOP("Yomira", "text editor"), "docTab" },
    { "userDictTab", QT_TRANSLATE_NOOP("Yomira", "UserDict"),
        QT_TRANSLATE_NOOP("Yomira", "user dictionary"), "userDictTab" },
    { "jlptTab", QT_TRANSLATE_NOOP("Yomira", "JLPT list"),
        QT_TRANSLATE_NOOP("Yomira", "JLPT list page"), "jlptTab" },
    { "webTab", QT_TRANSLATE_NOOP("Yomira", "Web browser"),
        QT_TRANSLATE_NOOP("Yomira", "Web browser"), "webTab" },
    { "dictsTab", QT_TRANSLATE_NOOP("Yomira", "Dictionaries"),
        QT_TRANSLATE_NOOP("Yomira", "dictionaries selector"), "dictsTab" },
    { "viewerTab", QT_TRANSLATE_NOOP("Yomira", "Viewer"),
        QT_TRANSLATE_NOOP("Yomira", "Dictionary Viewer"), "viewer" },
    { "tutorButton", "Tutor", "Tutor", nullptr, false },
    { "settingsTab", QT_TRANSLATE_NOOP("Yomira", "Settings"),
        QT_TRANSLATE_NOOP("Yomira", "Yomira Settings"), "settingsTab" },
    { "SearchField", "", QT_TRANSLATE_NOOP("Yomira", "word search"), nullptr },
} };

// The pages' items, then Settings apart at the end, the search field at the right.
constexpr int kDefaultPageItems = 8;
constexpr QSize kItemSize(64, 32);
constexpr int kSearchFieldMinimumWidth = 80;
constexpr int kSearchFieldMaximumWidth = 300;
// A multiple of 10, so adding it to a tag leaves tag % 10, the item's index, readable.
constexpr int kSelectedTagBase = 100;

// A static inside the function is built on first use, so the hook can be set before any toolbar
// exists and whatever the order of static initialization.
std::function<void()>& preferencesHook()
{
    static std::function<void()> hook;
    return hook;
}

QString itemText(const ItemSpec& spec, const char* text)
{
    return spec.translated ? yomiraText(text) : QString::fromLatin1(text);
}

} // namespace

PagesToolbar::PagesToolbar(QWidget* parent)
    : QToolBar(parent)
    , mPages(new QActionGroup(this))
{
    setObjectName(kObjectName);
    setWindowTitle(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Toolbar")));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(24, 24));
    setMovable(false);
    mPages->setExclusive(true);
    // Covers indices 0 to 7; the tutor item at 8 is left out here and can still be made through
    // itemForIdentifier.
    for (int index = 0; index < kDefaultPageItems; ++index)
        addAction(itemForIdentifier(tabIdentifierForIndex(index)));
    addSeparator();
    addAction(itemForIdentifier(tabIdentifierForIndex(kSettingsIndex)));
    // An empty widget that takes all spare width, which pushes the search field added after it to
    // the right edge.
    auto* flexibleSpace = new QWidget(this);
    flexibleSpace->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(flexibleSpace)->setObjectName(QStringLiteral("flexibleSpace"));
    addAction(itemForIdentifier(tabIdentifierForIndex(kSearchFieldIndex)));
    // Runs last because a button exists only once its action is on the toolbar. The cast skips the
    // separator, the blank space and the search field, which are not tool buttons.
    for (QAction* item : actions()) {
        if (QWidget* button = widgetForAction(item); qobject_cast<QToolButton*>(button))
            button->setMinimumSize(kItemSize);
    }
}

PagesToolbar::~PagesToolbar() = default;

int PagesToolbar::tabIndexForIdentifier(QStringView identifier)
{
    for (size_t index = 0; index < kItems.size(); ++index) {
        if (identifier.compare(QLatin1StringView(kItems[index].identifier), Qt::CaseInsensitive)
            == 0)
            return static_cast<int>(index);
    }
    return -1;
}

QString PagesToolbar::tabIdentifierForIndex(int index)
{
    // Checked while still signed: -1 cast to size_t would become a huge index.
    if (index < 0 || index >= static_cast<int>(kItems.size()))
        return {};
    return QString::fromLatin1(kItems[static_cast<size_t>(index)].identifier);
}

QString PagesToolbar::tabLabelForIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(kItems.size()))
        return {};
    const ItemSpec& spec = kItems[static_cast<size_t>(index)];
    return itemText(spec, spec.label);
}

// Each call makes a new action. Known identifiers get the table's spelling as object name,
// whatever case the caller used, while a bare item keeps the caller's. Asking for the search field
// again makes a second field, and searchField() then returns that one.
QAction* PagesToolbar::itemForIdentifier(const QString& identifier)
{
    const int index = tabIndexForIdentifier(identifier);
    if (index == kSearchFieldIndex)
        return makeSearchFieldItem();
    if (index >= 0)
        return makePageItem(index);
    auto* bare = new QAction(this);
    bare->setObjectName(identifier);
    return bare;
}

// Reads the table unchecked, so the index must already be valid.
QAction* PagesToolbar::makePageItem(int index)
{
    const ItemSpec& spec = kItems[static_cast<size_t>(index)];
    auto* item = new QAction(itemText(spec, spec.label), this);
    item->setObjectName(QString::fromLatin1(spec.identifier));
    item->setToolTip(itemText(spec, spec.toolTip));
    item->setData(index);
    // A picture that is missing leaves the item without one.
    const QString image = spec.image
        ? QStringLiteral(":/toolbar/%1.svg").arg(QLatin1StringView(spec.image))
        : QString();
    if (!image.isEmpty() && QFile::exists(image))
        item->setIcon(QIcon(image));
    // Settings opens the preferences and stays as it is; the pages show which one is in front.
    if (index != kSettingsIndex) {
        // The exclusive group unchecks the other pages' actions when one becomes checked.
        item->setCheckable(true);
        mPages->addAction(item);
    }
    connect(item, &QAction::triggered, this, [this, item] { emit itemTriggered(item); });
    return item;
}

QAction* PagesToolbar::makeSearchFieldItem()
{
    const ItemSpec& spec = kItems[kSearchFieldIndex];
    auto* field = new SearchField(this);
    field->setObjectName(QString::fromLatin1(spec.identifier));
    field->setToolTip(yomiraText(spec.toolTip));
    field->setMinimumWidth(kSearchFieldMinimumWidth);
    field->setMaximumWidth(kSearchFieldMaximumWidth);
    mSearchField = field;
    // A widget action of the toolbar's own, so that the field can be placed before it is shown.
    auto* item = new QWidgetAction(this);
    // The action takes ownership of the field, so the field goes when the action is deleted;
    // mSearchField then turns null by itself.
    item->setDefaultWidget(field);
    item->setObjectName(QString::fromLatin1(spec.identifier));
    item->setData(kSearchFieldTag);
    return item;
}

QAction* PagesToolbar::toolbarItemWithIdentifier(const QString& identifier) const
{
    for (QAction* item : actions()) {
        if (item->objectName() == identifier)
            return item;
    }
    return nullptr;
}

QAction* PagesToolbar::itemForPage(int page) const
{
    const QString identifier = tabIdentifierForIndex(page);
    // Without this return an empty identifier would match the separator, which has no object name.
    if (identifier.isEmpty())
        return nullptr;
    for (QAction* item : actions()) {
        if (item->objectName().compare(identifier, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

// For a page's tag, 3 becomes 103 when selected, and 103 % 10 gives 3 again, so selecting twice
// still yields 103 and deselecting returns to 3.
void PagesToolbar::setSelected(QAction& item, bool selected)
{
    const int tag = item.data().toInt() % 10;
    item.setData(selected ? kSelectedTagBase + tag : tag);
    // setChecked emits toggled but not triggered, so marking an item from code does not raise
    // itemTriggered.
    if (item.isCheckable())
        item.setChecked(selected);
}

bool PagesToolbar::isSelected(const QAction& item)
{
    return item.data().toInt() >= kSelectedTagBase;
}

void PagesToolbar::markSelected(QAction* item)
{
    if (!item)
        return;
    // The old item is cleared before the new one is set, so marking the same item again goes 103,
    // 3, 103; the reverse order would leave it unselected.
    if (mLastToolbarItem)
        setSelected(*mLastToolbarItem, false);
    setSelected(*item, true);
    mLastToolbarItem = item;
}

void PagesToolbar::setPreferencesHook(std::function<void()> hook)
{
    preferencesHook() = std::move(hook);
}

void PagesToolbar::showPreferences()
{
    // An empty function tests false, so nothing happens until a hook is set.
    if (const std::function<void()>& hook = preferencesHook())
        hook();
}

void PagesToolbar::actionEvent(QActionEvent* event)
{
    // An item taken off the toolbar no longer shows the selection.
    if (event->type() == QEvent::ActionRemoved && event->action() == mLastToolbarItem)
        mLastToolbarItem = nullptr;
    // The base class creates and removes the buttons in answer to these events, so every event
    // must be passed on.
    QToolBar::actionEvent(event);
}
