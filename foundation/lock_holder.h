#pragma once
// The holder file of a lock where the file system keeps no locks (flock
// fails there): made by an exclusive creation (O_CREAT | O_EXCL, never
// through a link) beside the lock file, it names the program that holds the
// lock by its host, process id and the process's start, as the lock files
// of office suites and of git do. Whoever made it holds the lock until it
// removes it. One left by a process of this host that runs no more (or
// whose id now names a process of another start) is taken over; one of
// another host never is.
//
// A takeover goes through a gate named by the id of the holder file it
// removes ("<holder>.<id>"), made by an exclusive creation too: only the
// gate's maker removes that holder file, and only after reading again that
// it is still the one judged gone. A holder file made meanwhile by another
// program (another id) is never removed.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace Helper::LockHolder {

struct SHolder
{
    QString host;       // the host's name
    QString machine;    // the machine id (/etc/machine-id), empty where none
    QString boot;       // the kernel's boot id, empty where none
    qint64 pid = 0;
    qint64 start = -1;  // the process's start, clock ticks after the boot
    QString time;       // when it was taken, UTC, ISO 8601
    QString id;         // 32 hex digits: this holder file's own
};

// This process as a holder, with a fresh id.
SHolder Self();
QByteArray Format(const SHolder& holder);
// Only a whole holder file reads (its id is its last line).
bool Parse(const QByteArray& content, SHolder* holder);

enum EState
{
    eALIVE,     // its process runs
    eGONE,      // a process of this host that runs no more
    eELSEWHERE  // of another host: never taken over
};
EState Judge(const SHolder& holder);

// The file as it was made (its inode).
struct SMade
{
    dev_t device = 0;
    ino_t inode = 0;
};

enum ETake
{
    eTAKEN,
    eHELD,   // held by another (holder filled in when readable)
    eFAILED  // the file cannot be made (errorCode), or no regular file is at its name
};
struct STake
{
    ETake result = eFAILED;
    SMade made;              // eTAKEN
    bool readable = false;   // eHELD: the holder file reads
    SHolder holder;          // eHELD and readable
    EState state = eALIVE;   // eHELD and readable
    int errorCode = 0;       // eFAILED: errno, 0 for no regular file
};
// One try at the holder file at path; a gone holder is taken over first.
STake Take(const QString& path);
// Removes the holder file this process made, only while it is the one at path.
void Release(const QString& path, const SMade& made);

} // namespace Helper::LockHolder
