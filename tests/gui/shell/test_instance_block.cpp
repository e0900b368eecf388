// The single-instance block as a queue: second starts are real processes
// (the owner check reads the process id in the lock file), the test is the
// first instance and polls when it chooses.
#include "process_fixture.h"

#include "foundation/file_helpers.h"
#include "tests/support/hostile_files.h"
#include "tests/support/sanitizer_scale.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTest>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using TestSupport::FileBytes;
using TestSupport::kSanitizerSlowdown;

// Environment variables set for a scope, the old values put back after it.
class CBlockTestEnvironment
{
public:
    CBlockTestEnvironment() = default;
    CBlockTestEnvironment(const CBlockTestEnvironment&) = delete;
    CBlockTestEnvironment& operator=(const CBlockTestEnvironment&) = delete;
    ~CBlockTestEnvironment()
    {
        for (auto it = m_Saved.rbegin(); it != m_Saved.rend(); ++it) {
            if (it->wasSet)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
    }
    void set(const char* name, const QString& value)
    {
        m_Saved.push_back({ name, qgetenv(name), qEnvironmentVariableIsSet(name) });
        qputenv(name, value.toLocal8Bit());
    }

private:
    struct SSaved
    {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    std::vector<SSaved> m_Saved;
};

// A second start of the probe queueing text under key (it inherits this
// process's environment). The text goes as its words, which the probe joins
// again, so that no argument passes the system's bound for one.
std::unique_ptr<QProcess> StartBlockSender(const QString& key, const QString& text, int timeoutMs)
{
    auto p = std::make_unique<QProcess>();
    p->setProgram(QStringLiteral(INSTANCE_BLOCK_PROBE_PATH));
    p->setArguments(QStringList{ key, QString::number(timeoutMs) } + text.split(QLatin1Char(' ')));
    p->start();
    return p;
}

// The sender's exit code once it ended (-1: it did not end in time, -2: it
// crashed); its output in *output.
int FinishBlockSender(QProcess& p, QByteArray* output = nullptr)
{
    if (p.state() != QProcess::NotRunning && !p.waitForFinished(60000 * kSanitizerSlowdown)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (output != nullptr)
        *output += p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}

int SendThroughBlock(const QString& key, const QString& text, int timeoutMs, QByteArray* output = nullptr)
{
    const auto p = StartBlockSender(key, text, timeoutMs);
    return FinishBlockSender(*p, output);
}

// Reads the sender's output until it holds text or the sender ended.
bool WaitForSenderOutput(QProcess& p, const QByteArray& text, QByteArray* seen)
{
    const QDeadlineTimer deadline(30000 * kSanitizerSlowdown);
    while (!seen->contains(text) && !deadline.hasExpired() && p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(100);
        *seen += p.readAllStandardOutput();
    }
    *seen += p.readAllStandardOutput();
    return seen->contains(text);
}

// The messages for a failure's report: each one's start and length.
std::string ShownMessages(const QStringList& messages)
{
    QStringList shown;
    for (const QString& m : messages)
        shown << QStringLiteral("\"%1\" (%2)").arg(m.left(40)).arg(m.size());
    return shown.join(QStringLiteral(", ")).toStdString();
}

// The list files waiting in the user folder.
QStringList ListFiles()
{
    return QDir(Helper::GetUserFolder())
        .entryList({ QStringLiteral("handover-*") }, QDir::Files | QDir::System | QDir::Hidden);
}

// One poll; every message it took, oldest first.
QStringList PollOnce(CInstanceBlock& block)
{
    block.poll();
    QStringList taken;
    while (block.hasMessages())
        taken << block.takeMessage();
    return taken;
}

// The test's process is the first instance of a block under a key of its
// own, in a user folder of its own.
class InstanceBlockQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Home.isValid());
        m_Environment.set("HOME_FOR_TESTS", m_Home.path());
        m_strKey = QStringLiteral("tarvo-block-queue-%1").arg(QCoreApplication::applicationPid());
        m_pOwner = std::make_unique<CInstanceBlock>(m_strKey);
        ASSERT_TRUE(m_pOwner->isOwner());
        ASSERT_FALSE(m_pOwner->isRunning());
    }
    void TearDown() override { m_pOwner.reset(); }

