#pragma once
// The one main window: builds every dock, tool window, action, menu and tool
// bar in a fixed order (later steps find earlier objects through the global
// pointers), offers the crash-recovery project once, records the start time
// and tears everything down again. A few slots do nothing (the
// tone-mapping style window, which nothing offers; the micro alignment and
// panorama paint commands; the statistics download).

#include "model/threadsafe_pixmap.h"

#include <QMainWindow>
#include <QMutex>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVector>
#include <QWaitCondition>

typedef float f32;

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QShortcut;
class QTimer;
class QToolBar;
class QWidgetAction;
struct FIBITMAP;
Q_DECLARE_OPAQUE_POINTER(FIBITMAP*)
namespace Helper {
class CFileLock;
}
namespace ProjectFiles {
struct SNames;
}
struct SProgramTags;

class CExposure;
class CShortcutManager;
class HDRPresetGroupBox;
struct SExp;
struct SRawModuleValueBlock;
class CExposureSeries;
class CPostProcessing;
class CColorModule;
class CCompareDockWidget;
class CCropWindow;
class CGeometryPainter;
class CRawModule;
class CSRCompareWindow;
class CSelectivePainter;
struct SCropData;
struct SWebAnimSettings;
struct MP_Params;
class CSequencePlayer;
class CStencilPainter;
class CTextureSelector;
class FileDownloader;
class HDRAboutWindow;
class HDRAlgorithmBrowser;
class HDRBatchWindow;
class HDRBenchmarkWindow;
class HDRExifDockwidget;
class HDRExposureDockWidget;
class HDRGradientWindow;
class HDRGrainDefaultWindow;
class HDRHistogramDockWidget;
class HDRHistoryView;
class HDRImagePreview;
class HDRInfoDockWidget;
class HDROperatorDockWidget;
class HDROptionsWindow;
class HDRPanoramaView;
class HDRPostProcessingDockWidget;
class HDRPresetCombineWindow;
class HDRPresetsDockWidget;
class HDRRAWDevelopmentWindow;
struct SStackingRun;
class CAlignmentThreadPool;
class HDRRawformatWindow;
class HDRShortcutWindow;
class HDRStatistic;
class HDRStatisticWindow;
class HDRStyleSelectWindow;
class HDRTMStyleWindow;
class HDRTimelineDockWidget;
class HDRWelcomeWindow;

namespace GUI {
class CComboBox;
class CPushButton;
} // namespace GUI

// What the start-up load found of an add-on slot.
enum EAddonState
{
    eADDON_OK = 0,
    eADDON_INCOMPATIBLE = 1,
    eADDON_FILES_CHANGED = 2,
};

// One slot of the add-on table, filled from a package descriptor.
struct SAddonInfo
{
    bool bActive = false;
    QString strName;
    bool bTextures2D = false, bTextures3D = false, bTexturesAN = false, bTexturesLI = false;
    bool bTexturesNAT = false, bTexturesCD0 = false, bTexturesCD2 = false;
    QString strPPXml;
    QString strSettings;
    QString strTextures;
    QString strXml;
    QString strPresets;
    qint32 iAddonVersion = -1;
    qint32 iFamily = -1;
    qint32 iMajorVersion = -1;
    qint32 iMinorVersion = -1;
    qint32 iBuildVersion = -1;
    qint32 iHash = 0;
    EAddonState iState = eADDON_OK;
};

class HDRMainWindow : public QMainWindow, public CPixmapRequestHost
{
    Q_OBJECT

public:
    static constexpr int c_iAddonCount = 128;
    static constexpr int c_iFontFamilyCount = 100;
    static constexpr int c_iEditorActionCount = 12;

    // gpuUnavailable: non-zero when OpenCL could not start; startPaths: the
    // command line joined by blanks; windowsVersion: the system's label;
    // deferStartSteps: runStartSteps is left to the caller (the program runs
    // it once the end on a signal is connected).
    HDRMainWindow(int gpuUnavailable, QString startPaths, QString windowsVersion, bool deferStartSteps = false);
    ~HDRMainWindow() override;

    // Nine digits of the product numbers, "_" and the time in ms since the epoch.
    static QString GetProgramID();

    // Usage-event hook: does nothing. Tests may watch the events through a sink.
    void onUsageEvent(const QString& key);
    using FUsageEventSink = std::function<void(const QString&)>;
    static void setUsageEventSink(FUsageEventSink sink);

    // The usage event of a start that follows the last one by diffSeconds.
    static QString startTimeEvent(qint64 diffSeconds);
    // The usage event of the default screen's width.
    static QString screenWidthEvent(int width);
    // The picker handle radius for a screen: 9, 7 or 5 pixels.
    static int pickerHandleRadius(int width, int height);
    // The families a font menu lists: wanted and not refused by name (case
    // ignored), in the given order, at most 99.
    static QStringList filterFontFamilies(const QStringList& families);

    // The user folder, always ending in "/".
    QString getUserDataPath() const { return m_strUserDataPath; }
    // The home page address of the translation files.
    QString getHomepageUrl() const { return m_strHomepageURL; }
    const QString& getHomePath() const { return m_strHomePath; }
    // The operating system's description handed over at start-up, and the
    // OpenCL device's version text (empty when OpenCL was not initialised).
    QString getSystemName() const { return m_strWindowsVersion; }
    QString getOpenCLVersion() const { return m_strOpenCLVersion; }

    // Opens the listed paths; true when everything named was opened. Only
    // existing files of a known type are taken; a project file must also load.
    bool openPathList(const QStringList& paths, bool atStart);

    // ---- Interface styles, window layout and keyboard shortcuts -----------------
    // (hdr_mainwindow_style.cpp, hdr_mainwindow_layout.cpp,
    // hdr_mainwindow_shortcuts.cpp)

    // The template with every STYLE_ token replaced for the current style;
    // also hands the engine its interface colours. The mask is not consulted.
    QString resolveStyleSheet(QString sheet, int mask) const;
    // The colour and corner-radius groups chosen by the mask bits replaced;
    // bit 27 sets the engine interface colours.
    QString replaceColorTokens(QString sheet, int red, int green, int blue, bool rounded, int mask) const;
    // Each channel clamp(trunc(c * factor), 0, 255): six lower-case hex
    // digits, or "r,g,b" in decimal.
    static QString colorToHexString(int red, int green, int blue, float factor);
    static QString colorToRgbString(int red, int green, int blue, float factor);
    void setStyleSheetFromCSS();
    void writeStyleSettings(int code, int color, bool rounded, int fontSize, const QString& family);
    int styleCodeFromFolderSettings() const;
    int styleColorFromFolderSettings() const;
    bool styleBorderFromFolderSettings() const;
    int styleFontSizeFromFolderSettings() const;
    QString styleFontFamilyFromFolderSettings() const;
    // The five readers copied into the style members.
    void readStyleSettings();
    void setRedButtonStyle(QPushButton* button);
    void setGreenButtonStyle(QPushButton* button);
    // Checkable push buttons: green mixed into the style background.
    void setGreenToggleButtonStyle(QWidget* button);
    // Twelve channels: checked, hover, hover-and-checked, normal.
    void setColorButtonStyle(QPushButton* button, int checkedR, int checkedG, int checkedB, int hoverR, int hoverG,
                             int hoverB, int hoverCheckedR, int hoverCheckedG, int hoverCheckedB, int normalR,
                             int normalG, int normalB);
    void updateStyleMenu();
    void updateFontMenuTitle();
    void updateFontSizeMenu();
    void updateSendToMenuStyle();
    // The twelve send-to actions take the options window's editor names.
    void updateSendToActionNames();

    // "window.ini": true writes the layout, false restores it.
    void saveOrRestoreWindowState(bool save);
    void hideAllSubWindows();
    void setCollapsibleState(const QString& name, bool open);
    bool getCollapsibleState(const QString& name) const;
    bool hasCollapsibleState(const QString& name) const;
    // "lastsaveformat.ini"; folderOnly keeps the text before the last "/".
    void writeLastSetting(const QString& value, const QString& key, bool folderOnly);
    QString readLastSetting(const QString& key) const;
    void writeLastFileFilter(const QString& filter);
    QString readLastFileFilter() const;
    void writeLastVideoFileFilter(const QString& filter);
    QString readLastVideoFileFilter() const;

    // Shortcuts from "shortcuts.ini" of the settings folder (read once).
    void createShortCuts();
    CShortcutManager* m_pShortcutManager = nullptr;
    QShortcut* zoomInShortcut = nullptr;
    QShortcut* zoomOutShortcut = nullptr;
    QShortcut* zoomFitToScreenShortcut = nullptr;
    QShortcut* zoomActualSizeShortcut = nullptr;
    QShortcut* magnifierLockShortcut = nullptr;
    // The weight-painting actions (null until the weight painting builds them).
    QAction* paintColorRedAct = nullptr;
    QAction* paintColorGreenAct = nullptr;
    QAction* paintColorBlueAct = nullptr;
    QAction* paintBrushAct = nullptr;
    QAction* paintStampAct = nullptr;
    QAction* paintSoftenAct = nullptr;
    QAction* paintFlatAct = nullptr;
    QAction* paintEraseAct = nullptr;
    QAction* paintSizeMinusAct = nullptr;
    QAction* paintSizePlusAct = nullptr;
    QAction* paintFullEraseAct = nullptr;

public:
    // ---- end of styles, layout and shortcuts -----------------------------------

    // Sets the help action to on with its signals blocked, then shows the info
    // dock when help is enabled and on, else hides it.
    void setHelpFromDialog(bool on);

    void rebuildToolBar(bool projectMode);
    // The combo box's item named by "Selected" of "selectedexternal.ini"
    // made current (the last equal one); writes nothing.
    void restoreSelectedKorrel();
    // The name list's entry at the combo box's current index as "Selected".
    void saveSelectedKorrel();
    void refreshWindowTitle();
    // A change to save: the save-project action on, one more change (the
    // timeline's highlights cleared from the third on) and the title.
    void markProjectChanged();
    void releaseScratchImages();

    // ---- Members other parts rely on -------------------------------------------
    CExposureSeries* m_pExposureSeries = nullptr;
    CPostProcessing* m_pCurrentPostProcessing = nullptr;

