/*
 * Turns a request for an adjusted picture into a job on a worker thread and brings the result back
 * to the label. RequestUpdate marks the request pending, Calculate chooses the pixels and builds
 * the job, StartCalculation launches it, and OnCalcFinished collects it and shows the result. The
 * labels share one global thread pointer, so a second job cannot start until the first has been
 * collected, and they share one 32-bit display buffer.
 */
#include "gui/raw/raw_module_label.h"

#include "engine/display/mp_render.h"
#include "engine/imaging/mp_resample.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/helper_math.h"
#include "foundation/raw_module_statics.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_module_panels.h"
#include "gui/shell/hdr_mainwindow.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/threadsafe_pixmap.h"

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <iostream>

CRawModuleCalcThread* g_pRawModuleCalcThread = nullptr;
Helper::CGrowingBuffer<unsigned int>& g_RawModuleDisplayBuffer = RawModule::g_LabelBuffer32;

CExposureSeries* RawModuleSeries()
{
    // With a main window its pointer is returned even when it is null; the global series does not
    // step in then, so callers have to test the result.
    if (g_pMainWindow)
        return g_pMainWindow->m_pExposureSeries;
    return g_pExposureSeries;
}

// ---- Calculation thread ---------------------------------------------------------------------

CRawModuleCalcThread::CRawModuleCalcThread(QObject* pParent, const SRawModuleCalcJob& job)
    : QThread(pParent)
    , m_Job(job)
{
}

CRawModuleCalcThread::~CRawModuleCalcThread() = default;

void CRawModuleCalcThread::run()
{
    // An exception must not leave run(): finished() has to fire so that the
    // label collects the job and the dialog ends its input capture.
    try {
        Process();
    } catch (const std::exception& e) {
        std::cout << "CRawModuleCalcThread::run() -> Exception: " << e.what() << std::endl;
    } catch (...) {
        std::cout << "CRawModuleCalcThread::run() -> Unknown exception" << std::endl;
    }
}

void CRawModuleCalcThread::Process()
{
    CExposureSeries* const series = RawModuleSeries();
    if (!series)
        return;
    const Helper::SImageDataRef& source = m_Job.Source;
    const Helper::SImageDataRef& target = m_Job.Target;
    // The sizes must match because CalcRAWAdjustOnBuffer is given one width and height for both
    // images. A rejected job leaves the target as it was, and the thread still finishes normally.
    if (!source.IsValid() || !target.IsValid() || source.m_Size != target.m_Size)
        return;
    SRawModuleData record;
    // Copies the SRawModuleValueBlock part alone; the other members of record keep the state its
    // constructor gave them.
    static_cast<SRawModuleValueBlock&>(record) = m_Job.Data;
    series->CalcRAWAdjustOnBuffer(record, source.m_Size.width(), source.m_Size.height(), source.m_pData,
                                  target.m_pData, -1, 0.0f, 1.0f, 1.0f);
}

// ---- Label ----------------------------------------------------------------------------------

CRawModuleLabel::CRawModuleLabel(QWidget* pParent, bool bSmallIndicator)
    : GUI::CBaseLabel(pParent)
    , m_bSmallIndicator(bSmallIndicator)
{
    m_pDelayTimer = new QTimer(this);
    m_pAnimationTimer = new QTimer(this);
    // Both timers fire once per start. OnProgressTimeout starts the animation timer again while a
    // request is pending; the delay timer is merely asked whether it is still active, which keeps
    // the indicator hidden for the first 500 ms, about five ticks.
    m_pDelayTimer->setSingleShot(true);
    m_pAnimationTimer->setSingleShot(true);
    m_pDelayTimer->setInterval(500);
    m_pAnimationTimer->setInterval(100);
    connect(m_pAnimationTimer, &QTimer::timeout, this, &CRawModuleLabel::OnProgressTimeout);
}

// The derived part is already destroyed here, so no pure virtual may be reached.
// WaitForCalculation keeps to that: it collects the job without ShowImage, which would call
// OnImageShown.
CRawModuleLabel::~CRawModuleLabel()
{
    // The thread is a child of the label that started it: it must not be
    // destroyed while it runs.
    if (g_pRawModuleCalcThread && g_pRawModuleCalcThread->parent() == this)
        WaitForCalculation();
}

void CRawModuleLabel::RequestUpdate(bool bRecalculate)
{
    if (bRecalculate) {
        m_bCalcPending = true;
        m_bShowIndicator = false;
        m_iIndicatorStep = 0;
        m_pDelayTimer->start();
        m_pAnimationTimer->start();
    } else if (!m_bCalcPending) {
        repaint();
    }
}

