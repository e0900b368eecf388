/* Preloaded into a test's child process: watches its renames and flushes.
 *   TARVO_SHIM_TRACE=FILE   appends one line per call: "rename RC FROM\tTO", "fsync RC PATH"
 *   TARVO_SHIM_AT=SUFFIX    the first rename whose target ends in SUFFIX ...
 *   TARVO_SHIM_WHEN=before  ... is acted on before it is done (default: after)
 *   TARVO_SHIM_ACTION=stop  ... stops the process (SIGSTOP, until a SIGCONT); default: SIGKILL
 * Built without the sanitizers. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int g_acted;

static void trace_line(const char* kind, int rc, const char* a, const char* b)
{
    const char* file = getenv("TARVO_SHIM_TRACE");
    if (!file || !*file)
        return;
    char line[8192];
    int n = b ? snprintf(line, sizeof line, "%s %d %s\t%s\n", kind, rc, a, b)
              : snprintf(line, sizeof line, "%s %d %s\n", kind, rc, a);
    if (n <= 0)
        return;
    if (n >= (int)sizeof line)
        n = (int)sizeof line - 1;
    int fd = open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    ssize_t ignored = write(fd, line, (size_t)n);
    (void)ignored;
    close(fd);
}

static int matches(const char* to)
{
    const char* at = getenv("TARVO_SHIM_AT");
    if (g_acted || !at || !*at || !to)
        return 0;
    size_t n = strlen(at), m = strlen(to);
    return m >= n && strcmp(to + m - n, at) == 0;
}

static void act(const char* from, const char* to, int rc)
{
    const char* action = getenv("TARVO_SHIM_ACTION");
    const int stop = action && strcmp(action, "stop") == 0;
    g_acted = 1;
    fprintf(stderr, "file-call shim: %s at rename %s -> %s (rc %d)\n", stop ? "SIGSTOP" : "SIGKILL", from, to, rc);
    fflush(stderr);
    raise(stop ? SIGSTOP : SIGKILL);
}

static int before(void)
{
    const char* when = getenv("TARVO_SHIM_WHEN");
    return when && strcmp(when, "before") == 0;
}

/* One wrapper for every form of rename. */
static int watched(const char* from, const char* to, int (*call)(void*), void* args)
{
    const int hit = matches(to);
    if (hit && before())
        act(from, to, -1);
    const int rc = call(args);
    trace_line("rename", rc, from, to);
    if (hit && !before())
        act(from, to, rc);
    return rc;
}

struct rename_args
{
    int from_fd, to_fd;
    const char *from, *to;
    unsigned flags;
    int kind; /* 0 rename, 1 renameat, 2 renameat2 */
};

static int do_rename(void* p)
{
    struct rename_args* a = p;
    if (a->kind == 0) {
        static int (*real)(const char*, const char*);
        if (!real)
            real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
        return real(a->from, a->to);
    }
    if (a->kind == 1) {
        static int (*real)(int, const char*, int, const char*);
        if (!real)
            real = (int (*)(int, const char*, int, const char*))dlsym(RTLD_NEXT, "renameat");
        return real(a->from_fd, a->from, a->to_fd, a->to);
    }
    static int (*real)(int, const char*, int, const char*, unsigned);
    if (!real)
        real = (int (*)(int, const char*, int, const char*, unsigned))dlsym(RTLD_NEXT, "renameat2");
    return real(a->from_fd, a->from, a->to_fd, a->to, a->flags);
}

int rename(const char* from, const char* to)
{
    struct rename_args a = { AT_FDCWD, AT_FDCWD, from, to, 0, 0 };
    return watched(from, to, do_rename, &a);
}

int renameat(int from_fd, const char* from, int to_fd, const char* to)
{
    struct rename_args a = { from_fd, to_fd, from, to, 0, 1 };
    return watched(from, to, do_rename, &a);
}

int renameat2(int from_fd, const char* from, int to_fd, const char* to, unsigned flags)
{
    struct rename_args a = { from_fd, to_fd, from, to, flags, 2 };
    return watched(from, to, do_rename, &a);
}

static void trace_flush(const char* kind, int fd, int rc)
{
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, path, sizeof path - 1);
    if (n < 0)
        n = 0;
    path[n] = 0;
    trace_line(kind, rc, path, 0);
}

int fsync(int fd)
{
    static int (*real)(int);
    if (!real)
        real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    const int rc = real(fd);
    trace_flush("fsync", fd, rc);
    return rc;
}

int fdatasync(int fd)
{
    static int (*real)(int);
    if (!real)
        real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    const int rc = real(fd);
    trace_flush("fsync", fd, rc);
    return rc;
}
