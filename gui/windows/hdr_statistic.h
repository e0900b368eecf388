#pragma once
// The usage counters, mirrored in "statistic.ini" in the user folder. Each
// change rewrites the whole file; counting and writing are serialised, so the
// batch thread may count alongside the GUI thread.

#include <QString>
#include <QStringList>

#include <mutex>

class HDRStatistic
{
public:
    // Reads "statistic.ini" from userFolder (ending in "/") and writes it back
    // complete with the running program's header.
    explicit HDRStatistic(const QString& userFolder);
    virtual ~HDRStatistic();

    HDRStatistic(const HDRStatistic&) = delete;
    HDRStatistic& operator=(const HDRStatistic&) = delete;

    void load();
    void save();
    // Raises one of the three maxima (writing only when it rises) or adds value
    // to a sum, saturating at the 32-bit bounds; an unknown name changes nothing
    // but the file is rewritten.
    void count(const QString& name, int value);
    // Builds the report page from a snapshot of the counters.
    QString& createStatisticHtml();

    // The counter's current value, 0 for an unknown name.
    int value(const QString& name) const;
    // The counter names in file order.
    static QStringList counterNames();

private:
    struct SCounters
    {
        int m_iProgramStarted = 0, m_iExposureSeriesLoaded = 0, m_iSingleImagesLoaded = 0;
        int m_iVideosLoaded = 0, m_iLIFImports = 0, m_iLIFImagesLoaded = 0;
        int m_iSCPImports = 0, m_iSCPImagesLoaded = 0, m_iSCPLogFilesSaved = 0;
        int m_iSCPZoom100 = 0, m_iSCPZoom200 = 0, m_iSCPZoom300 = 0;
        int m_iSCPZoom400 = 0, m_iSCPZoom500 = 0, m_iSCPZoom600 = 0;
        int m_iSCPZoom700 = 0, m_iSCPZoom800 = 0, m_iSCPZoom900 = 0;
        int m_iSCPZoom1000 = 0, m_iSCPQuality1 = 0, m_iSCPQuality2 = 0;
        int m_iSCPQuality3 = 0, m_iSCPQuality4 = 0, m_iSCPQuality5 = 0;
        int m_iSCPQuality6 = 0, m_iSCPQuality7 = 0, m_iImagesSaved = 0;
        int m_iProjectsLoaded = 0, m_iProjectsSaved = 0, m_iUndoLoaded = 0;
        int m_iUndoSaved = 0, m_iImagesExported = 0, m_iExposureSeriesExported = 0;
        int m_iPanoramaViewerOpened = 0, m_iHDRPainterOpened = 0, m_iImageBrowserOpened = 0;
        int m_iBatchProcessingOpened = 0, m_iDragDropLoadProject = 0, m_iDragDropLoadImage = 0;
        int m_iDragDropLoadVideo = 0, m_iDragDropLoadSeries = 0, m_iDragDropLoadFolder = 0;
        int m_iImagesFromPlugin = 0, m_iBenchmarkOpened = 0, m_iHomepageOpened = 0;
        int m_iHelpOpened = 0, m_iAboutOpened = 0, m_iOptionsOpened = 0;
        int m_iWindowsResetted = 0, m_iHMirrorClicked = 0, m_iVMirrorClicked = 0;
        int m_iRotateLeftClicked = 0, m_iRotateRightClicked = 0, m_iAlignScrollClicked = 0;
        int m_iAlignRotateClicked = 0, m_iAlignZoomClicked = 0, m_iAlignDetailClicked = 0;
        int m_iAlignMikroDetailClicked = 0, m_iPresetCombinerOpened = 0, m_iPresetGalleryCreated = 0;
        int m_iPresetCreated = 0, m_iPresetDeleted = 0, m_iPresetsImported = 0;
        int m_iPresetsExported = 0, m_iAddonImported = 0, m_iAddonDeleted = 0;
        int m_iExifViewed = 0, m_iHistogramViewed = 0, m_iCompareWindowViewed = 0;
        int m_iBorderPixelViewed = 0, m_iLuminanceMapViewed = 0, m_iLargestImageLoaded = 0;
        int m_iExposureSeriesImagesLoaded = 0, m_iSeriesHighestImageAmount = 0, m_iAnimModeUsed = 0;
        int m_iHDRDynamicHighUsed = 0, m_iHDRDynamicOptimalUsed = 0, m_iHDRDynamicCompressedUsed = 0;
        int m_iHighestPPCalcTime = 0, m_iPresetRenamed = 0, m_iPresetResorted = 0;
        int m_iRawDevMotiv0 = 0, m_iRawDevMotiv1 = 0, m_iRawDevMotiv2 = 0;
        int m_iRawDevMotiv3 = 0, m_iRawDevMotiv4 = 0, m_iRawDevMotiv5 = 0;
        int m_iRawDevMotiv6 = 0, m_iRawDevMotiv7 = 0, m_iRawDevMotiv8 = 0;
        int m_iRawDevMotiv9 = 0, m_iWebAnimCreated = 0, m_iVideoCreated = 0;
        int m_iVrmlCreated = 0, m_iRawWindowOpened = 0, m_iStencilWindowOpened = 0;
        int m_iSelectivePaintWindowOpened = 0, m_iColorModuleOpened = 0, m_iHistoryBrowserOpened = 0;
        int m_iOriginalImageCropOpened = 0, m_iSequencePlayerOpened = 0, m_iAnalyseExposureSeries = 0;
        int m_iHDRstyleConfig = 0, m_iHDRstyleSaved = 0;
    };

    friend class HDRStatisticTables;
    static int* counterOf(SCounters& counters, const QString& name);
    void saveLocked();

    QString m_strUserFolder;
    QString m_strStatisticHtml;
    SCounters m_Counters;
    mutable std::mutex m_Mutex;
    bool m_bWriteFailureLogged = false;
};
