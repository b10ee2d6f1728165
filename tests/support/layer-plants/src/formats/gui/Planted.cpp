// A gui/ folder the layer order does not name.
#include <QWidget>
