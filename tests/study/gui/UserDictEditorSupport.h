#pragma once

// The user dictionary editor on a temporary user dictionary folder holding the fixture
// UserDict.utf8 (a dozen rows), with alerts answered by a script and the change messages
// delivered to every editor table made here, as the main windows deliver them.
//
//   class MyTest : public UserDictEditorFixture {};
//   view().addNewWord();
//   UserDictView& other = openSecondTable();

#include <filesystem>
#include <memory>
#include <vector>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "dictset/FakeUiBridge.h"
#include "study/UserDictModel.h"
#include "study/UserDictSupport.h"
#include "study/gui/UserDictPanel.h"
#include "study/gui/UserDictTableModel.h"
#include "study/gui/UserDictView.h"

// Records like FakeUiBridge and hands each user-dictionary change to the tables.
class TableReloadingBridge : public FakeUiBridge {
public:
    void toMainWindows(const WindowCall& call) const override
    {
        FakeUiBridge::toMainWindows(call);
        if (call.message != WindowMessage::UserDictChanged)
            return;
        for (const QPointer<UserDictView>& view : views) {
            if (view)
                view->reloadUserDict(call.sender);
        }
    }

    mutable std::vector<QPointer<UserDictView>> views;
};

// The words of the rows in storage order.
inline QStringList wordsOf(const UserDictModel& rows)
{
    QStringList words;
    for (const UserDictRow& row : rows.wordArray())
        words.append(row[0]);
    return words;
}

class UserDictEditorFixture : public UserDictFixture {
protected:
    UserDictEditorFixture()
    {
        std::filesystem::copy_file(yomira::test::testSourceFile("study/gui/UserDict.utf8"), file());
        rows.load();
        mPanel = std::make_unique<UserDictPanel>(rows);
        mReloadingBridge->views.push_back(&view());
    }

    UserDictView& view() const { return mPanel->view(); }
    UserDictPanel& panel() const { return *mPanel; }
    FakeUiBridge& bridge() const { return *mReloadingBridge; }

    // Another main window's table over the same rows.
    UserDictView& openSecondTable()
    {
        mOtherPanels.push_back(std::make_unique<UserDictPanel>(rows));
        UserDictView& other = mOtherPanels.back()->view();
        mReloadingBridge->views.push_back(&other);
        return other;
    }

    QStringList words() const { return wordsOf(rows); }
    // The word the table shows at the row.
    static QString wordAt(const UserDictView& table, int row)
    {
        return table.model()->index(row, 1).data().toString();
    }
    // The words of the selected table rows, top to bottom.
    static QStringList selectedWords(const UserDictView& table)
    {
        QStringList list;
        for (const int index : table.selectedStorageIndexes())
            list.append(table.userDict().getEntryComponentAtIndex(index, 0));
        return list;
    }
    static void selectRows(UserDictView& table, std::initializer_list<int> tableRows)
    {
        table.clearSelection();
        for (const int row : tableRows)
            table.selectionModel()->select(table.model()->index(row, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        table.selectionModel()->setCurrentIndex(
            table.model()->index(*tableRows.begin(), 1), QItemSelectionModel::NoUpdate);
    }

    const std::shared_ptr<TableReloadingBridge> mReloadingBridge
        = std::make_shared<TableReloadingBridge>();
    const UiBridge::Installed mInstalledReloadingBridge { mReloadingBridge };
    UserDictModel& rows = model();
    std::unique_ptr<UserDictPanel> mPanel;
    std::vector<std::unique_ptr<UserDictPanel>> mOtherPanels;
};
