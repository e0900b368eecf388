#pragma once
// Slots for the tests' child programs, shared by every test process of the
// machine: a case that runs several children at once holds a slot for each,
// so the cases the suite runs side by side never have more children running
// than the memory holds (a child of a sanitizer build takes about 1 GB).
// A slot is a file held with flock; a process that ends lets go of its own.

#include "tests/support/sanitizer_scale.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace TestSupport {

namespace ChildSlotDetail {

inline long long MemoryBytes()
{
    long long kb = 0;
    if (FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "MemTotal: %lld kB", &kb) == 1)
                break;
        std::fclose(f);
    }
    return kb * 1024;
}

// A lock taken with flock, retried when a signal breaks the wait.
inline bool Flock(int fd, int how)
{
    while (::flock(fd, how) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

} // namespace ChildSlotDetail

// Slots of the machine: two fifths of its memory, a child's share each. A
// sanitizer's child is counted at 2 GB: about 1 GB of its own and as much
// again for the test processes (as large) that run beside it.
inline int ChildSlotCount()
{
    const long long perChild = kSanitizerSlowdown > 1 ? (2LL << 30) : (256LL << 20);
    return int(std::clamp<long long>(ChildSlotDetail::MemoryBytes() * 2 / 5 / perChild, 2, 64));
}

// The folder of the slot files and their gate (one for sanitizer builds,
// one for the others).
inline QByteArray ChildSlotFolder()
{
    return QFile::encodeName(QDir::tempPath() + QStringLiteral("/tarvo-test-child-slots-%1%2")
                                                    .arg(::getuid())
                                                    .arg(kSanitizerSlowdown > 1 ? "-sanitizer" : ""));
}

class CChildSlots
{
public:
    // Waits until it holds n slots (at most all there are). Where the slot
    // folder cannot be used it holds none and the children run as before.
    explicit CChildSlots(int n)
    {
        if (n <= 0)
            return;  // never waits: a holder's child asks for none
        const QByteArray dir = ChildSlotFolder();
        ::mkdir(dir.constData(), 0700);
        struct stat st;
        if (::lstat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            return;
        const int count = ChildSlotCount();
        n = std::min(n, count);
        // One taker at a time: a taker that waits for a slot holds the gate,
        // and a holder of slots never waits for the gate, so no two takers
        // each hold a part of what the other waits for.
        const int gate = Open(dir + "/gate");
        if (gate < 0 || !ChildSlotDetail::Flock(gate, LOCK_EX)) {
            if (gate >= 0)
                ::close(gate);
            return;
        }
        std::vector<int> busy;
        for (int k = 0; k < count && int(m_Held.size()) < n; ++k) {
            const int fd = Open(dir + "/slot-" + QByteArray::number(k));
            if (fd < 0)
                continue;
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                m_Held.push_back(fd);
            else
                busy.push_back(fd);  // held by another: waited for below if need be
        }
        for (int fd : busy) {
            if (int(m_Held.size()) < n && ChildSlotDetail::Flock(fd, LOCK_EX))
                m_Held.push_back(fd);
            else
                ::close(fd);
        }
        ::close(gate);
        s_Held += int(m_Held.size());
    }
    ~CChildSlots()
    {
        s_Held -= int(m_Held.size());
        for (int fd : m_Held)
            ::close(fd);
    }
    // A child started while this process holds slots is counted in them:
    // it takes none of its own (and so never waits while slots are held).
    static int ForOneChild() { return s_Held > 0 ? 0 : 1; }
    CChildSlots(const CChildSlots&) = delete;
    CChildSlots& operator=(const CChildSlots&) = delete;

private:
    static int Open(const QByteArray& path)
    {
        return ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    }
    std::vector<int> m_Held;
    static inline std::atomic<int> s_Held{ 0 };
};

} // namespace TestSupport