    HDRExposureDockWidget* m_pExposureSeriesDock = nullptr;
    HDROperatorDockWidget* m_pHDROperatorDock = nullptr;
    HDRExifDockwidget* m_pExifDock = nullptr;
    HDRHistogramDockWidget* m_pHistogramDock = nullptr;
    HDRPresetsDockWidget* m_pPresetsDockWidget = nullptr;
    HDRPostProcessingDockWidget* m_pPostProcessingDockWidget = nullptr;
    HDRInfoDockWidget* m_pInfoDockWidget = nullptr;
    HDRInfoDockWidget* m_pInfoDockWidgetStart = nullptr;
    CCompareDockWidget* m_pCompareDock = nullptr;
    HDRTimelineDockWidget* m_pTimelineDock = nullptr;

    HDROptionsWindow* m_pOptionsWindow = nullptr;
    std::unique_ptr<HDRRAWDevelopmentWindow> m_pRAWDevelopmentWindow;
    HDRWelcomeWindow* m_pWelcomeWindow = nullptr;
    HDRAboutWindow* m_pAboutWindow = nullptr;
    HDRShortcutWindow* m_pShortcutWindow = nullptr;
    HDRRawformatWindow* m_pRawformatWindow = nullptr;
    HDRTMStyleWindow* m_pTMStyleWindow = nullptr;
    HDRGrainDefaultWindow* m_pGrainDefaultWindow = nullptr;
    HDRGradientWindow* m_pGradientWindow = nullptr;
    HDRStyleSelectWindow* m_pStyleSelectWindow = nullptr;
    HDRPanoramaView* m_pPanoramaView = nullptr;
    HDRHistoryView* m_pHistoryView = nullptr;
    HDRAlgorithmBrowser* m_pAlgorithmBrowser = nullptr;
    CGeometryPainter* m_pGeometryPainter = nullptr;
    CStencilPainter* m_pStencilPainter = nullptr;
    CSequencePlayer* m_pSequencePlayer = nullptr;
    CRawModule* m_pRawModule = nullptr;
    CSelectivePainter* m_pSelectivePainter = nullptr;
    CColorModule* m_pColorModule = nullptr;
    CSRCompareWindow* m_pSRCompareWindow = nullptr;
    CTextureSelector* m_pTextureSelector = nullptr;
    HDRStatisticWindow* m_pStatisticWindow = nullptr;
    HDRBenchmarkWindow* m_pBenchmarkWindow = nullptr;
    CCropWindow* m_pCropWindow = nullptr;
    HDRBatchWindow* m_pBatchWindow = nullptr;
    HDRPresetCombineWindow* m_pPresetCombineWindow = nullptr;
    HDRImagePreview* m_pImagePreview = nullptr;
    std::unique_ptr<HDRStatistic> m_pHDRStatistic;

    CExposure* m_pShownExposure = nullptr;
    bool m_bShowExposureColour = false;

    QString m_strProjectPath;
    QString m_strUserDataPath;
    QString m_strHomePath;
    QString m_strWindowsVersion;
    QString m_strOpenCLVersion;
    QString m_strCaptionText;
    QString m_strHomepageURL;
    QString m_strVideoManualURL;
    QString m_strNewsletterURL;
    QString m_strNewsText;
    QString m_strStartPageText;
    QString m_strVideoFileFilter;
    QString m_strImageFileFilter;
    QString m_strSaveFileFilter;
    QString m_strSave32FileFilter;
    QString m_strProjectFileFilter;
    QString m_strProjectSaveFileFilter;
    QString m_strVideoFilePath;
    QStringList m_lstOpenedPaths;
    // Sibling applications of the product family: display names and the
    // programs started for them, at the same positions.
    QStringList m_lstKorrelNames;
    QStringList m_lstKorrelApplications;
    // Packages imported and removed since the start (file names).
    QStringList m_lstAddonActivation;
    QStringList m_lstAddonDeactivation;

    int m_iGpuUnavailable = 0;
    int m_iUndoLevel = -1;
    int m_iMaxUndoLevel = -1;
    int m_iSaveMode = 8;
    int m_iChangeCount = 0;
    bool m_bFitToScreenPending = true;
    bool m_bExampleProjectLoaded = false;
    bool m_bVideoLoaded = false;
    double m_dInitDoneTime = 0.0;
    QRect m_rectNormalGeometry;
    bool m_bWasMaximized = false;
    bool m_abVisibleBeforeFullScreen[11] = {};

    SAddonInfo m_aAddons[c_iAddonCount];
    FileDownloader* m_pStatDownloader = nullptr;

    int m_iStyleCode = 0;
    int m_iStyleColor = 0;
    bool m_bStyleBorder = false;
    int m_iStyleFontSize = 0;
    QString m_strStyleFontFamily;

    struct SScratchImage
    {
        unsigned short* pPixels = nullptr;
        int iWidth = 0;
        int iHeight = 0;
    };
    SScratchImage m_ScratchA, m_ScratchB;

    // ---- Actions, widgets, menus and tool bars --------------------------------
    GUI::CPushButton* logoButton = nullptr;
    QAction* newProjectAct = nullptr;
    QAction* openProjectAct = nullptr;
    QAction* example1Act = nullptr;
    QAction* example2Act = nullptr;
    QAction* saveProjectAct = nullptr;
    QAction* saveProjectAsAct = nullptr;
    QAction* loadExposureLatitudeAct = nullptr;
    QAction* loadVideoExposureLatitudeAct = nullptr;
    QAction* stackImagesAct = nullptr;
    QAction* exposureSeriesBrowseAct = nullptr;
    QAction* historyShowAct = nullptr;
    QAction* saveResultImageAct = nullptr;
    QAction* printResultImageAct = nullptr;
    QAction* clipboardResultImageAct = nullptr;
    QAction* sendResultImageToKorrelAct = nullptr;
    GUI::CComboBox* sendToKorrelComboBox = nullptr;
    QAction* sendResultImageToAct = nullptr;
    QMenu* sendResultImageToMenu = nullptr;
    QAction* sendResultImageToNo1Act = nullptr;
    QAction* sendResultImageToNo2Act = nullptr;
    QAction* sendResultImageToNo3Act = nullptr;
    QAction* sendResultImageToNo4Act = nullptr;
    QAction* sendResultImageToNo5Act = nullptr;
    QAction* sendResultImageToNo6Act = nullptr;
    QAction* sendResultImageToNo7Act = nullptr;
    QAction* sendResultImageToNo8Act = nullptr;
    QAction* sendResultImageToNo9Act = nullptr;
    QAction* sendResultImageToNo10Act = nullptr;
    QAction* sendResultImageToNo11Act = nullptr;
    QAction* sendResultImageToNo12Act = nullptr;
    QAction* exportExposureSeriesAct = nullptr;
    QAction* createExposureSeriesAct = nullptr;
    QAction* setUndoAct = nullptr;
    QAction* getUndoAct = nullptr;
    QAction* timelineWindowAct = nullptr;
    QAction* sequencePlayerAct = nullptr;
    QAction* panoramaViewAct = nullptr;
    QAction* compareWindowAct = nullptr;
    QAction* exitAct = nullptr;
    QAction* rawModuleAct = nullptr;
    QAction* editExposureLatitudeAct = nullptr;
    QAction* editWeightMapsAct = nullptr;
    QAction* postProcessingAct = nullptr;
    QAction* rawDevelopmentAct = nullptr;
    QAction* restoreDefaultWindowStateAct = nullptr;
    QAction* propertiesAct = nullptr;
    QAction* resetInterfaceSettingsAct = nullptr;
    QAction* resetGfxCalcSettingsAct = nullptr;
    QAction* batchProcessingAct = nullptr;
    QAction* homepageAct = nullptr;
    QAction* videomanualAct = nullptr;
    QAction* newsletterAct = nullptr;
    QAction* updateCheckAct = nullptr;
    QAction* aboutAct = nullptr;
    QAction* benchmarkAct = nullptr;
    QAction* statisticAct = nullptr;
    QAction* shortcutAct = nullptr;
    QAction* rawformatAct = nullptr;
    QAction* showInfoAct = nullptr;
    QAction* showExifAct = nullptr;
    QAction* showHistogramAct = nullptr;
    QAction* showFullscreenAct = nullptr;
    QAction* showHistogramMenuAct = nullptr;
    QAction* styleSheet1Act = nullptr;
    QAction* styleSheet2Act = nullptr;
    QAction* styleSheet3Act = nullptr;
    QAction* styleSheet4Act = nullptr;
    QAction* styleSheet5Act = nullptr;
    QAction* styleSheet6Act = nullptr;
    QAction* styleSheet7Act = nullptr;
    QAction* styleSheetFreeAct = nullptr;
    QAction* fontSize1Act = nullptr;
    QAction* fontSize2Act = nullptr;
    QAction* fontSize3Act = nullptr;
    QAction* fontSize4Act = nullptr;
    QAction* fontSize5Act = nullptr;
    QAction* frameColorAct = nullptr;
    QAction* importAddonAct = nullptr;
    QAction* removeAddonAct = nullptr;
    QAction* infoAddonAct = nullptr;
    // The widget library's help action is the information-window action.
    QAction*& m_pHelpAction = showInfoAct;

    QMenu* fileMenu = nullptr;
    QMenu* projectMenu = nullptr;
    QMenu* editMenu = nullptr;
    QMenu* viewMenu = nullptr;
    QMenu* styleMenu = nullptr;
    QMenu* fontFamilyMenu = nullptr;
    QMenu* fontSizeMenu = nullptr;
    QMenu* extrasMenu = nullptr;
    QMenu* resetMenu = nullptr;
    QMenu* addonMenu = nullptr;
    QMenu* infoMenu = nullptr;
    QAction* fontFamilyActs[c_iFontFamilyCount] = {};
    QString fontFamilyNames[c_iFontFamilyCount];

    QToolBar* toolBar = nullptr;
    // The tool-bar entries of the logo button and the sibling combo box.
    QWidgetAction* m_pLogoButtonAction = nullptr;
    QWidgetAction* m_pSendToKorrelAction = nullptr;
    QToolBar* toolBarImage = nullptr;
    QToolBar* toolBarPaint = nullptr;

