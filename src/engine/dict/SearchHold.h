#pragma once

// A dictionary held for searching or for changing it. Searches of a kind that keeps nothing of a
// search in the dictionary hold it shared and run at once; the other kinds' searches, and a
// change (a rebuild, a removal), hold it alone.
//
//   SearchHold hold(mutex, SearchHold::Mode::Shared);
//   if (hold.tryLock()) ...   // or hold.lock()

#include <shared_mutex>
#include <utility>

class SearchHold {
public:
    enum class Mode { Shared, Alone };

    SearchHold() = default;
    // Not locked yet.
    SearchHold(std::shared_mutex& mutex, Mode mode)
        : mMutex(&mutex)
        , mMode(mode)
    {
    }
    SearchHold(SearchHold&& other) noexcept
        : mMutex(std::exchange(other.mMutex, nullptr))
        , mMode(other.mMode)
        , mOwned(std::exchange(other.mOwned, false))
    {
    }
    SearchHold& operator=(SearchHold&& other) noexcept
    {
        if (this != &other) {
            unlock();
            mMutex = std::exchange(other.mMutex, nullptr);
            mMode = other.mMode;
            mOwned = std::exchange(other.mOwned, false);
        }
        return *this;
    }
    SearchHold(const SearchHold&) = delete;
    SearchHold& operator=(const SearchHold&) = delete;
    ~SearchHold() { unlock(); }

    void lock()
    {
        if (!mMutex || mOwned)
            return;
        if (mMode == Mode::Shared)
            mMutex->lock_shared();
        else
            mMutex->lock();
        mOwned = true;
    }
    bool tryLock()
    {
        if (mMutex && !mOwned)
            mOwned = mMode == Mode::Shared ? mMutex->try_lock_shared() : mMutex->try_lock();
        return mOwned;
    }
    void unlock()
    {
        if (!mOwned)
            return;
        if (mMode == Mode::Shared)
            mMutex->unlock_shared();
        else
            mMutex->unlock();
        mOwned = false;
    }
    bool owns_lock() const { return mOwned; }

private:
    std::shared_mutex* mMutex = nullptr;
    Mode mMode = Mode::Alone;
    bool mOwned = false;
};
