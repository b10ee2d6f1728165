#pragma once

// The fonts and paragraph format of result text, and the drawer flag, as the preferences
// window, the main window and the browser will provide them. Main thread only.

#include <QFont>
#include <QTextBlockFormat>

// Set while dictionary results are rendered into a results drawer (the browser's look-up of
// a page selection, the main window's result rendering); cleared afterwards.
extern bool gDrawerMode;

// The shared text font: "word:textFont" (in QFont::toString form, "Osaka" read as "Noto Sans
// CJK JP") at "text:textSize" points, else "Noto Sans CJK JP" at that size; while gDrawerMode
// is set, at "search:drawerTextSize" points when that is set. Without a size, gTextSize.
QFont textFont();

// textFont when its family is installed, else the system font at 12 points. Never fails.
QFont defaultTextFont();

// A block format whose lines are at least as high as a line of defaultTextFont, so lines of
// result text in smaller or mixed fonts all get the same height; a line in a bigger font
// (the 24- and 72-point heading styles) grows instead of being clipped.
QTextBlockFormat fixedLineParagraphStyle();

// Family names of the classic fonts as they are named on this system: "Osaka" gives
// "Noto Sans CJK JP"; any other name comes back unchanged.
QString substituteFontFamily(const QString& family);
