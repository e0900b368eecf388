/* Preloaded into a test's child process: watches its renames and flushes.
 *   TARVO_SHIM_TRACE=FILE   appends one line per call: "rename RC FROM\tTO", "fsync RC PATH"
 *   TARVO_SHIM_AT=SUFFIX    the first rename whose target ends in SUFFIX ...
 *   TARVO_SHIM_WHEN=before  ... is acted on before it is done (default: after)
 *   TARVO_SHIM_ACTION=stop  ... stops the process (SIGSTOP, until a SIGCONT); default: SIGKILL
 *   TARVO_SHIM_DIR=FOLDER   counts the calls that change a file or name below FOLDER (open for
 *                           writing, mkdir, rename, link, unlink, rmdir, ftruncate) ...
 *   TARVO_SHIM_CALLS=FILE   ... appending one line per call: "call N KIND PATH"
 *   TARVO_SHIM_CALL=N       ... and kills the process (SIGKILL) before the N-th one is done
 *   TARVO_SHIM_CALL_ACTION=stop  ... stops it there instead (SIGSTOP; the call is done after a SIGCONT)
 *   TARVO_SHIM_FAIL=SUFFIX  the first rename whose target ends in SUFFIX is not done and fails
 *                           with EIO (still counted as a call)
 *   TARVO_SHIM_FAIL_UNLINK=SUFFIX  the same for the first unlink of a path ending in SUFFIX
 * Built without the sanitizers. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Each exported function below stands in for the libc one of the same name: it counts or checks
   the call, then passes it on through a pointer from dlsym(RTLD_NEXT). These four values are the
   state the wrappers share. The three flags go from 0 to 1 once, so each suffix rule is used up by
   its first match; g_calls numbers the counted calls from 1. */
static int g_acted;
static int g_failed;
static int g_unlink_failed;
static long g_calls;

/* Appends one line to the trace file, or does nothing when none is named. The file is opened and
   closed for each line, so what is written is already with the kernel when a SIGKILL follows. */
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
    /* snprintf returns the length the whole text would have had, so a text of 9,000 bytes is cut
       to the 8,191 that are in the buffer before its closing zero. */
    if (n >= (int)sizeof line)
        n = (int)sizeof line - 1;
    /* This goes through the open wrapper below and so through counted(): a trace file kept below
       TARVO_SHIM_DIR would add calls of its own to the numbering. */
    int fd = open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    ssize_t ignored = write(fd, line, (size_t)n);
    (void)ignored;
    close(fd);
}

/* The absolute path of PATH relative to the folder open at DIRFD. */
static void resolve(int dirfd, const char* path, char* out, size_t size)
{
    /* Stays empty when the path is null or the folder can't be read; an empty result lies below no
       folder, so counted() passes it over. */
    out[0] = 0;
    if (!path)
        return;
    /* An absolute path ignores the descriptor, as the *at calls do. Nothing is normalised: ".."
       and links stay in the text as given. */
    if (path[0] == '/') {
        snprintf(out, size, "%s", path);
        return;
    }
    char base[4096];
    ssize_t n = -1;
    if (dirfd == AT_FDCWD) {
        if (getcwd(base, sizeof base))
            n = (ssize_t)strlen(base);
    } else {
        /* The link in /proc names the folder behind the descriptor: "b" with descriptor 7 open on
           /tmp/a becomes /tmp/a/b. readlink writes no closing zero, hence the byte kept free for
           it. */
        char link[64];
        snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
        n = readlink(link, base, sizeof base - 1);
    }
    if (n < 0)
        return;
    base[n] = 0;
    snprintf(out, size, "%s/%s", base, path);
}

/* Counts one changing call below TARVO_SHIM_DIR; the N-th is not done. */
static void counted(const char* kind, int dirfd, const char* path)
{
    const char* dir = getenv("TARVO_SHIM_DIR");
    if (!dir || !*dir)
        return;
    char full[8192];
    resolve(dirfd, path, full, sizeof full);
    const size_t n = strlen(dir);
    /* The character after the prefix must end a path part: with /tmp/x, both /tmp/x/a and /tmp/x
       itself count and /tmp/xy does not. TARVO_SHIM_DIR therefore has to be absolute and without a
       trailing slash, or the names below it don't match. */
    if (strncmp(full, dir, n) != 0 || (full[n] != '/' && full[n] != 0))
        return;
    /* Numbered before the call is done, so a call that then fails has used up its number too. */
    const long number = ++g_calls;
    const char* file = getenv("TARVO_SHIM_CALLS");
    if (file && *file) {
        char line[8400];
        int len = snprintf(line, sizeof line, "call %ld %s %s\n", number, kind, full);
        if (len > 0) {
            if (len >= (int)sizeof line)
                len = (int)sizeof line - 1;
            /* The log is opened with libc's own open, because the wrapper would come back into
               counted(): a log below the watched folder would count itself without end. */
            static int (*real_open)(const char*, int, ...);
            if (!real_open)
                real_open = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
            int fd = real_open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
            if (fd >= 0) {
                ssize_t ignored = write(fd, line, (size_t)len);
                (void)ignored;
                close(fd);
            }
        }
    }
    const char* at = getenv("TARVO_SHIM_CALL");
    /* The log line is already written here, so after a kill the log ends with the call that was
       not done. A value that is no number reads as 0 and matches nothing, since numbers start at
       1. */
    if (at && *at && atol(at) == number) {
        const char* action = getenv("TARVO_SHIM_CALL_ACTION");
        const int stop = action && strcmp(action, "stop") == 0;
        fprintf(stderr, "file-call shim: %s before call %ld (%s %s)\n", stop ? "SIGSTOP" : "SIGKILL", number, kind,
                full);
        fflush(stderr);
        /* SIGKILL does not return. After a SIGSTOP and SIGCONT execution goes on from here, and
           the wrapper then does the call. */
        raise(stop ? SIGSTOP : SIGKILL);
    }
}

