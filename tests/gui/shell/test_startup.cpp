#include "process_fixture.h"

#include "tests/support/child_process.h"
#include "tests/support/hostile_files.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QImage>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <map>

namespace {

// The cases that fill the System V key space, or need its keys untouched,
// run alone in an IPC namespace of their own where one can be made: the
// instances of other test programs running at the same time neither meet
// their blocks nor touch them. eTHERE: the case ran there (its result is
// taken over); eSKIPPED: it skipped there; eHERE: it runs here.
enum EIpcRun
{
    eHERE,
    eTHERE,
    eSKIPPED
};
EIpcRun RanInOwnIpcNamespace()
{
    if (qEnvironmentVariableIsSet("TARVO_TEST_OWN_IPC"))
        return eHERE;
    static const bool possible = [] {
        TestSupport::SChildOptions probe;
        probe.timeoutMs = 20000;
        return TestSupport::RunChild(QStringLiteral("unshare"), { QStringLiteral("--ipc"), QStringLiteral("true") },
                                     probe)
            .Ok();
    }();
    if (!possible)
        return eHERE;
    const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter =
        QString::fromUtf8(self->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(self->name());
    TestSupport::SChildOptions options;
    options.env.insert(QStringLiteral("TARVO_TEST_OWN_IPC"), QStringLiteral("1"));
    options.env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    options.env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    options.merged = true;
    options.timeoutMs = 240000;
    const TestSupport::SChildRun run = TestSupport::RunChild(
        QStringLiteral("unshare"),
        { QStringLiteral("--ipc"), QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + filter },
        options);
    const QString out = QString::fromLocal8Bit(run.out);
    EXPECT_TRUE(run.Ok()) << filter.toStdString() << ": " << run.error.toStdString() << '\n'
                          << TestSupport::WholeOutput(run.out);
    if (out.contains(QStringLiteral("[  SKIPPED ] 1 test,")))
        return eSKIPPED;
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test."))) << TestSupport::WholeOutput(run.out);
    return eTHERE;
}

class StartupTest : public ProgramProcessTest
{
protected:
    // A later start that must hand its command line over and end with 0;
    // when it does not, its output, error output and the start log.
    ::testing::AssertionResult handOver(const QStringList& arguments)
    {
        auto p = makeProcess(arguments);
        p->start();
        const bool ended = p->waitForFinished(60000);
        if (!ended) {
            reportHung(*p);
            p->kill();
            p->waitForFinished();
        }
        const int code = !ended ? -100 : p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -101;
        if (code == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the start of \"" << arguments.join(' ').toStdString() << "\" ended with " << code
               << "\nits output:\n" << p->readAllStandardOutput().right(3000).toStdString() << "\nits error output:\n"
               << p->readAllStandardError().right(3000).toStdString() << "\nthe start log:\n"
               << readFile(userFolder() + "startup.log").right(3000).toStdString();
    }
};

TEST_F(StartupTest, InstallerRunsWriteTheirFilesAndExit)
{
    struct SCase
    {
        QStringList arguments;
        QString locale; // empty: no language.ini
    };
    const SCase cases[] = {
        { { "-InitializeAndExit", "-Lang_FR" }, "fr_FR" },
        { { "-InitializeAndExit", "-Lang_PL" }, "pl_PL" },
        { { "-InitializeAndExit", "-Lang_XX" }, "" },
        { { "-InitializeAndExit" }, "" },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QDir(userFolder()).removeRecursively();
        EXPECT_EQ(run(c.arguments), 0);
        EXPECT_EQ(QSettings(userFolder() + "plugin.ini", QSettings::IniFormat).value("MaxImages").toInt(), 2000);
        EXPECT_EQ(QFileInfo::exists(userFolder() + "language.ini"), !c.locale.isEmpty());
        if (!c.locale.isEmpty())
            EXPECT_EQ(QSettings(userFolder() + "language.ini", QSettings::IniFormat).value("locale").toString(),
                      c.locale);
        EXPECT_FALSE(QFileInfo::exists(userFolder() + "startup.log"));
        EXPECT_TRUE(QFileInfo::exists(m_Home.path() + "/.local/share/ProjectData/Tarvo 6 Pro.ini"));
        EXPECT_FALSE(QFileInfo::exists(m_Home.path() + "/ProjectData"));
    }
}

TEST_F(StartupTest, NormalStartLogsIntoTheFileAndTimesOnStandardOutput)
{
    QProcess* first = start();
    ASSERT_TRUE(seen(first).contains("Startup-Time: "));
    const QByteArray log = readFile(userFolder() + "startup.log");
    EXPECT_TRUE(log.contains("Programm-ID: GQADQ_CWJNTE_6_3_SRK7N664"));
    EXPECT_TRUE(log.contains("siErrorFlag: "));
    EXPECT_TRUE(log.contains("Starting..."));
    EXPECT_TRUE(log.contains("Host plug-in folder not found: nothing copied"));
    EXPECT_FALSE(log.contains("Startup-Time"));
    EXPECT_EQ(QSettings(userFolder() + "plugin.ini", QSettings::IniFormat).value("MaxImages").toInt(), 2000);
}

TEST_F(StartupTest, LanguageSwitchFirstIsAnOrdinaryArgument)
{
    start({ "-Lang_DE" });
    EXPECT_TRUE(readFile(userFolder() + "startup.log").contains("Argc: 2 Argv: -Lang_DE"));
    EXPECT_FALSE(QFileInfo::exists(userFolder() + "plugin.ini"));
}

TEST_F(StartupTest, SecondStartHandsItsCommandLineOverAndExits)
{
    QProcess* first = start();
    ASSERT_TRUE(seen(first).contains("Startup-Time: ")) << seen(first).toStdString();
    const QString image = m_Home.path() + QStringLiteral("/Bilder_äöü_ß.jpg");
    const QString second = m_Home.path() + QStringLiteral("/b 2.jpg");
    for (const QString& path : { image, second }) {
        // real photographs: a file that only carries an image name fails in
        // the series' loading and leaves its error waiting for the user
        QImage photo(600, 500, QImage::Format_RGB32);
        photo.fill(path == image ? Qt::gray : Qt::darkGray);
        ASSERT_TRUE(photo.save(path, "JPG"));
    }
    struct SCase
    {
        QStringList arguments;
        QByteArray received;
    };
    const SCase cases[] = {
        { { image, second }, "Message received: " + (image + " " + second).toUtf8() + "\n" },
        { {}, "Message received: \n" },
    };
    for (const SCase& c : cases) {
        // A start that did not hand over runs on: the later cases wait in vain.
        ASSERT_TRUE(handOver(c.arguments));
        EXPECT_TRUE(waitForOutput(first, c.received)) << seen(first).toStdString();
        const QByteArray log = readFile(userFolder() + "startup.log");
        EXPECT_TRUE(log.contains("Application already running: terminating"));
        EXPECT_TRUE(log.contains("SendMessage: " + c.arguments.join(' ').toUtf8()));
    }
    // Read as a series of the two paths (the blank inside one of them kept).
    EXPECT_TRUE(waitForOutput(first, "Command Line Load:" + (image + " " + second).toUtf8()))
        << seen(first).toStdString();
    const auto loaded = [this] {
        return !QDir(userFolder() + "History").entryList({ "hist_*.ini" }, QDir::Files).isEmpty();
    };
    QElapsedTimer clock;
    clock.start();
    while (!loaded() && clock.elapsed() < 30000) {
        first->waitForReadyRead(100);
        m_Seen[first] += first->readAllStandardOutput();
    }
    EXPECT_TRUE(loaded());

    // The marker is back at "0": a third start's message arrives as well.
    EXPECT_TRUE(handOver({ "third.jpg" }));
    EXPECT_TRUE(waitForOutput(first, "Message received: third.jpg")) << seen(first).toStdString();
}

TEST_F(StartupTest, ASecondStartWithAListLongerThanTheBlockHandsItOverWhole)
{
    // A focus stack opened from a file manager, three times the block's
    // size: every path arrives, in order, as one list.
    QProcess* first = start();
    const QStringList stack = FocusStackPaths(2000, QStringLiteral("Start"));
    const QByteArray list = stack.join(' ').toUtf8();
    ASSERT_GT(list.size(), 3 * CInstanceBlock::c_iBlockSize);
    EXPECT_TRUE(handOver(stack));
    EXPECT_TRUE(waitForOutput(first, "Message received: " + list + "\n")) << seen(first).right(300).toStdString();
    EXPECT_TRUE(waitForOutput(first, "Command Line Load:" + list + "\n")) << seen(first).right(300).toStdString();
    EXPECT_EQ(seen(first).count("Message received: "), 1);
    EXPECT_TRUE(readFile(userFolder() + "startup.log").contains("SendMessage: " + list + "\n"));
    // Its list file was read and removed.
    EXPECT_TRUE(QDir(userFolder()).entryList({ "handover-*" }, QDir::Files | QDir::System | QDir::Hidden).isEmpty());
}

TEST_F(StartupTest, SettingsFilesThatArePipesLinksOrHugeNeitherStopNorLeakTheStart)
{
    using namespace TestSupport;
    const char* const names[] = {"statistic.ini", "nndatabasepath.ini", "lutdatabasepath.ini", "pptoolbar.ini",
                                 "language.ini",  "starttime.ini",      "options.ini",         "registry.ini",
                                 "plugin.ini",    "instance.lock",      "startup.log"};
    // Written at every start.
    const char* const written[] = {"statistic.ini", "language.ini", "starttime.ini", "instance.lock", "startup.log"};
    for (const EHostile kind : {EHostile::Fifo, EHostile::Link, EHostile::Sparse}) {
        SCOPED_TRACE(HostileName(kind));
        QDir(userFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(userFolder()));
        QTemporaryDir outside;
        std::map<QString, QByteArray> linked;
        for (const char* name : names) {
            const QString target = outside.filePath(QLatin1String(name));
            const QByteArray bytes = "[General]\nkept=" + QByteArray(name) + "\n";
            ASSERT_TRUE(MakeHostile(kind, userFolder() + QLatin1String(name), target, bytes));
            linked[target] = bytes;
        }
        QProcess* first = start();
        ASSERT_TRUE(seen(first).contains("Startup-Time: ")) << seen(first).toStdString();
        // The event loop answers: a second start hands its command line over.
        EXPECT_TRUE(handOver({}));
        EXPECT_TRUE(waitForOutput(first, "Message received: \n")) << seen(first).toStdString();
        if (kind == EHostile::Link)
            for (const auto& [target, bytes] : linked)
                EXPECT_EQ(FileBytes(target), bytes) << target.toStdString();
        // What the program wrote replaced the names, never what they pointed to.
        for (const char* name : written)
            EXPECT_TRUE(IsRegularNotLink(userFolder() + QLatin1String(name))) << name;
        killRunning();
        m_Seen.clear();
    }
}

TEST_F(StartupTest, AHardKilledInstanceDoesNotBlockTheNextStart)
{
    QProcess* first = start();
    ::kill(pid_t(first->processId()), SIGKILL);
    first->waitForFinished(5000);

    QProcess* next = start();
    EXPECT_TRUE(seen(next).contains("Startup-Time: "));
    EXPECT_FALSE(readFile(userFolder() + "startup.log").contains("already running"));
    // And the new one is the first instance that later starts talk to.
    EXPECT_TRUE(handOver({ "x.jpg" }));
    EXPECT_TRUE(waitForOutput(next, "Message received: x.jpg"));
}

TEST_F(StartupTest, ABlockLeftUnderTheKeyOfANewKeyFileDoesNotStopTheFirstInstance)
{
    if (const EIpcRun ran = RanInOwnIpcNamespace()) {
        if (ran == eSKIPPED)
            GTEST_SKIP() << "skipped in its own IPC namespace";
        return;
    }
    // The block's System V key is made from its key file's inode. Killed
    // instances whose key files were deleted leave blocks under the keys of
    // inodes the file system gives out again: fill the keys of the inodes
    // around the next free one with such blocks.
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmpDir().toLocal8Bit());
    const QString keyFile =
        QSharedMemory(CInstanceBlock::instanceBlockKey(QStringLiteral("GQADQ_CWJNTE_6_3_SRK7N664"), userFolder()))
            .nativeKey();
    qputenv("TMPDIR", savedTmp);
    const QByteArray path = QFile::encodeName(keyFile);
    // Blocks nobody holds: made here, or left by earlier runs.
    struct SLeftBlocks
    {
        std::map<key_t, int> ids;
        void remove()
        {
            for (const auto& [key, id] : ids) {
                struct shmid_ds ds {};
                if (::shmctl(id, IPC_STAT, &ds) == 0 && ds.shm_perm.__key == key && ds.shm_nattch == 0)
                    ::shmctl(id, IPC_RMID, nullptr);
            }
            ids.clear();
        }
        ~SLeftBlocks() { remove(); }
    } left;
    // Other processes take inodes too: a start whose key file lands outside
    // the filled range is killed and tried again.
    QProcess* first = nullptr;
    for (int attempt = 0; attempt < 4 && first == nullptr; ++attempt) {
        killRunning();
        const key_t killed = ::ftok(path.constData(), 'Q'); // the killed start's block
        if (killed != key_t(-1)) {
            const int id = ::shmget(killed, 0, 0);
            if (id >= 0)
                left.ids[killed] = id;
        }
        left.remove();
        QFile::remove(keyFile);
        ASSERT_TRUE(QFile(keyFile).open(QIODevice::WriteOnly)) << path.constData();
        struct stat st {};
        ASSERT_EQ(::stat(path.constData(), &st), 0);
        const key_t base = ::ftok(path.constData(), 'Q');
        ASSERT_NE(base, key_t(-1));
        ASSERT_TRUE(QFile::remove(keyFile));
        for (int step = -64; step < 1536; ++step) {
            const key_t key = key_t((quint32(base) & 0xffff0000u) | (quint32(st.st_ino + step) & 0xffffu));
            int id = ::shmget(key, 4096, IPC_CREAT | IPC_EXCL | 0600);
            struct shmid_ds ds {};
            if (id < 0 && errno == EEXIST) {
                id = ::shmget(key, 0, 0);
                if (id >= 0 && (::shmctl(id, IPC_STAT, &ds) != 0 || ds.shm_nattch != 0))
                    id = -1;
            }
            if (id >= 0)
                left.ids[key] = id;
        }
        QProcess* started = start();
        ASSERT_TRUE(seen(started).contains("Startup-Time: ")) << seen(started).toStdString();
        if (left.ids.count(::ftok(path.constData(), 'Q')) != 0)
            first = started;
    }
    if (first == nullptr)
        GTEST_SKIP() << "the key file's inode lay outside the filled range four times";
    EXPECT_TRUE(handOver({ "x.jpg" }));
    EXPECT_TRUE(waitForOutput(first, "Message received: x.jpg")) << seen(first).toStdString();
}

// The System V key of the program's block for the fixture's user folder,
// its key file made now so that the key stays.
struct SBlockKey
{
    QString file;
    key_t key = key_t(-1);
};

SBlockKey MakeBlockKey(const QString& tmpDir, const QString& userFolder)
{
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmpDir.toLocal8Bit());
    SBlockKey made;
    made.file =
        QSharedMemory(CInstanceBlock::instanceBlockKey(QStringLiteral("GQADQ_CWJNTE_6_3_SRK7N664"), userFolder))
            .nativeKey();
    qputenv("TMPDIR", savedTmp);
    QFile file(made.file);
    if (file.open(QIODevice::WriteOnly))
        made.key = ::ftok(QFile::encodeName(made.file).constData(), 'Q');
    return made;
}

TEST_F(StartupTest, ALiveBlockOfAnotherFolderUnderTheSameKeyNeitherHidesNorTakesTheFirstInstance)
{
    if (const EIpcRun ran = RanInOwnIpcNamespace()) {
        if (ran == eSKIPPED)
            GTEST_SKIP() << "skipped in its own IPC namespace";
        return;
    }
    // Key files of two user folders whose inodes share their low 16 bits
    // give one System V key: the test holds a block under this folder's key
    // as another folder's running program would.
    const SBlockKey key = MakeBlockKey(tmpDir(), userFolder());
    ASSERT_NE(key.key, key_t(-1)) << key.file.toStdString();
    int id = ::shmget(key.key, CInstanceBlock::c_iBlockSize, IPC_CREAT | IPC_EXCL | 0600);
    if (id < 0 && errno == EEXIST) {
        // A block nobody holds, left by an earlier run, goes.
        const int left = ::shmget(key.key, 0, 0);
        struct shmid_ds ds {};
        if (left >= 0 && ::shmctl(left, IPC_STAT, &ds) == 0 && ds.shm_nattch == 0)
            ::shmctl(left, IPC_RMID, nullptr);
        id = ::shmget(key.key, CInstanceBlock::c_iBlockSize, IPC_CREAT | IPC_EXCL | 0600);
    }
    if (id < 0)
        GTEST_SKIP() << "the key is held by another process: " << std::strerror(errno);
    void* const at = ::shmat(id, nullptr, 0);
    ASSERT_NE(at, reinterpret_cast<void*>(-1));
    struct SHeld
    {
        int id;
        void* at;
        ~SHeld()
        {
            ::shmdt(at);
            ::shmctl(id, IPC_RMID, nullptr);
        }
    } held{ id, at };
    const char* const other = static_cast<const char*>(at);
    std::memset(held.at, 0, size_t(CInstanceBlock::c_iBlockSize));
    std::memcpy(held.at, "0", 1);

    QProcess* first = start();
    ASSERT_TRUE(seen(first).contains("Startup-Time: ")) << seen(first).toStdString();
    // The key file set aside for its inode went once the new one was made.
    EXPECT_TRUE(QDir(tmpDir()).entryList({ QStringLiteral("*.other-*") }, QDir::Files).isEmpty());
    for (const char* file : { "first.jpg", "second.jpg" }) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(handOver({ QString::fromLatin1(file) }));
        EXPECT_TRUE(waitForOutput(first, QByteArray("Message received: ") + file)) << seen(first).toStdString();
        EXPECT_TRUE(readFile(userFolder() + "startup.log").contains("Application already running: terminating"));
    }
    // The other folder's block got nothing.
    EXPECT_EQ(other[0], '0');
    EXPECT_EQ(other[1], 0);
}

