#include "gui/shell/termination_signals.h"

#include "engine/runtime/mp_settings.h"

#include <QSocketNotifier>
#include <QString>

#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace {

const int c_aTerminationSignals[] = { SIGTERM, SIGHUP, SIGINT };
constexpr int c_iTerminationSignalCount = int(sizeof(c_aTerminationSignals) / sizeof(c_aTerminationSignals[0]));

// [0] is written by the handler, [1] read by the notifier.
int s_aiSignalSockets[2] = { -1, -1 };
struct sigaction s_aPreviousActions[c_iTerminationSignalCount];
volatile std::sig_atomic_t s_iCaughtSignal = 0;

// Async-signal-safe: one byte per signal, dropped when the pair is full.
// The running work is asked to cancel at once (a lock-free store): the GUI
// thread may be waiting for its workers and read the pair only after them.
extern "C" void WriteTerminationSignal(int signalNumber)
{
    const int savedErrno = errno;
    MP_UI_SetCancelRequest(1);
    if (s_iCaughtSignal == 0)
        s_iCaughtSignal = signalNumber;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    ssize_t written = 0;
    do
        written = ::write(s_aiSignalSockets[0], &byte, 1);
    while (written < 0 && errno == EINTR);
    errno = savedErrno;
}

} // namespace

CTerminationSignals::CTerminationSignals(QObject* parent)
    : QObject(parent)
{
    if (s_aiSignalSockets[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, s_aiSignalSockets) != 0) {
        s_aiSignalSockets[0] = s_aiSignalSockets[1] = -1;
        return;
    }
    m_bInstalled = true;
    // A signal of an earlier object's time is not this one's.
    s_iCaughtSignal = 0;
    for (int i = 0; i < c_iTerminationSignalCount; ++i) {
        struct sigaction action = {};
        action.sa_handler = WriteTerminationSignal;
        sigemptyset(&action.sa_mask);
        // Other system calls of the process go on as if nothing happened.
        action.sa_flags = SA_RESTART;
        if (::sigaction(c_aTerminationSignals[i], &action, &s_aPreviousActions[i]) != 0)
            m_bInstalled = false;
    }
    m_pNotifier = new QSocketNotifier(qintptr(s_aiSignalSockets[1]), QSocketNotifier::Read, this);
    m_pNotifier->setEnabled(false);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CTerminationSignals::readSignals);
}

CTerminationSignals::~CTerminationSignals()
{
    if (m_pNotifier == nullptr)
        return;
    for (int i = 0; i < c_iTerminationSignalCount; ++i)
        ::sigaction(c_aTerminationSignals[i], &s_aPreviousActions[i], nullptr);
    delete m_pNotifier;
    m_pNotifier = nullptr;
    ::close(s_aiSignalSockets[0]);
    ::close(s_aiSignalSockets[1]);
    s_aiSignalSockets[0] = s_aiSignalSockets[1] = -1;
}

void CTerminationSignals::start()
{
    if (m_pNotifier == nullptr)
        return;
    m_pNotifier->setEnabled(true);
    // The ones caught before are delivered now, not at the first event loop.
    readSignals();
}

QString CTerminationSignals::signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    case SIGINT:
        return QStringLiteral("SIGINT");
    default:
        return QString::number(signalNumber);
    }
}

int CTerminationSignals::caughtSignal()
{
    return int(s_iCaughtSignal);
}

void CTerminationSignals::readSignals()
{
    unsigned char bytes[16];
    for (;;) {
        const ssize_t n = ::read(s_aiSignalSockets[1], bytes, sizeof(bytes));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        for (ssize_t i = 0; i < n; ++i)
            emit received(int(bytes[i]));
    }
}
