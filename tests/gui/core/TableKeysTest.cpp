#include "gui/core/TableKeys.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include "gui/core/GuiTestSupport.h"

namespace {

// A model that deletes the rows selected in the view.
class DeletingModel : public QStandardItemModel, public RowDeletingModel {
public:
    using QStandardItemModel::QStandardItemModel;

    void deleteSelectedRows(QAbstractItemView& view) override { views.append(&view); }

    QList<const QAbstractItemView*> views;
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

TEST(TableKeys, BackspaceAsksAModelThatDeletesRowsToDeleteTheSelectedOnes)
{
    DeletingModel model;
    QTableView view;
    view.setModel(&model);
    press(view, Qt::Key_Backspace);
    EXPECT_EQ(model.views, QList<const QAbstractItemView*> { &view });
    press(view, Qt::Key_Delete); // the forward delete is not the table's
    press(view, Qt::Key_A);
    EXPECT_EQ(model.views.size(), 1);

    // Any other model is left alone, as is a view without a model.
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
