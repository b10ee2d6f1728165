// Run-time defaults of the sanitizers, built into every test and fuzz program of a
// sanitizer tree; TSAN_OPTIONS and UBSAN_OPTIONS in the environment still override them.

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
#endif

#if defined(__SANITIZE_ADDRESS__) || YOMIRA_HAS_FEATURE(address_sanitizer)
// UBSan (built with ASan here) names the line of a report but shows no stack without this.
extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}
#endif