TEST_F(StartupTest, BlocksUnderTheKeysOfARunOfInodesNeitherStopNorJoinTheFirstInstance)
{
    if (const EIpcRun ran = RanInOwnIpcNamespace()) {
        if (ran == eSKIPPED)
            GTEST_SKIP() << "skipped in its own IPC namespace";
        return;
    }
    // Blocks nobody is attached to sit under the keys of the inodes around
    // the key file's (64 before, 1536 from it on), which the key files made anew get: made
    // by this living process (another program's), or by a process that has
    // ended (a killed instance's). The key file is there, or it went and the
    // next one made is likely to get its inode again.
    struct SCase
    {
        const char* name;
        bool creatorEnded;
        bool keyFileKept;
    };
    const SCase cases[] = {
        { "a living program's, the key file there", false, true },
        { "a living program's, the key file gone", false, false },
        { "an ended program's, the key file there", true, true },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        killRunning();
        m_Seen.clear();
        QDir(userFolder()).removeRecursively();
        // The block the case before left goes with its key file.
        const QByteArray savedTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmpDir().toLocal8Bit());
        QSharedMemory left(CInstanceBlock::instanceBlockKey(QStringLiteral("GQADQ_CWJNTE_6_3_SRK7N664"), userFolder()));
        if (left.attach())
            left.detach();
        qputenv("TMPDIR", savedTmp);
        const SBlockKey key = MakeBlockKey(tmpDir(), userFolder());
        ASSERT_NE(key.key, key_t(-1)) << key.file.toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(key.file).constData(), &st), 0);
        std::vector<key_t> keys;
        for (int step = -64; step < 1536; ++step)
            keys.push_back(key_t((quint32(key.key) & 0xffff0000u) | (quint32(st.st_ino + step) & 0xffffu)));
        // The blocks made here, by their keys (those taken by others stay out).
        struct SMade
        {
            std::map<key_t, int> ids;
            ~SMade()
            {
                for (const auto& [made, id] : ids) {
                    struct shmid_ds ds {};
                    if (::shmctl(id, IPC_STAT, &ds) == 0 && ds.shm_perm.__key == made && ds.shm_nattch == 0)
                        ::shmctl(id, IPC_RMID, nullptr);
                }
            }
        } made;
        pid_t creator = ::getpid();
        if (c.creatorEnded) {
            creator = ::fork();
            ASSERT_GE(creator, 0);
            if (creator == 0) {
                for (const key_t k : keys)
                    ::shmget(k, 4096, IPC_CREAT | IPC_EXCL | 0600);
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(creator, &status, 0), creator);
        }
        for (const key_t k : keys) {
            const int id = c.creatorEnded ? ::shmget(k, 0, 0) : ::shmget(k, 4096, IPC_CREAT | IPC_EXCL | 0600);
            struct shmid_ds ds {};
            if (id >= 0 && ::shmctl(id, IPC_STAT, &ds) == 0 && ds.shm_cpid == creator)
                made.ids[k] = id;
        }
        ASSERT_EQ(made.ids.count(key.key), 1u);
        if (!c.keyFileKept)
            ASSERT_TRUE(QFile::remove(key.file));

        QProcess* first = start();
        ASSERT_TRUE(seen(first).contains("Startup-Time: ")) << seen(first).toStdString();
        EXPECT_TRUE(handOver({ "x.jpg" }));
        EXPECT_TRUE(waitForOutput(first, "Message received: x.jpg")) << seen(first).toStdString();
        // An ended program's block under the key file's key went, and the
        // key is the first instance's now; a living one's blocks all stay.
        const key_t now = ::ftok(QFile::encodeName(key.file).constData(), 'Q');
        const int id = ::shmget(now, 0, 0);
        struct shmid_ds ds {};
        ASSERT_TRUE(id >= 0 && ::shmctl(id, IPC_STAT, &ds) == 0);
        EXPECT_EQ(qint64(ds.shm_cpid), first->processId());
        if (c.creatorEnded) {
            EXPECT_EQ(now, key.key);
        } else {
            EXPECT_EQ(made.ids.count(now), 0u);
            for (const auto& [k, madeId] : made.ids)
                EXPECT_EQ(::shmget(k, 0, 0), madeId) << std::hex << k;
        }
        EXPECT_TRUE(QDir(tmpDir()).entryList({ QStringLiteral("*.other-*") }, QDir::Files).isEmpty());
    }
}

