#include "gui/shell/instance_block.h"

#include "foundation/file_guard.h"
#include "foundation/file_helpers.h"
#include "foundation/safe_save.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

bool CInstanceBlock::sendMessage(const QString& text)
{
    if (!m_bRunning)
        return false;
    QByteArray bytes = QByteArrayLiteral("1") + text.toUtf8();
    bytes.append('\0');
    m_SharedMemory.lock();
    const qsizetype size = m_SharedMemory.size();
    const qsizetype count = qMin(size, bytes.size());
    char* block = static_cast<char*>(m_SharedMemory.data());
    std::memcpy(block, bytes.constData(), size_t(count));
    if (count == size && size > 0)
        block[size - 1] = '\0';
    m_SharedMemory.unlock();
    return true;
}

void CInstanceBlock::poll()
{
    if (!m_bOwner || !m_SharedMemory.isAttached())
        return;
    // Read and reset under one lock, so a message written in between is
    // not overwritten.
    m_SharedMemory.lock();
    const char* block = static_cast<const char*>(m_SharedMemory.constData());
    const qsizetype size = m_SharedMemory.size();
    if (size > 0 && block[0] != '0') {
        const char* text = block + 1;
        const qsizetype length = qsizetype(::strnlen(text, size_t(size - 1)));
        m_lstHeld.append(QString::fromUtf8(text, length));
        static_cast<char*>(m_SharedMemory.data())[0] = '0';
    }
    m_SharedMemory.unlock();
}
