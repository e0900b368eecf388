/*
 * Builds the main window and ties its parts to the rest of the program. The constructor publishes
 * the window in g_pMainWindow, registers free functions through which model, batch and file-lock
 * code reach it, and then creates actions, docks, tool windows and the preview in an order where
 * later steps use earlier ones. runStartSteps() follows, at once or when the caller asks for it,
 * and offers recovery projects or opens the start paths; the destructor takes the registrations
 * back. Paths to open pass through openPathList(), which opens projects singly and gathers images
 * into one series. The remaining code keeps the default layout, the title, the file filters and
 * the usage counts in step with that state.
 */
#include "foundation/safe_save.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/shell/registration.h"

#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/app_paths.h"
#include "foundation/cursors.h"
#include "foundation/data_buffer_batch.h"
#include "foundation/file_helpers.h"
#include "foundation/file_lock.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/raw/hdr_raw_development_window.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_windows.h"
#include "gui/shell/file_downloader.h"
#include "gui/tools/geometry/geometry_painter.h"
#include "gui/tools/sequence/sequence_player.h"
#include "gui/tools/srcompare/sr_compare_window.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/docks/hdr_infodock.h"
#include "gui/shell/hdr_question_sheet.h"
#include "gui/windows/hdr_options_window.h"
#include "gui/windows/batch_windows.h"
#include "pipeline/opencl_manager.h"
#include "gui/windows/hdr_about_window.h"
#include "gui/windows/hdr_shortcut_window.h"
#include "gui/windows/hdr_statistic.h"
#include "gui/windows/hdr_statistic_window.h"
#include "gui/windows/hdr_style_select_window.h"
#include "gui/windows/hdr_tmstyle_window.h"
#include "gui/windows/hdr_welcome_window.h"
#include "model/shared_services.h"
#include "model/exposure_series.h"
#include "model/exposure_services.h"
#include "model/image_loader.h"
#include "model/fusion_services.h"
#include "model/postprocessing_dock.h"
#include "model/usage_counter.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QThread>
#include <QSettings>
#include <QToolBar>
#include <QUrl>

#include <cstdlib>
#include <iostream>

// Q_INIT_RESOURCE must be used at global namespace scope.
static void InitSilkIcons()
{
    // Qt needs this call when a resource collection is linked from a static library, because the
    // linker may otherwise drop the code that registers it.
    Q_INIT_RESOURCE(silk);
}

// Set early in the constructor and cleared in the destructor. Code that reads it can meet null, or
// a window whose parts are not created yet, which is why several functions below test the part as
// well as the window.
HDRMainWindow* g_pMainWindow = nullptr;
// Number of holds now open. The presets preview timer is stopped by the first hold and started
// again when the count is back at zero.
int g_iPresetsRefreshHold = 0;

