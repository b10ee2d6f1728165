#pragma once

// Controls that several pages of the main window make alike. Main thread only.
//
//   QComboBox* order = makePopUp(page, "fKanjiListOrder", kKanjiOrders);

#include <span>

class MyTextView;
class QComboBox;
class QWidget;

// A text view with the tag that names its font and line-spacing keys.
MyTextView* makeTextView(QWidget& parent, int viewTag, bool readOnly);
// A pop-up of the items, translated, named after its field.
QComboBox* makePopUp(QWidget& parent, const char* name, std::span<const char* const> items);
