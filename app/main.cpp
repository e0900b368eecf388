#include "engine/imaging/mp_freeimage.h"
#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/app_state.h"
#include "foundation/file_helpers.h"
#include "foundation/progress.h"
#include "foundation/safe_save.h"
#include "gui/shell/hdr_application.h"
#include "gui/shell/registration.h"
#include "gui/shell/termination_signals.h"
#include "gui/widgets/global_state.h"
#include "gui/widgets/hdr_progresswindow.h"
#include "gui/shell/hdr_mainwindow.h"
#include "pipeline/opencl_manager.h"
#include "pipeline/opencl_startup.h"

#include "model/system_info.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QSplashScreen>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const c_InstanceKeyTemplate = "GQADQ_CWJNTE_%0_%1_SRK7N664";
const int c_iCheckTimeoutMs = 20000;

std::filebuf g_StartupLog;
std::streambuf* g_pSavedStdoutBuffer = nullptr;

struct SLanguageSwitch
{
    const char* szSwitch;
    const char* szLocale;
};

const SLanguageSwitch c_LanguageSwitches[] = {
    { "-Lang_DE", "de_DE" }, { "-Lang_EN", "en_GB" }, { "-Lang_FR", "fr_FR" }, { "-Lang_ES", "es_ES" },
    { "-Lang_IT", "it_IT" }, { "-Lang_JP", "jp_JP" }, { "-Lang_RU", "ru_RU" }, { "-Lang_NL", "nl_NL" },
    { "-Lang_PT", "pt_PT" }, { "-Lang_PL", "pl_PL" },
};

QString InstanceKey()
{
    // "%0" and "%1" are the two places, filled with the major and family version.
    return QString::fromLatin1(c_InstanceKeyTemplate)
        .replace(QStringLiteral("%0"), QString::number(6))
        .replace(QStringLiteral("%1"), QString::number(3));
}

QString CommandLineText(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments.join(QLatin1Char(' '));
}

void Log(const std::string& line)
{
    std::cout << line << std::endl;
}

const std::string c_Underscores(61, '_');

void RestoreStdout()
{
    if (g_pSavedStdoutBuffer != nullptr) {
        std::cout.flush();
        std::cout.rdbuf(g_pSavedStdoutBuffer);
        g_pSavedStdoutBuffer = nullptr;
        g_StartupLog.close();
    }
}

// The partner page from the settings folder opens at the first two starts
// that see it; only web addresses are opened.
void OpenPartnerPage()
{
    const QString linkFile = QStringLiteral("settings/link_tarvo.ini");
    if (!QFileInfo::exists(linkFile))
        return;
    const QString page = Helper::CSettingsFile(linkFile).value(QStringLiteral("openbrowserpage")).toString();
    if (page.isEmpty())
        return;
    const QString oemPath = Helper::GetUserFolder() + QStringLiteral("oem.ini");
    Helper::CSettingsFile oem(oemPath);
    const uint loaded = oem.value(QStringLiteral("loaded"), 0u).toUInt() + 1;
    oem.setValue(QStringLiteral("loaded"), loaded);
    oem.save();
    if (loaded > 2)
        return;
    const QUrl url(page);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        Log("Partner page not opened: " + page.toStdString());
        return;
    }
    Log("Opening partner page: " + page.toStdString());
    QDesktopServices::openUrl(url);
}

} // namespace

void OpenStartupLog()
{
    const QString folder = Helper::GetUserFolder();
    QDir().mkpath(folder);
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("startup.log"));
    // The log is written as it grows: a link, pipe or device at the name is
    // removed first, so that nothing is written through it and the start never blocks.
    struct stat st;
    if (::lstat(path.constData(), &st) == 0 && !S_ISREG(st.st_mode))
        ::unlink(path.constData());
    if (g_StartupLog.open(path.constData(), std::ios::out | std::ios::trunc))
        g_pSavedStdoutBuffer = std::cout.rdbuf(&g_StartupLog);
}