TEST_F(StartupTest, ASemaphoreLeftAtZeroUnderTheBlockLocksKeyDoesNotStopTheFirstInstance)
{
    if (const EIpcRun ran = RanInOwnIpcNamespace()) {
        if (ran == eSKIPPED)
            GTEST_SKIP() << "skipped in its own IPC namespace";
        return;
    }
    // Qt locks the block with a System V semaphore keyed by a key file of
    // its own beside the block's: one left at 0 sits under its key.
    const SBlockKey block = MakeBlockKey(tmpDir(), userFolder());
    ASSERT_NE(block.key, key_t(-1)) << block.file.toStdString();
    ASSERT_TRUE(QFile::remove(block.file));
    QString semFile = block.file;
    semFile.replace(QStringLiteral("qipc_sharedmemory_"), QStringLiteral("qipc_systemsem_"));
    ASSERT_NE(semFile, block.file);
    QFile made(semFile);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly)) << semFile.toStdString();
    made.close();
    const key_t key = ::ftok(QFile::encodeName(semFile).constData(), 'Q');
    ASSERT_NE(key, key_t(-1));
    const int id = ::semget(key, 1, IPC_CREAT | IPC_EXCL | 0600);
    if (id < 0)
        GTEST_SKIP() << "the key is held by another process: " << std::strerror(errno);
    struct SHeld
    {
        int id;
        key_t key;
        ~SHeld()
        {
            struct semid_ds ds {};
            if (::semctl(id, 0, IPC_STAT, &ds) == 0 && ds.sem_perm.__key == key)
                ::semctl(id, 0, IPC_RMID);
        }
    } held{ id, key };
    ASSERT_EQ(::semctl(id, 0, GETVAL), 0);

    QProcess* first = start();
    ASSERT_TRUE(seen(first).contains("Startup-Time: ")) << seen(first).toStdString();
    EXPECT_TRUE(handOver({ "x.jpg" }));
    EXPECT_TRUE(waitForOutput(first, "Message received: x.jpg")) << seen(first).toStdString();
}

