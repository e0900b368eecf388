// The lock where the file system keeps no locks (flock fails in every child
// here, by a preload): its holder file excludes the others, programs that
// run at once take it one after the other, a holder file left by a process
// of this machine and pid namespace that runs no more is taken over (also by
// several at once), one of a running process, of another host, of another
// pid namespace, one that cannot be told from another machine's or that
// does not read is not, and a takeover never removes a holder file another
// program made after it read the gone one. A kill at any call of the
// holder's making, takeover and removal, and a power cut, leave nothing the
// next taker does not settle. Each case runs real processes on real files;
// the children and this process take a set identity (host, machine id,
// boot id), never the machine's.

#include "foundation/file_lock.h"

#include "tests/support/child_preload.h"
#include "tests/support/child_process.h"
#include "tests/support/sanitizer_scale.h"
#include "tests/support/stoppable_process.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Helper::CFileLock;

namespace {

const char* const c_szPath = "TARVO_HOLDER_CHILD_PATH";
const char* const c_szMode = "TARVO_HOLDER_CHILD_MODE";
const char* const c_szWait = "TARVO_HOLDER_CHILD_WAIT";
const char* const c_szLog = "TARVO_HOLDER_CHILD_LOG";
const char* const c_szRounds = "TARVO_HOLDER_CHILD_ROUNDS";
const char* const c_szGo = "TARVO_HOLDER_CHILD_GO";
const char* const c_szIdentity = "TARVO_HOLDER_CHILD_IDENTITY";  // "host machine boot", "-" for none

// The identity the children take (and this process, where it judges).
const char* const c_szHost = "atelier-sued.example";
const char* const c_szMachine = "5eedc0de5eedc0de5eedc0de5eedc0de";
const char* const c_szBoot = "0b007000-1111-4222-8333-444455556666";

QByteArray HolderFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

bool HolderWriteNew(const QString& path, const QByteArray& content)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, content.constData(), size_t(content.size())) == ssize_t(content.size());
    ::close(fd);
    return ok;
}

void HolderAppend(const QString& path, const QByteArray& line)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const ssize_t ignored = ::write(fd, line.constData(), size_t(line.size()));
    (void)ignored;
    ::close(fd);
}

QString HolderNamespace()
{
    char target[128] = {};
    const ssize_t n = ::readlink("/proc/self/ns/pid", target, sizeof(target) - 1);
    const QByteArray text = n > 0 ? QByteArray(target, qsizetype(n)) : QByteArray();
    return QString::fromLatin1(text.mid(text.indexOf('[') + 1).chopped(1));
}

// This process as the children judge it: the set identity, its real pid,
// start and pid namespace.
struct SThisProcess
{
    QString host;
    QString machine;
    QString boot;
    QString pidns;
    qint64 pid = 0;
    qint64 start = -1;
};

SThisProcess ThisProcess()
{
    SThisProcess me;
    me.host = QLatin1String(c_szHost);
    me.machine = QLatin1String(c_szMachine);
    me.boot = QLatin1String(c_szBoot);
    me.pidns = HolderNamespace();
    me.pid = qint64(::getpid());
    const QByteArray stat = HolderFileBytes(QStringLiteral("/proc/self/stat"));
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 1).simplified().split(' ');
    me.start = fields.size() > 19 ? fields[19].toLongLong() : -1;
    return me;
}

QString IdentityWords(const QString& host, const QString& machine, const QString& boot)
{
    const auto word = [](const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; };
    return word(host) + QLatin1Char(' ') + word(machine) + QLatin1Char(' ') + word(boot);
}

// The identity of "host machine boot" set in this process (its real pid
// namespace kept) for the scope; empty words: the system's.
class CSetIdentity
{
public:
    explicit CSetIdentity(const QString& words)
    {
        if (words.isEmpty())
            return;
        const QStringList parts = words.split(QLatin1Char(' '));
        const auto value = [&](int i) {
            return i < parts.size() && parts[i] != QLatin1String("-") ? parts[i] : QString();
        };
        Helper::LockHolder::SIdentity identity;
        identity.host = value(0);
        identity.machine = value(1);
        identity.boot = value(2);
        identity.pidns = HolderNamespace();
        Helper::LockHolder::SetIdentity(&identity);
    }
    ~CSetIdentity() { Helper::LockHolder::SetIdentity(nullptr); }
    CSetIdentity(const CSetIdentity&) = delete;
    CSetIdentity& operator=(const CSetIdentity&) = delete;
};

// A holder file's text as the format has it; pidns null: as the version
// before wrote it (no such line).
QByteArray HolderText(const QString& host, const QString& machine, const QString& boot, qint64 pid, qint64 start,
                      const char* id, const QString& pidns, const char* time = "2026-12-30T21:05:09Z")
{
    const auto word = [](const QString& text) { return text.isEmpty() ? QByteArray("-") : text.toUtf8(); };
    return "tarvo project lock holder\nhost " + word(host) + "\nmachine " + word(machine) + "\nboot " + word(boot) +
           "\npid " + QByteArray::number(pid) + "\nstart " + QByteArray::number(start) +
           (pidns.isNull() ? QByteArray() : "\npidns " + word(pidns)) + "\ntime " + time + "\nid " + id + "\n";
}

// This process's holder text (another start: start + 1, ...).
QByteArray MyHolder(const SThisProcess& me, qint64 start, const char* id)
{
    return HolderText(me.host, me.machine, me.boot, me.pid, start, id, me.pidns);
}

// A pid that runs no more: a child's, waited for.
qint64 EndedPid()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return qint64(pid);
}

