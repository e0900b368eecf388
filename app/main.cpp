#include "engine/runtime/mp_settings.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MP_InitSettings(QThread::idealThreadCount(), 0, 0);
    std::printf("Setting IdealThreadCount: %d\n", MP_GetThreadCount());
    return 0;
}
