#pragma once

// Dictionary sets: a set is a named snapshot of which dictionaries are active, kept in "dictSet"
// (DictSets); applying one never changes the order. Built in: "All", "None", the language groups
// and "Startup set" (the activation at the window's set-up). The controls are the dictionaries
// page's pop-up, name field, save and delete buttons, the set box beside the word field and the
// set menu of the word page's "♡" segment; the window owns one for both pages. Main thread only.
//
//   DictSetControls sets(dictionaries, window);
//   sets.attachPageControls(popup, nameField, saveButton, deleteButton);
//   sets.loadSetMenu();        // stores "Startup set" and fills the pop-up
//   sets.loadSet(u"All"_s);    // every dictionary active

#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>

#include "mainwindow/SearchScopeSets.h"

class CZDict;
class DictCenter;
class QAbstractButton;

class DictSetControls final : public QObject, public SearchScopeSets {
    Q_OBJECT

public:
    struct LangGroup {
        QString name; // empty past the table
        int first = 0;
        int second = 0;
    };

    // The window announces the sets' changes to the dictionary set's other views.
    DictSetControls(DictCenter& dictionaries, QObject& window);
    ~DictSetControls() override;

    // 0 "Japanese" (1, 0), 1 "Names Japanese" (4, 1), 2 "Russian" (7, 0), 3 "Russian
    // Explanatory" (7, 7), 4 "English Explanatory" (0, 0), 5 "Chinese" (110, 0); the first
    // language's dictionaries, explanatory ones when both are equal.
    static LangGroup langGroupAtIndex(int index);
    // A group name, "All", "None", or a name beginning with "Startup set" (translated or not).
    static bool isReservedSetName(const QString& name);
    // "New set", else "New set 1", "New set 2" ..., the first that names no stored set.
    static QString uniqueSetName();
    // The stored set at that position of the key order; none past the end.
    static std::optional<QByteArray> dictSetDataAtIndex(int index);

    // The dictionaries page's controls: choosing in the pop-up applies the set, the name field
    // saves on Return and enables the delete button for a stored name.
    void attachPageControls(
        QComboBox& popup, QLineEdit& name, QAbstractButton& save, QAbstractButton& remove);
    // The set box beside the word field: its choice is applied as the pop-up's.
    void attachSetBox(QComboBox& box);

    // Stores the current activation as the startup set (under one key whatever the language,
    // shown translated) and fills the set pop-up: the built-in names, a separator, the stored
    // sets.
    void loadSetMenu();
    // Stores the current activation under the name typed (nothing for none); the pop-up
    // gains the name once.
    void saveSet();
    // Deletes the set named (not a built-in one) and applies the startup set.
    void deleteSet();
    // Applies the set of that name; nothing for an empty name or a stored name without data.
    void loadSet(const QString& name);
    // Applies the set the pop-up shows.
    void loadChosenSet();
    // The dictionaries of the stored set; none for an empty name or one without data.
    std::optional<std::vector<const CZDict*>> dictsOfStoredSet(const QString& name) const;
    // The set box's choice is applied as the pop-up's.
    void chooseDictSet();
    // The set menu and the set box take the pop-up's names but "None"; the applied set
    // carries the check mark.
    void updateDictSetMenu();
    // The delete button is enabled for a stored name, the set menus rebuilt, and, unless a
    // temporary set is loaded, the change announced.
    void updateSetInfo();
    // While a search runs over a scope of its own, the sets' change is announced only after it.
    void beginScopedSearch(bool applyChosenSet) override;
    void endScopedSearch() override;

    QComboBox* setPopup() const { return fSetPopup; }
    QLineEdit* setNameField() const { return fSetName; }
    QComboBox* dictSetCombo() const { return fDictSetCombo; }
    QMenu* setMenu() const override { return mSetMenu.get(); }

signals:
    // A set was applied: views of the active flags show them again.
    void setApplied();

private:
    DictCenter& mDictionaries;
    QObject& mWindow;
    const std::unique_ptr<QMenu> mSetMenu;
    QPointer<QComboBox> fSetPopup;
    QPointer<QLineEdit> fSetName;
    QPointer<QAbstractButton> fDeleteSetButton;
    QPointer<QComboBox> fDictSetCombo;
    bool mTempSetLoaded = false;

    // The delete button acts on stored names: those the pop-up lists.
    void enableDeleteButton();
};
