/*
 * Asks Qt's installed translators on every call and caches nothing.
 */
#include "util/text/YomiraText.h"

#include <QCoreApplication>

QString yomiraText(const char* english)
{
    return QCoreApplication::translate("Yomira", english);
}
