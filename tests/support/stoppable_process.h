#pragma once
// A child process of a test that the file-call shim may stop (SIGSTOP at a
// counted call or a rename) until the test continues it.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>

#include <csignal>

#include <sys/types.h>

namespace TestSupport {

// Whether a process is stopped (SIGSTOP): its state in /proc is "T".
inline bool ProcessIsStopped(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.size() > close + 2 && line[close + 2] == 'T';
}

// A QProcess whose child may be stopped: one still running at the end is
// killed, continued and waited for.
class CStoppableProcess : public QProcess
{
public:
    ~CStoppableProcess() override
    {
        if (state() == QProcess::Running) {
            kill();
            ::kill(pid_t(processId()), SIGCONT);
            waitForFinished();
        }
    }
    bool Stopped() const { return ProcessIsStopped(processId()); }
    // SIGCONT; false when it could not be sent (never to the process group
    // of a pid 0: the child has ended then).
    bool Continue() { return processId() > 0 && ::kill(pid_t(processId()), SIGCONT) == 0; }
};

} // namespace TestSupport
