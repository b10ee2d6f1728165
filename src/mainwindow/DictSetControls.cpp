/*
 * Applies, stores and deletes named sets of active dictionaries and keeps the controls that list
 * them in step. The page's pop-up is the master list: loadSetMenu fills it, updateDictSetMenu
 * copies its titles to the set box and the set menu, and a choice in either of those moves the
 * pop-up before the set is applied. Applying ends in updateSetInfo, which announces the change
 * unless a scoped search is running. attachPageControls has to come before loadSetMenu, which
 * without a pop-up stores the startup set and fills nothing.
 */
#include "mainwindow/DictSetControls.h"

#include <algorithm>
#include <array>

#include <QAbstractButton>
#include <QAction>

#include "dictset/DictCenter.h"
#include "dictset/DictOwner.h"
#include "dictset/DictSets.h"
#include "util/text/YomiraText.h"

namespace {

// The groups, with their names as the user sees them.
struct GroupRow {
    // The untranslated text; when localized is set, langGroupAtIndex translates it at each call.
    const char* name;
    bool localized;
    int first;
    int second;
};
// loadSetMenu lists the groups in this order and langGroupAtIndex counts them from 0, so a row put
// in between shifts the indexes after it.
constexpr std::array<GroupRow, 6> kLangGroups { {
    { QT_TRANSLATE_NOOP("Yomira", "Japanese"), true, 1, 0 },
    { QT_TRANSLATE_NOOP("Yomira", "Names Japanese"), true, 4, 1 },
    { "Russian", false, 7, 0 },
    { "Russian Explanatory", false, 7, 7 },
    { QT_TRANSLATE_NOOP("Yomira", "English Explanatory"), true, 0, 0 },
    { "Chinese", false, 110, 0 },
} };

QString allSetName()
{
    return yomiraText(QT_TRANSLATE_NOOP("Yomira", "All"));
}

QString noneSetName()
{
    return yomiraText(QT_TRANSLATE_NOOP("Yomira", "None"));
}

// The startup set as the user reads it; it is stored under DictSets::kStartupSetKey.
QString startupSetName()
{
    return yomiraText(QT_TRANSLATE_NOOP("Yomira", "Startup set"));
}

// Either name of the startup set, or one it begins ("Startup set 2"), which a user cannot delete.
bool beginsWithStartupSetName(const QString& name)
{
    // The stored key is tested beside the translated name because the two differ when the program
    // runs in another language.
    return name.startsWith(startupSetName())
        || name.startsWith(QLatin1String(DictSets::kStartupSetKey));
}

// The key a set shown under that name is stored under.
QString storedSetKey(const QString& name)
{
    // Only the exact name is mapped to the key; "Startup set 2" passes through unchanged.
    return name == startupSetName() ? QString::fromLatin1(DictSets::kStartupSetKey) : name;
}

// The group of that name; none for any other name.
std::optional<DictSetControls::LangGroup> langGroupNamed(const QString& name)
{
    // The comparison uses the names as shown, so a translated group is found only by its name in
    // the current language.
    for (int index = 0; index < static_cast<int>(kLangGroups.size()); ++index) {
        DictSetControls::LangGroup group = DictSetControls::langGroupAtIndex(index);
        if (group.name == name)
            return group;
    }
    return std::nullopt;
}

// Where the pop-up lists the stored sets: after the last separator, else at the end after a
// new one.
void addStoredSetItem(QComboBox& popup, const QString& name)
{
    // QComboBox marks its separators so.
    bool separated = false;
    for (int index = 0; index < popup.count() && !separated; ++index)
        separated = popup.itemData(index, Qt::AccessibleDescriptionRole).toString() == u"separator";
    if (!separated)
        popup.insertSeparator(popup.count());
    // addItem appends at the very end, which is below the separator whether it was found or has
    // just been added.
    popup.addItem(name);
}

} // namespace

DictSetControls::DictSetControls(DictCenter& dictionaries, QObject& window)
    : mDictionaries(dictionaries)
    , mWindow(window)
    , mSetMenu(std::make_unique<QMenu>())
{
    mSetMenu->setObjectName(QStringLiteral("setMenu"));
}

DictSetControls::~DictSetControls() = default;

DictSetControls::LangGroup DictSetControls::langGroupAtIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(kLangGroups.size()))
        return {};
    const GroupRow& row = kLangGroups[size_t(index)];
    return { row.localized ? yomiraText(row.name) : QString::fromLatin1(row.name), row.first,
        row.second };
}

bool DictSetControls::isReservedSetName(const QString& name)
{
    // The built-in names are compared as shown, in the current language. loadSetMenu uses this
    // test to leave stored names out of the lower part of the pop-up, and deleteSet uses it to
    // refuse.
    return name == allSetName() || name == noneSetName() || beginsWithStartupSetName(name)
        || langGroupNamed(name).has_value();
}

