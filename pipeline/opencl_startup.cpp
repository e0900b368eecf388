#include "pipeline/opencl_startup.h"

#include <QProcess>

#include <iostream>

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/opencl_manager.h"

namespace {

bool CheckProgramAllows(const QString& checkProgram, int timeoutMs)
{
    QProcess check;
    check.setProcessChannelMode(QProcess::ForwardedChannels);
    check.start(checkProgram, QStringList());
    if (!check.waitForStarted(timeoutMs))
        return false;
    if (!check.waitForFinished(timeoutMs)) {
        check.kill();
        check.waitForFinished(1000);
        std::cout << "OpenCL check: no answer in time" << std::endl;
        return false;
    }
    return check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0;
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
                MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_GPU);
                MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 0.0);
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
    if (!ready) {
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 0.0);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU, 0.0);
        MP_UI_SetCalcMode(MP_CALCMODE_CPU);
        MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    }
    return ready;
}