// The file's time set before any boot (as one a power cut left long ago).
bool MakeOld(const QString& path)
{
    const struct timespec times[2] = { { 1000, 0 }, { 1000, 0 } };
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

const char* const c_szIdA = "0a1b2c3d4e5f60718293a4b5c6d7e8f9";
const char* const c_szIdB = "ffeeddccbbaa99887766554433221100";

// "key value" lines of a child's output, by key.
QByteArray HolderChildValue(const QByteArray& out, const QByteArray& key)
{
    for (const QByteArray& line : out.split('\n'))
        if (line.startsWith("holder-child " + key + ' '))
            return line.mid(key.size() + 14);
    return "<missing>";
}

TestSupport::SChildOptions HolderChildOptions(const QString& lock, const char* mode, int waitMs = 0)
{
    TestSupport::SChildOptions options = TestSupport::CaseChildOptions(60000 * TestSupport::kSanitizerSlowdown);
    options.env.insert(QLatin1String(c_szPath), lock);
    options.env.insert(QLatin1String(c_szMode), QLatin1String(mode));
    options.env.insert(QLatin1String(c_szWait), QString::number(waitMs));
    options.env.insert(QLatin1String(c_szIdentity), IdentityWords(QLatin1String(c_szHost), QLatin1String(c_szMachine),
                                                                  QLatin1String(c_szBoot)));
    TestSupport::NoFlockInChild(&options.env, QStringLiteral("ENOLCK"));
    return options;
}

QStringList HolderChildArguments()
{
    return { QStringLiteral("--gtest_filter=LockHolderChild.ActsAsTold") };
}

TestSupport::SChildRun RunHolderChild(const TestSupport::SChildOptions& options)
{
    return TestSupport::RunChild(QCoreApplication::applicationFilePath(), HolderChildArguments(), options);
}

// Names in folder, hidden ones included.
QStringList HolderNames(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A child running beside the test (started, perhaps stopped by the shim).
class CRunningChild
{
public:
    bool Start(const TestSupport::SChildOptions& options)
    {
        m_Process.setProcessEnvironment(options.env);
        m_Process.setProcessChannelMode(QProcess::MergedChannels);
        m_Process.start(QCoreApplication::applicationFilePath(), HolderChildArguments());
        return m_Process.waitForStarted();
    }
    // Waits until the output holds text, or the child is stopped.
    bool WaitFor(const std::function<bool()>& condition)
    {
        const QDeadlineTimer deadline(60000 * TestSupport::kSanitizerSlowdown);
        while (!condition() && m_Process.state() == QProcess::Running && !deadline.hasExpired()) {
            m_Process.waitForReadyRead(20);
            m_Out += m_Process.readAll();
        }
        m_Out += m_Process.readAll();
        return condition();
    }
    bool Stopped() const { return m_Process.Stopped(); }
    bool Says(const QByteArray& text)
    {
        m_Out += m_Process.readAll();
        return m_Out.contains(text);
    }
    void Continue() { m_Process.Continue(); }
    bool Finish()
    {
        const bool ended = m_Process.waitForFinished(60000 * TestSupport::kSanitizerSlowdown);
        m_Out += m_Process.readAll();
        return ended && m_Process.exitStatus() == QProcess::NormalExit && m_Process.exitCode() == 0;
    }
    const QByteArray& out() const { return m_Out; }

private:
    TestSupport::CStoppableProcess m_Process;
    QByteArray m_Out;
};

} // namespace

// The child: takes the lock as told and tells what it found.
//   take:   one acquire (waiting as told), the note written, let go
//   die:    takes it, writes its note and is killed holding it
//   rounds: takes it again and again, logging when it holds it
//   hold:   takes it and holds it until the go file is there
TEST(LockHolderChild, ActsAsTold)
{
    const QString path = qEnvironmentVariable(c_szPath);
    if (path.isEmpty())
        GTEST_SKIP() << "the child of the LockHolder cases";
    const QString mode = qEnvironmentVariable(c_szMode);
    const int waitMs = qEnvironmentVariableIntValue(c_szWait);
    const CSetIdentity identity(qEnvironmentVariable(c_szIdentity));
    const QByteArray note = "tarvo project save\nnew " + QByteArray(c_szIdA) + "\nold -\nini -\n";
    if (mode == QLatin1String("rounds")) {
        const QString log = qEnvironmentVariable(c_szLog);
        const int rounds = qEnvironmentVariableIntValue(c_szRounds);
        const QByteArray pid = QByteArray::number(qint64(::getpid()));
        for (int i = 0; i < rounds; ++i) {
            CFileLock lock(path);
            QString why;
            ASSERT_EQ(lock.acquire(30000 * TestSupport::kSanitizerSlowdown, &why), CFileLock::eLOCKED)
                << why.toStdString();
            ASSERT_TRUE(lock.byHolderFile());
            HolderAppend(log, "in " + pid + "\n");
            ::usleep(2000);
            HolderAppend(log, "out " + pid + "\n");
            lock.release(true);
        }
        std::printf("holder-child rounds done\n");
        std::fflush(stdout);
        return;
    }
    CFileLock lock(path);
    QString why;
    const CFileLock::EResult result = lock.acquire(waitMs, &why);
    std::printf("holder-child result %d\nholder-child holder %d\nholder-child note %s\nholder-child reason %s\n"
                "holder-child notice %s\nholder-child holderfile %s\n",
                int(result), int(lock.byHolderFile()), lock.foundNote().toHex().constData(),
                why.toUtf8().toHex().constData(), lock.holderNotice().toUtf8().toHex().constData(),
                HolderFileBytes(lock.holderPath()).toHex().constData());
    std::fflush(stdout);
    if (result != CFileLock::eLOCKED)
        return;
    ASSERT_TRUE(lock.writeNote(note));
    if (mode == QLatin1String("die")) {
        std::printf("holder-child locked\n");
        std::fflush(stdout);
        ::raise(SIGKILL);
    }
    if (mode == QLatin1String("hold")) {
        std::printf("holder-child locked\n");
        std::fflush(stdout);
        const QString go = qEnvironmentVariable(c_szGo);
        while (!QFileInfo::exists(go))
            ::usleep(5000);
    }
    lock.release(true);
}

// Four programs at once, each taking the lock eight times, beside a holder
// file a killed program left: never two hold it at the same time (each
// "in" is followed by the same program's "out"), every round ends, and
// nothing of the lock is left afterwards.
TEST(LockHolder, ProgramsWithoutFileLocksHoldTheLockOneAtATime)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("share"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString lock = folder + QStringLiteral("/.p.tarvoProject.lock");
    const QString log = dir.filePath(QStringLiteral("rounds.log"));
    // The leftover of a program killed while it held the lock.
    const TestSupport::SChildRun died = RunHolderChild(HolderChildOptions(lock, "die"));
    ASSERT_TRUE(died.finished && !died.normalExit) << died.out.toStdString();
    ASSERT_TRUE(QFileInfo::exists(lock + QStringLiteral(".holder")));

    constexpr int kPrograms = 4;
    constexpr int kRounds = 8;
    std::vector<TestSupport::SChildRun> runs(kPrograms);
    std::vector<std::thread> threads;
    for (int i = 0; i < kPrograms; ++i)
        threads.emplace_back([&, i] {
            TestSupport::SChildOptions options = HolderChildOptions(lock, "rounds");
            options.env.insert(QLatin1String(c_szLog), log);
            options.env.insert(QLatin1String(c_szRounds), QString::number(kRounds));
            options.timeoutMs = 120000 * TestSupport::kSanitizerSlowdown;
            runs[size_t(i)] = RunHolderChild(options);
        });
    for (std::thread& t : threads)
        t.join();
    for (const TestSupport::SChildRun& run : runs) {
        EXPECT_TRUE(run.Ok()) << run.error.toStdString() << run.out.right(2000).toStdString()
                              << run.err.right(2000).toStdString();
        EXPECT_TRUE(run.out.contains("holder-child rounds done")) << run.out.right(2000).toStdString();
    }
    const QList<QByteArray> lines = HolderFileBytes(log).trimmed().split('\n');
    EXPECT_EQ(lines.size(), 2 * kPrograms * kRounds);
    std::map<QByteArray, int> held;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        EXPECT_TRUE(lines[i].startsWith("in ")) << i << ": " << lines[i].toStdString();
        EXPECT_EQ(lines[i + 1], "out " + lines[i].mid(3)) << "two programs held the lock at line " << i;
        ++held[lines[i].mid(3)];
    }
    EXPECT_EQ(held.size(), size_t(kPrograms));
    for (const auto& [pid, count] : held)
        EXPECT_EQ(count, kRounds) << pid.toStdString();
    // The killed program's note went with the first settling holder; then
    // each let go removing its files.
    EXPECT_TRUE(HolderNames(folder).isEmpty()) << HolderNames(folder).join(' ').toStdString();
}

