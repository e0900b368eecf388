#include "gui/shell/instance_block.h"

#include "foundation/file_guard.h"
#include "foundation/file_helpers.h"
#include "foundation/safe_save.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString LockFilePath()
{
    return Helper::GetUserFolder() + QStringLiteral("instance.lock");
}

// The folder with its links resolved; a part not made yet is appended to
// its nearest existing parent as written.
QString AppCanonicalFolder(const QString& folder)
{
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    QString rest;
    while (!path.isEmpty()) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (!canonical.isEmpty())
            return QDir::cleanPath(canonical + rest);
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            break;
        rest.prepend(path.mid(slash));
        path.truncate(slash);
    }
    return QDir::cleanPath(QDir(folder).absolutePath());
}

// "instance.owner": held by the first instance for its whole run.
QString OwnerLockPath()
{
    return Helper::GetUserFolder() + QStringLiteral("instance.owner");
}

// The process id the lock file names, or 0.
qint64 LockFileOwner()
{
    bool read = false;
    const QByteArray text = Helper::ReadCheckedFile(LockFilePath(), Helper::ReadLimit::Settings, &read);
    return read ? text.trimmed().toLongLong() : 0;
}

// The process that made the System V segment under the key file's key (Qt
// keys a segment with ftok(file, 'Q')): 0 when there is none, -1 when the
// key is no file's or its segment cannot be asked (the attachment decides).
qint64 BlockCreator(const QString& keyFile)
{
    const key_t key = ::ftok(QFile::encodeName(keyFile).constData(), 'Q');
    if (key == key_t(-1))
        return errno == ENOENT ? 0 : -1;
    const int id = ::shmget(key, 0, 0);
    if (id < 0)
        return errno == ENOENT ? 0 : -1;
    struct shmid_ds ds {};
    if (::shmctl(id, IPC_STAT, &ds) != 0)
        return errno == EINVAL || errno == EIDRM ? 0 : -1;
    return qint64(ds.shm_cpid);
}

bool ProcessAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

quint32 ReadBlockLength(const char* at)
{
    quint32 length = 0;
    std::memcpy(&length, at, sizeof(length));
    return length;
}

void WriteBlockLength(char* at, quint32 length)
{
    std::memcpy(at, &length, sizeof(length));
}

const QLatin1String c_ListFilePrefix("handover-");
const QLatin1String c_ListFileSuffix(".list");
constexpr int c_iListFileDigits = 32;

// Whether name is a list file's name as a sender makes it: nothing else
// (no folder, no link elsewhere) is ever read or removed for a record.
bool IsListFileName(const QString& name)
{
    if (name.size() != c_ListFilePrefix.size() + c_iListFileDigits + c_ListFileSuffix.size() ||
        !name.startsWith(c_ListFilePrefix) || !name.endsWith(c_ListFileSuffix))
        return false;
    for (qsizetype i = c_ListFilePrefix.size(); i < c_ListFilePrefix.size() + c_iListFileDigits; ++i) {
        const QChar c = name.at(i);
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

// Writes bytes to a new list file of the user folder and gives its name.
// The unguessable name is taken first (made empty, 0600, only if it did not
// exist), so the saved file keeps that mode when it replaces it.
bool WriteListFile(const QByteArray& bytes, QString* name, QString* error)
{
    const QString folder = Helper::GetUserFolder();
    QDir().mkpath(folder);
    for (int attempt = 0; attempt < 8; ++attempt) {
        quint32 random[c_iListFileDigits / 8];
        QRandomGenerator::system()->fillRange(random);
        QString candidate = c_ListFilePrefix;
        for (quint32 part : random)
            candidate += QStringLiteral("%1").arg(part, 8, 16, QLatin1Char('0'));
        candidate += c_ListFileSuffix;
        const QString path = folder + candidate;
        const QByteArray native = QFile::encodeName(path);
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            if (error)
                *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path),
                                                      QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        ::close(fd);
        if (!Helper::SaveFileSafely(path, bytes, error)) {
            ::unlink(native.constData());
            return false;
        }
        *name = candidate;
        return true;
    }
    if (error)
        *error = QStringLiteral("%1: no free name").arg(QDir::toNativeSeparators(folder));
    return false;
}

std::function<void(const QString&)> s_fnListFileReadHook;

// The text of the list file a record names, read and removed; false with
// error naming the file when it is no list file of the user folder or
// cannot be read. The file is opened once, without following a link, and
// what was opened is checked and read: a name swapped meanwhile changes
// nothing.
bool TakeListFile(const QByteArray& record, QString* text, QString* error)
{
    const QString name = QString::fromUtf8(record);
    if (!IsListFileName(name)) {
        *error = QStringLiteral("\"%1\" names no hand-over list of the user folder").arg(name);
        return false;
    }
    const QString path = Helper::GetUserFolder() + name;
    bool read = false;
    QByteArray bytes;
    const int fd =
        Helper::OpenCheckedDescriptor(path, CInstanceBlock::c_iMaxListFileBytes, error, Helper::ELinks::Refuse);
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid()) {
            *error = QStringLiteral("%1 is no hand-over list of this user").arg(QDir::toNativeSeparators(path));
        } else if (st.st_nlink != 1) {
            // A hard link: the same file under another name, perhaps outside.
            *error = QStringLiteral("%1 is no hand-over list of this user: the file has %2 names")
                         .arg(QDir::toNativeSeparators(path))
                         .arg(qulonglong(st.st_nlink));
        } else {
            if (s_fnListFileReadHook)
                s_fnListFileReadHook(path);
            bytes = Helper::ReadCheckedDescriptor(fd, path, CInstanceBlock::c_iMaxListFileBytes, &read, error);
        }
        ::close(fd);
    }
    // The name goes in every case (a link, not what it points to).
    QFile::remove(path);
    if (!read)
        return false;
    *text = QString::fromUtf8(bytes);
    return true;
}

