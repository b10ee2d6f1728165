/*
 * Shows a stored yes/no preference on a button; a key without a value gets the default stored as
 * well as shown.
 */
#include "util/gui/PreferenceButtons.h"

#include <QAbstractButton>

#include "util/process/Defaults.h"

void setDefaultFromKey(QAbstractButton* button, const QString& key, int defaultValue)
{
    if (!button)
        return;
    if (defaultsObjectForKey(key).isValid()) {
        button->setChecked(defaultsBoolForKey(key));
        return;
    }
    button->setChecked(defaultValue != 0);
    defaultsSetObjectForKey(defaultValue != 0, key);
}
