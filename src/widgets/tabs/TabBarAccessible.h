#pragma once

// What assistive tools see of a tab bar: a page tab list with one page tab per visible tab,
// named by its label, the selected one marked. Installed once by the first bar.

class QAccessibleInterface;
class QObject;
class QString;

namespace TabBarAccessible {

// The accessibility factory of tab bars; null for any other object.
QAccessibleInterface* factory(const QString& className, QObject* object);

} // namespace TabBarAccessible
