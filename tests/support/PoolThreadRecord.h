#pragma once

// Where a job's functions ran: each call notes whether its thread is one of the shared pool's
// (the process's pool for background work) and whether it is the GUI thread. A function handed
// to a job notes its calls; the test then asks where they ran.
//
//   const PoolThreadRecord where;
//   ... a glosses function the job calls: where.note(); ...
//   EXPECT_TRUE(where.allOnPool()) << where.callsOffPool() << " of " << where.calls();

#include <atomic>

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

namespace yomira::test {

class PoolThreadRecord {
public:
    // On whatever thread the function runs.
    void note() const
    {
        ++mCalls;
        if (!QThreadPool::globalInstance()->contains(QThread::currentThread()))
            ++mOffPool;
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ++mOnGuiThread;
    }

    int calls() const { return mCalls; }
    int callsOffPool() const { return mOffPool; }
    int callsOnGuiThread() const { return mOnGuiThread; }
    // Every call on the shared pool, and at least one made.
    bool allOnPool() const { return mCalls > 0 && mOffPool == 0; }
    // Every call on a thread other than the GUI thread (a pool of a service's own, say), and
    // at least one made.
    bool allOffTheGuiThread() const { return mCalls > 0 && mOnGuiThread == 0; }

private:
    mutable std::atomic<int> mCalls = 0;
    mutable std::atomic<int> mOffPool = 0;
    mutable std::atomic<int> mOnGuiThread = 0;
};

} // namespace yomira::test