// A holder file at the lock: taken over when its end is proven (a program
// killed holding it, an id that now names a process of another start, a
// process of an earlier boot, also with a gate a killed taker left, a file
// that does not read older than this boot), never when its process runs,
// when it is of another host or pid namespace, of the version before, when
// its machine cannot be told apart (the reason names the host, the process
// and the time, and tells to remove it once that program has ended) or when
// it does not read and is of this boot. A refused try makes no file.
TEST(LockHolder, AHolderFileIsTakenOverOnlyWhenItsProcessRunsNoMore)
{
    const SThisProcess me = ThisProcess();
    ASSERT_FALSE(me.pidns.isEmpty());
    ASSERT_GE(me.start, 0);
    const QByteArray alive = MyHolder(me, me.start, c_szIdA);
    const QByteArray whole = MyHolder(me, me.start + 1, c_szIdA);
    const QByteArray named = "Prozessnummer " + QByteArray::number(me.pid) + " auf dem Rechner " + me.host.toUtf8();
    struct SCase
    {
        const char* name;
        QByteArray holder;  // empty: a killed program's leftover
        QByteArray gate;    // a gate beside, by the holder's id
        bool old;           // the holder file's time before this boot
        bool taken;
        QByteArray notice;  // part of the notice (busy); empty: none
    };
    const SCase cases[] = {
        { "a program killed holding it", QByteArray(), QByteArray(), false, true, QByteArray() },
        { "an id of a process of another start", whole, QByteArray(), false, true, QByteArray() },
        { "an id that runs no more", MyHolder({ me.host, me.machine, me.boot, me.pidns, EndedPid() }, 5, c_szIdA),
          QByteArray(), false, true, QByteArray() },
        { "a process of an earlier boot",
          HolderText(me.host, me.machine, QStringLiteral("00000000-0000-4000-8000-000000000000"), me.pid, me.start,
                     c_szIdA, QString()),
          QByteArray(), false, true, QByteArray() },
        { "a gate of a taker killed in its takeover", whole, MyHolder(me, me.start + 2, c_szIdB), false, true,
          QByteArray() },
        { "an empty holder file older than this boot", QByteArray(""), QByteArray(), true, true, QByteArray() },
        { "a running process", alive, QByteArray(), false, false, QByteArray() },
        { "another host",
          HolderText(QStringLiteral("atelier-nord.example"), QString(), QString(), 4242, 777, c_szIdA, QString()),
          QByteArray(), false, false, "atelier-nord.example" },
        { "another machine of the same name",
          HolderText(me.host, QStringLiteral("0123456789abcdef0123456789abcdef"), me.boot, me.pid, me.start, c_szIdA,
                     me.pidns),
          QByteArray(), false, false, named },
        { "no machine id in the holder file",
          HolderText(me.host, QString(), me.boot, me.pid, me.start + 1, c_szIdA, me.pidns), QByteArray(), false, false,
          named },
        { "another pid namespace",
          HolderText(me.host, me.machine, me.boot, me.pid, me.start + 1, c_szIdA, QStringLiteral("4026531999")),
          QByteArray(), false, false, named },
        { "the version before, of this boot", HolderText(me.host, me.machine, me.boot, me.pid, me.start + 1, c_szIdA,
                                                         QString()),
          QByteArray(), false, false, named },
        { "an empty holder file", QByteArray(""), QByteArray(), false, false, "keinen lesbaren Halter" },
        { "a holder file cut short", whole.left(whole.size() - 5), QByteArray(), false, false,
          "keinen lesbaren Halter" },
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int index = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.filePath(QStringLiteral("case%1").arg(index++));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString lock = folder + QStringLiteral("/.p.tarvoProject.lock");
        const QString holder = lock + QStringLiteral(".holder");
        QByteArray foundNote;
        if (c.holder.isNull()) {
            const TestSupport::SChildRun died = RunHolderChild(HolderChildOptions(lock, "die"));
            ASSERT_TRUE(died.finished && !died.normalExit) << died.out.toStdString();
            foundNote = HolderFileBytes(lock);
            ASSERT_TRUE(foundNote.startsWith("tarvo project save"));
        } else {
            ASSERT_TRUE(HolderWriteNew(holder, c.holder));
            if (c.old)
                ASSERT_TRUE(MakeOld(holder));
            if (!c.gate.isEmpty())
                ASSERT_TRUE(HolderWriteNew(holder + QLatin1Char('.') + QLatin1String(c_szIdA), c.gate));
        }
        const QStringList before = HolderNames(folder);
        const QByteArray holderBefore = HolderFileBytes(holder);
        const TestSupport::SChildRun run = RunHolderChild(HolderChildOptions(lock, "take", 200));
        ASSERT_TRUE(run.Ok()) << run.error.toStdString() << run.out.toStdString() << run.err.toStdString();
        const QByteArray reason = QByteArray::fromHex(HolderChildValue(run.out, "reason"));
        const QByteArray notice = QByteArray::fromHex(HolderChildValue(run.out, "notice"));
        if (c.taken) {
            EXPECT_EQ(HolderChildValue(run.out, "result"), QByteArray::number(int(CFileLock::eLOCKED))) << reason.toStdString();
            EXPECT_EQ(HolderChildValue(run.out, "holder"), "1");
            EXPECT_EQ(QByteArray::fromHex(HolderChildValue(run.out, "note")), foundNote);
            // Its own holder file while it held the lock: this host, its process.
            const QByteArray own = QByteArray::fromHex(HolderChildValue(run.out, "holderfile"));
            EXPECT_TRUE(own.startsWith("tarvo project lock holder\nhost " + me.host.toUtf8() + "\n"))
                << own.toStdString();
            EXPECT_TRUE(own.contains("\npid ")) << own.toStdString();
            EXPECT_NE(own, holderBefore);
            // Let go: nothing of the lock left, the gate gone too.
            EXPECT_TRUE(HolderNames(folder).isEmpty()) << HolderNames(folder).join(' ').toStdString();
        } else {
            EXPECT_EQ(HolderChildValue(run.out, "result"), QByteArray::number(int(CFileLock::eBUSY)));
            EXPECT_EQ(HolderChildValue(run.out, "holder"), "0");
            // Nothing touched: the holder file as it was, and no lock file
            // made by the refused try.
            EXPECT_EQ(HolderFileBytes(holder), holderBefore);
            EXPECT_EQ(HolderNames(folder), before);
            if (c.notice.isEmpty()) {
                EXPECT_TRUE(notice.isEmpty()) << notice.toStdString();
                EXPECT_EQ(reason, "ein anderes Programm hält die Sperre");
            } else {
                EXPECT_EQ(reason, notice);
                EXPECT_TRUE(notice.contains(holder.toUtf8())) << notice.toStdString();
                EXPECT_TRUE(notice.contains(c.notice)) << notice.toStdString();
            }
        }
    }
    // The host's refusal in full: the host, the process, the local time it
    // was taken and what to do.
    const QString folder = dir.filePath(QStringLiteral("case7"));
    const QString lock = folder + QStringLiteral("/.p.tarvoProject.lock");
    const TestSupport::SChildRun run = RunHolderChild(HolderChildOptions(lock, "take"));
    const QString since = QDateTime::fromString(QStringLiteral("2026-12-30T21:05:09Z"), Qt::ISODate)
                              .toLocalTime()
                              .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromHex(HolderChildValue(run.out, "notice"))),
              QStringLiteral("die Sperrdatei %1.holder nennt als Halter das Programm mit der Prozessnummer 4242 auf "
                             "dem Rechner atelier-nord.example (seit %2); entfernen Sie sie bitte, sobald dieses "
                             "Programm beendet ist")
                  .arg(lock, since));
}

