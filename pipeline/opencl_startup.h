#pragma once
// Start-up's OpenCL attempt: the check program first, then the GPU device.

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>

#include <functional>

// The check program, started ahead so that it runs while start-up goes on.
// Its time limit counts from start(); result() waits for what is left of it.
class COpenCLCheck
{
public:
    COpenCLCheck() = default;
    COpenCLCheck(const COpenCLCheck&) = delete;
    COpenCLCheck& operator=(const COpenCLCheck&) = delete;
    // A check still running is killed.
    ~COpenCLCheck();

    // Starts checkProgram without waiting for it (once; later calls are ignored).
    void start(const QString& checkProgram, int timeoutMs);
    bool isStarted() const { return m_bStarted; }
    const QString& program() const { return m_strProgram; }
    // The exit code; -2 when it could not be started (or was never started),
    // -1 when it crashed or gave no answer within the limit (it is killed
    // then). The first call waits, later ones repeat the result.
    int result();
    // Asked while result() waits: true ends the wait at once (the check is
    // killed, the result is -1).
    void setStopQuery(std::function<bool()> stop) { m_Stop = std::move(stop); }

private:
    int collect();

    QProcess m_Process;
    QString m_strProgram;
    QDeadlineTimer m_Deadline;
    bool m_bStarted = false;
    bool m_bCollected = false;
    int m_iResult = -2;
    std::function<bool()> m_Stop;
};

// Logs the check's result and, only when it is 0, loads the runtime, probes the
// GPU, selects the GPU mode with the OpenCL-CPU mode switched off, and
// initialises the GPU. Any failure leaves both OpenCL memory limits at 0 and
// forces the CPU mode. True when the GPU is ready.
bool FinishOpenCL(COpenCLCheck& check);

// Both at once: runs checkProgram (killed after timeoutMs) and finishes.
bool StartOpenCL(const QString& checkProgram, int timeoutMs);
