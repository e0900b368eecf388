// Builds an example project with this program: loads the given images as a
// series through the main window, fuses them and writes the project.
//   tarvo-make-example OUTPUT.tarvoProject IMAGE...
// Runs offscreen in a user folder of its own; exit code 0 when written.

#include "model/system_info.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"
#include "gui/shell/hdr_mainwindow.h"
#include "model/exposure_series.h"

#include <FreeImage.h>
#include <QApplication>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: tarvo-make-example OUTPUT.tarvoProject IMAGE...\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME_FOR_TESTS", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    FreeImage_Initialise(FALSE);
    MP_UI_Init(nullptr, QThread::idealThreadCount(), 1920, 1080);
    int result = 1;
    {
        HDRMainWindow window(0, QString(), GetSystemName());
        QStringList images;
        for (int i = 2; i < argc; ++i)
            images << QString::fromLocal8Bit(argv[i]);
        window.loadExposureLatitude(images, true);
        if (window.m_pExposureSeries != nullptr && window.m_pExposureSeries->m_vExposures.size() == images.size()) {
            window.m_strProjectPath = QString::fromLocal8Bit(argv[1]);
            result = window.writeProject() ? 0 : 1;
        }
    }
    FreeImage_DeInitialise();
    std::fprintf(stderr, "%s: %s\n", argv[1], result == 0 ? "written" : "NOT written");
    return result;
}