// A takeover stopped after it read the gone holder file, just before its
// gate: meanwhile the gone one went and a running program made its own
// holder file there (another program's takeover, and one of this test
// itself). Continued, the stopped one leaves that holder file alone, finds
// the lock held, and leaves no gate behind.
TEST(LockHolder, ATakeoverNeverRemovesAHolderFileMadeAfterItReadTheGoneOne)
{
    const SThisProcess me = ThisProcess();
    const QByteArray gone = MyHolder(me, me.start + 1, c_szIdA);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The call that makes the gate, counted in a takeover that runs through.
    const QString counted = dir.filePath(QStringLiteral("count"));
    ASSERT_TRUE(QDir().mkpath(counted));
    ASSERT_TRUE(HolderWriteNew(counted + QStringLiteral("/.p.tarvoProject.lock.holder"), gone));
    TestSupport::SChildOptions trace = HolderChildOptions(counted + QStringLiteral("/.p.tarvoProject.lock"), "take");
    const QString calls = dir.filePath(QStringLiteral("calls.txt"));
    trace.env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(NO_FLOCK_SHIM_PATH " " FILE_CALL_SHIM_PATH));
    trace.env.insert(QStringLiteral("TARVO_SHIM_DIR"), counted);
    trace.env.insert(QStringLiteral("TARVO_SHIM_CALLS"), calls);
    const TestSupport::SChildRun traced = RunHolderChild(trace);
    ASSERT_TRUE(traced.Ok()) << traced.out.toStdString() << traced.err.toStdString();
    ASSERT_EQ(HolderChildValue(traced.out, "result"), QByteArray::number(int(CFileLock::eLOCKED)));
    long gateCall = 0;
    for (const QByteArray& line : HolderFileBytes(calls).split('\n'))
        if (gateCall == 0 && line.startsWith("call ") && line.endsWith(".holder." + QByteArray(c_szIdA)))
            gateCall = line.split(' ')[1].toLong();
    ASSERT_GT(gateCall, 0) << HolderFileBytes(calls).toStdString();

    for (const bool byProgram : { true, false }) {
        SCOPED_TRACE(byProgram ? "another program took it over" : "a running process's holder file");
        const QString folder = dir.filePath(byProgram ? QStringLiteral("program") : QStringLiteral("made"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString lock = folder + QStringLiteral("/.p.tarvoProject.lock");
        const QString holder = lock + QStringLiteral(".holder");
        ASSERT_TRUE(HolderWriteNew(holder, gone));
        TestSupport::SChildOptions options = trace;
        options.env.insert(QLatin1String(c_szPath), lock);
        options.env.insert(QStringLiteral("TARVO_SHIM_DIR"), folder);
        options.env.remove(QStringLiteral("TARVO_SHIM_CALLS"));
        options.env.insert(QStringLiteral("TARVO_SHIM_CALL"), QString::number(gateCall));
        options.env.insert(QStringLiteral("TARVO_SHIM_CALL_ACTION"), QStringLiteral("stop"));
        CRunningChild stopped;
        ASSERT_TRUE(stopped.Start(options));
        ASSERT_TRUE(stopped.WaitFor([&] { return stopped.Stopped(); })) << stopped.out().toStdString();
        ASSERT_TRUE(stopped.Says("SIGSTOP before call " + QByteArray::number(qlonglong(gateCall)) + " (link " +
                                 QFile::encodeName(holder) + '.' + c_szIdA + ")"))
            << stopped.out().toStdString();

        CRunningChild other;
        QString go = dir.filePath(QStringLiteral("go-%1").arg(int(byProgram)));
        if (byProgram) {
            TestSupport::SChildOptions holdOptions = HolderChildOptions(lock, "hold");
            holdOptions.env.insert(QLatin1String(c_szGo), go);
            ASSERT_TRUE(other.Start(holdOptions));
            ASSERT_TRUE(other.WaitFor([&] { return other.Says("holder-child locked"); })) << other.out().toStdString();
        } else {
            ASSERT_TRUE(QFile::remove(holder));
            ASSERT_TRUE(HolderWriteNew(holder, MyHolder(me, me.start, c_szIdB)));
        }
        const QByteArray made = HolderFileBytes(holder);
        ASSERT_NE(made, gone);

        stopped.Continue();
        ASSERT_TRUE(stopped.Finish()) << stopped.out().toStdString();
        EXPECT_EQ(HolderChildValue(stopped.out(), "result"), QByteArray::number(int(CFileLock::eBUSY)))
            << stopped.out().toStdString();
        EXPECT_EQ(HolderFileBytes(holder), made);
        // The holder's lock file, where a program holds it; none made by
        // the refused try.
        EXPECT_EQ(HolderNames(folder),
                  byProgram ? QStringList({ QStringLiteral(".p.tarvoProject.lock"),
                                            QStringLiteral(".p.tarvoProject.lock.holder") })
                            : QStringList({ QStringLiteral(".p.tarvoProject.lock.holder") }));
        if (byProgram) {
            // The note the holder wrote is still there; its end removes all.
            EXPECT_TRUE(HolderFileBytes(lock).startsWith("tarvo project save\n"));
            ASSERT_TRUE(HolderWriteNew(go, "go"));
            EXPECT_TRUE(other.Finish()) << other.out().toStdString();
            EXPECT_TRUE(HolderNames(folder).isEmpty()) << HolderNames(folder).join(' ').toStdString();
        }
    }
}

// A wait in the GUI thread ends at once, busy, when the wait-end query says
// the program ends, and not before; a single try still comes first.
TEST(LockHolder, AWaitEndsAtOnceWhenTheProgramEnds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral(".p.tarvoProject.lock"));
    CFileLock holder(path);
    ASSERT_EQ(holder.acquire(0), CFileLock::eLOCKED);
    bool ending = false;
    int asked = 0;
    const auto previous = CFileLock::setWaitEndQuery([&] {
        ++asked;
        return ending;
    });
    QTimer timer;
    timer.setSingleShot(true);
    QElapsedTimer clock;
    qint64 endedAt = -1;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ending = true;
        endedAt = clock.elapsed();
    });
    timer.start(300);
    clock.start();
    CFileLock waiter(path);
    QString why;
    EXPECT_EQ(waiter.acquire(20000, &why), CFileLock::eBUSY);
    const qint64 took = clock.elapsed();
    EXPECT_TRUE(waiter.waitEnded());
    EXPECT_EQ(why, QStringLiteral("ein anderes Programm hält die Sperre"));
    ASSERT_GE(endedAt, 0);
    EXPECT_GE(took, endedAt);
    EXPECT_LT(took - endedAt, 1000 * TestSupport::kSanitizerSlowdown);
    EXPECT_GT(asked, 1);
    // Once the program ends no wait waits; the lock is still taken when free.
    EXPECT_EQ(waiter.acquire(20000), CFileLock::eBUSY);
    EXPECT_LT(clock.elapsed() - took, 1000 * TestSupport::kSanitizerSlowdown);
    holder.release(true);
    EXPECT_EQ(waiter.acquire(20000), CFileLock::eLOCKED);
    EXPECT_FALSE(waiter.waitEnded());
    waiter.release(true);
    // A wait that runs to its deadline did not end early.
    ending = false;
    ASSERT_EQ(holder.acquire(0), CFileLock::eLOCKED);
    EXPECT_EQ(waiter.acquire(100), CFileLock::eBUSY);
    EXPECT_FALSE(waiter.waitEnded());
    holder.release(true);
    CFileLock::setWaitEndQuery(previous);
}

