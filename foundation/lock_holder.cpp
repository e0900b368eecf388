#include "foundation/lock_holder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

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

// A process's start in clock ticks after the boot as /proc shows it; -2
// for a zombie (it has ended), -1 when it cannot be told (no entry seen:
// hidden, or ended just now).
qint64 StartOf(qint64 pid)
{
    const QByteArray path = "/proc/" + QByteArray::number(pid) + "/stat";
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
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

// The link's target at path, empty where none.
QByteArray LinkAt(const char* path)
{
    char target[256];
    const ssize_t n = ::readlink(path, target, sizeof(target) - 1);
    return n > 0 ? QByteArray(target, qsizetype(n)) : QByteArray();
}

// This process's pid namespace: the inode in "pid:[4026531836]".
QString PidNamespace()
{
    const QByteArray link = LinkAt("/proc/self/ns/pid");
    const qsizetype open = link.indexOf('[');
    if (!link.startsWith("pid:") || open < 0 || !link.endsWith(']'))
        return QString();
    const QByteArray inode = link.mid(open + 1, link.size() - open - 2);
    bool ok = false;
    inode.toULongLong(&ok);
    return ok ? QString::fromLatin1(inode) : QString();
}

// Whether /proc shows this pid namespace (/proc/self is this process).
bool ProcIsOwn()
{
    return LinkAt("/proc/self") == QByteArray::number(qint64(::getpid()));
}

struct SSelf
{
    qint64 pid = 0;
    SHolder holder;
};

QMutex s_SelfMutex;
bool s_bIdentitySet = false;
SIdentity s_Identity;

SHolder Own()
{
    static SSelf self;
    const QMutexLocker lock(&s_SelfMutex);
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
        self.holder.pidns = PidNamespace();
        self.holder.pid = pid;
        self.holder.start = StartOf(pid);
    }
    SHolder holder = self.holder;
    if (s_bIdentitySet) {
        holder.host = s_Identity.host;
        holder.machine = s_Identity.machine;
        holder.boot = s_Identity.boot;
        holder.pidns = s_Identity.pidns;
    }
    return holder;
}

// The boot's time (seconds since the epoch), -1 where not told.
qint64 BootTime()
{
    QFile file(QStringLiteral("/proc/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (;;) {
        const QByteArray line = file.readLine(4096);
        if (line.isEmpty())
            return -1;
        if (line.startsWith("btime ")) {
            bool ok = false;
            const qint64 value = line.mid(6).trimmed().toLongLong(&ok);
            return ok ? value : -1;
        }
    }
}

bool IsBefore(const struct stat& st, qint64 boot)
{
    return boot >= 0 && qint64(st.st_mtim.tv_sec) < boot;
}

void FlushFolderOf(const QByteArray& native)
{
    const qsizetype slash = native.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : native.left(slash);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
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

// content written whole to fd and flushed: 0, else the error.
int WriteWhole(int fd, const QByteArray& content, struct stat* st)
{
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t n = ::pwrite(fd, content.constData() + done, size_t(content.size() - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += n;
    }
    if (::fsync(fd) != 0)
        return errno;
    if (::fstat(fd, st) != 0)
        return errno;
    return 0;
}

// The file at native made by an exclusive creation and then written: where
// the file system links no files nor renames without replacing.
bool MakeExclusive(const QByteArray& native, const QByteArray& content, SMade* made, int* error)
{
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = errno;
        return false;
    }
    struct stat st;
    const int code = WriteWhole(fd, content, &st);
    ::close(fd);
    if (code != 0) {
        // Made by this call just now: no one else's.
        ::unlink(native.constData());
        *error = code;
        return false;
    }
    FlushFolderOf(native);
    made->device = st.st_dev;
    made->inode = st.st_ino;
    return true;
}

// Answers of link and rename where the file system has no such call.
bool NotSupported(int code)
{
    return code == EPERM || code == ENOTSUP || code == EOPNOTSUPP || code == ENOSYS || code == EINVAL;
}

// The file at native made anew, holding this process as its holder: written
// and flushed as "<native>.<id>.new", then linked to native (never over a
// file there), the folder flushed, the temporary name removed.
bool MakeWhole(const QByteArray& native, SMade* made, int* error)
{
    const SHolder me = Self();
    const QByteArray content = Format(me);
    const QByteArray temp = native + '.' + me.id.toLatin1() + ".new";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = errno;
        return false;
    }
    struct stat st;
    int code = WriteWhole(fd, content, &st);
    ::close(fd);
    bool linked = false;
    if (code == 0) {
        if (::link(temp.constData(), native.constData()) == 0) {
            linked = true;
        } else if (!NotSupported(errno)) {
            code = errno;
        } else if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, native.constData(), RENAME_NOREPLACE) != 0) {
            code = errno;
            if (NotSupported(code)) {
                ::unlink(temp.constData());
                return MakeExclusive(native, content, made, error);
            }
        }
    }
    if (code != 0) {
        ::unlink(temp.constData());
        *error = code;
        return false;
    }
    FlushFolderOf(native);
    if (linked)
        ::unlink(temp.constData());
    made->device = st.st_dev;
    made->inode = st.st_ino;
    return true;
}

