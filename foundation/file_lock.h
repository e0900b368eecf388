#pragma once
// A lock held on a file beside what it guards (flock, so a program that dies
// holds it no more). The file may carry a short note from its holder; a
// note still there when the next holder takes the lock is what a holder
// that died left of its work.

#include <QByteArray>
#include <QString>

namespace Helper {

class CFileLock
{
public:
    enum EResult
    {
        eLOCKED,       // held now (see exclusive())
        eBUSY,         // another process held it for the whole wait
        eUNAVAILABLE   // the lock file cannot be made or is no plain file
    };
    explicit CFileLock(const QString& path);
    ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    // Tries for up to waitMs (0: once). reason tells why it was not taken.
    // In the GUI thread the wait serves the events, input included, as
    // running work ("lock wait"): the main window keeps its commands out.
    // Where the file system has no locks the file is still taken for its
    // note: eLOCKED with exclusive() false.
    EResult acquire(int waitMs, QString* reason = nullptr);
    bool held() const { return m_iFd >= 0; }
    // Whether the file is locked against other processes (false where the
    // file system has no locks).
    bool exclusive() const { return m_iFd >= 0 && m_bExclusive; }
    const QString& path() const { return m_strPath; }
    // The note found when the lock was taken (empty for a fresh file).
    const QByteArray& foundNote() const { return m_FoundNote; }
    // Replaces the note and flushes it, and the folder's entry, to the disk.
    bool writeNote(const QByteArray& note, QString* reason = nullptr);
    // Lets go; with removeFile the file goes first (while still held).
    void release(bool removeFile);
    // Whether the GUI thread serves events inside a wait now.
    static bool guiWaitRunning();

private:
    QString m_strPath;
    int m_iFd = -1;
    bool m_bExclusive = false;
    QByteArray m_FoundNote;
};

} // namespace Helper
