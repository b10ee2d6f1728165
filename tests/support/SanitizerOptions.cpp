// Run-time defaults of the sanitizers, built into every test and fuzz program of a
// sanitizer tree and into the programs the tests start; TSAN_OPTIONS and UBSAN_OPTIONS in the
// environment still override them.

// g++ says which sanitizer is on with a macro, clang with __has_feature.
#if defined(__has_feature)
#define YOMIRA_HAS_FEATURE(name) __has_feature(name)
#else
#define YOMIRA_HAS_FEATURE(name) 0
#endif

#if defined(__SANITIZE_THREAD__) || YOMIRA_HAS_FEATURE(thread_sanitizer)
// Debian's Qt carries no instrumentation: the locks inside QtCore that order its pooled
// tasks and posted events are invisible, so the allocations and copies it makes for them
// would be reported as races. Races in our own code are still reported.
// Tests start helper programs after their pool threads ran; the child only calls exec, so it
// may live on after the fork.
extern "C" const char* __tsan_default_options()
{
    return "ignore_noninstrumented_modules=1 die_after_fork=0";
}

#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdarg>

// QProcess starts its child with clone(CLONE_VM | CLONE_VFORK): the child runs in the parent's
// memory until its exec. ThreadSanitizer's clone handler does its after-fork book-keeping in
// the child, so it lands in the parent's own state: from then on the thread that started the
// process orders nothing it hands over, and every later pool task, queued call or lock it
// takes is reported as a race. The child gets a copy of the memory instead, as after fork(),
// which QProcess's child code is written for too. Defined in the program, this comes before
// the sanitizer's own clone, which it calls.
extern "C" int clone(int (*function)(void*), void* stack, int flags, void* argument, ...)
{
    // The optional arguments, passed on as given: CLONE_PIDFD, for one, writes through the
    // first.
    va_list optional;
    va_start(optional, argument);
    auto* parentTid = va_arg(optional, pid_t*);
    void* tls = va_arg(optional, void*);
    auto* childTid = va_arg(optional, pid_t*);
    va_end(optional);
    constexpr int kSharedMemoryChild = CLONE_VM | CLONE_VFORK;
    if ((flags & kSharedMemoryChild) == kSharedMemoryChild && !(flags & CLONE_THREAD))
        flags &= ~kSharedMemoryChild;
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const auto sanitizerClone = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    return sanitizerClone(function, stack, flags, argument, parentTid, tls, childTid);
}
#endif

#if defined(__SANITIZE_ADDRESS__) || YOMIRA_HAS_FEATURE(address_sanitizer)
// UBSan (built with ASan here) names the line of a report but shows no stack without this.
extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}
#endif