static int writes(int flags)
{
    /* O_RDONLY is 0 on Linux, so a plain read gives 0 here; O_CREAT and O_TRUNC count even without
       write access, as they can change the folder or the file. */
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
}

static int ends_in(const char* to, const char* suffix)
{
    /* An empty suffix would match every path, so it is taken as not set. */
    if (!suffix || !*suffix || !to)
        return 0;
    size_t n = strlen(suffix), m = strlen(to);
    /* For "a/b.txt" and ".txt" the lengths are 7 and 4, and the comparison starts at index 3. The
       length test comes first so that the start never falls before the string. */
    return m >= n && strcmp(to + m - n, suffix) == 0;
}

static int matches(const char* to)
{
    /* Compares the target as the caller wrote it, not its resolved path. */
    return !g_acted && ends_in(to, getenv("TARVO_SHIM_AT"));
}

static void act(const char* from, const char* to, int rc)
{
    const char* action = getenv("TARVO_SHIM_ACTION");
    const int stop = action && strcmp(action, "stop") == 0;
    /* Set before the signal, so a process continued after SIGSTOP is not stopped again at its next
       matching rename. */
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

/* Carries the arguments of all three forms through watched() to do_rename(); the descriptors are
   AT_FDCWD for plain rename, and the flags matter to renameat2 only. */
struct rename_args
{
    int from_fd, to_fd;
    const char *from, *to;
    unsigned flags;
    int kind; /* 0 rename, 1 renameat, 2 renameat2 */
};

/* One wrapper for every form of rename. */
static int watched(const char* from, const char* to, int (*call)(void*), void* args)
{
    const int hit = matches(to);
    /* Counted by the place it names anew, else by the one it leaves. */
    const struct rename_args* names = args;
    char full[8192];
    resolve(names->to_fd, to, full, sizeof full);
    const char* dir = getenv("TARVO_SHIM_DIR");
    if (dir && *dir && strncmp(full, dir, strlen(dir)) == 0)
        counted("rename", names->to_fd, to);
    else
        counted("rename", names->from_fd, from);
    /* Comes after the counting, so a kill due at this number happens first. Returning here skips
       act() as well, which leaves TARVO_SHIM_AT open for a later rename. */
    if (!g_failed && ends_in(to, getenv("TARVO_SHIM_FAIL"))) {
        g_failed = 1;
        fprintf(stderr, "file-call shim: rename %s -> %s fails (EIO)\n", from, to);
        fflush(stderr);
        trace_line("rename", -1, from, to);
        /* Set last, because the stderr and trace writes above may change errno. */
        errno = EIO;
        return -1;
    }
    if (hit && before())
        act(from, to, -1);
    const int rc = call(args);
    /* Traced before act(), so the line is there even when the process is killed right after the
       rename. A kill before the rename leaves no trace line. */
    trace_line("rename", rc, from, to);
    if (hit && !before())
        act(from, to, rc);
    return rc;
}

static int do_rename(void* p)
{
    struct rename_args* a = p;
    /* Each form goes on to the libc function the program called. The pointer is looked up on first
       use and kept; calling rename by its name would land in the wrapper again. */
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
    /* An unreadable link still gives a trace line, with an empty path, so no flush goes unrecorded
       for that reason. */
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
    /* Traced under the name "fsync" as well, so a reader of the trace sees both kinds of flush
       alike. */
    trace_flush("fsync", fd, rc);
    return rc;
}

/* ---- The other calls that change files or names -------------------------- */

#define REAL(name, ret, params) \
    static ret(*real_##name) params; \
    if (!real_##name) \
        real_##name = (ret(*) params)dlsym(RTLD_NEXT, #name)

/* WHICH selects the libc function and must be one of the four names tested here; anything else
   ends in openat64. DIRFD serves only the counting for the two forms without a folder. */
static int open_common(const char* which, int dirfd, const char* path, int flags, mode_t mode)
{
    if (writes(flags))
        counted("open", dirfd, path);
    if (strcmp(which, "open") == 0) {
        REAL(open, int, (const char*, int, ...));
        return real_open(path, flags, mode);
    }
    if (strcmp(which, "open64") == 0) {
        REAL(open64, int, (const char*, int, ...));
        return real_open64(path, flags, mode);
    }
    if (strcmp(which, "openat") == 0) {
        REAL(openat, int, (int, const char*, int, ...));
        return real_openat(dirfd, path, flags, mode);
    }
    REAL(openat64, int, (int, const char*, int, ...));
    return real_openat64(dirfd, path, flags, mode);
}

static mode_t mode_of(int flags, va_list args)
{
    /* The third argument exists only when the flags ask for a new file, and reading an absent one
       is undefined. __O_TMPFILE is the single bit: O_TMPFILE also contains O_DIRECTORY, so testing
       against it would be true for a plain folder open. */
    return (flags & (O_CREAT | __O_TMPFILE)) ? (mode_t)va_arg(args, int) : 0;
}

int open(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    return open_common("open", AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    return open_common("open64", AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    return open_common("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    return open_common("openat64", dirfd, path, flags, mode);
}

int creat(const char* path, mode_t mode)
{
    /* creat is defined as open with these three flags, so it is counted under "open". */
    return open_common("open", AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}

int mkdir(const char* path, mode_t mode)
{
    counted("mkdir", AT_FDCWD, path);
    REAL(mkdir, int, (const char*, mode_t));
    return real_mkdir(path, mode);
}

int mkdirat(int dirfd, const char* path, mode_t mode)
{
    counted("mkdir", dirfd, path);
    REAL(mkdirat, int, (int, const char*, mode_t));
    return real_mkdirat(dirfd, path, mode);
}

/* Counted by the name it makes. */
int link(const char* from, const char* to)
{
    counted("link", AT_FDCWD, to);
    REAL(link, int, (const char*, const char*));
    return real_link(from, to);
}

int linkat(int from_fd, const char* from, int to_fd, const char* to, int flags)
{
    counted("link", to_fd, to);
    REAL(linkat, int, (int, const char*, int, const char*, int));
    return real_linkat(from_fd, from, to_fd, to, flags);
}

/* Whether this unlink is the one made to fail. */
static int unlink_fails(int dirfd, const char* path)
{
    /* Once one unlink has failed, later ones go through, so a retry of the same path succeeds. */
    if (g_unlink_failed)
        return 0;
    char full[8192];
    /* The suffix is held against the resolved path, so it may include folder names even when the
       caller passes a bare file name. */
    resolve(dirfd, path, full, sizeof full);
    if (!ends_in(full, getenv("TARVO_SHIM_FAIL_UNLINK")))
        return 0;
    g_unlink_failed = 1;
    fprintf(stderr, "file-call shim: unlink %s fails (EIO)\n", full);
    fflush(stderr);
    errno = EIO;
    return 1;
}

int unlink(const char* path)
{
    /* Counted before the failure is decided, so the failing unlink has its number too. */
    counted("unlink", AT_FDCWD, path);
    if (unlink_fails(AT_FDCWD, path))
        return -1;
    REAL(unlink, int, (const char*));
    return real_unlink(path);
}

int unlinkat(int dirfd, const char* path, int flags)
{
    counted((flags & AT_REMOVEDIR) ? "rmdir" : "unlink", dirfd, path);
    /* With AT_REMOVEDIR the call removes a folder; it is counted as "rmdir" and is never made to
       fail. */
    if (!(flags & AT_REMOVEDIR) && unlink_fails(dirfd, path))
        return -1;
    REAL(unlinkat, int, (int, const char*, int));
    return real_unlinkat(dirfd, path, flags);
}

int rmdir(const char* path)
{
    counted("rmdir", AT_FDCWD, path);
    REAL(rmdir, int, (const char*));
    return real_rmdir(path);
}

/* Finds the path of an open file through its /proc link, for calls that get only a descriptor.
   When the link can't be read the call is not counted, unlike in trace_flush(), which still writes
   its line. */
static void count_fd(const char* kind, int fd)
{
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return;
    path[n] = 0;
    counted(kind, AT_FDCWD, path);
}

int ftruncate(int fd, off_t length)
{
    count_fd("ftruncate", fd);
    REAL(ftruncate, int, (int, off_t));
    return real_ftruncate(fd, length);
}

int ftruncate64(int fd, off64_t length)
{
    count_fd("ftruncate", fd);
    REAL(ftruncate64, int, (int, off64_t));
    return real_ftruncate64(fd, length);
}
