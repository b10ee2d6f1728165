#pragma once

// The main window's user-dictionary page: a bar with the add, import and save commands, the
// word count and the page's own find field, above the editor table.
//
//   auto* page = new UserDictPanel(*UserDictModel::sharedInstance(), parent);
//   page->view().reloadUserDict(sender);

#include <QWidget>

class QLabel;
class QLineEdit;
class UserDictModel;
class UserDictView;

class UserDictPanel : public QWidget {
    Q_OBJECT

public:
    explicit UserDictPanel(UserDictModel& rows, QWidget* parent = nullptr);
    ~UserDictPanel() override;

    UserDictView& view() const { return *mView; }
    QLineEdit& searchField() const { return *mSearchField; }
    QLabel& wordCountField() const { return *mWordCount; }

private:
    UserDictView* mView;
    QLineEdit* mSearchField;
    QLabel* mWordCount;
};