    // ---- calculation triggers, fusion triggers and loading ----
    // (hdr_mainwindow_calc.cpp, hdr_mainwindow_fusion_triggers.cpp,
    // hdr_mainwindow_loading.cpp; GUI thread, synchronous)
public:
    // Creates the series when there is none (after the RAW development
    // window when it asks to be shown: false unless it was confirmed; the
    // series is created all the same) and copies the operator dock's choice.
    bool prepareExposureSeries();
    void updateExposureDisplay(bool showSelectedExposure, bool redraw, bool refreshListOnly);
    void recalculateSeries(bool redraw, bool fullSizeOnly);
    // A copy of the RAW adjust module's 512-byte value block applied to the
    // series, then the geometry recomputed.
    void applyRawModuleData(const SRawModuleValueBlock* values);
    bool eventFilter(QObject* object, QEvent* event) override;

    // The clock (milliseconds) of the live-preview redraw throttle.
    using FRedrawClock = std::function<double()>;
    void setRedrawClock(FRedrawClock clock);
    // Last redraw of the post-processed result by updateCurrentPostProcessing
    // (redraw clock, ms); lets the first live-preview run redraw.
    double m_dLastResultRedrawTime = -1.0e300;

public slots:
    void updateCurrentPostProcessing();
    void updatePostProcessing(CPostProcessing* setting, HDRPresetGroupBox* tile);
    void updatePostProcessing(CPostProcessing* setting, HDRPresetGroupBox* tile, bool preview);
    void previewModeToggled(bool on);
    void realTimeModeToggled(bool on);
    void refreshClicked();
    void updateHistogram();
    void editExposureLatitude();
    void postProcessing();

    void activateExposure(CExposure* exposure, bool active);
    void globalWeightChanged(CExposure* exposure, float weight);
    void synExposureValueChanged(CExposure* exposure, float value);
    void operatorUpdated();
    void operatorUpdatedForced();
    void showLimitsClicked();
    void showHeatmapClicked();
    void geometryClicked();
    void alignScrollClicked();
    void alignRotateClicked();
    void alignZoomClicked();
    void alignDetailClicked();
    void alignMikroClicked() {}
    void rawDevelopmentActionClicked();
    void properties();
    void resetGfxCalcSettings();

private:
    void connectCalculationTriggers();
    bool inExposureView() const;
    bool inPostProcessingView() const;
    // The fusion result of the current mode (null without one).
    QPixmap ResultPixmap();
    // Empties the snapshot (clear and compute) and runs the fusion.
    bool clearAndCompute(bool forced, bool fullSizeOnly);
    // The post-processing progress plan: its step count, then its steps,
    // text and title on the active progress.
    int postProcessingPlanSteps() const;
    void planPostProcessingProgress();
    // The chain of the setting over source (sw x sh) fitted into tw x th.
    void runPostProcessing(CPostProcessing* setting, const unsigned short* source, int sw, int sh, int tw, int th,
                           bool preview);
    void redrawResultHistogram();
    // Compare (or forced) fusion of full size only in a one-step progress window.
    bool computeWithProgress(bool forced);
    // The current setting's chain run with m_bForceUpdate set around it.
    void forcedPostProcessingRun();
    // Forced chain run, preset previews refreshed, nothing counted as changed.
    void refreshPostProcessing();
    // Without real-time mode the project only counts as changed.
    bool realTimeOrMarkChanged();
    void alignSinglePass(int pass);
    FRedrawClock m_fnRedrawClock;
    // ---- end ----

    // ---- exposure-series analysis and significance check ----
    // (hdr_mainwindow_analysis.cpp; GUI thread, synchronous; both return at
    // once without a series)
public:
    // Flags too dark, too bright and less sharp images in a report and
    // deactivates the flagged kind the user chooses.
    void analyseExposureSeries();
    // Sharpness of one image inside [x0, x1) x [y0, y1).
    double calcRectSharpness(const quint16* rgb, const quint16* detail, int w, int h, int x0, int x1, int y0,
                             int y1);
    // Removes the images whose fusion weight stays below the significance
    // threshold and offers to load the kept files again.
    void removeUnusedExposures();
    // Mean of the w * h values (0 without a map).
    double calcMapMean(const quint16* map, int w, int h);

private:
    // Toggles the preview's preview-mode button from the current mode (or
    // the mode itself without a preview).
    void togglePreviewModeButton();
    // Forced fusion of the current series and the redraw after a series tool.
    void recomputeAfterSeriesTool();
    // ---- end ----

signals:
    void CreatePixmapThreadSafeSignal();

    // ---- View state, image access, title, undo indicator and pixmaps ----------
    // (hdr_mainwindow_view.cpp and hdr_mainwindow_pixmap.cpp; GUI thread except
    // the pixmap request, which any thread may make: requestPixmap)
public:
    // Borrowed 16-bit RGB pixels (owned by the series, an exposure or the
    // post-processing chain) and their size; null and 0 x 0 without a source.
    // The fusion result in the current mode (preview or full size).
    unsigned short* getFusionResult(int* width, int* height);
    // The fusion result, or while the exposure dock is hidden the
    // post-processing result of the current mode at the series' size; null
    // and 0 x 0 when the chain's result has another size.
    unsigned short* getDisplayedImage(int* width, int* height);
    // The post-processing result of the current mode at its own size, while
    // the exposure dock is hidden and a post-processing setting is current.
    unsigned short* getPostProcessedImage(int* width, int* height);
    // The master's pixels in the current mode at the series' size.
    unsigned short* getMasterImage(int* width, int* height);
    unsigned short* getScratchImageA(int* width, int* height);
    unsigned short* getScratchImageB(int* width, int* height);
    // Milliseconds before a progress window may show: 0 without a series and
    // for images above the preview megapixel budget, else 500.
    int getProgressDelay() const;
    // The swap views of the preview; null pixmaps when there is nothing to show.
    QPixmap getResultCompareView();
    QPixmap getCurrentViewPixmap();

    // Dock modes: 0 none, 1 exposure, 2 operator, 3 presets, 4 post-processing.
    void updateDockWidgets(int mode);
    // The histogram of the exposure, or without one (fromResult) of the
    // post-processing result, into the histogram dock or the preview.
    void updateHistogramDisplay(CExposure* exposure, bool fromResult, int width, int height, bool intoDock);
    void applyPendingFitToScreen();
    void clearAllSelectedExposureStates();
    // The information action's state from a dialog; shows or hides the dock.
    void syncInfoAction(bool checked);
    // -1 disables getUndoAct; the icon shows levels 0..9 and "more".
    void setUndoLevel(int level);
    void checkUndoStorage(bool ask);
    void syncTimelineAction();

public slots:
    void showResultImage();
    void displayExposureColour(CExposure* exposure);
    void displayExposureWeightmap(CExposure* exposure);
    void dockVisibilityChanged(bool visible);
    void highlightPresetsDockWidget();
    void highlightPostProcessingDockWidget();
    void refreshCompareDock();
    void showHistogram();
    void resetWindowState();
    // Serves the pending pixmap request (queued from requestPixmap).
    void CreatePixmapThreadSafeSlot();

protected:
    void postPixmapRequest() override;
    // ---- end of view state, image access, title, undo indicator and pixmaps ---

public slots:
    void restoreDefaultWindowState();

    // Commands (their subsystems fill them in).
    void sendResultImageToKorrel();
    void sendResultImageToAction();
    void sendResultImageToNo1() { sendResultImageToNo(1); }
    void sendResultImageToNo2() { sendResultImageToNo(2); }
    void sendResultImageToNo3() { sendResultImageToNo(3); }
    void sendResultImageToNo4() { sendResultImageToNo(4); }
    void sendResultImageToNo5() { sendResultImageToNo(5); }
    void sendResultImageToNo6() { sendResultImageToNo(6); }
    void sendResultImageToNo7() { sendResultImageToNo(7); }
    void sendResultImageToNo8() { sendResultImageToNo(8); }
    void sendResultImageToNo9() { sendResultImageToNo(9); }
    void sendResultImageToNo10() { sendResultImageToNo(10); }
    void sendResultImageToNo11() { sendResultImageToNo(11); }
    void sendResultImageToNo12() { sendResultImageToNo(12); }
    void sendResultImageToNo1Action() { sendResultImageToNoAction(1); }
    void sendResultImageToNo2Action() { sendResultImageToNoAction(2); }
    void sendResultImageToNo3Action() { sendResultImageToNoAction(3); }
    void sendResultImageToNo4Action() { sendResultImageToNoAction(4); }
    void sendResultImageToNo5Action() { sendResultImageToNoAction(5); }
    void sendResultImageToNo6Action() { sendResultImageToNoAction(6); }
    void sendResultImageToNo7Action() { sendResultImageToNoAction(7); }
    void sendResultImageToNo8Action() { sendResultImageToNoAction(8); }
    void sendResultImageToNo9Action() { sendResultImageToNoAction(9); }
    void sendResultImageToNo10Action() { sendResultImageToNoAction(10); }
    void sendResultImageToNo11Action() { sendResultImageToNoAction(11); }
    void sendResultImageToNo12Action() { sendResultImageToNoAction(12); }
    void exit();
    void showInfoClicked();
    void showHistogramClicked();
    void styleSheetActClicked();
    void frameColorClicked(bool on);
    void importAddonClicked();
    void removeAddonClicked();
    void infoAddonClicked();
    void SelectedKorrelComboBoxChanged(int index);

    // Dock, preview and download signals.
    // The preview's weight-blend slider moved: the blend is drawn again.
    void weightSliderUpdated() { showResultImage(); }
    void getDownloadedVersionText();
    void getDownloadedStatText() {}

private slots:
    void showInfoClickedExternal(bool bShow);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;

private:
    void countStatistic(const QString& counterName, int value);
    static void countModelStatistic(const char* counterName, int value);
    void recordStartTime();
    void createActions();
    void createMenus();
    void createToolBars();
    void createPaintToolBar();
    void restoreWindowLayout();
    void buildFileFilters();
    void startDownloads();
    // Menu entry k: select editor k - 1 and send; the Action form refuses
    // in filter-plug-in mode first.
    void sendResultImageToNo(int entry);
    void sendResultImageToNoAction(int entry);
    // Loads a project file; false until the project reader accepts it.
    bool openProjectFile(const QString& path);

    QAction* makeAction(const char* icon, const QString& text, void (HDRMainWindow::*slot)());

