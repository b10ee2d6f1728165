#pragma once

// Two widget tweaks: ancestry that tells whether a responder sits inside a view, and check
// boxes bound to a preference.

#include <QString>

class QAbstractButton;
class QObject;
class QWidget;

// False when the receiver is not a widget; otherwise whether the view is the receiver or one
// of its parents within the same window.
bool isSubviewOf(const QObject* receiver, const QWidget* view);

// Checks the button as the boolean preference under the key says; when the key is absent the
// button takes the default value, which is stored under the key.
void setDefaultFromKey(QAbstractButton* button, const QString& key, int defaultValue);