int main(int argc, char** argv)
{
    const double startStamp = MP_GetTimestamp();
    const QString key = InstanceKey();
    int exitCode = 0;
    {
        HDRApplication app(argc, argv, key);
        QCoreApplication::setOrganizationName(QStringLiteral("Brismar"));
        RegisterWithProductFamily();

        const QString programFolder = QCoreApplication::applicationDirPath();
        const QString userFolder = Helper::GetUserFolder();
        const bool installerRun = argc > 1 && std::string(argv[1]) == "-InitializeAndExit";
        bool pluginCopied = false;
        if (argc <= 1 || installerRun) {
            QDir().mkpath(userFolder);
            Helper::CSettingsFile plugin(userFolder + QStringLiteral("plugin.ini"));
            plugin.setValue(QStringLiteral("ApplicationPath"), programFolder);
            plugin.setValue(QStringLiteral("MaxImages"), 2000);
            plugin.save();
            // The host plug-in folder is a Windows install location; on this
            // platform there is none to copy into.
            const QString source = programFolder + QStringLiteral("/LightroomPlugin");
            const QString appData = Helper::GetAppDataPath();
            const QString host = appData + QStringLiteral("/Adobe/Lightroom");
            if (!appData.isEmpty() && QFileInfo(source).isDir() && QFileInfo(host).isDir()) {
                QDir().mkpath(host + QStringLiteral("/Modules"));
                Helper::CopyRecursively(source, host + QStringLiteral("/Modules"), true, false);
                pluginCopied = true;
            }
        }
        if (installerRun) {
            QString locale;
            if (argc > 2)
                for (const SLanguageSwitch& entry : c_LanguageSwitches)
                    if (std::string(argv[2]) == entry.szSwitch)
                        locale = QString::fromLatin1(entry.szLocale);
            if (!locale.isEmpty()) {
                Helper::CSettingsFile language(userFolder + QStringLiteral("language.ini"));
                language.setValue(QStringLiteral("locale"), locale);
                language.save();
            }
            return 0;
        }

        OpenStartupLog();
        Log("Programm-ID: " + key.toLatin1().toStdString());
        Log("Programm-Version: 6.13.4017");
        if (argc <= 1 && !pluginCopied)
            Log("Host plug-in folder not found: nothing copied");

        if (app.isRunning()) {
            const QString text = CommandLineText(argc, argv);
            Log("Application already running: terminating");
            Log("SendMessage: " + text.toStdString());
            // Waits while the running instance has not read earlier messages;
            // a command line it never took is reported, not dropped.
            const int timeoutMs = CInstanceBlock::c_iSendTimeoutMs;
            QString error;
            if (!app.sendMessage(text, timeoutMs, &error)) {
                const std::string reason =
                    error.isEmpty() ? "The running program did not take the command line within " +
                                          std::to_string(timeoutMs / 1000) + " s"
                                    : "The command line could not be handed over (" + error.toStdString() + ")";
                const std::string line = reason + "; not handed over: \"" + text.toStdString() + "\"";
                Log(line);
                RestoreStdout();
                std::cerr << line << std::endl;
                return 1;
            }
            RestoreStdout();
            return 0;
        }

        // Never a second program on the user folder: a first instance that
        // holds it but did not get ready takes nothing, and this start ends.
        if (!app.instanceUnreachable().isEmpty()) {
            const std::string line = "The command line could not be handed over (" +
                                     app.instanceUnreachable().toStdString() + "); not handed over: \"" +
                                     CommandLineText(argc, argv).toStdString() + "\"";
            Log(line);
            RestoreStdout();
            std::cerr << line << std::endl;
            return 1;
        }

        // From here SIGTERM, SIGHUP and SIGINT end the run in order; one
        // caught before the window is built ends the start after the OpenCL
        // check (which is not awaited then), with nothing of the user's to keep.
        CTerminationSignals terminationSignals;
        if (!terminationSignals.isInstalled())
            Log("Signal handling not installed: SIGTERM, SIGHUP and SIGINT end the program at once");

        QDir().mkpath(userFolder);
        QDir::setCurrent(programFolder);
        // The check runs while the translations, the splash screen, the engine
        // and the window are set up; the window's OpenCL set-up waits for it.
        COpenCLCheck openCLCheck;
        openCLCheck.setStopQuery([] { return CTerminationSignals::caughtSignal() != 0; });
        openCLCheck.start(programFolder + QStringLiteral("/tarvo-openclcheck"), c_iCheckTimeoutMs);
        OpenPartnerPage();

        g_Options.init();
        app.installTranslator(&g_Options.m_Translator);
        HDRProgressWindow::InstallFactory();
        InstallEngineProgressHook();
        Log("");

        QSplashScreen splash(QPixmap(programFolder + QStringLiteral("/images/") + QStringLiteral("tarvo") +
                                     QStringLiteral("startuppro.png")));
        splash.show();
        splash.showMessage(QCoreApplication::translate("SplashScreen", "Initialisiere System"),
                           Qt::AlignHCenter | Qt::AlignBottom, QColor(240, 240, 240, 255));
        QCoreApplication::processEvents();

        // The system's own name and the processor architecture.
        const QString systemName = GetSystemName();
        Log("System: " + systemName.toStdString());

        int screenWidth = 0, screenHeight = 0;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect g = screen->geometry();
            screenWidth = g.right() - g.left() + 1;
            screenHeight = g.bottom() - g.top() + 1;
        }
        const QByteArray textures = QDir::toNativeSeparators(QDir::currentPath() + "/textures/").toLocal8Bit();
        MP_UI_Init(textures.constData(), QThread::idealThreadCount(), screenWidth, screenHeight);
        Log("Setting IdealThreadCount: " + std::to_string(MP_GetThreadCount()) +
            " (ReadValue: " + std::to_string(QThread::idealThreadCount()) + ")");
        Log("Setting Screen Resolution: " + std::to_string(MP_GetScreenWidth()) + " x " +
            std::to_string(MP_GetScreenHeight()));
        Log(c_Underscores);
        Log("Checking availability of calculation methods");
        MP_UI_SetCalcMode(MP_CALCMODE_CPU);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 1073741824.0);

        // OpenCL only when the check program, run in its own process with a
        // time limit, allows it.
        const bool openCL = FinishOpenCL(openCLCheck);
        const int siErrorFlag = openCL ? 0 : -1;
        MP_InstallFreeImageMessageHandler();

        if (const int early = CTerminationSignals::caughtSignal()) {
            Log("Signal received: " + CTerminationSignals::signalName(early).toStdString() + " (" +
                std::to_string(early) + "): the program ends before its window is built");
            for (const QString& message : app.closeInstanceBlock())
                Log("Handed-over list not opened: " + message.toStdString());
            RestoreStdout();
            MP_UI_Release();
            app.removeTranslator(&g_Options.m_Translator);
            CAppState::Release();
            OpenCLManager::releaseInstance();
            CGlobalState::Release();
            return 0;
        }

        const QString commandLine = CommandLineText(argc, argv);
        Log("Argc: " + std::to_string(argc) + " Argv: " + commandLine.toLatin1().toStdString());
        RegisterProjectFileType();

        {
            HDRMainWindow window(siErrorFlag, commandLine, systemName, true);
            // The start's questions, boxes and loads run with the end on a
            // signal connected: it rejects them and ends the program after them.
            QObject::connect(&terminationSignals, &CTerminationSignals::received, &window,
                             &HDRMainWindow::endOnSignal);
            terminationSignals.start();
            window.runStartSteps();
            QObject::connect(&app, &HDRApplication::messageAvailable, &window, &HDRMainWindow::receiveMessage);
            QTimer::singleShot(2500, &splash, &QWidget::close);
            QTimer::singleShot(2500, &window, [&window] {
                if (window.isEnding())
                    return;
                window.show();
                window.activateWindow();
                window.showWelcomeAtStart();
            });

            Log(c_Underscores);
            Log("Starting...");
            RestoreStdout();
            std::cout << "Startup-Time: " << qint64(MP_GetElapsedMs(startStamp)) << " ms" << std::endl;

            exitCode = app.exec();
            // Lists handed over and never opened (kept behind a box or a
            // load, or polled last) are named; later starts are refused now.
            QStringList unopened = window.m_lstKeptMessages;
            unopened += app.closeInstanceBlock();
            for (const QString& message : std::as_const(unopened))
                Log("Handed-over list not opened: " + message.toStdString());

            MP_UI_Release();
            app.removeTranslator(&g_Options.m_Translator);
            CAppState::Release();
            OpenCLManager::releaseInstance();
            CGlobalState::Release();
        }
    }
    return exitCode;
}