// Removes the list files a dead instance's queue left unread.
void RemoveLeftListFiles()
{
    const QString folder = Helper::GetUserFolder();
    const QStringList names = QDir(folder).entryList({ c_ListFilePrefix + QLatin1Char('*') + c_ListFileSuffix },
                                                     QDir::Files | QDir::System | QDir::Hidden);
    for (const QString& name : names)
        if (IsListFileName(name))
            QFile::remove(folder + name);
}

} // namespace

QString CInstanceBlock::instanceBlockKey(const QString& key, const QString& userFolder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(qulonglong(::getuid())));
    hash.addData(QByteArrayView("\n"));
    hash.addData(AppCanonicalFolder(userFolder).toUtf8());
    return key + QLatin1Char('_') + QString::fromLatin1(hash.result().toHex().left(16));
}

CInstanceBlock::CInstanceBlock(const QString& key)
    : m_OwnerLock(OwnerLockPath())
{
    m_SharedMemory.setKey(instanceBlockKey(key, Helper::GetUserFolder()));
    QDir().mkpath(Helper::GetUserFolder());

    // The owner lock is held from before the block is made until the end:
    // held by another, an instance of this folder runs or is being made, and
    // this start waits for its block. Where no lock can be had the block
    // alone decides, as it finds the owner.
    const QDeadlineTimer deadline(c_iPublishWaitMs);
    Helper::CFileLock::EResult taken = Helper::CFileLock::eBUSY;
    for (;;) {
        // Held here: no instance of this folder runs, whatever the lock file
        // still names (its process id may be another program's by now).
        taken = m_OwnerLock.acquire(0);
        if (taken == Helper::CFileLock::eLOCKED)
            break;
        if (attachPublished()) {
            m_bRunning = true;
            return;
        }
        if (taken == Helper::CFileLock::eUNAVAILABLE)
            break;
        if (deadline.hasExpired()) {
            m_strUnreachable = QStringLiteral("another start holds %1, but its program did not get ready within %2 s")
                                   .arg(QDir::toNativeSeparators(OwnerLockPath()))
                                   .arg(c_iPublishWaitMs / 1000);
            return;
        }
        QThread::msleep(20);
    }
    const bool created = createBlock(taken == Helper::CFileLock::eLOCKED);
    if (m_bRunning)
        return;
    if (!created) {
        qDebug() << "Unable to create single instance.";
        return;
    }
    m_bOwner = true;
    // Nothing waiting: marker '0', used length 0.
    m_SharedMemory.lock();
    std::memset(m_SharedMemory.data(), 0, size_t(m_SharedMemory.size()));
    static_cast<char*>(m_SharedMemory.data())[0] = '0';
    m_SharedMemory.unlock();
    // No start can have queued for this block yet: its lock file is not written.
    RemoveLeftListFiles();
    writeLockFile();
}

bool CInstanceBlock::attachPublished()
{
    const qint64 owner = LockFileOwner();
    if (owner <= 0 || owner == QCoreApplication::applicationPid() || !ProcessAlive(owner))
        return false;
    // A segment not made by it is never attached (dropping a last attachment
    // would remove a block and the key file).
    const qint64 before = BlockCreator(m_SharedMemory.nativeKey());
    if (before == 0 || (before > 0 && before != owner))
        return false;
    if (!m_SharedMemory.attach(QSharedMemory::ReadWrite))
        return false;
    const qint64 after = BlockCreator(m_SharedMemory.nativeKey());
    if (after < 0 || after == owner)
        return true;
    m_SharedMemory.detach();
    return false;
}