TEST_F(StartupTest, AFirstInstanceStoppedBeforeItsBlockIsReadyIsNeitherJoinedNorLeftForASecondProgram)
{
    // The first start is stopped once its block exists and before its lock
    // file names it: a start meanwhile neither runs as a program of its own
    // nor hands over into nothing, and once the first goes on it is the one.
    const SBlockKey key = MakeBlockKey(tmpDir(), userFolder());
    ASSERT_NE(key.key, key_t(-1)) << key.file.toStdString();
    QProcess* first = nullptr;
    for (int attempt = 0; attempt < 8 && first == nullptr; ++attempt) {
        killRunning();
        QFile::remove(userFolder() + "instance.lock");
        const int left = ::shmget(key.key, 0, 0);
        struct shmid_ds ds {};
        if (left >= 0 && ::shmctl(left, IPC_STAT, &ds) == 0 && ds.shm_nattch == 0)
            ::shmctl(left, IPC_RMID, nullptr);
        m_Running.push_back(makeProcess({}));
        QProcess* started = m_Running.back().get();
        started->start();
        ASSERT_TRUE(started->waitForStarted());
        const QDeadlineTimer deadline(60000);
        while (::shmget(key.key, 0, 0) < 0 && !deadline.hasExpired() && started->state() == QProcess::Running) {
        }
        ::kill(pid_t(started->processId()), SIGSTOP);
        if (!QFileInfo::exists(userFolder() + "instance.lock") && ::shmget(key.key, 0, 0) >= 0)
            first = started;
        else
            ::kill(pid_t(started->processId()), SIGCONT);
    }
    if (first == nullptr)
        GTEST_SKIP() << "the stop never came between the block and the lock file";

    QByteArray output;
    EXPECT_EQ(run({ "early.jpg" }, &output), 1);
    const QByteArray log = readFile(userFolder() + "startup.log");
    EXPECT_TRUE(log.contains("did not get ready within") && log.contains("not handed over: \"early.jpg\"\n"))
        << log.toStdString();
    EXPECT_FALSE(log.contains("Starting...")) << log.toStdString();

    ::kill(pid_t(first->processId()), SIGCONT);
    ASSERT_TRUE(waitForOutput(first, "Startup-Time: ")) << seen(first).toStdString();
    EXPECT_TRUE(handOver({ "late.jpg" }));
    EXPECT_TRUE(waitForOutput(first, "Message received: late.jpg")) << seen(first).toStdString();
    EXPECT_FALSE(seen(first).contains("early.jpg"));
}