struct SAt
{
    SMade made;
    QByteArray content;
    struct stat st = {};
};

// What stands at native: 0 with its content, ENOENT when nothing, EINVAL
// for no regular file of one name, else the error. A second name is its
// own temporary one (a maker killed, or not yet on, after its link).
int ReadHolder(const QByteArray& native, SAt* at)
{
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP ? EINVAL : errno;
    struct stat& st = at->st;
    int code = 0;
    // No name left: let go since the open.
    if (::fstat(fd, &st) != 0)
        code = errno;
    else if (st.st_nlink == 0)
        code = ENOENT;
    else if (!S_ISREG(st.st_mode) || st.st_nlink > 2)
        code = EINVAL;
    if (code == 0) {
        at->made.device = st.st_dev;
        at->made.inode = st.st_ino;
        at->content = ReadAll(fd, kMaxHolderBytes);
    }
    if (code == 0 && st.st_nlink == 2) {
        SHolder holder;
        struct stat temp;
        // Its maker may remove the temporary name just now.
        if (!Parse(at->content, &holder))
            code = EINVAL;
        else if (::lstat((native + '.' + holder.id.toLatin1() + ".new").constData(), &temp) != 0 ||
                 temp.st_dev != st.st_dev || temp.st_ino != st.st_ino)
            code = ::fstat(fd, &temp) != 0 ? errno : temp.st_nlink == 0 ? ENOENT : temp.st_nlink == 1 ? 0 : EINVAL;
    }
    ::close(fd);
    return code;
}

// The id a file that does not read is taken over by: its inode and time.
QString IdOfUnread(const struct stat& st)
{
    return QStringLiteral("%1%2")
        .arg(quint64(st.st_ino), 16, 16, QLatin1Char('0'))
        .arg(quint64(st.st_mtim.tv_sec) ^ (quint64(st.st_mtim.tv_nsec) << 32), 16, 16, QLatin1Char('0'));
}

// How the file read as at is judged: its holder's state when it reads, gone
// when it does not and is older than this boot (no save of this version
// leaves such a file), else unproven. id: the id it is taken over by.
EState JudgeFile(const SAt& at, qint64 boot, SHolder* holder, bool* readable, QString* id)
{
    *readable = Parse(at.content, holder);
    if (*readable) {
        *id = holder->id;
        return Judge(*holder);
    }
    *id = IdOfUnread(at.st);
    return IsBefore(at.st, boot) ? eGONE : eUNPROVEN;
}

