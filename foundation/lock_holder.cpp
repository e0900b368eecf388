#include "foundation/lock_holder.h"

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QMutex>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Helper::LockHolder {

namespace {

constexpr qsizetype kMaxHolderBytes = 4096;
const char* const c_szHeader = "tarvo project lock holder";

// A small file's content, read whole (more than max bytes: cut).
QByteArray ReadAll(int fd, qsizetype max)
{
    QByteArray content;
    char buffer[1024];
    while (content.size() <= max) {
        const ssize_t n = ::pread(fd, buffer, sizeof(buffer), content.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        content.append(buffer, qsizetype(n));
    }
    return content;
}

QString FirstLineOf(const char* path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readLine(256)).trimmed();
}

// A process's start in clock ticks after the boot; -2 when no process of
// that id runs (a zombie has ended), -1 when it cannot be told.
qint64 StartOf(qint64 pid)
{
    const QByteArray path = "/proc/" + QByteArray::number(pid) + "/stat";
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT && ::access("/proc/self/stat", R_OK) == 0 ? -2 : -1;
    const QByteArray line = ReadAll(fd, 4096);
    ::close(fd);
    // The name in brackets may hold blanks and brackets: the fields after
    // the last one count. Field 3 is the state, 22 the start.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = line.mid(close + 1).simplified().split(' ');
    if (fields.size() < 20)
        return -1;
    if (fields[0] == "Z" || fields[0] == "X" || fields[0] == "x")
        return -2;
    bool ok = false;
    const qint64 start = fields[19].toLongLong(&ok);
    return ok ? start : -1;
}

struct SSelf
{
    qint64 pid = 0;
    SHolder holder;
};

SHolder Own()
{
    static QMutex mutex;
    static SSelf self;
    const QMutexLocker lock(&mutex);
    const qint64 pid = qint64(::getpid());
    if (self.pid != pid) {
        self.pid = pid;
        char host[256] = {};
        if (::gethostname(host, sizeof(host) - 1) != 0)
            host[0] = 0;
        // One word on its line: blanks and control characters become "_".
        for (char* c = host; *c != 0; ++c)
            if (static_cast<unsigned char>(*c) <= ' ' || *c == 127)
                *c = '_';
        self.holder.host = QString::fromLocal8Bit(host);
        self.holder.machine = FirstLineOf("/etc/machine-id");
        if (self.holder.machine.isEmpty())
            self.holder.machine = FirstLineOf("/var/lib/dbus/machine-id");
        self.holder.boot = FirstLineOf("/proc/sys/kernel/random/boot_id");
        self.holder.pid = pid;
        self.holder.start = StartOf(pid);
    }
    return self.holder;
}

// A word of a holder line: printable, no blank, not empty ("-" stands for
// an empty one).
bool IsWord(const QByteArray& word, qsizetype max)
{
    if (word.isEmpty() || word.size() > max)
        return false;
    for (const char c : word)
        if (static_cast<unsigned char>(c) <= ' ' || c == 127)
            return false;
    return true;
}

bool IsId(const QByteArray& word)
{
    if (word.size() != 32)
        return false;
    for (const char c : word)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// The file at native made anew, holding this process as its holder.
bool MakeExclusive(const QByteArray& native, SMade* made, int* error)
{
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = errno;
        return false;
    }
    const QByteArray content = Format(Self());
    qsizetype done = 0;
    int code = 0;
    while (done < content.size()) {
        const ssize_t n = ::pwrite(fd, content.constData() + done, size_t(content.size() - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            code = n < 0 ? errno : EIO;
            break;
        }
        done += n;
    }
    struct stat st;
    if (code == 0 && ::fsync(fd) != 0)
        code = errno;
    if (code == 0 && ::fstat(fd, &st) != 0)
        code = errno;
    ::close(fd);
    if (code != 0) {
        // Made by this call just now: no one else's.
        ::unlink(native.constData());
        *error = code;
        return false;
    }
    made->device = st.st_dev;
    made->inode = st.st_ino;
    return true;
}

// What stands at native: 0 with its content, ENOENT when nothing, EINVAL
// for no regular file of one name, else the error.
int ReadHolder(const QByteArray& native, SMade* at, QByteArray* content)
{
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP ? EINVAL : errno;
    struct stat st;
    int code = 0;
    if (::fstat(fd, &st) != 0)
        code = errno;
    else if (!S_ISREG(st.st_mode) || st.st_nlink != 1)
        code = EINVAL;
    if (code == 0) {
        at->device = st.st_dev;
        at->inode = st.st_ino;
        *content = ReadAll(fd, kMaxHolderBytes);
    }
    ::close(fd);
    return code;
}

// Removes the gone holder file at path (read as content, at "at") under
// the gate named by its id. False when another program is taking it over,
// or the gate cannot be made.
bool RemoveGone(const QString& base, const QString& path, const SMade& at, const QByteArray& content,
                const QString& id, int depth)
{
    const QByteArray gate = QFile::encodeName(base + QLatin1Char('.') + id);
    SMade mine;
    bool taken = false;
    for (int round = 0; round < 2 && !taken; ++round) {
        int error = 0;
        taken = MakeExclusive(gate, &mine, &error);
        if (taken)
            break;
        if (error != EEXIST)
            return false;
        // Another program's gate: it takes the holder over, unless it has
        // gone too (then its gate goes the same way, one level down).
        SMade gateAt;
        QByteArray gateContent;
        const int read = ReadHolder(gate, &gateAt, &gateContent);
        if (read == ENOENT)
            continue;
        SHolder other;
        if (read != 0 || !Parse(gateContent, &other) || Judge(other) != eGONE || depth >= 2 ||
            !RemoveGone(base, QFile::decodeName(gate), gateAt, gateContent, other.id, depth + 1))
            return false;
    }
    if (!taken)
        return false;
    // With the gate held, no one else removes this holder file, and no one
    // makes one at its name while it is there: read again, it is still the
    // one judged gone, or another one that stays.
    const QByteArray native = QFile::encodeName(path);
    SMade now;
    QByteArray again;
    if (ReadHolder(native, &now, &again) == 0 && now.device == at.device && now.inode == at.inode &&
        again == content)
        ::unlink(native.constData());
    Release(QFile::decodeName(gate), mine);
    return true;
}

} // namespace

SHolder Self()
{
    SHolder holder = Own();
    holder.time = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    const quint64 a = QRandomGenerator::system()->generate64();
    const quint64 b = QRandomGenerator::system()->generate64();
    holder.id = QStringLiteral("%1%2").arg(a, 16, 16, QLatin1Char('0')).arg(b, 16, 16, QLatin1Char('0'));
    return holder;
}

QByteArray Format(const SHolder& holder)
{
    const auto word = [](const QString& text) {
        return text.isEmpty() ? QByteArray("-") : text.toUtf8();
    };
    return QByteArray(c_szHeader) + "\nhost " + word(holder.host) + "\nmachine " + word(holder.machine) +
           "\nboot " + word(holder.boot) + "\npid " + QByteArray::number(holder.pid) + "\nstart " +
           QByteArray::number(holder.start) + "\ntime " + word(holder.time) + "\nid " + holder.id.toLatin1() + "\n";
}

bool Parse(const QByteArray& content, SHolder* holder)
{
    if (content.size() > kMaxHolderBytes || !content.endsWith('\n'))
        return false;
    const QList<QByteArray> lines = content.chopped(1).split('\n');
    static const char* const keys[] = { "host", "machine", "boot", "pid", "start", "time", "id" };
    if (lines.size() != 8 || lines[0] != c_szHeader)
        return false;
    QByteArray values[7];
    for (int i = 0; i < 7; ++i) {
        const QByteArray prefix = QByteArray(keys[i]) + ' ';
        if (!lines[i + 1].startsWith(prefix))
            return false;
        values[i] = lines[i + 1].mid(prefix.size());
        if (!IsWord(values[i], 255))
            return false;
    }
    bool pidOk = false;
    bool startOk = false;
    const qint64 pid = values[3].toLongLong(&pidOk);
    const qint64 start = values[4].toLongLong(&startOk);
    if (!pidOk || pid <= 0 || pid > 0x7fffffff || !startOk || start < -1 || !IsId(values[6]))
        return false;
    const auto text = [](const QByteArray& value) {
        return value == "-" ? QString() : QString::fromUtf8(value);
    };
    holder->host = text(values[0]);
    holder->machine = text(values[1]);
    holder->boot = text(values[2]);
    holder->pid = pid;
    holder->start = start;
    holder->time = text(values[5]);
    holder->id = QString::fromLatin1(values[6]);
    return true;
}

EState Judge(const SHolder& holder)
{
    const SHolder me = Own();
    if (holder.host != me.host || (!holder.machine.isEmpty() && !me.machine.isEmpty() && holder.machine != me.machine))
        return eELSEWHERE;
    // A process of an earlier boot runs no more.
    if (!holder.boot.isEmpty() && !me.boot.isEmpty() && holder.boot != me.boot)
        return eGONE;
    const qint64 start = StartOf(holder.pid);
    if (start == -2)
        return eGONE;
    if (start == -1)
        return ::kill(pid_t(holder.pid), 0) != 0 && errno == ESRCH ? eGONE : eALIVE;
    // The id now names another process.
    return holder.start >= 0 && start != holder.start ? eGONE : eALIVE;
}

STake Take(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    STake take;
    for (int round = 0; round < 4; ++round) {
        int error = 0;
        if (MakeExclusive(native, &take.made, &error)) {
            take.result = eTAKEN;
            return take;
        }
        if (error != EEXIST) {
            take.result = eFAILED;
            take.errorCode = error;
            return take;
        }
        SMade at;
        QByteArray content;
        const int read = ReadHolder(native, &at, &content);
        // Let go in between: made anew.
        if (read == ENOENT)
            continue;
        if (read != 0) {
            take.result = eFAILED;
            take.errorCode = read == EINVAL ? 0 : read;
            return take;
        }
        take.result = eHELD;
        take.readable = Parse(content, &take.holder);
        // Being written, or not a holder at all: held.
        if (!take.readable)
            return take;
        take.state = Judge(take.holder);
        if (take.state != eGONE)
            return take;
        if (!RemoveGone(path, path, at, content, take.holder.id, 0))
            return take;
    }
    take.result = eHELD;
    return take;
}

void Release(const QString& path, const SMade& made)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::lstat(native.constData(), &st) == 0 && st.st_dev == made.device && st.st_ino == made.inode)
        ::unlink(native.constData());
}

} // namespace Helper::LockHolder