TEST_F(StartupTest, EachUserFolderHasASingleInstanceOfItsOwn)
{
    QTemporaryDir otherHome;
    ASSERT_TRUE(otherHome.isValid());
    QProcess* first = start();
    ASSERT_TRUE(seen(first).contains("Startup-Time: "));
    // Another user folder on the same machine (same temporary folder): a
    // first instance as well, not a window without hand-over.
    m_strHome = otherHome.path();
    QProcess* other = start();
    ASSERT_TRUE(seen(other).contains("Startup-Time: "));
    EXPECT_FALSE(readFile(userFolder() + "startup.log").contains("already running"));

    // A later start hands its file to the window of its own user folder.
    EXPECT_TRUE(handOver({ "other.jpg" }));
    EXPECT_TRUE(waitForOutput(other, "Message received: other.jpg")) << seen(other).toStdString();
    m_strHome.clear();
    EXPECT_TRUE(handOver({ "first.jpg" }));
    EXPECT_TRUE(waitForOutput(first, "Message received: first.jpg")) << seen(first).toStdString();
    EXPECT_FALSE(seen(first).contains("other.jpg"));
    EXPECT_FALSE(seen(other).contains("first.jpg"));
    m_strHome = otherHome.path(); // for the block clean-up
}

TEST(InstanceBlockKey, FollowsTheCanonicalUserFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString a = root.path() + QStringLiteral("/a");
    ASSERT_TRUE(QDir().mkpath(a + QStringLiteral("/Tarvo 6 Pro")));
    ASSERT_TRUE(QDir().mkpath(root.path() + QStringLiteral("/b")));
    ASSERT_TRUE(QFile::link(a, root.path() + QStringLiteral("/link")));
    const QString key = QStringLiteral("GQADQ_CWJNTE_6_3_SRK7N664");
    const auto blockKey = [&key](const QString& folder) { return CInstanceBlock::instanceBlockKey(key, folder); };
    const QString mine = blockKey(a + QStringLiteral("/Tarvo 6 Pro/"));
    EXPECT_TRUE(mine.startsWith(key + QLatin1Char('_')));
    EXPECT_EQ(mine.size(), key.size() + 17);
    struct SCase
    {
        QString folder;
        bool same;
    };
    const SCase cases[] = {
        { a + QStringLiteral("/Tarvo 6 Pro"), true },
        { root.path() + QStringLiteral("/link/Tarvo 6 Pro/"), true },
        { a + QStringLiteral("/../a/./Tarvo 6 Pro/"), true },
        { root.path() + QStringLiteral("/b/Tarvo 6 Pro/"), false },     // not made yet
        { root.path() + QStringLiteral("/link/x/Tarvo 6 Pro/"), false }, // not made yet
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        EXPECT_EQ(blockKey(c.folder) == mine, c.same);
    }
    // A folder not made yet is keyed as the folder it will be.
    EXPECT_EQ(blockKey(root.path() + QStringLiteral("/link/x/Tarvo 6 Pro/")),
              blockKey(a + QStringLiteral("/x/Tarvo 6 Pro")));
}

