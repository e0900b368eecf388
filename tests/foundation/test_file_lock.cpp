// The lock file beside a project: where flock finds no locks on the file
// system the file still serves its note, held through its holder file, and
// a file the lock made but cannot hold goes again; a wait in the GUI thread
// serves the events and input as running work, a wait elsewhere does not.

#include "foundation/file_lock.h"

#include "foundation/running_work.h"
#include "tests/support/child_preload.h"
#include "tests/support/child_process.h"
#include "tests/support/sanitizer_scale.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

using Helper::CFileLock;

namespace {

const char* const c_szLockChildPath = "TARVO_LOCK_CHILD_PATH";
const QByteArray c_LockNote = "tarvo project save\nnew 0123456789abcdef0123456789abcdef\nold -\n";

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// "key value" lines of the child's output, by key.
QByteArray ChildValue(const QByteArray& out, const QByteArray& key)
{
    for (const QByteArray& line : out.split('\n'))
        if (line.startsWith("lock-child " + key + ' '))
            return line.mid(key.size() + 12);
    return "<missing>";
}

} // namespace

// The child: takes the lock once, tells what it found, writes its note and
// lets go removing the file, as a save does.
TEST(FileLockChild, TakesTheLockAsASaveDoes)
{
    const QString path = qEnvironmentVariable(c_szLockChildPath);
    if (path.isEmpty())
        GTEST_SKIP() << "the child of the FileLock cases";
    CFileLock lock(path);
    QString why;
    const CFileLock::EResult result = lock.acquire(0, &why);
    std::printf("lock-child result %d\nlock-child exclusive %d\nlock-child holder %d\nlock-child note %s\n"
                "lock-child reason %s\n",
                int(result), int(lock.exclusive()), int(lock.byHolderFile()), lock.foundNote().toHex().constData(),
                why.toUtf8().constData());
    if (result == CFileLock::eLOCKED) {
        QString failed;
        std::printf("lock-child written %d\n", int(lock.writeNote(c_LockNote, &failed)));
        std::printf("lock-child file %s\n", FileBytes(path).toHex().constData());
        lock.release(true);
    }
    std::fflush(stdout);
}

// flock failing in a child (a preload): as where the file system keeps no
// locks the lock is taken through its holder file and carries the note; any
// other failure refuses it, and only a file this call made goes with it.
TEST(FileLock, WithoutFileLocksTheFileStillCarriesTheNoteAndAFileNotHeldGoes)
{
    struct SCase
    {
        const char* error;
        const char* before;  // the file at the name before; nullptr: none
        CFileLock::EResult result;
    };
    const SCase cases[] = {
        { "ENOLCK", nullptr, CFileLock::eLOCKED },
        { "ENOLCK", "tarvo project save\nnew 01", CFileLock::eLOCKED },
        { "EOPNOTSUPP", nullptr, CFileLock::eLOCKED },
        { "ENOSYS", nullptr, CFileLock::eLOCKED },
        { "EINVAL", "", CFileLock::eLOCKED },
        { "EIO", nullptr, CFileLock::eUNAVAILABLE },
        { "EIO", "", CFileLock::eUNAVAILABLE },
        { "EIO", "a file of the user's", CFileLock::eUNAVAILABLE },
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int index = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.error) + (c.before ? std::string(" beside \"") + c.before + "\"" : " alone"));
        const QString path = dir.filePath(QStringLiteral(".p%1.tarvoProject.lock").arg(index++));
        if (c.before != nullptr) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.before);
        }
        TestSupport::SChildOptions options = TestSupport::CaseChildOptions(60000 * TestSupport::kSanitizerSlowdown);
        options.env.insert(QLatin1String(c_szLockChildPath), path);
        TestSupport::NoFlockInChild(&options.env, QLatin1String(c.error));
        const TestSupport::SChildRun run = TestSupport::RunChild(
            QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_filter=FileLockChild.TakesTheLockAsASaveDoes") }, options);
        ASSERT_TRUE(run.Ok()) << run.error.toStdString() << run.out.toStdString() << run.err.toStdString();
        EXPECT_EQ(ChildValue(run.out, "result"), QByteArray::number(int(c.result))) << run.out.toStdString();
        EXPECT_EQ(ChildValue(run.out, "exclusive"), c.result == CFileLock::eLOCKED ? "1" : "0");
        EXPECT_EQ(ChildValue(run.out, "holder"), c.result == CFileLock::eLOCKED ? "1" : "0");
        if (c.result == CFileLock::eLOCKED) {
            EXPECT_EQ(ChildValue(run.out, "note"), QByteArray(c.before ? c.before : "").toHex());
            EXPECT_EQ(ChildValue(run.out, "written"), "1");
            EXPECT_EQ(ChildValue(run.out, "file"), c_LockNote.toHex());
            // Let go as a save does: the file goes, and its holder file.
            EXPECT_FALSE(QFileInfo::exists(path));
            EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".holder")));
        } else {
            EXPECT_EQ(ChildValue(run.out, "reason"), QByteArray(std::strerror(EIO)));
            // Made by the call: gone; there before: as it was.
            EXPECT_EQ(FileBytes(path), c.before ? QByteArray(c.before) : QByteArray("<none>"));
        }
    }
}

