#pragma once

// What Qt guarantees and ThreadSanitizer cannot see, since Qt's mutexes wait on futexes
// directly: a pool's task, or a call queued to another thread's event loop, sees everything the
// thread that handed it over wrote before. The hand-over marks it; the receiving code's first
// statement takes it up. Both are nothing outside ThreadSanitizer builds. (The queued call's
// own functor is built inside Qt's invokeMethod, after the mark: tests/tsan.supp covers it.)
//
//   QRunnable* runnable = QRunnable::create([...] { takeHandOff(); ... });
//   markHandOff();
//   pool.start(runnable);

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);

namespace thread_hand_off_detail {
inline char gHandOff;
} // namespace thread_hand_off_detail

inline void markHandOff()
{
    __tsan_release(&thread_hand_off_detail::gHandOff);
}
inline void takeHandOff()
{
    __tsan_acquire(&thread_hand_off_detail::gHandOff);
}
#else
inline void markHandOff() {}
inline void takeHandOff() {}
#endif
