#include "pipeline/opencl_startup.h"

#include <QDir>
#include <QProcess>

#include <iostream>
#include <string>

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/opencl_manager.h"

namespace {

// The check program's exit code; -2 when it cannot be started, -1 when it
// crashes or gives no answer within timeoutMs (it is killed then).
int RunCheckProgram(const QString& checkProgram, int timeoutMs)
{
    QProcess check;
    check.setProcessChannelMode(QProcess::ForwardedChannels);
    check.start(checkProgram, QStringList());
    if (!check.waitForStarted(timeoutMs))
        return -2;
    if (!check.waitForFinished(timeoutMs)) {
        check.kill();
        check.waitForFinished(1000);
        std::cout << "OpenCL check: no answer in time" << std::endl;
        return -1;
    }
    return check.exitStatus() == QProcess::NormalExit ? check.exitCode() : -1;
}

bool CheckProgramAllows(const QString& checkProgram, int timeoutMs)
{
    const int result = RunCheckProgram(checkProgram, timeoutMs);
    std::cout << "OpenCL check program " << QDir::toNativeSeparators(checkProgram).toStdString() << " = " << result
              << std::endl;
    return result == 0;
}

}  // namespace

bool StartOpenCL(const QString& checkProgram, int timeoutMs)
{
    bool ready = false;
    if (CheckProgramAllows(checkProgram, timeoutMs)) {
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
