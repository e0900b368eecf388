#pragma once
// The single-instance block: a small shared block under a key made personal
// for the user and the user folder. The first instance creates it, writes its
// process id into "instance.lock" of the user folder and polls the block; a
// later start finds it, writes its command line into it and ends.
//
// Block layout: byte 0 is the marker ('0' nothing waiting, '1' a message
// waits), then the message in UTF-8 and a NUL, cut at the block's end.

#include <QSharedMemory>
#include <QString>
#include <QStringList>

class CInstanceBlock
{
public:
    // Size of the block: marker, UTF-8 command line, NUL.
    static constexpr int c_iBlockSize = 4096;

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
    // Second instance only: writes "1", the UTF-8 text and a NUL into the
    // block (cut at its end). False on a first instance.
    bool sendMessage(const QString& text);
    // First instance: moves a waiting message from the block to the held
    // ones and clears the marker, under one lock.
    void poll();
    // The oldest message polled and not yet taken (held until a receiver
    // takes it).
    bool hasMessages() const { return !m_lstHeld.isEmpty(); }
    QString takeMessage() { return m_lstHeld.isEmpty() ? QString() : m_lstHeld.takeFirst(); }

private:
    // Takes over from a crashed instance whose block outlived it.
    bool ownerAlive() const;
    void writeLockFile();

    QSharedMemory m_SharedMemory;
    QStringList m_lstHeld;
    bool m_bRunning = false;
    bool m_bOwner = false;
    bool m_bOwnsLockFile = false;
};
