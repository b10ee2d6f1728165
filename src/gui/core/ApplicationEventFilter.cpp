/*
 * Installs an object as an event filter on the running application and removes it on destruction;
 * the object must outlive the guard.
 */
#include "gui/core/ApplicationEventFilter.h"

#include <QCoreApplication>

ApplicationEventFilter::ApplicationEventFilter(QObject& filter)
    : mFilter(filter)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(&mFilter);
}

ApplicationEventFilter::~ApplicationEventFilter()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(&mFilter);
}
