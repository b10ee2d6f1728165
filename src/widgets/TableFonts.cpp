/*
 * Applies, stores and restores a font and a row colour choice for each table, under keys worked
 * out from the view's class and model. setFont changes the view and the preferences together;
 * setDefaultFont reads the stored font and goes through setFont too, so restoring writes it once
 * more. The keys are computed anew on each call, so the model needs its columns and header before
 * settings are restored, or they are looked up under another key.
 */
#include "widgets/TableFonts.h"

#include <algorithm>
#include <cmath>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFontDialog>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QTableView>

#include "gui/core/TextViews.h"
#include "util/process/Defaults.h"
#include "widgets/TableContextMenu.h"

namespace TableFonts {
namespace {

constexpr int kLeastRowHeight = 16;

QString firstColumnIdentifier(const QAbstractItemModel* model)
{
    if (!model || model->columnCount() == 0)
        return {};
    const QVariant identifier = model->headerData(0, Qt::Horizontal, Qt::UserRole);
    return identifier.isValid() ? identifier.toString()
                                : model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString();
}

void setAlternatingBackground(QAbstractItemView& view, bool on)
{
    view.setAlternatingRowColors(on);
    defaultsSetBoolForKey(on, altKey(view));
}

// A menu item that acts on the table while it lives.
void addTableAction(
    QMenu& menu, const char* title, QAbstractItemView& view, void (*act)(QAbstractItemView&))
{
    // The title arrives as source text, marked by QT_TRANSLATE_NOOP, and is translated each time a
    // menu is built.
    QAction* action = menu.addAction(QCoreApplication::translate("Yomira", title));
    QObject::connect(action, &QAction::triggered, &view, [table = QPointer(&view), act] {
        if (table)
            act(*table);
    });
}

} // namespace

QString tableKey(const QAbstractItemView& view)
{
    // Without a model the count is 0 and the name empty, as in "QTableView_0_".
    const QAbstractItemModel* model = view.model();
    return QStringLiteral("%1_%2_%3")
        .arg(QString::fromLatin1(view.metaObject()->className()))
        .arg(model ? model->columnCount() : 0)
        .arg(firstColumnIdentifier(model));
}

QString altKey(const QAbstractItemView& view)
{
    return tableKey(view) + QStringLiteral("_ALT");
}

int rowHeightForLineHeight(double lineHeight)
{
    // Rounded up after the 3 is added: 14.2 gives 17.2 and so a row of 18.
    return std::max(kLeastRowHeight, static_cast<int>(std::ceil(lineHeight + 3)));
}

int rowHeightForFont(const QFont& font)
{
    return rowHeightForLineHeight(defaultLineHeight(font, true));
}

QFont currentFont(const QAbstractItemView& view)
{
    // The first column often has a font of its own (the kanji of a kanji list); the second
    // shows the table's text font.
    if (const QAbstractItemModel* model = view.model(); model && model->rowCount() > 0) {
        // The first row stands for the whole table; an empty table falls back to the view's own
        // font.
        const int column = model->columnCount() > 1 ? 1 : 0;
        const QVariant font = model->index(0, column).data(Qt::FontRole);
        if (font.canConvert<QFont>())
            return font.value<QFont>();
    }
    return view.font();
}

void setFont(QAbstractItemView& view, const QFont& font)
{
    view.setFont(font);
    defaultsSetObjectForKey(font.toString(), tableKey(view));
    // Tree rows follow their font's height already; table rows are sized here.
    // The header's own least size follows its font and would otherwise win.
    if (auto* table = qobject_cast<QTableView*>(&view)) {
        const int rowHeight = rowHeightForFont(font);
        table->verticalHeader()->setMinimumSectionSize(rowHeight);
        table->verticalHeader()->setDefaultSectionSize(rowHeight);
    }
    view.viewport()->update();
}

void setDefaultFont(QAbstractItemView& view)
{
    const QVariant stored = defaultsObjectForKey(tableKey(view));
    QFont font;
    // Leaving here also passes over a stored alternating choice. fromString fills the font as part
    // of the test.
    if (!stored.isValid() || !font.fromString(stored.toString()))
        return;
    setFont(view, font);
    const QVariant alternating = defaultsObjectForKey(altKey(view));
    // Set on the view directly: setAlternatingBackground would store the common default as this
    // table's own choice, and later changes of the default would no longer reach it.
    view.setAlternatingRowColors(alternating.isValid()
            ? alternating.toBool()
            : defaultsBoolForKey(QStringLiteral("common:altBackground")));
}

void enableAlternatingBackground(QAbstractItemView& view)
{
    setAlternatingBackground(view, true);
}

void disableAlternatingBackground(QAbstractItemView& view)
{
    setAlternatingBackground(view, false);
}

void doChangeFont(QAbstractItemView& view)
{
    bool chosen = false;
    // Cancelling leaves chosen false, and nothing is applied or stored.
    const QFont font = QFontDialog::getFont(&chosen, currentFont(view), &view);
    if (chosen)
        setFont(view, font);
}

std::unique_ptr<QMenu> contextMenu(QAbstractItemView& view)
{
    auto menu = std::make_unique<QMenu>();
    addTableAction(*menu, QT_TRANSLATE_NOOP("Yomira", "Change Font"), view, doChangeFont);
    // Offers only the opposite of the present state, so the menu has to be built afresh for each
    // request.
    if (view.alternatingRowColors())
        addTableAction(*menu, QT_TRANSLATE_NOOP("Yomira", "Disable Alternating Background"), view,
            disableAlternatingBackground);
    else
        addTableAction(*menu, QT_TRANSLATE_NOOP("Yomira", "Enable Alternating Background"), view,
            enableAlternatingBackground);
    return menu;
}

std::unique_ptr<QMenu> contextMenuWithSeparator(QAbstractItemView& view)
{
    std::unique_ptr<QMenu> menu = contextMenu(view);
    menu->addSeparator();
    return menu;
}

void installContextMenu(QAbstractItemView& view)
{
    // The lambda captures nothing; the handler passes in the table on each call.
    TableContextMenu::install(&view,
        [](QAbstractItemView& table, const QContextMenuEvent&) { return contextMenu(table); });
}

} // namespace TableFonts
