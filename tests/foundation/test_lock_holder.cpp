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