    QTemporaryDir m_Home;
    CBlockTestEnvironment m_Environment;
    QString m_strKey;
    std::unique_ptr<CInstanceBlock> m_pOwner;
};

TEST_F(InstanceBlockQueueTest, SecondStartsBeforeAPollAllArriveInTheirOrder)
{
    struct SCase
    {
        const char* name;
        QStringList texts;
    };
    const SCase cases[] = {
        { "two lists", { QStringLiteral("/photos/a 1.jpg /photos/b.jpg"), QStringLiteral("/photos/c.tif") } },
        { "non-ASCII and empty",
          { QStringLiteral("/Bilder/Ausflug_äöü_ß/写真 1.jpg"), QString(), QStringLiteral("/photos/last.jpg") } },
        // Long lists side by side in the block.
        { "three long lists",
          { QString(20000, QLatin1Char('a')), QString(15000, QChar(0x00E9)),
            QString(12000, QLatin1Char('c')) } },
        // Lists longer than the block between short ones: each whole, as one.
        { "focus stacks longer than the block",
          { QStringLiteral("/photos/first.jpg"), FocusStackPaths(2000, QStringLiteral("A")).join(QLatin1Char(' ')),
            QStringLiteral("/photos/between.jpg"), FocusStackPaths(1500, QStringLiteral("B")).join(QLatin1Char(' ')),
            QStringLiteral("/photos/last.jpg") } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& text : c.texts) {
            QByteArray output;
            ASSERT_EQ(SendThroughBlock(m_strKey, text, 0, &output), 0) << output.toStdString();
            // Queued at the first try: the block had room.
            EXPECT_FALSE(output.contains("Waiting"));
        }
        EXPECT_FALSE(m_pOwner->hasMessages());
        const QStringList taken = PollOnce(*m_pOwner);
        EXPECT_TRUE(taken == c.texts) << ShownMessages(taken);
        // The poll emptied the block and removed the list files it read.
        EXPECT_TRUE(PollOnce(*m_pOwner).isEmpty());
        EXPECT_TRUE(ListFiles().isEmpty()) << ListFiles().join(' ').toStdString();
    }
}

TEST_F(InstanceBlockQueueTest, AListLongerThanTheBlockWaitsInAPrivateFileOfTheUserFolderUntilRead)
{
    const QString list = FocusStackPaths(2000, QStringLiteral("C")).join(QLatin1Char(' '));
    ASSERT_GT(list.toUtf8().size(), 3 * CInstanceBlock::c_iBlockSize);
    QByteArray output;
    ASSERT_EQ(SendThroughBlock(m_strKey, list, 0, &output), 0) << output.toStdString();
    const QStringList files = ListFiles();
    ASSERT_EQ(files.size(), 1) << files.join(' ').toStdString();
    const QString path = Helper::GetUserFolder() + files.first();
    // Readable and writable by its owner alone.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFileInfo(path).permissions() & (others | QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner),
              QFile::ReadOwner | QFile::WriteOwner);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == list.toUtf8());
    file.close();

    const QStringList taken = PollOnce(*m_pOwner);
    EXPECT_TRUE(taken == QStringList{ list }) << ShownMessages(taken);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(InstanceBlockQueueTest, TwoLongSendersAtOnceEachArriveWhole)
{
    const QString first = FocusStackPaths(2000, QStringLiteral("D")).join(QLatin1Char(' '));
    const QString second = FocusStackPaths(1800, QStringLiteral("E")).join(QLatin1Char(' '));
    // A block full of an earlier list: both wait and go in while polled.
    const QString filling(CInstanceBlock::c_iMaxMessageBytes, QLatin1Char('f'));
    ASSERT_EQ(SendThroughBlock(m_strKey, filling, 0), 0);
    const auto a = StartBlockSender(m_strKey, first, 20000 * kSanitizerSlowdown);
    const auto b = StartBlockSender(m_strKey, second, 20000 * kSanitizerSlowdown);
    QStringList taken;
    const QDeadlineTimer deadline(60000 * kSanitizerSlowdown);
    while ((a->state() != QProcess::NotRunning || b->state() != QProcess::NotRunning) && !deadline.hasExpired()) {
        taken += PollOnce(*m_pOwner);
        for (QProcess* sender : { a.get(), b.get() })
            if (sender->state() != QProcess::NotRunning)
                sender->waitForFinished(10);
    }
    EXPECT_EQ(FinishBlockSender(*a), 0);
    EXPECT_EQ(FinishBlockSender(*b), 0);
    taken += PollOnce(*m_pOwner);
    ASSERT_EQ(taken.size(), 3) << ShownMessages(taken);
    EXPECT_EQ(taken.first(), filling);
    EXPECT_TRUE(taken.mid(1) == (QStringList{ first, second }) || taken.mid(1) == (QStringList{ second, first }))
        << ShownMessages(taken);
    EXPECT_TRUE(ListFiles().isEmpty());
}

