#pragma once
// Child processes of tests, started with posix_spawn rather than QProcess.
// QProcess starts its child with glibc's clone() (CLONE_VM | CLONE_VFORK);
// GCC's thread sanitizer intercepts clone() and its child-side hook runs on
// the parent thread's own sanitizer state, after which the sanitizer no
// longer sees that thread's synchronisation and reports races that are not
// there. glibc's posix_spawn clones through its own internal call, which the
// sanitizer does not intercept, and the new process runs nothing of ours
// before it starts the program.

#include <QByteArray>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

namespace TestSupport {

struct SChildOptions
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    bool merged = false;    // standard error into the output
    int timeoutMs = 60000;  // then the child is killed
    bool oneCore = false;   // the child may run on one core (the first the calling thread may use)
};

struct SChildRun
{
    bool started = false;     // the program was found and started
    bool finished = false;    // it ended within the time
    bool normalExit = false;  // it returned an exit code (no signal ended it)
    int exitCode = -1;
    QByteArray out;  // its standard output (with its standard error when merged)
    QByteArray err;  // its standard error when not merged
    QString error;   // why it did not start or finish

    bool Ok() const { return finished && normalExit && exitCode == 0; }
};

namespace ChildDetail {

enum class ERead { Data, Empty, End };

// Reads what the descriptor holds into `to`: Empty when a descriptor that
// does not block holds nothing now, End at its end (or an error).
inline ERead ReadSome(int fd, QByteArray& to)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            to.append(buffer, qsizetype(n));
            return ERead::Data;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && errno == EAGAIN ? ERead::Empty : ERead::End;
    }
}

} // namespace ChildDetail

// Runs the program (a name without a slash is looked for on the PATH) to its
// end, standard input empty, and gives its output and exit code.
inline SChildRun RunChild(const QString& program, const QStringList& arguments, const SChildOptions& options = {})
{
    SChildRun run;
    int outPipe[2] = { -1, -1 }, errPipe[2] = { -1, -1 };
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || (!options.merged && ::pipe2(errPipe, O_CLOEXEC) != 0)) {
        run.error = QStringLiteral("no pipe: ") + QString::fromLocal8Bit(std::strerror(errno));
        for (int fd : { outPipe[0], outPipe[1] })
            if (fd >= 0)
                ::close(fd);
        return run;
    }
    std::vector<QByteArray> strings = { QFile::encodeName(program) };
    for (const QString& a : arguments)
        strings.push_back(a.toLocal8Bit());
    const size_t argc = strings.size();
    for (const QString& e : options.env.toStringList())
        strings.push_back(e.toLocal8Bit());
    std::vector<char*> argv, envp;
    for (size_t i = 0; i < strings.size(); ++i)
        (i < argc ? argv : envp).push_back(strings[i].data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    ::posix_spawn_file_actions_adddup2(&actions, options.merged ? outPipe[1] : errPipe[1], 2);
    // The new process takes the calling thread's cores: this thread is held
    // to one of them while it starts the child.
    cpu_set_t saved;
    CPU_ZERO(&saved);
    bool pinned = false;
    if (options.oneCore) {
        const bool known = ::sched_getaffinity(0, sizeof(saved), &saved) == 0;
        for (int cpu = 0; known && cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &saved)) {
                cpu_set_t one;
                CPU_ZERO(&one);
                CPU_SET(cpu, &one);
                pinned = ::sched_setaffinity(0, sizeof(one), &one) == 0;
                break;
            }
        }
        if (!pinned) {
            run.error = QStringLiteral("cannot hold the thread to one core");
            ::posix_spawn_file_actions_destroy(&actions);
            for (int fd : { outPipe[0], outPipe[1], errPipe[0], errPipe[1] })
                if (fd >= 0)
                    ::close(fd);
            return run;
        }
    }
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    if (pinned)
        ::sched_setaffinity(0, sizeof(saved), &saved);
    ::posix_spawn_file_actions_destroy(&actions);
    for (int fd : { outPipe[1], errPipe[1] })
        if (fd >= 0)
            ::close(fd);
    if (spawned != 0) {
        run.error = QStringLiteral("cannot start %1: %2").arg(program, QString::fromLocal8Bit(std::strerror(spawned)));
        for (int fd : { outPipe[0], errPipe[0] })
            if (fd >= 0)
                ::close(fd);
        return run;
    }
    run.started = true;

    // Reads both streams until the child has exited (its process descriptor
    // becomes readable), then what they still hold: a grandchild keeping a
    // stream open does not hold the wait. Without a process descriptor the
    // streams' end stands for the exit.
    const int exitFd = int(::syscall(SYS_pidfd_open, pid, 0));
    int fds[2] = { outPipe[0], errPipe[0] };
    QByteArray* into[2] = { &run.out, &run.err };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeoutMs);
    bool exited = false, timedOut = false;
    while (!exited && (exitFd >= 0 || fds[0] >= 0 || fds[1] >= 0)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p[3];
        int which[3], n = 0;
        for (int k = 0; k < 2; ++k)
            if (fds[k] >= 0) {
                p[n] = { fds[k], POLLIN, 0 };
                which[n++] = k;
            }
        if (exitFd >= 0) {
            p[n] = { exitFd, POLLIN, 0 };
            which[n++] = 2;
        }
        const int ready = ::poll(p, nfds_t(n), int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            run.error = QStringLiteral("poll: ") + QString::fromLocal8Bit(std::strerror(errno));
            timedOut = true;
            break;
        }
        for (int i = 0; i < n; ++i) {
            const int k = which[i];
            if (!p[i].revents)
                continue;
            if (k == 2) {
                exited = true;
            } else if (ChildDetail::ReadSome(fds[k], *into[k]) == ChildDetail::ERead::End) {
                ::close(fds[k]);
                fds[k] = -1;
            }
        }
    }
    for (int k = 0; k < 2; ++k) {
        if (fds[k] < 0)
            continue;
        if (exited) {
            ::fcntl(fds[k], F_SETFL, ::fcntl(fds[k], F_GETFL) | O_NONBLOCK);
            while (ChildDetail::ReadSome(fds[k], *into[k]) == ChildDetail::ERead::Data) {
            }
        }
        ::close(fds[k]);
    }
    if (exitFd >= 0)
        ::close(exitFd);
    if (timedOut) {
        ::kill(pid, SIGKILL);
        if (run.error.isEmpty())
            run.error = QStringLiteral("%1 did not end within %2 ms").arg(program).arg(options.timeoutMs);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.finished = !timedOut;
    run.normalExit = WIFEXITED(status);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace TestSupport
