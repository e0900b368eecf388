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
#include <QThread>

#include <cerrno>
#include <cstring>
#include <signal.h>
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

// The text in UTF-8, cut to at most limit bytes in front of a character.
QByteArray Utf8CutTo(const QString& text, qsizetype limit)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > limit) {
        qsizetype end = limit;
        while (end > 0 && (uchar(bytes.at(end)) & 0xC0) == 0x80)
            --end;
        bytes.truncate(end);
    }
    return bytes;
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
{
    m_SharedMemory.setKey(instanceBlockKey(key, Helper::GetUserFolder()));

    // System V keys come from the key file's inode, which the file system
    // reuses: a block left by a killed instance can sit under the key of a key
    // file made only now by a creation. The next round attaches it; dropping
    // it also deletes the key file, so the new one may meet another such block.
    bool created = false;
    for (int round = 0; round < 16 && !m_bRunning && !created; ++round) {
        if (m_SharedMemory.attach(QSharedMemory::ReadWrite)) {
            if (ownerAlive()) {
                m_bRunning = true;
                break;
            }
            // The last owner died without detaching; dropping our attachment
            // removes the orphaned block.
            m_SharedMemory.detach();
        }
        created = m_SharedMemory.create(c_iBlockSize, QSharedMemory::ReadWrite);
        if (!created && m_SharedMemory.error() != QSharedMemory::AlreadyExists)
            break;
    }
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
    writeLockFile();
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
    bool read = false;
    const QByteArray text = Helper::ReadCheckedFile(LockFilePath(), Helper::ReadLimit::Settings, &read);
    if (!read)
        return false;
    const qint64 pid = text.trimmed().toLongLong();
    return pid != QCoreApplication::applicationPid() && ProcessAlive(pid);
}

void CInstanceBlock::writeLockFile()
{
    QDir().mkpath(Helper::GetUserFolder());
    if (Helper::SaveFileSafely(LockFilePath(), QByteArray::number(QCoreApplication::applicationPid())))
        m_bOwnsLockFile = true;
}

bool CInstanceBlock::appendRecord(const QByteArray& bytes)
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
        WriteBlockLength(record, quint32(bytes.size()));
        std::memcpy(record + c_iRecordHeaderSize, bytes.constData(), size_t(bytes.size()));
        WriteBlockLength(block + 1, quint32(end));
        block[0] = '1';
    }
    m_SharedMemory.unlock();
    return fits;
}

bool CInstanceBlock::sendMessage(const QString& text, int timeoutMs)
{
    if (!m_bRunning || !m_SharedMemory.isAttached())
        return false;
    const qsizetype limit = m_SharedMemory.size() - c_iHeaderSize - c_iRecordHeaderSize;
    if (limit < 0)
        return false;
    const QByteArray bytes = Utf8CutTo(text, limit);
    const QDeadlineTimer deadline(qMax(0, timeoutMs));
    // The records waiting are never overwritten: without room, wait for the
    // first instance to read them.
    while (!appendRecord(bytes)) {
        if (deadline.hasExpired() || !ownerAlive())
            return false;
        QThread::msleep(ulong(qBound(qint64(1), deadline.remainingTime(), qint64(50))));
    }
    return true;
}

void CInstanceBlock::poll()
{
    if (!m_bOwner || !m_SharedMemory.isAttached())
        return;
    // Read and empty under one lock, so a record written in between is
    // neither lost nor read twice.
    if (!m_SharedMemory.lock())
        return;
    char* block = static_cast<char*>(m_SharedMemory.data());
    const qint64 area = m_SharedMemory.size() - c_iHeaderSize;
    if (area >= 0 && block[0] != '0') {
        const qint64 used = qMin(qint64(ReadBlockLength(block + 1)), area);
        const char* records = block + c_iHeaderSize;
        for (qint64 at = 0; at + c_iRecordHeaderSize <= used;) {
            const qint64 length = ReadBlockLength(records + at);
            at += c_iRecordHeaderSize;
            // A damaged length ends the queue.
            if (length > used - at)
                break;
            m_lstHeld.append(QString::fromUtf8(records + at, length));
            at += length;
        }
        block[0] = '0';
        WriteBlockLength(block + 1, 0);
    }
    m_SharedMemory.unlock();
}
