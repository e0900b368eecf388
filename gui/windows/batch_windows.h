#pragma once
// The batch window ("Stapelverarbeitung"): source and target folders, file
// filters, the fusion and post-processing presets and the list of series
// found in the source folder, one row each. The series search runs on load
// threads (hdr_batch_window_search.cpp); the layout is built in
// hdr_batch_window.cpp. The benchmark window and the variant browser have
// headers of their own.

#include "foundation/shortcuts.h"
#include "gui/widgets/hdr_infodialog.h"
#include "gui/windows/benchmark_window.h"
#include "gui/windows/hdr_batch_run.h"
#include "gui/windows/variant_browser.h"
#include "model/exposure_series.h"

#include <QMessageBox>
#include <QMutex>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QVarLengthArray>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

class HDROperatorDockWidget;
class HDRPresetsDockWidget;
class HDRBatchExposureWidget;
class HDRExposureLabel;
class HDRProgressThread;
class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
struct FIBITMAP;

namespace GUI {
class CComboBox;
class CLineEdit;
class CPushButton;
} // namespace GUI

// Loads one candidate file of the series search at reduced cost (RAW through
// its embedded preview, JPEG in fast mode), upright by its EXIF orientation.
// Only its own path and bitmap are touched on the worker thread.
class HDRBatchLoadThread : public QThread
{
    Q_OBJECT

public:
    HDRBatchLoadThread(const QString& path, quint64 serial, QObject* parent = nullptr);
    ~HDRBatchLoadThread() override;

    QString m_strFilePath;
    // Null until run succeeds; handed over with takeBitmap, else unloaded here.
    FIBITMAP* m_pBitmap = nullptr;
    float m_fExposureHint = -1.0f;
    // Unique within the program run: finished loads are matched by it.
    const quint64 m_iSerial;
    bool m_bStarted = false;

    FIBITMAP* takeBitmap();
    // Load threads that exist now, in the whole program.
    static int liveCount();

protected:
    void run() override;
};

class HDRBatchWindow;

// The processing run off the GUI thread: works through a job list taken on
// the GUI thread, top row first, and touches no widget. Reads the window's
// cancel flag before each row.
class HDRBatchProcessThread : public QThread
{
    Q_OBJECT

public:
    HDRBatchProcessThread(HDRBatchWindow* window, QVector<SBatchJob> jobs,
                          std::shared_ptr<SBatchRunSettings> settings);
    ~HDRBatchProcessThread() override;

    // Paths written so far (read after the thread ended).
    QStringList writtenFiles() const;
    // Row indices in the order they were processed (read after the thread ended).
    QVector<int> processedRows() const;

signals:
    void removeBatchExposure(quint32 exp);

protected:
    void run() override;

private:
    HDRBatchWindow* m_pWindow;
    QVector<SBatchJob> m_vecJobs;
    std::shared_ptr<SBatchRunSettings> m_pSettings;
    mutable QMutex m_ResultMutex;
    QStringList m_lstWritten;
    QVector<int> m_vecProcessed;
};

// Paces the previews: one request per row, checked against a stop flag.
class HDRBatchPreviewsThread : public QThread
{
    Q_OBJECT

public:
    explicit HDRBatchPreviewsThread(int rowCount, QObject* parent = nullptr);
    ~HDRBatchPreviewsThread() override;
    void requestStop() { m_bStop.store(true); }

signals:
    void calculatePreview(quint32 uiPreviewIdx);

protected:
    void run() override;

private:
    const int m_iRowCount;
    std::atomic<bool> m_bStop{false};
};

class HDRBatchWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    HDRBatchWindow(QWidget* parent, HDROperatorDockWidget* operatorDock, HDRPresetsDockWidget* presetsDock);
    ~HDRBatchWindow() override;
    HDROperatorDockWidget* operatorDock() const { return m_pOperatorDock; }
    HDRPresetsDockWidget* presetsDock() const { return m_pPresetsDock; }
    // A folder dropped on the main window, for the folder field of the next showing.
    void setPendingSourcePath(const QString& folder) { m_strPendingSourcePath = folder; }
    QString pendingSourcePath() const { return m_strPendingSourcePath; }

    // 1: the image-sequence browser ("Bildsequenz-Browser"); 0: batch processing.
    void setBrowserMode(int mode);
    // 1: 32-bit HDR output of the batch run.
    void setHDR32Mode(int on);
    bool isBrowserMode() const { return m_iBrowserMode != 0; }
    bool isHDR32Mode() const { return m_iHDR32Mode != 0; }

    // Hand-back to the main window, emptied each time the window shows: a
    // series chosen to be opened, or image files chosen for loading.
    VecSExp m_vecOpenSeries;
    QStringList m_lstSelectedFiles;

    // ---- window control (hdr_batch_control.cpp) ----
    void DoShowBatchWindowActions();
    void DoLeaveBatchWindowActions();
    void adjustSeriesAreaHeight(bool minimal);
    void done(int result) override;
    void reject() override;

    // ---- the run (hdr_batch_process.cpp) ----
    void startBatchProcessing();
    bool isProcessRunning() const { return m_pProcessThread != nullptr; }
    void fillSaveFormats();
    int readSaveFormatIndex() const;
    void writeSaveFormatIndex(int index);
    void updateResortControls();
    // Paths the last processing run wrote, in order.
    QStringList m_lstWrittenFiles;
    // Row indices the last processing run worked on, in order.
    QVector<int> m_vecProcessedRows;
    // Progress texts of the last run (step 11), also when no window shows them.
    QStringList m_lstRunLog;
    // Runs started since the window was built.
    int m_iRunsStarted = 0;
    // The message that the last run ended, while it is shown.
    QPointer<QMessageBox> m_pRunEndBox;

    // ---- series search ----
    void searchSeries();
    bool startNextLoadThreads();
    void stopLoadThreads();
    void clearSeries();
    HDRBatchExposureWidget* addSeriesRow(CExposureBatch* exposure);
    void connectRow(HDRBatchExposureWidget* row);
    // Row previews one after another on the GUI thread; both -1: every row.
    void startPreviews(int row1, int row2, bool recalculateFusion);
    void stopPreviews();
    bool arePreviewsRunning() const { return m_pPreviewsThread != nullptr && !m_bPreviewsDone; }
    // Runs a pending folder change at once (it waits for typing to pause).
    void applyPendingPathChange();

    bool isSearchRunning() const { return m_bLoadRunning; }
    QString statusText() const;
    int seriesRowCount() const { return int(m_vecSeriesWidgets.size()); }
    HDRBatchExposureWidget* seriesRow(int index) const;
    // Load threads alive now (at most one batch).
    int liveLoadThreads() const { return int(m_vecLoadThreads.size()); }
    int searchGeneration() const { return m_iSearchGeneration; }
    // Files of the current search in start order, and how many were started.
    const QStringList& searchFiles() const { return m_lstSearchFiles; }
    QStringList startedFiles() const { return m_lstStartedFiles; }
    // Files of the current search that could not be read; the run names them.
    QStringList m_lstUnreadableFiles;

    // Delay after the last keystroke in a folder field before the search runs.
    static constexpr int c_iPathChangeDelayMs = 400;

    // ---- widgets (layout in hdr_batch_window.cpp) ----
    GUI::CLineEdit* m_pSourcePathLineEdit = nullptr;
    QPushButton* m_pSourcePathButton = nullptr;
    QLabel* m_pMatchModeLabel = nullptr;
    GUI::CComboBox* m_pMatchModeComboBox = nullptr;
    QCheckBox* m_pRecursiveCheckBox = nullptr;
    QGroupBox* m_pTargetGroupBox = nullptr;
    GUI::CLineEdit* m_pTargetPathLineEdit = nullptr;
    QPushButton* m_pTargetPathButton = nullptr;
    QLabel* m_pTargetFormatLabel = nullptr;
    GUI::CComboBox* m_pTargetFormatComboBox = nullptr;
    QLabel* m_pResortOnlyLabel = nullptr;
    QCheckBox* m_pResortOnlyCheckBox = nullptr;
    QLabel* m_pResortMaskLabel = nullptr;
    GUI::CLineEdit* m_pResortMaskLineEdit = nullptr;
    GUI::CPushButton* m_pResortMaskDefaultButton = nullptr;
    QLabel* m_pDeleteOriginalsLabel = nullptr;
    QCheckBox* m_pDeleteOriginalsCheckBox = nullptr;
    QLabel* m_pSubfolderLabel = nullptr;
    QCheckBox* m_pSubfolderCheckBox = nullptr;
    QGroupBox* m_pFileFilterGroupBox = nullptr;
    GUI::CComboBox* m_pExtensionComboBox = nullptr;
    GUI::CLineEdit* m_pFilterTextLineEdit = nullptr;
    GUI::CComboBox* m_pSizeComboBox = nullptr;
    QGroupBox* m_pProcessingGroupBox = nullptr;
    QPushButton* m_pPrepareButton = nullptr;
    GUI::CComboBox* m_pOperatorComboBox = nullptr;
    QLabel* m_pPresetLabel = nullptr;
    GUI::CComboBox* m_pPresetComboBox = nullptr;
    QCheckBox* m_pPanoramaModeCheckBox = nullptr;
    QCheckBox* m_pOptimizerModeCheckBox = nullptr;
    QGroupBox* m_pSeriesGroupBox = nullptr;
    QPushButton* m_pAllActiveButton = nullptr;
    QPushButton* m_pAllInactiveButton = nullptr;
    QPushButton* m_pOnepicSeriesButton = nullptr;
    QPushButton* m_pLoadSelectedButton = nullptr;
    QScrollArea* m_pSeriesScrollArea = nullptr;
    QWidget* m_pSeriesContainer = nullptr;
    QVBoxLayout* m_pSeriesLayout = nullptr;
    QLabel* m_pStatusLabel = nullptr;
    QProgressBar* m_pProgressBar = nullptr;
    GUI::CPushButton* m_pDefaultButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    QPushButton* m_pStartButton = nullptr;
    QPushButton* m_pCloseBrowserButton = nullptr;

    // ---- members of the window ----
    HDROperatorDockWidget* m_pOperatorDock = nullptr;
    HDRPresetsDockWidget* m_pPresetsDock = nullptr;
    QString m_strSavedInfoText;
    int m_iSavedPanoramaMode = 0;
    int m_iSavedDebugOutput = 0;
    int m_iSavedStructureType = 0;
    int m_iSavedTonemappingMultipleMode = 0;
    QString m_strSeriesTitle;
    QVarLengthArray<HDRBatchExposureWidget*, 256> m_vecSeriesWidgets;
    HDRProgressThread* m_pProgressThread = nullptr;
    std::atomic<bool> m_bCancelRequested{false};
    bool m_bStartRequested = false;
    QString m_strPendingSourcePath;
    bool m_bLoadRunning = false;
    QString m_strScannedSourcePath;
    QVector<HDRBatchLoadThread*> m_vecLoadThreads;
    int m_iFinishedLoadThreads = 0;
    int m_iRunningLoadThreads = 0;
    bool m_bPreviewsDone = false;
    int m_iPreviewRow1 = -1;
    int m_iPreviewRow2 = -1;
    QRecursiveMutex m_mutex;
    QString m_strFilterText;
    bool m_bPreviewWithFusion = true;
    int m_iBrowserMode = 0;
    int m_iHDR32Mode = 0;