// Removes the gone holder file at path (read as at, taken over by id) under
// the gate named by that id. False when another program is taking it over,
// or the gate cannot be made; a gate in the way that is not gone is told in
// blocker.
bool RemoveGone(const QString& base, const QString& path, const SAt& at, const QString& id, bool readable,
                int depth, qint64 boot, STake* blocker)
{
    const QByteArray gate = QFile::encodeName(base + QLatin1Char('.') + id);
    SMade mine;
    bool taken = false;
    for (int round = 0; round < 2 && !taken; ++round) {
        int error = 0;
        taken = MakeWhole(gate, &mine, &error);
        if (taken)
            break;
        if (error != EEXIST)
            return false;
        // Another program's gate: it takes the holder over, unless it has
        // gone too (then its gate goes the same way, one level down).
        SAt gateAt;
        const int read = ReadHolder(gate, &gateAt);
        if (read == ENOENT)
            continue;
        if (read != 0)
            return false;
        SHolder other;
        bool otherReadable = false;
        QString otherId;
        const EState state = JudgeFile(gateAt, boot, &other, &otherReadable, &otherId);
        if (state != eGONE || depth >= 2) {
            if (state != eALIVE && blocker) {
                blocker->file = QFile::decodeName(gate);
                blocker->readable = otherReadable;
                blocker->holder = other;
                blocker->state = state;
            }
            return false;
        }
        if (!RemoveGone(base, QFile::decodeName(gate), gateAt, otherId, otherReadable, depth + 1, boot, blocker))
            return false;
    }
    if (!taken)
        return false;
    // With the gate held, no one else removes this holder file, and no one
    // makes one at its name while it is there: read again, it is still the
    // one judged gone, or another one that stays.
    const QByteArray native = QFile::encodeName(path);
    SAt now;
    if (ReadHolder(native, &now) == 0 && now.made.device == at.made.device && now.made.inode == at.made.inode &&
        now.content == at.content) {
        ::unlink(native.constData());
        // Its temporary name, where its maker was killed before removing it.
        if (readable)
            ::unlink((native + '.' + id.toLatin1() + ".new").constData());
        FlushFolderOf(native);
    }
    Release(QFile::decodeName(gate), mine);
    return true;
}

// Whether name is one of the files a holder file's makers leave beside it
// ("<holder>.<id>", "<holder>.<id>.new", "<holder>.<id>.<id>.new").
bool IsHolderPart(const QString& name, const QString& holderName)
{
    if (!name.startsWith(holderName + QLatin1Char('.')))
        return false;
    QString rest = name.mid(holderName.size() + 1);
    if (rest.endsWith(QLatin1String(".new")))
        rest.chop(4);
    const QStringList ids = rest.split(QLatin1Char('.'));
    if (ids.size() > 2)
        return false;
    for (const QString& id : ids)
        if (!IsId(id.toLatin1()))
            return false;
    return true;
}

// With the holder file taken: the temporaries and gates beside it whose
// makers are gone.
void Sweep(const QString& path)
{
    const QFileInfo info(path);
    const QString holderName = info.fileName();
    const QDir folder = info.dir();
    const QStringList names =
        folder.entryList({ holderName + QStringLiteral(".*") }, QDir::Files | QDir::Hidden | QDir::System);
    const qint64 boot = BootTime();
    bool removed = false;
    for (const QString& name : names) {
        if (!IsHolderPart(name, holderName))
            continue;
        const QByteArray native = QFile::encodeName(folder.filePath(name));
        const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        SAt at;
        const bool plain = ::fstat(fd, &at.st) == 0 && S_ISREG(at.st.st_mode);
        if (plain)
            at.content = ReadAll(fd, kMaxHolderBytes);
        ::close(fd);
        SHolder holder;
        bool readable = false;
        QString id;
        if (plain && JudgeFile(at, boot, &holder, &readable, &id) == eGONE) {
            ::unlink(native.constData());
            removed = true;
        }
    }
    if (removed)
        FlushFolderOf(QFile::encodeName(path));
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
           QByteArray::number(holder.start) + "\npidns " + word(holder.pidns) + "\ntime " + word(holder.time) +
           "\nid " + holder.id.toLatin1() + "\n";
}

