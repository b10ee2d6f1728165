// A view half may include the view libraries.
#include <QColor>
#include <QWidget>