// Warnings from Qt's output while it lives.
class CWarningCatcher
{
public:
    CWarningCatcher()
    {
        s_pLines = &m_Lines;
        m_Previous = qInstallMessageHandler(&CWarningCatcher::handle);
    }
    ~CWarningCatcher()
    {
        qInstallMessageHandler(m_Previous);
        s_pLines = nullptr;
    }
    CWarningCatcher(const CWarningCatcher&) = delete;
    CWarningCatcher& operator=(const CWarningCatcher&) = delete;
    const QStringList& lines() const { return m_Lines; }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        if (s_pLines != nullptr)
            *s_pLines << text;
    }
    static inline QStringList* s_pLines = nullptr;
    QStringList m_Lines;
    QtMessageHandler m_Previous = nullptr;
};

TEST_F(InstanceBlockQueueTest, ARecordNamingNoListFileOfTheUserFolderReadsNothing)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString outside = elsewhere.path() + QStringLiteral("/secret.list");
    QFile secret(outside);
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("/not/for/the/window.jpg");
    secret.close();
    const QString folder = Helper::GetUserFolder();
    const QString linked = QStringLiteral("handover-%1.list").arg(QString(32, QLatin1Char('a')));
    ASSERT_TRUE(QFile::link(outside, folder + linked));
    ASSERT_TRUE(QFile::copy(outside, folder + QStringLiteral("handover-notes.list")));
    const QString missing = QStringLiteral("handover-%1.list").arg(QString(32, QLatin1Char('b')));
    const QString upper = QStringLiteral("handover-%1.list").arg(QString(32, QLatin1Char('C')));
    ASSERT_TRUE(QFile::copy(outside, folder + upper));
    // A list's name on a pipe (reading it would block), a folder and a file
    // larger than any list.
    const QString pipe = QStringLiteral("handover-%1.list").arg(QString(32, QLatin1Char('d')));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + pipe).constData(), 0600), 0);
    const QString subfolder = QStringLiteral("handover-%1.list").arg(QString(32, QLatin1Char('e')));
    ASSERT_TRUE(QDir().mkpath(folder + subfolder));
    const QString huge = QStringLiteral("handover-%1.list").arg(QString(32, QLatin1Char('1')));
    {
        QFile file(folder + huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(CInstanceBlock::c_iMaxListFileBytes + 1));
    }
    // A hard link: a regular file of this user under a list's name, whose
    // other name is outside.
    const QString hardOutside = elsewhere.path() + QStringLiteral("/secret-hard.list");
    ASSERT_TRUE(QFile::copy(outside, hardOutside));
    const QString hardLinked = QStringLiteral("handover-%1.list").arg(QString(32, QLatin1Char('f')));
    ASSERT_EQ(::link(QFile::encodeName(hardOutside).constData(), QFile::encodeName(folder + hardLinked).constData()),
              0);
    const QStringList names{ outside, QDir(folder).relativeFilePath(outside),
                             QStringLiteral("handover-notes.list"), linked, missing, upper, pipe, subfolder, huge,
                             hardLinked };

    // The records a damaged or foreign start could leave, and a list behind them.
    QSharedMemory raw(CInstanceBlock::instanceBlockKey(m_strKey, folder));
    ASSERT_TRUE(raw.attach());
    ASSERT_TRUE(raw.lock());
    char* block = static_cast<char*>(raw.data());
    quint32 used = 0;
    const auto append = [&](const QByteArray& bytes, quint32 flags) {
        const quint32 head = quint32(bytes.size()) | flags;
        std::memcpy(block + CInstanceBlock::c_iHeaderSize + used, &head, sizeof(head));
        std::memcpy(block + CInstanceBlock::c_iHeaderSize + used + sizeof(head), bytes.constData(),
                    size_t(bytes.size()));
        used += sizeof(head) + quint32(bytes.size());
    };
    for (const QString& name : names)
        append(name.toUtf8(), CInstanceBlock::c_uListFileRecord);
    append("/photos/after.jpg", 0);
    block[0] = '1';
    std::memcpy(block + 1, &used, sizeof(used));
    raw.unlock();
    raw.detach();

    QStringList taken;
    QStringList warnings;
    {
        const CWarningCatcher catcher;
        taken = PollOnce(*m_pOwner);
        warnings = catcher.lines();
    }
    EXPECT_TRUE(taken == QStringList{ QStringLiteral("/photos/after.jpg") }) << ShownMessages(taken);
    // Each refusal names what the record named; nothing outside was touched.
    ASSERT_EQ(warnings.size(), names.size()) << warnings.join('\n').toStdString();
    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_TRUE(warnings.at(i).contains(names.at(i))) << warnings.at(i).toStdString();
    ASSERT_TRUE(secret.open(QIODevice::ReadOnly));
    EXPECT_EQ(secret.readAll(), QByteArray("/not/for/the/window.jpg"));
    // Files of other names in the user folder stay; the link with a list's name is gone.
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("handover-notes.list")));
    EXPECT_TRUE(QFileInfo::exists(folder + upper));
    EXPECT_FALSE(QFileInfo(folder + linked).isSymLink());
    // The pipe, the oversized file and the hard link with a list's name are
    // gone, the folder stays; the hard link's other name is untouched.
    EXPECT_FALSE(QFileInfo(folder + pipe).exists());
    EXPECT_FALSE(QFileInfo(folder + huge).exists());
    EXPECT_TRUE(QFileInfo(folder + subfolder).isDir());
    EXPECT_FALSE(QFileInfo::exists(folder + hardLinked));
    EXPECT_EQ(FileBytes(hardOutside), QByteArray("/not/for/the/window.jpg"));
    EXPECT_TRUE(warnings.last().contains(QStringLiteral("2 names"))) << warnings.last().toStdString();
}