namespace {

// Shared by the whole program and not tied to a window. While it is empty, usage events are
// dropped.
HDRMainWindow::FUsageEventSink g_UsageEventSink;

// The post-processing run reaches the colour module's record through this.
const SCMEffectsParams* MainWindowColorModule()
{
    return g_pMainWindow && g_pMainWindow->m_pColorModule ? g_pMainWindow->m_pColorModule->GetExternalParams()
                                                          : nullptr;
}

// The series reaches the selective painter's record through this.
const SSePa_PainterData* MainWindowPainterData()
{
    return g_pMainWindow && g_pMainWindow->m_pSelectivePainter ? g_pMainWindow->m_pSelectivePainter->GetPainterData()
                                                               : nullptr;
}

// The series asks the hand-off state whether it works for a host's filter.
bool MainWindowFilterPluginMode()
{
    // Only forwards the question. Without a window the answer is false, so a series used alone
    // counts as not working for a host.
    return g_pMainWindow != nullptr && g_pMainWindow->isFilterPluginMode();
}

// The post-processing run takes its mask mode from the options window.
int MainWindowMaskMode()
{
    // Reads the options window's own global instead of going through the main window; mode 0
    // stands in until that window exists.
    return g_pOptionsWindow != nullptr ? g_pOptionsWindow->maskMode() : 0;
}

// A full run the user aborted: the preview shows a result cut short.
void MainWindowRunAborted()
{
    if (g_pMainWindow != nullptr && g_pMainWindow->m_pImagePreview != nullptr) {
        g_pMainWindow->m_pImagePreview->calculationFinished(true);
        g_pMainWindow->m_pImagePreview->setCalculationAborted(true);
    }
}

// A load that needs more memory than is free: 0 downsize, 1 load fewer,
// 2 load all, -1 closed without a button.
int MainWindowMemoryQuestion()
{
    // A free function has no tr() of its own, so the texts are looked up by hand in the context
    // CExposureSeries. That context must match the one in the QT_TRANSLATE_NOOP markers, which let
    // the translation tools find the strings.
    const auto text = [](const char* source) { return QCoreApplication::translate("CExposureSeries", source); };
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setText(text(QT_TRANSLATE_NOOP("CExposureSeries", "Warnung")));
    box.setInformativeText(text(QT_TRANSLATE_NOOP("CExposureSeries", "Nicht genug physikalischer Speicher vorhanden")));
    // The position in this list is the function's answer, so moving a button changes what the
    // loader does.
    const QList<QPushButton*> buttons{
        box.addButton(text(QT_TRANSLATE_NOOP("CExposureSeries", "Bilder verkleinern?")), QMessageBox::ActionRole),
        box.addButton(text(QT_TRANSLATE_NOOP("CExposureSeries", "Reduzieren (empfohlen)")), QMessageBox::ActionRole),
        box.addButton(text(QT_TRANSLATE_NOOP("CExposureSeries", "Trotzdem laden?")), QMessageBox::ActionRole)};
    // One dimension over its limit is enough: 3840 x 2160 counts as large, 2560 x 1440 does not.
    // pickerHandleRadius() uses the same two limits for its largest handle.
    const bool large = MP_GetScreenWidth() > 3263 || MP_GetScreenHeight() > 1835;
    QString sheet = QuestionBoxSheet(large ? 270 : 200);
    if (!large)
        sheet.replace(QStringLiteral("min-height: 30px"), QStringLiteral("min-height: 20px"));
    if (g_pMainWindow != nullptr) {
        // Style and position depend on the main window; without one the box keeps the default look
        // and place.
        box.setStyleSheet(g_pMainWindow->resolveStyleSheet(sheet, 0x7fffffff));
        const QRect frame = g_pMainWindow->geometry();
        // move() sets the top left corner, so fixed offsets are taken from the window's centre. On
        // a large screen a centre at (1920, 1080) puts the corner at (1515, 900), on a smaller one
        // the x offset is 315 instead of 405.
        box.move(frame.center().x() - 315 - (large ? 90 : 0), frame.center().y() - 180);
    }
    box.exec();
    // Closed without a button, clickedButton() is null. The list holds no null entry, so indexOf()
    // returns -1, the fourth answer.
    return int(buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
}

// The fusion and post-processing runs reach the main window through these;
// the batch window's runs (its thread and its previews) leave the window's
// project alone.
bool OnWindowThread()
{
    // The null test must come first because thread() is called on the window. Batch mode is tested
    // as well as the thread, since a batch run on the window's own thread would pass the thread
    // test alone. The thread test keeps workers away from widgets, which Qt allows only on the GUI
    // thread.
    return g_pMainWindow != nullptr && MP_GetBatchMode() == 0 &&
           QThread::currentThread() == g_pMainWindow->thread();
}

void MainWindowResultStarted()
{
    if (OnWindowThread())
        g_pMainWindow->markProjectChanged();
}

void MainWindowFitToScreen()
{
    if (OnWindowThread())
        g_pMainWindow->applyPendingFitToScreen();
}

void MainWindowRefreshCompare()
{
    if (OnWindowThread())
        g_pMainWindow->refreshCompareDock();
}

// Written with its dot, because paths and filters are matched against it. The suffix list further
// down holds the same word without the dot, and the two have to stay equal: openPathList() tests
// the suffix list first and this ending second.
const char* const c_ProjectExtension = ".tarvoProject";

void WindowLogLine(const QString& line)
{
    // std::endl flushes each line, so what was logged before a crash is already out.
    std::cout << line.toUtf8().constData() << std::endl;
}

// Runs a construction step and writes its whole milliseconds and name.
template <typename F>
void Timed(const char* name, F&& step)
{
    // The step runs inside this call, so a lambda may capture locals by reference. The time is
    // cut, not rounded: 12.9 ms is written as 12. If the step throws, no line is written.
    const double stamp = MP_GetTimestamp();
    step();
    std::cout << qint64(MP_GetElapsedMs(stamp)) << " ms - " << name << std::endl;
}

// The product and edition names come from the translation files; without
// them the program's own names stand in.
QString ProductName()
{
    // translate() gives back the source text when it finds no translation, so the answer "Program"
    // means that none is loaded. The third argument tells this entry from the edition's, which has
    // the same source text.
    const QString name = QCoreApplication::translate("Program", "Program", "VERSION_NAME_NEUTRAL TARVO");
    return name == QLatin1String("Program") ? QStringLiteral("Tarvo Korrel") : name;
}

QString EditionName()
{
    // Same source text as the product name; only the third argument selects the edition entry.
    const QString name = QCoreApplication::translate("Program", "Program", "TARVO VERSION_PRO");
    return name == QLatin1String("Program") ? QStringLiteral("6 Pro") : name;
}

QString LinkSettingsPath()
{
    return Helper::GetSettingsFolder() + QStringLiteral("link_tarvo.ini");
}

// Extensions of the images, series and projects the program opens.
const char* const c_OpenableSuffixes[] = { "jpg", "jpeg", "tif", "tiff", "png", "webp", "jp2", "ppm",
                                           "pfm", "hdr",  "exr", "bmp",  "dng", "cr2",  "cr3", "nef",
                                           "arw", "orf",  "rw2", "raf",  "pef", "srw",  "tarvoProject" };

// Judges a path by its kind, its read permission and its ending; the contents are not looked at.
// Folders and names that do not exist fail at the first test.
bool IsOpenableFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return false;
    // suffix() is the part after the last dot, so "set.final.JPG" gives "JPG", which matches "jpg"
    // because case is ignored.
    const QString suffix = info.suffix();
    for (const char* known : c_OpenableSuffixes)
        if (suffix.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

using FBatchMember = int (HDRMainWindow::*)(int, QString[], unsigned char*[], int[], int[], int[]);

// SetDataBufferBatchHandlers() takes plain functions, and a member function is not one. With the
// member and its fallback as template arguments, each pair becomes a function of its own that
// needs no stored state.
template <FBatchMember member, FDataBufferBatchIO fallback>
int BatchThroughMainWindow(int count, QString names[], unsigned char* buffers[], int widths[], int heights[],
                           int pixelSizes[])
{
    // The window is looked up at each call, not at registration, so a batch that runs without a
    // window still reads or writes its files through the fallback.
    if (g_pMainWindow == nullptr)
        return fallback(count, names, buffers, widths, heights, pixelSizes);
    return (g_pMainWindow->*member)(count, names, buffers, widths, heights, pixelSizes);
}

} // namespace

// ---- Presets-refresh hold ---------------------------------------------------------

void BeginPresetsRefreshHold()
{
    // Only the first hold stops the timer. Two nested holds count 1, 2 and two releases count 1,
    // 0, so the preview refresh waits for the outer one.
    if (g_iPresetsRefreshHold == 0 && g_pPresetsDock != nullptr)
        g_pPresetsDock->previewTimer()->stop();
    ++g_iPresetsRefreshHold;
}

void ReleasePresetsRefreshHold()
{
    // The test keeps a surplus release from pushing the count below zero, which would make the
    // next hold miss its stop of the timer.
    if (g_iPresetsRefreshHold > 0)
        --g_iPresetsRefreshHold;
    // The presets dock may be gone or not yet created, so it is tested apart from the count. The
    // restart waits 20 ms before the refresh runs.
    if (g_iPresetsRefreshHold == 0 && g_pPresetsDock != nullptr)
        g_pPresetsDock->previewTimer()->start(20);
}

// ---- Construction -------------------------------------------------------------------

HDRMainWindow::HDRMainWindow(int gpuUnavailable, QString startPaths, QString windowsVersion,
                             bool deferStartSteps)
    : QMainWindow(nullptr)
{
    // 1. Base and members.
    InitSilkIcons();
    setDockOptions(QMainWindow::DockOptions());
    setMinimumSize(1360, 750);
    m_iGpuUnavailable = gpuUnavailable;
    m_strWindowsVersion = windowsVersion;
    m_strOpenCLVersion = g_OpenCLManager != nullptr ? g_OpenCLManager->getDeviceVersion() : QString();
    m_uStartTime = GetUtcTimeStamp();
    const double initStamp = MP_GetTimestamp();
    // Set before the registrations below, so their functions find this window from the start.
    g_pMainWindow = this;
    // A lock's wait ends once the program ends (a signal, the window's end).
    Helper::CFileLock::setWaitEndQuery([] {
        // The lambda captures nothing and asks the global instead, so no pointer to the window is
        // kept in the lock code. A null window answers false, which means the lock goes on
        // waiting.
        return g_pMainWindow != nullptr && (g_pMainWindow->m_iEndSignal != 0 || g_pMainWindow->m_bWindowClosed);
    });
    // Saving comes first, loading second. Each handler carries the plain file function it falls
    // back to without a window. Every registration from here to the hooks below has its
    // counterpart in the destructor.
    SetDataBufferBatchHandlers(&BatchThroughMainWindow<&HDRMainWindow::MT_SaveDataBuffer, &WriteDataBufferFiles>,
                               &BatchThroughMainWindow<&HDRMainWindow::MT_LoadDataBuffer, &ReadDataBufferFiles>);
    ExposureServices::SetPainterDataProvider(&MainWindowPainterData);
    ExposureServices::SetFilterPluginModeProvider(&MainWindowFilterPluginMode);
    PostProcessingServices::SetColorModuleProvider(&MainWindowColorModule);
    PostProcessingServices::SetMaskModeProvider(&MainWindowMaskMode);
    PostProcessingServices::SetRunAbortedHandler(&MainWindowRunAborted);
    LoadServices::SetMemoryQuestion(&MainWindowMemoryQuestion);
    FusionServices::SetResultStartedHook(&MainWindowResultStarted);
    FusionServices::SetFitToScreenHook(&MainWindowFitToScreen);
    FusionServices::SetRefreshCompareHook(&MainWindowRefreshCompare);
    // Settled before the statistic, the start time file and the docks are created, as they all
    // receive or use this path. mkpath() also succeeds when the folder is already there.
    m_strUserDataPath = Helper::GetUserFolder();
    QDir().mkpath(m_strUserDataPath);
    // The environment variable takes precedence over the user's real home folder, which is used
    // when it is unset or empty.
    m_strHomePath = qEnvironmentVariable("HOME_FOR_TESTS");
    if (m_strHomePath.isEmpty())
        m_strHomePath = QDir::homePath();
    MP_SetPanelResetOption(0);
    const QString underscores(61, QLatin1Char('_'));
    WindowLogLine(underscores);
    WindowLogLine(QStringLiteral("GetProgramID(): ") + GetProgramID());
    WindowLogLine(underscores);

    checkWritableFormats();

    // 2.-3. Product family, link settings and add-ons.
    Timed("findKorrelApplications", [this] { findKorrelApplications(); });
    Timed("readLinkSettings", [this] { readLinkSettings(); });
    m_lstAddonActivation.clear();
    m_lstAddonDeactivation.clear();
    Timed("AddonLoadAllInformation", [this] {
        removeUnusedAddonFiles();
        loadAllAddons();
    });

    // 4. Cursors and the thread-safe pixmap request.
    CreateMouseCursors();
    // An automatic connection decides at each emit: from the window's own thread the slot runs at
    // once, from a worker it is queued to the window's event loop. Either way the slot runs on the
    // GUI thread, where Qt wants pixmaps to be made.
    connect(this, &HDRMainWindow::CreatePixmapThreadSafeSignal, this, &HDRMainWindow::CreatePixmapThreadSafeSlot,
            Qt::AutoConnection);
    CPixmapRequestHost::SetCurrent(this);

    // 5. Usage counters and start time.
    Timed("Create m_pHDRStatistic", [this] {
        // Created before the first count, because countStatistic() drops counts while there is no
        // statistic object. The model's counter is connected after that for the same reason.
        m_pHDRStatistic = std::make_unique<HDRStatistic>(m_strUserDataPath);
        countStatistic(QStringLiteral("m_iProgramStarted"), 1);
        UsageCounter::SetCount(&HDRMainWindow::countModelStatistic);
        onUsageEvent(QStringLiteral("0001_Start"));
        onUsageEvent(QStringLiteral("0014_StartWIN"));
        recordStartTime();
    });
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        onUsageEvent(screenWidthEvent(screen->geometry().width()));

    // 6.-8. Style, options window, actions, menus and tool bars.
    Timed("setStyleSheetFromCSS", [this] {
        readStyleSettings();
        setStyleSheetFromCSS();
        QIcon::setThemeName(QStringLiteral("silk"));
    });
    Timed("createOptionsWindow", [this] {
        m_pOptionsWindow = new HDROptionsWindow(this);
        m_pOptionsWindow->setObjectName(QStringLiteral("options_window"));
    });
    Timed("createToolBars", [this] {
        // Actions come first. The tool bars and docks made later rely on them, and
        // restoreDefaultWindowState() reads showExifAct, showHistogramAct, showInfoAct and others
        // without a null test.
        createActions();
        createPaintActions();
        createMenus();
        createAddonMenuActions();
        updateFontMenuTitle();
        createToolBars();
        createPaintToolBar();
        setContextMenuPolicy(Qt::NoContextMenu);
    });

    // 9.-17. Docks, each hidden unless said otherwise.
    Timed("createExposureDock", [this] {
        // The docks are children of the window, which deletes them. Qt's saveState() and
        // restoreState() recognise docks by their object name, so a renamed dock would no longer
        // match a layout stored under the old name.
        m_pExposureSeriesDock = new HDRExposureDockWidget(tr("Belichtungsreihe"), this);
        m_pExposureSeriesDock->setObjectName(QStringLiteral("m_pExposureSeriesDock"));
        m_pExposureSeriesDock->hide();
        connect(m_pExposureSeriesDock, &QDockWidget::visibilityChanged, this, &HDRMainWindow::dockVisibilityChanged);
        connect(m_pExposureSeriesDock, &HDRExposureDockWidget::weightColorSelected, this,
                qOverload<>(&HDRMainWindow::weightColorSelected));
    });
    Timed("createHDROperatorDock", [this] {
        m_pHDROperatorDock = new HDROperatorDockWidget(tr("Focus-Stacking Algorithmen"), this);
        m_pHDROperatorDock->setObjectName(QStringLiteral("m_pHDROperatorDock"));
        m_pHDROperatorDock->hide();
        connect(m_pHDROperatorDock, &QDockWidget::visibilityChanged, this, &HDRMainWindow::dockVisibilityChanged);
    });
    Timed("createExifDock", [this] {
        m_pExifDock = new HDRExifDockwidget(tr("Exif-Informationen"), this);
        m_pExifDock->setObjectName(QStringLiteral("m_pExifDock"));
        m_pExifDock->hide();
        connect(m_pExifDock, &HDRExifDockwidget::closeClicked, this, &HDRMainWindow::exifDockClosed);
    });
    Timed("createHistogramDock", [this] {
        m_pHistogramDock = new HDRHistogramDockWidget(tr("HDR-Histogramm"), this);
        m_pHistogramDock->setObjectName(QStringLiteral("m_pHistogramDock"));
        m_pHistogramDock->hide();
        connect(m_pHistogramDock, &HDRHistogramDockWidget::updateHistogram, this, &HDRMainWindow::updateHistogram);
        connect(m_pHistogramDock, &HDRHistogramDockWidget::showHistogram, this, &HDRMainWindow::showHistogram);
        connect(m_pHistogramDock, &HDRHistogramDockWidget::closeClicked, this, &HDRMainWindow::histogramDockClosed);
    });
    Timed("createPostProcessingDock", [this] {
        m_pPostProcessingDockWidget = new HDRPostProcessingDockWidget(tr("Expertenmodus"), this);
        m_pPostProcessingDockWidget->setObjectName(QStringLiteral("m_pPostProcessingDockWidget"));
        m_pPostProcessingDockWidget->hide();
        // The path is handed over before the group states are restored, as the dock has no other
        // source for it in this step.
        m_pPostProcessingDockWidget->setUserDataPath(m_strUserDataPath);
        m_pPostProcessingDockWidget->restoreGroupStates();
        m_pPostProcessingDockWidget->updateColorTonesControls();
    });
    Timed("createPresetDock", [this] {
        m_pPresetsDockWidget = new HDRPresetsDockWidget(tr("Voreinstellungen"), this);
        m_pPresetsDockWidget->setObjectName(QStringLiteral("m_pPresetsDockWidget"));
        m_pPresetsDockWidget->hide();
        connect(m_pPresetsDockWidget, &QDockWidget::visibilityChanged, this, &HDRMainWindow::dockVisibilityChanged);
        connect(m_pPresetsDockWidget, &HDRPresetsDockWidget::combineClicked, this,
                &HDRMainWindow::presetCombineClicked);
    });
    // These two connections are made after the dock has restored its groups and the presets dock
    // exists, so signals emitted during that setup do not reach the window.
    connect(m_pPostProcessingDockWidget, &QDockWidget::visibilityChanged, this, &HDRMainWindow::dockVisibilityChanged);
    // A direct connection runs the slot inside the emit, on the emitting thread; the update is
    // done when the dock's emit returns.
    connect(m_pPostProcessingDockWidget, &HDRPostProcessingDockWidget::updateCurrentPostProcessing, this,
            &HDRMainWindow::updateCurrentPostProcessing, Qt::DirectConnection);
    Timed("createStartScreen", [this] {
        // The start page is itself a translated text with placeholders. "startup.png" becomes
        // "tarvostartuppro.png" and CODE_HOMEPAGEURL becomes the stored address. The finished text
        // is kept, because both info docks receive it at the end of construction.
        m_strStartPageText = tr("Tarvo Korrel Start");
        m_strStartPageText.replace(QStringLiteral("startup.png"), QStringLiteral("tarvo") + QStringLiteral("startuppro.png"),
                                   Qt::CaseInsensitive);
        m_strStartPageText.replace(QStringLiteral("CODE_HOMEPAGEURL"), m_strHomepageURL, Qt::CaseInsensitive);
        m_pWelcomeWindow = new HDRWelcomeWindow(m_strStartPageText, m_strUserDataPath, this);
        m_pWelcomeWindow->setObjectName(QStringLiteral("m_pWelcomeWindow"));
        // Closed, it hands the keyboard and the tool tips back to this window.
        connect(m_pWelcomeWindow, &QDialog::finished, this, &QWidget::activateWindow);
        updateStartPageHtml();
    });
    Timed("createInfoDock", [this] {
        m_pInfoDockWidget = new HDRInfoDockWidget(tr("Informationen"), this);
        m_pInfoDockWidget->setObjectName(QStringLiteral("m_pInfoDockWidget"));
        m_pInfoDockWidget->hide();
        connect(m_pInfoDockWidget, &HDRInfoDockWidget::closeClicked, this, &HDRMainWindow::infoDockClosed);
        g_pInfoDock = m_pInfoDockWidget;
    });
    Timed("createInfoDockStart", [this] {
        m_pInfoDockWidgetStart = new HDRInfoDockWidget(QString(), this);
        m_pInfoDockWidgetStart->setObjectName(QStringLiteral("m_pInfoDockWidgetStart"));
        m_pInfoDockWidgetStart->setStartPageMode(true);
        // An empty widget in place of the title bar leaves nothing to grab, so the user cannot
        // drag or close this dock by it. The dock takes ownership of the widget.
        m_pInfoDockWidgetStart->setTitleBarWidget(new QWidget());
        m_pInfoDockWidgetStart->setSizeLocked(false);
    });

    // 18. Tool windows.
    Timed("createRAWDevelopmentWindow", [this] { m_pRAWDevelopmentWindow = std::make_unique<HDRRAWDevelopmentWindow>(this); });
    // The member is taken by reference to its pointer, so the new window lands in the caller's own
    // field and its class is deduced from that field. A class used here needs a constructor that
    // takes the main window. The inner lambda may capture by reference because Timed() runs it at
    // once.
    auto toolWindow = [this](const char* step, auto*& member, const char* objectName) {
        Timed(step, [&] {
            member = new std::remove_reference_t<decltype(*member)>(this);
            member->setObjectName(QString::fromLatin1(objectName));
        });
    };
    toolWindow("createAboutWindow", m_pAboutWindow, "about_window");
    toolWindow("createShortcutWindow", m_pShortcutWindow, "shortcut_window");
    toolWindow("createRawformatWindow", m_pRawformatWindow, "Rawformat window");
    toolWindow("createTMStyleWindow", m_pTMStyleWindow, "tmstyle_window");
    toolWindow("createGrainDefaulWindow", m_pGrainDefaultWindow, "graindefault_window");
    toolWindow("createGradientWindow", m_pGradientWindow, "gradient_window");
    toolWindow("createStyleSelectWindow", m_pStyleSelectWindow, "styleseelect_window");
    toolWindow("createPanoramaWindow", m_pPanoramaView, "panorama_window");
    toolWindow("createHistoryWindow", m_pHistoryView, "history_window");
    toolWindow("createAlgorithmBrowserWindow", m_pAlgorithmBrowser, "HDRalgorithmbrowser");
    toolWindow("createGeometyPainterWindow", m_pGeometryPainter, "geometry_painter_window");
    toolWindow("createStencilPainterWindow", m_pStencilPainter, "stencil_painter_window");
    toolWindow("createSequencePlayerWindow", m_pSequencePlayer, "sequence_player_window");

    // 19.-20. Compare and timeline docks.
    Timed("createCompareDock", [this] {
        m_pCompareDock = new CCompareDockWidget(this);
        m_pCompareDock->setObjectName(QStringLiteral("compare_window"));
        m_pCompareDock->hide();
        connect(m_pCompareDock, &CCompareDockWidget::SigClosed, this, &HDRMainWindow::OnCompareWindowClosed);
    });
    Timed("createTimelineDock", [this] {
        m_pTimelineDock = new HDRTimelineDockWidget(tr("Timeline Window"), this);
        m_pTimelineDock->setObjectName(QStringLiteral("timeline_window"));
        m_pTimelineDock->hide();
        connect(m_pTimelineDock, &HDRTimelineDockWidget::SigClosed, this, &HDRMainWindow::OnTimelineWindowClosed);
    });

    // 21.-22. Editing tools, statistics, benchmark, crop, batch and preset combining.
    toolWindow("createRAWModule", m_pRawModule, "raw_adjust_window");
    toolWindow("createSelectivePainter", m_pSelectivePainter, "selective_painter_window");
    toolWindow("createColorModule", m_pColorModule, "color_adjust_window");
    m_pSRCompareWindow = new CSRCompareWindow(this);
    m_pSRCompareWindow->setObjectName(QStringLiteral("super_resolution_compare_window"));
    toolWindow("createTextureSelector", m_pTextureSelector, "texture_selector_window");
    toolWindow("createStatisticWindow", m_pStatisticWindow, "statistic_window");
    toolWindow("createBenchmarkWindow", m_pBenchmarkWindow, "benchmark_window");
    toolWindow("createCropWindow", m_pCropWindow, "crop_window");
    Timed("createBatchWindow", [this] {
        // Takes the operator and presets docks as arguments, so it has to come after both; the
        // preset combine window below depends on the presets dock in the same way.
        m_pBatchWindow = new HDRBatchWindow(this, m_pHDROperatorDock, m_pPresetsDockWidget);
        m_pBatchWindow->setObjectName(QStringLiteral("batch_window"));
    });
    Timed("createPresetCombineWindow", [this] {
        m_pPresetCombineWindow = new HDRPresetCombineWindow(this, m_pPresetsDockWidget);
        m_pPresetCombineWindow->setObjectName(QStringLiteral("preset_combine_window"));
    });

    // 23. Model catalogue.
    LoadAllAIFilter();

    // 24. The central preview.
    Timed("createImagePreview", [this] {
        // The preview is given the image and paint tool bars, so createToolBars has to be through.
        // setCentralWidget() makes the main window its owner.
        m_pImagePreview = new HDRImagePreview(this, toolBarImage, toolBarPaint);
        setCentralWidget(m_pImagePreview);
        m_pImagePreview->hide();
        toolBarImage->hide();
        toolBarPaint->adjustSize();
        HDRImagePreview* p = m_pImagePreview;
        connect(p, &HDRImagePreview::showLimitsClicked, this, &HDRMainWindow::showLimitsClicked);
        connect(p, &HDRImagePreview::showHeatmapClicked, this, &HDRMainWindow::showHeatmapClicked);
        connect(p, &HDRImagePreview::geometryClicked, this, &HDRMainWindow::geometryClicked);
        connect(p, &HDRImagePreview::alignScrollClicked, this, &HDRMainWindow::alignScrollClicked);
        connect(p, &HDRImagePreview::alignRotateClicked, this, &HDRMainWindow::alignRotateClicked);
        connect(p, &HDRImagePreview::alignZoomClicked, this, &HDRMainWindow::alignZoomClicked);
        connect(p, &HDRImagePreview::alignDetailClicked, this, &HDRMainWindow::alignDetailClicked);
        connect(p, &HDRImagePreview::alignMikroClicked, this, &HDRMainWindow::alignMikroClicked);
        connect(p, &HDRImagePreview::weightSliderUpdated, this, &HDRMainWindow::weightSliderUpdated);
        connect(p, &HDRImagePreview::brushOpacitySliderUpdated, this, &HDRMainWindow::brushOpacitySliderUpdated);
        connect(p, &HDRImagePreview::brushSliderUpdated, this, &HDRMainWindow::brushSliderUpdated);
        // Connected before restoreDefaultWindowState() runs, so the preview follows when that
        // method switches a checked frame colour off.
        connect(frameColorAct, &QAction::toggled, p, &HDRImagePreview::updateFrameColor);
    });

    connectCalculationTriggers();

    // 25.-27. Shortcuts, file filters, title and drops.
    Timed("createShortCuts", [this] { createShortCuts(); });
    // The tool tip shows the key that createShortCuts() has just assigned, so this cannot move
    // above that step.
    if (m_pPostProcessingDockWidget != nullptr && magnifierLockShortcut != nullptr)
        m_pPostProcessingDockWidget->setRadarToolTip(magnifierLockShortcut->key().toString(QKeySequence::PortableText));
    buildFileFilters();
    refreshWindowTitle();
    setAcceptDrops(true);

    // 28.-31. Default placement (not counted as a user's reset), saved
    // layout, picker radius and the start page.
    restoreDefaultWindowState();
    countStatistic(QStringLiteral("m_iWindowsResetted"), -1);
    // Applied after the default placement, so whatever the saved layout leaves untouched keeps its
    // default place.
    restoreWindowLayout();
    MP_UI_SetMarkerSize(pickerHandleRadius(MP_GetScreenWidth(), MP_GetScreenHeight()));
    // Both docks receive the finished start text; restoreDefaultWindowState() decides which of the
    // two is visible.
    m_pInfoDockWidget->setInfoText(m_strStartPageText);
    m_pInfoDockWidgetStart->setInfoText(m_strStartPageText);

    // 32.
    std::cout << qint64(MP_GetElapsedMs(initStamp)) << " ms - MainWindow Init" << std::endl;
    m_dInitDoneTime = MP_GetTimestamp();

    // 33.-38.
    m_strStartPaths = startPaths;
    // A caller that defers these steps has to call runStartSteps() itself, otherwise neither start
    // paths nor recovery projects are opened and the application event filter is not installed.
    if (!deferStartSteps)
        runStartSteps();
}

void HDRMainWindow::runStartSteps()
{
    // Both flags are needed. The running flag stops a second entry from the event loop of a box
    // that these steps opened; the done flag stops a later call once they are finished.
    if (m_bStartStepsDone || m_bStartStepsRunning)
        return;
    // A signal from here on ends the program once these steps are through;
    // their boxes give way to it and their loads are asked to cancel.
    m_bStartStepsRunning = true;

    // 33.-35. Crash recovery and start paths. A signal that came before
    // leaves the recovery projects and the start paths alone. Recovery saves
    // cut short are completed or rolled back before they are offered.
    settleRecoveryProjects();
    // Three cases. After an end signal nothing is opened and the paths are only logged. Without
    // paths, but with recovery projects on disk, those are offered. Otherwise the paths are
    // opened, so a start that names a file does not ask about recovery; an empty text with nothing
    // to recover also goes this way.
    if (m_iEndSignal != 0) {
        if (!m_strStartPaths.isEmpty())
            GUI::LogLine(QStringLiteral("Start paths not opened for the end: ") + m_strStartPaths);
    } else if (m_strStartPaths.isEmpty() && !recoveryProjects().isEmpty()) {
        offerRecoveryProjects();
    } else {
        InterpretReceivedMessage(m_strStartPaths, true);
        refreshWindowTitle();
    }

    // 36.-38. Downloads, GPU event, application event filter.
    startDownloads();
    onUsageEvent(m_iGpuUnavailable != 0 ? QStringLiteral("0013_GPU_NotAvailable")
                                         : QStringLiteral("0012_GPU_Available"));
    // Installed last, so events handled by the boxes and loads of the start steps do not pass
    // through the window's filter.
    qApp->installEventFilter(this);
    installWorkGuard();
    m_bStartStepsRunning = false;
    m_bStartStepsDone = true;
}

HDRMainWindow::~HDRMainWindow()
{
    // The end's steps stop with the window.
    if (m_pEndTimer != nullptr)
        m_pEndTimer->stop();
    // Withdrawn only if this window is still the current host; another one may have taken its
    // place.
    if (CPixmapRequestHost::Current() == this)
        CPixmapRequestHost::SetCurrent(nullptr);
    // The docks hide while the window's widget part goes and would call the
    // view slots of a window that is no longer whole.
    for (QDockWidget* dock : findChildren<QDockWidget*>())
        dock->disconnect(this);
    releaseScratchImages();
    // The action lets go of the menu before it is deleted and so holds no pointer to a dead
    // object. The cast gives the null a pointer type with which setMenu() can be resolved.
    sendResultImageToAct->setMenu(static_cast<QMenu*>(nullptr));
    delete sendResultImageToMenu;
    sendResultImageToMenu = nullptr;
    // The window owns this series. It is deleted while the docks and tool windows still exist,
    // because Qt deletes child widgets in the base destructors, after this body.
    delete m_pExposureSeries;
    m_pExposureSeries = nullptr;
    for (SAddonInfo& addon : m_aAddons)
        addon = SAddonInfo();
    // The globals would dangle once the children are gone.
    if (g_pMainWindow == this) {
        // Only the window that the global names withdraws the registrations; any other would cut
        // off one still in use. The child widgets are destroyed afterwards and find a null window.
        // A registration added to the constructor needs its line here too, or its function stays
        // callable after the window's end.
        removeWorkGuard();
        Helper::CFileLock::setWaitEndQuery(nullptr);
        UsageCounter::SetCount(nullptr);
        g_pMainWindow = nullptr;
        SetDataBufferBatchHandlers(nullptr, nullptr);
        ExposureServices::SetPainterDataProvider(nullptr);
        ExposureServices::SetFilterPluginModeProvider(nullptr);
        PostProcessingServices::SetColorModuleProvider(nullptr);
        PostProcessingServices::SetMaskModeProvider(nullptr);
        PostProcessingServices::SetRunAbortedHandler(nullptr);
        LoadServices::SetMemoryQuestion(nullptr);
        FusionServices::SetResultStartedHook(nullptr);
        FusionServices::SetFitToScreenHook(nullptr);
        FusionServices::SetRefreshCompareHook(nullptr);
    }
    // Handled apart from the block above, because this global names the dock and not the window.
    if (g_pInfoDock == m_pInfoDockWidget)
        g_pInfoDock = nullptr;
}

QString HDRMainWindow::GetProgramID()
{
    // The three numbers are padded with zeros to 3, 2 and 4 digits: 3, 6 and 300 give "003060300".
    // After the underscore come the milliseconds since 1970, so two calls differ unless they fall
    // in the same millisecond.
    return QString::asprintf("%03d%02d%04d", 3, 6, 300) + QLatin1Char('_') +
           QString::number(QDateTime::currentMSecsSinceEpoch());
}

void HDRMainWindow::onUsageEvent(const QString& key)
{
    // Calling an empty std::function throws, hence the test.
    if (g_UsageEventSink)
        g_UsageEventSink(key);
}

void HDRMainWindow::setUsageEventSink(FUsageEventSink sink)
{
    // Replaces the sink for the whole program; an empty one switches the events off.
    g_UsageEventSink = std::move(sink);
}

void HDRMainWindow::countStatistic(const QString& counterName, int value)
{
    // Counts made before the statistic object exists are lost without a message.
    if (m_pHDRStatistic)
        m_pHDRStatistic->count(counterName, value);
}

// Counts of the model, also from the batch thread (count is serialised).
void HDRMainWindow::countModelStatistic(const char* counterName, int value)
{
    // Static, so it can be handed to UsageCounter as a plain function. It finds the window through
    // the global and does nothing once that is null.
    if (g_pMainWindow != nullptr)
        g_pMainWindow->countStatistic(QString::fromLatin1(counterName), value);
}

QString HDRMainWindow::startTimeEvent(qint64 diffSeconds)
{
    struct SStep
    {
        qint64 iBelow;
        const char* szEvent;
    };
    // Limits in seconds, ascending, because the first one above the difference wins. The
    // comparison is strict: 0 gives "0003", 1 to 3599 give "0004", and exactly 3600 already gives
    // "0005". A full 365 days, 31536000 seconds, fits no row and gets the last name.
    static const SStep c_Steps[] = {
        { 1, "0003_StartFirstTime" },        { 3600, "0004_StartIn001Hours" },
        { 21600, "0005_StartIn006Hours" },   { 86400, "0006_StartIn001Days" },
        { 604800, "0007_StartIn007Days" },   { 2592000, "0008_StartIn030Days" },
        { 7776000, "0009_StartIn090Days" },  { 31536000, "0010_StartIn365Days" },
    };
    for (const SStep& step : c_Steps)
        if (diffSeconds < step.iBelow)
            return QString::fromLatin1(step.szEvent);
    return QStringLiteral("0011_StartInMoreDays");
}

QString HDRMainWindow::screenWidthEvent(int width)
{
    // Ascending, and a width equal to a limit belongs to it. 1920 stops at index 3 and gives
    // "0024_HResolution_1920"; 1921 moves on to "0025_HResolution_2560". The loop's 8 has to match
    // the number of entries, and "0029" below continues the numbering.
    static const int c_Limits[] = { 1024, 1280, 1600, 1920, 2560, 3840, 5120, 7680 };
    for (int i = 0; i < 8; ++i)
        if (width <= c_Limits[i])
            return QStringLiteral("00%1_HResolution_%2").arg(21 + i).arg(c_Limits[i]);
    return QStringLiteral("0029_HResolution_more");
}

int HDRMainWindow::pickerHandleRadius(int width, int height)
{
    // Either dimension can decide, so a portrait screen of 1440 x 2560 gets 9 through its height.
    // 2560 x 1440 gets 7 through its width, and 1920 x 1080 stays below both pairs of limits and
    // gets 5. The larger limits must be tested first, since a screen above them also exceeds the
    // smaller ones.
    if (width > 3263 || height > 1835)
        return 9;
    if (width > 2175 || height > 1223)
        return 7;
    return 5;
}

void HDRMainWindow::recordStartTime()
{
    Helper::CSettingsFile file(m_strUserDataPath + QStringLiteral("starttime.ini"));
    const quint64 now = quint64(QDateTime::currentSecsSinceEpoch());
    // With no stored value the default is the current time, so a first start has a difference of 0
    // and is reported as "0003_StartFirstTime". The old value must be read before the new one is
    // written below.
    const quint64 last = file.value(QStringLiteral("StartTime"), now).toULongLong();
    // The values are unsigned. If the clock was set back and the last start lies in the future,
    // now - last would wrap to a huge number, so the difference is taken as 0.
    const quint64 diff = last < now ? now - last : 0;
    WindowLogLine(QStringLiteral("Start at Current Time: ") + QString::number(now));
    WindowLogLine(QStringLiteral("Start at Last Time   : ") + QString::number(last));
    WindowLogLine(QStringLiteral("Start at Difference  : ") + QString::number(diff));
    file.setValue(QStringLiteral("StartTime"), now);
    file.save();
    onUsageEvent(startTimeEvent(qint64(diff)));
}

void HDRMainWindow::buildFileFilters()
{
    // Filter texts follow Qt's form: entries parted by ";;", each a name with its patterns in
    // brackets, parted by blanks.
    const QString all = tr("Alle Dateien") + QStringLiteral(" (*.*)");
    m_strVideoFileFilter = all + QStringLiteral(";;MPEG (*.mpg *.mpeg *.mp4 *.mp2 *.mpe *.mts)"
                                                ";;WMV (*.wmv);;ASF (*.asf);;WebM (*.webm *.vp8 *.vp9);;AVI (*.avi)"
                                                ";;FLV (*.flv);;DivX (*.divx);;Quicktime (*.mov);;Matroska (*.mkv)"
                                                ";;MXF (*.mxf)");
    // RAW_ALL is no filter but a marker. It splits the list into ordinary image types before it
    // and RAW types after it, and is later replaced by an entry that gathers the RAW patterns. A
    // camera type added in front of it would be missing from that entry.
    const QString types = QStringLiteral(
        "JPEG (*.jpeg *.jpg *.jp2 *.jif);;TIFF (*.tif *.tiff *.tif32)"
        ";;Jpeg-XR (*.jxr *.hdp *.wdp);;WEBP (*.webp);;BMP (*.bmp);;PNG (*.png);;PSD (*.psd)"
        ";;PCX (*.pcx);;TARGA (*.tga);;OpenEXR (*.exr);;Radiance RGBE (*.hdr)"
        ";;Portable Floatmap (*.pfm);;RAW_ALL;;Digital Negative (*.dng);;Canon RAW (*.cr2 *.cr3 *.crw)"
        ";;Fuji RAW (*.raf);;Hasselblad RAW (*.fff *.3fr);;Leica RAW (*.rwl)"
        ";;Kodak RAW (*.kdc *.dcr);;Mamiya Leaf RAW (*.iiq);;Minolta RAW (*.mrw)"
        ";;Nikon RAW (*.nef *.nrw *.nrf);;Olympus RAW (*.orf);;Panasonic RAW (*.rw2 *.raw *.rwl)"
        ";;Pentax RAW (*.pef);;Sigma RAW (*.x3f);;Samsung RAW (*.srw)"
        ";;Sony RAW (*.sr2 *.srf *.arw);;Photo CD (*.pcd);;Portable Pixmap (*.ppm)"
        ";;others (*.koa *.iff *.lbm *.pict *.pct *.pic *.sgi)");
    // Two entries that gather others: every readable image, and every camera RAW type.
    QStringList every, raw;
    bool inRaw = false;
    static const QRegularExpression s_Patterns(QStringLiteral("\\(([^)]*)\\)"));
    for (const QString& entry : types.split(QStringLiteral(";;"))) {
        // The marker has no brackets and so no patterns; from here on entries may count as RAW.
        if (entry == QLatin1String("RAW_ALL")) {
            inRaw = true;
            continue;
        }
        // Takes the text between the first pair of brackets: "TIFF (*.tif *.tiff *.tif32)" yields
        // three patterns.
        const QStringList patterns = s_Patterns.match(entry).captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& p : patterns) {
            // The test keeps a pattern from appearing twice, such as *.rwl, which is listed for
            // two makers.
            if (!every.contains(p))
                every << p;
            // Three entries stand behind the marker without being camera RAW types and are left
            // out by name. Renaming one in the list above would let its patterns into the RAW
            // entry.
            if (inRaw && entry != QLatin1String("Photo CD (*.pcd)") && !entry.startsWith(QLatin1String("Portable Pixmap")) &&
                !entry.startsWith(QLatin1String("others")) && !raw.contains(p))
                raw << p;
        }
    }
    QString listed = types;
    // Replaced in a copy once the loop is through, since the gathered patterns are complete only
    // then. The result is one entry such as "... (*.dng *.cr2 *.cr3 ...)" at the marker's place.
    listed.replace(QStringLiteral("RAW_ALL"), tr("Kamera RAW") + QStringLiteral(" (") + raw.join(QLatin1Char(' ')) +
                                                  QLatin1Char(')'));
    // The entry for all supported images comes first because a Qt file dialog preselects the first
    // filter.
    m_strImageFileFilter = tr("Alle unterstützten Bilder") + QStringLiteral(" (") + every.join(QLatin1Char(' ')) +
                           QStringLiteral(");;") + all + QStringLiteral(";;") + listed;
    // The save entries name the bit depth the suffix selects (the same texts as saveFormatFilter()).
    m_strSave32FileFilter = tr("Radiance RGBE 32-Bit (*.hdr)") + QStringLiteral(";;") + tr("Open EXR 32-Bit (*.exr)") +
                            QStringLiteral(";;") + tr("TIFF 32-Bit (*.tif32 *.tif)") + QStringLiteral(";;") +
                            tr("Portable Floatmap 32-Bit (*.pfm)");
    m_strSaveFileFilter = tr("TIF 8-Bit (*.tif)") + QStringLiteral(";;") + tr("Jpeg 8-Bit (*.jpg)") +
                          QStringLiteral(";;") + tr("Webp 8-Bit (*.webp)") + QStringLiteral(";;") +
                          tr("TIFF 16-Bit (*.tiff)") + QStringLiteral(";;") + tr("PNG 16-Bit (*.png)") +
                          QStringLiteral(";;") + tr("PPM 16-Bit (*.ppm)") + QStringLiteral(";;") +
                          tr("Jpeg 16-Bit (*.jp2)") + QStringLiteral(";;") + m_strSave32FileFilter;
    // The pattern is made from c_ProjectExtension and so stays equal to the ending that
    // openPathList() recognises.
    m_strProjectFileFilter = tr("Tarvo-Korrel Projektdatei") + QStringLiteral("(*") +
                             QLatin1String(c_ProjectExtension) + QStringLiteral(")");
    m_strProjectSaveFileFilter = m_strProjectFileFilter;
}

// The downloads run only when the link settings name a web server
// ("downloadserver"); no address is built in. Only https is fetched (plain
// http only from this machine's loopback address).
void HDRMainWindow::startDownloads()
{
    QString server = Helper::CSettingsFile(LinkSettingsPath()).value(QStringLiteral("downloadserver")).toString();
    // A "#" starts the fragment of a URL, which is not sent to the server. Left in, it would
    // swallow the paths appended below.
    server.remove(QLatin1Char('#'));
    const QUrl base(server);
    // Both tests end the method before a downloader is created, so nothing is fetched without an
    // allowed address.
    if (server.isEmpty() || !FileDownloader::IsAllowedAddress(base)) {
        WindowLogLine(QStringLiteral("No download server configured: nothing fetched"));
        return;
    }
    const QString version = server + QStringLiteral("/products/int/versions") + QStringLiteral(".ini");
    WindowLogLine(QStringLiteral("Starting Download: ") + version);
    m_pVersionDownloader = new FileDownloader(QUrl(version), this);
    connect(m_pVersionDownloader, &FileDownloader::downloaded, this, &HDRMainWindow::getDownloadedVersionText);

    QString stat = server + QStringLiteral("/products/int/") + ProductName() + QLatin1Char(' ') + EditionName() +
                   QStringLiteral("_Windows") + QStringLiteral(" 64-Bit") + QStringLiteral(".txt");
    // Cleaned a second time because product and edition names come from translations and may bring
    // their own "#". Removing "& " turns a name like "A & B" into "A B".
    stat.remove(QLatin1Char('#'));
    stat.remove(QStringLiteral("& "));
    m_pStatDownloader = new FileDownloader(QUrl(stat), this);
    WindowLogLine(QStringLiteral("Starting Download: ") + stat);
    connect(m_pStatDownloader, &FileDownloader::downloaded, this, &HDRMainWindow::getDownloadedStatText);
}

// ---- Default window state ---------------------------------------------------------

void HDRMainWindow::restoreDefaultWindowState()
{
    countStatistic(QStringLiteral("m_iWindowsResetted"), 1);

    toolBar->setVisible(true);
    // Adding a tool bar or dock that already has a place moves it, so the method serves both for
    // the first setup and for a later reset.
    addToolBar(Qt::TopToolBarArea, toolBar);
    addToolBar(Qt::TopToolBarArea, toolBarImage);

    // The dock is given its area before it may be set floating, so a floating dock has a place in
    // the window to return to.
    auto place = [this](QDockWidget* dock, Qt::DockWidgetArea area, bool floating) {
        addDockWidget(area, dock);
        dock->setFloating(floating);
    };
    place(m_pHDROperatorDock, Qt::RightDockWidgetArea, false);
    place(m_pExposureSeriesDock, Qt::LeftDockWidgetArea, false);
    place(m_pPresetsDockWidget, Qt::LeftDockWidgetArea, false);
    place(m_pPostProcessingDockWidget, Qt::RightDockWidgetArea, false);
    place(m_pExifDock, Qt::LeftDockWidgetArea, true);
    // The reset changes places, not choices: the Exif, histogram, compare and timeline docks stay
    // visible or hidden as their actions are checked. The info dock below is the exception and is
    // switched off.
    m_pExifDock->setVisible(showExifAct->isChecked());
    m_pExifDock->resize(m_pExifDock->minimumSize());
    place(m_pHistogramDock, Qt::LeftDockWidgetArea, true);
    m_pHistogramDock->setVisible(showHistogramAct->isChecked());
    place(m_pInfoDockWidget, Qt::BottomDockWidgetArea, false);
    showInfoAct->setChecked(false);
    m_pInfoDockWidget->hide();
    // The size is locked only while a series is loaded.
    m_pInfoDockWidget->setSizeLocked(m_pExposureSeries != nullptr);
    place(m_pInfoDockWidgetStart, Qt::TopDockWidgetArea, false);
    // The start page dock shows as long as the info action is disabled, so the two info docks take
    // turns.
    m_pInfoDockWidgetStart->setVisible(!showInfoAct->isEnabled());

    if (frameColorAct->isChecked())
        frameColorAct->toggle();
    if (m_pImagePreview != nullptr)
        m_pImagePreview->additionalButton()->setChecked(false);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect full = screen->geometry();
        // Sized from the full screen but centred in the area left free by task bars. 1920 x 1080
        // gives 1536 x 864. The window's minimum of 1360 x 750 still holds, so a screen 1600 wide
        // gives 1360 and not 1280.
        resize(int(full.width() * 0.8), int(full.height() * 0.8));
        const QRect available = screen->availableGeometry();
        // Read after resize(), because centring needs the new size, including the frame.
        const QRect frame = frameGeometry();
        move(available.x() + (available.width() - frame.width()) / 2,
             available.y() + (available.height() - frame.height()) / 2);
    }

