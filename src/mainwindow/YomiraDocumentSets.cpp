// Dictionary sets: the set pop-up, name field, save and delete buttons of the dictionaries
// page, the set box beside the word field and the set menu of the selector.

#include <algorithm>
#include <array>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "dictset/DictCenter.h"
#include "dictset/DictOwner.h"
#include "dictset/DictSets.h"
#include "mainwindow/WordSearch.h"
#include "mainwindow/YomiraDocument.h"
#include "util/files/DataFolder.h"
#include "util/text/YomiraText.h"

namespace {

// The groups, with their names as the user sees them.
struct GroupRow {
    // Source text for the translation when localized is true, otherwise shown as it stands; it is
    // read as Latin-1, so it may hold no other characters.
    const char* name;
    bool localized;
    int first;
    // Counts only by whether it equals first: loadSet passes first == second as the flag of
    // setActiveByLang, so 7 and 7 give true while 7 and 0 give false.
    int second;
};
// The order here is the order in the pop-up. Groups are found again by their shown name, so two
// rows must not come out with the same text.
constexpr std::array<GroupRow, 6> kLangGroups { {
    { QT_TRANSLATE_NOOP("Yomira", "Japanese"), true, 1, 0 },
    { QT_TRANSLATE_NOOP("Yomira", "Names Japanese"), true, 4, 1 },
    { "Russian", false, 7, 0 },
    { "rr Russian Explanatory", false, 7, 7 },
    { QT_TRANSLATE_NOOP("Yomira", "ee English Explanatory"), true, 0, 0 },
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

// Also the key under which loadSetMenu stores the activation, so the stored name follows the
// translation in use.
QString startupSetName()
{
    return yomiraText(QT_TRANSLATE_NOOP("Yomira", "Startup set"));
}

// The group of that name; none for any other name.
std::optional<YomiraDocument::LangGroup> langGroupNamed(const QString& name)
{
    for (int index = 0; index < static_cast<int>(kLangGroups.size()); ++index) {
        YomiraDocument::LangGroup group = YomiraDocument::langGroupAtIndex(index);
        // Compares the name as shown, after translation, because callers pass on text taken from
        // the pop-up and the menu.
        if (group.name == name)
            return group;
    }
    return std::nullopt;
}

// The delete button acts on stored names: those the pop-up lists.
void enableDeleteButton(QAbstractButton* button, const QComboBox* popup, const QLineEdit* name)
{
    if (button && popup && name)
        button->setEnabled(popup->findText(name->text()) >= 0);
}

// Where the pop-up lists the stored sets: after the last separator, else at the end after a
// new one.
void addStoredSetItem(QComboBox& popup, const QString& name)
{
    // QComboBox marks its separators so.
    bool separated = false;
    // One separator is enough to end the search, since stored names are always appended at the
    // end.
    for (int index = 0; index < popup.count() && !separated; ++index)
        separated = popup.itemData(index, Qt::AccessibleDescriptionRole).toString() == u"separator";
    // Only the first stored set brings the separator: after the three fixed names and six groups
    // it lands at index 9 and the set at 10; the next set goes to 11.
    if (!separated)
        popup.insertSeparator(popup.count());
    popup.addItem(name);
}

} // namespace

YomiraDocument::LangGroup YomiraDocument::langGroupAtIndex(int index)
{
    // An index outside the table gives a default group instead of reading past the array.
    if (index < 0 || index >= static_cast<int>(kLangGroups.size()))
        return {};
    const GroupRow& row = kLangGroups[size_t(index)];
    return { row.localized ? yomiraText(row.name) : QString::fromLatin1(row.name), row.first,
        row.second };
}

bool YomiraDocument::isReservedSetName(const QString& name)
{
    // The startup name reserves everything that begins with it, so "Startup set 2" is refused as
    // well; the other names must match whole.
    return name == allSetName() || name == noneSetName() || name.startsWith(startupSetName())
        || langGroupNamed(name).has_value();
}

QString YomiraDocument::uniqueSetName()
{
    // Counts on until a name is free: a name already taken would let saving overwrite a set.
    const QVariantMap sets = DictSets::all();
    const QString base = yomiraText(QT_TRANSLATE_NOOP("Yomira", "New set"));
    QString name = base;
    // The bare name is tried first, then numbers from 1: with "New set" and "New set 1" stored,
    // the result is "New set 2".
    for (int tried = 1; sets.contains(name); ++tried)
        name = QStringLiteral("%1 %2").arg(base).arg(tried);
    return name;
}

std::optional<QByteArray> YomiraDocument::dictSetDataAtIndex(int index)
{
    return DictSets::dataAtIndex(index);
}

// To be called once per window, as a second call would connect the signals twice. Each control may
// be absent and is then left out.
void YomiraDocument::connectSetControls()
{
    fSetMenu = std::make_unique<QMenu>();
    fSetMenu->setObjectName(QStringLiteral("setMenu"));
    if (fSetPopup) {
        // The activated signal comes from the user's choice only. Code that moves the pop-up with
        // setCurrentIndex therefore has to call loadSet itself when the set is to be loaded.
        connect(fSetPopup, &QComboBox::activated, this,
            [this] { loadSet(fSetPopup->currentText()); });
    }
    if (fSetName) {
        // This signal also comes when code sets the text, so the button follows names filled in by
        // loadSet and deleteSet too.
        connect(fSetName, &QLineEdit::textChanged, this,
            [this] { enableDeleteButton(fDeleteSetButton, fSetPopup, fSetName); });
        connect(fSetName, &QLineEdit::returnPressed, this, &YomiraDocument::saveSet);
    }
    if (fSaveSetButton)
        connect(fSaveSetButton, &QAbstractButton::clicked, this, &YomiraDocument::saveSet);
    if (fDeleteSetButton)
        connect(fDeleteSetButton, &QAbstractButton::clicked, this, &YomiraDocument::deleteSet);
    if (fDictsFolderPopup) {
        fDictsFolderPopup->clear();
        fDictsFolderPopup->addItem(QString::fromStdString(extraDictsFolder()));
        fDictsFolderPopup->addItem(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Choose Folder…")));
        connect(fDictsFolderPopup, &QComboBox::activated, this, [this](int item) {
            if (item == 1)
                chooseDictFolder();
            // Item 1 is a command, not a folder, so the box returns to item 0, which shows the
            // folder in use.
            fDictsFolderPopup->setCurrentIndex(0);
        });
    }
    if (fDictSetCombo) {
        connect(fDictSetCombo, &QComboBox::activated, this, &YomiraDocument::chooseDictSet);
    }
}

void YomiraDocument::loadSetMenu()
{
    // The activation as the window starts is the startup set, replaced each time.
    QVariantMap sets = DictSets::all();
    sets.insert(startupSetName(), QByteArray::fromStdString(mDictionaries.dictStatus()));
    // Stored even when there is no pop-up, because loadSet and loadTempSet read the startup set
    // from the stored sets.
    DictSets::storeAll(sets);
    if (!fSetPopup)
        return;

    fSetPopup->clear();
    fSetPopup->addItem(startupSetName());
    fSetPopup->addItem(allSetName());
    fSetPopup->addItem(noneSetName());
    for (int index = 0; index < static_cast<int>(kLangGroups.size()); ++index)
        fSetPopup->addItem(langGroupAtIndex(index).name);
    for (const QString& name : DictSets::names()) {
        // The startup set was stored just above and is among these names; without this test it
        // would be listed twice.
        if (!isReservedSetName(name))
            addStoredSetItem(*fSetPopup, name);
    }
    // Selects without loading: the startup set is the activation already in force.
    fSetPopup->setCurrentIndex(fSetPopup->findText(startupSetName()));
    if (fSetName)
        fSetName->setText(uniqueSetName());
    updateSetInfo();
}

void YomiraDocument::saveSet()
{
    const QString name = fSetName ? fSetName->text() : QString();
    if (name.isEmpty())
        return;
    mDictionaries.saveDictStatus();
    mDictionaries.owner().SaveDictSet(name.toUtf8().constData());
    if (fSetPopup) {
        // Saving again under a listed name must not add a second entry.
        if (fSetPopup->findText(name) < 0)
            addStoredSetItem(*fSetPopup, name);
        fSetPopup->setCurrentIndex(fSetPopup->findText(name));
    }
    // Comes after the pop-up has its new entry and selection, since the menu and the box are
    // rebuilt from these.
    updateDictSetMenu();
    // The name's text has not changed, so no textChanged signal updates the button, yet the name
    // may only now be in the pop-up.
    enableDeleteButton(fDeleteSetButton, fSetPopup, fSetName);
}

void YomiraDocument::deleteSet()
{
    const QString name = fSetName ? fSetName->text() : QString();
    // The pop-up lists the built-in names too, so the button can be enabled for them; they are
    // turned away here. A missing name field gives an empty name and also ends here, which is why
    // fSetName is used unchecked below.
    if (name.isEmpty() || isReservedSetName(name))
        return;
    DictSets::remove(name);
    if (!fSetPopup)
        return;
    if (const int item = fSetPopup->findText(name); item >= 0)
        fSetPopup->removeItem(item);
    fSetPopup->setCurrentIndex(fSetPopup->findText(startupSetName()));
    // Asked for after the removal, so a deleted "New set" is free to be offered again.
    fSetName->setText(uniqueSetName());
    // With its set gone, the window falls back to the startup set.
    loadSet(fSetPopup->currentText());
}

void YomiraDocument::loadSet(const QString& name)
{
    if (name.isEmpty())
        return;
    // Built-in and startup sets leave a fresh name in the field, so that saving afterwards makes a
    // new set. A stored set puts its own name there, and saving then goes to that set.
    const QString fresh = uniqueSetName();
    QString shownName = fresh;
    if (name == allSetName() || name == noneSetName()) {
        mDictionaries.setActiveAll(name == allSetName());
    } else if (const std::optional<LangGroup> group = langGroupNamed(name)) {
        // "Russian" (7, 0) calls this with 7 and false, "rr Russian Explanatory" (7, 7) with 7 and
        // true.
        mDictionaries.setActiveByLang(group->first, group->first == group->second);
    } else {
        const std::optional<QByteArray> set = DictSets::data(name);
        // An unknown name leaves the activation, the name field and the menus as they were.
        if (!set)
            return;
        mDictionaries.loadDictStatus(set->constData(), false);
        if (!name.startsWith(startupSetName()))
            shownName = name;
    }
    if (fSetName)
        fSetName->setText(shownName);
    updateSetInfo();
    if (fDictList)
        fDictList->viewport()->update();
}

void YomiraDocument::loadTempSet(const QString& name)
{
    if (name.isEmpty())
        return;
    // Looks among the stored sets only, so "All", "None" or a group name does nothing unless a set
    // is stored under it. The dictionaries go to the word search; the activation is not loaded
    // from the set here.
    if (const std::optional<QByteArray> set = DictSets::data(name))
        mWordPage.wordSearch()->loadTempSet(DictSets::dictsOfSet(mDictionaries.owner(), *set));
}

void YomiraDocument::chooseDictSet()
{
    if (!fDictSetCombo || !fSetPopup)
        return;
    // Matched by text because the box leaves out "None" and the separator, so positions differ:
    // "Japanese" is item 3 in the pop-up but 2 in the box.
    const int item = fSetPopup->findText(fDictSetCombo->currentText());
    if (item < 0)
        return;
    fSetPopup->setCurrentIndex(item);
    // Reads the pop-up, not the box, which loadSet clears and refills on its way through
    // updateSetInfo.
    loadSet(fSetPopup->currentText());
}

void YomiraDocument::chooseDictFolder()
{
    if (!fDictsFolderPopup)
        return;
    fDictsFolderPopup->setCurrentIndex(0);
    QString chosen = QFileDialog::getExistingDirectory(window(),
        yomiraText(QT_TRANSLATE_NOOP("Yomira", "Dictionary Folder")),
        QString::fromStdString(extraDictsFolder()));
    // A cancelled dialog returns an empty string and keeps the present folder.
    if (!chosen.isEmpty()) {
        // The folder is stored with a closing slash: "/data/dicts" becomes "/data/dicts/".
        if (!chosen.endsWith(u'/'))
            chosen += u'/';
        setExtraDictsFolder(chosen.toStdString());
        fDictsFolderPopup->setItemText(0, chosen);
    }
    fDictsFolderPopup->setCurrentIndex(0);
}

void YomiraDocument::updateDictSetMenu()
{
    if (fSetMenu)
        fSetMenu->clear();
    if (fDictSetCombo)
        fDictSetCombo->clear();
    if (!fSetPopup)
        return;
    // The pop-up holds the selection that the menu's check mark and the box both follow, so it
    // must be set before this is called.
    const QString chosen = fSetPopup->currentText();
    for (int index = 0; index < fSetPopup->count(); ++index) {
        const QString title = fSetPopup->itemText(index);
        // Separators have no text and are skipped here together with "None".
        if (title.isEmpty() || title == noneSetName())
            continue;
        if (fDictSetCombo)
            fDictSetCombo->addItem(title);
        if (fSetMenu) {
            QAction* item = fSetMenu->addAction(title);
            item->setCheckable(true);
            item->setChecked(title == chosen);
            connect(item, &QAction::triggered, this, [this, title] {
                // The pop-up moves first, because loadSet rebuilds the menu and checks the item
                // that matches the pop-up's current text.
                if (fSetPopup)
                    fSetPopup->setCurrentIndex(fSetPopup->findText(title));
                loadSet(title);
            });
        }
    }
    if (fDictSetCombo) {
        // The list opens at full length up to 50 rows and scrolls beyond that.
        fDictSetCombo->setMaxVisibleItems(std::min(fDictSetCombo->count(), 50));
        // When "None" is chosen, findText gives -1 and the box shows no selection.
        if (!chosen.isEmpty())
            fDictSetCombo->setCurrentIndex(fDictSetCombo->findText(chosen));
    }
}

void YomiraDocument::updateSetInfo()
{
    enableDeleteButton(fDeleteSetButton, fSetPopup, fSetName);
    updateDictSetMenu();
    // While a temporary set is loaded, the listeners are not told of a change.
    if (!fTempSetLoaded)
        emit mDictionaries.dictListIsModified(this);
}
