/*
 * Shows stored settings in check boxes and pop-ups, handing the value shown back to callers of the
 * two init functions.
 */
#include "gui/core/PreferenceButtons.h"

#include <QAbstractButton>
#include <QComboBox>

#include "util/process/Defaults.h"

void setDefaultFromKey(QAbstractButton* button, const QString& key, int defaultValue)
{
    // Without a button the key is neither read nor stored, unlike in initCheckBoxFromDefaults.
    if (button)
        initCheckBoxFromDefaults(button, key, defaultValue != 0);
}

bool initCheckBoxFromDefaults(QAbstractButton* control, const QString& key, bool defaultValue)
{
    const bool checked = storedOrDefaultBool(key, defaultValue);
    if (control)
        control->setChecked(checked);
    return checked;
}

int initPopUpFromDefaults(QComboBox* popUp, const QString& key, int defaultValue)
{
    const int64_t stored = storedOrDefaultInteger(key, defaultValue);
    const int items = popUp ? popUp->count() : 0;
    // Compared as 64 bits before narrowing, so 4294967297 selects item 0 instead of wrapping to 1.
    const int index = stored >= 0 && stored < items ? static_cast<int>(stored) : 0;
    if (popUp)
        popUp->setCurrentIndex(index);
    return index;
}
