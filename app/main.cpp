#include "engine/imaging/mp_freeimage.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "foundation/progress.h"
#include "gui/widgets/global_state.h"
#include "gui/widgets/hdr_progresswindow.h"
#include "pipeline/opencl_manager.h"
#include "pipeline/opencl_startup.h"

#include <QApplication>
#include <QDir>
#include <QRect>
#include <QScreen>
#include <QThread>
#include <cstdio>

// Until the main window exists the program starts the engine and its
// services, reports what it found and exits.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    g_Options.init();
    app.installTranslator(&g_Options.m_Translator);
    HDRProgressWindow::InstallFactory();
    InstallEngineProgressHook();

    int screenWidth = 0, screenHeight = 0;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->geometry();
        screenWidth = g.right() - g.left() + 1;
        screenHeight = g.bottom() - g.top() + 1;
    }
    const QByteArray textures =
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + "/textures/").toLocal8Bit();
    MP_UI_Init(textures.constData(), QThread::idealThreadCount(), screenWidth, screenHeight);

    std::printf("Setting IdealThreadCount: %d\n", MP_GetThreadCount());
    std::printf("Screen: %d x %d\n", MP_GetScreenWidth(), MP_GetScreenHeight());
    std::printf("Language: %s\n", g_Options.m_strLocale.toUtf8().constData());
    float total = 0.0f, available = 0.0f;
    MP_GetSystemMemoryMB(&total, &available);
    std::printf("RAM Available %8.2f MB of %8.2f MB \r\n", double(available), double(total));
    MP_InstallFreeImageMessageHandler();
    std::fflush(stdout);

    // OpenCL only when the check program, run in its own process, allows it.
    StartOpenCL(QCoreApplication::applicationDirPath() + "/tarvo-openclcheck", 20000);

    MP_UI_Release();
    OpenCLManager::releaseInstance();
    CGlobalState::Release();
    app.removeTranslator(&g_Options.m_Translator);
    CAppState::Release();
    return 0;
}
