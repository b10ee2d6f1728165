/*
 * Tests widget ancestry and sets a button's check from a stored preference, storing the default
 * where there is none.
 */
#include "util/gui/WidgetTweaks.h"

#include <QAbstractButton>
#include <QWidget>

#include "util/process/Defaults.h"

bool isSubviewOf(const QObject* receiver, const QWidget* view)
{
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    return widget && view && view->isAncestorOf(widget);
}

void setDefaultFromKey(QAbstractButton* button, const QString& key, int defaultValue)
{
    if (!button)
        return;
    // Tests presence, not truth: a stored false unchecks the button even when defaultValue is 1.
    if (defaultsObjectForKey(key).isValid()) {
        button->setChecked(defaultsBoolForKey(key));
        return;
    }
    button->setChecked(defaultValue != 0);
    defaultsSetObjectForKey(defaultValue != 0, key);
}