// How a holder file is judged, with and without a machine id on this side:
// its end is proven only on this machine (both machine ids there and equal)
// by another boot, or in this pid namespace by a pid that runs no more or
// names a process of another start; else it is held.
TEST(LockHolder, AHolderIsJudgedGoneOnlyWhereItsEndIsProven)
{
    using Helper::LockHolder::eALIVE;
    using Helper::LockHolder::eELSEWHERE;
    using Helper::LockHolder::eGONE;
    using Helper::LockHolder::eUNPROVEN;
    const SThisProcess me = ThisProcess();
    const qint64 ended = EndedPid();
    const QString otherBoot = QStringLiteral("00000000-0000-4000-8000-000000000000");
    const QString otherMachine = QStringLiteral("0123456789abcdef0123456789abcdef");
    struct SCase
    {
        const char* name;
        QByteArray holder;
        Helper::LockHolder::EState withMachine;  // this side with its machine id
        Helper::LockHolder::EState without;      // this side without one
    };
    const SCase cases[] = {
        { "this process", MyHolder(me, me.start, c_szIdA), eALIVE, eUNPROVEN },
        { "this pid of another start", MyHolder(me, me.start + 1, c_szIdA), eGONE, eUNPROVEN },
        { "a pid that runs no more", HolderText(me.host, me.machine, me.boot, ended, 7, c_szIdA, me.pidns), eGONE,
          eUNPROVEN },
        { "an earlier boot", HolderText(me.host, me.machine, otherBoot, me.pid, me.start, c_szIdA, me.pidns), eGONE,
          eUNPROVEN },
        { "an earlier boot, the version before",
          HolderText(me.host, me.machine, otherBoot, me.pid, me.start, c_szIdA, QString()), eGONE, eUNPROVEN },
        { "the version before, a pid that runs no more",
          HolderText(me.host, me.machine, me.boot, ended, 7, c_szIdA, QString()), eUNPROVEN, eUNPROVEN },
        { "another pid namespace",
          HolderText(me.host, me.machine, me.boot, ended, 7, c_szIdA, QStringLiteral("4026531999")), eUNPROVEN,
          eUNPROVEN },
        { "no machine id in the holder", HolderText(me.host, QString(), me.boot, ended, 7, c_szIdA, me.pidns),
          eUNPROVEN, eUNPROVEN },
        { "no machine id, an earlier boot", HolderText(me.host, QString(), otherBoot, ended, 7, c_szIdA, me.pidns),
          eUNPROVEN, eUNPROVEN },
        { "another machine of this name",
          HolderText(me.host, otherMachine, otherBoot, ended, 7, c_szIdA, me.pidns), eELSEWHERE, eUNPROVEN },
        { "another host",
          HolderText(QStringLiteral("atelier-nord.example"), me.machine, me.boot, ended, 7, c_szIdA, me.pidns),
          eELSEWHERE, eELSEWHERE },
    };
    for (const bool machine : { true, false }) {
        const CSetIdentity identity(IdentityWords(me.host, machine ? me.machine : QString(), me.boot));
        for (const SCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (machine ? ", this side with its machine id" : ", this side without"));
            Helper::LockHolder::SHolder holder;
            ASSERT_TRUE(Helper::LockHolder::Parse(c.holder, &holder)) << c.holder.toStdString();
            EXPECT_EQ(holder.pidns.isEmpty(), !c.holder.contains("\npidns "));
            EXPECT_EQ(Helper::LockHolder::Judge(holder), machine ? c.withMachine : c.without);
        }
    }
    // Written as it reads.
    const CSetIdentity identity(IdentityWords(me.host, me.machine, me.boot));
    Helper::LockHolder::SHolder self = Helper::LockHolder::Self();
    EXPECT_EQ(self.pidns, me.pidns);
    Helper::LockHolder::SHolder read;
    ASSERT_TRUE(Helper::LockHolder::Parse(Helper::LockHolder::Format(self), &read));
    EXPECT_EQ(Helper::LockHolder::Format(read), Helper::LockHolder::Format(self));
    EXPECT_EQ(Helper::LockHolder::Judge(read), eALIVE);
}