    // The break makes the paint tool bar start a second row; without it the bar would join the
    // first one.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, toolBarPaint);

    // Floating docks are placed in screen coordinates taken from the window, so this has to follow
    // the move() above. Both end 40 pixels inside the right edge, and the histogram starts 50
    // pixels below the Exif dock: 120 + its height + 50.
    m_pExifDock->move(x() + width() - m_pExifDock->width() - 40, y() + 120);
    m_pHistogramDock->move(x() + width() - m_pHistogramDock->width() - 40, y() + 170 + m_pExifDock->height());

    place(m_pCompareDock, Qt::LeftDockWidgetArea, true);
    m_pCompareDock->setVisible(compareWindowAct->isChecked());
    m_pCompareDock->move(x() + 40, y() + 120);
    m_pCompareDock->ApplyDefaultSize(true);
    place(m_pTimelineDock, Qt::BottomDockWidgetArea, false);
    m_pTimelineDock->setVisible(timelineWindowAct->isChecked());
    m_pTimelineDock->move(x() + 40, y() + 120);
    // Both docks share the bottom area as tabs. They must have been added to the window before
    // they can be joined.
    tabifyDockWidget(m_pInfoDockWidget, m_pTimelineDock);
}

// ---- Opening ------------------------------------------------------------------------

