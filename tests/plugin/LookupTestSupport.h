#pragma once

// Waits of yomira-lookup's tests, which link Qt and the helper alone.

#include <chrono>
#include <functional>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

// Lets the event loop run until the condition holds or the time is up: whether it holds.
inline bool eventually(const std::function<bool()>& condition,
    std::chrono::milliseconds limit = std::chrono::seconds(15))
{
    const QDeadlineTimer deadline(limit);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Lets the event loop run for a while, so that late messages would arrive.
inline void settle(std::chrono::milliseconds time)
{
    eventually([] { return false; }, time);
}
