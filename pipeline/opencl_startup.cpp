/*
 * Runs a separate check program and, only when it exits with 0, brings up OpenCL on the GPU inside
 * this process; otherwise the CPU mode is forced. COpenCLCheck launches the program and later
 * collects its exit code, so other work can go on in between. FinishOpenCL then loads the library,
 * probes the memory limit, selects the mode, initialises the device and obtains the kernel speeds,
 * in that order, each step depending on the one before. StartOpenCL does it all in one blocking
 * call.
 */
#include "pipeline/opencl_startup.h"

#include <QDir>

#include <algorithm>
#include <iostream>
#include <string>

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/opencl_manager.h"

COpenCLCheck::~COpenCLCheck()
{
    if (m_Process.state() != QProcess::NotRunning) {
        m_Process.kill();
        m_Process.waitForFinished(1000);
    }
}

void COpenCLCheck::start(const QString& checkProgram, int timeoutMs)
{
    if (m_bStarted)
        return;
    // Set before the launch, so a program that fails to start is not tried again.
    m_bStarted = true;
    m_strProgram = checkProgram;
    // The limit runs from here, so time spent before result() is called already counts.
    m_Deadline.setRemainingTime(timeoutMs);
    m_Process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_Process.start(checkProgram, QStringList());
}

int COpenCLCheck::result()
{
    // The exit code is collected once; a second collect() could kill or wait again.
    if (!m_bCollected) {
        m_iResult = collect();
        m_bCollected = true;
    }
    return m_iResult;
}

int COpenCLCheck::collect()
{
    if (!m_bStarted)
        return -2;
    // The process may have ended (or failed) while events were processed.
    if (m_Process.error() == QProcess::FailedToStart)
        return -2;
    // Still launching: the wait for the start uses up the same deadline as the run itself.
    if (m_Process.state() == QProcess::Starting && !m_Process.waitForStarted(int(m_Deadline.remainingTime()))) {
        m_Process.kill();
        m_Process.waitForFinished(1000);
        return -2;
    }
    // In short slices while a stop query is set.
    while (m_Process.state() == QProcess::Running) {
        if (m_Stop && m_Stop()) {
            m_Process.kill();
            m_Process.waitForFinished(1000);
            std::cout << "OpenCL check: not awaited, the program ends" << std::endl;
            return -1;
        }
        const qint64 remaining = m_Deadline.remainingTime(); // (-1: no limit)
        // Without a stop query the wait takes all the time left, and -1 waits without limit. With
        // one it lasts at most 50 ms: 120 ms left gives slices of 50, 50 and about 20, with the
        // query asked before each.
        const int slice = !m_Stop ? int(remaining) : remaining < 0 ? 50 : int(std::min<qint64>(remaining, 50));
        // A slice that ends without the process finishing is a timeout only once the whole
        // deadline has passed; otherwise the loop goes round again.
        if (remaining == 0 || (!m_Process.waitForFinished(slice) && m_Deadline.hasExpired())) {
            m_Process.kill();
            m_Process.waitForFinished(1000);
            std::cout << "OpenCL check: no answer in time" << std::endl;
            return -1;
        }
    }
    // After a crash the exit code means nothing, so -1 stands in for it.
    return m_Process.exitStatus() == QProcess::NormalExit ? m_Process.exitCode() : -1;
}

bool FinishOpenCL(COpenCLCheck& check)
{
    const int result = check.result();
    std::cout << "OpenCL check program " << QDir::toNativeSeparators(check.program()).toStdString() << " = " << result
              << std::endl;
    bool ready = false;
    if (result == 0) {
        OpenCLManager* manager = OpenCLManager::getInstance();
        if (manager->loadLibrary()) {
            const int probed = manager->setMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU);
            std::cout << "g_OpenCLManager.setMaxMemAllocSize finished, error: " << probed << std::endl;
            if (probed == 0) {
                std::cout << "call MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_GPU)" << std::endl;
                MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_GPU);
                std::cout << "call MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU,0.0)" << std::endl;
                MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 0.0);
                std::cout << "call g_OpenCLManager.init(MP_CALCMODE_OPENCL_GPU)" << std::endl;
                ready = manager->init(MP_CALCMODE_OPENCL_GPU) == 0;
                if (ready) {
                    // Runs after init, because the measurement executes kernels on the device.
                    if (!manager->loadKernelSpeeds()) {
                        manager->compareKernelSpeeds();
                        manager->saveKernelSpeeds();
                    }
                    manager->calcPixelPerKernelPack();
                }
            }
        }
    }
    std::cout << "siErrorFlag: " << (ready ? 0 : -1) << std::endl;
    if (!ready) {
        std::cout << "OpenCL init failed" << std::endl;
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 0.0);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU, 0.0);
        MP_UI_SetCalcMode(MP_CALCMODE_CPU);
        std::cout << "call MP_UI_SetCalcForceMode(MP_CALCMODE_CPU)" << std::endl;
        MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    } else {
        std::cout << "OpenCL init successful" << std::endl;
        std::cout << "call MP_UI_SetCalcForceMode(MP_CALCMODE_NONE)" << std::endl;
        MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
    }
    std::cout << std::string(61, '_') << std::endl;
    std::cout << "OpenCL initialisation finished" << std::endl;
    return ready;
}

bool StartOpenCL(const QString& checkProgram, int timeoutMs)
{
    COpenCLCheck check;
    check.start(checkProgram, timeoutMs);
    return FinishOpenCL(check);
}
