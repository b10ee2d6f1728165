#pragma once

// An object's event filter on the whole application, for as long as this guard lives. QObject
// takes a filter off the application only in its own destructor, after the owner's members are
// gone, and destroying those members sends events (a child removed, a player stopped) that would
// reach the owner's filter half-destroyed; declared as the owner's last member, the guard takes
// the filter off first.

class QObject;

class ApplicationEventFilter {
public:
    explicit ApplicationEventFilter(QObject& filter);
    ~ApplicationEventFilter();
    ApplicationEventFilter(const ApplicationEventFilter&) = delete;
    ApplicationEventFilter& operator=(const ApplicationEventFilter&) = delete;

private:
    QObject& mFilter;
};