// What a kill or a power cut leaves of a holder's making, takeover and
// removal beside the lock (the holder file of a gone process, empty files,
// a second name, temporaries and gates): a take settles each where its end
// is proven and leaves nothing once let go; where not (of this boot, or a
// running maker's), it is held, named, and nothing is touched.
TEST(LockHolder, WhatAKillOrAPowerCutLeavesIsSettledOrNamed)
{
    using namespace Helper::LockHolder;
    const SThisProcess me = ThisProcess();
    const CSetIdentity identity(IdentityWords(me.host, me.machine, me.boot));
    const QByteArray gone = HolderText(me.host, me.machine, me.boot, EndedPid(), 7, c_szIdA, me.pidns);
    const QByteArray goneTaker = HolderText(me.host, me.machine, me.boot, EndedPid(), 9, c_szIdB, me.pidns);
    const QByteArray alive = MyHolder(me, me.start, c_szIdB);
    const QString idA = QLatin1String(c_szIdA);
    const QString idB = QLatin1String(c_szIdB);
    struct SFile
    {
        QString suffix;     // after ".p.tarvoProject.lock.holder"
        QByteArray content;
        bool old;           // older than this boot
        QString linkOf;     // a second name of the file at this suffix
    };
    struct SCase
    {
        const char* name;
        std::vector<SFile> files;
        bool taken;
        QString blocker;  // held: the suffix of the file named
        bool readable;
    };
    const QString gateA = QLatin1Char('.') + idA;
    const SCase cases[] = {
        { "an empty holder file older than this boot", { { QString(), "", true, QString() } }, true, QString(), false },
        { "an empty holder file of this boot", { { QString(), "", false, QString() } }, false, QString(), false },
        { "a holder file cut short older than this boot", { { QString(), gone.left(20), true, QString() } }, true,
          QString(), false },
        { "a gone holder and an empty gate older than this boot",
          { { QString(), gone, false, QString() }, { gateA, "", true, QString() } }, true, QString(), false },
        { "a gone holder and an empty gate of this boot",
          { { QString(), gone, false, QString() }, { gateA, "", false, QString() } }, false, gateA, false },
        { "a gone holder and the gate of a gone taker with its second name",
          { { QString(), gone, false, QString() },
            { gateA, goneTaker, false, QString() },
            { gateA + QLatin1Char('.') + idB + QStringLiteral(".new"), QByteArray(), false, gateA } },
          true, QString(), false },
        { "a gone holder with its second name (killed before removing it)",
          { { QString(), gone, false, QString() }, { gateA + QStringLiteral(".new"), QByteArray(), false, QString() } },
          true, QString(), false },
        { "a gone holder's temporary alone (killed before its link)",
          { { gateA + QStringLiteral(".new"), gone, false, QString() } }, true, QString(), false },
        { "an empty temporary older than this boot",
          { { QLatin1Char('.') + idB + QStringLiteral(".new"), "", true, QString() } }, true, QString(), false },
        { "a gone taker's gate temporary", { { gateA + QLatin1Char('.') + idB + QStringLiteral(".new"), goneTaker,
                                               false, QString() } },
          true, QString(), false },
        { "a running maker between its link and its temporary's removal",
          { { QString(), alive, false, QString() },
            { QLatin1Char('.') + idB + QStringLiteral(".new"), QByteArray(), false, QString() } },
          false, QString(), true },
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int index = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.filePath(QStringLiteral("cut%1").arg(index++));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString holder = folder + QStringLiteral("/.p.tarvoProject.lock.holder");
        for (const SFile& f : c.files) {
            const QString path = holder + f.suffix;
            if (f.content.isNull()) {
                // A second name of the file before it (the holder, or linkOf).
                ASSERT_EQ(::link(QFile::encodeName(holder + f.linkOf).constData(), QFile::encodeName(path).constData()),
                          0);
                continue;
            }
            ASSERT_TRUE(HolderWriteNew(path, f.content));
            if (f.old)
                ASSERT_TRUE(MakeOld(path));
        }
        const QStringList before = HolderNames(folder);
        const STake take = Take(holder);
        if (c.taken) {
            ASSERT_EQ(take.result, eTAKEN) << take.file.toStdString();
            // Only its own holder file is left, whole.
            EXPECT_EQ(HolderNames(folder), QStringList({ QStringLiteral(".p.tarvoProject.lock.holder") }));
            SHolder own;
            EXPECT_TRUE(Parse(HolderFileBytes(holder), &own));
            EXPECT_EQ(own.pid, me.pid);
            Release(holder, take.made);
            EXPECT_TRUE(HolderNames(folder).isEmpty()) << HolderNames(folder).join(' ').toStdString();
        } else {
            EXPECT_EQ(take.result, eHELD);
            EXPECT_EQ(take.file, holder + c.blocker);
            EXPECT_EQ(take.readable, c.readable);
            EXPECT_EQ(HolderNames(folder), before);
        }
    }
}