void CRawModuleLabel::Calculate(int iExposure, const SRawModuleData& data)
{
    if (g_pRawModuleCalcThread)
        return;
    CExposureSeries* const series = RawModuleSeries();
    if (!series || !Helper::IsValidIndex(iExposure, int(series->m_vExposures.size())))
        return;
    const CExposure* const exposure = series->m_vExposures[iExposure];
    if (!exposure)
        return;

    unsigned short* source = nullptr;
    int w = 0, h = 0;
    if (m_bSmallIndicator) {
        source = exposure->m_pPreview;
        w = exposure->m_iPreviewWidth;
        h = exposure->m_iPreviewHeight;
    } else {
        const CRawModuleOptionsAera* options = g_pRawModule ? g_pRawModule->m_pOptionsAera : nullptr;
        const bool previewMode = options ? options->IsPreviewMode() : true;
        source = previewMode ? exposure->m_pPreview : exposure->m_pImage;
        w = previewMode ? exposure->m_iPreviewWidth : exposure->m_iWidth;
        h = previewMode ? exposure->m_iPreviewHeight : exposure->m_iHeight;
    }
    if (!source || w <= 0 || h <= 0) {
        // Nothing to compute for an image without pixels: drop the request
        // instead of leaving the indicator running.
        m_bCalcPending = false;
        m_bShowIndicator = false;
        update();
        return;
    }

    Helper::CGrowingBuffer<unsigned short int>& buffer = GetResultBuffer();
    if (m_bSmallIndicator) {
        int tw = 0, th = 0;
        CExposureSeries::CalcRAWPreviewSize(unsigned(w), unsigned(h), &tw, &th);
        if (tw <= 0 || th <= 0)
            return;
        buffer.tCreate(unsigned(tw) * unsigned(th) * 3u, Helper::eCP_ON_CREATE);
        unsigned short* const pixels = buffer.HandleClearPolicy();
        // The small label works in place: the exposure's preview is resampled into the result
        // buffer, and source and result then name the same pixels. Resampling afresh on each call
        // keeps adjustments from piling up; after the job m_SourceImage refers to adjusted pixels
        // too.
        MP_MT_ResampleRegion(float(tw), float(th), float(tw), float(w), float(h), 0.0f, 0.0f, float(w), float(h),
                             source, pixels);
        m_SourceImage.Set(pixels, QSize(tw, th));
        m_ResultImage.Set(pixels, QSize(tw, th));
    } else {
        // Three 16-bit values per pixel, so 300 by 200 pixels need 180000. The source stays the
        // exposure's own memory, which must remain valid until the job is collected.
        buffer.tCreate(unsigned(w) * unsigned(h) * 3u, Helper::eCP_ON_CREATE);
        m_SourceImage.Set(source, QSize(w, h));
        m_ResultImage.Set(buffer.HandleClearPolicy(), QSize(w, h));
    }
    StartCalculation(SRawModuleCalcJob{m_SourceImage, m_ResultImage, data});
    m_iExposureIndex = iExposure;
}

void CRawModuleLabel::StartCalculation(const SRawModuleCalcJob& job)
{
    if (g_pRawModuleCalcThread)
        return;
    // The capture comes before the thread is made, so a refusal leaves nothing to undo. A capture
    // begun here is ended by EndInputCapture in OnCalcFinished or WaitForCalculation.
    if (g_pRawModule && !g_pRawModule->BeginInputCapture(nullptr))
        return;
    m_bCalcRunning = true;
    MP_UI_ResetProgress();
    // Parenting the thread to this label marks the job's owner: OnCalcFinished, OnProgressTimeout
    // and the destructor compare parent() with this.
    auto* const thread = new CRawModuleCalcThread(this, job);
    g_pRawModuleCalcThread = thread;
    // The signal is emitted on the worker thread while the label lives on another, so the slot is
    // queued and runs in the label's event loop, where widgets may be touched.
    connect(thread, &QThread::finished, this, &CRawModuleLabel::OnCalcFinished);
    thread->start(QThread::InheritPriority);
}

void CRawModuleLabel::CollectCalculation()
{
    delete g_pRawModuleCalcThread;
    g_pRawModuleCalcThread = nullptr;
    m_bCalcPending = false;
    m_bShowIndicator = false;
    m_bCalcRunning = false;
}

void CRawModuleLabel::OnCalcFinished()
{
    // A finish queued for a thread that was already collected (the window
    // closed meanwhile) finds no thread of this label, or one still running.
    CRawModuleCalcThread* const thread = g_pRawModuleCalcThread;
    if (!thread || thread->parent() != this || !thread->isFinished())
        return;
    // Collecting first sets the global pointer to null, so code that runs from EndInputCapture or
    // SigUpdate can already start the next job. m_ResultImage belongs to the label and outlives
    // the deleted job.
    CollectCalculation();
    ShowImage(m_ResultImage);
    m_iShownImage = 2;
    if (g_pRawModule)
        g_pRawModule->EndInputCapture();
    emit SigUpdate(4);
}

void CRawModuleLabel::WaitForCalculation()
{
    CRawModuleCalcThread* const thread = g_pRawModuleCalcThread;
    if (!thread)
        return;
    thread->wait();
    auto* const label = qobject_cast<CRawModuleLabel*>(thread->parent());
    if (label) {
        label->CollectCalculation();
    } else {
        delete thread;
        g_pRawModuleCalcThread = nullptr;
    }
    if (g_pRawModule)
        g_pRawModule->EndInputCapture();
}

