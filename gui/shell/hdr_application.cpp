#include "gui/shell/hdr_application.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/file_helpers.h"
#include "foundation/safe_save.h"
#include "gui/shell/hdr_mainwindow.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMetaMethod>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <new>
#include <signal.h>
#include <typeinfo>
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

QString HDRApplication::instanceBlockKey(const QString& key, const QString& userFolder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(qulonglong(::getuid())));
    hash.addData(QByteArrayView("\n"));
    hash.addData(AppCanonicalFolder(userFolder).toUtf8());
    return key + QLatin1Char('_') + QString::fromLatin1(hash.result().toHex().left(16));
}

HDRApplication::HDRApplication(int& argc, char** argv, const QString& key)
    : QApplication(argc, argv)
{
    installEventFilter(this);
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
    if (!m_bRunning) {
        if (!created) {
            qDebug() << "Unable to create single instance.";
            return;
        }
        m_SharedMemory.lock();
        std::memset(m_SharedMemory.data(), 0, size_t(m_SharedMemory.size()));
        static_cast<char*>(m_SharedMemory.data())[0] = '0';
        m_SharedMemory.unlock();
        writeLockFile();

        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &HDRApplication::checkForMessage);
        timer->start(100);
    }
    m_strOperatingSystem = tr("Betriebssystem") + QStringLiteral(": ");
}

HDRApplication::~HDRApplication()
{
    if (m_bOwnsLockFile) {
        bool read = false;
        const QByteArray text = Helper::ReadCheckedFile(LockFilePath(), Helper::ReadLimit::Settings, &read);
        if (read && text.trimmed().toLongLong() == QCoreApplication::applicationPid())
            QFile::remove(LockFilePath());
    }
}

bool HDRApplication::ownerAlive() const
{
    bool read = false;
    const QByteArray text = Helper::ReadCheckedFile(LockFilePath(), Helper::ReadLimit::Settings, &read);
    if (!read)
        return false;
    const qint64 pid = text.trimmed().toLongLong();
    return pid != QCoreApplication::applicationPid() && ProcessAlive(pid);
}

void HDRApplication::writeLockFile() const
{
    QDir().mkpath(Helper::GetUserFolder());
    if (Helper::SaveFileSafely(LockFilePath(), QByteArray::number(QCoreApplication::applicationPid())))
        const_cast<HDRApplication*>(this)->m_bOwnsLockFile = true;
}

bool HDRApplication::sendMessage(const QString& text)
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

void HDRApplication::checkForMessage()
{
    if (m_SharedMemory.isAttached()) {
        // Read and reset under one lock, so a message written in between is
        // not overwritten.
        m_SharedMemory.lock();
        const char* block = static_cast<const char*>(m_SharedMemory.constData());
        const qsizetype size = m_SharedMemory.size();
        if (size > 0 && block[0] != '0') {
            const char* text = block + 1;
            const qsizetype length = qsizetype(::strnlen(text, size_t(size - 1)));
            m_lstHeldMessages.append(QString::fromUtf8(text, length));
            static_cast<char*>(m_SharedMemory.data())[0] = '0';
        }
        m_SharedMemory.unlock();
    }
    // Hold messages until a receiver is connected.
    static const QMetaMethod signal = QMetaMethod::fromSignal(&HDRApplication::messageAvailable);
    while (!m_lstHeldMessages.isEmpty() && isSignalConnected(signal))
        emit messageAvailable(m_lstHeldMessages.takeFirst());
}

bool HDRApplication::event(QEvent* e)
{
    if (e->type() == QEvent::FileOpen) {
        m_strOpenFile = static_cast<QFileOpenEvent*>(e)->file();
        return true;
    }
    return QApplication::event(e);
}

bool HDRApplication::deliverDuringCalculation(QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            MP_UI_SetCancelRequest(1);
            return false;
        }
        return true;
    // User input is swallowed; everything else (painting, timers, queued
    // calls, deferred deletes) still runs so workers are served.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
        return false;
    default:
        return true;
    }
}

bool HDRApplication::eventFilter(QObject* object, QEvent* e)
{
    const bool base = QApplication::eventFilter(object, e);
    if (MP_GetDeGhostRunning() == 0 && MP_GetRealtimePreview() != 1 && MP_GetBrowserMode() <= 0)
        return base;
    return deliverDuringCalculation(e) ? base : true;
}

void HDRApplication::showFatalError(const QString& message, const QString& errorLine)
{
    bool saved = false;
    if (g_pMainWindow != nullptr)
        saved = g_pMainWindow->saveRecoveryProject(g_pMainWindow->getUserDataPath() + QStringLiteral("Recover") +
                                             QStringLiteral(".tarvoProject"));
    QString text = tr("Client Version") + QStringLiteral(": ") + QStringLiteral("V6.13.04017") +
                   QStringLiteral(" (64-Bit)") + QStringLiteral("\r\n") + m_strOperatingSystem +
                   QStringLiteral("\r\n\r\n") + message + QStringLiteral("\r\n\r\n");
    if (saved)
        text += tr("Eine Projektdatei wurde gespeichert - dieses Projekt wird mit dem nächsten regulären "
                   "Programmstart automatisch geladen.") +
                QStringLiteral("\r\n\r\n");
    text += errorLine;
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    QMessageBox box(QMessageBox::Critical, QString(), text);
    box.exec();
    QCoreApplication::exit(0);
}

bool HDRApplication::notify(QObject* receiver, QEvent* e)
{
    try {
        return QApplication::notify(receiver, e);
    } catch (const std::bad_alloc& error) {
        const QString line = QString::asprintf("Error %s sending event %s to object %s (%s)", error.what(),
                                               typeid(*e).name(), receiver->objectName().toLocal8Bit().constData(),
                                               typeid(*receiver).name());
        showFatalError(tr("Ein schwerwiegender Speicherfehler ist aufgetreten"), line);
    } catch (...) {
        showFatalError(tr("Ein schwerwiegender Fehler ist aufgetreten"), QString());
    }
    return false;
}
