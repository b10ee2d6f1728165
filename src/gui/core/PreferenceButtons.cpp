#include "gui/core/PreferenceButtons.h"

#include <QAbstractButton>

#include "util/process/Defaults.h"

void setDefaultFromKey(QAbstractButton* button, const QString& key, int defaultValue)
{
    if (button)
        button->setChecked(storedOrDefaultBool(key, defaultValue != 0));
}
