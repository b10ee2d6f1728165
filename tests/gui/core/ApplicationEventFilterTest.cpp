#include "gui/core/ApplicationEventFilter.h"

#include <gtest/gtest.h>

#include <memory>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace {

// Counts the user events sent to any object of the application.
class UserEventCounter : public QObject {
public:
    int seen = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        seen += event->type() == QEvent::User;
        return false;
    }
};

// Filters the application's events, as the word search and the translation do for their cancel
// keys, and counts those that reach it once its destructor has begun.
class Owner : public QObject {
public:
    explicit Owner(int& eventsWhileDestroyed)
        : mEventsWhileDestroyed(eventsWhileDestroyed)
    {
    }
    ~Owner() override { mDestroying = true; }

protected:
    bool eventFilter(QObject*, QEvent*) override
    {
        mEventsWhileDestroyed += mDestroying;
        return false;
    }

private:
    int& mEventsWhileDestroyed;
    bool mDestroying = false;
    QObject mParent;
    // Deleted while its parent lives, it sends the parent a ChildRemoved event.
    const std::unique_ptr<QObject> mChild = std::make_unique<QObject>(&mParent);
    const ApplicationEventFilter mFilter { *this };
};

} // namespace

TEST(ApplicationEventFilter, SeesTheApplicationsEventsWhileItLives)
{
    UserEventCounter counter;
    QObject target;
    QEvent event(QEvent::User);
    {
        const ApplicationEventFilter filter(counter);
        QCoreApplication::sendEvent(&target, &event);
    }
    QCoreApplication::sendEvent(&target, &event);
    EXPECT_EQ(counter.seen, 1);
}

TEST(ApplicationEventFilter, NoEventReachesAnOwnerWhoseMembersAreBeingDestroyed)
{
    int eventsWhileDestroyed = 0;
    { Owner owner(eventsWhileDestroyed); }
    EXPECT_EQ(eventsWhileDestroyed, 0);
}