// A copy of the program in its own folder: no check program beside it.
class CopiedProgramTest : public ProgramProcessTest
{
protected:
    void SetUp() override
    {
        ProgramProcessTest::SetUp();
        m_Folder = m_Home.path() + QStringLiteral("/program folder");
        QDir().mkpath(m_Folder + "/settings");
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARVO_PATH), m_Folder + "/tarvo"));
        m_Program = m_Folder + "/tarvo";
    }
    QString m_Folder;
};

TEST_F(CopiedProgramTest, MissingCheckProgramLeavesTheCpuOnly)
{
    start();
    const QByteArray log = readFile(userFolder() + "startup.log");
    EXPECT_TRUE(log.contains("OpenCL check program " + QFile::encodeName(m_Folder) + "/tarvo-openclcheck = -2\n"))
        << log.toStdString();
    // The log names this system truthfully.
    EXPECT_TRUE(log.contains("System: " + QSysInfo::prettyProductName().toUtf8())) << log.toStdString();
    for (const char* foreign : { "Windows", ".exe", ".dll" })
        EXPECT_FALSE(log.contains(foreign)) << foreign << "\n" << log.toStdString();
    EXPECT_TRUE(log.contains("siErrorFlag: -1\n"));
    EXPECT_TRUE(log.contains("OpenCL init failed\n"));
    EXPECT_TRUE(log.contains("call MP_UI_SetCalcForceMode(MP_CALCMODE_CPU)\n"));
}

