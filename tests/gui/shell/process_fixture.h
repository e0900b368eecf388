#pragma once
// Runs the built program as real processes with a temporary home folder.

#include "gui/shell/hdr_application.h"
#include "tests/support/sanitizer_scale.h"
#include "tests/support/whole_output.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSharedMemory>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

// A focus stack opened from a file manager: count paths of about 100 bytes
// each, with blanks and non-ASCII, told apart by tag.
inline QStringList FocusStackPaths(int count, const QString& tag)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        QString path = QStringLiteral("/home/fotografin/Bilder/Fokus Stapel %1 Käfer ß/写真 %2 ")
                           .arg(tag)
                           .arg(i, 4, 10, QLatin1Char('0'));
        path += QString(qMax(0, 96 - int(path.toUtf8().size())), QLatin1Char('x')) + QStringLiteral(".jpg");
        paths << path;
    }
    return paths;
}

class ProgramProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Home.isValid());
        QDir(m_Home.path()).mkpath(QStringLiteral("tmp"));
        m_Program = QStringLiteral(TARVO_PATH);
    }

    void TearDown() override
    {
        killRunning();
        // A killed instance leaves its block; detaching the last attachment removes it.
        const QByteArray saved = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmpDir().toLocal8Bit());
        for (const QString& home : { m_Home.path(), m_strHome }) {
            if (home.isEmpty())
                continue;
            QSharedMemory block(CInstanceBlock::instanceBlockKey(QStringLiteral("GQADQ_CWJNTE_6_3_SRK7N664"),
                                                                 home + QStringLiteral("/Tarvo 6 Pro/")));
            if (block.attach())
                block.detach();
        }
        qputenv("TMPDIR", saved);
    }

    // Ends every process started; their output goes too (a later process
    // may get a freed one's address).
    void killRunning()
    {
        for (auto& p : m_Running) {
            p->kill();
            p->waitForFinished(5000);
            m_Seen.erase(p.get());
        }
        m_Running.clear();
    }

    QString tmpDir() const { return m_Home.path() + QStringLiteral("/tmp"); }
    // The home folder the next processes get: the test's own unless m_strHome names another.
    QString home() const { return m_strHome.isEmpty() ? m_Home.path() : m_strHome; }
    QString userFolder() const { return home() + QStringLiteral("/Tarvo 6 Pro/"); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home());
        env.insert(QStringLiteral("TMPDIR"), tmpDir());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), tmpDir());
        env.remove(QStringLiteral("HOME_FOR_TESTS"));
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        return env;
    }

    std::unique_ptr<QProcess> makeProcess(const QStringList& arguments) const
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(environment());
        p->setProgram(m_Program);
        p->setArguments(arguments);
        return p;
    }

    // Runs to its end; the exit code, -100 when it did not end in time.
    int run(const QStringList& arguments, QByteArray* output = nullptr, int timeoutMs = 60000)
    {
        return runWith(environment(), arguments, output, timeoutMs);
    }
    // The same in another environment.
    int runWith(const QProcessEnvironment& env, const QStringList& arguments, QByteArray* output = nullptr,
                int timeoutMs = 60000)
    {
        auto p = makeProcess(arguments);
        p->setProcessEnvironment(env);
        p->start();
        if (!p->waitForFinished(timeoutMs)) {
            reportHung(*p);
            p->kill();
            p->waitForFinished();
            return -100;
        }
        if (output != nullptr)
            *output = p->readAllStandardOutput();
        return p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -101;
    }

    // What a run that did not end had done: where its threads wait (with
    // their stacks where gdb is there), its output and the user folder's
    // start log; whole in a file under the build's test-logs, each part's
    // end in the log.
    void reportHung(QProcess& p) const
    {
        const QString task = QStringLiteral("/proc/%1/task").arg(p.processId());
        QByteArray where;
        for (const QString& tid : QDir(task).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            where += tid.toLatin1() + ' ' + readFile(task + QLatin1Char('/') + tid + QStringLiteral("/wchan")) + ' ';
        QByteArray stacks;
        const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
        if (!gdb.isEmpty()) {
            QProcess trace;
            trace.setProcessChannelMode(QProcess::MergedChannels);
            trace.start(gdb, { QStringLiteral("-batch"), QStringLiteral("-p"), QString::number(p.processId()),
                               QStringLiteral("-ex"), QStringLiteral("thread apply all bt") });
            if (trace.waitForFinished(60000))
                stacks = trace.readAll();
            else
                trace.kill();
        }
        const QByteArray out = p.readAllStandardOutput();
        const QByteArray err = p.readAllStandardError();
        const QByteArray startLog = readFile(userFolder() + QStringLiteral("startup.log"));
        const QByteArray command = p.arguments().join(QLatin1Char(' ')).toLocal8Bit();
        const QByteArray head = "The run of \"" + command + "\" did not end in time; its threads wait in: " + where;
        const QString whole = TestSupport::WriteWholeOutput(head + '\n' + stacks + "\nits output:\n" + out +
                                                                "\nits error output:\n" + err + "\nthe start log:\n" +
                                                                startLog + '\n',
                                                            QStringLiteral("hung-run"));
        const QByteArray file = whole.isEmpty() ? QByteArray("(no file could hold it)") : QFile::encodeName(whole);
        std::printf("%s\nthe whole report: %s\n%s\nits output:\n%s\n%s\nthe start log:\n%s\n", head.constData(),
                    file.constData(), stacks.right(12000).constData(), out.right(3000).constData(),
                    err.right(3000).constData(), startLog.right(3000).constData());
        std::fflush(stdout);
    }

    // Starts an instance and waits until its start-up is complete.
    QProcess* start(const QStringList& arguments = {})
    {
        auto p = makeProcess(arguments);
        p->start();
        QProcess* raw = p.get();
        m_Running.push_back(std::move(p));
        waitForOutput(raw, "Startup-Time: ");
        return raw;
    }

    // Reads the process's output until it holds text, the process ends or
    // 60 s pass.
    bool waitForOutput(QProcess* p, const QByteArray& text)
    {
        QByteArray& seen = m_Seen[p];
        const QDeadlineTimer deadline(60000);
        while (!seen.contains(text) && !deadline.hasExpired() && p->state() != QProcess::NotRunning) {
            p->waitForReadyRead(100);
            seen += p->readAllStandardOutput();
        }
        seen += p->readAllStandardOutput();
        return seen.contains(text);
    }
    QByteArray seen(QProcess* p) { return m_Seen[p]; }

    // Reads the process's output until the condition holds on it, the
    // process ends or two minutes (scaled for the sanitizers) pass.
    bool waitForSeen(QProcess* p, const std::function<bool(const QByteArray&)>& condition, int pollMs = 100)
    {
        QByteArray& seen = m_Seen[p];
        const QDeadlineTimer deadline(120000 * TestSupport::kSanitizerSlowdown);
        while (!condition(seen) && !deadline.hasExpired() && p->state() == QProcess::Running) {
            p->waitForReadyRead(pollMs);
            seen += p->readAllStandardOutput();
        }
        seen += p->readAllStandardOutput();
        return condition(seen);
    }

    // The first visible X window of the process whose title matches, or empty.
    static QString VisibleWindow(qint64 pid, const QString& title)
    {
        QProcess x;
        x.start(QStringLiteral("xdotool"), { QStringLiteral("search"), QStringLiteral("--all"),
                                             QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                             QString::number(pid), QStringLiteral("--name"), title });
        if (!x.waitForFinished(10000)) {
            x.kill();
            x.waitForFinished();
            return {};
        }
        return QString::fromLocal8Bit(x.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')).value(0);
    }

    // The id of the process's visible window of that title, once it shows
    // (empty when the process ended or the time ran out).
    QString waitForWindow(QProcess* p, const QString& title)
    {
        QString id;
        waitForSeen(p, [&](const QByteArray&) {
            id = VisibleWindow(p->processId(), title);
            return !id.isEmpty();
        });
        return id;
    }

    // The rest of each output line that starts with prefix, in order.
    static QList<QByteArray> LinesAfter(const QByteArray& output, const QByteArray& prefix)
    {
        QList<QByteArray> found;
        for (const QByteArray& line : output.split('\n'))
            if (line.startsWith(prefix))
                found << line.mid(prefix.size());
        return found;
    }

    QByteArray readFile(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_Home;
    QString m_strHome;
    QString m_Program;
    std::vector<std::unique_ptr<QProcess>> m_Running;
    std::map<QProcess*, QByteArray> m_Seen;
};
