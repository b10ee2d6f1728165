#pragma once

// Buttons bound to a boolean preference. Main thread only.

#include <QString>

class QAbstractButton;

// Checks the button as the boolean preference under the key says; when the key is absent the
// button takes the default value, which is stored under the key.
void setDefaultFromKey(QAbstractButton* button, const QString& key, int defaultValue);