    // ---- series operations, weight painting and series crop ----
    // (hdr_mainwindow_crop.cpp, hdr_mainwindow_series_ops.cpp; GUI thread)
public:
    // The crop data's rectangle in pixels of a w x h image: edges ordered,
    // at least one pixel per side, the longer side shrunk about its centre
    // to the aspect ratio. Null out pointers are skipped.
    static void calcCropRect(const SCropData* data, int w, int h, int* x1, int* x2, int* y1, int* y2, int* width,
                             int* height);
    // The series' full size cropped by the data (a series is required).
    void calcCropSize(const SCropData* data, int* width, int* height);

    // Series operations: without a series they return at once.
    void invertExposureOrder();
    void setSkipImages(int n);
    void activateAllExposures();
    void applyDeGhostSettings(bool update);
    void clearWeightMapsAndUpdate(bool update);
    void updateOperatorIfSeries();

    // Weight painting (hdr_mainwindow_weight_paint.cpp). The eleven actions
    // with shortcuts are declared with the shortcuts above.
    QAction* paintSizeSmallAct = nullptr;
    QAction* paintSizeSmallMediumAct = nullptr;
    QAction* paintSizeMediumAct = nullptr;
    QAction* paintSizeMediumLargeAct = nullptr;
    QAction* paintSizeLargeAct = nullptr;
    QAction* paintFullDeGhostAct = nullptr;
    QAction* paintPanoramaAct = nullptr;
    // Sends the brush of the checked tool to the preview, or switches its
    // painting off (paint false or no tool).
    void updatePaintCursor(bool paint);

public slots:
    void paintColorSelect();
    void paintBrush();
    void paintSoften();
    void paintFlat();
    void paintErase();
    void paintStamp();
    void paintSizeSelect();
    void paintSizePlusMinus();
    void paintDeGhostFull();
    void paintEraseFull();
    void paintPanoramaClicked() {}
    void brushSliderUpdated();
    void brushOpacitySliderUpdated();
    // A finished stroke: label pixels, brush diameter (full-size pixels) and strength.
    void weightDrawEnded(QVarLengthArray<QPoint> points, f32 size, f32 strength);
    void weightDrawQuit();
    void editWeightMapsAction(bool enter);
    void editWeightMapsAction();
    void editWeightMaps(bool enter);
    void editWeightMaps();
    void weightColorSelected(bool startPaintMode);
    void weightColorSelected();

    // 0 as drawn, -9 enlarged to 500 pixels a side (or to the whole side of
    // a smaller image), -2 without data or series ((0, 0)-(500, 500)).
    qint32 CalcCropRectCoordsFromCropData(const SCropData* data, qint32* x1, qint32* x2, qint32* y1, qint32* y2);
    void CropExposureSeriesFromCropData(const SCropData* data);
    void Mirror();
    void Flip();
    void RotateLeft();
    void RotateRight();

private slots:
    void OnImageCrop();

private:
    // The shared mirror, flip and rotate procedure.
    struct SSeriesTransform;
    void transformSeries(const SSeriesTransform& transform);
    void createPaintActions();
    // Asks the whole-series paint question; false when not confirmed.
    bool confirmWeightMapQuestion(const QString& title, const QString& text);
    // ---- end ----

    // ---- tool openers, transfers, focus peaking and fusion shortcuts ----
    // (the post-processing dock toggles the preview-mode button around its
    // tools, counts their use and saves the focus-peaking mask)
    friend class HDRPostProcessingDockWidget;
    // ---- end ----

    // ---- exposure dock ----
    // (the dock's boxes, gui/docks/hdr_exposure_groupbox.cpp, toggle the
    // preview-mode button around the weight-mask transfer)
    friend class HDRExposureGroupBox;
    // ---- end ----

    // ---- RAW module and host export ----
    // (hdr_mainwindow_raw_export.cpp; GUI thread)
public slots:
    // Runs the RAW adjust module modally; an undo point first when the
    // options ask for it, the preview's view and the preset previews kept
    // around it.
    void rawModule();

public:
    // Sends the result at full size to the editor of the host application
    // that handed the images over ("Photoshop", "Lightroom", "Photoshop
    // Elements"); any other host: nothing.
    void exportToImportApplication();
    // Sends the result to the options' selected editor (hdr_mainwindow_sendto_targets.cpp).
    void sendResultImageTo();
    QStringList m_lstPendingCalls;

private:
    // An undo point and the undo storage check (asking) when the option box
    // is checked.
    void writeOptionalUndoPoint(const QCheckBox* option);
    // ---- end ----

    // ---- side image exports, synthetic series and series export ----
    // (hdr_mainwindow_side_exports.cpp, hdr_mainwindow_series_export.cpp;
    // GUI thread; every image file goes through the result writer's rules)
public:
    // Asks for the composing-image warning until it is accepted once.
    static inline bool s_bComposingWarning = true;

    // One exposure with its weight plus painted weight as alpha (bAlpha), as
    // an uncompressed ".tif" (8-bit BGRA) or ".tiff" (16-bit RGBA) with the
    // metadata of MetadataFilePath. False when nothing was written (posted on
    // progress step 4).
    bool writeExposureLayerFile(const QString& FilePath, const unsigned short* image,
                                const unsigned short* weightMap, const short* paintedWeightMap, int width,
                                int height, bool bAlpha, const QString& MetadataFilePath);
    // These return before the dialog when there is nothing to save.
    void saveDepthMapImage();
    void saveFocusPeakingMask(int width, int height, const unsigned short* image);
    void saveMaskImage(int width, int height, const short* mask);
    // 0, -8 when no file name was chosen, -10 for a slot outside 800..863.
    int saveTextureImage(QString FilePath, int slot);
    // 0; -8 when no file name was chosen; -99 when the warning was cancelled.
    int saveComposingImage(QString FilePath, const unsigned short* image, int width, int height);
    // A first-use warning box with "Akzeptieren" and "Abbrechen" (texts of the
    // "CExposureSeries" context): false when cancelled; *flag is cleared
    // when accepted, kept when the box is closed otherwise.
    bool askFirstUseWarning(const char* title, const char* text, const QString& sheet, bool* flag);
    // Starts the program detached with the arguments; the result is ignored.
    void startDetachedProcess(QString program, QStringList arguments);

public slots:
    // Empty path: the name is asked for.
    void createExposureSeries(QString path);
    void createExposureSeries();
    void exportExposureSeries(QString path);
    void exportExposureSeries();

private:
    QString resultFolder() const;
    // "lastDialogPath", the result folder instead when set, and for a mask
    // the hand-off folder before both.
    QString exportStartFolder(bool handOff) const;
    // The series' default result name, else the translated "MyImage".
    QString exportBaseName() const;
    // The save dialog at folder/name; a name without extension gets the
    // chosen filter's. Remembers the folder unless a result folder is set.
    QString askExportFileName(const QString& title, const QString& folder, const QString& name,
                              const QString& filter, const QString& selectedFilter);
    // A working image filled by fill and written through the result writer
    // inside its own progress window (a message when it is missing).
    void writeGreyExport(const QString& path, const QString& progressText, const QString& progressTitle,
                         const std::function<void(unsigned short*)>& fill, int width, int height,
                         const QString& metadataSource);
    // Common preparation of both series commands.
    void leaveSeriesEditModes();
    // Saves the view state and leaves preview mode; true when it was left.
    bool enterFullSizeForExport();
    void leaveFullSizeAfterExport(bool toggled);
    // The options' editor (picked when none is set) started with the files.
    void openExternalEditor(const QStringList& files);
    // ---- end ----

    // ---- series loading, window setup, result saving, project reset and closing ----
    // (hdr_mainwindow_loading.cpp, hdr_mainwindow_setup.cpp,
    // hdr_mainwindow_result_save.cpp, hdr_mainwindow_project_reset.cpp; GUI thread)
public:
    // The open filter of every image dialog and the eleven save formats.
    QString& m_strOpenImageFilter = m_strImageFileFilter;
    QString& m_strSaveImageFilter = m_strSaveFileFilter;
    // Project state under the names the project handling uses.
    bool& m_bExampleProject = m_bExampleProjectLoaded;
    bool& m_bVideoIsLoaded = m_bVideoLoaded;
    int& m_iChangeCounter = m_iChangeCount;
    // Host hand-off paths (empty at start and after a reset).
    QString m_strPluginSourcePath;
    QString m_strPluginExportImage;
    QString m_strPluginImportPath;
    QString m_strPluginExportPath;
    // The system textures have been loaded once; the loader is running
    // (events processed between slots must not start it again).
    bool m_bSystemTexturesLoaded = false;
    bool m_bSystemTexturesLoading = false;
    // UTC seconds of construction and of the last close request.
    unsigned int m_uStartTime = 0;
    unsigned int m_uCloseTime = 0;

    // The "lastSavedFormat" index of a file name (case ignored), -1 for none.
    static int saveFormatIndex(const QString& path);
    // The save filter preselected by a "lastSavedFormat" index; empty above 10.
    static QString saveFormatFilter(int index);
    // Logs each result format the image library cannot write.
    static void checkWritableFormats();

