#pragma once

// Buttons and pop-ups bound to a preference. Main thread only.

#include <QString>

class QAbstractButton;
class QComboBox;

// Checks the button as the boolean preference under the key says; when the key is absent the
// button takes the default value, which is stored under the key.
void setDefaultFromKey(QAbstractButton* button, const QString& key, int defaultValue);

// Checks the control as the boolean setting says; when absent, the default, which is then
// stored. The value shown; without a control the setting is read (and stored) all the same.
bool initCheckBoxFromDefaults(QAbstractButton* control, const QString& key, bool defaultValue);

// Selects the pop-up's item of the integer setting; when absent, the default, which is then
// stored. An index outside the items selects the first one and leaves the setting as it is
// (a stored 7 with two items selects item 0 and stays 7). The index selected; 0 without a
// pop-up, whose setting is still stored when absent.
int initPopUpFromDefaults(QComboBox* popUp, const QString& key, int defaultValue);
