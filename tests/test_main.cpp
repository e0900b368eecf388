#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

#if defined(__SANITIZE_THREAD__)
#include <dlfcn.h>
#include <sched.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

// A child started through clone() sharing this process's memory (QProcess
// starts its children so): the thread sanitizer's hook for clone() runs the
// child's part on the starting thread's own sanitizer state, which then no
// longer sees that thread's synchronisation, and races that are not there
// are reported. Tests start children with TestSupport::RunChild
// (tests/support/child_process.h, posix_spawn); such a start ends the
// program here, naming the cause, instead of a false report later.
extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...) noexcept
{
    if ((flags & CLONE_VM) && !(flags & CLONE_THREAD)) {
        std::fprintf(stderr, "A child process was started through clone() with CLONE_VM (QProcess?): under the "
                             "thread sanitizer start it with TestSupport::RunChild (posix_spawn).\n");
        std::abort();
    }
    va_list rest;
    va_start(rest, arg);
    void* parentTid = va_arg(rest, void*);
    void* tls = va_arg(rest, void*);
    void* childTid = va_arg(rest, void*);
    va_end(rest);
    using TClone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const TClone next = reinterpret_cast<TClone>(dlsym(RTLD_NEXT, "clone"));
    return next(fn, stack, flags, arg, parentTid, tls, childTid);
}
#endif

// An X server started by xvfb-run sends SIGUSR1 to the process id of its
// parent at every reset, also once that parent has ended: on a busy machine
// the id can by then be a test program's. None of them uses the signal, so
// it is taken and dropped. A handler (unlike SIG_IGN) is reset at exec, so
// the programs the tests start get the signal's default.
static void DropStraySigusr1(int) {}

// Every test program gets a QApplication (offscreen in tests), so widget and
// thread-pool code behaves as in the program.
int main(int argc, char** argv)
{
    struct sigaction drop {};
    drop.sa_handler = DropStraySigusr1;
    drop.sa_flags = SA_RESTART;
    sigemptyset(&drop.sa_mask);
    sigaction(SIGUSR1, &drop, nullptr);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings files go to a home folder of this run, never the user's own.
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("HOME_FOR_TESTS") && home.isValid())
        qputenv("HOME_FOR_TESTS", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