// A program killed before any one call of its takeover of a killed holder's
// lock, its own holder file's making, its note or its letting go: the next
// program takes the lock, and nothing of either is left once it lets go.
TEST(LockHolder, AKillAtAnyCallOfATakeLeavesWhatTheNextTakerSettles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = QStringLiteral(".p.tarvoProject.lock");
    // A killed holder's lock file and holder file, copied into each case.
    const QString left = dir.filePath(QStringLiteral("left"));
    ASSERT_TRUE(QDir().mkpath(left));
    const TestSupport::SChildRun died = RunHolderChild(HolderChildOptions(left + QLatin1Char('/') + name, "die"));
    ASSERT_TRUE(died.finished && !died.normalExit) << died.out.toStdString();
    ASSERT_EQ(HolderNames(left), QStringList({ name, name + QStringLiteral(".holder") }));
    const auto prepare = [&](const QString& folder) {
        QDir().mkpath(folder);
        for (const QString& file : HolderNames(left))
            QFile::copy(left + QLatin1Char('/') + file, folder + QLatin1Char('/') + file);
    };
    const auto shimmed = [&](const QString& folder) {
        TestSupport::SChildOptions options = HolderChildOptions(folder + QLatin1Char('/') + name, "take");
        TestSupport::NoFlockInChild(&options.env, QStringLiteral("ENOLCK"), QStringLiteral(FILE_CALL_SHIM_PATH));
        options.env.insert(QStringLiteral("TARVO_SHIM_DIR"), folder);
        return options;
    };
    // The calls of a take that runs through.
    const QString counted = dir.filePath(QStringLiteral("count"));
    prepare(counted);
    TestSupport::SChildOptions trace = shimmed(counted);
    const QString calls = dir.filePath(QStringLiteral("calls.txt"));
    trace.env.insert(QStringLiteral("TARVO_SHIM_CALLS"), calls);
    const TestSupport::SChildRun traced = RunHolderChild(trace);
    ASSERT_TRUE(traced.Ok()) << traced.out.toStdString() << traced.err.toStdString();
    ASSERT_EQ(HolderChildValue(traced.out, "result"), QByteArray::number(int(CFileLock::eLOCKED)));
    QList<QByteArray> listed;
    for (const QByteArray& line : HolderFileBytes(calls).split('\n'))
        if (line.startsWith("call "))
            listed << line;
    // The gate's making and removal, the gone holder's removal, its own
    // holder file's making (link) and removal, the note: all counted.
    const QByteArray all = listed.join('\n');
    ASSERT_TRUE(all.contains(" link ") && all.contains(".holder.") && all.contains(" ftruncate "))
        << all.toStdString();
    ASSERT_GE(listed.size(), 10) << all.toStdString();

    std::vector<TestSupport::SChildRun> killed(size_t(listed.size()));
    std::vector<TestSupport::SChildRun> next(size_t(listed.size()));
    std::vector<QStringList> after(size_t(listed.size()));
    std::atomic<int> nextCase{ 0 };
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&] {
            for (int i = nextCase++; i < int(listed.size()); i = nextCase++) {
                const QString folder = dir.filePath(QStringLiteral("kill%1").arg(i + 1));
                prepare(folder);
                TestSupport::SChildOptions options = shimmed(folder);
                options.env.insert(QStringLiteral("TARVO_SHIM_CALL"), QString::number(i + 1));
                killed[size_t(i)] = RunHolderChild(options);
                next[size_t(i)] = RunHolderChild(HolderChildOptions(folder + QLatin1Char('/') + name, "take"));
                after[size_t(i)] = HolderNames(folder);
            }
        });
    for (std::thread& t : workers)
        t.join();
    for (qsizetype i = 0; i < listed.size(); ++i) {
        SCOPED_TRACE("killed before " + listed[i].toStdString());
        const TestSupport::SChildRun& k = killed[size_t(i)];
        ASSERT_TRUE(k.finished && !k.normalExit) << k.out.toStdString() << k.err.toStdString();
        ASSERT_TRUE((k.out + k.err).contains("SIGKILL before call " + QByteArray::number(i + 1) + " "));
        const TestSupport::SChildRun& n = next[size_t(i)];
        ASSERT_TRUE(n.Ok()) << n.error.toStdString() << n.out.toStdString() << n.err.toStdString();
        EXPECT_EQ(HolderChildValue(n.out, "result"), QByteArray::number(int(CFileLock::eLOCKED)))
            << QByteArray::fromHex(HolderChildValue(n.out, "reason")).toStdString();
        EXPECT_TRUE(after[size_t(i)].isEmpty()) << after[size_t(i)].join(' ').toStdString();
    }
}