// Writes records into the block of a first instance as a damaged or foreign
// start could leave them.
class CRawQueue
{
public:
    explicit CRawQueue(const QString& key)
        : m_Block(CInstanceBlock::instanceBlockKey(key, Helper::GetUserFolder()))
    {
    }
    bool attach() { return m_Block.attach(); }
    // A record of the given head (length and flag) and bytes.
    void append(quint32 head, const QByteArray& bytes)
    {
        m_Queue.append(reinterpret_cast<const char*>(&head), sizeof(head));
        m_Queue.append(bytes);
    }
    void append(const QByteArray& bytes, quint32 flags = 0) { append(quint32(bytes.size()) | flags, bytes); }
    // The bytes after the records, as a cut head.
    void appendRaw(const QByteArray& bytes) { m_Queue.append(bytes); }
    // Puts the records in the block, the used length at their end.
    bool write()
    {
        if (!m_Block.lock())
            return false;
        char* block = static_cast<char*>(m_Block.data());
        const quint32 used = quint32(m_Queue.size());
        std::memcpy(block + CInstanceBlock::c_iHeaderSize, m_Queue.constData(), size_t(m_Queue.size()));
        std::memcpy(block + 1, &used, sizeof(used));
        block[0] = '1';
        m_Block.unlock();
        return true;
    }
    qsizetype size() const { return m_Queue.size(); }

private:
    QSharedMemory m_Block;
    QByteArray m_Queue;
};

