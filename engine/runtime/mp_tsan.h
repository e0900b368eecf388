#pragma once
// Hand-offs through Qt for the thread-sanitizer build. Debian's Qt is not
// built with the sanitizer, so the ordering that QFuture::waitForFinished or
// QThread::wait gives is invisible to it. The two marks tell it of exactly
// that edge: whatever a thread did before MP_TSAN_RELEASE(token) happens
// before whatever another thread does after a later MP_TSAN_ACQUIRE(token).
// Other builds: no code.

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#define MP_TSAN_RELEASE(token) __tsan_release(const_cast<void*>(static_cast<const volatile void*>(token)))
#define MP_TSAN_ACQUIRE(token) __tsan_acquire(const_cast<void*>(static_cast<const volatile void*>(token)))
#else
#define MP_TSAN_RELEASE(token) ((void)0)
#define MP_TSAN_ACQUIRE(token) ((void)0)
#endif