bool CInstanceBlock::createBlock(bool lockHeld)
{
    // System V keys come from the key file's inode (its low 16 bits), which
    // the file system reuses and hands out in order: the keys of a run of
    // inodes can all hold blocks, left by killed instances or held by other
    // programs. Each round first asks the key itself, never through Qt's
    // attach (whose lock can wait for good on a semaphore left at 0). A
    // block nobody is attached to whose creator has ended is a killed
    // instance's and goes. One whose creator lives is another's (with the
    // owner lock held no instance of this folder makes one): the key file
    // is set aside, holding its inode, and made anew, until a free key is
    // met. Without the lock a living block may be this folder's instance
    // still writing its lock file: it is awaited as long as a start waits
    // for a block, then taken for another's.
    const QString keyFile = m_SharedMemory.nativeKey();
    const QByteArray native = QFile::encodeName(keyFile);
    const QDeadlineTimer publishDeadline(c_iPublishWaitMs);
    QStringList setAside;
    bool created = false;
    int failures = 0;
    for (int round = 0; round < c_iKeyRounds && !created; ++round) {
        // Without the lock an owner may publish in between.
        if (!lockHeld && attachPublished()) {
            m_bRunning = true;
            break;
        }
        // The key file is made here, so that Qt never removes it on a failure.
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0640);
        if (fd >= 0)
            ::close(fd);
        else if (errno != EEXIST)
            break;
        bool taken = false;
        const key_t key = ::ftok(native.constData(), 'Q');
        const int id = key == key_t(-1) ? -1 : ::shmget(key, 0, 0);
        struct shmid_ds ds {};
        if (id >= 0 && ::shmctl(id, IPC_STAT, &ds) == 0) {
            if (ds.shm_nattch == 0 && !ProcessAlive(qint64(ds.shm_cpid)))
                ::shmctl(id, IPC_RMID, nullptr);
            else
                taken = true;
        }
        if (taken && !lockHeld && !publishDeadline.hasExpired()) {
            QThread::msleep(20);
            continue;
        }
        if (!taken) {
            created = m_SharedMemory.create(c_iBlockSize, QSharedMemory::ReadWrite);
            // Made by another in between: the next round asks again. Other
            // failures (a block or key removed by another meanwhile) are
            // tried again a few times.
            if (!created && m_SharedMemory.error() != QSharedMemory::AlreadyExists && ++failures >= 16)
                break;
            continue;
        }
        const QString aside = keyFile + QStringLiteral(".other-%1-%2")
                                            .arg(QCoreApplication::applicationPid())
                                            .arg(round);
        if (QFile::rename(keyFile, aside))
            setAside << aside;
    }
    for (const QString& aside : std::as_const(setAside))
        QFile::remove(aside);
    if (!created && !m_bRunning)
        qDebug().noquote() << "Single instance block:" << m_SharedMemory.errorString();
    return created;
}

CInstanceBlock::~CInstanceBlock()
{
    if (m_bOwnsLockFile) {
        bool read = false;
        const QByteArray text = Helper::ReadCheckedFile(LockFilePath(), Helper::ReadLimit::Settings, &read);
        if (read && text.trimmed().toLongLong() == QCoreApplication::applicationPid())
            QFile::remove(LockFilePath());
    }
}

bool CInstanceBlock::ownerAlive() const
{
    const qint64 pid = LockFileOwner();
    return pid != QCoreApplication::applicationPid() && ProcessAlive(pid);
}

void CInstanceBlock::writeLockFile()
{
    QDir().mkpath(Helper::GetUserFolder());
    if (Helper::SaveFileSafely(LockFilePath(), QByteArray::number(QCoreApplication::applicationPid())))
        m_bOwnsLockFile = true;
}

bool CInstanceBlock::appendRecord(const QByteArray& bytes, quint32 flags)
{
    if (!m_SharedMemory.lock())
        return false;
    char* block = static_cast<char*>(m_SharedMemory.data());
    const qint64 area = m_SharedMemory.size() - c_iHeaderSize;
    // A used length beyond the block counts as full until the owner empties it.
    const qint64 used = block[0] != '0' ? qint64(ReadBlockLength(block + 1)) : 0;
    const qint64 end = used + c_iRecordHeaderSize + bytes.size();
    const bool fits = used <= area && end <= area;
    if (fits) {
        char* record = block + c_iHeaderSize + used;
        WriteBlockLength(record, quint32(bytes.size()) | flags);
        std::memcpy(record + c_iRecordHeaderSize, bytes.constData(), size_t(bytes.size()));
        WriteBlockLength(block + 1, quint32(end));
        block[0] = '1';
    }
    m_SharedMemory.unlock();
    return fits;
}