// Where locks work the lock is exclusive: a second taker (another open of
// the file, as another program has) finds it busy.
TEST(FileLock, ALockIsExclusiveWhereTheFileSystemKeepsLocks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral(".p.tarvoProject.lock"));
    CFileLock holder(path);
    ASSERT_EQ(holder.acquire(0), CFileLock::eLOCKED);
    EXPECT_TRUE(holder.exclusive());
    CFileLock other(path);
    QString why;
    EXPECT_EQ(other.acquire(0, &why), CFileLock::eBUSY);
    EXPECT_FALSE(other.held());
    EXPECT_FALSE(other.exclusive());
    holder.release(true);
    EXPECT_FALSE(QFileInfo::exists(path));
}

// The GUI thread waits for another holder: timers fire and input is let
// through inside the wait, which counts as running work; the holder lets go
// from there and the wait takes the lock before its end.
TEST(FileLock, AWaitInTheGuiThreadServesEventsAndInputAsRunningWork)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral(".p.tarvoProject.lock"));
    CFileLock holder(path);
    ASSERT_EQ(holder.acquire(0), CFileLock::eLOCKED);
    ASSERT_FALSE(CFileLock::guiWaitRunning());

    bool inputLetThrough = false;
    bool inputKeptBack = false;
    const auto previous = SetWorkEventsHook([&](bool allowInput) {
        (allowInput ? inputLetThrough : inputKeptBack) = true;
    });
    QStringList running;
    bool waitSeen = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!holder.held())
            return;
        running = RunningWork();
        waitSeen = CFileLock::guiWaitRunning();
        holder.release(true);
    });
    timer.start(5);
    CFileLock waiter(path);
    QString why;
    const CFileLock::EResult result = waiter.acquire(20000 * TestSupport::kSanitizerSlowdown, &why);
    timer.stop();
    SetWorkEventsHook(previous);

    EXPECT_EQ(result, CFileLock::eLOCKED) << why.toStdString();
    EXPECT_TRUE(waiter.exclusive());
    EXPECT_FALSE(holder.held());
    EXPECT_TRUE(running.contains(QStringLiteral("lock wait"))) << running.join(',').toStdString();
    EXPECT_TRUE(waitSeen);
    EXPECT_TRUE(inputLetThrough);
    EXPECT_FALSE(inputKeptBack);
    // Over with the wait.
    EXPECT_FALSE(IsWorkRunning());
    EXPECT_FALSE(CFileLock::guiWaitRunning());
    waiter.release(true);
    EXPECT_FALSE(QFileInfo::exists(path));
}

// A holder that keeps the lock: the wait ends busy at its deadline, having
// served the events all along; a single try serves none.
TEST(FileLock, AWaitEndsBusyAtItsDeadline)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral(".p.tarvoProject.lock"));
    CFileLock holder(path);
    ASSERT_EQ(holder.acquire(0), CFileLock::eLOCKED);
    int passes = 0;
    const auto previous = SetWorkEventsHook([&](bool) { ++passes; });
    CFileLock waiter(path);
    EXPECT_EQ(waiter.acquire(0), CFileLock::eBUSY);
    EXPECT_EQ(passes, 0);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(waiter.acquire(300), CFileLock::eBUSY);
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_GT(passes, 0);
    SetWorkEventsHook(previous);
    EXPECT_FALSE(IsWorkRunning());
    // The holder's file and note are untouched by the waits.
    EXPECT_TRUE(holder.writeNote(c_LockNote));
    EXPECT_EQ(FileBytes(path), c_LockNote);
    holder.release(true);
}

// Tries that each outlast the wait (a busy disk): the wait still looks at
// the holder three times, taking a lock let go after its first look, and
// ends busy after the third look at one kept.
TEST(FileLock, AWaitWhoseTriesOutlastItStillTriesThreeTimes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral(".p.tarvoProject.lock"));
    for (const bool letGo : { false, true }) {
        SCOPED_TRACE(letGo ? "the holder lets go in the second pass" : "the holder keeps the lock");
        CFileLock holder(path);
        ASSERT_EQ(holder.acquire(0), CFileLock::eLOCKED);
        int passes = 0;
        const auto previous = SetWorkEventsHook([&](bool) {
            ++passes;
            QThread::msleep(80);
            if (letGo && passes == 2)
                holder.release(true);
        });
        CFileLock waiter(path);
        const CFileLock::EResult result = waiter.acquire(30);
        SetWorkEventsHook(previous);
        EXPECT_EQ(result, letGo ? CFileLock::eLOCKED : CFileLock::eBUSY);
        EXPECT_EQ(passes, 2);
        waiter.release(true);
        holder.release(true);
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

// Off the GUI thread the wait only sleeps: no event pass, no running work.
TEST(FileLock, AWaitOffTheGuiThreadServesNoEvents)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral(".p.tarvoProject.lock"));
    CFileLock holder(path);
    ASSERT_EQ(holder.acquire(0), CFileLock::eLOCKED);
    std::atomic<int> passes{ 0 };
    const auto previous = SetWorkEventsHook([&](bool) { ++passes; });
    std::atomic<bool> done{ false };
    std::atomic<int> result{ -1 };
    bool workSeen = false;
    std::thread worker([&] {
        CFileLock waiter(path);
        result = int(waiter.acquire(300));
        done = true;
    });
    while (!done)
        workSeen = workSeen || IsWorkRunning();
    worker.join();
    SetWorkEventsHook(previous);
    EXPECT_EQ(result, int(CFileLock::eBUSY));
    EXPECT_EQ(passes, 0);
    EXPECT_FALSE(workSeen);
    holder.release(true);
}
