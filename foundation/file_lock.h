#pragma once
// A lock held on a file beside what it guards (flock, so a program that dies
// holds it no more). The file may carry a short note from its holder; a
// note still there when the next holder takes the lock is what a holder
// that died left of its work. Where the file system keeps no locks the
// lock is held by a holder file of its own beside it ("<file>.holder",
// lock_holder.h), whole before its name exists and naming the holder; the
// lock file is made only once the holder file is taken there.

#include "foundation/lock_holder.h"

#include <QByteArray>
#include <QString>

#include <functional>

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

    // Tries for up to waitMs (0: once; else three times at least). reason
    // tells why it was not taken.
    // In the GUI thread the wait serves the events, input included, as
    // running work ("lock wait"): the main window keeps its commands out.
    // It ends early (eBUSY, waitEnded()) once the wait-end query says so.
    // Where the file system has no locks the holder file excludes the
    // others: one whose process is proven to run no more is taken over;
    // one whose end cannot be told here (another host, another pid
    // namespace, ...) is named in the reason (holderNotice()).
    EResult acquire(int waitMs, QString* reason = nullptr);
    bool held() const { return m_iFd >= 0; }
    // Whether the file is locked against other processes (flock, or its
    // holder file where the file system has no locks).
    bool exclusive() const { return m_iFd >= 0 && m_bExclusive; }
    // Held through the holder file (the file system keeps no locks).
    bool byHolderFile() const { return m_iFd >= 0 && m_bHolder; }
    const QString& path() const { return m_strPath; }
    // "<path>.holder": the holder file where the file system keeps no locks.
    QString holderPath() const { return m_strPath + QStringLiteral(".holder"); }
    // After eBUSY: the holder file (or a gate in its way) named a program
    // whose end cannot be told here, or no readable holder; the text for
    // the refusal, empty otherwise.
    const QString& holderNotice() const { return m_strHolderNotice; }
    // After eBUSY: the wait ended early for the wait-end query.
    bool waitEnded() const { return m_bWaitEnded; }
    // The note found when the lock was taken (empty for a fresh file).
    const QByteArray& foundNote() const { return m_FoundNote; }
    // Replaces the note and flushes it, and the folder's entry, to the disk.
    bool writeNote(const QByteArray& note, QString* reason = nullptr);
    // Lets go; with removeFile the file goes first (while still held).
    void release(bool removeFile);
    // Whether the GUI thread serves events inside a wait now.
    static bool guiWaitRunning();
    // Asked in the GUI thread's waits after each event pass: true ends the
    // wait (the program ends). Returns the query it replaces.
    static std::function<bool()> setWaitEndQuery(std::function<bool()> query);

private:
    void readNote();

    QString m_strPath;
    int m_iFd = -1;
    bool m_bExclusive = false;
    bool m_bHolder = false;
    LockHolder::SMade m_Holder;
    QByteArray m_FoundNote;
    QString m_strHolderNotice;
    bool m_bWaitEnded = false;
};

} // namespace Helper