bool CInstanceBlock::sendMessage(const QString& text, int timeoutMs, QString* error)
{
    if (!m_bRunning || !m_SharedMemory.isAttached() || m_SharedMemory.size() < c_iHeaderSize + c_iRecordHeaderSize)
        return false;
    const QByteArray bytes = text.toUtf8();
    const QDeadlineTimer deadline(qMax(0, timeoutMs));
    // In the block itself when it fits the room left.
    if (bytes.size() <= c_iMaxMessageBytes && appendRecord(bytes))
        return true;
    if (bytes.size() > c_iMaxListFileBytes) {
        if (error)
            *error = QStringLiteral("the command line is longer than %1 bytes").arg(c_iMaxListFileBytes);
        return false;
    }
    QString name;
    if (!WriteListFile(bytes, &name, error))
        return false;
    // The records waiting are never overwritten: without room, wait for the
    // first instance to read them.
    while (!appendRecord(name.toLatin1(), c_uListFileRecord)) {
        const bool expired = deadline.hasExpired();
        if (expired || !ownerAlive()) {
            QFile::remove(Helper::GetUserFolder() + name);
            if (!expired && error)
                *error = QStringLiteral("the running program ended before taking it");
            return false;
        }
        QThread::msleep(ulong(qBound(qint64(1), deadline.remainingTime(), qint64(50))));
    }
    return true;
}

std::function<void(const QString&)> CInstanceBlock::SetListFileReadHook(std::function<void(const QString&)> hook)
{
    std::swap(hook, s_fnListFileReadHook);
    return hook;
}

void CInstanceBlock::poll()
{
    if (!m_bClosed)
        takeRecords(false);
}

QStringList CInstanceBlock::close()
{
    if (!m_bClosed) {
        takeRecords(true);
        m_bClosed = true;
    }
    QStringList held;
    held.swap(m_lstHeld);
    return held;
}

void CInstanceBlock::takeRecords(bool leaveFull)
{
    if (!m_bOwner || !m_SharedMemory.isAttached())
        return;
    // Read and empty under one lock, so a record written in between is
    // neither lost nor read twice.
    if (!m_SharedMemory.lock())
        return;
    // The records in their order; a list file's name beside its flag.
    QList<std::pair<bool, QByteArray>> records;
    // The queue's used length and where a damaged record cut it off.
    qint64 used = 0;
    qint64 at = 0;
    char* block = static_cast<char*>(m_SharedMemory.data());
    const qint64 area = m_SharedMemory.size() - c_iHeaderSize;
    if (area >= 0 && block[0] != '0') {
        used = qMin(qint64(ReadBlockLength(block + 1)), area);
        const char* queue = block + c_iHeaderSize;
        while (at + c_iRecordHeaderSize <= used) {
            const quint32 head = ReadBlockLength(queue + at);
            const qint64 length = head & ~c_uListFileRecord;
            // A damaged length ends the queue; what it cut off is reported.
            if (length > used - at - c_iRecordHeaderSize)
                break;
            records.append({ (head & c_uListFileRecord) != 0, QByteArray(queue + at + c_iRecordHeaderSize, length) });
            at += c_iRecordHeaderSize + length;
        }
    }
    if (area >= 0) {
        block[0] = leaveFull ? '1' : '0';
        WriteBlockLength(block + 1, leaveFull ? quint32(c_iBlockSize) : 0u);
    }
    m_SharedMemory.unlock();
    if (at < used)
        qWarning().noquote() << QStringLiteral("The hand-over queue is damaged: the record at byte %1 runs past its "
                                               "end at byte %2; the last %3 bytes were dropped")
                                    .arg(at)
                                    .arg(used)
                                    .arg(used - at);
    // The list files outside the lock: senders need not wait for the reading.
    for (const auto& [listFile, bytes] : records) {
        if (!listFile) {
            m_lstHeld.append(QString::fromUtf8(bytes));
            continue;
        }
        QString text;
        QString error;
        if (TakeListFile(bytes, &text, &error))
            m_lstHeld.append(text);
        else
            qWarning().noquote() << "A second start's list was not read:" << error;
    }
}
