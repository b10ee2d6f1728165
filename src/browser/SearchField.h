#pragma once

// A search field: a line edit with a menu of recent searches behind its magnifier. The menu is
// built from a template whose items carry their role as data: 1000 the "Recent Searches:"
// title, 1001 where the recent searches go (one item each), 1002 the separator and the
// "Clear" command; the title, the separator and "Clear" show only while there are recent
// searches. Enter searches the text and puts it first among the recent searches. Main thread
// only.
//
//   SearchField field;
//   field.setSearchMenuTemplate(std::move(menu));
//   connect(&field, &SearchField::searchRequested, ...);

#include <memory>

#include <QLineEdit>
#include <QStringList>

class QMenu;

class SearchField : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int kRecentsTitleTag = 1000;
    static constexpr int kRecentsTag = 1001;
    static constexpr int kClearRecentsTag = 1002;
    static constexpr int kDefaultMaximumRecents = 10;

    explicit SearchField(QWidget* parent = nullptr);
    ~SearchField() override;

    // A template titled "Search Menu": with titled, the "Recent Searches:" title first; then
    // the recent searches, the separator and "Clear".
    static std::unique_ptr<QMenu> makeRecentsMenuTemplate(bool titled);
    // The template the menu is built from; the field keeps it.
    void setSearchMenuTemplate(std::unique_ptr<QMenu> menu);
    QMenu* searchMenuTemplate() const { return mTemplate.get(); }

    // Most recent first, at most maximumRecents().
    QStringList recentSearches() const { return mRecents; }
    void setRecentSearches(const QStringList& searches);
    void addRecentSearch(const QString& search);
    int maximumRecents() const { return mMaximumRecents; }
    void setMaximumRecents(int maximum);
    // The recent search whose item carries the check mark; none when empty.
    void setCheckedSearch(const QString& search) { mCheckedSearch = search; }
    QString checkedSearch() const { return mCheckedSearch; }

    // The menu as it shows now, built from the template; the caller owns it.
    std::unique_ptr<QMenu> makeSearchMenu();

signals:
    void searchRequested(const QString& text);
    // The menu's "Clear" emptied the recent searches.
    void recentSearchesCleared();

private:
    void showSearchMenu();

    std::unique_ptr<QMenu> mTemplate;
    QStringList mRecents;
    QString mCheckedSearch;
    int mMaximumRecents = kDefaultMaximumRecents;
};
