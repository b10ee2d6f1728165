#pragma once

// The flat tool buttons of the browser's bars.

#include <QString>
#include <QStyle>

class QToolButton;
class QWidget;

// A flat button showing the standard icon, with the tip; owned by the parent.
QToolButton* makeButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& tip);
