#pragma once

// What Qt guarantees and ThreadSanitizer cannot see, since Qt's mutexes wait on futexes
// directly: a pool's task, or a call queued to another thread's event loop, sees everything the
// thread that handed it over wrote before. HandedOver carries the marks in the function object
// itself: the copy Qt keeps (a runnable's function, a queued call's slot object) marks its own
// address once built, and takes that mark up before it runs or is destroyed; a run marks it
// again for the destructor. A mark keyed by the object orders that hand-over only, so an
// unrelated race stays visible. The marks are nothing outside ThreadSanitizer builds.
//
//   pool.start(QRunnable::create(handedOver([...] { ... })));
//   postToThreadOf(receiver, [...] { ... });   // queued, dropped with the receiver
//   runOnThreadOfBlocking(receiver, [...] { ... });   // queued, and waited for

#include <atomic>
#include <functional>
#include <type_traits>
#include <utility>

#include <QObject>
#include <QThread>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);

inline void markHandOff(const void* object)
{
    __tsan_release(const_cast<void*>(object));
}
inline void takeHandOff(const void* object)
{
    __tsan_acquire(const_cast<void*>(object));
}
#else
inline void markHandOff(const void*) { }
inline void takeHandOff(const void*) { }
#endif

template <typename Work> class HandedOver {
public:
    explicit HandedOver(Work work)
        : mWork(std::move(work))
    {
        markHandOff(this);
    }
    // Qt copies or moves the function into the object it keeps: each copy is a hand-over of
    // its own, the last one being the one that runs.
    HandedOver(const HandedOver& other)
        : mWork(other.mWork)
    {
        markHandOff(this);
    }
    HandedOver(HandedOver&& other) noexcept(std::is_nothrow_move_constructible_v<Work>)
        : mWork(std::move(other.mWork))
    {
        markHandOff(this);
    }
    HandedOver& operator=(const HandedOver&) = delete;
    HandedOver& operator=(HandedOver&&) = delete;
    // A queued call dropped with its receiver destroys its captures unrun, on the receiving
    // thread.
    ~HandedOver() { takeHandOff(this); }

    decltype(auto) operator()()
    {
        takeHandOff(this);
        // Qt drops its last reference to a queued call on whichever thread comes last, often
        // the poster's after the run: what the run wrote into the captures is handed on to the
        // destructor there.
        const MarkOnReturn handBack{this};
        return mWork();
    }

private:
    struct MarkOnReturn {
        const void* object;
        ~MarkOnReturn() { markHandOff(object); }
    };

    Work mWork;
};

template <typename Work> HandedOver<std::decay_t<Work>> handedOver(Work&& work)
{
    return HandedOver<std::decay_t<Work>>(std::forward<Work>(work));
}

// The work, queued to the receiver's thread; dropped when the receiver is destroyed first.
template <typename Work> void postToThreadOf(QObject* receiver, Work&& work)
{
    QMetaObject::invokeMethod(receiver, handedOver(std::forward<Work>(work)), Qt::QueuedConnection);
}

// The work, run on the receiver's thread while the caller waits: directly when called there,
// else queued (the caller must not be a thread the receiver's thread waits for). False when
// the receiver's thread never ran it.
inline bool runOnThreadOfBlocking(QObject* receiver, const std::function<void()>& work)
{
    if (QThread::currentThread() == receiver->thread()) {
        work();
        return true;
    }
    // Qt's wait is invisible to ThreadSanitizer too: the flag hands the work's writes back.
    std::atomic<bool> done = false;
    QMetaObject::invokeMethod(receiver,
        handedOver([&] {
            work();
            done.store(true, std::memory_order_release);
        }),
        Qt::BlockingQueuedConnection);
    return done.load(std::memory_order_acquire);
}
