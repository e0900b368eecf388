#pragma once
// The RAW adjust module's image labels: a request becomes a calculation job
// that runs on the one calculation thread while the dialog holds the input
// capture; a busy indicator shows while the job waits or runs, and the result
// is converted for display when the thread has finished.

#include "foundation/helper_buffers.h"
#include "foundation/pixel_layouts.h"
#include "gui/widgets/gui_labels.h"
#include "model/raw_module_data.h"

#include <QThread>

class CExposureSeries;
class QTimer;

// The series the module works on: the main window's current one; without a
// main window (headless runs) the series the engine side reads.
CExposureSeries* RawModuleSeries();

// One adjustment: Source is read, Target (same size, may be the same pixels)
// is written; Data is a copy of the working record at the time of the request.
struct SRawModuleCalcJob
{
    Helper::SImageDataRef Source;
    Helper::SImageDataRef Target;
    SRawModuleData Data;
};

class CRawModuleCalcThread : public QThread
{
    Q_OBJECT

public:
    CRawModuleCalcThread(QObject* pParent, const SRawModuleCalcJob& job);
    ~CRawModuleCalcThread() override;

    SRawModuleCalcJob m_Job;

protected:
    // Catches every exception of Process, so finished() always fires.
    void run() override;
    // The adjustment of the job's source into its target through the series.
    virtual void Process();
};

// The one calculation thread, null when none exists. While it is set a job
// runs or has finished without its label having collected the result.
extern CRawModuleCalcThread* g_pRawModuleCalcThread;
// ARGB32 pixels of the last display conversion of any module label.
extern Helper::CGrowingBuffer<unsigned int>& g_RawModuleDisplayBuffer;

class CRawModuleLabel : public GUI::CBaseLabel
{
    Q_OBJECT

public:
    CRawModuleLabel(QWidget* pParent, bool bSmallIndicator);
    ~CRawModuleLabel() override;

    // Prepares the images of a job for exposure iExposure of the series and
    // starts it; nothing (the request stays pending) while a job exists or
    // without a series or an exposure at that index.
    void Calculate(int iExposure, const SRawModuleData& data);
    // Starts the job unless a job exists or an input capture is active.
    void StartCalculation(const SRawModuleCalcJob& job);
    // Converts a 16-bit RGB image for display and makes it the pixmap.
    void ShowImage(const Helper::SImageDataRef& image);
    // Back to idle with an empty pixmap and no images.
    void ResetLabelState();

    // Waits for a running job and collects it without showing its result or
    // starting the next one: for closing the window and destroying labels.
    static void WaitForCalculation();

    // The 16-bit buffer this kind of label calculates into.
    virtual Helper::CGrowingBuffer<unsigned short int>& GetResultBuffer() = 0;
    virtual void OnImageShown(const Helper::SImageDataRef& image) = 0;

    bool m_bSmallIndicator;
    bool m_bCalcPending = false;
    bool m_bCalcRunning = false;
    bool m_bShowIndicator = false;
    int m_iIndicatorStep = 0;
    int m_iExposureIndex = -1;
    int m_iShownImage = 0;   // 0 none, 1 source, 2 result
    Helper::SImageDataRef m_SourceImage;
    Helper::SImageDataRef m_ResultImage;
    QTimer* m_pDelayTimer = nullptr;
    QTimer* m_pAnimationTimer = nullptr;

signals:
    void SigUpdate(quint32 uiUpdateFlags);

public slots:
    void OnProgressTimeout();
    void OnCalcFinished();

protected:
    // The first step of every update entry: marks a recalculation pending
    // and starts the indicator timers, else repaints at once when idle.
    void RequestUpdate(bool bRecalculate);
    void paintEvent(QPaintEvent* event) override;

private:
    // Steps of the finish shared by OnCalcFinished and WaitForCalculation.
    void CollectCalculation();
};