void CRawModuleLabel::ResetLabelState()
{
    setPixmap(QPixmap());
    m_bCalcPending = false;
    m_bCalcRunning = false;
    m_bShowIndicator = false;
    m_iIndicatorStep = 0;
    m_iExposureIndex = -1;
    m_iShownImage = 0;
    m_SourceImage.Clear();
    m_ResultImage.Clear();
}

void CRawModuleLabel::ShowImage(const Helper::SImageDataRef& image)
{
    if (!image.IsValid())
        return;
    const int w = image.m_Size.width(), h = image.m_Size.height();
    g_RawModuleDisplayBuffer.tCreate(unsigned(w) * unsigned(h), Helper::eCP_ON_CREATE);
    unsigned int* const pixels = g_RawModuleDisplayBuffer.HandleClearPolicy();
    if (!pixels)
        return;
    MP_MT_ConvertRGB48ToARGB32(w, h, image.m_pData, pixels);
    // The pixels are opaque: as RGB32 the pixmap takes them without a
    // premultiplying pass.
    const QImage converted(reinterpret_cast<const uchar*>(pixels), w, h, 4 * w, QImage::Format_RGB32);
    // The QImage only refers to the shared display buffer, so the pixmap has to be made before any
    // label converts another image into it.
    const CThreadSafePixmap made = CreatePixmapThreadSafe(&converted);
    setPixmap(made.m_Pixmap);
    OnImageShown(image);
}

void CRawModuleLabel::OnProgressTimeout()
{
    if (!m_bCalcPending)
        return;
    // A job of this label that ended without its finish being delivered
    // would keep the window's input captured: it is collected here.
    if (g_pRawModuleCalcThread && g_pRawModuleCalcThread->parent() == this && g_pRawModuleCalcThread->isFinished()) {
        OnCalcFinished();
        return;
    }
    if (!m_pDelayTimer->isActive()) {
        m_bShowIndicator = true;
        // Counting down turns the white dot clockwise, since the dots are laid out
        // counter-clockwise. One round of 16 steps takes about 1.6 seconds.
        m_iIndicatorStep = Helper::WrapToRange(m_iIndicatorStep - 1, 0, 15);
    }
    m_pAnimationTimer->start();
    repaint();
}

void CRawModuleLabel::paintEvent(QPaintEvent*)
{
    if (!m_bShowIndicator)
        return;
    const int R = m_bSmallIndicator ? 24 : 40;
    const int r = m_bSmallIndicator ? 3 : 5;
    const QRect contents = contentsRect();
    // Half the shorter side must hold the circle's radius plus a dot's: 24 + 3 = 27 asks for 54
    // pixels, 40 + 5 = 45 for 90. A smaller label shows no indicator.
    if (R + r > std::min(contents.width(), contents.height()) / 2)
        return;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c(contents.left() + contents.width() / 2.0, contents.top() + contents.height() / 2.0);
    painter.setPen(QColor(0x50, 0x50, 0x50));
    for (int i = 0; i < 16; ++i) {
        QLineF ray(c, c + QPointF(R, 0.0));
        ray.setAngle(i * 22.5);
        painter.setBrush(i == m_iIndicatorStep ? Qt::white : Qt::black);
        painter.drawEllipse(ray.p2(), r, r);
    }

    if (!m_bCalcRunning || m_bSmallIndicator || R <= 10)
        return;
    const int q = R - 10;
    const int cx = (contents.left() + contents.right()) / 2;
    const int cy = (contents.top() + contents.bottom()) / 2;
    const float p = MP_GetProgress();
    painter.save();
    // For the large label q is 30: outer reaches from cx - 30 to cx + 31 and inner from cx - 24 to
    // cx + 25, which leaves a ring 6 pixels wide on each side.
    const QRect outer(QPoint(cx - q, cy - q), QPoint(cx + q + 1, cy + q + 1));
    const QRect inner(QPoint(cx - q + 6, cy - q + 6), QPoint(cx + q - 5, cy + q - 5));
    QPainterPath ring;
    ring.addRect(outer);
    QPainterPath hole;
    hole.addEllipse(inner);
    painter.setClipPath(ring.subtracted(hole));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    painter.drawEllipse(outer);
    const int degrees = int(p * 360.0f);
    if (degrees > 1) {
        painter.setPen(Qt::white);
        painter.setBrush(Qt::white);
        // drawPie counts in sixteenths of a degree; it starts at twelve o'clock and a negative
        // span runs clockwise. Progress 0.25 gives 90 degrees, a span of -1440 and a white quarter
        // up to three o'clock.
        painter.drawPie(outer, 90 * 16, -degrees * 16);
    }
    painter.setClipping(false);
    painter.setPen(QPen(QColor(0x50, 0x50, 0x50), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(outer);
    painter.drawEllipse(inner);
    painter.restore();
}
