// Printing the shown image and the parallel transfer of data buffers.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/display/mp_render.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/app_state.h"
#include "foundation/progress.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/widgets/hdr_messagebox.h"
#include "model/alignment_thread.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <cstdlib>
#include <iostream>

// ---- printing ---------------------------------------------------------------------------

QRect HDRMainWindow::printViewport(const QRect& viewport, const QSize& image)
{
    // The image is fitted into the viewport, centred, then shrunk to 90 percent with a 5 percent
    // margin on each side. A 400 x 200 image in a 1000 x 800 viewport at 0,0 fits as 1000 x 500
    // and ends at 50,175 with 900 x 450. Integer division drops fractions.
    const QSize s = image.scaled(viewport.size(), Qt::KeepAspectRatio);
    return QRect(viewport.x() + (viewport.width() - s.width()) / 2 + s.width() * 5 / 100,
                 viewport.y() + (viewport.height() - s.height()) / 2 + s.height() * 5 / 100, s.width() * 90 / 100,
                 s.height() * 90 / 100);
}

// Puts the preview aside, prints through a dialog and then restores the preview. The restoring
// steps at the end run after a cancelled dialog or a failed buffer as well, so no early return may
// be added between them.
void HDRMainWindow::printResultImage()
{
    onUsageEvent(QStringLiteral("0119_PrintResultImage"));
    if (m_pImagePreview && m_pImagePreview->isDepthMapChecked())
        m_pImagePreview->clickDepthMapButton();
    // Read before the toggle below, as the option itself no longer tells afterwards what the user
    // had set.
    const bool previewModeWasOn = g_Options.m_bPreviewMode;
    if (m_pImagePreview)
        m_pImagePreview->saveViewState();
    if (previewModeWasOn)
        togglePreviewModeButton();
    const bool postProcessingOn = postProcessingAct && postProcessingAct->isChecked();
    if (postProcessingOn && m_pPresetsDockWidget)
        m_pPresetsDockWidget->stopPreviewCalculation();

    QPrinter printer(QPrinter::ScreenResolution);
    int width = 0, height = 0;
    // Without a series the source is null and both sizes stay 0, so no buffer is allocated below.
    const unsigned short* source = m_pExposureSeries ? getDisplayedImage(&width, &height) : nullptr;
    // Set before the dialog opens, so that it starts with the orientation that suits the image.
    if (width > height)
        printer.setPageOrientation(QPageLayout::Landscape);
    printer.setResolution(2);

    unsigned int* argb = nullptr;
    // Multiplied as size_t, since the byte count of a large image can exceed an int: 30000 x 20000
    // pixels need 2,400,000,000 bytes.
    if (width > 0 && height > 0)
        argb = static_cast<unsigned int*>(std::malloc(size_t(width) * size_t(height) * sizeof(unsigned int)));
    QPrintDialog dialog(&printer, nullptr);
    if (dialog.exec() == QDialog::Accepted) {
        if (argb && source) {
            const HDRProgressThread progress(1, 0);
            PlanProgressStep(31);
            SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Druck wird vorbereitet"));
            SetProgressOfStep(31, 0.0f);
            MP_MT_ConvertRGB48ToARGB32(width, height, source, argb);
            SetProgressOfStep(31, 0.05f);
            // QImage only wraps this memory and does not copy it, so the buffer must outlive the
            // image; it is freed after the block has ended. The stride is four bytes per pixel.
            const QImage image(reinterpret_cast<const uchar*>(argb), width, height, width * 4,
                               QImage::Format_ARGB32);
            const QPixmap pixmap = CreatePixmapThreadSafe(&image).m_Pixmap;
            SetProgressOfStep(31, 0.1f);
            QPainter painter(&printer);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            // The viewport is the target area on the page, the window the pixmap's own
            // coordinates. Together they scale the drawing at 0,0 to the centred area.
            painter.setViewport(printViewport(painter.viewport(), pixmap.size()));
            painter.setWindow(pixmap.rect());
            SetProgressOfStep(31, 0.15f);
            painter.drawPixmap(0, 0, pixmap);
            SetProgressOfStep(31, 0.95f);
            // Ended explicitly, so that the page is finished before the progress reports
            // completion.
            painter.end();
            SetProgressOfStep(31, 1.0f);
        } else {
            HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), tr("Nicht genug Arbeitsspeicher vorhanden."),
                              QString(), QStringLiteral("Ok"));
            box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                                   : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
            box.exec();
        }
    }
    // Also reached with a null pointer, which free accepts.
    std::free(argb);

    // Toggled back only if the mode is still off; a second toggle would otherwise switch it off
    // again.
    if (previewModeWasOn && !g_Options.m_bPreviewMode)
        togglePreviewModeButton();
    if (m_pImagePreview)
        m_pImagePreview->restoreViewState();
    if (postProcessingOn && m_pPresetsDockWidget)
        m_pPresetsDockWidget->refreshPresetPreviews(true);
}

// ---- parallel data-buffer transfer ------------------------------------------------------

namespace {

// One job per buffer whose pointer is not null; 1 when any job failed.
int RunDataBufferJobs(const char* name, int job, int count, QString names[], unsigned char* buffers[],
                      int widths[], int heights[], int pixelSizes[])
{
    const double stamp = MP_GetTimestamp();
    // Stays -2 when one of the five arrays is missing. With all of them given the result is 0 or
    // 1, and 0 also when there was no buffer to handle.
    int result = -2;
    if (names && buffers && widths && heights && pixelSizes) {
        CAlignmentThreadPool pool;
        for (int i = 0; i < count; ++i) {
            if (!buffers[i])
                continue;
            CAlignmentThread* t = pool.AddThread(job);
            // The job gets the caller's pointer, not a copy, so the buffers must stay valid until
            // the pool has run.
            t->m_pBuffer = buffers[i];
            t->m_strFilePath = names[i];
            t->m_iWidth = widths[i];
            t->m_iHeight = heights[i];
            t->m_iBytesPerPixel = pixelSizes[i];
        }
        pool.Run();
        result = 0;
        // Goes on after the first failure, so that every failed job's error text is printed.
        for (const CAlignmentThread* t : pool.m_vThreads) {
            if (t->m_iResult != 0) {
                result = 1;
                if (!t->m_strError.isEmpty())
                    std::cout << t->m_strError.toUtf8().constData() << std::endl;
            }
        }
    }
    std::cout << name << " - Error:" << result << " - Time: " << qint64(MP_GetElapsedMs(stamp)) << " ms"
              << std::endl;
    return result;
}

} // namespace

// Each array needs at least count entries, and entries with the same index describe one buffer. A
// null buffer skips its entry.
int HDRMainWindow::MT_SaveDataBuffer(int count, QString names[], unsigned char* buffers[], int widths[],
                                     int heights[], int pixelSizes[])
{
    return RunDataBufferJobs("MT_SaveDataBuffer", eJOB_SAVE_BUFFER, count, names, buffers, widths, heights,
                             pixelSizes);
}

// Takes the same arrays and returns the same codes as the saving call; only the job and the logged
// name differ.
int HDRMainWindow::MT_LoadDataBuffer(int count, QString names[], unsigned char* buffers[], int widths[],
                                     int heights[], int pixelSizes[])
{
    return RunDataBufferJobs("MT_LoadDataBuffer", eJOB_LOAD_BUFFER, count, names, buffers, widths, heights,
                             pixelSizes);
}
