#pragma once

// What a thread pool guarantees and ThreadSanitizer cannot see when the pool's locks are not
// instrumented (Qt's mutexes wait on futexes directly): a task sees everything the thread that
// handed it over wrote before. The hand-over marks it; the task's first statement takes it up.
// Both are nothing outside ThreadSanitizer builds.
//
//   QRunnable* runnable = QRunnable::create([...] { takeOverFromPool(); ... });
//   markPoolHandOff();
//   pool.start(runnable);

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);

namespace pool_hand_off_detail {
inline char gHandOff;
} // namespace pool_hand_off_detail

inline void markPoolHandOff()
{
    __tsan_release(&pool_hand_off_detail::gHandOff);
}
inline void takeOverFromPool()
{
    __tsan_acquire(&pool_hand_off_detail::gHandOff);
}
#else
inline void markPoolHandOff() {}
inline void takeOverFromPool() {}
#endif