bool HDRMainWindow::openPathList(const QStringList& paths, bool /*atStart*/)
{
    // Becomes false as soon as one path fails, but the rest are still tried. An empty list returns
    // true.
    bool all = true;
    QStringList images;
    for (const QString& path : paths) {
        // Images are only checked here and loaded after the loop. For "a.jpg", a project and
        // "b.jpg" the project is opened first, then a and b are loaded together as one series.
        bool opened = IsOpenableFile(path);
        if (opened && path.endsWith(QLatin1String(c_ProjectExtension), Qt::CaseInsensitive)) {
            // The result of the project check replaces the suffix test's, so a refused project is
            // logged as not opened and makes the whole call return false.
            opened = openProjectFile(path);
        } else if (opened) {
            m_lstOpenedPaths.append(path);
            images.append(path);
        }
        WindowLogLine((opened ? QStringLiteral("Open: ") : QStringLiteral("Not opened: ")) + path);
        all = all && opened;
    }
    // The images named together form one series.
    if (!images.isEmpty())
        loadExposureLatitude(images, true);
    return all;
}

// A project named by path is opened only when its files pass the check (no
// box: a second start's message may name anything).
bool HDRMainWindow::openProjectFile(const QString& path)
{
    QString detail;
    // The check runs before openProject() touches anything, so a refused file leaves the current
    // project as it is and adds nothing to the list of opened paths.
    if (checkProjectFiles(path, &detail) != ePC_OK) {
        WindowLogLine(QStringLiteral("Project refused: ") + path + QLatin1Char(' ') + detail);
        return false;
    }
    m_lstOpenedPaths.append(path);
    openProject(path);
    return true;
}

void HDRMainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepts anything that carries URLs. Without this acceptance Qt would not send the window a
    // drop at all; the files themselves are not looked at here.
    if (event->mimeData() != nullptr && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void HDRMainWindow::releaseScratchImages()
{
    for (SScratchImage* image : { &m_ScratchA, &m_ScratchB }) {
        // free() accepts null, and the record is reset right after, so a second call does nothing.
        // The pixels must come from malloc() or its relatives, not from new.
        std::free(image->pPixels);
        *image = SScratchImage();
    }
}

void HDRMainWindow::markProjectChanged()
{
    // The enabled save action is also the mark for unsaved work: refreshWindowTitle() reads it to
    // put "*" before the project path. It must be enabled before the title is refreshed below.
    if (saveProjectAct)
        saveProjectAct->setEnabled(true);
    ++m_iChangeCount;
    // The first two changes leave the timeline's highlights alone; from a count of 3 on, each
    // change clears them.
    if (m_iChangeCount > 2 && m_pTimelineDock)
        m_pTimelineDock->clearHighlights();
    refreshWindowTitle();
}

void HDRMainWindow::refreshWindowTitle()
{
    // Batch runs leave the title as it was.
    if (MP_GetBatchMode() != 0)
        return;
    QString title = ProductName() + QLatin1Char(' ') + EditionName() + QLatin1Char(' ') + QStringLiteral("(") +
                    tr("64-Bit") + QStringLiteral(")") + QStringLiteral(" - ") + QStringLiteral("V6.13.04017") +
                    m_strCaptionText;
    // The order is the precedence. A host's filter shows no path, a loaded video hides the
    // project, and a project hides the series. Only when none of these applies does the title name
    // the series by its master image.
    if (ExposureServices::FilterPluginMode()) {
        // a host application's filter: no path
    } else if (m_bVideoLoaded && !m_strVideoFilePath.isEmpty()) {
        title += QStringLiteral(" - ") + m_strVideoFilePath;
    } else if (!m_strProjectPath.isEmpty()) {
        // With unsaved changes the path appears as "*" followed by the path.
        title += QStringLiteral(" - ") + (saveProjectAct->isEnabled() ? QStringLiteral("*") : QString()) +
                 m_strProjectPath;
    } else if (g_pExposureSeries != nullptr) {
        title += QStringLiteral(" - ");
        if (g_pExposureSeries->m_pMaster != nullptr)
            title += g_pExposureSeries->m_pMaster->GetFilePath();
        // The image named in the title is not counted again: five exposures show "(+4)", a single
        // one shows nothing.
        if (g_pExposureSeries->m_vExposures.size() > 1)
            title += QStringLiteral(" (+%1)").arg(g_pExposureSeries->m_vExposures.size() - 1);
    }
    // One pass turns each pair of blanks into one, so a run is halved and rounded up: 32, 16, 8,
    // 4, 2, 1. Five passes therefore clear runs of up to 32 blanks. Double blanks inside a path
    // are shortened too, but only in the shown title.
    for (int pass = 0; pass < 5; ++pass)
        title.replace(QStringLiteral("  "), QStringLiteral(" "));
    setWindowTitle(title);
}

// ---- Small slots ----------------------------------------------------------------------

void HDRMainWindow::exit()
{
    WindowLogLine(QStringLiteral("HDRMainWindow::exit()"));
    // close() sends a close event, which can be refused, so the window may still be open
    // afterwards.
    close();
}

void HDRMainWindow::showInfoClicked()
{
    // A checked but disabled action does not show the dock: while the action is disabled, the
    // start page dock takes its place.
    if (m_pInfoDockWidget != nullptr)
        m_pInfoDockWidget->setVisible(showInfoAct->isEnabled() && showInfoAct->isChecked());
}

void HDRMainWindow::showInfoClickedExternal(bool bShow)
{
    // Signals are blocked so that only the check mark changes and no slot connected to the action
    // runs. The earlier blocking state is put back instead of a plain false, so a block set by a
    // caller stays in force.
    const bool blocked = showInfoAct->blockSignals(true);
    showInfoAct->setChecked(bShow);
    showInfoAct->blockSignals(blocked);
}

void HDRMainWindow::setHelpFromDialog(bool on)
{
    syncInfoAction(on);
}

// The tool-bar and the menu action are one command: the sender's state is
// copied to the other and decides whether the histogram dock shows.
void HDRMainWindow::showHistogramClicked()
{
    // sender() is null when the method is called directly and not through a signal. Then neither
    // action matches, the dock stays as it is, and only the count below may happen.
    QAction* source = qobject_cast<QAction*>(sender());
    if (source == showHistogramAct || source == showHistogramMenuAct) {
        QAction* other = source == showHistogramAct ? showHistogramMenuAct : showHistogramAct;
        other->setChecked(source->isChecked());
        m_pHistogramDock->setVisible(source->isChecked());
    }
    // Asked after the change, so switching the dock off is not counted as a view.
    if (m_pHistogramDock->isVisible()) {
        countStatistic(QStringLiteral("m_iHistogramViewed"), 1);
        onUsageEvent(QStringLiteral("0208_Histogram"));
    }
}

void HDRMainWindow::frameColorClicked(bool on)
{
    // The text names the frame colour now in force, not the one a click would bring.
    frameColorAct->setText(on ? tr("Rahmenfarbe: Ambient") : tr("Rahmenfarbe: Graukarte"));
}

