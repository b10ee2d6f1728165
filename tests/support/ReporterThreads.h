#pragma once

// A ProgressFactory that notes the thread each reporter is asked for on: a job that makes its
// reporter where its work runs tells the test where that is.
//
//   const ProgressFactory::Installed noting(factory);   // factory: a shared ReporterThreads
//   ...                                                 // the job runs
//   EXPECT_TRUE(factory->allOnPoolThreads());

#include <memory>
#include <mutex>
#include <vector>

#include <QThread>
#include <QThreadPool>

#include "util/process/Progress.h"

namespace yomira::test {

class ReporterThreads : public ProgressFactory {
public:
    std::unique_ptr<CProgressT> create(const QString&, const QString&) const override
    {
        const std::lock_guard hold(mLock);
        mThreads.push_back(QThread::currentThread());
        return std::make_unique<CProgressT>();
    }

    int count() const
    {
        const std::lock_guard hold(mLock);
        return static_cast<int>(mThreads.size());
    }

    // True when some reporter was asked for and each on a thread of the shared pool.
    bool allOnPoolThreads() const
    {
        const std::lock_guard hold(mLock);
        for (const QThread* thread : mThreads) {
            if (!QThreadPool::globalInstance()->contains(thread))
                return false;
        }
        return !mThreads.empty();
    }

private:
    mutable std::mutex mLock;
    mutable std::vector<QThread*> mThreads;
};

} // namespace yomira::test
