/*
 * Builds an icon button as a child of parent, which must not be null because its style supplies
 * the icon.
 */
#include "browser/ToolButtons.h"

#include <QToolButton>

QToolButton* makeButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}
