/*
 * A search starts from Enter or from an item of the recent searches menu; both paths record the
 * text in mRecents and then emit searchRequested. setRecentSearches rebuilds that list and drops
 * empty and repeated texts. The menu is built anew from mTemplate each time it opens, so a change
 * to the recent or the checked search shows at the next opening.
 */
#include "browser/SearchField.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QStyle>

#include "util/text/YomiraText.h"

SearchField::SearchField(QWidget* parent)
    : QLineEdit(parent)
{
    setClearButtonEnabled(true);
    setPlaceholderText(tr("Search"));
    QAction* magnifier = addAction(QIcon::fromTheme(QStringLiteral("edit-find"),
                                       style()->standardIcon(QStyle::SP_FileDialogContentsView)),
        QLineEdit::LeadingPosition);
    magnifier->setObjectName(QStringLiteral("searchMenuButton"));
    connect(magnifier, &QAction::triggered, this, &SearchField::showSearchMenu);
    connect(this, &QLineEdit::returnPressed, this, [this] {
        const QString search = text().trimmed();
        if (search.isEmpty())
            return;
        // Recorded before the signal, so a receiver that reads recentSearches() finds the updated
        // list.
        addRecentSearch(search);
        emit searchRequested(search);
    });
}

SearchField::~SearchField() = default;

std::unique_ptr<QMenu> SearchField::makeRecentsMenuTemplate(bool titled)
{
    auto menu = std::make_unique<QMenu>(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Search Menu")));
    if (titled)
        menu->addAction(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Recent Searches:")))
            ->setData(kRecentsTitleTag);
    menu->addAction(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Recents")))->setData(kRecentsTag);
    // The separator shares the tag of "Clear" so that makeSearchMenu leaves both out together.
    menu->addSeparator()->setData(kClearRecentsTag);
    menu->addAction(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Clear")))->setData(kClearRecentsTag);
    return menu;
}

void SearchField::setSearchMenuTemplate(std::unique_ptr<QMenu> menu)
{
    mTemplate = std::move(menu);
}

void SearchField::setRecentSearches(const QStringList& searches)
{
    mRecents.clear();
    for (const QString& search : searches) {
        if (!search.isEmpty() && !mRecents.contains(search))
            mRecents.append(search);
    }
    if (mRecents.size() > mMaximumRecents)
        mRecents.resize(mMaximumRecents);
}

void SearchField::addRecentSearch(const QString& search)
{
    QStringList searches = mRecents;
    // Removing the older entry moves a repeated search to the front: adding b to a, b, c gives b,
    // a, c. In a full list a new search pushes the last one out.
    searches.removeAll(search);
    searches.prepend(search);
    setRecentSearches(searches);
}

void SearchField::setMaximumRecents(int maximum)
{
    mMaximumRecents = std::max(0, maximum);
    setRecentSearches(mRecents);
}

std::unique_ptr<QMenu> SearchField::makeSearchMenu()
{
    auto menu = std::make_unique<QMenu>(mTemplate ? mTemplate->title() : QString());
    if (!mTemplate)
        return menu;
    const bool hasRecents = !mRecents.isEmpty();
    for (const QAction* item : mTemplate->actions()) {
        // An item without data reads as 0 and is copied as plain text, with no command attached.
        const int tag = item->data().toInt();
        if (tag == kRecentsTag) {
            for (const QString& search : mRecents) {
                QAction* recent = menu->addAction(search);
                recent->setData(kRecentsTag);
                // Only the checked search is checkable. An empty mCheckedSearch matches none, as
                // the list holds no empty texts.
                recent->setCheckable(search == mCheckedSearch);
                recent->setChecked(search == mCheckedSearch);
                // The text is captured by value because addRecentSearch rebuilds the list while
                // the handler runs.
                connect(recent, &QAction::triggered, this, [this, search] {
                    setText(search);
                    addRecentSearch(search);
                    emit searchRequested(search);
                });
            }
            continue;
        }
        if ((tag == kRecentsTitleTag || tag == kClearRecentsTag) && !hasRecents)
            continue;
        QAction* copy = item->isSeparator() ? menu->addSeparator() : menu->addAction(item->text());
        copy->setData(tag);
        if (tag == kRecentsTitleTag)
            copy->setEnabled(false);
        else if (tag == kClearRecentsTag && !item->isSeparator())
            connect(copy, &QAction::triggered, this, [this] {
                mRecents.clear();
                emit recentSearchesCleared();
            });
    }
    return menu;
}

void SearchField::showSearchMenu()
{
    std::unique_ptr<QMenu> menu = makeSearchMenu();
    if (menu->isEmpty())
        return;
    // exec returns once the menu is closed, so the local pointer keeps the menu alive while it is
    // open.
    menu->exec(mapToGlobal(QPoint(0, height())));
}