TEST_F(InstanceBlockQueueTest, RecordsCutOffByADamagedLengthAreReported)
{
    struct SCase
    {
        const char* name;
        quint32 head;       // the damaged record's head
        QByteArray bytes;   // what stands behind it
    };
    const SCase cases[] = {
        { "a length past the queue's end", 5000, QByteArray("/photos/behind.jpg") },
        { "a list file's length past the end", 5000 | CInstanceBlock::c_uListFileRecord, QByteArray(40, 'a') },
        { "the largest length", 0x7fffffffu, QByteArray() },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRawQueue raw(m_strKey);
        ASSERT_TRUE(raw.attach());
        raw.append("/photos/before.jpg");
        const qsizetype damagedAt = raw.size();
        raw.append(c.head, c.bytes);
        ASSERT_TRUE(raw.write());
        QStringList taken;
        QStringList warnings;
        {
            const CWarningCatcher catcher;
            taken = PollOnce(*m_pOwner);
            warnings = catcher.lines();
        }
        // What stood before the damage arrives; the rest is named as dropped.
        EXPECT_TRUE(taken == QStringList{ QStringLiteral("/photos/before.jpg") }) << ShownMessages(taken);
        ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
        const QString dropped = QStringLiteral("the record at byte %1 runs past its end at byte %2; the last %3 bytes")
                                    .arg(damagedAt)
                                    .arg(raw.size())
                                    .arg(raw.size() - damagedAt);
        EXPECT_TRUE(warnings.first().contains(dropped)) << warnings.first().toStdString();
        // The block was emptied: the next start's list arrives alone.
        ASSERT_EQ(SendThroughBlock(m_strKey, QStringLiteral("/photos/next.jpg"), 0), 0);
        EXPECT_TRUE(PollOnce(*m_pOwner) == QStringList{ QStringLiteral("/photos/next.jpg") });
    }
    // A head cut short at the queue's end.
    CRawQueue raw(m_strKey);
    ASSERT_TRUE(raw.attach());
    raw.append("/photos/before.jpg");
    raw.appendRaw(QByteArray("\x05\x00", 2));
    ASSERT_TRUE(raw.write());
    const CWarningCatcher catcher;
    EXPECT_TRUE(PollOnce(*m_pOwner) == QStringList{ QStringLiteral("/photos/before.jpg") });
    ASSERT_EQ(catcher.lines().size(), 1);
    EXPECT_TRUE(catcher.lines().first().contains(QStringLiteral("the last 2 bytes were dropped")))
        << catcher.lines().first().toStdString();
}

// Restores the list file hook at the end of a scope.
class CListFileHookScope
{
public:
    explicit CListFileHookScope(std::function<void(const QString&)> hook)
        : m_Previous(CInstanceBlock::SetListFileReadHook(std::move(hook)))
    {
    }
    ~CListFileHookScope() { CInstanceBlock::SetListFileReadHook(std::move(m_Previous)); }
    CListFileHookScope(const CListFileHookScope&) = delete;
    CListFileHookScope& operator=(const CListFileHookScope&) = delete;

private:
    std::function<void(const QString&)> m_Previous;
};

TEST_F(InstanceBlockQueueTest, AListFileSwappedForALinkBetweenItsCheckAndItsReadIsReadAsChecked)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString outside = elsewhere.path() + QStringLiteral("/secret.list");
    const QByteArray secret("/not/for/the/window.jpg");
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(secret);
    }
    struct SCase
    {
        const char* name;
        bool symbolic;
    };
    for (const SCase& c : { SCase{ "a symbolic link", true }, SCase{ "a hard link", false } }) {
        SCOPED_TRACE(c.name);
        // A list longer than the block: a second start leaves it in a list file.
        const QString list = FocusStackPaths(1000, QString::fromLatin1(c.name)).join(QLatin1Char(' '));
        ASSERT_EQ(SendThroughBlock(m_strKey, list, 0), 0);
        ASSERT_EQ(ListFiles().size(), 1);
        // Between the checks and the read, the name goes to the file outside.
        int swaps = 0;
        const CListFileHookScope hook([&](const QString& path) {
            ++swaps;
            const QByteArray name = QFile::encodeName(path);
            const QByteArray target = QFile::encodeName(outside);
            EXPECT_EQ(::unlink(name.constData()), 0);
            EXPECT_EQ(c.symbolic ? ::symlink(target.constData(), name.constData())
                                 : ::link(target.constData(), name.constData()),
                      0);
        });
        QStringList taken;
        QStringList warnings;
        {
            const CWarningCatcher catcher;
            taken = PollOnce(*m_pOwner);
            warnings = catcher.lines();
        }
        EXPECT_EQ(swaps, 1);
        // What was checked is what was read; nothing of the file outside.
        EXPECT_TRUE(taken == QStringList{ list }) << ShownMessages(taken);
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
        EXPECT_EQ(FileBytes(outside), secret);
        // The link with the list's name is gone, not what it pointed to.
        EXPECT_TRUE(ListFiles().isEmpty()) << ListFiles().join(' ').toStdString();
    }
}