TEST_F(CopiedProgramTest, FamilyFileNamesTheRunningProgram)
{
    for (const char* name : { "OpenCLCheck.exe", "unins000.exe", "zzz.exe" }) {
        QFile f(m_Folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString family = m_Home.path() + "/.local/share/ProjectData/Tarvo 6 Pro.ini";
    QDir().mkpath(m_Home.path() + "/.local/share/ProjectData");
    QSettings(family, QSettings::IniFormat).setValue("Display_Name", "stale");
    EXPECT_EQ(run({ "-InitializeAndExit" }), 0);
    QSettings written(family, QSettings::IniFormat);
    EXPECT_EQ(written.value("Display_Name").toString(), "tarvo");
    EXPECT_EQ(written.value("Application").toString(), m_Folder + "/tarvo");
    EXPECT_EQ(written.value("Path").toString(), m_Folder);
    EXPECT_EQ(written.value("Version_Build").toInt(), 4017);
    EXPECT_EQ(written.value("Version_Major").toInt(), 6);
}

TEST_F(CopiedProgramTest, PartnerPageOpensAtTheFirstTwoStartsAndOnlyOnTheWeb)
{
    struct SCase
    {
        const char* page;
        bool opens;
    };
    for (const SCase& c : { SCase{ "https://example.invalid/partner", true }, SCase{ "file:///etc/passwd", false } }) {
        SCOPED_TRACE(c.page);
        QFile::remove(userFolder() + "oem.ini");
        QSettings(m_Folder + "/settings/link_tarvo.ini", QSettings::IniFormat).setValue("openbrowserpage", c.page);
        for (int startNo = 1; startNo <= 3; ++startNo) {
            QProcess* p = start({ "-Lang_DE" });
            const QByteArray log = readFile(userFolder() + "startup.log");
            EXPECT_EQ(log.contains("Opening partner page: "), c.opens && startNo <= 2) << startNo;
            EXPECT_EQ(QSettings(userFolder() + "oem.ini", QSettings::IniFormat).value("loaded").toInt(), startNo);
            p->kill();
            p->waitForFinished(5000);
        }
    }
}

} // namespace
