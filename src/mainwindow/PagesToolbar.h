#pragma once

// The main window's toolbar of pages, which stands in for the tab bar: one checkable item per
// page (the one showing is checked), a Settings item and the search field the window searches
// by page. An item's identifier is its action's object name; its tag (the action's data) is its
// index, plus 100 while it shows as selected. The toolbar only shows the choice: the window
// selects the page when an item is triggered (itemTriggered). Main thread only.
//
//   PagesToolbar::tabIndexForIdentifier(u"WORDSTAB"_s);   // 1
//   auto* toolbar = new PagesToolbar(window);
//   toolbar->markSelected(toolbar->itemForPage(3));         // userDictTab's tag becomes 103

#include <functional>

#include <QPointer>
#include <QToolBar>

class QAction;
class SearchField;

class PagesToolbar : public QToolBar {
    Q_OBJECT

public:
    static constexpr int kTutorIndex = 8;
    static constexpr int kSettingsIndex = 9;
    static constexpr int kSearchFieldIndex = 10;
    // The search field's item carries this tag instead of its index.
    static constexpr int kSearchFieldTag = 887;
    static inline const QString kObjectName = QStringLiteral("Yomira:toolbar");

    explicit PagesToolbar(QWidget* parent = nullptr);
    ~PagesToolbar() override;

    // The index of the identifier ("kanjiTab" 0 ... "viewerTab" 7, "tutorButton" 8,
    // "settingsTab" 9, "SearchField" 10), ignoring case; -1 for any other.
    static int tabIndexForIdentifier(QStringView identifier);
    // The identifier of the index 0..10; empty for any other.
    static QString tabIdentifierForIndex(int index);
    // The item's label of the index 0..10, translated; empty for any other. The tab bar's
    // tabs carry the same labels.
    static QString tabLabelForIndex(int index);

    // A new item for the identifier, owned by the toolbar and not yet on it. An identifier
    // without an index gives a bare item carrying only that identifier.
    QAction* itemForIdentifier(const QString& identifier);
    // The first item on the toolbar with exactly that identifier; null when none.
    QAction* toolbarItemWithIdentifier(const QString& identifier) const;
    // The first item on the toolbar whose identifier is the page's, ignoring case; null when
    // the page has none (the user removed it, or the index is no page's).
    QAction* itemForPage(int page) const;

    // The selected state kept in the item's tag: selected, 100 + tag modulo 10; not
    // selected, tag modulo 10. A checkable item's check mark follows.
    static void setSelected(QAction& item, bool selected);
    static bool isSelected(const QAction& item);

    // The item shown as selected from now on; the one before loses its state. Null changes
    // nothing.
    void markSelected(QAction* item);
    QAction* lastToolbarItem() const { return mLastToolbarItem; }

    SearchField* searchField() const { return mSearchField; }

    // What the Settings item opens: the application sets it to its Preferences command.
    static void setPreferencesHook(std::function<void()> hook);
    static void showPreferences();

signals:
    // A page or Settings item was clicked.
    void itemTriggered(QAction* item);

protected:
    void actionEvent(QActionEvent* event) override;

private:
    QAction* makePageItem(int index);
    QAction* makeSearchFieldItem();

    QActionGroup* mPages;
    QPointer<SearchField> mSearchField;
    QPointer<QAction> mLastToolbarItem;
};