// A program holds the lock; another, started in its own pid namespace (as
// sandboxes and containers start programs, keeping host name, machine id
// and boot id) or as another user under a /proc that hides the others'
// processes, sees no such pid: it waits, refuses naming the holder file and
// its program, and touches nothing of the holder's.
TEST(LockHolder, AHolderOfAnotherPidNamespaceOrAHiddenProcessIsHeld)
{
    struct SWay
    {
        const char* name;
        QStringList prefix;  // the program and arguments that start the child
    };
    const SWay ways[] = {
        { "its own pid namespace",
          { QStringLiteral("unshare"), QStringLiteral("--pid"), QStringLiteral("--fork"), QStringLiteral("--mount-proc") } },
        { "another user under hidepid=2",
          { QStringLiteral("unshare"), QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
            QStringLiteral("sh"), QStringLiteral("-c"),
            QStringLiteral("mount -t proc -o hidepid=2 proc /proc && exec setpriv --reuid=65534 --regid=65534 "
                           "--clear-groups \"$0\" \"$@\"") } },
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Another user goes through to the folder and writes there.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
    const QString folder = dir.filePath(QStringLiteral("share"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
    const QString lock = folder + QStringLiteral("/.p.tarvoProject.lock");
    const QString holder = lock + QStringLiteral(".holder");
    const QString go = dir.filePath(QStringLiteral("go"));
    CRunningChild a;
    TestSupport::SChildOptions holdOptions = HolderChildOptions(lock, "hold");
    holdOptions.env.insert(QLatin1String(c_szGo), go);
    ASSERT_TRUE(a.Start(holdOptions));
    ASSERT_TRUE(a.WaitFor([&] { return a.Says("holder-child locked"); })) << a.out().toStdString();
    // Its lock file writable by the others too, as on a share of a group.
    ASSERT_TRUE(QFile::setPermissions(lock, QFileDevice::Permissions(0x6666)));
    const QByteArray held = HolderFileBytes(holder);
    const QByteArray note = HolderFileBytes(lock);
    const QStringList names = HolderNames(folder);
    Helper::LockHolder::SHolder aHolder;
    ASSERT_TRUE(Helper::LockHolder::Parse(held, &aHolder)) << held.toStdString();
    QStringList skipped;
    for (const SWay& way : ways) {
        SCOPED_TRACE(way.name);
        // Where this test may not start a program so, the case says why.
        QProcess probe;
        probe.start(way.prefix[0], way.prefix.mid(1) + QStringList({ QStringLiteral("true") }));
        if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
            skipped << QLatin1String(way.name) + QStringLiteral(": ") +
                           QString::fromLocal8Bit(probe.readAllStandardError()).trimmed() + probe.errorString();
            continue;
        }
        TestSupport::SChildOptions options = HolderChildOptions(lock, "take", 300);
        const TestSupport::SChildRun b = TestSupport::RunChild(
            way.prefix[0],
            way.prefix.mid(1) + QStringList({ QCoreApplication::applicationFilePath() }) + HolderChildArguments(),
            options);
        ASSERT_TRUE(b.Ok()) << b.error.toStdString() << b.out.toStdString() << b.err.toStdString();
        EXPECT_EQ(HolderChildValue(b.out, "result"), QByteArray::number(int(CFileLock::eBUSY))) << b.out.toStdString();
        const QString notice = QString::fromUtf8(QByteArray::fromHex(HolderChildValue(b.out, "notice")));
        EXPECT_EQ(notice.toStdString(),
                  QStringLiteral("die Sperrdatei %1 nennt als Halter das Programm mit der Prozessnummer %2 auf dem "
                                 "Rechner %3 (seit %4); entfernen Sie sie bitte, sobald dieses Programm beendet ist")
                      .arg(holder)
                      .arg(aHolder.pid)
                      .arg(QLatin1String(c_szHost),
                           QDateTime::fromString(aHolder.time, Qt::ISODate)
                               .toLocalTime()
                               .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                      .toStdString());
        EXPECT_EQ(HolderFileBytes(holder), held);
        EXPECT_EQ(HolderFileBytes(lock), note);
        EXPECT_EQ(HolderNames(folder), names);
    }
    ASSERT_TRUE(HolderWriteNew(go, "go"));
    EXPECT_TRUE(a.Finish()) << a.out().toStdString();
    EXPECT_TRUE(HolderNames(folder).isEmpty()) << HolderNames(folder).join(' ').toStdString();
    if (skipped.size() == int(sizeof(ways) / sizeof(ways[0])))
        GTEST_SKIP() << skipped.join(QLatin1Char('\n')).toStdString();
    for (const QString& why : skipped)
        std::printf("not run: %s\n", why.toUtf8().constData());
}
