#pragma once
// The holder file of a lock where the file system keeps no locks (flock
// fails there): beside the lock file, it names the program that holds the
// lock by its host, machine, boot, pid namespace, process id and the
// process's start, as the lock files of office suites and of git do. It is
// written and flushed under a name of its own ("<holder>.<id>.new") and then
// linked to its name (link fails where one stands), so it is whole before
// its name exists. Whoever made it holds the lock until it removes it. It is
// taken over only when its end is proven: of this machine (both machine ids
// there and equal) and an earlier boot, or of this machine and pid namespace
// whose process runs no more (or whose id now names a process of another
// start). One whose end cannot be told here (another pid namespace, a
// process this one cannot see, no machine id) is held and named, as one of
// another host. One that does not read (left by a power cut or a version
// before) is taken over only when it is older than this boot.
//
// A takeover goes through a gate named by the id of the holder file it
// removes ("<holder>.<id>"), made the same way: only the gate's maker
// removes that holder file, and only after reading again that it is still
// the one judged gone. A holder file made meanwhile by another program
// (another id) is never removed.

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
    QString pidns;      // the pid namespace (its inode), empty where none or in a file of the version before
    QString time;       // when it was taken, UTC, ISO 8601
    QString id;         // 32 hex digits: this holder file's own
};

// This process as a holder, with a fresh id.
SHolder Self();

// What names this process beside its pid; empty values for none.
struct SIdentity
{
    QString host;
    QString machine;
    QString boot;
    QString pidns;
};
// Sets this process's identity (tests); nullptr: the system's again.
void SetIdentity(const SIdentity* identity);
QByteArray Format(const SHolder& holder);
// Only a whole holder file reads (its id is its last line).
bool Parse(const QByteArray& content, SHolder* holder);

enum EState
{
    eALIVE,     // its process runs
    eGONE,      // proven to run no more
    eELSEWHERE, // of another host or machine: never taken over
    eUNPROVEN   // its end cannot be told here: never taken over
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
    QString file;            // eHELD: the file that holds it (the holder file, or a gate in its way)
    bool readable = false;   // eHELD: that file reads
    SHolder holder;          // eHELD and readable
    EState state = eALIVE;   // eHELD
    int errorCode = 0;       // eFAILED: errno, 0 for no regular file
};
// One try at the holder file at path; a gone holder is taken over first.
// Taken, the temporaries and gates that gone holders left beside it go.
STake Take(const QString& path);
// Removes the holder file this process made, only while it is the one at
// path, and flushes the folder.
void Release(const QString& path, const SMade& made);

} // namespace Helper::LockHolder
