// The single-instance block as a queue: second starts are real processes
// (the owner check reads the process id in the lock file), the test is the
// first instance and polls when it chooses.
#include "process_fixture.h"

#include "tests/support/sanitizer_scale.h"

#include <QDeadlineTimer>

#include <string>
#include <utility>
#include <vector>

namespace {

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
// process's environment).
std::unique_ptr<QProcess> StartBlockSender(const QString& key, const QString& text, int timeoutMs)
{
    auto p = std::make_unique<QProcess>();
    p->setProgram(QStringLiteral(INSTANCE_BLOCK_PROBE_PATH));
    p->setArguments({ key, QString::number(timeoutMs), text });
    p->start();
    return p;
}

// The sender's exit code once it ended (-1: it did not end in time, -2: it
// crashed); its output in *output.
int FinishBlockSender(QProcess& p, QByteArray* output = nullptr)
{
    if (!p.waitForFinished(60000 * kSanitizerSlowdown)) {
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
        // The poll emptied the block.
        EXPECT_TRUE(PollOnce(*m_pOwner).isEmpty());
    }
}

TEST_F(InstanceBlockQueueTest, ASenderWithoutRoomWaitsForAPollAndGivesUpAtItsBound)
{
    // A list longer than the block is cut to fill it alone, in front of a
    // character (two bytes each here).
    const QString longList(CInstanceBlock::c_iMaxMessageBytes / 2 + 100, QChar(0x00E4));
    const QString cut(CInstanceBlock::c_iMaxMessageBytes / 2, QChar(0x00E4));
    const QString late = QStringLiteral("/photos/late.jpg");
    struct SCase
    {
        const char* name;
        bool pollWhileWaiting;
        int boundMs;
    };
    const SCase cases[] = {
        { "nobody polls", false, 400 },
        { "the first instance polls during the wait", true, 20000 * kSanitizerSlowdown },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray output;
        ASSERT_EQ(SendThroughBlock(m_strKey, longList, 0, &output), 0) << output.toStdString();
        const auto sender = StartBlockSender(m_strKey, late, c.boundMs);
        QByteArray seen;
        ASSERT_TRUE(WaitForSenderOutput(*sender, "Waiting", &seen)) << seen.toStdString();
        QStringList taken;
        if (c.pollWhileWaiting)
            taken = PollOnce(*m_pOwner);
        EXPECT_EQ(FinishBlockSender(*sender, &seen), c.pollWhileWaiting ? 0 : 1) << seen.toStdString();
        taken += PollOnce(*m_pOwner);
        // The waiting list arrives whole, the late one only when it found room.
        QStringList expected{ cut };
        if (c.pollWhileWaiting)
            expected << late;
        EXPECT_TRUE(taken == expected) << ShownMessages(taken);
    }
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
    auto owner = std::make_unique<CInstanceBlock>(key);
    ASSERT_TRUE(owner->isOwner());
    // An earlier start's list fills it.
    const QString waiting(CInstanceBlock::c_iMaxMessageBytes + 10, QLatin1Char('x'));
    ASSERT_EQ(SendThroughBlock(key, waiting, 0), 0);

    auto second = makeProcess({ QStringLiteral("/photos/new list.jpg") });
    second->start();
    ASSERT_TRUE(second->waitForFinished(60000 * kSanitizerSlowdown));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 1);
    const QByteArray line = "The running program did not take the command line within 5 s; "
                            "not handed over: \"/photos/new list.jpg\"";
    const QByteArray errors = second->readAllStandardError();
    EXPECT_TRUE(errors.contains(line + '\n')) << errors.toStdString();
    for (const char* foreign : { "Windows", ".exe", ".dll" })
        EXPECT_FALSE(errors.contains(foreign)) << foreign;
    const QByteArray log = readFile(userFolder() + QStringLiteral("startup.log"));
    EXPECT_TRUE(log.contains("SendMessage: /photos/new list.jpg\n" + line + '\n')) << log.toStdString();

    // The list that waited is untouched and still arrives.
    const QStringList taken = PollOnce(*owner);
    EXPECT_TRUE(taken == QStringList{ waiting.left(CInstanceBlock::c_iMaxMessageBytes) }) << ShownMessages(taken);
    owner.reset();
}

} // namespace
