/* LD_PRELOAD shim: a power cut (SIGKILL) at one step of a project save. When KS_TO is set, the first
   rename() whose target path ends in KS_TO is done (KS_WHEN=after, default) or not done (KS_WHEN=before), then
   the process kills itself. Built without the sanitizers (tests/CMakeLists.txt). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int rename(const char* from, const char* to)
{
    static int (*real)(const char*, const char*) = 0;
    if (!real)
        real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    const char* want = getenv("KS_TO");
    size_t n = want ? strlen(want) : 0, m = strlen(to);
    if (want && m >= n && strcmp(to + m - n, want) == 0) {
        const char* when = getenv("KS_WHEN");
        int rc = 0;
        if (!when || strcmp(when, "before") != 0)
            rc = real(from, to);
        fprintf(stderr, "killshim: SIGKILL at rename %s -> %s (%s, rc %d)\n", from, to, when ? when : "after", rc);
        fflush(stderr);
        raise(SIGKILL);
    }
    return real(from, to);
}
