// Saving the result: the displayed image written by the result writer, with
// the series master's file as the source of its metadata.

#include "gui/shell/hdr_mainwindow.h"

#include "foundation/progress.h"
#include "gui/widgets/neighbour_optionswindow.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

#include <QFileDialog>

bool HDRMainWindow::saveResultImage(QString path, bool /*bSendTo*/)
{
    if (!m_pExposureSeries)
        return false;
    int w = 0, h = 0;
    unsigned short* image = getDisplayedImage(&w, &h);
    if (!image || w < 1 || h < 1)
        return false;
    if (path.isEmpty()) {
        QString folder = m_pOptionsWindow ? m_pOptionsWindow->getDefaultPath(HDROptionsWindow::PATH_RESULTVIDEOS)
                                          : QString();
        if (folder.isEmpty())
            folder = readLastSetting(QStringLiteral("lastDialogPath"));
        path = QFileDialog::getSaveFileName(
            this, tr("Ergebnisbild speichern"), folder,
            tr("TIFF 16 Bit (*.tiff);;TIFF 8 Bit (*.tif);;JPEG (*.jpg);;PNG 16 Bit (*.png);;PNG 8 Bit (*.pn8);;"
               "WebP (*.webp);;JPEG 2000 (*.jp2);;PPM (*.ppm);;Radiance HDR (*.hdr);;OpenEXR (*.exr);;"
               "TIFF 32 Bit (*.tif32);;PFM (*.pfm)"));
        if (path.isEmpty())
            return false;
        writeLastSetting(path, QStringLiteral("lastDialogPath"), true);
    }
    int fw = 0, fh = 0;
    const bool fusionResult = image == getFusionResult(&fw, &fh);
    const QString master = m_pExposureSeries->m_pMaster ? m_pExposureSeries->m_pMaster->m_strFilePath : QString();
    const HDRProgressThread progress(1, getProgressDelay());
    PlanProgressStep(4);
    return writeImageFile(path, image, 100, fusionResult, nullptr, w, h, master, nullptr);
}
