#pragma once

// Each table's own font and its choice of alternating row colours, chosen from the table's
// context menu and kept in the preferences under keys made from the table itself:
//   table key  "<class>_<columns>_<first column>"  e.g. "LongTableView_3_word"  (the font)
//   alt key    "<table key>_ALT"                                               (a bool)
// The first column is named by its header's Qt::UserRole data, else by its header text. Tables
// of one class, column count and first column share their settings. Main thread only.

#include <memory>

#include <QFont>
#include <QString>

class QAbstractItemView;
class QMenu;

namespace TableFonts {

QString tableKey(const QAbstractItemView& view);
QString altKey(const QAbstractItemView& view);

// A row is the font's line height plus 3, at least 16: 12 gives 16, 17 gives 20.
int rowHeightForLineHeight(double lineHeight);
int rowHeightForFont(const QFont& font);

// The font the table's text is drawn in: the font the model gives the second column (the
// first for a table of one column), else the table's own.
QFont currentFont(const QAbstractItemView& view);

// Gives every cell the font, sizes the rows for it and stores it under the table key.
void setFont(QAbstractItemView& view, const QFont& font);

// Applies the stored settings; a table with no stored font keeps its own font and row colours.
// The stored alternating choice wins over "common:altBackground", which decides otherwise.
void setDefaultFont(QAbstractItemView& view);

// Switch alternating row colours and store the choice under the alt key.
void enableAlternatingBackground(QAbstractItemView& view);
void disableAlternatingBackground(QAbstractItemView& view);

// Asks for a new font, starting from the current one, and applies it.
void doChangeFont(QAbstractItemView& view);

// "Change Font" and "Enable Alternating Background" or "Disable Alternating Background" as the
// table is now; the second form ends with a separator for the owner's own items.
std::unique_ptr<QMenu> contextMenu(QAbstractItemView& view);
std::unique_ptr<QMenu> contextMenuWithSeparator(QAbstractItemView& view);

// Makes contextMenu the table's context menu.
void installContextMenu(QAbstractItemView& view);

} // namespace TableFonts