QString DictSetControls::uniqueSetName()
{
    // Counts on until a name is free: a name already taken would let saving overwrite a set.
    const QVariantMap sets = DictSets::all();
    const QString base = yomiraText(QT_TRANSLATE_NOOP("Yomira", "New set"));
    QString name = base;
    // With "New set" and "New set 1" stored, the loop tries both, finds them taken and stops at
    // "New set 2".
    for (int tried = 1; sets.contains(name); ++tried)
        name = QStringLiteral("%1 %2").arg(base).arg(tried);
    return name;
}

std::optional<QByteArray> DictSetControls::dictSetDataAtIndex(int index)
{
    return DictSets::dataAtIndex(index);
}

void DictSetControls::attachPageControls(
    QComboBox& popup, QLineEdit& name, QAbstractButton& save, QAbstractButton& remove)
{
    fSetPopup = &popup;
    fSetName = &name;
    fDeleteSetButton = &remove;
    // activated comes only from the user's choice, not from setCurrentIndex, so the methods here
    // can move the pop-up without applying a set.
    connect(&popup, &QComboBox::activated, this, [this] { loadChosenSet(); });
    // textChanged also follows setText, so the delete button keeps up when the code fills in the
    // name.
    connect(&name, &QLineEdit::textChanged, this, &DictSetControls::enableDeleteButton);
    connect(&name, &QLineEdit::returnPressed, this, &DictSetControls::saveSet);
    connect(&save, &QAbstractButton::clicked, this, &DictSetControls::saveSet);
    connect(&remove, &QAbstractButton::clicked, this, &DictSetControls::deleteSet);
}

void DictSetControls::attachSetBox(QComboBox& box)
{
    fDictSetCombo = &box;
    box.setEditable(true);
    // The box can be typed in, but its text must not become an item: the items come only from
    // updateDictSetMenu.
    box.setInsertPolicy(QComboBox::NoInsert);
    connect(&box, &QComboBox::activated, this, &DictSetControls::chooseDictSet);
}

void DictSetControls::enableDeleteButton()
{
    if (fDeleteSetButton && fSetPopup && fSetName)
        fDeleteSetButton->setEnabled(fSetPopup->findText(fSetName->text()) >= 0);
}

// Stores the startup set even when no pop-up is attached; the rest needs one.
void DictSetControls::loadSetMenu()
{
    // The activation as the window starts is the startup set, replaced each time.
    DictSets::storeStartupSet(QByteArray::fromStdString(mDictionaries.dictStatus()));
    if (!fSetPopup)
        return;

    fSetPopup->clear();
    fSetPopup->addItem(startupSetName());
    fSetPopup->addItem(allSetName());
    fSetPopup->addItem(noneSetName());
    for (int index = 0; index < static_cast<int>(kLangGroups.size()); ++index)
        fSetPopup->addItem(langGroupAtIndex(index).name);
    // The startup set is itself among the stored sets and already stands at the top under its
    // translated name, so reserved names are skipped here.
    for (const QString& name : DictSets::names()) {
        if (!isReservedSetName(name))
            addStoredSetItem(*fSetPopup, name);
    }
    // This only moves the selection. Nothing has to be loaded, since the startup set was just
    // taken from the current activation.
    fSetPopup->setCurrentIndex(fSetPopup->findText(startupSetName()));
    if (fSetName)
        fSetName->setText(uniqueSetName());
    updateSetInfo();
}

void DictSetControls::saveSet()
{
    const QString name = fSetName ? fSetName->text() : QString();
    if (name.isEmpty())
        return;
    mDictionaries.saveDictStatus();
    // A name that is already stored is written over without a question. The translated startup
    // name goes under its fixed key, so it is found again in any language.
    mDictionaries.owner().SaveDictSet(storedSetKey(name).toUtf8().constData());
    if (fSetPopup) {
        if (fSetPopup->findText(name) < 0)
            addStoredSetItem(*fSetPopup, name);
        // The set just saved is what is active now, so the pop-up is moved to it without loading.
        // It has to be moved before updateDictSetMenu, which checks the title the pop-up shows.
        fSetPopup->setCurrentIndex(fSetPopup->findText(name));
    }
    updateDictSetMenu();
    enableDeleteButton();
}

void DictSetControls::deleteSet()
{
    const QString name = fSetName ? fSetName->text() : QString();
    // Built-in names are refused here whatever the state of the delete button.
    if (name.isEmpty() || isReservedSetName(name))
        return;
    DictSets::remove(name);
    if (!fSetPopup)
        return;
    if (const int item = fSetPopup->findText(name); item >= 0)
        fSetPopup->removeItem(item);
    // The pop-up moves first because loadChosenSet reads its text. The name field is not null at
    // this point: without one the name would be empty and the method would have returned.
    fSetPopup->setCurrentIndex(fSetPopup->findText(startupSetName()));
    fSetName->setText(uniqueSetName());
    loadChosenSet();
}

