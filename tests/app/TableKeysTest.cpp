#include "app/TableKeys.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include "gui/core/GuiTestSupport.h"

namespace {

// A model that deletes rows through either of the two methods tables look for.
class DeletingModel : public QStandardItemModel {
    Q_OBJECT

public:
    using QStandardItemModel::QStandardItemModel;

    Q_INVOKABLE void deleteSelectedRows() { calls.append(QStringLiteral("rows")); }
    Q_INVOKABLE void deleteSelectedRows(QAbstractItemView* view)
    {
        calls.append(view ? QStringLiteral("rows of a view") : QStringLiteral("rows of none"));
    }

    QStringList calls;
};

void fill(QStandardItemModel& model, int rows)
{
    for (int row = 0; row < rows; ++row)
        model.appendRow(new QStandardItem(QStringLiteral("row %1").arg(row)));
}

void press(QAbstractItemView& view, int key)
{
    const QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    keyDownExtra(&view, event);
}

} // namespace

TEST(TableKeys, BackspaceAsksTheModelToDeleteBothWays)
{
    DeletingModel model;
    QTableView view;
    view.setModel(&model);
    press(view, Qt::Key_Backspace);
    EXPECT_EQ(
        model.calls, (QStringList { QStringLiteral("rows"), QStringLiteral("rows of a view") }));
    press(view, Qt::Key_Delete); // the forward delete is not the table's
    press(view, Qt::Key_A);
    EXPECT_EQ(model.calls.size(), 2);

    // A model without either method is left alone, as is a view without a model.
    QStandardItemModel plain;
    fill(plain, 3);
    view.setModel(&plain);
    press(view, Qt::Key_Backspace);
    EXPECT_EQ(plain.rowCount(), 3);
    QTableView empty;
    keyDownExtra(&empty, QKeyEvent(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier));
    keyDownExtra(nullptr, QKeyEvent(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier));
}

TEST(TableKeys, HomeAndEndScrollToTheFirstAndTheLastRow)
{
    QStandardItemModel model;
    fill(model, 500);
    QTableView view;
    view.setModel(&model);
    view.resize(300, 200);
    view.show();
    QScrollBar* bar = view.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    press(view, Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    press(view, Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);

    // An empty table has no last row to go to.
    QStandardItemModel none;
    view.setModel(&none);
    press(view, Qt::Key_End);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
}

#include "TableKeysTest.moc"