    // 1 yes (and the project was written), 0 no or not asked, -1 cancel
    // (the box closed without a choice included).
    int askToSaveProject();
    // Arranges docks, actions and tool bars for a freshly loaded series, in
    // exposure editing or in post-processing.
    void setupAfterLoad(bool bFromProject, bool bPostProcessing, bool bForceNewProject);
    // The system textures of the add-on groups switched on and the
    // always-loaded part, as far as their slots are marked; sets the loaded
    // flag. Does nothing while it is running already.
    void LoadAllTextures();
    // One marked slot from "<name without .dat>.tif", ".jpg" or the ".dat"
    // itself, in the add-on, user and program texture folders (first found);
    // the block is zeroed first, so a missing or short file leaves zeros.
    void loadTextureSlot(QString name, int slot, int width, int height, int channels, int id, bool to8Bit);
    // LoadAllTextures unless the textures are loaded already (the batch
    // window calls it before it shows itself).
    void ensureSystemTextures();

public slots:
    // True when the reset ran or there was nothing to reset; false when the
    // save question was cancelled.
    bool resetProject();
    bool newProject();
    bool newProjectFromAction();
    // An empty list asks for files; bForceNewProject resets the project first.
    void loadExposureLatitude(QStringList FilePaths, bool bForceNewProject = true);
    void loadExposureLatitude() { loadExposureLatitude(QStringList(), true); }
    void loadExposureLatitudeFromAction(QStringList FilePaths, bool bForceNewProject = true);
    void loadExposureLatitudeFromAction() { loadExposureLatitudeFromAction(QStringList(), true); }
    // The series loader for a checked list; false when nothing was loaded.
    bool loadExposureLatitudeVecSExp(QVector<SExp>& vSExp, bool bForceNewProject = true);
    void syntheticExposure(CExposure* pExposure);
    void deleteExposure(CExposure* pExposure);
    // Writes the result to FilePath, asking for a name when it is empty;
    // bSendTo keeps the remembered format and folder. False when nothing was
    // written.
    bool saveResultImage(QString FilePath, bool bSendTo = false);
    void saveResultImage() { saveResultImage(QString(), false); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* makeAction(const char* icon, const QString& text, bool (HDRMainWindow::*slot)());
    // The compare dock locked around a reset.
    bool lockedResetProject();
    // The reset before a load of a new series. Unsaved work's series is kept
    // aside (not deleted) until the load has ended: a cancelled load puts it
    // back (endSeriesReplacement). False as lockedResetProject.
    bool resetProjectForLoad();
    // After a load that followed resetProjectForLoad: the series kept aside
    // is deleted, or, when the load was cancelled, it replaces what the load
    // left, with the save commands, the project path and the preview scale
    // it had; the window shows it again unless the program is ending.
    void endSeriesReplacement(bool cancelled);
    // Closes every tool window that holds project state.
    void closeToolWindows();
    // The steps after the save question.
    void resetProjectState();
    // The planned progress steps of a load by the RAW development options.
    int loadProgressSteps(int base) const;
    // ---- end ----

    // ---- filter-plug-in mode and menu command slots ----
    // (hdr_mainwindow_plugin.cpp, hdr_mainwindow_menu_slots.cpp)
public:
    // Hand-off state: the plug-in type of the accepted hand-off file ("FILTER"
    // is filter-plug-in mode) and the application that handed the images over.
    QString m_strPluginType;
    QString m_strImportApplication;

    // True exactly when the plug-in type is "FILTER" (case-sensitive).
    bool isFilterPluginMode() const;
    QString getImportApplication() const;
    // Stores the host application's name and logs it.
    void setImportApplication(const QString& application, const QString& pluginType);
    // The modal notice of a refused operation, types 0 to 5; others show nothing.
    void showFilterPluginRestriction(int type);

public slots:
    // Checked: keeps the geometry and which of the docks and tool bars were
    // visible, hides them and goes full screen; unchecked: brings all back.
    void showFullscreenClicked();

    // Tool windows (modal); the sequence player and the panorama view pause
    // the presets previews while post-processing is on.
    void about();
    // Counts the opening, pauses the presets previews in post-processing mode
    // and runs the benchmark window.
    void benchmark();
    // Runs the statistics window modally.
    void statistic();
    void shortcut();
    // Shows the welcome window without modality, at most once per run.
    void showWelcomeWindow();
    // After the window is shown at start: the welcome page unless its box is off
    // or something was loaded already.
    void showWelcomeAtStart();
    // The tone-mapping style question is not offered: these do nothing.
    void setDefaultTonemappingStyleMode();
    void showInitialTonemappingStyleModeWindow();
    void showInitialTonemappingStyleModeWindowFromMenu();
    void resetTMSTyleSettings();
    void rawformat();
    // Runs the RAW development window modally (series preparation, video loading).
    void rawDevelopment();
    void sequencePlayer();
    void panoramaView();
    // Runs the preset combining window with the presets refresh held.
    void presetCombineClicked();
    void updateCheckOnMenu();
    // Web pages: only http and https addresses are opened.
    void homepage();
    void OpenHomepage();
    void videomanual();
    void newsletter();
    // Docks shown and hidden by their actions; a closed dock unchecks its action.
    void OnCompareWindowAct();
    void OnCompareWindowClosed();
    void OnTimelineWindowAct();
    void OnTimelineWindowClosed();
    void infoDockClosed();
    void showExifClicked();
    void exifDockClosed();
    void histogramDockClosed();
    // No news: the maker's web site; else the news as plain text.
    void orlenbachLogo();
    // The preview label's picture onto the clipboard.
    void clipboardResultImage();
    // Deletes "stylecode.ini" and restores the default style, font size and
    // window layout (asked first while confirmations are on).
    void resetInterfaceSettings();

public:
    // The update notice when there is one; else, with reportCurrent, that
    // this version is the newest known.
    void showUpdateInformation(bool reportCurrent);
    // ---- end ----
    // ---- project file: writing, reading, checking and the folder utilities ----
    // (hdr_mainwindow_project.cpp; GUI thread)
public:
    // How a project file was judged before anything is reset.
    enum EProjectCheck
    {
        ePC_OK = 0,
        ePC_INCOMPLETE,     // "Projektdateien unvollständig."
        ePC_INCOMPATIBLE,   // "Version" above 300
        ePC_TOO_NEW         // version number above this program's
    };
    // Writes the project named by m_strProjectPath, holding its lock file.
    // The INI goes to P + ".new" and the data folder to "<base>.tarvodata.new";
    // both are swapped in only when everything was written and flushed, so
    // the last good copy survives any failure. False when nothing was replaced: what the save made is gone
    // before the one error box naming the project opens. The INI's "DataId"
    // and the data folder's mark file carry one id: a file and a folder of
    // different saves are told apart.
    bool writeProject();
    // Reads the project named by m_strProjectPath as the current work.
    void readProject();
    // Judges the project at path: the leftovers of a cut save are settled
    // first (settleProjectFiles), then nothing is changed: INI readable,
    // version gate, data folder and every side file the keys name present
    // with the sizes the keys imply. *detail receives the reason.
    EProjectCheck checkProjectFiles(const QString& path, QString* detail = nullptr) const;
    // Completes or rolls back a save of path cut short (a kill between its
    // renames, a power cut), under the project's lock: a whole pair is formed
    // where one can be (ProjectFiles::Settle), and only what is provably that
    // save's part is removed; all else stays. Nothing happens when no such
    // name is there. False when no whole pair stands.
    // kept receives the leftover names still there; busy whether another
    // program holds the project's lock (then nothing is settled); unsettled
    // why the lock could not be taken at all.
    static bool settleProjectFiles(const QString& path, QStringList* kept = nullptr, bool* busy = nullptr,
                                   QString* unsettled = nullptr);
    // How long a project's lock is waited for, in ms: by an open's settling,
    // by a save, by a declined or loaded recovery's removal. The program
    // keeps these lengths; a test shortens one where it holds the other
    // program still for the whole wait.
    struct SLockWaits
    {
        int settleMs = 5000;
        int saveMs = 20000;
        int recoveryMs = 2000;
    };
    static SLockWaits lockWaits();
    // Returns the lengths before.
    static SLockWaits setLockWaits(const SLockWaits& waits);
    // The refusal box of a check result (nothing for ePC_OK).
    void showProjectRefusal(EProjectCheck result, const QString& detail);
    // (major x 100 + minor) x 100000 + build, computed in 64 bits.
    static qint64 projectVersionNumber(qint64 major, qint64 minor, qint64 build);
    // "<folder>/<base>.tarvodata" of a project path.
    static QString projectDataFolder(const QString& projectPath);
    // True only while an undo point is being written.
    bool m_bIsActualProjectUndo = false;

public slots:
    // The folder utilities never descend into a symbolic link: a link is
    // removed or skipped as a link, never followed.
    bool copyDir(QString source, QString destination, bool override);
    bool removeDir(QString dirName);
    bool removeAllFilesInDir(QString dirName);

public:
    // Saves the work under path when a series is loaded (the exception
    // handler's recovery project): the project path, the unsaved mark, the
    // history and the example guard stay as they are, and no box is shown.
    // On failure *failedPath names what could not be written, *reason why.
    bool saveRecoveryProject(QString path, QString* failedPath = nullptr, QString* reason = nullptr);
    // The recovery projects of the user folder ("Recover.tarvoProject",
    // "Recover <n>.tarvoProject"), newest first.
    QStringList recoveryProjects() const;
    // Completes or rolls back every recovery save cut short (settleProjectFiles).
    void settleRecoveryProjects();
    // Where this run keeps unsaved work: the recovery it wrote already, else
    // the first recovery name with nothing of a project at it, so an older
    // recovery is never written over; empty when all are taken.
    QString recoveryProjectPathForWrite() const;
    // Writes the work under recoveryProjectPathForWrite(): its path, or empty
    // with what could not be written in *failedPath and why in *reason.
    QString keepWorkAsRecovery(QString* failedPath = nullptr, QString* reason = nullptr);
    // The steps of the start that can ask or load: the recovery projects'
    // questions or the start paths, then downloads and the guards.
    void runStartSteps();
    // A signal ends the program.
    bool isEnding() const { return m_iEndSignal != 0; }

private:
    // The writer's work without any box or action change: false with the
    // failing path in *failedPath, why in *reason (when known), the files at
    // path as they were and the temporary INI and data folder removed.
    bool writeProjectFiles(const QString& path, QString* failedPath, QString* reason = nullptr);
    // Writes the project into the temporary INI and data folder.
    bool writeProjectParts(const QString& path, const QString& iniPath, const QString& dataFolder,
                           const QString& dataId, QString* failedPath, QString* reason);
    // Takes the project's lock, settles a cut save, checks that the writer's
    // names are free and writes the lock's note; *keepNote whether the lock
    // file must stay when the save does not start.
    bool prepareProjectSave(const ProjectFiles::SNames& names, const QString& id, Helper::CFileLock* lock,
                            QString* failedPath, QString* reason, bool* keepNote);
    // Swaps the written INI and data folder in, each rename flushed; false
    // with *oldStands whether the files at path are as before.
    bool swapInProject(const QString& path, const QString& newIni, const QString& newData, QString* failedPath,
                       bool* oldStands);
    // Undo recovery from the project's data folder.
    void recoverUndoPoints(const QString& dataFolder);
    // The check's verdict on path, with the refusal box when refused.
    bool acceptProjectFile(const QString& path);
    // The project dialogs' start folder: the options' project folder
    // (returned in *projects) or else "lastDialogPath".
    QString projectDialogFolder(QString* projects) const;
    // saveProjectAs with its result: false when cancelled or not written.
    bool saveProjectAsChosen();

public slots:
    // Saves to the current path (asking for one when there is none); false
    // when nothing was written: an example project, a cancel or a failure.
    bool saveProject();

private slots:
    // A named file is checked before the open work is reset; an empty path
    // resets first, then asks for a file.
    void openProject(QString FilePath);
    void openProject() { openProject(QString()); }
    void openProjectFromAction(QString FilePath);
    void openProjectFromAction() { openProjectFromAction(QString()); }
    // Example 1 or 2 by the sending action, from the program folder.
    void exampleProject();
    void saveProjectAs();
    void saveProjectUndo();
    // ---- end ----

    // ---- undo points and the undo timeline ----
    // (hdr_mainwindow_undo.cpp; GUI thread)
public:
    // Saves the current work as undo point m_iUndoLevel + 1 in the user
    // folder's "temp%d/": the project, "undo.png" (the picture fitted into
    // the hover box), "undo.dat" (160 x 120 RGB48 thumbnail) and
    // "datetime.ini", and adds its timeline entry. A point whose project could
    // not be written is neither kept nor listed (the level stays).
    void writeUndoPoint();
    // Makes undo point N the current work; the undo level and the timeline's
    // newest index stay. False, with the open work untouched, when the point's
    // project files are not complete.
    bool readUndoPoint(int N);
    // Deletes the user folder's undo folders ("temp" and digits only) and
    // empties the timeline.
    void clearUndo();
    // Where the image (width x height) lands on a canvasWidth x canvasHeight
    // canvas: shrunk by steps of 0.9999 until it fits, never enlarged, centred.
    // False for a canvas side below 1.
    static bool fitUndoPicture(int width, int height, int canvasWidth, int canvasHeight, int* w, int* h, int* left,
                               int* top);
    // The canvas (canvasWidth x canvasHeight RGB48) in the background colour
    // with the image fitted into it; false when nothing could be drawn.
    static bool renderUndoCanvas(const unsigned short* image, int width, int height, int canvasWidth,
                                 int canvasHeight, unsigned short* canvas);
    // Highest undo level reached; -1 after the undo data was cleared.
    int& m_iHighestUndoLevel = m_iMaxUndoLevel;

private slots:
    // An undo point, then the undo storage check (asking).
    void setUndo();
    // Restores the newest undo point and deletes it.
    void getUndo();

private:
    // "undo.png", "undo.dat", the timeline entry and "datetime.ini" of point N.
    void writeUndoPicture(int N);
    // ---- end ----

    // ---- history store, file services, printing and data-buffer transfer ----
    // (hdr_mainwindow_history.cpp, hdr_mainwindow_file_services.cpp,
    // hdr_mainwindow_print.cpp; GUI thread except the buffer jobs)
public:
    // History: entries "hist_%09d.ini" with thumbnails "image_%09d.png" in
    // the user folder's "History/"; nothing is kept in memory.
    QString getHistoryFolder() const;
    // "Index" of "index.ini", 0 when missing.
    int readHistoryIndex() const;
    void writeHistoryIndex(unsigned index);
    QString historyEntryPath(unsigned entry) const;
    bool isHistoryProject(unsigned entry) const;
    // Family 3, and the project file or every recorded image exists.
    bool isHistoryFileValid(const QString& path) const;
    bool isHistoryEntryValid(unsigned entry) const;
    QString readHistoryDateTime(const QString& path) const;
    int readHistoryImageCount(const QString& path) const;
    int readHistoryDayNumber(const QString& path) const;
    QString readHistoryCameraData(const QString& path) const;
    int readHistoryWidth(const QString& path) const;
    int readHistoryHeight(const QString& path) const;
    QString readHistoryProjectPath(const QString& path) const;
    QStringList readHistoryImagePaths(const QString& path) const;
    // Appends the paths of valid entries, oldest first.
    void CreateHistoryLists(QStringList* projects, QStringList* images, bool takeProjects, bool takeImages,
                            bool showProgress);
    // Records the current series (and the project path) unless batch mode is
    // on or history recording is off.
    void addHistoryEntry(bool isProject);
    // Removes the entry files (not the thumbnails) of older equal entries.
    void removeDuplicateHistoryEntries(unsigned entry);
    // Keeps the newest 100 project and 250 image entries.
    void CleanupHistoryEntries();
    void clearHistory();

    // File services for the tool windows.
    // Fills the given pointers when the image can be read.
    void getImageSize(QString path, int* width, int* height);
    // 0 loaded (resampled when the file's size differs); -1 not readable,
    // -2 no buffer, -7 a side below 1, -8 empty path.
    int loadImageIntoBuffer(QString path, int width, int height, unsigned short* buffer, int* fileWidth,
                            int* fileHeight, bool showProgress);
    // The channel mean of the image resampled to width x height; codes as above.
    int loadImageIntoMask(QString path, int width, int height, unsigned short* mask);
    // Gradient 1..88 of the icon theme, blurred, into the mask: mode 0
    // replaces, 1 takes the maximum, 2 the minimum.
    void addGradientToMask(int gradient, unsigned short* mask, int width, int height, int mode);
    // 0 written; -8 empty path; -1 the file could not be written (nothing is
    // left under the path then).
    int saveTextureDatabase(QString path);
    QString askTextureDatabaseSaveName();
    QString askTextureDatabaseOpenName();
    QString askImageFileName();
    QString askImageFileNameWithTitle(QString title);
    QString askImageFileNameInFolder(QString folder, bool remember);
    QString askCurveOpenName();
    QString askCurveSaveName();
    // The green channel of the series' depth map: 0 copied, -2 no buffer, no
    // map or another size, -11 declined at the first call of the run.
    int copyFusionDepthMap(int width, int height, unsigned short* out);
    // Whether the next depth-map copy asks first (only the first of a run).
    bool m_bAskDepthMapCopy = true;
    // Slots 800..863: whether "textures/sp_%03d.dat" (slot - 800) exists in
    // the user folder.
    bool userTextureExists(int slot) const;
    // The user texture services as far as they are built: -10 for a slot
    // outside 800..863; removing deletes the slot's file (a missing file is
    // no error) and leaves the engine slot alone.
    int removeUserTexture(int slot);
    void removeAllUserTextures();
    // Marks the user slot and loads "sp_%03d.dat" (slot - 800) into it as
    // 1024 x 1024 8-bit RGB; nothing outside 800..863.
    void loadUserTextureSlot(int slot);
    // Frees the engine slots 800..863 and loads each again (every slot then
    // holds a block, zeroed where there is no file).
    void reloadUserTextureSlots();
    // A user texture from an image, scaled to 1024 x 1024 with the chosen
    // edge matching: 0 made; -1 unreadable image, -2 no memory, -3 the file
    // could not be written (the old one is kept), -8 no path, -10 slot
    // outside 800..863, -11 "Abbrechen" in a question.
    int createUserTexture(QString imagePath, int slot);
    // One question of the texture creation: the index of the action button
    // chosen, -1 for "Abbrechen" or a box closed without a choice.
    int askTextureQuestion(const char* title, const char* info, const QStringList& infos,
                           const QList<const char*>& actions);
    // Ask for the path when empty (-8 when still empty), add ".tdb" unless
    // present in any letter case, then read or write the database.
    int importTextureDatabase(QString path);
    int exportTextureDatabase(QString path);
    // Replaces the user textures by the database's entries: 0 read; -8 empty
    // path; a file that is not a whole database (count outside 0..64, length
    // other than 4 + N + 3145728 x present entries) is refused with a message
    // and a negative code, and the set stays as it was.
    int readTextureDatabase(QString path);
    // The checked database's entries written as the new set of slot files.
    int replaceUserTextures(const QString& path);

    // Printing: the viewport into which an image of the given size is drawn.
    static QRect printViewport(const QRect& viewport, const QSize& image);

    // Parallel data-buffer transfer: one job 32 (save) or 33 (load) per
    // buffer whose pointer is not null. 0 when every job succeeded, 1 when
    // any failed, -2 for a null array.
    int MT_SaveDataBuffer(int count, QString names[], unsigned char* buffers[], int widths[], int heights[],
                          int pixelSizes[]);
    int MT_LoadDataBuffer(int count, QString names[], unsigned char* buffers[], int widths[], int heights[],
                          int pixelSizes[]);

public slots:
    void printResultImage();

private:
    QString runFileDialog(const QString& title, const QString& folder, const QString& filter, bool save);
    QString imageDialogStartFolder() const;
    QString textureDatabaseStartFolder() const;
    QString curveStartFolder() const;
    void rememberDialogFolder(const QString& chosen, const QString& optionFolder);
    // ---- end ----

    // ---- opening history entries ----
    // (hdr_mainwindow_history_open.cpp)
public slots:
    // Runs the history viewer modally and opens the entry chosen there.
    void historyShow();
    // Opens what an entry file records (a project or its images) without
    // writing a new history entry.
    void loadHistoryEntry(QString entryPath);
    // ---- end ----
    // ---- image files: reading, metadata, result writer, result saving ----
    // (hdr_mainwindow_image_input.cpp; any thread except where noted)
public slots:
    // The one reader of image files: format by signature, else by extension;
    // JPEG turned upright by its EXIF orientation; RAW developed in full, with
    // the camera preview's average luminance in *RAWPrvLum while "Kameradislay
    // Anpassung" is checked. *RAWPrvLum (when given) is -1 otherwise. The
    // caller owns the bitmap; null when the file cannot be read.
    FIBITMAP* LoadImageToFiBitmap(QString FilePath, float* RAWPrvLum);

public:
    // One text tag (FIDT_ASCII) of the model; a tag of the same key is replaced.
    static void setMetadataStringTag(int model, FIBITMAP* bitmap, const char* key, const char* value);
    // The IPTC tags "OriginatingProgram" and "ProgramVersion".
    static void setProgramMetadata(FIBITMAP* bitmap);
    // The source's ICC profile, flags included; nothing when either bitmap is null.
    static void cloneICCProfile(FIBITMAP* source, FIBITMAP* destination);
    // A bitmap about to be saved receives the source's metadata models that
    // the image library writes soundly (EXIF is left to the file copy of
    // the writer), the ICC profile, 300 dpi or the series master's
    // resolution, and the program tags. Nothing when either bitmap is null.
    // Reads the current series (GUI or batch thread).
    void copyMetadataToOutput(FIBITMAP* source, FIBITMAP* destination);
    // (unsigned)(dpi / 0.0254) dots per metre on both axes; nothing for null.
    static void setBitmapResolution(FIBITMAP* bitmap, int dpi);
    // Turns the bitmap upright by its EXIF orientation while "automatische
    // Drehung" is checked and marks it upright (orientation 1); returns the
    // bitmap to use from now on (the given one is unloaded when a turned copy
    // replaces it).
    static FIBITMAP* rotateByExifOrientation(FIBITMAP* bitmap);
    // The dots per inch written as print resolution: the series master's,
    // else 300.
    int outputResolutionDpi() const;
    // The texts of the IPTC program tags.
    static SProgramTags programTags();

    // (hdr_mainwindow_image_writer.cpp; GUI thread or the batch thread)
    // The one writer of image files: the extension of FilePath selects format
    // and bit depth (".tif", ".pn8", ".jpg", ".webp" 8 bits; ".tiff", ".png",
    // ".jp2", ".ppm" 16 bits; ".hdr", ".exr", ".tif32", ".pfm" float). pImage
    // (iWidth x iHeight RGB48) is cropped, subtitled and scaled by pCropData
    // when given; iQuality 1..99 is the JPEG quality, other values take the
    // options' slider; with bFusionResult the float formats take pFloatImage
    // or the 32-bit fusion of the series. The file gets the metadata of
    // MetadataFilePath. Written under a temporary name and renamed when
    // complete; false (and a progress error on step 4) when nothing was
    // written, an unknown extension included. With bLinearFloat a passed
    // float image is stored unchanged instead of through the display gamma.
    bool writeImageFile(const QString& FilePath, const unsigned short* pImage, int iQuality, bool bFusionResult,
                        const float* pFloatImage, int iWidth, int iHeight, const QString& MetadataFilePath,
                        SCropData* pCropData, bool bLinearFloat = false);
    // Saves a caller-owned FIT_RGBF bitmap as ".hdr", ".exr", ".tif32" (LZW
    // always) or ".pfm", without metadata; false for other names or a failure.
    bool writeFloatImageFile(const QString& FilePath, int iWidth, int iHeight, FIBITMAP* pFloatBitmap);
    // The FreeImage save flags of the file name's format from the options.
    int imageSaveFlags(const QString& FilePath, int iQuality) const;

private:
    // The 32-bit fusion of the series' active exposures into the RGBF
    // bitmap; false when the series' current size is not iWidth x iHeight or
    // an image is missing.
    bool fillHDR32FromSeries(FIBITMAP* bitmap, int iWidth, int iHeight);
    // ---- end ----

    // ---- paths from outside, host hand-off files, drops and export ----
    // (hdr_mainwindow_open_paths.cpp, hdr_mainwindow_handoff.cpp,
    // hdr_mainwindow_send_to.cpp; GUI thread)
public:
    // Opens what a path string names: a project, a hand-off file, one image
    // or several images of one extension ("-rawdevelopment " allows image
    // preparation). Refused while the batch window shows, a calculation runs
    // or in filter-plug-in mode. bStartup only lets a "FILTER" hand-off in.
    void InterpretReceivedMessage(QString message, bool bStartup);
    // Reads the hand-off file at path; true when it was accepted (and its
    // images handed to the series loader). A refused file shows its box.
    bool readHandOffFile(const QString& path, bool bStartup);
    // The welcome window is not shown over data loaded from outside.
    bool m_bWelcomeShown = false;

    // The result saved for another program (the export folder, or beside
    // the master with useOriginalPath) and that program started with it; in
    // filter-plug-in mode written to the host's file and the window closed.
    // False when nothing was written.
    bool saveResultImageAndSendTo(QString ExternalEditor, bool useOriginalPath, QString format);
    // "<temp>/tarvo-<uid>/TARVOKorrelExport/": made with mode 0700; empty
    // when it or its parent is a link or belongs to someone else.
    static QString exportFolder();
    // Backslashes made "/" unless the path exists as given.
    static QString localPathFromOutside(const QString& path);

public slots:
    // A second start's string. Arriving while work runs (from one of its
    // nested event loops, a hand-over's box among them), or behind strings
    // kept before, it is kept and opened once the work has ended; after the
    // window's close it is only kept (start-up names what is left).
    void receiveMessage(const QString& message);
    // Opens the oldest kept string when no work runs and the window has not
    // been closed.
    void runKeptMessages();
    // SIGTERM, SIGHUP or SIGINT: the program ends as on a closed window but
    // asks nothing. Open boxes and dialogs are rejected (their callers take
    // their cancel road), running work is asked to cancel; once none is left
    // the window closes and the event loop ends with 0. Unsaved work the
    // close would have asked about is kept as the recovery project. Later
    // signals change nothing.
    void endOnSignal(int signalNumber);

public:
    // The strings of second starts waiting for the running work's end.
    QStringList m_lstKeptMessages;
    // The window's close was accepted, or a signal ends the program: nothing
    // handed over opens any more.
    bool m_bWindowClosed = false;
    // The signal that ends the program, 0 while none came.
    int m_iEndSignal = 0;
    // The last load of a series was cancelled (LoadImages gave up).
    bool m_bLoadCancelled = false;
    // What a load's reset gave up, while the load runs (resetProjectForLoad).
    struct SSeriesBeforeLoad
    {
        CExposureSeries* pSeries = nullptr;
        QString strProjectPath;
        float fScaling = 1.0f;
        float fMegapixels = 0.0f;
        bool bSaveEnabled = false;
        bool bSaveAsEnabled = false;
    };
    SSeriesBeforeLoad m_SeriesBeforeLoad;
    // Set while resetProjectForLoad resets: the series goes aside.
    bool m_bKeepSeriesOnReset = false;
    // Whether the event is a command of this window (a shortcut, a press on
    // the window, its docks, tool bars or menus, a drop) arriving while work
    // runs: it is refused with a notice in the status bar and true returned.
    // The window's own dialogs, the progress and tool windows are left alone.
    bool refuseDuringWork(QObject* object, QEvent* event);

private:
    // One step of a signal's end, from the event loop that runs: true once
    // the window has closed.
    bool continueEndOnSignal();
    // Rejects (or closes) the visible modal windows but the progress
    // window; true when there was one.
    bool closeModalWindowsForEnd();
    // The close's save question answered without asking: unsaved work is
    // written as the recovery project, offered at the next start.
    void keepUnsavedWorkForNextStart();
    // The recovery questions, one for each recovery project, newest first,
    // until one is loaded.
    void offerRecoveryProjects();
    QTimer* m_pEndTimer = nullptr;
    bool m_bEndClosing = false;
    // The end's close went through and the event loop was asked to end.
    bool m_bEndQuitAsked = false;
    // runStartSteps runs: a signal's end waits for it.
    bool m_bStartStepsRunning = false;
    bool m_bStartStepsDone = false;
    QString m_strStartPaths;
    // The recovery project this run wrote.
    QString m_strRecoveryWritten;

protected:
    void dropEvent(QDropEvent* event) override;

private:
    // Hooks the end of running work (kept strings) in and out.
    void installWorkGuard();
    void removeWorkGuard();
    // The load-refused box.
    void showLoadRefused(const QString& text);
    // The load-refused box of a hand-off file: its path and why.
    void showHandOffRefused(const QString& path, const QString& reason);
    // Whether some path is a file that can be read; otherwise says why (a
    // box, or only the log at start-up) and false.
    bool loadablePaths(const QStringList& paths, bool bStartup);
    // ---- end ----

    // ---- add-on packages (hdr_mainwindow_addons*.cpp) ----
public:
    // The identification value every package made for the program carries.
    static constexpr qint32 c_iAddonHash = 0x4B524144;
    // Installs the package whose descriptor is FilePath into "Addons/" of the user folder.
    void importAddon(QString FilePath);
    // Reads a package descriptor; every field keeps its default for a missing key.
    static void readAddonInfo(const QString& path, SAddonInfo* out);
    // major x 10000000 + minor x 100000 + build, in 64 bits.
    static qint64 addonVersionNumber(qint64 major, qint64 minor, qint64 build);
    // Start-up: deletes files no installed file list names, then fills the add-on table.
    void removeUnusedAddonFiles();
    void loadAllAddons();
    // One menu entry per accepted add-on, after the three add-on actions.
    void createAddonMenuActions();
    // An add-on's menu entry: its name (without "-" and blanks) becomes the presets search text.
    void menuAddonClicked();
    // Loads the built-in networks of "ai/" below the current folder into their model slots.
    void LoadAllAIFilter();
    // Where a built-in network is read: "ai/" below the current folder when the
    // file is there, else the program's "ai/" folder.
    static QString AIModelPath(const QString& relative);

    // The built-in network models: file below "ai/" and model slot, in load order.
    struct SAIModel
    {
        const char* szFile;
        int iSlot;
    };
    static constexpr int c_iAIModelCount = 57;
    static const SAIModel c_aAIModels[c_iAIModelCount];
    // ---- end ----

    // ---- single images, master replacement, frame stacking, video frames and batch hand-back ----
    // (hdr_mainwindow_single_image.cpp, hdr_mainwindow_video.cpp,
    // hdr_mainwindow_batch.cpp, hdr_mainwindow_frame_stacking.cpp; GUI thread)
public:
    // The open filter of the video dialog.
    QString& m_strOpenVideoFilter = m_strVideoFileFilter;
    // First-use boxes of a run: shown until accepted (replace, video) or
    // once (batch information).
    static inline bool s_bReplaceWarning = true;
    static inline bool s_bVideoWarning = true;
    static inline bool s_bBatchInfoBox = true;

    // The frame-stacking module (hdr_mainwindow_frame_stacking.cpp): bias,
    // dark, flat or light frames averaged into a master image saved in the
    // formats the user picks. Returns the path of the last master written
    // (".tif32" as ".tif"), "" when nothing was saved.
    QString stackImageSequence();
    // Available memory in MB for the stacking's memory planning; null asks
    // the system.
    static inline double (*s_pStackingAvailableMemoryMB)() = nullptr;
    // The working folder "<temp>/tarvo-<uid>/KorrelStacking/" (mode 0700,
    // never a link); empty when it cannot be had.
    static QString stackingWorkFolder();
    // Steps of a run (SStackingRun in gui/shell/frame_stacking_run.h).
    // Choices: -1 cancel; the options file's three values are read here.
    enum EStackSettings { eSTACK_CANCEL = -1, eSTACK_NEW = 0, eSTACK_LAST = 1 };
    int askUseLastStackingSettings(SStackingRun& run);
    int chooseStackFrameType(SStackingRun& run);
    int askSharpnessCheck(SStackingRun& run);
    int chooseSharpnessLimit(SStackingRun& run, const int counts[4], int frames, const QString& logPath);
    // False when the user cancelled; drops the unsharp frames of run.frames.
    bool checkFrameSharpness(SStackingRun& run);
    void prepareLightFrame(SStackingRun& run, unsigned short* frame, int width, int height, float previewBrightness,
                           const QString& path, CAlignmentThreadPool* pool);
    void addBatchToStack(SStackingRun& run, int first, int end);
    // False (nothing made) without an accumulator, frames or memory.
    bool averageStack(SStackingRun& run, std::vector<unsigned short>* image, std::vector<float>* floatImage);
    void printStackingTimes(const SStackingRun& run);
    QString saveMasterImage(SStackingRun& run, const unsigned short* image, const float* floatImage);

    // ffmpeg as the video conversion runs it: the program folder's
    // "ffmpeg/ffmpeg", else the first one in an absolute folder of PATH;
    // never the working directory. Empty when there is none.
    static QString ffmpegProgram();
    // The folder the frames of a video go to ("take.1.mp4", ".png" ->
    // "<folder>/take_1_mp4_png/").
    static QString videoFrameFolder(const QString& videoPath, const QString& extension);
    // The frame files loaded at a step: positions 0, step, 2 x step ... of
    // the name-sorted listing, highest frame first.
    static QStringList selectVideoFrames(const QString& folder, const QStringList& names, int step);

public slots:
    // One image as a new series (asks for it when the path is empty).
    void loadImage(QString FilePath, bool bForceNewProject = true);
    void loadImage() { loadImage(QString(), true); }
    void loadImageFromAction(QString FilePath, bool bForceNewProject = true);
    void loadImageFromAction() { loadImageFromAction(QString(), true); }
    // The master's pixels from another file at the series' size; an undo
    // point first.
    void loadReplaceImageFromAction();
    // Frame stacking, then the stacked result offered as a single image.
    void loadAndStackImages();
    // Frames of a video written by ffmpeg and loaded as a series.
    void loadVideoExposureLatitudeFromAction(bool bForceNewProject);
    void loadVideoExposureLatitudeFromAction() { loadVideoExposureLatitudeFromAction(true); }
    // The batch window in its three modes and what it hands back.
    void batchProcessing();
    void batchProcessingHDR32();
    void exposureSeriesBrowse();

private:
    // The single-image open dialog with the remembered filter; "" when cancelled.
    QString askSingleImagePath(const QString& caption);
    // Runs the batch window in a mode and loads what it hands back.
    void runBatchWindow(bool browser, bool hdr32);
    // Runs ffmpeg on the video into the frame pattern under the progress
    // window (its stop button ends ffmpeg) and lists the frame files of the
    // extension; "" on success, else what went wrong (empty too when the
    // user stopped it: *stopped).
    QString convertVideoToFrames(const QString& videoPath, const QString& folder, const QString& pattern,
                                 const QString& extension, QStringList* frames, bool* stopped);
    // ---- end ----

public:
    // ---- post-processing dock: usage hook and add-on catalogues ----
    // Usage codes ("0701_ExpertMode" ...); records nothing.
    void loadVideo(const QString& code) { (void)code; }
    // The add-on of slot 0..127: its name (the file name of its catalogue
    // under "Addons/xml/"), empty outside the table, and its active flag.
    QString getAddonName(int slot) const;
    bool isAddonActive(int slot) const;
    // The prefix of the add-on's preset files, empty outside the table.
    QString getAddonPresetPrefix(int slot) const;
    // ---- end ----

    // ---- web-animation and VRML exports ----
    // Copying the result to the source takes an undo point and switches the
    // preview mode like the preview's own button.
    friend class HDRPostProcessingDockWidget;
public:
    // (hdr_mainwindow_web_exports.cpp; GUI thread, modal.) The HTML page with
    // its JPEG frames (1..300) and the QuickTime movie (1..200 frames); both
    // switch the preview mode on and warn when there is no result.
    void exportWebAnimHtml(const SWebAnimSettings& settings);
    void exportWebAnimVideo(const SWebAnimSettings& settings);
    // The depth map as a VRML relief "vrml.wrl" with "texture.jpg" in a new
    // folder; a warning when the depth map or the texture is missing.
    void exportVrml(float quality, float width, float height, int type, bool edgeProtection, float walls);
    // Frame k of N of the web animation: source (U x S RGB48) copied into
    // work (U x S), the 3D operators run on it, and its central 94 %
    // resampled into target (tw x th).
    void renderWebAnimFrame(const SWebAnimSettings& settings, int k, int N, const unsigned short* source,
                            unsigned short* work, int U, int S, unsigned short* target, int tw, int th);
    // What each export was last called with, one line per call (newest last):
    // "exportWebAnimHtml frames=.. quality=.. width=.. focus=.. light=..
    // rotation=.. anaglyph=.. author=.. title=.." (the same for
    // exportWebAnimVideo) and "exportVrml quality width height type border walls".
    QStringList m_lstExportInputs;

    // (hdr_mainwindow_ai_masks.cpp) Fill a grey16 mask of the current
    // result's size from the sky or depth network after asking for a
    // strength: 0, -11 for "Abbrechen", -2 without a result of that size,
    // else the engine's code.
    int createAISkyMask(int width, int height, unsigned short* mask);
    int createAIDepthMap(int width, int height, unsigned short* mask);
    // The engine routines the dialogs call (replaceable for tests).
    using FAISkyMask = int (*)(float, int, int, const unsigned short*, unsigned short*, MP_Params*, int, float, float);
    using FAIDepthMap = int (*)(float, float, int, int, const unsigned short*, unsigned short*, MP_Params*, int, float,
                                float);
    static void setAIMaskRoutines(FAISkyMask sky, FAIDepthMap depth);

private:
    // The strength question of the AI dialogs: the chosen preset 0..2, or -1.
    int askAIStrength(bool sky);
    // Preview mode on, engine scratch released, the displayed image and its
    // size; false (after a warning) when there is none.
    bool prepareWebAnimExport(int* U, int* S, const unsigned short** source);
    // ---- end ----

    // ---- send-to targets, version check with news, link settings and start page ----
    // (hdr_mainwindow_sendto_targets.cpp, hdr_mainwindow_news.cpp,
    // hdr_mainwindow_link_settings.cpp; GUI thread)
public:
    // The family registry's installed siblings, ordered by family number,
    // then edition (4 down to 0), then file name; logged.
    void findKorrelApplications();
    // The caption suffix from "link_tarvo.ini" ("captiontext") and the
    // homepage address.
    void readLinkSettings();
    // The start page of the information docks in the background colour.
    void updateStartPageHtml();
    // ".tif", ".jpg", ".tiff" for the export-format entries 0, 1, 2; ".tiff" otherwise.
    static QString exportFormatSuffix(int entry);
    // Writes a 16-bit RGB image as an 8-bit JPEG when the path ends in ".jpg"
    // (case ignored); the engine's scratch buffer is released first.
    void saveRGB48AsJpeg(QString path, const unsigned short* image, int flags, int width, int height);

    // The version file's key prefix: product and edition name, "#" removed.
    static QString versionProductKey(const QString& product, const QString& edition);
    // "_de_DE", "_fr_FR", else "_en_GB".
    static QString versionLanguageSuffix(const QString& locale);
    // (major x 1000 + minor) x 100000 + build in 64 bits, each part kept in
    // 0..999999999.
    static qint64 versionNumber(qint64 major, qint64 minor, qint64 build);
    static constexpr qint64 c_iOwnVersionNumber = 601304017;
    // The downloader of the version file (null when no server is set).
    FileDownloader* m_pVersionDownloader = nullptr;
    // The evaluated version file.
    QString m_strUpdateNotice;
    QString m_strForcedNewsText;
    int m_iForcedNewsHours = 24;
    // Shows the forced news when due and stamps "newstimer.ini".
    void showForcedNews();
    // UTC seconds since 1970; tests may replace the clock.
    using FUtcClock = std::function<unsigned int()>;
    static inline FUtcClock s_fnUtcClock;
    // Starts the program detached; tests may watch the starts instead.
    using FDetachedStart = std::function<void(const QString&, const QStringList&)>;
    static inline FDetachedStart s_fnDetachedStart;
    // ---- end ----
};

extern HDRMainWindow* g_pMainWindow;

// Start folder of the tool windows' file dialogs: the options window's
// projects folder, else the remembered "lastDialogPath" (empty without a
// main window).
QString GetDialogStartPath(QWidget* parent);

// Presets-refresh hold: nested pauses of the presets dock's preview refresh.
extern int g_iPresetsRefreshHold;
void BeginPresetsRefreshHold();
void ReleasePresetsRefreshHold();

// Holds the presets refresh for its scope: released on every return path.
class CPresetsRefreshHoldGuard
{
public:
    CPresetsRefreshHoldGuard() { BeginPresetsRefreshHold(); }
    ~CPresetsRefreshHoldGuard() { ReleasePresetsRefreshHold(); }
    CPresetsRefreshHoldGuard(const CPresetsRefreshHoldGuard&) = delete;
    CPresetsRefreshHoldGuard& operator=(const CPresetsRefreshHoldGuard&) = delete;
};

// Replaces the pixmap by the pixels at their own size, when there are pixels
// with positive sides; otherwise the pixmap stays.
void SetPixmapFromRGB48(QPixmap& pixmap, const unsigned short* pixels, int width, int height);
// Hover-preview size of the timeline entries: a third of the default screen
// width, and three quarters of that high.
void GetTimelinePreviewSize(int* width, int* height);