void DictSetControls::loadSet(const QString& name)
{
    if (name.isEmpty())
        return;
    // After a built-in set the name field offers a free name, so that a plain Save makes a new
    // set; only a set of the user's own puts its name there, ready to be saved over.
    const QString fresh = uniqueSetName();
    QString shownName = fresh;
    if (name == allSetName() || name == noneSetName()) {
        // One call serves both names: "All" passes true and "None" passes false.
        mDictionaries.setActiveAll(name == allSetName());
    } else if (const std::optional<LangGroup> group = langGroupNamed(name)) {
        // Equal numbers in the row ask for explanatory dictionaries: "Russian" (7, 0) calls with 7
        // and false, "Russian Explanatory" (7, 7) with 7 and true. Otherwise the second number is
        // not used.
        mDictionaries.setActiveByLang(group->first, group->first == group->second);
    } else {
        const std::optional<QByteArray> set = DictSets::data(storedSetKey(name));
        // Returns before anything has changed: the name field stays and setApplied is not emitted.
        if (!set)
            return;
        mDictionaries.loadDictStatus(set->constData(), false);
        if (!beginsWithStartupSetName(name))
            shownName = name;
    }
    if (fSetName)
        fSetName->setText(shownName);
    mDictionaries.saveDictStatus();
    updateSetInfo();
    emit setApplied();
}

void DictSetControls::beginScopedSearch(bool applyChosenSet)
{
    // Set before the chosen set is loaded, so that the updateSetInfo at the end of loadSet makes
    // no announcement. It is a flag and not a count: one endScopedSearch lifts it however many
    // searches began.
    mTempSetLoaded = true;
    if (applyChosenSet)
        loadChosenSet();
}

void DictSetControls::endScopedSearch()
{
    // Cleared first, so that updateSetInfo announces now what was held back during the search.
    mTempSetLoaded = false;
    updateSetInfo();
}

void DictSetControls::loadChosenSet()
{
    if (fSetPopup)
        loadSet(fSetPopup->currentText());
}

// Looks the set up for a search without going through loadSet, so the name field, the pop-up and
// the menus stay as they are.
std::optional<std::vector<const CZDict*>> DictSetControls::dictsOfStoredSet(
    const QString& name) const
{
    if (name.isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> set = DictSets::data(name);
    if (!set)
        return std::nullopt;
    return DictSets::dictsOfSet(mDictionaries.owner(), *set);
}

void DictSetControls::chooseDictSet()
{
    if (!fDictSetCombo || !fSetPopup)
        return;
    // The text may have been typed; one that the pop-up does not list is ignored.
    const int item = fSetPopup->findText(fDictSetCombo->currentText());
    if (item < 0)
        return;
    fSetPopup->setCurrentIndex(item);
    loadChosenSet();
}

// Rebuilds both lists from the pop-up, so it has to run after each change to the pop-up's items or
// its current one.
void DictSetControls::updateDictSetMenu()
{
    mSetMenu->clear();
    if (fDictSetCombo)
        fDictSetCombo->clear();
    if (!fSetPopup)
        return;
    const QString chosen = fSetPopup->currentText();
    for (int index = 0; index < fSetPopup->count(); ++index) {
        const QString title = fSetPopup->itemText(index);
        // The separator is an item with an empty title, so this test drops it along with "None".
        if (title.isEmpty() || title == noneSetName())
            continue;
        if (fDictSetCombo)
            fDictSetCombo->addItem(title);
        QAction* item = mSetMenu->addAction(title);
        item->setCheckable(true);
        item->setChecked(title == chosen);
        // The title is captured by value, as the loop's variable is gone when the action fires.
        // The pop-up is moved before loadSet because the rebuild at its end takes the check mark
        // from the pop-up's current text.
        connect(item, &QAction::triggered, this, [this, title] {
            if (fSetPopup)
                fSetPopup->setCurrentIndex(fSetPopup->findText(title));
            loadSet(title);
        });
    }
    if (fDictSetCombo) {
        // Twelve names show without scrolling; of eighty, 50 show and the rest scroll.
        fDictSetCombo->setMaxVisibleItems(std::min(fDictSetCombo->count(), 50));
        // When "None" is chosen the box does not list it, so findText gives -1 and the box shows
        // no choice.
        if (!chosen.isEmpty())
            fDictSetCombo->setCurrentIndex(fDictSetCombo->findText(chosen));
    }
}

void DictSetControls::updateSetInfo()
{
    enableDeleteButton();
    updateDictSetMenu();
    // Held back while a scoped search runs; endScopedSearch calls this method again once the flag
    // is down.
    if (!mTempSetLoaded)
        emit mDictionaries.dictListIsModified(&mWindow);
}
