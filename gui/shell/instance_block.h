#pragma once
// The single-instance block: a shared block under a key made personal for
// the user and the user folder. The first instance creates it, writes its
// process id into "instance.lock" of the user folder and polls the block; a
// later start finds it, queues its command line in it and ends. The first
// instance holds a lock on "instance.owner" of the user folder from before
// it makes the block until its end: a start that finds the lock held waits
// for the block of the process "instance.lock" names, and never makes one
// of its own. The block found must be that process's (the creator of its
// System V segment): another folder's block may sit under the same key, and
// the first instance then makes its key file anew.
//
// Block layout: byte 0 is the marker ('0' nothing waiting, '1' messages
// wait), bytes 1..4 the used length of the records (a native quint32), then
// the records, oldest first: a native quint32 head and as many bytes as its
// low 31 bits say. Without the top bit (c_uListFileRecord) the bytes are the
// text in UTF-8 (no NUL); with it they are the name of a list file in the
// user folder ("handover-" 32 random hex digits ".list", mode 0600) that
// holds the text: a text that does not fit the room left goes that way, so
// a list of any length arrives whole and as one. The first instance reads
// only files of that name in its own user folder, opened without following
// a link and only when regular, its user's and of one name, and removes each
// after reading. A start never overwrites a record not yet read. A used
// length beyond the records' room means the block is full; the first
// instance leaves it so at its end (close()).

#include "foundation/file_lock.h"

#include <QSharedMemory>
#include <QString>
#include <QStringList>

#include <functional>

class CInstanceBlock
{
public:
    // Size of the block: header and records.
    static constexpr int c_iBlockSize = 64 * 1024;
    // Marker and used length.
    static constexpr int c_iHeaderSize = 5;
    // The head in front of each record.
    static constexpr int c_iRecordHeaderSize = 4;
    // The head's flag of a record that names a list file.
    static constexpr quint32 c_uListFileRecord = 0x80000000u;
    // The longest text the block carries itself: it fills the empty block alone.
    static constexpr int c_iMaxMessageBytes = c_iBlockSize - c_iHeaderSize - c_iRecordHeaderSize;
    // The largest list file read, far above what a command line can hold.
    static constexpr qint64 c_iMaxListFileBytes = 64LL << 20;
    // How long a second start waits for room by default.
    static constexpr int c_iSendTimeoutMs = 5000;
    // How long a start waits for the block of an instance that holds the
    // owner lock and is still making it.
    static constexpr int c_iPublishWaitMs = 15000;
    // How many key files a first instance tries for a free System V key.
    static constexpr int c_iKeyRounds = 8192;

    // Attaches to the block of a living first instance (isRunning() true)
    // or creates it; the user folder is read from Helper::GetUserFolder().
    explicit CInstanceBlock(const QString& key);
    ~CInstanceBlock();
    CInstanceBlock(const CInstanceBlock&) = delete;
    CInstanceBlock& operator=(const CInstanceBlock&) = delete;

    // key + "_" + a hash of the user id and the canonical user folder: each
    // user and each user folder has a single instance of its own.
    static QString instanceBlockKey(const QString& key, const QString& userFolder);

    // Another instance held the block at construction.
    bool isRunning() const { return m_bRunning; }
    // This instance made the block (false also when that failed).
    bool isOwner() const { return m_bOwner; }
    // Another instance holds the owner lock, but its block was not found
    // within c_iPublishWaitMs: why (the start must end); empty otherwise.
    const QString& unreachable() const { return m_strUnreachable; }
    // Second instance only: appends the UTF-8 text as a record behind the
    // waiting ones, or, when it does not fit the room left, writes it to a
    // list file and appends a record naming that. Without room for that
    // record it tries again every 50 ms until timeoutMs has passed (0: one
    // try). False on a first instance, when the time is up, when the owner
    // has died (error says so; the list file is removed in both cases), or
    // when the list file could not be written (error names it).
    bool sendMessage(const QString& text, int timeoutMs = c_iSendTimeoutMs, QString* error = nullptr);
    // First instance: moves every waiting record, oldest first, from the
    // block to the held messages and empties the block, under one lock; then
    // reads the list files named, in their places. A list file that cannot
    // be read, and records cut off by a damaged length, are reported on Qt's
    // warning output, naming them. Nothing after close().
    void poll();
    // First instance, at its end: a last poll, and the block left full, so
    // that a later start waits and then reports that the program ended
    // instead of queueing a list nobody reads. Gives every message held and
    // not taken, oldest first.
    QStringList close();
    // Test hook: called in poll() for each list file between the checks of
    // the opened file and its reading, with its path. Returns the hook it
    // replaces.
    static std::function<void(const QString& path)> SetListFileReadHook(std::function<void(const QString& path)> hook);
    // The oldest message polled and not yet taken (held until a receiver
    // takes it).
    bool hasMessages() const { return !m_lstHeld.isEmpty(); }
    QString takeMessage() { return m_lstHeld.isEmpty() ? QString() : m_lstHeld.takeFirst(); }

private:
    // Takes over from a crashed instance whose block outlived it.
    bool ownerAlive() const;
    // Attaches to the block when its creator is the living process the
    // lock file names (not this one).
    bool attachPublished();
    // Makes the block; a block under the key file's key whose creator has
    // ended goes, one of a living process is left to it and the key file
    // made anew (without the owner lock only once the wait for its
    // publishing is over).
    bool createBlock(bool lockHeld);
    void writeLockFile();
    // One try under the lock: true when the record fitted.
    bool appendRecord(const QByteArray& bytes, quint32 flags = 0);
    // Moves the waiting records to the held messages under one lock and
    // leaves the block empty, or full (leaveFull) for good.
    void takeRecords(bool leaveFull);

    // Held by the first instance for its whole run; let go last.
    Helper::CFileLock m_OwnerLock;
    QSharedMemory m_SharedMemory;
    QStringList m_lstHeld;
    QString m_strUnreachable;
    bool m_bRunning = false;
    bool m_bOwner = false;
    bool m_bOwnsLockFile = false;
    bool m_bClosed = false;
};