public slots:
    void pathChanged(const QString& text);
    void recursiveClicked();
    void extensionSelected(int index);
    void sizeSelected(int index);
    void reloadClicked();
    void filterTextChanged();
    void matchModeSelected(int index);
    void stopClicked();
    void loadThreadFinished(quint64 serial);

    // Answers to the rows' context menus.
    void contextMenuOpenSeriesAsProject();
    void contextMenuRemoveSeries();
    void contextCreateNewSeries(HDRExposureLabel* label);
    void contextMenuCutExposure(HDRExposureLabel* label);
    void contextMenuPasteExposure();
    void contextMenuRemoveExposure(HDRExposureLabel* label);
    void disableBatchExposure(quint32 exp);
    void removeBatchExposure(quint32 exp);
    void calculatePreview(quint32 uiPreviewIdx);
    void previewsThreadFinished();
    void progressCancelRequested();
    void batchProcessFinished();

    // Controls whose work comes with the batch run and the window control.
    void selectSource();
    void selectTarget();
    void formatComboBoxIndexChanged(int index);
    void resortOnlyClicked();
    void resortMaskLineEditTextChanged();
    void resortMaskDefaultButtonClicked();
    void panoramaModeClicked();
    void optimizerModeClicked();
    void prepare();
    void operatorSelected(int index);
    void presetSelected(int index);
    void allActiveClicked();
    void allInactiveClicked();
    void onepicSeriesClicked();
    void loadSelectedClicked();
    void defaultClicked();
    void cancelClicked();
    void startClicked();
    void rawDevelopmentClosed();

signals:
    // Emitted by the process thread when it begins an active row.
    void batchRowStarted(quint32 exp);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void fillMatchModes();
    void fillExtensions();
    void fillSizes();
    void setStatus(const QString& text);
    // Places a prepared exposure in a row, or starts a new one; false when no
    // row took it (the caller deletes it).
    bool placeExposure(CExposureBatch* exposure, FIBITMAP* bitmap);
    void searchComplete();
    void restartSearch();
    void updateSeriesTitle();
    void setListButtonsEnabled(bool on);
    void disableRow(HDRBatchExposureWidget* row);
    int rowIndex(QObject* row) const;
    void runResorting();
    // Cancels a processing run and waits for its end.
    void cancelAndWaitForRun();
    void setRunControlsEnabled(bool on);

    QStringList m_lstSearchFiles;     // candidates of the current search, in start order
    int m_iNextFile = 0;              // next candidate to start
    QStringList m_lstStartedFiles;
    int m_iSearchGeneration = 0;
    QTimer m_PathChangeTimer;
    HDRBatchPreviewsThread* m_pPreviewsThread = nullptr;
    HDRBatchProcessThread* m_pProcessThread = nullptr;
    bool m_bCancelPosted = false;
    bool m_bRunEndQuiet = false;
    int m_iPreviewsGeneration = 0;
    bool m_bSavedPreviewMode = true;
    QPointer<HDRPresetsDockWidget> m_pPausedPresetsDock;
    std::function<QStringList()> m_pRunLogSource;
    QVector<QPointer<QWidget>> m_vecRunDisabled;
    QString m_strListingNote;
};
