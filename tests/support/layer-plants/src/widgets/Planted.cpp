// Shared widgets include neither the main window nor a view folder of their own layer.
#include "dictset/gui/MessageBoxBridge.h"
#include "dictset/DictCenter.h"
#include <mainwindow/WordSearch.h>
