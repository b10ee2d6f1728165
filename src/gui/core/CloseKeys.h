#pragma once

// The keys that close a window without a menu bar of its own: Ctrl+W as every document window
// has, and Escape as a panel has. Main thread only.
//
//   closeOnKeys(*this);   // in the constructor of a panel

class QWidget;

// Ctrl+W, the desktop's Close keys and Escape close the window while it is active.
void closeOnKeys(QWidget& window);
