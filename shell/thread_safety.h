// Clang's thread-safety annotations, under short names: which lock guards a member, which
// operations need it held or must not hold it. Other compilers see nothing; clang checks every
// annotated access at compile time (-Wthread-safety).
#pragma once

#if defined(__clang__)
#define MOTTLE_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define MOTTLE_THREAD_ANNOTATION(x)
#endif

#define CAPABILITY(name) MOTTLE_THREAD_ANNOTATION(capability(name))
#define SCOPED_CAPABILITY MOTTLE_THREAD_ANNOTATION(scoped_lockable)
#define GUARDED_BY(lock) MOTTLE_THREAD_ANNOTATION(guarded_by(lock))
#define REQUIRES(...) MOTTLE_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define EXCLUDES(...) MOTTLE_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define ACQUIRE(...) MOTTLE_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define RELEASE(...) MOTTLE_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define TRY_ACQUIRE(...) MOTTLE_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define NO_THREAD_SAFETY_ANALYSIS MOTTLE_THREAD_ANNOTATION(no_thread_safety_analysis)