TEST_F(InstanceBlockQueueTest, AtItsEndTheFirstInstanceGivesWhatItDidNotHandOnAndLaterStartsAreToldItEnded)
{
    // One list polled and held, one still in the block.
    ASSERT_EQ(SendThroughBlock(m_strKey, QStringLiteral("/photos/held.jpg"), 0), 0);
    m_pOwner->poll();
    ASSERT_TRUE(m_pOwner->hasMessages());
    const QString stack = FocusStackPaths(1000, QStringLiteral("End")).join(QLatin1Char(' '));
    ASSERT_EQ(SendThroughBlock(m_strKey, stack, 0), 0);
    const QStringList left = m_pOwner->close();
    EXPECT_TRUE(left == (QStringList{ QStringLiteral("/photos/held.jpg"), stack })) << ShownMessages(left);
    EXPECT_FALSE(m_pOwner->hasMessages());
    EXPECT_TRUE(ListFiles().isEmpty()) << ListFiles().join(' ').toStdString();
    EXPECT_TRUE(m_pOwner->close().isEmpty());

    // A start after the end finds no room and, once the program has gone,
    // says that it ended; nothing is polled meanwhile.
    for (const QString& late : { QStringLiteral("/photos/late.jpg"), stack }) {
        QByteArray seen;
        EXPECT_EQ(SendThroughBlock(m_strKey, late, 0, &seen), 1) << seen.toStdString();
        EXPECT_TRUE(seen.contains("Waiting")) << seen.toStdString();
    }
    const auto sender = StartBlockSender(m_strKey, QStringLiteral("/photos/late.jpg"), 60000 * kSanitizerSlowdown);
    QByteArray seen;
    ASSERT_TRUE(WaitForSenderOutput(*sender, "Waiting", &seen)) << seen.toStdString();
    m_pOwner->poll();
    EXPECT_FALSE(m_pOwner->hasMessages());
    m_pOwner.reset();
    EXPECT_EQ(FinishBlockSender(*sender, &seen), 1) << seen.toStdString();
    EXPECT_TRUE(seen.contains("Error: the running program ended before taking it\n")) << seen.toStdString();
    EXPECT_TRUE(ListFiles().isEmpty()) << ListFiles().join(' ').toStdString();
}

TEST_F(InstanceBlockQueueTest, ANewFirstInstanceRemovesTheListFilesADeadOneLeftUnread)
{
    m_pOwner.reset();
    const QString folder = Helper::GetUserFolder();
    const QString left = QStringLiteral("handover-%1.list").arg(QString(32, QLatin1Char('0')));
    const QString other = QStringLiteral("handover-notes.list");
    for (const QString& name : { left, other }) {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("/photos/old.jpg");
    }
    m_pOwner = std::make_unique<CInstanceBlock>(m_strKey);
    ASSERT_TRUE(m_pOwner->isOwner());
    EXPECT_FALSE(QFileInfo::exists(folder + left));
    EXPECT_TRUE(QFileInfo::exists(folder + other));
}

TEST_F(InstanceBlockQueueTest, ASenderWithoutRoomWaitsForAPollAndGivesUpAtItsBound)
{
    // A list that fills the block alone, to its last byte.
    const QString filling(CInstanceBlock::c_iMaxMessageBytes, QLatin1Char('f'));
    struct SCase
    {
        const char* name;
        QString late;
        bool pollWhileWaiting;
        int boundMs;
    };
    const QString stack = FocusStackPaths(2000, QStringLiteral("W")).join(QLatin1Char(' '));
    const SCase cases[] = {
        { "nobody polls", QStringLiteral("/photos/late.jpg"), false, 400 },
        { "the first instance polls during the wait", QStringLiteral("/photos/late.jpg"), true,
          20000 * kSanitizerSlowdown },
        { "a long list, nobody polls", stack, false, 400 },
        { "a long list, the first instance polls during the wait", stack, true, 20000 * kSanitizerSlowdown },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray output;
        ASSERT_EQ(SendThroughBlock(m_strKey, filling, 0, &output), 0) << output.toStdString();
        const auto sender = StartBlockSender(m_strKey, c.late, c.boundMs);
        QByteArray seen;
        ASSERT_TRUE(WaitForSenderOutput(*sender, "Waiting", &seen)) << seen.toStdString();
        QStringList taken;
        if (c.pollWhileWaiting)
            taken = PollOnce(*m_pOwner);
        EXPECT_EQ(FinishBlockSender(*sender, &seen), c.pollWhileWaiting ? 0 : 1) << seen.toStdString();
        taken += PollOnce(*m_pOwner);
        // The waiting list arrives whole, the late one only when it found room.
        QStringList expected{ filling };
        if (c.pollWhileWaiting)
            expected << c.late;
        EXPECT_TRUE(taken == expected) << ShownMessages(taken);
        // A sender that gave up took its list file with it.
        EXPECT_TRUE(ListFiles().isEmpty()) << ListFiles().join(' ').toStdString();
    }
}