bool Parse(const QByteArray& content, SHolder* holder)
{
    if (content.size() > kMaxHolderBytes || !content.endsWith('\n'))
        return false;
    const QList<QByteArray> lines = content.chopped(1).split('\n');
    // The version before has no pidns line.
    static const char* const keys[] = { "host", "machine", "boot", "pid", "start", "pidns", "time", "id" };
    const bool withNamespace = lines.size() == 9;
    if ((lines.size() != 8 && !withNamespace) || lines[0] != c_szHeader)
        return false;
    QByteArray values[8];
    for (int i = 0, line = 1; i < 8; ++i) {
        if (i == 5 && !withNamespace) {
            values[i] = "-";
            continue;
        }
        const QByteArray prefix = QByteArray(keys[i]) + ' ';
        if (!lines[line].startsWith(prefix))
            return false;
        values[i] = lines[line++].mid(prefix.size());
        if (!IsWord(values[i], 255))
            return false;
    }
    bool pidOk = false;
    bool startOk = false;
    const qint64 pid = values[3].toLongLong(&pidOk);
    const qint64 start = values[4].toLongLong(&startOk);
    if (!pidOk || pid <= 0 || pid > 0x7fffffff || !startOk || start < -1 || !IsId(values[7]))
        return false;
    const auto text = [](const QByteArray& value) {
        return value == "-" ? QString() : QString::fromUtf8(value);
    };
    holder->host = text(values[0]);
    holder->machine = text(values[1]);
    holder->boot = text(values[2]);
    holder->pid = pid;
    holder->start = start;
    holder->pidns = text(values[5]);
    holder->time = text(values[6]);
    holder->id = QString::fromLatin1(values[7]);
    return true;
}

void SetIdentity(const SIdentity* identity)
{
    const QMutexLocker lock(&s_SelfMutex);
    s_bIdentitySet = identity != nullptr;
    s_Identity = identity != nullptr ? *identity : SIdentity();
}

EState Judge(const SHolder& holder)
{
    const SHolder me = Own();
    if (holder.host != me.host)
        return eELSEWHERE;
    // Without a machine id on either side another machine of this name
    // cannot be told apart.
    if (holder.machine.isEmpty() || me.machine.isEmpty())
        return eUNPROVEN;
    if (holder.machine != me.machine)
        return eELSEWHERE;
    // A process of an earlier boot runs no more.
    if (!holder.boot.isEmpty() && !me.boot.isEmpty() && holder.boot != me.boot)
        return eGONE;
    // Its pid means a process only in its own pid namespace, and only where
    // /proc shows this one.
    if (holder.pidns.isEmpty() || me.pidns.isEmpty() || holder.pidns != me.pidns || !ProcIsOwn())
        return eUNPROVEN;
    const int signal = ::kill(pid_t(holder.pid), 0) == 0 ? 0 : errno;
    if (signal == ESRCH)
        return eGONE;
    const qint64 start = StartOf(holder.pid);
    if (start == -2)
        return eGONE;
    // The id now names another process.
    if (start >= 0 && holder.start >= 0 && start != holder.start)
        return eGONE;
    // Hidden, or another user's: not proven to be it.
    return start == -1 || signal != 0 ? eUNPROVEN : eALIVE;
}

STake Take(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const qint64 boot = BootTime();
    STake take;
    for (int round = 0; round < 4; ++round) {
        int error = 0;
        if (MakeWhole(native, &take.made, &error)) {
            take.result = eTAKEN;
            Sweep(path);
            return take;
        }
        if (error != EEXIST) {
            take.result = eFAILED;
            take.errorCode = error;
            return take;
        }
        SAt at;
        const int read = ReadHolder(native, &at);
        // Let go in between: made anew.
        if (read == ENOENT)
            continue;
        if (read != 0) {
            take.result = eFAILED;
            take.errorCode = read == EINVAL ? 0 : read;
            return take;
        }
        take.result = eHELD;
        take.file = path;
        QString id;
        take.state = JudgeFile(at, boot, &take.holder, &take.readable, &id);
        if (take.state != eGONE)
            return take;
        if (!RemoveGone(path, path, at, id, take.readable, 0, boot, &take))
            return take;
    }
    take.result = eHELD;
    return take;
}

void Release(const QString& path, const SMade& made)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::lstat(native.constData(), &st) == 0 && st.st_dev == made.device && st.st_ino == made.inode) {
        ::unlink(native.constData());
        FlushFolderOf(native);
    }
}

} // namespace Helper::LockHolder