TEST_F(InstanceBlockQueueTest, ASenderWaitingForRoomWhenTheFirstInstanceEndsSaysSo)
{
    const QString filling(CInstanceBlock::c_iMaxMessageBytes, QLatin1Char('f'));
    ASSERT_EQ(SendThroughBlock(m_strKey, filling, 0), 0);
    const auto sender = StartBlockSender(m_strKey, QStringLiteral("/photos/late.jpg"), 60000 * kSanitizerSlowdown);
    QByteArray seen;
    ASSERT_TRUE(WaitForSenderOutput(*sender, "Waiting", &seen)) << seen.toStdString();
    // The first instance ends without reading: its lock file goes with it.
    m_pOwner.reset();
    EXPECT_EQ(FinishBlockSender(*sender, &seen), 1) << seen.toStdString();
    EXPECT_TRUE(seen.contains("Error: the running program ended before taking it\n")) << seen.toStdString();
    EXPECT_TRUE(ListFiles().isEmpty()) << ListFiles().join(' ').toStdString();
}

using InstanceHandOverTest = ProgramProcessTest;

TEST_F(InstanceHandOverTest, ASecondStartOfTheProgramThatFindsTheBlockFullSaysSoAndFails)
{
    // The test holds the program's block for the fixture's home, as a first
    // instance that does not read it.
    CBlockTestEnvironment environment;
    environment.set("HOME_FOR_TESTS", home());
    environment.set("TMPDIR", tmpDir());
    const QString key = QStringLiteral("GQADQ_CWJNTE_6_3_SRK7N664");
    struct SCase
    {
        const char* name;
        bool ownerEnds;
        QByteArray reason;
    };
    const SCase cases[] = {
        { "nobody reads", false, "The running program did not take the command line within 5 s" },
        { "the running program ends while the start waits", true,
          "The command line could not be handed over (the running program ended before taking it)" },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto owner = std::make_unique<CInstanceBlock>(key);
        ASSERT_TRUE(owner->isOwner());
        // An earlier start's list fills it.
        const QString waiting(CInstanceBlock::c_iMaxMessageBytes, QLatin1Char('x'));
        ASSERT_EQ(SendThroughBlock(key, waiting, 0), 0);

        const QString log = userFolder() + QStringLiteral("startup.log");
        QFile::remove(log);
        auto second = makeProcess({ QStringLiteral("/photos/new list.jpg") });
        second->start();
        if (c.ownerEnds) {
            // Once the start tries to hand over, the first instance ends unread.
            EXPECT_TRUE(QTest::qWaitFor([&]() { return readFile(log).contains("SendMessage: /photos/new list.jpg\n"); },
                                        30000 * kSanitizerSlowdown));
            owner.reset();
        }
        ASSERT_TRUE(second->waitForFinished(60000 * kSanitizerSlowdown));
        EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second->exitCode(), 1);
        const QByteArray line = c.reason + "; not handed over: \"/photos/new list.jpg\"";
        const QByteArray errors = second->readAllStandardError();
        EXPECT_TRUE(errors.contains(line + '\n')) << errors.toStdString();
        for (const char* foreign : { "Windows", ".exe", ".dll" })
            EXPECT_FALSE(errors.contains(foreign)) << foreign;
        EXPECT_TRUE(readFile(log).contains("SendMessage: /photos/new list.jpg\n" + line + '\n'))
            << readFile(log).toStdString();
        EXPECT_TRUE(ListFiles().isEmpty()) << ListFiles().join(' ').toStdString();
        if (!owner)
            continue;
        // The list that waited is untouched and still arrives.
        const QStringList taken = PollOnce(*owner);
        EXPECT_TRUE(taken == QStringList{ waiting }) << ShownMessages(taken);
        owner.reset();
    }
}

} // namespace
